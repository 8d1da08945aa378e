/*
 * Writes three profiles, one after another, to the same file in a temporary folder and registers
 * each at once. The order matters: SetDefaultProfile has to read the file before the next profile
 * replaces it.
 */
#include "tests/support/pdf/default_profiles.h"

#include "core/strings/wide_string.h"
#include "pdf/module_manager.h"
#include "tests/support/codec/icc_profiles.h"
#include "tests/support/core/temp_folder.h"

bool InstallDefaultProfiles() {
  ICodec_IccModule& module = *PDF_GetModuleManager()->GetIccModule();
  const TempFolder folder;
  module.SetProfileDirectory(folder.path().u16string().c_str());
  const auto install = [&](int32_t index, const codec_test::Bytes& profile) {
    folder.Write("profile.icc", profile);
    module.SetDefaultProfile(index, u"profile.icc");
  };
  install(kIccDefaultRgb, codec_test::WideRgbProfile());
  install(kIccDefaultCmyk, DefaultCmykProfile());
  install(kIccDefaultGray, codec_test::GrayProfile(kDefaultGrayGamma));
  return module.HasDefaultProfiles();
}
