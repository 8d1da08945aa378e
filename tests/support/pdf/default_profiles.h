// The library ships no default ICC profiles, so tests bring their own.
#pragma once

#include "tests/support/codec/icc_profiles.h"

inline constexpr double kDefaultGrayGamma = 2;

inline codec_test::Bytes DefaultCmykProfile() {
  return codec_test::InkProfile(cmsSigCmykData, /*distinct_intents=*/true);
}

// Gives the PDF layer's ICC module the WideRgbProfile, the profile above and a GrayProfile.
bool InstallDefaultProfiles();
