#include "core/geometry/matrix3x3.h"

#include <cmath>

namespace {

constexpr double kSmallestDeterminant = 1e-7;

constexpr CKV_Vector3 Cross(const CKV_Vector3& u, const CKV_Vector3& v) {
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

constexpr CKV_Vector3 Divide(const CKV_Vector3& v, float divisor) {
  return {v.x / divisor, v.y / divisor, v.z / divisor};
}

constexpr CKV_Matrix3x3 FromColumns(const CKV_Vector3& u, const CKV_Vector3& v,
                                    const CKV_Vector3& w) {
  return {u.x, v.x, w.x, u.y, v.y, w.y, u.z, v.z, w.z};
}

}  // namespace

CKV_Matrix3x3 CKV_Matrix3x3::Inverse() const {
  // The cofactors of each row are the cross product of the other two.
  const CKV_Vector3 row0{m00, m01, m02}, row1{m10, m11, m12}, row2{m20, m21, m22};
  const CKV_Vector3 cofactors = Cross(row1, row2);
  const float determinant = m00 * cofactors.x + m01 * cofactors.y + m02 * cofactors.z;
  if (std::fabs(double{determinant}) < kSmallestDeterminant) return {};
  return FromColumns(Divide(cofactors, determinant), Divide(Cross(row2, row0), determinant),
                     Divide(Cross(row0, row1), determinant));
}

CKV_Matrix3x3 CKV_Matrix3x3::Multiply(const CKV_Matrix3x3& other) const {
  return FromColumns(TransformVector({other.m00, other.m10, other.m20}),
                     TransformVector({other.m01, other.m11, other.m21}),
                     TransformVector({other.m02, other.m12, other.m22}));
}
