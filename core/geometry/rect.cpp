#include "core/geometry/rect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/numeric.h"

namespace {

template <typename Rect>
Rect Normalized(Rect rect) {
  rect.Normalize();
  return rect;
}

}  // namespace

void CKV_Rect::Normalize() {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
}

void CKV_Rect::Intersect(const CKV_Rect& other) {
  const CKV_Rect a = Normalized(*this), b = Normalized(other);
  left = std::max(a.left, b.left);
  top = std::max(a.top, b.top);
  right = std::min(a.right, b.right);
  bottom = std::min(a.bottom, b.bottom);
  if (right < left || bottom < top) *this = {};
}

CKV_FloatRect::CKV_FloatRect(const CKV_Rect& rect)
    : left(static_cast<float>(rect.left)),
      right(static_cast<float>(rect.right)),
      bottom(static_cast<float>(rect.top)),
      top(static_cast<float>(rect.bottom)) {}

void CKV_FloatRect::Normalize() {
  if (left > right) std::swap(left, right);
  if (bottom > top) std::swap(bottom, top);
}

bool CKV_FloatRect::Contains(const CKV_FloatRect& other) const {
  const CKV_FloatRect outer = Normalized(*this), inner = Normalized(other);
  return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
         inner.top <= outer.top;
}

void CKV_FloatRect::Intersect(const CKV_FloatRect& other) {
  const CKV_FloatRect a = Normalized(*this), b = Normalized(other);
  left = std::max(a.left, b.left);
  right = std::min(a.right, b.right);
  bottom = std::max(a.bottom, b.bottom);
  top = std::min(a.top, b.top);
  if (left > right || bottom > top) *this = {};
}

void CKV_FloatRect::Union(const CKV_FloatRect& other) {
  const CKV_FloatRect a = Normalized(*this), b = Normalized(other);
  left = std::min(a.left, b.left);
  right = std::max(a.right, b.right);
  bottom = std::min(a.bottom, b.bottom);
  top = std::max(a.top, b.top);
}

void CKV_FloatRect::Inflate(float margin) {
  Normalize();
  *this = {left - margin, right + margin, bottom - margin, top + margin};
}

void CKV_FloatRect::UpdateRect(float x, float y) {
  left = std::min(left, x);
  right = std::max(right, x);
  bottom = std::min(bottom, y);
  top = std::max(top, y);
}

CKV_Rect CKV_FloatRect::GetOuterRect() const {
  return Normalized(CKV_Rect{.left = SaturatingCast<int32_t>(std::floor(left)),
                             .top = SaturatingCast<int32_t>(std::floor(bottom)),
                             .right = SaturatingCast<int32_t>(std::ceil(right)),
                             .bottom = SaturatingCast<int32_t>(std::ceil(top))});
}
