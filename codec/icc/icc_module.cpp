/*
 * Carries out the colour interface with Little CMS, turning raw bytes and float triples into the
 * engine's types and back. CreateTransform goes through the shared cache, while the RGB and CMYK
 * variants build a transform that belongs to the caller alone; DestroyTransform takes either kind
 * and finds out which it has. The XYZ and Lab conversions keep no state. Default profiles are held
 * as file bytes under a mutex of their own, and the directory must be set before a default profile
 * is loaded from it.
 */
#include "codec/icc/icc_module.h"

#include <lcms2.h>

#include <algorithm>
#include <limits>

#include "codec/icc/icc_profile.h"
#include "codec/icc/icc_transform.h"
#include "core/streams/file_stream.h"

namespace {

// Empty on failure.
HeapArray<uint8_t> ReadWholeFile(IKV_FileRead* file) {
  // A null file counts as size 0, so the test below stops before the file is used. Sizes above
  // 2147483647 are refused too, which keeps every later cast to 32 bits exact.
  const int64_t size = file ? file->GetSize() : 0;
  HeapArray<uint8_t> bytes;
  if (size <= 0 || size > std::numeric_limits<int32_t>::max() ||
      !bytes.AllocateUninitialized(size) || !file->ReadBlock(bytes.data(), 0, bytes.size()))
    return {};
  return bytes;
}

HeapArray<uint8_t> ReadWholeFile(const CKV_WideString& path) {
  // The temporary reader lives until the whole statement ends, so it is still open while the bytes
  // are read.
  return ReadWholeFile(KV_CreateFileRead(path.c_str()).get());
}

uint32_t SizeOf(const HeapArray<uint8_t>& profile) { return static_cast<uint32_t>(profile.size()); }

// Both profiles may be closed as soon as this returns, because the engine's transform does not
// need them after its creation. The caller owns the result, which the cache never sees, so equal
// requests get separate transforms.
void* CreateUncachedTransform(const icc::Profile& source, int32_t components, uint32_t format_bits,
                              uint32_t source_flags, icc::TransformEnd destination,
                              int32_t intent) {
  if (!source || !destination.profile) return nullptr;
  const uint32_t format = icc::SourceFormatOf(source.get(), components, format_bits, source_flags);
  return icc::Transform::Create({source.get(), format}, destination, {.intent = intent}).release();
}

cmsCIEXYZ ToXyz(const float* xyz) { return {xyz[0], xyz[1], xyz[2]}; }

cmsCIEXYZ WhiteOrD50(const float* white) { return white ? ToXyz(white) : *cmsD50_XYZ(); }

template <typename Color>
void StoreTriple(const Color& color, float* out) {
  // Works for XYZ and Lab alike, since each is a struct of three doubles; the values are narrowed
  // to float.
  const auto& [first, second, third] = color;
  out[0] = static_cast<float>(first);
  out[1] = static_cast<float>(second);
  out[2] = static_cast<float>(third);
}

}  // namespace

IccColorCode CCodec_IccModule::GetProfileComponentsFromFile(IKV_FileRead* file) {
  const HeapArray<uint8_t> profile = ReadWholeFile(file);
  return GetProfileComponents(profile.data(), SizeOf(profile));
}

IccColorCode CCodec_IccModule::GetProfileComponents(const uint8_t* profile, uint32_t size) {
  return icc::ColorCodeOf(icc::OpenProfile(profile, size).get());
}

void* CCodec_IccModule::CreateTransform(const CCodec_IccProfileSpec& source,
                                        const CCodec_IccProfileSpec& destination,
                                        const CCodec_IccProfileSpec* proof, int32_t intent,
                                        int32_t flags, int32_t proofing_intent,
                                        int32_t proofing_flags) {
  return cache_.Acquire(source, destination, proof,
                        {intent, flags, proofing_intent, proofing_flags});
}

void* CCodec_IccModule::CreateTransformToRgb(const uint8_t* profile, uint32_t size,
                                             int32_t components, uint32_t format_bits,
                                             int32_t intent, uint32_t flags) {
  const icc::Profile srgb(cmsCreate_sRGBProfile());
  // The flags go to SourceFormatOf and describe the source pixels; they are not engine flags. If
  // sRGB could not be created, its null handle makes the helper return null.
  return CreateUncachedTransform(icc::OpenProfile(profile, size), components, format_bits, flags,
                                 {srgb.get(), TYPE_BGR_8}, intent);
}

void* CCodec_IccModule::CreateTransformToCmyk(const uint8_t* profile, uint32_t size,
                                              int32_t components, uint32_t format_bits,
                                              const uint8_t* destination_profile,
                                              uint32_t destination_size, int32_t intent,
                                              uint32_t source_flags, uint32_t destination_flags) {
  const icc::Profile cmyk = icc::OpenProfile(destination_profile, destination_size);
  // Also covers a destination that did not open, since a null profile has the code kUnknown.
  if (icc::ColorCodeOf(cmyk.get()) != IccColorCode::kCmyk) return nullptr;
  return CreateUncachedTransform(
      icc::OpenProfile(profile, size), components, format_bits, source_flags,
      {cmyk.get(), icc::PixelFormatOf(cmyk.get(), destination_flags)}, intent);
}

void CCodec_IccModule::DestroyTransform(void* transform) {
  const auto* record = static_cast<icc::Transform*>(transform);
  // Release is false for a transform that the cache does not hold, which means it came from
  // CreateUncachedTransform and is deleted here. Null takes the same path, and deleting null does
  // nothing.
  if (!cache_.Release(record)) delete record;
}

void CCodec_IccModule::Translate(void* transform, const float* in, float* out) {
  if (transform) static_cast<icc::Transform*>(transform)->TranslateColor(in, out);
}

void CCodec_IccModule::TranslateScanline(void* transform, uint8_t* destination,
                                         const uint8_t* source, int32_t pixels) {
  // The count becomes unsigned in TranslateRow, where -1 would turn into 4294967295 pixels, so
  // only positive counts pass.
  if (transform && pixels > 0)
    static_cast<icc::Transform*>(transform)->TranslateRow(destination, source, pixels);
}

bool CCodec_IccModule::AdaptToIlluminant(const float* xyz, const float* source_white,
                                         const float* destination_white, float* out) {
  // One triple is an array of one; note that the array form takes the white points first.
  return AdaptToIlluminantArray(source_white, destination_white, xyz, out, 1);
}

bool CCodec_IccModule::AdaptToIlluminantArray(const float* source_white,
                                              const float* destination_white, const float* in,
                                              float* out, int32_t count) {
  if (!source_white || !destination_white || !in || !out) return false;
  const cmsCIEXYZ from = ToXyz(source_white), to = ToXyz(destination_white);
  // Each triple is read in full before its result is stored, which is what lets `out` be `in`. A
  // failure stops the loop with the earlier triples already written, and a count of 0 or less
  // succeeds without writing.
  for (; count > 0; --count, in += 3, out += 3) {
    const cmsCIEXYZ color = ToXyz(in);
    cmsCIEXYZ adapted;
    if (!cmsAdaptToIlluminant(&adapted, &from, &to, &color)) return false;
    StoreTriple(adapted, out);
  }
  return true;
}

void CCodec_IccModule::ConvertXyzToLab(const float* xyz, const float* white, float* lab) {
  // A null input or output leaves the result untouched, and the caller is not told.
  if (!xyz || !lab) return;
  const cmsCIEXYZ white_point = WhiteOrD50(white), color = ToXyz(xyz);
  cmsCIELab converted;
  cmsXYZ2Lab(&white_point, &converted, &color);
  StoreTriple(converted, lab);
}

void CCodec_IccModule::ConvertLabToXyz(const float* lab, const float* white, float* xyz) {
  if (!lab || !xyz) return;
  const cmsCIEXYZ white_point = WhiteOrD50(white);
  const cmsCIELab color = {lab[0], lab[1], lab[2]};
  cmsCIEXYZ converted;
  cmsLab2XYZ(&white_point, &converted, &color);
  StoreTriple(converted, xyz);
}

void* CCodec_IccModule::CreateXyzProfile() { return cmsCreateXYZProfile(); }

bool CCodec_IccModule::SaveSrgbProfile(uint8_t* buffer, uint32_t& size) {
  return icc::SaveProfile(icc::Profile(cmsCreate_sRGBProfile()).get(), buffer, size);
}

bool CCodec_IccModule::SaveGrayProfile(uint8_t* buffer, uint32_t& size, float gamma) {
  // The white here is D50, unlike the built-in gray of a transform, whose white point is derived
  // from a colour temperature.
  return icc::SaveProfile(icc::CreateGrayProfile(*cmsD50_xyY(), gamma).get(), buffer, size);
}

void CCodec_IccModule::SetProfileDirectory(const CKV_WideString& directory) {
  const CKV_ScopedLock lock(&defaults_mutex_);
  // A copy of the text, because the counts of shared strings are not atomic.
  profile_directory_ = directory.view();
}

bool CCodec_IccModule::HasDefaultProfiles() {
  const CKV_ScopedLock lock(&defaults_mutex_);
  // A slot is empty until it is set, and again after a load that failed.
  return std::ranges::none_of(default_profiles_, &HeapArray<uint8_t>::empty);
}

void CCodec_IccModule::SetDefaultProfile(int32_t index, const CKV_WideString& file_name) {
  if (index < 0 || index >= kDefaultProfileCount) return;
  const CKV_ScopedLock lock(&defaults_mutex_);
  // The new bytes replace the old ones even when the read fails, so a missing file empties the
  // slot, and pointers lent earlier by GetDefaultProfile end here. The lock is held during the
  // read because the path is built from the shared directory.
  default_profiles_[index] = ReadWholeFile(profile_directory_ + u"/" + file_name);
}

bool CCodec_IccModule::GetDefaultProfile(int32_t index, const uint8_t*& data, uint32_t& size) {
  const CKV_ScopedLock lock(&defaults_mutex_);
  if (index < 0 || index >= kDefaultProfileCount || default_profiles_[index].empty()) return false;
  // The lock ends with this call but the lent pointer lives on, so the mutex does not guard the
  // caller's reading.
  data = default_profiles_[index].data();
  size = SizeOf(default_profiles_[index]);
  return true;
}

bool CCodec_IccModule::LoadProfileFile(const CKV_WideString& path, uint8_t*& data, uint32_t& size) {
  HeapArray<uint8_t> profile = ReadWholeFile(path);
  if (profile.empty()) return false;
  // The size is read first, because Release then hands the bytes over to the caller.
  size = SizeOf(profile);
  data = profile.Release();
  return true;
}
