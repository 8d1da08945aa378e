// Rectangles: whole pixels in device space, and floats in PDF space.
#pragma once

#include <cstdint>

// A device rectangle: y grows downward, and the right and bottom edges are exclusive.
struct CKV_Rect {
  // These wrap when the edges lie 2^31 or more apart: clip an untrusted rectangle first.
  constexpr int32_t Width() const { return static_cast<int32_t>(int64_t{right} - left); }
  constexpr int32_t Height() const { return static_cast<int32_t>(int64_t{bottom} - top); }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }

  void Normalize();

  // Rectangles that only touch leave an edge of no width; those that lie apart leave all zeros.
  void Intersect(const CKV_Rect& other);

  bool operator==(const CKV_Rect&) const = default;

  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// A PDF rectangle: y grows upward. The operations on two rectangles normalise both.
struct CKV_FloatRect {
  constexpr CKV_FloatRect() = default;

  // Mind the order, which is not that of a PDF array: both x edges, then both y edges.
  constexpr CKV_FloatRect(float left, float right, float bottom, float top)
      : left(left), right(right), bottom(bottom), top(top) {}

  // Covers the same coordinates, so the device top becomes the bottom.
  explicit CKV_FloatRect(const CKV_Rect& rect);

  constexpr float Width() const { return right - left; }
  constexpr float Height() const { return top - bottom; }
  constexpr bool IsEmpty() const { return left >= right || bottom >= top; }

  void Normalize();

  // Edges count as inside.
  bool Contains(const CKV_FloatRect& other) const;

  // Rectangles that lie apart leave all zeros.
  void Intersect(const CKV_FloatRect& other);
  void Union(const CKV_FloatRect& other);

  // Normalises the rectangle, and moves each edge outward.
  void Inflate(float margin);

  // Extends the rectangle, as it stands, to hold the point.
  void UpdateRect(float x, float y);

  // The smallest normalised device rectangle around this one. Edges saturate, and NaN gives 0.
  CKV_Rect GetOuterRect() const;

  bool operator==(const CKV_FloatRect&) const = default;

  float left = 0;
  float right = 0;
  float bottom = 0;
  float top = 0;
};
