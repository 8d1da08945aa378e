/*
 * Opens, builds and saves Little CMS profiles, and translates their colour spaces into colour
 * codes and pixel-format words. Bytes from outside pass through ScreenProfile before the engine
 * parses them. One table links each known space signature to its code and format, and the lookups
 * for code and format rest on it. A space not in the table yields kUnknown and format 0, and
 * Transform::Create refuses format 0.
 */
#include "codec/icc/icc_profile.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "codec/icc/profile_structure.h"

namespace icc {
namespace {

// The interface header repeats these values so that it need not include the engine's header; a
// mismatch stops the build here.
static_assert(kIccSwapChannels == DOSWAP_SH(1) && kIccByteSamples == BYTES_SH(1) &&
              kIccSoftProofing == cmsFLAGS_SOFTPROOFING);

constexpr double kD65Temperature = 6504;

// Packs the fields of a format word: 6 channels of one byte in PT_MCH6, which is 20, give
// 0x140031.
constexpr uint32_t Format(uint32_t space, uint32_t channels, uint32_t sample_bytes = 1) {
  return COLORSPACE_SH(space) | CHANNELS_SH(channels) | BYTES_SH(sample_bytes);
}

struct ColorSpace {
  // Not the library's enumeration, since a file may hold any value.
  uint32_t signature;
  IccColorCode code;
  uint32_t format;
  // Whether kIccSwapChannels has a meaning for this space; PixelFormatOf drops the flag otherwise.
  bool swappable = false;
};

// Rows with the code kUnknown still have a format, so such spaces can be transformed even though
// callers cannot tell them apart by code.
constexpr ColorSpace kColorSpaces[] = {
    {cmsSigGrayData, IccColorCode::kGray, TYPE_GRAY_8},
    {cmsSigRgbData, IccColorCode::kRgb, TYPE_RGB_8, true},
    {cmsSigCmyData, IccColorCode::kCmy, TYPE_CMY_8},
    {cmsSigCmykData, IccColorCode::kCmyk, TYPE_CMYK_8, true},
    {cmsSigYCbCrData, IccColorCode::kYCbCr, TYPE_YCbCr_8},
    {cmsSigLuvData, IccColorCode::kLuv, TYPE_YUV_8},
    {cmsSigXYZData, IccColorCode::kXyz, TYPE_XYZ_FLT},
    // Without the float bit, which would have rows of bytes read as doubles.
    {cmsSigLabData, IccColorCode::kLab, Format(PT_Lab, 3, 0)},
    {cmsSigHsvData, IccColorCode::kHsv, TYPE_HSV_8},
    {cmsSigHlsData, IccColorCode::kHls, TYPE_HLS_8},
    {cmsSigYxyData, IccColorCode::kYxy, TYPE_Yxy_16},
    {cmsSigMCH5Data, IccColorCode::kUnknown, Format(PT_MCH5, 5), true},
    {cmsSigMCH6Data, IccColorCode::kUnknown, Format(PT_MCH6, 6)},
    {cmsSigMCH7Data, IccColorCode::kUnknown, Format(PT_MCH7, 7), true},
    {cmsSigMCH8Data, IccColorCode::kUnknown, Format(PT_MCH8, 8), true},
    {cmsSigMCH9Data, IccColorCode::kUnknown, Format(PT_MCH9, 9), true},
    {cmsSigMCHAData, IccColorCode::kUnknown, Format(PT_MCH10, 10), true},
    {cmsSigMCHBData, IccColorCode::kUnknown, Format(PT_MCH11, 11), true},
    {cmsSigMCHCData, IccColorCode::kUnknown, Format(PT_MCH12, 12), true},
};

ColorSpace ColorSpaceOf(cmsHPROFILE profile) {
  const uint32_t signature = cmsGetColorSpace(profile);
  const auto* found = std::ranges::find(kColorSpaces, signature, &ColorSpace::signature);
  return found != std::end(kColorSpaces) ? *found : ColorSpace{};
}

Profile CreateBuiltInProfile(const CCodec_IccProfileSpec& spec) {
  if (spec.color_code == IccColorCode::kXyz) return Profile(cmsCreateXYZProfile());
  if (spec.color_code == IccColorCode::kRgb) return Profile(cmsCreate_sRGBProfile());
  cmsCIExyY white;
  // The white point is computed only for gray; any other code that gets this far has no built-in
  // profile.
  if (spec.color_code != IccColorCode::kGray || !cmsWhitePointFromTemp(&white, kD65Temperature))
    return nullptr;
  return CreateGrayProfile(white, spec.gamma);
}

using DescriptionBuffer = std::array<char, 255>;

// Empty when there is none or it does not fit.
std::string_view ReadDescription(cmsHPROFILE profile, DescriptionBuffer& buffer) {
  const size_t length = cmsGetProfileInfoASCII(profile, cmsInfoDescription, cmsNoLanguage,
                                               cmsNoCountry, buffer.data(), buffer.size());
  // A length equal to the buffer's 255 bytes may mean a text that was cut short, so it counts as
  // no description; 254 is the most that is accepted.
  return {buffer.data(), length < buffer.size() ? length : 0};
}

}  // namespace

Profile OpenProfile(const uint8_t* data, uint32_t size) {
  if (!data || size == 0) return nullptr;
  // The engine copies what it opens, so the screened copy need not outlive the profile.
  const ScreenedProfile screened = ScreenProfile({data, size});
  // Both opening cases pass the original size, so the screened copy must be as long as the input.
  switch (screened.screen) {
    case ProfileScreen::kAsIs: return Profile(cmsOpenProfileFromMem(data, size));
    case ProfileScreen::kWithout: return Profile(cmsOpenProfileFromMem(screened.copy.data(), size));
    case ProfileScreen::kUnusable: return nullptr;
  }
  return nullptr;
}

Profile OpenProfile(const CCodec_IccProfileSpec& spec) {
  if (spec.source == IccProfileSource::kBuiltIn) return CreateBuiltInProfile(spec);
  if (spec.source != IccProfileSource::kBytes) return nullptr;
  return OpenProfile(spec.profile_data, spec.profile_size);
}

Profile CreateGrayProfile(const cmsCIExyY& white, double gamma) {
  // The engine writes its own copy of the curve into the profile, so the curve can be freed on
  // return.
  const std::unique_ptr<cmsToneCurve, decltype(&cmsFreeToneCurve)> curve(
      cmsBuildGamma(nullptr, gamma), cmsFreeToneCurve);
  return Profile(curve ? cmsCreateGrayProfile(&white, curve.get()) : nullptr);
}

bool SaveProfile(cmsHPROFILE profile, uint8_t* buffer, uint32_t& size) {
  // The first save, without a buffer, only measures. `size` changes on success alone: for a
  // profile of 500 bytes, room for 400 gives false and leaves 400, while a null buffer gives true
  // and 500.
  cmsUInt32Number needed = 0;
  if (!profile || !cmsSaveProfileToMem(profile, nullptr, &needed)) return false;
  if (buffer && (size < needed || !cmsSaveProfileToMem(profile, buffer, &needed))) return false;
  size = needed;
  return true;
}

IccColorCode ColorCodeOf(cmsHPROFILE profile) {
  return profile ? ColorSpaceOf(profile).code : IccColorCode::kUnknown;
}

bool HasComponents(cmsHPROFILE profile, int32_t components) {
  // Compared in 64 bits, so that a count of -1 stays negative and matches nothing instead of
  // becoming a large unsigned number.
  if (components != 0) return int64_t{components} == cmsChannelsOf(cmsGetColorSpace(profile));
  const IccColorCode code = ColorCodeOf(profile);
  return code != IccColorCode::kGray && code != IccColorCode::kRgb && code != IccColorCode::kCmyk;
}

bool HaveSameDescription(cmsHPROFILE first, cmsHPROFILE second) {
  DescriptionBuffer first_buffer, second_buffer;
  const std::string_view description = ReadDescription(first, first_buffer);
  // Two profiles without a readable description are not taken for the same one.
  return !description.empty() && description == ReadDescription(second, second_buffer);
}

uint32_t PixelFormatOf(cmsHPROFILE profile, uint32_t format_flags) {
  const ColorSpace space = ColorSpaceOf(profile);
  // Flags other than the swap are masked off. RGB with 0x400 becomes exactly TYPE_BGR_8, which the
  // shortcuts of Transform compare against.
  return space.format | (space.swappable ? format_flags & kIccSwapChannels : 0);
}

uint32_t SourceFormatOf(cmsHPROFILE profile, int32_t components, uint32_t format_bits,
                        uint32_t format_flags) {
  // The channel field has four bits, so 15 is the largest count; 16 would spill into the field for
  // extra channels.
  if (components < 1 || components >= cmsMAXCHANNELS) return 0;
  const uint32_t format = format_bits | CHANNELS_SH(components);
  switch (ColorCodeOf(profile)) {
    case IccColorCode::kRgb:
      return format | COLORSPACE_SH(PT_RGB) | (format_flags & kIccSwapChannels);
    case IccColorCode::kCmyk: return format | COLORSPACE_SH(PT_CMYK);
    case IccColorCode::kLab: return components >= 3 ? Format(PT_Lab, components, 0) : 0;
    // Gray and the spaces below leave the colour-space field at 0, which the engine takes as any
    // space. Gray allows 1 or 2 components, the others exactly 3.
    case IccColorCode::kGray: return components <= 2 ? format : 0;
    default: return components == 3 ? format : 0;
  }
}

}  // namespace icc
