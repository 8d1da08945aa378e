// The linear algebra of three-component colour spaces.
#pragma once

struct CKV_Vector3 {
  bool operator==(const CKV_Vector3&) const = default;

  float x = 0;
  float y = 0;
  float z = 0;
};

// Stored row by row, and applied to column vectors.
struct CKV_Matrix3x3 {
  // All zeros when the matrix is singular, or nearly so.
  CKV_Matrix3x3 Inverse() const;

  // This × `other`.
  CKV_Matrix3x3 Multiply(const CKV_Matrix3x3& other) const;

  constexpr CKV_Vector3 TransformVector(const CKV_Vector3& v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
            m20 * v.x + m21 * v.y + m22 * v.z};
  }

  bool operator==(const CKV_Matrix3x3&) const = default;

  float m00 = 0, m01 = 0, m02 = 0;
  float m10 = 0, m11 = 0, m12 = 0;
  float m20 = 0, m21 = 0, m22 = 0;
};
