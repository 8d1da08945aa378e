/*
 * Turns tints into the components of an alternate space and remembers the results.
 * LoadTintTransform() sets up the space and the function; TransformTints() then asks the cache
 * first and calls the function only on a miss. The results buffer and the cache change with these
 * calls, so they must not overlap.
 */
#include "pdf/colorspace/colorant_space.h"

#include <algorithm>
#include <optional>

#include "pdf/colorspace/color_space_loader.h"
#include "pdf/objects/array.h"

const float* PDF_TintCache::Find(std::span<const float> tints) const {
  if (entries_.empty() || tints.size() != tint_count_) return nullptr;
  const size_t set = SetOf(tints);
  // Set 3 owns slots 12 to 15, of which only the filled ones are compared.
  for (size_t slot = set * kWays; slot < set * kWays + filled_[set]; ++slot) {
    if (KV_MemCompare(Entry(slot), tints.data(), tints.size_bytes()) == 0)
      return Entry(slot) + tint_count_;
  }
  return nullptr;
}

float* PDF_TintCache::Insert(std::span<const float> tints, size_t colour_size) {
  // A slot's offset depends on both counts, so a change of either lays the table out anew and
  // forgets its colours.
  if (entries_.empty() || tints.size() != tint_count_ || colour_size != colour_size_) {
    tint_count_ = tints.size();
    colour_size_ = colour_size;
    const auto entry_size = CheckedAdd(tint_count_, colour_size_);
    const auto size = entry_size ? CheckedMultiply(*entry_size, kSets * kWays) : std::nullopt;
    if (!size || !entries_.Allocate(*size) || !filled_.Allocate(kSets) ||
        !oldest_.Allocate(kSets)) {
      // Empty entries make Find() miss and the next Insert() try again.
      entries_.Reset();
      return nullptr;
    }
  }
  const size_t set = SetOf(tints);
  size_t way = filled_[set];
  if (way < kWays) {
    ++filled_[set];
  } else {
    way = oldest_[set];
    // A full set gives up its ways in turn: 0, 1, 2, 3, then 0 again.
    oldest_[set] = static_cast<uint8_t>((way + 1) % kWays);
  }
  float* entry = Entry(set * kWays + way);
  std::ranges::copy(tints, entry);
  return entry + tint_count_;
}

// FNV-1a over the bytes of the tints, which compare bit for bit.
size_t PDF_TintCache::SetOf(std::span<const float> tints) const {
  uint32_t hash = 2166136261u;
  const auto* bytes = reinterpret_cast<const uint8_t*>(tints.data());
  for (size_t i = 0; i < tints.size_bytes(); ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash % kSets;
}

void CPDF_ColorantCS::GetComponentRange(size_t, float& default_value, float& min,
                                        float& max) const {
  min = 0;
  default_value = max = 1;
}

void CPDF_ColorantCS::LoadTintTransform(CPDF_Document* document, const CPDF_Array& array) {
  alternate_ = pdf::LoadAlternateSpace(document, array.GetDirectAt(2));
  if (!alternate_) return;
  function_ = PDF_LoadFunction(document, array.GetDirectAt(3));
  // With three outputs for a CMYK alternate, the fourth component would never be set.
  if (function_ && function_->output_count() < alternate_->component_count()) function_ = nullptr;
}

float* CPDF_ColorantCS::TransformTints(std::span<float> tints) {
  if (!alternate_) return nullptr;
  if (!function_) {
    if (!results_.Resize(alternate_->component_count())) return nullptr;
    // Needs at least one tint.
    std::ranges::fill(results_, tints[0]);
    return results_.data();
  }
  if (const float* colour = transformed_.Find(tints)) {
    if (!results_.Resize(alternate_->component_count())) return nullptr;
    // The caller gets a copy, since a space may clamp components in place and would alter the
    // remembered colour.
    std::copy_n(colour, results_.size(), results_.begin());
    return results_.data();
  }
  // The alternate takes its own components, however many more the function has.
  if (!results_.Resize(alternate_->component_count()) ||
      !function_->CallFirst(tints, results_.span()))
    return nullptr;
  // Without room in the cache the result still stands.
  if (float* colour = transformed_.Insert(tints, results_.size()))
    std::ranges::copy(results_, colour);
  return results_.data();
}
