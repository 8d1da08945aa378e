#include "core/geometry/matrix.h"

#include <cmath>

void CKV_Matrix::TransformRect(CKV_FloatRect& rect) const {
  TransformRect(rect.left, rect.right, rect.top, rect.bottom);
}

void CKV_Matrix::TransformRect(float& left, float& right, float& top, float& bottom) const {
  float x[] = {left, left, right, right};
  float y[] = {top, bottom, top, bottom};
  for (int i = 0; i < 4; ++i) TransformPoint(x[i], y[i]);

  CKV_FloatRect box(x[0], x[0], y[0], y[0]);
  for (int i = 1; i < 4; ++i) box.UpdateRect(x[i], y[i]);
  left = box.left;
  right = box.right;
  top = box.top;
  bottom = box.bottom;
}

float CKV_Matrix::GetXUnit() const {
  if (b == 0) return std::fabs(a);
  if (a == 0) return std::fabs(b);
  return std::sqrt(a * a + b * b);
}
