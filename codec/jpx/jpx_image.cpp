/*
 * Opens a JPEG 2000 image through the library and works out from its headers which channels are
 * decoded, at what scale and in which color space. Codec_JpxOpenImage must come first, since the
 * other steps query its handle. Codec_JpxChooseDownScale only records a factor, which
 * Codec_JpxSetupHeader then passes to the library together with the other options. Messages and
 * result codes collect in a JpxReport, where a later message replaces the earlier one.
 */
#include "codec/jpx/jpx_image.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "codec/jpx/memory_read.h"
#include "core/numeric.h"

namespace {

using codec::JpxReport;
using codec::JpxSampleType;
using Id = JpxLib_PropertyId;
using Space = JpxLib_ColorSpace;

// Sizes above INT32_MAX get null instead of reaching the allocator.
void* Codec_JpxAlloc(uint64_t size, void* /*user*/) {
  return size <= INT32_MAX ? KV_AllocArray(size, 1) : nullptr;
}

int32_t Codec_JpxFree(void* block, void* /*user*/) {
  KV_Free(block);
  return kJpxOk;
}

// Returns the number of bytes delivered, which may be short: 20 bytes asked at offset 90 of 100
// give 10, and an offset beyond the end gives 0. The library keeps the image's address for this
// callback, so the image must not move while it is open.
uint32_t Codec_JpxRead(uint8_t* buffer, uint32_t offset, uint32_t size, void* image) {
  IKV_FileRead& reader = *static_cast<CCodec_JpxImage*>(image)->reader;
  return reader.SetRange(offset, size) ? static_cast<uint32_t>(reader.ReadBlock(buffer, size)) : 0;
}

// The width, height and sample type of a channel.
std::tuple<uint32_t, uint32_t, JpxSampleType> ShapeOf(const CCodec_JpxImage& image,
                                                      uint32_t channel) {
  const uint32_t columns = image.palette ? image.palette->columns : 1;
  // Palette columns all come from component 0, and the channels after them from component 1 on:
  // with 3 columns, channel 2 maps to component 0 and channel 3 to component 1. Without a palette,
  // columns is 1 and the formula gives the channel itself.
  const uint32_t component = channel < columns ? 0 : channel - columns + 1;
  const JpxSampleType type =
      image.palette && channel < columns
          ? JpxSampleType{image.palette->depths[channel], image.palette->is_signed[channel] != 0}
          : image.TypeOfComponent(component);
  return {image.Property(Id::kWidth, component), image.Property(Id::kHeight, component), type};
}

void WarnOfDroppedChannels(int kept, int total) {
  std::printf("Warning: File contains channels with different dimensions and/or bit-depths.\n");
  if (kept == 1) {
    std::printf("Warning: Only the first channel will be decoded.\n");
  } else {
    std::printf("Warning: Only the first %d channels will be decoded.\n", kept);
  }
  if (kept + 1 == total) {
    std::printf("Warning: Channel %d is not decoded.\n", total);
  } else {
    std::printf("Warning: Channels %d - %d are not decoded.\n", kept + 1, total);
  }
}

// Keeps the leading run of channels shaped like channel 0. The first mismatch ends the run, so a
// matching channel behind it is dropped too. Needs image.palette to be set, because ShapeOf reads
// it.
void SelectChannels(CCodec_JpxImage& image) {
  const JpxLib_Channel* table = nullptr;
  int32_t total = 0;
  JpxLib_GetChannelInfo(image.handle, &table, &total);
  const auto first = ShapeOf(image, 0);
  std::tie(image.width, image.height, image.sample_type) = first;
  int32_t kept = 1;
  while (kept < total && ShapeOf(image, kept) == first) ++kept;
  if (kept < total) WarnOfDroppedChannels(kept, total);
  // Whatever the file calls it, a lone channel is the gray of the picture.
  static constexpr JpxLib_Channel kGray = {JpxLib_Channel::kColour, 1};
  // The span refers to the table without copying it, which is why kGray has to be static.
  image.channels = {kept == 1 ? &kGray : table, static_cast<size_t>(kept)};
}

Space SpaceOfProfile(const uint8_t* profile) {
  constexpr size_t kColourSpaceField = 16;
  switch (LoadBE<uint32_t>(profile + kColourSpaceField)) {
    case FourCC("GRAY"):
    case FourCC("YCbr"): return Space::kGrey;
    case FourCC("RGB "): return Space::kSrgb;
    case FourCC("CMYK"): return Space::kCmyk;
    case FourCC("Lab "): return Space::kLab;
    default: return Space::kNone;
  }
}

// The decoder has checked the profile's header. Only RGB is converted: for CMYK there is no profile
// to convert to.
bool ApplyProfile(CCodec_JpxImage& image, JpxReport& report) {
  constexpr const char* kUnsupported =
      "Image is based on an ICC colorspace which is not supported by this library";
  uint8_t* profile = nullptr;
  uint32_t size = 0;
  if (const int32_t error = JpxLib_GetIccProfile(image.handle, &profile, &size))
    return report.Fail(error);
  // Replaces kIcc by the space that the profile describes. A lone channel counts as gray whatever
  // the profile says.
  image.space = image.channels.size() == 1 ? Space::kGrey : SpaceOfProfile(profile);
  if (image.space == Space::kNone) {
    report.Write(kUnsupported, "\n");
    return false;
  }
  // Gray and Lab leave a message but do not fail; their samples go on without a transform.
  if (image.space == Space::kGrey || image.space == Space::kLab)
    report.Write(kUnsupported, " yet\n");
  if (image.space != Space::kSrgb || image.raw_components) return true;

  image.icc_module = std::make_unique<CCodec_IccModule>();
  if (!image.icc_module) return report.Fail(kJpxOutOfMemory, "Out of memory");
  // Opacity channels are left out of the count, as the transform takes colors only.
  const auto colours =
      std::count_if(image.channels.begin(), image.channels.end(),
                    [](auto channel) { return channel.type == JpxLib_Channel::kColour; });
  image.icc_transform =
      image.icc_module->CreateTransformToRgb(profile, size, static_cast<int32_t>(colours),
                                             image.sample_type.bits > 8 ? 2 : 1, kIccPerceptual, 0);
  return true;
}

uint32_t ComponentsOf(Space space) {
  switch (space) {
    case Space::kGrey: return 1;
    case Space::kSrgb:
    case Space::kSycc:
    case Space::kLab: return 3;
    case Space::kCmyk: return 4;
    default: return 0;
  }
}

}  // namespace

// A message that does not fit is cut off, still terminated. last_result stays as it was.
void JpxReport::Write(const char* message, const char* tail) {
  std::snprintf(text.data(), text.size(), "%s%s", message, tail);
}

bool JpxReport::Fail(int32_t result, const char* what) {
  last_result = result;
  std::snprintf(text.data(), text.size(), "%s (%d).\n", what, result);
  return false;
}

// Runs before the members are destroyed, so the ICC module still exists for its transform and the
// reader for the library's handle.
CCodec_JpxImage::~CCodec_JpxImage() {
  if (icc_transform) icc_module->DestroyTransform(icc_transform);
  if (handle) JpxLib_EndDecompress(handle);
}

uint32_t CCodec_JpxImage::Property(Id id, uint32_t component) const {
  uint64_t value = 0;
  JpxLib_GetProperty(handle, id, &value, 0, static_cast<int16_t>(component));
  return static_cast<uint32_t>(value);
}

JpxSampleType CCodec_JpxImage::TypeOfComponent(uint32_t component) const {
  return {static_cast<int>(Property(Id::kDepth, component)), Property(Id::kSigned, component) != 0};
}

bool Codec_JpxOpenImage(CCodec_JpxImage& image, const uint8_t* data, uint32_t size,
                        JpxReport& report) {
  image.reader = Codec_CreateMemoryRead(data, size);
  if (!image.reader) return false;
  // The reader must be in place by now, because the library may call Codec_JpxRead during this
  // call.
  const int32_t result = JpxLib_StartDecompress(&image.handle, Codec_JpxAlloc, nullptr,
                                                Codec_JpxFree, nullptr, Codec_JpxRead, &image);
  if (result == kJpxOk) return true;
  report.Fail(result);
  // Replaces the text only; last_result keeps the code that Fail stored.
  if (result == kJpxUnsupportedFeature)
    report.Write("File contains as yet unsupported JPEG 2000 features.\n");
  return false;
}

void Codec_JpxChooseDownScale(CCodec_JpxImage& image, int32_t target_width, int32_t target_height) {
  constexpr uint64_t kLargestUnscaledArea = 90000;
  const uint64_t width = image.Property(Id::kWidth);
  const uint64_t height = image.Property(Id::kHeight);
  if (target_width == 0 || target_height == 0 || width * height <= kLargestUnscaledArea) return;
  // The smaller ratio decides, so that both sides still cover the target. For 6000 x 3000 and a
  // target of 800 x 500 the ratios are 7 and 6, and 6 rounds down to the power of two 4, giving
  // 1500 x 750. A target larger than the image gives ratio 0, which becomes 1. Taking the absolute
  // value in 64 bits keeps INT32_MIN defined.
  const uint64_t ratio = std::min({width / std::abs(int64_t{target_width}),
                                   height / std::abs(int64_t{target_height}), uint64_t{INT32_MAX}});
  image.down_scale = static_cast<int32_t>(std::max(std::bit_floor(ratio), uint64_t{1}));
}

bool Codec_JpxSetupHeader(CCodec_JpxImage& image, JpxReport& report) {
  const std::pair<Id, int32_t> options[] = {{Id::kWideSamples, 1},
                                            {Id::kBigEndianOutput, 0},
                                            {Id::kExpandOneBit, 1},
                                            {Id::kDownScale, image.down_scale}};
  for (const auto& [id, value] : options) {
    if (const int32_t error = JpxLib_SetProperty(image.handle, id, value))
      return report.Fail(error);
  }
  image.components = image.Property(Id::kComponents);
  JpxLib_GetPalette(image.handle, &image.palette);
  // With a palette the library's value is shifted by a fixed offset, so the palette must be
  // fetched before this line.
  image.space =
      static_cast<Space>(image.Property(Id::kColorSpace) - (image.palette ? kJpxPaletteOffset : 0));
  SelectChannels(image);
  if (image.sample_type.bits == 1)
    report.Write("Warning: Decoding 1 bit per sample data as 8 bits per sample.\n");
  if (image.space == Space::kIcc && !ApplyProfile(image, report)) return false;
  // Comes before the check below, so a file whose other channels were dropped passes as gray even
  // if its own space has no component count here.
  if (image.channels.size() == 1) image.space = Space::kGrey;

  if (ComponentsOf(image.space) == 0) {
    report.Write("Invalid internal color space.\n");
    return false;
  }
  image.output_components = image.raw_components ? image.components : ComponentsOf(image.space);
  // Each output component needs a decoded channel: CMYK with only three matching channels fails
  // here, without a new message.
  return image.output_components <= image.channels.size();
}
