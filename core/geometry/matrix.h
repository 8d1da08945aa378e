// The affine transformation of PDF and device space (ISO 32000-1, 8.3.4).
#pragma once

#include "core/geometry/rect.h"

// Maps (x, y) to (a·x + c·y + e, b·x + d·y + f). A new matrix is the identity.
struct CKV_Matrix {
  constexpr void Set(float new_a, float new_b, float new_c, float new_d, float new_e, float new_f) {
    *this = {new_a, new_b, new_c, new_d, new_e, new_f};
  }

  // Becomes the mapping that applies `first` and then `second`. Either may be this matrix.
  constexpr void SetProduct(const CKV_Matrix& first, const CKV_Matrix& second) {
    *this = {first.a * second.a + first.b * second.c,
             first.a * second.b + first.b * second.d,
             first.c * second.a + first.d * second.c,
             first.c * second.b + first.d * second.d,
             first.e * second.a + first.f * second.c + second.e,
             first.e * second.b + first.f * second.d + second.f};
  }

  // Applies `other` after this mapping or, with `prepend`, before it.
  constexpr void Concat(const CKV_Matrix& other, bool prepend = false) {
    if (prepend) {
      SetProduct(other, *this);
    } else {
      SetProduct(*this, other);
    }
  }

  constexpr void TransformPoint(float& x, float& y) const {
    const float new_x = a * x + c * y + e;
    y = b * x + d * y + f;
    x = new_x;
  }

  // Replaces a rectangle by the bounding box of its transformed corners.
  void TransformRect(CKV_FloatRect& rect) const;
  void TransformRect(float& left, float& right, float& top, float& bottom) const;

  // The length of the transformed unit vector along x.
  float GetXUnit() const;

  bool operator==(const CKV_Matrix&) const = default;

  float a = 1;
  float b = 0;
  float c = 0;
  float d = 1;
  float e = 0;
  float f = 0;
};
