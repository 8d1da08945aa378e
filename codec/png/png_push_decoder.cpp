/*
 * Feeds a PNG file to libpng piece by piece and turns its header and row events into calls on the
 * module's callbacks. Open registers the two static callbacks and has to succeed before Input.
 * They run inside png_process_data, within Input's library_.Run, and find their object through
 * libpng's progressive pointer. When a module callback refuses, they leave through png_error, and
 * Input closes the library and returns false.
 */
#include "codec/png/png_push_decoder.h"

namespace {

CCodec_PngProgressiveContext& ContextOf(png_structp png) {
  return *static_cast<CCodec_PngProgressiveContext*>(png_get_progressive_ptr(png));
}

void RequestByteSamples(png_structp png, int bit_depth) {
  if (bit_depth > 8) png_set_strip_16(png);
  if (bit_depth == 1) {
    // One-bit samples reach this point only as gray, since one-bit palettes keep their indices.
    // Unlike png_set_expand, this call does not turn tRNS transparency into alpha.
    png_set_expand_gray_1_2_4_to_8(png);
  } else {
    png_set_expand(png);
  }
}

void RequestColorType(png_structp png, int stored, int wanted) {
  constexpr double kRedWeight = 0.299, kGreenWeight = 0.587;
  const bool has_color = stored & PNG_COLOR_MASK_COLOR;
  // Without the alpha bit, RGB_ALPHA (6) becomes RGB (2), so one test serves both.
  const int wanted_colors = wanted & ~PNG_COLOR_MASK_ALPHA;
  if (wanted_colors == PNG_COLOR_TYPE_GRAY && has_color)
    png_set_rgb_to_gray(png, PNG_ERROR_ACTION_NONE, kRedWeight, kGreenWeight);
  if (wanted_colors == PNG_COLOR_TYPE_RGB) {
    if (!has_color) png_set_gray_to_rgb(png);
    png_set_bgr(png);
  }
  if (!(wanted & PNG_COLOR_MASK_ALPHA)) {
    png_set_strip_alpha(png);
  } else if (!(stored & PNG_COLOR_MASK_ALPHA)) {
    // The opaque filler follows the colour bytes, so BGR becomes BGRA.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
}

}  // namespace

bool CCodec_PngProgressiveContext::Open() {
  if (!library_.Open()) return false;
  png_set_progressive_read_fn(library_.png(), this, Codec_PngInfoCallback, Codec_PngRowCallback,
                              nullptr);
  return true;
}

bool CCodec_PngProgressiveContext::Input(std::span<const uint8_t> data,
                                         CCodec_ImageAttributes* attributes) {
  const auto process = [&] {
    png_process_data(library_.png(), library_.info(), const_cast<uint8_t*>(data.data()),
                     data.size());
  };
  // Cleared for each piece, so that a later failure is not taken for a refused header.
  header_refused_ = false;
  if (library_.Run(process)) return true;
  // Has to come before Close, while the library still holds what was read of the file.
  if (header_refused_ && attributes) Codec_PngReadAttributes(library_, *attributes);
  library_.Close();
  return false;
}

void CCodec_PngProgressiveContext::Codec_PngInfoCallback(png_structp png, png_infop info) {
  CCodec_PngProgressiveContext& self = ContextOf(png);
  const int bit_depth = png_get_bit_depth(png, info);
  const int stored_type = png_get_color_type(png, info);
  const bool keeps_indices = bit_depth == 1 && stored_type == PNG_COLOR_TYPE_PALETTE;
  png_colorp palette = nullptr;
  int entries = 0;
  if (keeps_indices) png_get_PLTE(png, info, &palette, &entries);

  int32_t wanted_type = stored_type;
  double gamma = 1.0;
  // Stored before png_error, which does not return, so that Input can see it. A missing header
  // callback counts as a refusal.
  self.header_refused_ =
      !self.callbacks_.header ||
      !self.callbacks_.header(self.user_data_, static_cast<int32_t>(png_get_image_width(png, info)),
                              static_cast<int32_t>(png_get_image_height(png, info)),
                              keeps_indices ? 1 : 8, png_set_interlace_handling(png), &wanted_type,
                              &gamma, palette, entries);
  if (self.header_refused_) png_error(png, "Read Header Callback Error");

  SetGamma(self.library_, gamma);
  if (!keeps_indices) {
    RequestByteSamples(png, bit_depth);
    RequestColorType(png, stored_type, wanted_type);
  }
  // Applies the transformations requested above, so it comes after them all.
  png_read_update_info(png, info);
}

void CCodec_PngProgressiveContext::Codec_PngRowCallback(png_structp png, png_bytep pixels,
                                                        png_uint_32 row, int pass) {
  const CCodec_PngProgressiveContext& self = ContextOf(png);
  const auto line = static_cast<int32_t>(row);
  uint8_t* buffer = nullptr;
  if (!self.callbacks_.scanline_buffer ||
      !self.callbacks_.scanline_buffer(self.user_data_, line, &buffer))
    png_error(png, "Ask Scanline buffer Callback Error");
  // Merges this pass into what the buffer holds from earlier ones. Without a buffer the row is
  // skipped, yet still reported as done.
  if (buffer) png_progressive_combine_row(png, buffer, pixels);
  if (self.callbacks_.scanline_done) self.callbacks_.scanline_done(self.user_data_, pass, line);
}
