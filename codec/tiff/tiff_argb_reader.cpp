// libtiff's RGBA reader serves most frames. But it premultiplies unassociated alpha, has only a
// crude formula for inks, and in a tile that the frame's right edge cuts it steps from one row of
// 16-bit gray to the next by too few bytes; so those frames are put together here from their
// strips or tiles. Of a tiled frame, the reader's put routines make the pixels, but the tiles are
// decoded here: the reader decodes each whole, however little of it lies inside the frame, and
// takes an uncompressed tile of an unmapped file only when its raw buffer is exactly one tile.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "codec/pixel_packing.h"
#include "codec/tiff/tiff_reader.h"
#include "core/memory/heap_array.h"
#include "core/numeric.h"

namespace tiff_io {
namespace {

constexpr size_t kPixelSize = 4;
constexpr size_t kAlphaByte = 3;
// In place of a sample: the byte is 0xFF.
constexpr uint16_t kOpaque = 0xFFFF;

// Which sample goes into each byte of a pixel.
struct SampleMap {
  bool inks = false;
  uint8_t inversion = 0;  // taken into the colour bytes by exclusive or
  std::array<uint16_t, kPixelSize> samples = {};
};

// Nothing for a frame that is left to libtiff.
std::optional<SampleMap> FindSampleMap(TIFF* file) {
  const uint16_t bits = TagOrDefault<uint16_t>(file, TIFFTAG_BITSPERSAMPLE);
  const uint16_t samples = TagOrDefault<uint16_t>(file, TIFFTAG_SAMPLESPERPIXEL);
  const std::optional<uint16_t> photometric = FindTag<uint16_t>(file, TIFFTAG_PHOTOMETRIC);
  if ((bits != 8 && bits != 16) ||
      TagOrDefault<uint16_t>(file, TIFFTAG_SAMPLEFORMAT) == SAMPLEFORMAT_IEEEFP)
    return std::nullopt;
  if (photometric == PHOTOMETRIC_SEPARATED && samples >= 4 &&
      TagOrDefault<uint16_t>(file, TIFFTAG_INKSET) == INKSET_CMYK)
    return SampleMap{.inks = true, .samples = {0, 1, 2, 3}};

  const std::span<const uint16_t> extras = ExtraSamples(file);
  const bool unassociated_alpha = !extras.empty() && extras[0] == EXTRASAMPLE_UNASSALPHA;
  if (unassociated_alpha && photometric == PHOTOMETRIC_RGB && samples >= 4)
    return SampleMap{.samples = {2, 1, 0, 3}};
  if (unassociated_alpha && photometric == PHOTOMETRIC_MINISBLACK && samples >= 2)
    return SampleMap{.samples = {0, 0, 0, 1}};
  // As libtiff's reader has it: the high byte of the first sample, and no alpha.
  if (bits == 16 &&
      (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE))
    return SampleMap{
        .inversion = photometric == PHOTOMETRIC_MINISWHITE ? uint8_t{0xFF} : uint8_t{0},
        .samples = {0, 0, 0, kOpaque}};
  return std::nullopt;
}

// Decodes a frame's strips or tiles, each only as far down as the frame reaches, so that a small
// frame in large blocks costs little.
class BlockDecoder {
 public:
  // `block_height` is that of a tile, or the rows of a strip.
  BlockDecoder(TIFF* file, uint32_t block_height, uint32_t frame_height)
      : file_(file), block_height_(block_height), frame_height_(frame_height) {}

  // The block's rows from `top`, its first, to the frame's end or its own, as the library lays
  // them out; null when they cannot be had.
  const uint8_t* Decode(uint32_t block, uint32_t top) {
    const uint64_t part = SizeOf(std::min(block_height_, frame_height_ - top));
    // As libtiff's own readers insist, and its shortcut for whole uncompressed blocks does not:
    // uncompressed data holds all that is taken of it.
    if (part == 0 || (uncompressed_ && TIFFGetStrileByteCount(file_, block) < part)) return nullptr;
    if (Fit(part_, part) && Read(block, part_.data(), part)) return part_.data();
    // Some codecs give a block only whole (libtiff's WebP, in planes). That costs what the
    // block's data decodes to, as memory is touched only where it is written.
    const uint64_t whole = SizeOf(block_height_);
    if (whole == part || uncompressed_ || !Fit(whole_, whole) || !Read(block, whole_.data(), whole))
      return nullptr;
    return whole_.data();
  }

 private:
  uint64_t SizeOf(uint32_t rows) const {
    return tiled_ ? TIFFVTileSize64(file_, rows) : TIFFVStripSize64(file_, rows);
  }

  // Makes `buffer` hold `size` bytes at least, within the largest bitmap.
  static bool Fit(HeapArray<uint8_t>& buffer, uint64_t size) {
    return buffer.size() >= size ||
           (size <= CKV_DIBitmap::kMaxBufferSize && buffer.AllocateUninitialized(size));
  }

  bool Read(uint32_t block, uint8_t* out, uint64_t size) {
    const auto decode = tiled_ ? TIFFReadEncodedTile : TIFFReadEncodedStrip;
    return decode(file_, block, out, static_cast<tmsize_t>(size)) == static_cast<tmsize_t>(size);
  }

  TIFF* const file_;
  const uint32_t block_height_;
  const uint32_t frame_height_;
  const bool tiled_ = TIFFIsTiled(file_);
  const bool uncompressed_ = TagOrDefault<uint16_t>(file_, TIFFTAG_COMPRESSION) == COMPRESSION_NONE;
  HeapArray<uint8_t> part_;
  HeapArray<uint8_t> whole_;
};

// A block is a tile, or a strip taken as a tile of the frame's width.
class BlockReader {
 public:
  BlockReader(TIFF* file, const SampleMap& map, CKV_DIBitmap& bitmap)
      : file_(file), map_(map), bitmap_(bitmap) {}

  bool Read() {
    if (block_width_ == 0 || block_height_ == 0) return false;
    for (uint64_t top = 0; top < height_; top += block_height_) {
      for (uint64_t left = 0; left < width_; left += block_width_) {
        if (!ReadBlock(static_cast<uint32_t>(left), static_cast<uint32_t>(top))) return false;
      }
    }
    return true;
  }

 private:
  bool ReadBlock(uint32_t left, uint32_t top) {
    std::optional<uint16_t> loaded;
    for (size_t byte = 0; byte < kPixelSize; ++byte) {
      const uint16_t sample = map_.samples[byte];
      if (sample == kOpaque) {
        CopySample(left, top, std::nullopt, byte);
        continue;
      }
      const uint16_t plane = planar_ ? sample : 0;
      if (loaded != plane && !Load(left, top, plane)) return false;
      loaded = plane;
      // Samples arrive in the machine's byte order, so the high byte is the last.
      CopySample(left, top, (planar_ ? 0 : sample * sample_size_) + sample_size_ - 1, byte);
    }
    return true;
  }

  bool Load(uint32_t left, uint32_t top, uint16_t plane) {
    rows_ = decoder_.Decode(
        tiled_ ? TIFFComputeTile(file_, left, top, 0, plane) : TIFFComputeStrip(file_, top, plane),
        top);
    return rows_ != nullptr;
  }

  // Without an offset, the byte is filled.
  void CopySample(uint32_t left, uint32_t top, std::optional<size_t> offset, size_t byte) {
    const size_t columns = std::min(block_width_, width_ - left), step = step_;
    const uint32_t rows = std::min(block_height_, height_ - top);
    const uint8_t inversion = byte == kAlphaByte ? 0 : map_.inversion;
    for (uint32_t y = 0; y < rows; ++y) {
      uint8_t* out = bitmap_.GetWritableScanline(static_cast<int>(top + y)) + kPixelSize * left;
      if (!offset) {
        for (size_t x = 0; x < columns; ++x) out[kPixelSize * x + byte] = 0xFF;
        continue;
      }
      const uint8_t* in = &rows_[step * block_width_ * y + *offset];
      for (size_t x = 0; x < columns; ++x) out[kPixelSize * x + byte] = in[step * x] ^ inversion;
    }
  }

  TIFF* const file_;
  const SampleMap& map_;
  CKV_DIBitmap& bitmap_;
  const uint32_t width_ = bitmap_.width();
  const uint32_t height_ = bitmap_.height();
  const bool tiled_ = TIFFIsTiled(file_);
  const bool planar_ = TagOrDefault<uint16_t>(file_, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE;
  const size_t sample_size_ = TagOrDefault<uint16_t>(file_, TIFFTAG_BITSPERSAMPLE) / 8;
  // From one pixel of a block to the next.
  const size_t step_ =
      sample_size_ * (planar_ ? 1 : TagOrDefault<uint16_t>(file_, TIFFTAG_SAMPLESPERPIXEL));
  const uint32_t block_width_ = tiled_ ? TagOrDefault<uint32_t>(file_, TIFFTAG_TILEWIDTH) : width_;
  const uint32_t block_height_ =
      tiled_ ? TagOrDefault<uint32_t>(file_, TIFFTAG_TILELENGTH)
             : std::min(TagOrDefault<uint32_t>(file_, TIFFTAG_ROWSPERSTRIP), height_);
  BlockDecoder decoder_{file_, block_height_, height_};
  const uint8_t* rows_ = nullptr;
};

// Hands the put routines of libtiff's RGBA reader each tile, as its own tile reader does when it
// asks for the frame's own orientation, which leaves the rows as stored.
class TilePutter {
 public:
  TilePutter(TIFFRGBAImage& image, uint32_t* raster) : image_(image), raster_(raster) {}

  bool Put() {
    // The put routines take the tile's width less the part they put as an int32_t.
    if (tile_width_ == 0 || tile_height_ == 0 ||
        tile_width_ > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
      return false;
    for (uint64_t top = 0; top < height_; top += tile_height_) {
      for (uint64_t left = 0; left < width_; left += tile_width_) {
        if (!PutTile(static_cast<uint32_t>(left), static_cast<uint32_t>(top))) return false;
      }
    }
    return true;
  }

 private:
  bool PutTile(uint32_t left, uint32_t top) {
    std::array<uint8_t*, kPixelSize> planes = {};
    for (int plane = 0; plane < planes_; ++plane) {
      const uint8_t* samples =
          decoders_[plane].Decode(TIFFComputeTile(image_.tif, left, top, 0, plane), top);
      if (!samples) return false;
      // The put routines only read them.
      planes[plane] = const_cast<uint8_t*>(samples);
    }
    const uint32_t columns = std::min(tile_width_, width_ - left);
    const uint32_t rows = std::min(tile_height_, height_ - top);
    const auto from_skew = static_cast<int32_t>(tile_width_ - columns);
    const auto to_skew = static_cast<int32_t>(width_ - columns);
    uint32_t* out = raster_ + size_t{width_} * top + left;
    if (image_.isContig) {
      image_.put.contig(&image_, out, left, top, columns, rows, from_skew, to_skew, planes[0]);
      return true;
    }
    uint8_t* alpha = image_.alpha ? planes[colors_] : nullptr;
    if (colors_ == 1) planes[1] = planes[2] = planes[0];
    image_.put.separate(&image_, out, left, top, columns, rows, from_skew, to_skew, planes[0],
                        planes[1], planes[2], alpha);
    return true;
  }

  // Gray and palette frames have one plane of colour, the others three; alpha comes after them.
  int CountColors() const {
    switch (image_.photometric) {
      case PHOTOMETRIC_MINISWHITE:
      case PHOTOMETRIC_MINISBLACK:
      case PHOTOMETRIC_PALETTE: return 1;
      default: return 3;
    }
  }

  TIFFRGBAImage& image_;
  uint32_t* const raster_;
  const uint32_t width_ = image_.width;
  const uint32_t height_ = image_.height;
  const uint32_t tile_width_ = TagOrDefault<uint32_t>(image_.tif, TIFFTAG_TILEWIDTH);
  const uint32_t tile_height_ = TagOrDefault<uint32_t>(image_.tif, TIFFTAG_TILELENGTH);
  const int colors_ = CountColors();
  const int planes_ = image_.isContig ? 1 : colors_ + (image_.alpha ? 1 : 0);
  std::array<BlockDecoder, kPixelSize> decoders_ = {
      BlockDecoder(image_.tif, tile_height_, height_),
      BlockDecoder(image_.tif, tile_height_, height_),
      BlockDecoder(image_.tif, tile_height_, height_),
      BlockDecoder(image_.tif, tile_height_, height_)};
};

bool ReadTilesWithLibrary(TIFF* file, uint32_t* raster) {
  char message[1024] = {};
  TIFFRGBAImage image;
  if (!TIFFRGBAImageOK(file, message) ||
      !TIFFRGBAImageBegin(&image, file, /*stop_on_error=*/1, message))
    return false;
  const bool read = image.put.any && TilePutter(image, raster).Put();
  TIFFRGBAImageEnd(&image);
  return read;
}

bool ReadWithLibrary(TIFF* file, CKV_DIBitmap& bitmap) {
  // The library wants aligned pixels, with no gaps between the rows.
  const size_t width = bitmap.width();
  const bool in_place = bitmap.pitch() == kPixelSize * width &&
                        reinterpret_cast<uintptr_t>(bitmap.GetBuffer()) % alignof(uint32_t) == 0;
  HeapArray<uint32_t> scratch;
  if (!in_place && !scratch.Allocate(width * bitmap.height())) return false;
  uint32_t* raster = in_place ? reinterpret_cast<uint32_t*>(bitmap.GetBuffer()) : scratch.data();

  // Asking for the frame's own orientation gives the rows as stored.
  if (TIFFIsTiled(file)
          ? !ReadTilesWithLibrary(file, raster)
          : !TIFFReadRGBAImageOriented(file, bitmap.width(), bitmap.height(), raster,
                                       TagOrDefault<uint16_t>(file, TIFFTAG_ORIENTATION),
                                       /*stop_on_error=*/1))
    return false;
  for (int y = 0; y < bitmap.height(); ++y) {
    codec::SwapRedAndBlue<4, 4>(reinterpret_cast<uint8_t*>(raster + width * y), width,
                                bitmap.GetWritableScanline(y));
  }
  return true;
}

}  // namespace

bool ReadArgb(CCodec_TiffContext& context, CKV_DIBitmap& bitmap) {
  const std::optional<SampleMap> map = FindSampleMap(context.file());
  if (!map) return ReadWithLibrary(context.file(), bitmap);
  if (!BlockReader(context.file(), *map, bitmap).Read()) return false;
  for (int y = 0; map->inks && y < bitmap.height(); ++y)
    context.inks.Codec_TiffCmykToRgb({bitmap.GetWritableScanline(y), kPixelSize * bitmap.width()});
  return true;
}

}  // namespace tiff_io
