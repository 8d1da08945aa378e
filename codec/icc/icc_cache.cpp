/*
 * Answers a transform request in two lookups. Each profile description becomes a key of colour
 * code, source and digest, and is opened when first met; the keys, pixel formats and options
 * together then pick the transform. One mutex guards both lists, and Acquire takes it before it
 * calls FindProfile. A successful Acquire must be matched by one Release, since the use count
 * alone decides when a transform goes.
 */
#include "codec/icc/icc_cache.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace icc {

Transform* TransformCache::Acquire(const CCodec_IccProfileSpec& source,
                                   const CCodec_IccProfileSpec& destination,
                                   const CCodec_IccProfileSpec* proof,
                                   const TransformOptions& options) {
  const CKV_ScopedLock lock(&mutex_);
  // The handles are copied out of their entries, so a later lookup may grow the list without
  // spoiling an earlier result.
  const FoundProfile from = FindProfile(source);
  const FoundProfile to = FindProfile(destination);
  if (!from.profile || !to.profile) return nullptr;
  const FoundProfile via = proof ? FindProfile(*proof) : FoundProfile();

  const TransformKey key = {from.key,
                            to.key,
                            via.profile ? std::optional(via.key) : std::nullopt,
                            PixelFormatOf(from.profile, source.format_flags),
                            PixelFormatOf(to.profile, destination.format_flags),
                            options};
  if (auto* entry = std::ranges::find(transforms_, key, &TransformEntry::key);
      entry != transforms_.end()) {
    ++entry->uses;
    return entry->transform.get();
  }

  // The built-in XYZ and sRGB profiles have one digest.
  const bool same_profile =
      from.key.digest == to.key.digest && HaveSameDescription(from.profile, to.profile);
  auto transform =
      Transform::Create({from.profile, key.source_format}, {to.profile, key.destination_format},
                        options, via.profile, same_profile);
  if (!transform || !transforms_.Append({key, std::move(transform), 1})) return nullptr;
  return transforms_.back().transform.get();
}

bool TransformCache::Release(const Transform* transform) {
  const CKV_ScopedLock lock(&mutex_);
  for (size_t i = 0; i < transforms_.size(); ++i) {
    if (transforms_[i].transform.get() != transform) continue;
    if (--transforms_[i].uses == 0) transforms_.RemoveAt(i);
    return true;
  }
  return false;
}

TransformCache::ProfileKey TransformCache::KeyOf(const CCodec_IccProfileSpec& spec) {
  const auto gamma = std::bit_cast<std::array<uint8_t, sizeof spec.gamma>>(spec.gamma);
  std::span<const uint8_t> content;
  // The gamma of built-in gray is digested as raw bytes, so 1.8 and 2.2 give two profiles. Without
  // bytes or a gray gamma the digest is of nothing, and code and source alone tell the keys apart.
  if (spec.source == IccProfileSource::kBytes && spec.profile_data)
    content = {spec.profile_data, spec.profile_size};
  else if (spec.source == IccProfileSource::kBuiltIn && spec.color_code == IccColorCode::kGray)
    content = gamma;
  return {spec.color_code, spec.source, core::Md5(content)};
}

TransformCache::FoundProfile TransformCache::FindProfile(const CCodec_IccProfileSpec& spec) {
  const ProfileKey key = KeyOf(spec);
  const ProfileEntry* entry = std::ranges::find(profiles_, key, &ProfileEntry::key);
  if (entry == profiles_.end()) {
    if (!profiles_.Append({key, OpenProfile(spec)})) return {};
    entry = &profiles_.back();
  }
  const cmsHPROFILE profile = entry->profile.get();
  // The component count is no part of the key, so it is tested at each lookup: one entry may serve
  // a request for 3 channels and refuse one for 4.
  return {key, profile && HasComponents(profile, spec.components) ? profile : nullptr};
}

}  // namespace icc
