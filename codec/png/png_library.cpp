#include "codec/png/png_library.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "codec/allocation_hooks.h"
#include "codec/image_attributes.h"
#include "core/numeric.h"
#include "core/strings/format.h"

namespace png {
namespace {

png_voidp Allocate(png_structp, png_alloc_size_t size) { return Codec_AllocBytes(size); }
void Free(png_structp, png_voidp block) { Codec_FreeBlock(block); }
void IgnoreWarning(png_structp, png_const_charp) {}

// Either may be longer than the other.
bool KeyMatches(std::string_view key, std::string_view name) {
  return key.starts_with(name) || name.starts_with(key);
}

bool ReadTimeChunk(const Library& library, CCodec_ImageAttributes& attributes) {
  png_timep time = nullptr;
  if (!png_get_tIME(library.png(), library.info(), &time)) return false;
  attributes.SetTime({});
  KV_FormatToBuffer(attributes.time, sizeof attributes.time, "%4d:%2d:%2d %2d:%2d:%2d", time->year,
                    time->month, time->day, time->hour, time->minute, time->second);
  return true;
}

}  // namespace

bool Library::Open() {
  Close();
  const auto create =
      direction_ == Direction::kRead ? png_create_read_struct_2 : png_create_write_struct_2;
  const bool opened = recovery_.Run([&] {
    png_ = create(PNG_LIBPNG_VER_STRING, this, Codec_PngErrorHandler, IgnoreWarning, nullptr,
                  Allocate, Free);
    info_ = png_create_info_struct(png_);
    // Some encoders declare a smaller window than they use.
    png_set_option(png_, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
  });
  if (!opened || !info_) Close();
  return png_ != nullptr;
}

void Library::Close() {
  if (direction_ == Direction::kRead) {
    png_destroy_read_struct(&png_, &info_, nullptr);
  } else {
    png_destroy_write_struct(&png_, &info_);
  }
}

void Library::Codec_PngErrorHandler(png_structp png, png_const_charp message) {
  auto& self = *static_cast<Library*>(png_get_error_ptr(png));
  self.error_.Set(message);
  self.recovery_.Abandon();
}

void SetGamma(const Library& library, double screen_gamma) {
  constexpr double kSrgbGamma = 0.45455;
  double file_gamma = kSrgbGamma;
  if (!png_get_valid(library.png(), library.info(), PNG_INFO_sRGB))
    png_get_gAMA(library.png(), library.info(), &file_gamma);
  png_set_gamma(library.png(), screen_gamma, file_gamma);
}

void Codec_PngReadAttributes(const Library& library, CCodec_ImageAttributes& attributes) {
  const png_structp png = library.png();
  const png_infop info = library.info();
  int unit = PNG_RESOLUTION_UNKNOWN;
  png_get_pHYs(png, info, nullptr, nullptr, &unit);
  attributes.resolution_unit =
      unit == PNG_RESOLUTION_METER ? ResolutionUnit::kMeter : ResolutionUnit::kNone;
  attributes.x_resolution = SaturatingCast<int32_t>(png_get_x_pixels_per_meter(png, info));
  attributes.y_resolution = SaturatingCast<int32_t>(png_get_y_pixels_per_meter(png, info));

  const bool has_time = ReadTimeChunk(library, attributes);
  png_textp texts = nullptr;
  const int count = png_get_text(png, info, &texts, nullptr);
  for (const png_text& chunk : std::span(texts, count)) {
    const CKV_ByteStringView text(chunk.text);
    if (KeyMatches(chunk.key, "Time") && !has_time) attributes.SetTime(text.span());
    if (KeyMatches(chunk.key, "Author")) attributes.author = text;
  }
}

}  // namespace png
