/*
 * Creates and destroys libpng's structures and reads gamma and attributes out of them. Open
 * registers the allocator, the error handler and the library object itself, so that a libpng error
 * comes back to that object, leaves its text there and ends the running call with false. Text
 * chunks are kept raw from Open on, and Codec_PngReadAttributes later picks the time and author
 * from them.
 */
#include "codec/png/png_library.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "codec/allocation_hooks.h"
#include "codec/image_attributes.h"
#include "codec/png/png_text.h"
#include "core/numeric.h"
#include "core/strings/format.h"

namespace png {
namespace {

png_voidp Allocate(png_structp, png_alloc_size_t size) { return Codec_AllocBytes(size); }
void Free(png_structp, png_voidp block) { Codec_FreeBlock(block); }
// Takes the place of libpng's default, which prints warnings to stderr.
void IgnoreWarning(png_structp, png_const_charp) {}

// False without a tIME chunk, so that the caller can turn to the text chunks. Fields are padded
// with spaces, not zeros: March 5, 2024, 07:08:09 gives "2024: 3: 5  7: 8: 9".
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
  // Library::Run would refuse here, as png_ is still null.
  const bool opened = recovery_.Run([&] {
    png_ = create(PNG_LIBPNG_VER_STRING, this, Codec_PngErrorHandler, IgnoreWarning, nullptr,
                  Allocate, Free);
    // If the creation gave null, this and the calls below do nothing, and info_ stays null.
    info_ = png_create_info_struct(png_);
    // Some encoders declare a smaller window than they use.
    png_set_option(png_, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
    // Text chunks are kept as stored, so that only what the attributes take is inflated.
    static constexpr png_byte kTextChunks[] = "tEXt\0zTXt\0iTXt";
    if (direction_ == Direction::kRead)
      png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_ALWAYS, kTextChunks, 3);
  });
  if (!opened || !info_) Close();
  return png_ != nullptr;
}

// libpng's destroy functions set the pointers to null and ignore null ones, so closing twice or
// before Open is harmless.
void Library::Close() {
  if (direction_ == Direction::kRead) {
    png_destroy_read_struct(&png_, &info_, nullptr);
  } else {
    png_destroy_write_struct(&png_, &info_);
  }
}

// libpng requires that its error handler never return; Abandon leaves for the Run call in
// progress.
void Library::Codec_PngErrorHandler(png_structp png, png_const_charp message) {
  auto& self = *static_cast<Library*>(png_get_error_ptr(png));
  self.error_.Set(message);
  self.recovery_.Abandon();
}

void SetGamma(const Library& library, double screen_gamma) {
  constexpr double kSrgbGamma = 0.45455;
  double file_gamma = kSrgbGamma;
  // An sRGB chunk outranks gAMA. If both are missing, file_gamma keeps its default; with a screen
  // gamma of 2.2 the product is then about 1, and libpng has nothing to correct.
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
  // libpng answers 0 unless the unit is the meter. Values beyond int32_t are capped.
  attributes.x_resolution = SaturatingCast<int32_t>(png_get_x_pixels_per_meter(png, info));
  attributes.y_resolution = SaturatingCast<int32_t>(png_get_y_pixels_per_meter(png, info));

  png_unknown_chunkp chunks = nullptr;
  const int count = png_get_unknown_chunks(png, info, &chunks);
  const TextChunks texts(std::span(chunks, count));
  // The tIME chunk wins over a text; with neither, the time stays as the caller left it.
  if (!ReadTimeChunk(library, attributes)) {
    const std::optional<CKV_ByteString> time =
        texts.Text(TextChunks::Key::kTime, CCodec_ImageAttributes::kTimeLength, /*whole=*/false);
    if (time) attributes.SetTime(time->span());
  }
  // libpng held no text longer than its largest block.
  const std::optional<CKV_ByteString> author =
      texts.Text(TextChunks::Key::kAuthor, png_get_chunk_malloc_max(png), /*whole=*/true);
  if (author) attributes.author = *author;
}

}  // namespace png
