// An embedded ICC profile, as all the colour spaces of a document that have it share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/locks/mutex.h"
#include "core/memory/memory.h"
#include "pdf/colorspace/icc_transform.h"

class CPDF_StreamAccessor;
class CPDF_Stream;

// ICC.1 7.2.2: the profile's size, which its header gives.
inline constexpr size_t kIccHeaderBytes = 128;
// Some seventy times the largest profile that Debian's colour packages install (432 KB), and four
// times a CMYK printer profile with 33-point grids of 16 bits in both directions.
inline constexpr uint64_t kMaxIccProfileBytes = uint64_t{32} << 20;

// Loads of a profile stream the bytes that the profile's header claims, up to the bound, and no
// more: what follows them is no part of the profile. A header that gives no size leaves the whole
// stream, up to the bound. False when the stream cannot be read.
bool PDF_LoadIccProfile(const CPDF_Stream* stream, CPDF_StreamAccessor& data);

// It does not keep the profile's bytes. Its lock guards `to_cmyk`.
struct PDF_IccProfileRecord : CKV_LockObject, CKV_Object {
  PDF_IccProfileRecord(std::span<const uint8_t> profile, int32_t components);

  const int32_t component_count;

  // Two widespread profiles, whose colours are taken as those of the device.
  const bool is_srgb;
  const bool is_swop;

  // Empty for sRGB, and for a profile that is unusable or has another number of channels.
  const pdf::IccTransform to_rgb;

  // To the default CMYK profile. The first space that needs it makes it.
  pdf::IccTransform to_cmyk;
};
