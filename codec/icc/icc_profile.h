// Little CMS profiles: opening them, the built-in ones, and the pixel formats of their spaces.

#pragma once

#include <lcms2.h>

#include <cstdint>
#include <memory>

#include "codec/icc/icc_interface.h"

namespace icc {

struct ProfileCloser {
  void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// Each is null on failure. A profile's transform tables that would cost the engine more than any
// real profile's are left out before it reads them.
Profile OpenProfile(const uint8_t* data, uint32_t size);
Profile OpenProfile(const CCodec_IccProfileSpec& spec);
Profile CreateGrayProfile(const cmsCIExyY& white, double gamma);

// As ICodec_IccModule::SaveSrgbProfile. False for a null profile.
bool SaveProfile(cmsHPROFILE profile, uint8_t* buffer, uint32_t& size);

// kUnknown for a null profile.
IccColorCode ColorCodeOf(cmsHPROFILE profile);

// Whether the profile has that many channels. A count of 0 passes for any space but gray, RGB and
// CMYK.
bool HasComponents(cmsHPROFILE profile, int32_t components);

bool HaveSameDescription(cmsHPROFILE first, cmsHPROFILE second);

// The Little CMS format of pixels in the profile's space; 0 for a space that is not supported.
uint32_t PixelFormatOf(cmsHPROFILE profile, uint32_t format_flags);

// The format of source pixels that have the caller's component count and sample type; 0 when the
// profile's space does not accept that count.
uint32_t SourceFormatOf(cmsHPROFILE profile, int32_t components, uint32_t format_bits,
                        uint32_t format_flags);

}  // namespace icc
