/*
 * Reads the bytes of an embedded ICC profile and settles once how its colours reach RGB. The
 * record first compares the profile with two known ones; it then asks the ICC module for a
 * transform, unless the profile is the known sRGB one or its own channel count differs from the
 * expected number. `to_cmyk` stays empty here.
 */
#include "pdf/colorspace/icc_profile_record.h"

#include <algorithm>
#include <string_view>

#include "core/numeric.h"
#include "pdf/objects/stream.h"
#include "pdf/objects/stream_accessor.h"

// True does not promise a header: a stream that yields fewer than 128 bytes also succeeds, with
// what it has.
bool PDF_LoadIccProfile(const CPDF_Stream* stream, CPDF_StreamAccessor& data) {
  if (!data.LoadFirst(stream, kIccHeaderBytes)) return false;
  if (data.GetSize() < kIccHeaderBytes) return true;
  // A header that cannot hold its own size tells none.
  const uint32_t declared = LoadBE<uint32_t>(data.GetData());
  return data.LoadFirst(stream, declared < kIccHeaderBytes
                                    ? kMaxIccProfileBytes
                                    : std::min<uint64_t>(declared, kMaxIccProfileBytes));
}

namespace {

struct KnownProfile {
  bool Matches(std::span<const uint8_t> profile, int32_t expected_components) const {
    // The size is compared before the text, because `subspan` with an offset past the end is
    // undefined. For sRGB, 400 + 17 bytes fit in 3144.
    return expected_components == components && profile.size() == size &&
           std::ranges::equal(profile.subspan(text_offset, text.size()), text);
  }

  int32_t components;
  size_t size;
  size_t text_offset;
  std::string_view text;
};

constexpr KnownProfile kSrgb = {3, 3144, 400, "sRGB IEC61966-2.1"};
constexpr KnownProfile kSwop = {4, 557168, 264, "U.S. Web Coated (SWOP) v2"};

// 0 when the profile cannot be read, or is of no known colour space.
int32_t ChannelCount(std::span<const uint8_t> profile) {
  ICodec_IccModule* module = pdf::IccModule();
  if (!module) return 0;
  switch (module->GetProfileComponents(profile.data(), SaturatingCast<uint32_t>(profile.size()))) {
    case IccColorCode::kUnknown: return 0;
    case IccColorCode::kGray: return 1;
    case IccColorCode::kCmyk: return 4;
    default: return 3;
  }
}

}  // namespace

// `to_rgb` reads `is_srgb`, so it must stay declared after it: members are initialised in the
// order of their declaration.
PDF_IccProfileRecord::PDF_IccProfileRecord(std::span<const uint8_t> profile, int32_t components)
    : component_count(components),
      is_srgb(kSrgb.Matches(profile, components)),
      is_swop(kSwop.Matches(profile, components)),
      to_rgb(!is_srgb && ChannelCount(profile) == components
                 ? pdf::IccTransform::ToSrgb(profile, components)
                 : pdf::IccTransform()) {}
