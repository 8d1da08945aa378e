// An embedded ICC profile, as all the colour spaces of a document that have it share it.
#pragma once

#include <cstdint>
#include <span>

#include "core/locks/mutex.h"
#include "core/memory/memory.h"
#include "pdf/colorspace/icc_transform.h"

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
