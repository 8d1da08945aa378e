/*
 * Converts a rectangle of a bitmap's pixels to another format, with an ICC transform or with
 * built-in arithmetic. The entry point checks the rectangle, builds a converter for this one call
 * and picks a path by target format: colours and gray levels, or indices with a palette. Sources
 * of up to 8 bits are handled through a table of at most 256 words, so colour arithmetic is done
 * per entry and not per pixel; deeper sources are read pixel by pixel or quantized. CMYK words are
 * held with black in the top byte while they are worked on, and are swapped where 0xCCMMYYKK is
 * needed.
 */
#include "graphics/dib/convert_rows.h"

#include <algorithm>
#include <span>

#include "codec/icc/icc_interface.h"
#include "codec/module_manager.h"
#include "graphics/dib/cmyk.h"
#include "graphics/dib/dib_bitmap.h"
#include "graphics/dib/pixel_rows.h"
#include "graphics/dib/quantizer.h"
#include "graphics/dib/row_transfer.h"
#include "graphics/graphics_module.h"

namespace graphics {
namespace {

using enum KV_DIBFormat;

// The value of each is its bytes per pixel.
enum class ColorModel { kGray = 1, kRgb = 3, kCmyk = 4 };

constexpr int BitsOf(ColorModel model) { return 8 * static_cast<int>(model); }

// The 8-bit formats with an RGB palette count as RGB here, since the model describes the palette
// entries and not the index bytes.
ColorModel ModelOf(KV_DIBFormat format) {
  if (format == k8bppMask || format == k8bppGray) return ColorModel::kGray;
  return KV_IsCmykFormat(format) ? ColorModel::kCmyk : ColorModel::kRgb;
}

uint32_t ToGray(uint32_t argb) {
  const KV_ArgbParts color = KV_SplitArgb(argb);
  return KV_RgbToGray(color.red, color.green, color.blue);
}

// Blends a colour with white by its alpha. Black at alpha 128 gives (65025 - 255 * 128) / 255 =
// 127; alpha 0 gives white and alpha 255 the colour itself. The product never exceeds 65025, so
// the unsigned subtraction cannot wrap.
uint32_t OverWhite(uint32_t argb) {
  const KV_ArgbParts color = KV_SplitArgb(argb);
  const auto blend = [&](uint32_t value) {
    return static_cast<uint8_t>((255 * 255 - (255 - value) * color.alpha) / 255);
  };
  return KV_MakeArgb(255, blend(color.red), blend(color.green), blend(color.blue));
}

// A transform of the ICC module. Its pixels pass through scratch rows with room for four bytes
// each, so mistaking gray, RGB and CMYK for one another gives wrong colours and no overrun.
class ColorTransform {
 public:
  // Without a handle, a graphics module or codecs, the ICC module stays null. The object then
  // tests false, and the converter uses its built-in arithmetic or refuses.
  explicit ColorTransform(void* handle) : handle_(handle) {
    const CKV_GraphicsModule* module = KV_GetGraphicsModule();
    const CCodec_ModuleManager* codecs = module ? module->codec_module_manager() : nullptr;
    if (handle && codecs) icc_ = codecs->GetIccModule();
  }

  explicit operator bool() const { return icc_ != nullptr; }
  void* handle() const { return handle_; }

  // Converts the words of a palette. RGB results keep the alpha of RGB entries.
  void ApplyTo(std::span<uint32_t> words, ColorModel from, ColorModel to) const {
    uint8_t input[sizeof(ColorTable)] = {};
    uint8_t output[sizeof(ColorTable) + sizeof(uint32_t)] = {};
    const int count = static_cast<int>(words.size());
    const auto read = [words](const uint8_t*, int i) { return words[i]; };
    WritePixels(read, nullptr, 0, count, input, LayoutFor(BitsOf(from)));
    icc_->TranslateScanline(handle_, output, input, count);
    for (int i = 0; i < count; ++i) {
      // Four bytes are read whatever the size of a result. An RGB result therefore brings along a
      // byte that is not its own, which the mask below removes and the alpha replaces.
      const uint32_t result = LoadPixel<4>(output + i * static_cast<int>(to));
      // The top byte of a CMYK entry is an ink and not an alpha, so its RGB result is made opaque.
      const uint32_t alpha = from == ColorModel::kRgb ? words[i] & kOpaque : kOpaque;
      words[i] = to == ColorModel::kRgb ? (result & ~kOpaque) | alpha : result;
    }
  }

  // Takes each row through two scratch rows: the reader's pixels are packed in the source model,
  // translated, then moved to the destination. Both buffers are allocated before any row is
  // written, so a failed allocation leaves the destination untouched.
  template <typename Reader>
  bool ApplyTo(const RowTransfer& rows, Reader read, ColorModel from, ColorModel to,
               PixelLayout layout) const {
    HeapArray<uint8_t> input, output;
    const size_t size = KV_RowBytes(rows.width, 32);
    if (!input.Allocate(size) || !output.Allocate(size)) return false;
    return rows.ForEachRow([&](const uint8_t* row, uint8_t* dest) {
      WritePixels(read, row, rows.left, rows.width, input.data(), LayoutFor(BitsOf(from)));
      icc_->TranslateScanline(handle_, output.data(), input.data(), rows.width);
      // RGB results are three bytes apart, but a 32-bit target needs them four apart, so they
      // cannot be copied as a block.
      if (layout == PixelLayout::kThreeOfFourBytes) {
        WritePixels<3, 4>(DirectReader<3>{}, output.data(), 0, rows.width, dest);
      } else {
        KV_MemCopy(dest, output.data(), KV_RowBytes(rows.width, BitsOf(to)));
      }
    });
  }

 private:
  void* handle_;
  ICodec_IccModule* icc_ = nullptr;
};

class Converter {
 public:
  // The source is dereferenced here, so the rows must have been validated before. The source model
  // is never gray: gray levels are treated as RGB.
  Converter(const RowTransfer& rows, KV_DIBFormat format, void* transform)
      : rows_(rows),
        source_(*rows.source),
        format_(format),
        from_(source_.IsCmyk() ? ColorModel::kCmyk : ColorModel::kRgb),
        to_(ModelOf(format)),
        transform_(transform) {}

  // To a format whose pixels are colours or gray levels.
  bool ToColors() const {
    if (source_.bpp() <= 8) return source_.palette() ? FromPalette() : FromLevels();
    if (source_.bpp() == 24) return FromColors(DirectReader<3>{});
    // Only kArgb to kRgb is blended over white, because the target has no place for the alpha.
    // This happens before any transform, which then sees opaque colours.
    if (source_.format() != kArgb || format_ != kRgb) return FromColors(DirectReader<4>{});
    const auto read = [](const uint8_t* row, int x) {
      return OverWhite(DirectReader<4>{}(row, x));
    };
    return transform_ ? transform_.ApplyTo(rows_, read, from_, to_, layout())
                      : rows_.Write(read, layout());
  }

  // To an 8-bit format that may have a palette.
  bool ToIndices(HeapArray<uint32_t>* palette) const {
    // Without a palette, 8-bit levels are copied as indices and the caller's palette stays empty;
    // a 1-bit source is refused.
    if (source_.bpp() <= 8 && !source_.palette()) return source_.bpp() == 8 && CopyRows();
    // RGB to CMYK has no built-in arithmetic. Refusing it here spares the work of quantizing for a
    // palette that could not be converted.
    if (!palette || (from_ == ColorModel::kRgb && to_ == ColorModel::kCmyk && !transform_)) {
      return false;
    }
    ColorTable words{};
    if (!(source_.bpp() <= 8 ? KeepIndices(words) : Quantize(words))) return false;
    // Turns the working order into 0xCCMMYYKK: 0x40302010 becomes 0x10203040.
    if (to_ == ColorModel::kCmyk) std::ranges::transform(words, words.begin(), ByteSwap<uint32_t>);
    return palette->Assign(words);
  }

 private:
  PixelLayout layout() const { return LayoutFor(KV_BitsPerPixel(format_), static_cast<int>(to_)); }

  // Needs pixels of whole bytes: at 24 bits, a left edge of 5 starts at byte 15. A 1-bit row can
  // start inside a byte, so those go through LookUp instead.
  bool CopyRows() const {
    const size_t offset = KV_RowBytes(rows_.left, source_.bpp());
    const size_t size = KV_RowBytes(rows_.width, source_.bpp());
    return rows_.ForEachRow(
        [&](const uint8_t* row, uint8_t* dest) { KV_MemCopy(dest, row + offset, size); });
  }

  bool LookUp(const ColorTable& table, PixelLayout layout) const {
    return source_.bpp() == 1 ? rows_.Write(TableReader<1>{table}, layout)
                              : rows_.Write(TableReader<8>{table}, layout);
  }

  // Gray levels need no transform in any model.
  bool FromLevels() const {
    if (source_.bpp() == 8 && to_ == ColorModel::kGray) return CopyRows();
    ColorTable table{};
    for (int i = 0; i < source_.palette_size(); ++i) {
      const uint32_t level = source_.bpp() == 1 ? i * 255 : i;
      // For CMYK the level becomes black ink alone: level 100 gives 155, or 0x9B000000. Otherwise
      // it fills three channels, 0x646464, with no alpha.
      table[i] = to_ == ColorModel::kCmyk ? (255 - level) << 24 : level * 0x010101;
    }
    return LookUp(table, layout());
  }

  bool FromPalette() const {
    ColorTable table = PaletteWords(source_);
    // A 1-bit CMYK palette bound for a CMYK format keeps its inks even when there is a transform.
    const bool keeps_inks = source_.bpp() == 1 && from_ == ColorModel::kCmyk && to_ == from_;
    if (!keeps_inks && !ConvertPalette(std::span(table).first(source_.palette_size())))
      return false;
    // When the source has a separate alpha mask, the palette's alpha must not be written over the
    // target's alpha byte.
    const bool mask_holds_alpha = format_ == kArgb && source_.alpha_mask();
    const bool writes_alpha = source_.bpp() == 8 && !mask_holds_alpha;
    return LookUp(table, writes_alpha ? LayoutFor(KV_BitsPerPixel(format_)) : layout());
  }

  // Converts the entries in place. Without a transform, CMYK can only come from CMYK, which stays
  // as it is. CMYK reaches gray in two steps through RGB, so the order of the two tests in the
  // loop matters.
  bool ConvertPalette(std::span<uint32_t> words) const {
    if (transform_) {
      transform_.ApplyTo(words, from_, to_);
      return true;
    }
    if (to_ == ColorModel::kCmyk) return from_ == to_;
    for (uint32_t& word : words) {
      if (from_ == ColorModel::kCmyk) word = KV_CmykToArgb(ByteSwap(word));
      if (to_ == ColorModel::kGray) word = ToGray(word);
    }
    return true;
  }

  template <typename Reader>
  bool FromColors(Reader read) const {
    // The transform is tested first because it covers every pair of models, including RGB to CMYK,
    // which is refused without one.
    if (transform_) return transform_.ApplyTo(rows_, read, from_, to_, layout());
    if (from_ == ColorModel::kCmyk) return FromInks();
    if (to_ == ColorModel::kCmyk) return false;
    if (to_ == ColorModel::kGray) {
      return rows_.Write([read](const uint8_t* row, int x) { return ToGray(read(row, x)); },
                         layout());
    }
    const bool same_bytes = source_.bpp() == 24 && layout() == PixelLayout::kThreeBytes;
    return same_bytes ? CopyRows() : rows_.Write(read, layout());
  }

  bool FromInks() const {
    if (to_ == ColorModel::kCmyk) return CopyRows();
    const auto inks = [](const uint8_t* row, int x) { return ByteSwap(DirectReader<4>{}(row, x)); };
    if (to_ == ColorModel::kRgb) {
      // Remembers the last colour, so a run of equal pixels is computed once.
      CKV_CmykConverter cmyk;
      return rows_.Write([&](const uint8_t* row, int x) { return cmyk.ToArgb(inks(row, x)); },
                         layout());
    }
    // Only the black ink makes the gray.
    ColorTable grays;
    // An index is a CMYK value with black alone, so entry 0 is white, level 255. After the swap,
    // black is the low byte of a pixel, which is what the lookup uses.
    for (uint32_t black = 0; black < grays.size(); ++black) {
      grays[black] = ToGray(KV_CmykToArgb(black));
    }
    return rows_.Write([&](const uint8_t* row, int x) { return grays[inks(row, x) & 0xFF]; },
                       layout());
  }

  // Converts the palette and leaves the indices alone. Pixels of 1 bit are only widened to bytes
  // holding 0 or 1.
  bool KeepIndices(ColorTable& words) const {
    words = PaletteWords(source_);
    const std::span<uint32_t> entries = std::span(words).first(source_.palette_size());
    const bool keeps_inks = from_ == ColorModel::kCmyk && to_ == from_;
    if (!keeps_inks && !ConvertPalette(entries)) return false;
    if (transform_ && to_ == ColorModel::kRgb) {
      // The transform step carries over the alpha of RGB entries; here it is replaced, so these
      // palettes are opaque.
      for (uint32_t& entry : entries) entry |= kOpaque;
    }
    return source_.bpp() == 8 ? CopyRows() : LookUp({0, 1}, PixelLayout::kOneByte);
  }

  // An RGB source is quantized first, so only the palette needs converting. A CMYK source is
  // cloned to RGB beforehand, with the transform, so its palette is already final.
  bool Quantize(ColorTable& words) const {
    if (from_ == ColorModel::kRgb) {
      if (!QuantizeFrom(source_, rows_.left, rows_.top, words)) return false;
      return ConvertPalette(words);
    }
    if (to_ == ColorModel::kCmyk) return false;
    const CKV_Rect area{rows_.left, rows_.top, rows_.left + rows_.width, rows_.top + rows_.height};
    const auto rgb = source_.CloneToFormat(kRgb, &area, transform_.handle());
    // The clone holds just the area, so its pixels start at 0, 0 and not at the left and top of
    // the source.
    return rgb && QuantizeFrom(*rgb, 0, 0, words);
  }

  bool QuantizeFrom(const CKV_DIBSource& rgb, int left, int top, ColorTable& words) const {
    return KV_QuantizeToPalette(rows_.dest, rows_.dest_pitch, rows_.width, rows_.height, &rgb, left,
                                top, words.data());
  }

  // Members are initialised in this order, and from_ reads source_, so source_ must stay ahead of
  // it.
  const RowTransfer rows_;
  const CKV_DIBSource& source_;
  const KV_DIBFormat format_;
  const ColorModel from_;
  const ColorModel to_;
  const ColorTransform transform_;
};

}  // namespace
}  // namespace graphics

bool KV_ConvertRows(KV_DIBFormat format, uint8_t* dest, int dest_pitch, int width, int height,
                    const CKV_DIBSource* source, int left, int top, HeapArray<uint32_t>* palette,
                    void* transform) {
  // Emptied before any check, so a refused call leaves no old entries behind.
  if (palette) palette->Reset();
  const graphics::RowTransfer rows{dest, dest_pitch, width, height, source, left, top};
  // Must come before the converter is built, which dereferences the source.
  if (!rows.IsValid(KV_BitsPerPixel(format))) return false;
  const graphics::Converter converter(rows, format, transform);
  switch (format) {
    using enum KV_DIBFormat;
    case k8bppRgb:
    case k8bppRgba:
    case k8bppCmyk:
    case k8bppCmyka: return converter.ToIndices(palette);
    case k8bppMask:
    case k8bppGray:
    case kRgb:
    case kRgba:
    case kRgb32:
    case kArgb:
    case kCmyk:
    case kCmyka: return converter.ToColors();
    default: return false;
  }
}
