/*
 * Implements the module's decoder and encoder calls on top of CCodec_TiffContext, which owns the
 * libtiff handle. Calls that take a frame number select that frame first, and the selection stays
 * in the context; Decode takes no number and reads the frame selected last. Encoding appends
 * frames through WriteFrame, and destroying the context closes the file. The module itself keeps
 * only the ICC module and a borrowed profile that waits for the next EncodeFrames.
 */
#include "codec/tiff/tiff_module.h"

#include <memory>
#include <utility>

#include "codec/tiff/tiff_context.h"
#include "codec/tiff/tiff_reader.h"
#include "codec/tiff/tiff_tags.h"
#include "codec/tiff/tiff_writer.h"
#include "core/checked_int.h"
#include "core/memory/heap_array.h"
#include "core/numeric.h"

namespace {

// One of libtiff's 64-bit values for each strip or tile. Empty when one does not fit.
HeapArray<uint32_t> ListPerBlock(TIFF* file, uint64_t (*value_of)(TIFF*, uint32_t)) {
  HeapArray<uint32_t> values;
  if (!values.Allocate(TIFFIsTiled(file) ? TIFFNumberOfTiles(file) : TIFFNumberOfStrips(file)))
    return {};
  for (uint32_t i = 0; i < values.size(); ++i) {
    const uint64_t value = value_of(file, i);
    // An offset of 5,000,000,000 in a BigTIFF file, for example, does not fit. Both callers treat
    // the empty list as failure.
    if (!std::in_range<uint32_t>(value)) return {};
    values[i] = static_cast<uint32_t>(value);
  }
  return values;
}

}  // namespace

CCodec_TiffContext* CCodec_TiffModule::CreateDecoder(IKV_FileRead* file) {
  return file ? CCodec_TiffContext::Open(*file, nullptr).release() : nullptr;
}

void CCodec_TiffModule::DestroyDecoder(CCodec_TiffContext* context) { delete context; }

int32_t CCodec_TiffModule::GetFrameCount(CCodec_TiffContext* context, int32_t* count) {
  const auto frames = SaturatingCast<int32_t>(TIFFNumberOfDirectories(context->file()));
  if (count) *count = frames;
  return frames;
}

bool CCodec_TiffModule::LoadFrameInfo(CCodec_TiffContext* context, uint16_t frame, int32_t* width,
                                      int32_t* height, int32_t* components,
                                      int32_t* bits_per_component,
                                      CCodec_ImageAttributes* attributes) {
  if (!context->Select(frame)) return false;
  TIFF* file = context->file();
  const uint32_t rows = tiff_io::TagOrDefault<uint32_t>(file, TIFFTAG_IMAGELENGTH);
  *width = SaturatingCast<int32_t>(tiff_io::TagOrDefault<uint32_t>(file, TIFFTAG_IMAGEWIDTH));
  *height = SaturatingCast<int32_t>(rows);
  *components = tiff_io::TagOrDefault<uint16_t>(file, TIFFTAG_SAMPLESPERPIXEL);
  *bits_per_component = tiff_io::TagOrDefault<uint16_t>(file, TIFFTAG_BITSPERSAMPLE);
  if (attributes) tiff_io::ReadAttributes(file, *attributes);
  // Called for every frame, so that a transform left from an earlier one is dropped even when this
  // frame is not CMYK.
  context->inks.UseProfile(*components == 4 ? icc_ : nullptr, tiff_io::IccProfile(file));
  // A file may claim 4294967295 rows per strip for a frame of 100; libtiff's copy of the tag is
  // then cut to 100. An absent tag gives an empty optional, which never compares greater.
  if (tiff_io::FindTag<uint32_t>(file, TIFFTAG_ROWSPERSTRIP) > rows)
    TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, rows);
  return true;
}

// LoadFrameInfo should come directly before this: the raw data and tag calls also move the
// selection, but leave the ink profile of the earlier frame in place.
bool CCodec_TiffModule::Decode(CCodec_TiffContext* context, CKV_DIBitmap* bitmap) {
  return bitmap && tiff_io::ReadFrame(*context, *bitmap);
}

bool CCodec_TiffModule::ReadRawData(CCodec_TiffContext* context, uint16_t frame, uint8_t** data,
                                    uint32_t* size) {
  *data = nullptr;
  if (!context->Select(frame)) return false;
  TIFF* file = context->file();
  const HeapArray<uint32_t> sizes = ListPerBlock(file, TIFFGetStrileByteCount);
  // A block that passes the end of the file cannot be read, so the file bounds what is taken.
  const uint64_t file_size = TIFFGetSizeProc(file)(TIFFClientdata(file));
  // Blocks may share bytes of the file, so the sum can pass 32 bits even when each block fits; the
  // checked type remembers that.
  CKV_CheckedUint32 total = 0u;
  for (uint32_t i = 0; i < sizes.size(); ++i) {
    // The offset is tested first, so the subtraction cannot wrap: in a file of 1000 bytes, a block
    // at 900 may have up to 100.
    if (TIFFGetStrileOffset(file, i) > file_size ||
        sizes[i] > file_size - TIFFGetStrileOffset(file, i))
      return false;
    total = total + sizes[i];
  }
  HeapArray<uint8_t> blocks;
  if (!total.IsValid() || total.value() == 0 || !blocks.AllocateUninitialized(total.value()))
    return false;

  const auto read = TIFFIsTiled(file) ? TIFFReadRawTile : TIFFReadRawStrip;
  uint8_t* out = blocks.data();
  // The step uses the size of the block just read, then moves on: sizes 10, 20 and 5 land at 0, 10
  // and 30.
  for (uint32_t i = 0; i < sizes.size(); out += sizes[i++]) {
    if (read(file, i, out, sizes[i]) != sizes[i]) return false;
  }
  *size = total.value();
  *data = blocks.Release();
  return true;
}

bool CCodec_TiffModule::ReadRawStrips(CCodec_TiffContext* context, uint16_t frame, uint32_t* count,
                                      uint32_t** offsets, uint32_t** byte_counts) {
  if (!context->Select(frame)) return false;
  HeapArray<uint32_t> places = ListPerBlock(context->file(), TIFFGetStrileOffset);
  HeapArray<uint32_t> sizes = ListPerBlock(context->file(), TIFFGetStrileByteCount);
  if (places.empty() || sizes.empty()) return false;
  *count = static_cast<uint32_t>(places.size());
  // Both lists are complete by now, so a failure leaves the caller's arrays alone. The old
  // pointers are freed, so they must not be uninitialized on entry.
  KV_Free(std::exchange(*offsets, places.Release()));
  KV_Free(std::exchange(*byte_counts, sizes.Release()));
  return true;
}

bool CCodec_TiffModule::GetTagValue(CCodec_TiffContext* context, uint16_t frame, uint32_t tag,
                                    void* value) {
  // TIFFGetField is variadic and writes through as many pointers as the tag calls for. A tag with
  // more than one output is refused, since only one pointer is passed.
  if (!value || !context->Select(frame) || tiff_io::ValueCount(context->file(), tag) > 1)
    return false;
  TIFFGetField(context->file(), tag, value);
  return true;
}

bool CCodec_TiffModule::GetTagValue2(CCodec_TiffContext* context, uint16_t frame, uint32_t tag,
                                     void* first, void* second) {
  // Without a second output only tags of one value pass. TIFFTAG_PAGENUMBER, which writes two
  // numbers, needs both.
  if (!first || !context->Select(frame) ||
      tiff_io::ValueCount(context->file(), tag) > (second ? 2 : 1))
    return false;
  TIFFGetFieldDefaulted(context->file(), tag, first, second);
  return true;
}

CCodec_TiffContext* CCodec_TiffModule::CreateEncoder(IKV_FileStream* stream, int32_t frame_count) {
  auto context = stream ? CCodec_TiffContext::Open(*stream, stream) : nullptr;
  if (context) context->frames_announced = frame_count;
  return context.release();
}

void CCodec_TiffModule::DestroyEncoder(CCodec_TiffContext* context) { delete context; }

bool CCodec_TiffModule::EncodeFrame(CCodec_TiffContext* context, const CKV_DIBSource* bitmap,
                                    const CCodec_ImageAttributes* attributes) {
  if (bitmap && tiff_io::WriteFrame(*context, *bitmap, attributes, {})) return true;
  // The caller's pointer is dangling after this and must not go to DestroyEncoder again.
  DestroyEncoder(context);
  return false;
}

bool CCodec_TiffModule::EncodeFrames(IKV_FileStream* stream, const CKV_DIBSource* const* bitmaps,
                                     int32_t count,
                                     const CCodec_ImageAttributes* const* attributes) {
  // Owned here, which is why the loop calls WriteFrame itself: EncodeFrame would delete the
  // context on failure, and this pointer would delete it a second time.
  const std::unique_ptr<CCodec_TiffContext> context(CreateEncoder(stream, count));
  if (!context) return false;
  for (int32_t i = 0; i < count; ++i) {
    // The first frame takes the profile and later ones get an empty span. It is used up even if
    // that frame fails, but stays for the next call if no context could be created.
    const std::span<const uint8_t> profile = std::exchange(icc_profile_, {});
    if (!bitmaps[i] ||
        !tiff_io::WriteFrame(*context, *bitmaps[i], attributes ? attributes[i] : nullptr, profile))
      return false;
  }
  return true;
}

bool CCodec_TiffModule::SetIccProfile(const uint8_t* data, uint32_t size) {
  if (!data || size == 0) return false;
  // Only the pointer and size are kept, so the bytes must stay alive until EncodeFrames has used
  // them.
  icc_profile_ = {data, size};
  return true;
}
