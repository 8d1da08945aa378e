/*
 * Turns an index into a colour of a base space by way of a byte table. Loading keeps the highest
 * index, the base space with the range of each of its components, and as much of the table as the
 * indices can reach. A conversion maps its value to an index, scales the bytes of that entry to
 * the base's ranges, and leaves the rest to the base space.
 */
#include "pdf/colorspace/indexed_space.h"

#include <algorithm>
#include <cmath>

#include "pdf/colorspace/color_rows.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/objects/objects.h"
#include "pdf/objects/stream_accessor.h"

bool CPDF_IndexedCS::Load(CPDF_Document* document, const CPDF_Array& array) {
  max_index_ = array.GetIntegerAt(2);
  const CPDF_Object* base = array.GetDirectAt(1);
  const CPDF_Object* lookup = array.GetDirectAt(3);
  // A negative index such as -2 would become a huge size in `LoadTable`. An array that names
  // itself as its base is refused before the base is looked up.
  if (max_index_ < 0 || !lookup || base == &array) return false;

  base_ = PDF_ColorSpaceUse(PDF_GetColorSpace(document, base));
  if (!base_ || base_->IsPattern() || !base_ranges_.Allocate(base_->component_count()))
    return false;
  for (size_t i = 0; i < base_ranges_.size(); ++i) {
    float default_value, min, max;
    base_->GetComponentRange(i, default_value, min, max);
    base_ranges_[i] = {min, max - min};
  }
  return LoadTable(lookup);
}

bool CPDF_IndexedCS::LoadTable(const CPDF_Object* lookup) {
  // With a highest index of 255 and a base of three components, 256 * 3 = 768 bytes count, and the
  // rest is dropped. The cast comes before the addition, so that the largest int32_t does not
  // overflow.
  const size_t reachable = (static_cast<size_t>(max_index_) + 1) * base_ranges_.size();
  CPDF_StreamAccessor stream;
  stream.LoadFirst(lookup, reachable);
  const auto* string = PDF_Cast<CPDF_String>(lookup);
  const std::span<const uint8_t> bytes = string ? string->value().span() : stream.span();
  return table_.Assign(bytes.first(std::min(bytes.size(), reachable)));
}

void CPDF_IndexedCS::GetComponentRange(size_t, float& default_value, float& min, float& max) const {
  default_value = min = 0;
  max = static_cast<float>(max_index_);
}

// PDF 2.0 rounds and clamps, where the earlier versions truncate and refuse.
std::optional<int32_t> CPDF_IndexedCS::ToIndex(float value) const {
  if (std::isnan(value)) return std::nullopt;
  // With a highest index of 10, 3.7 gives 4 here and 3 below, while 12 gives 10 here and no index
  // below.
  if (document()->IsPdf2()) return std::clamp(SaturatingCast<int32_t>(value + 0.5f), 0, max_index_);
  const auto index = SaturatingCast<int32_t>(value);
  return index >= 0 && index <= max_index_ ? std::optional(index) : std::nullopt;
}

bool CPDF_IndexedCS::IndexToBaseValues(int32_t index, float* values) const {
  const size_t count = base_ranges_.size();
  // The whole entry must be in the table: with three components and 8 bytes, index 1 ends at byte
  // 6 and passes, and index 2 would need 9.
  if (index < 0 || index > max_index_ || (static_cast<size_t>(index) + 1) * count > table_.size())
    return false;
  // A byte of 128 in a range from -100 to 100 gives 128 * 200 / 255 - 100, about 0.4.
  for (size_t i = 0; i < count; ++i)
    values[i] = table_[index * count + i] * base_ranges_[i].extent / 255 + base_ranges_[i].min;
  return true;
}

// The values live in a buffer of this call, so `use` must not keep the pointer.
template <typename Use>
bool CPDF_IndexedCS::WithEntry(int32_t index, Use use) const {
  CKV_SmallBuffer scratch;
  float* values = scratch.Allocate<float>(base_ranges_.size());
  return base_ && values && IndexToBaseValues(index, values) && use(values);
}

bool CPDF_IndexedCS::IndexToBaseBytes(int32_t index, uint8_t* bytes) const {
  return WithEntry(index, [&](const float* entry) {
    for (size_t i = 0; i < base_ranges_.size(); ++i)
      bytes[i] = pdf::ChannelToByte(entry[i], pdf::kTruncate);
    return true;
  });
}

bool CPDF_IndexedCS::ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) {
  const std::optional<int32_t> index = ToIndex(values[0]);
  if (!index) return false;
  // An entry missing from the table leaves these zeros and returns false. A value without an index
  // has returned already, with the outputs untouched.
  r = g = b = 0;
  return WithEntry(*index, [&](float* entry) { return base_->ToRgb(entry, r, g, b, intent); });
}

bool CPDF_IndexedCS::ToCmyk(float* values, float& c, float& m, float& y, float& k,
                            PDF_RenderIntent intent, bool) {
  const std::optional<int32_t> index = ToIndex(values[0]);
  if (!index) return false;
  c = m = y = k = 0;
  return WithEntry(
      *index, [&](float* entry) { return base_->ToCmykWithFallback(entry, c, m, y, k, intent); });
}
