#include "codec/tiff/tiff_reader.h"

#include <algorithm>
#include <array>

#include "codec/pixel_packing.h"
#include "core/memory/heap_array.h"

namespace tiff_io {
namespace {

// Reads an untiled frame into a bitmap of its own depth.
class ScanlineReader {
 public:
  ScanlineReader(CCodec_TiffContext& context, uint16_t photometric, CKV_DIBitmap& bitmap)
      : context_(context), photometric_(photometric), bitmap_(bitmap), width_(bitmap.width()) {}

  bool Read() {
    if (bitmap_.bpp() == 1) return samples_ == 1 && bits_ == 1 && ReadBilevel();
    if (TagOrDefault<uint16_t>(file_, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE) return false;
    if (bitmap_.bpp() == 24)
      return photometric_ == PHOTOMETRIC_RGB && samples_ == 3 && bits_ == 8 && ReadRgb();
    if (photometric_ != PHOTOMETRIC_MINISWHITE && photometric_ != PHOTOMETRIC_MINISBLACK &&
        photometric_ != PHOTOMETRIC_PALETTE)
      return false;
    if (samples_ == 1) return (bits_ == 4 || bits_ == 8) && ReadIndices();
    const std::span<const uint16_t> extras = ExtraSamples(file_);
    return samples_ == 2 && bits_ == 8 && extras.size() == 1 &&
           extras[0] == EXTRASAMPLE_UNSPECIFIED && ReadFirstOfPairs();
  }

 private:
  // Answers the number of rows before the first that fails. A conversion that works in place
  // gets the rows straight in the bitmap when they fit there.
  template <typename Convert>
  int ReadRows(Convert convert, bool in_place = false) {
    HeapArray<uint8_t> scanline;
    const uint64_t size = TIFFScanlineSize64(file_);
    if (size < KV_RowBytes(width_, samples_ * bits_)) return 0;
    in_place = in_place && size <= bitmap_.pitch();
    if (!in_place && !scanline.Allocate(size)) return 0;
    int y = 0;
    for (; y < bitmap_.height(); ++y) {
      uint8_t* row = bitmap_.GetWritableScanline(y);
      uint8_t* samples = in_place ? row : scanline.data();
      if (TIFFReadScanline(file_, samples, y, 0) <= 0) {
        if (StripFailsWhole(y, size)) context_.MarkFrameDamaged();
        break;
      }
      convert(samples, row);
    }
    return y;
  }

  // Whether the strip of `row` fails too when it is read whole, as libtiff's RGBA reader reads it:
  // some codecs give a strip whole but not row by row.
  bool StripFailsWhole(uint32_t row, uint64_t scanline_size) {
    const uint32_t rows_per_strip =
        std::max(TagOrDefault<uint32_t>(file_, TIFFTAG_ROWSPERSTRIP), uint32_t{1});
    const uint32_t first = row - row % rows_per_strip;
    const uint64_t size =
        scanline_size * std::min<uint64_t>(rows_per_strip, bitmap_.height() - first);
    HeapArray<uint8_t> strip;
    return strip.AllocateUninitialized(size) &&
           TIFFReadEncodedStrip(file_, TIFFComputeStrip(file_, row, 0), strip.data(),
                                static_cast<tmsize_t>(size)) < 0;
  }

  template <typename Convert>
  bool ReadAllRows(Convert convert, bool in_place = false) {
    return ReadRows(convert, in_place) == bitmap_.height();
  }

  // A fax that breaks off near its end is still worth showing.
  bool ReadBilevel() {
    const auto copy = [&](const uint8_t* in, uint8_t* out) {
      std::copy_n(in, KV_RowBytes(width_, 1), out);
    };
    return SetPalette() && ReadRows(copy) > int64_t{2} * bitmap_.height() / 3;
  }

  bool ReadIndices() {
    return SetPalette() && ReadAllRows([&](const uint8_t* in, uint8_t* out) {
             if (bits_ == 4) return codec::UnpackNibbles(in, width_, out);
             std::copy_n(in, width_, out);
           });
  }

  bool ReadFirstOfPairs() {
    if (photometric_ == PHOTOMETRIC_PALETTE && !SetPalette()) return false;
    const uint8_t inversion = photometric_ == PHOTOMETRIC_MINISWHITE ? 0xFF : 0;
    return ReadAllRows([&](const uint8_t* in, uint8_t* out) {
      for (size_t x = 0; x < static_cast<size_t>(width_); ++x) out[x] = in[2 * x] ^ inversion;
    });
  }

  bool ReadRgb() {
    return ReadAllRows(
        [&](const uint8_t* in, uint8_t* out) { codec::SwapRedAndBlue<3, 3>(in, width_, out); },
        /*in_place=*/true);
  }

  bool SetPalette() {
    bitmap_.BuildDefaultPalette();
    if (!bitmap_.palette()) return false;
    const uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    const bool mapped = TIFFGetField(file_, TIFFTAG_COLORMAP, &red, &green, &blue);
    const int last = (1 << bits_) - 1;
    for (int i = 0; i <= last; ++i) {
      const auto gray = static_cast<uint8_t>(
          (photometric_ == PHOTOMETRIC_MINISWHITE ? last - i : i) * (0xFF / last));
      bitmap_.SetPaletteArgb(i, mapped ? KV_MakeArgb(0xFF, red[i] >> 8, green[i] >> 8, blue[i] >> 8)
                                       : KV_MakeArgb(0xFF, gray, gray, gray));
    }
    return true;
  }

  CCodec_TiffContext& context_;
  TIFF* const file_ = context_.file();
  const uint16_t photometric_;
  CKV_DIBitmap& bitmap_;
  const int width_;
  const int samples_ = TagOrDefault<uint16_t>(file_, TIFFTAG_SAMPLESPERPIXEL);
  const int bits_ = TagOrDefault<uint16_t>(file_, TIFFTAG_BITSPERSAMPLE);
};

// As opposed to a thumbnail or a mask.
bool IsPage(TIFF* file) {
  const uint32_t type = TagOrDefault<uint32_t>(file, TIFFTAG_SUBFILETYPE);
  return type == 0 || (type & FILETYPE_PAGE);
}

// libtiff gives a JBIG block to the JBIG decoder, which allocates the image that the block's own
// header claims: T.82 6.2 puts the number of bit planes in its byte 2, the width and height in
// bytes 4 to 11 of the 20. So each header is held to its block first, its bits reversed as the
// library reverses them for the decoder under the usual fill order.
bool JbigHeadersFitTheirBlocks(TIFF* file) {
  constexpr size_t kHeaderSize = 20;
  if (TagOrDefault<uint16_t>(file, TIFFTAG_COMPRESSION) != COMPRESSION_JBIG) return true;
  const bool tiled = TIFFIsTiled(file);
  const uint32_t planes = TagOrDefault<uint16_t>(file, TIFFTAG_BITSPERSAMPLE);
  const uint32_t width =
      TagOrDefault<uint32_t>(file, tiled ? TIFFTAG_TILEWIDTH : TIFFTAG_IMAGEWIDTH);
  const uint32_t height = tiled ? TagOrDefault<uint32_t>(file, TIFFTAG_TILELENGTH)
                                : std::min(TagOrDefault<uint32_t>(file, TIFFTAG_ROWSPERSTRIP),
                                           TagOrDefault<uint32_t>(file, TIFFTAG_IMAGELENGTH));
  const uint32_t blocks = tiled ? TIFFNumberOfTiles(file) : TIFFNumberOfStrips(file);
  const bool reversed = TagOrDefault<uint16_t>(file, TIFFTAG_FILLORDER) & FILLORDER_MSB2LSB;
  const auto read = tiled ? TIFFReadRawTile : TIFFReadRawStrip;
  for (uint32_t block = 0; block < blocks; ++block) {
    std::array<uint8_t, kHeaderSize> header;
    if (read(file, block, header.data(), kHeaderSize) != static_cast<tmsize_t>(kHeaderSize))
      return false;
    if (reversed) TIFFReverseBits(header.data(), kHeaderSize);
    if (header[2] > planes || LoadBE<uint32_t>(&header[4]) > width ||
        LoadBE<uint32_t>(&header[8]) > height)
      return false;
  }
  return true;
}

}  // namespace

bool ReadFrame(CCodec_TiffContext& context, CKV_DIBitmap& bitmap) {
  constexpr int kMaxColorSamples = 4;
  TIFF* file = context.file();
  // A bilevel frame may lose its last third; every other reader needs all of it.
  if ((context.FrameIsDamaged() && bitmap.bpp() != 1) || !IsPage(file) || !bitmap.GetBuffer() ||
      FindTag<uint32_t>(file, TIFFTAG_IMAGEWIDTH) != static_cast<uint32_t>(bitmap.width()) ||
      FindTag<uint32_t>(file, TIFFTAG_IMAGELENGTH) != static_cast<uint32_t>(bitmap.height()) ||
      (TagOrDefault<uint16_t>(file, TIFFTAG_SAMPLESPERPIXEL) > kMaxColorSamples &&
       ExtraSamples(file).empty()) ||
      !JbigHeadersFitTheirBlocks(file))
    return false;
  if (bitmap.bpp() == 32) return ReadArgb(context, bitmap);
  const std::optional<uint16_t> photometric = FindTag<uint16_t>(file, TIFFTAG_PHOTOMETRIC);
  return photometric && !TIFFIsTiled(file) && ScanlineReader(context, *photometric, bitmap).Read();
}

}  // namespace tiff_io
