// libtiff's RGBA reader serves most frames. But it premultiplies unassociated alpha, has only a
// crude formula for inks, and in a tile that the frame's right edge cuts it steps from one row of
// 16-bit gray to the next by too few bytes; so those frames are put together here from their
// strips or tiles.

#include <algorithm>
#include <array>
#include <cstdint>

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

// A block is a tile, or a strip taken as a tile of the frame's width.
class BlockReader {
 public:
  BlockReader(TIFF* file, const SampleMap& map, CKV_DIBitmap& bitmap)
      : file_(file), map_(map), bitmap_(bitmap) {}

  bool Read() {
    if (!AllocateBlock()) return false;
    for (uint64_t top = 0; top < height_; top += block_height_) {
      for (uint64_t left = 0; left < width_; left += block_width_) {
        if (!ReadBlock(static_cast<uint32_t>(left), static_cast<uint32_t>(top))) return false;
      }
    }
    return true;
  }

 private:
  bool AllocateBlock() {
    if (tiled_) {
      block_width_ = TagOrDefault<uint32_t>(file_, TIFFTAG_TILEWIDTH);
      block_height_ = TagOrDefault<uint32_t>(file_, TIFFTAG_TILELENGTH);
    } else {
      block_width_ = width_;
      block_height_ = std::min(TagOrDefault<uint32_t>(file_, TIFFTAG_ROWSPERSTRIP), height_);
    }
    // Only the rows inside the frame are decoded, however large a block claims to be; the first
    // row of blocks has the most.
    const uint64_t size = SaturatingMultiply<uint64_t>(block_width_ * step_, Rows(0));
    return size > 0 && size <= CKV_DIBitmap::kMaxBufferSize && block_.AllocateUninitialized(size);
  }

  uint32_t Rows(uint32_t top) const { return std::min(block_height_, height_ - top); }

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

  // Decodes the block's first rows, those inside the frame, or fails.
  bool Load(uint32_t left, uint32_t top, uint16_t plane) {
    const uint64_t row_size = block_width_ * step_, part = row_size * Rows(top);
    const uint32_t block =
        tiled_ ? TIFFComputeTile(file_, left, top, 0, plane) : TIFFComputeStrip(file_, top, plane);
    // As libtiff's own readers insist, and its shortcut for whole uncompressed blocks does not:
    // uncompressed data holds all that is taken of it.
    if (uncompressed_ && TIFFGetStrileByteCount(file_, block) < part) return false;
    rows_ = block_.data();
    if (Decode(block, block_.data(), part)) return true;
    // Some codecs give a block only whole (libtiff's WebP, in planes). That costs what the block's
    // data decodes to, as memory is touched only where it is written.
    const uint64_t whole = row_size * block_height_;
    if (part == whole || uncompressed_ || whole > CKV_DIBitmap::kMaxBufferSize ||
        (whole_.size() < whole && !whole_.AllocateUninitialized(whole)))
      return false;
    rows_ = whole_.data();
    return Decode(block, whole_.data(), whole);
  }

  bool Decode(uint32_t block, uint8_t* out, uint64_t size) {
    const auto decode = tiled_ ? TIFFReadEncodedTile : TIFFReadEncodedStrip;
    return decode(file_, block, out, static_cast<tmsize_t>(size)) == static_cast<tmsize_t>(size);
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
  const bool uncompressed_ = TagOrDefault<uint16_t>(file_, TIFFTAG_COMPRESSION) == COMPRESSION_NONE;
  const bool planar_ = TagOrDefault<uint16_t>(file_, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE;
  const size_t sample_size_ = TagOrDefault<uint16_t>(file_, TIFFTAG_BITSPERSAMPLE) / 8;
  // From one pixel of a block to the next.
  const size_t step_ =
      sample_size_ * (planar_ ? 1 : TagOrDefault<uint16_t>(file_, TIFFTAG_SAMPLESPERPIXEL));
  uint32_t block_width_ = 0;
  uint32_t block_height_ = 0;
  // Holds the rows inside the frame; a block that comes only whole goes into whole_.
  HeapArray<uint8_t> block_;
  HeapArray<uint8_t> whole_;
  const uint8_t* rows_ = nullptr;
};

// libtiff's RGBA reader takes the first uncompressed tile of an unmapped file only when its raw
// buffer holds exactly one tile, and it rounds the buffers it makes itself up to 1,024 bytes. So
// a frame whose tiles are not a multiple of that lends it one of ours, while the reader runs. A
// buffer of ours never grows, so no other frame gets one: it would refuse a later tile that has
// more bytes than it holds.
class RawTileBuffer {
 public:
  explicit RawTileBuffer(TIFF* file) : file_(file) {
    if (!TIFFIsTiled(file) || TagOrDefault<uint16_t>(file, TIFFTAG_COMPRESSION) != COMPRESSION_NONE)
      return;
    // The tile must lie in the file, so that its size follows the input.
    const uint64_t size = TIFFTileSize64(file),
                   file_size = TIFFGetSizeProc(file)(TIFFClientdata(file));
    if (size == 0 || size % kLibraryBufferRounding == 0 ||
        TIFFGetStrileByteCount(file, 0) != size || TIFFGetStrileOffset(file, 0) > file_size ||
        size > file_size - TIFFGetStrileOffset(file, 0) || !buffer_.AllocateUninitialized(size))
      return;
    lent_ = TIFFReadBufferSetup(file, buffer_.data(), static_cast<tmsize_t>(size));
  }
  RawTileBuffer(const RawTileBuffer&) = delete;
  RawTileBuffer& operator=(const RawTileBuffer&) = delete;
  // libtiff gets a buffer of its own again before ours goes.
  ~RawTileBuffer() {
    if (lent_) TIFFReadBufferSetup(file_, nullptr, 1);
  }

 private:
  static constexpr uint64_t kLibraryBufferRounding = 1024;

  TIFF* const file_;
  HeapArray<uint8_t> buffer_;
  bool lent_ = false;
};

bool ReadWithLibrary(TIFF* file, CKV_DIBitmap& bitmap) {
  // The library wants aligned pixels, with no gaps between the rows.
  const size_t width = bitmap.width();
  const bool in_place = bitmap.pitch() == kPixelSize * width &&
                        reinterpret_cast<uintptr_t>(bitmap.GetBuffer()) % alignof(uint32_t) == 0;
  HeapArray<uint32_t> scratch;
  if (!in_place && !scratch.Allocate(width * bitmap.height())) return false;
  uint32_t* raster = in_place ? reinterpret_cast<uint32_t*>(bitmap.GetBuffer()) : scratch.data();

  // Asking for the frame's own orientation gives the rows as stored.
  const RawTileBuffer raw_tile(file);
  if (!TIFFReadRGBAImageOriented(file, bitmap.width(), bitmap.height(), raster,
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
