/*
 * Copies the descriptive tags of libtiff's current directory into image attributes, and answers
 * questions about the rest. Compression, fill order and resolution unit are read whenever
 * ReadAttributes runs. Orientation, the resolutions and the texts are read only when the caller
 * has attached an Exif object, which then owns a copy of each value.
 */
#include "codec/tiff/tiff_tags.h"

#include <cstring>

#include "core/memory/heap_array.h"
#include "core/numeric.h"

namespace tiff_io {
namespace {

// A tag that memory cannot be had for is left out.
void StoreTag(CCodec_ExifData& exif, uint32_t tag, const void* value, size_t size) {
  // The map needs bytes of its own, because `value` points to a caller's local variable or to text
  // that libtiff holds.
  HeapArray<uint8_t> copy;
  if (copy.Assign({static_cast<const uint8_t*>(value), size}))
    exif.image_tags.SetAt(tag, HeapPtr<uint8_t[]>(copy.Release()));
}

// A missing tag and a stored 0 are treated alike: nothing is stored and `resolution` keeps its
// value. Otherwise Exif gets the exact float and the attribute a whole number, so 299.9 is kept as
// 299.9 in one and as 300 in the other.
void ReadResolution(TIFF* file, uint32_t tag, CCodec_ExifData& exif, int32_t& resolution) {
  const float value = FindTag<float>(file, tag).value_or(0);
  if (value == 0) return;
  StoreTag(exif, tag, &value, sizeof value);
  resolution = KV_RoundToInt(value);
}

void ReadExif(TIFF* file, CCodec_ImageAttributes& attributes) {
  CCodec_ExifData& exif = *attributes.exif;
  // Tags of a frame read earlier would otherwise remain where this one has none.
  exif.Clear();
  if (const uint16_t orientation = FindTag<uint16_t>(file, TIFFTAG_ORIENTATION).value_or(0))
    StoreTag(exif, TIFFTAG_ORIENTATION, &orientation, sizeof orientation);
  ReadResolution(file, TIFFTAG_XRESOLUTION, exif, attributes.x_resolution);
  ReadResolution(file, TIFFTAG_YRESOLUTION, exif, attributes.y_resolution);
  for (const uint32_t tag : {TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE, TIFFTAG_MODEL}) {
    // The terminator is stored too, so "ABC" takes 4 bytes.
    if (const char* text = FindTag<const char*>(file, tag).value_or(nullptr))
      StoreTag(exif, tag, text, std::strlen(text) + 1);
  }
}

uint32_t CompressionOptions(TIFF* file, uint16_t compression) {
  if (compression != COMPRESSION_CCITTFAX3 && compression != COMPRESSION_CCITTFAX4) return 0;
  const uint32_t tag = compression == COMPRESSION_CCITTFAX3 ? TIFFTAG_T4OPTIONS : TIFFTAG_T6OPTIONS;
  return FindTag<uint32_t>(file, tag).value_or(0);
}

}  // namespace

void ReadAttributes(TIFF* file, CCodec_ImageAttributes& attributes) {
  const uint16_t compression = TagOrDefault<uint16_t>(file, TIFFTAG_COMPRESSION);
  attributes.tiff_compression = compression;
  attributes.tiff_compression_options = static_cast<int32_t>(CompressionOptions(file, compression));
  // The quality is a pseudo-tag that libtiff knows only while its JPEG codec is in use.
  attributes.tiff_jpeg_quality =
      compression == COMPRESSION_JPEG ? FindTag<int>(file, TIFFTAG_JPEGQUALITY).value_or(0) : 0;
  attributes.tiff_fill_order = TagOrDefault<uint16_t>(file, TIFFTAG_FILLORDER);
  // TIFF counts units from RESUNIT_NONE, which is 1, and the enumeration from 0, so RESUNIT_INCH
  // (2) becomes 1.
  attributes.resolution_unit = static_cast<ResolutionUnit>(
      TagOrDefault<uint16_t>(file, TIFFTAG_RESOLUTIONUNIT) - RESUNIT_NONE);
  if (attributes.exif) ReadExif(file, attributes);
}

// The bytes stay libtiff's and must not be used once the directory changes or the file is closed.
// Without a profile the span is empty.
std::span<const uint8_t> IccProfile(TIFF* file) {
  uint32_t size = 0;
  const uint8_t* data = nullptr;
  TIFFGetField(file, TIFFTAG_ICCPROFILE, &size, &data);
  return {data, size};
}

int ValueCount(TIFF* file, uint32_t tag) {
  switch (tag) {
    case TIFFTAG_COLORMAP:
    case TIFFTAG_TRANSFERFUNCTION: return 3;
    case TIFFTAG_DOTRANGE:
    case TIFFTAG_EXTRASAMPLES:
    case TIFFTAG_HALFTONEHINTS:
    case TIFFTAG_PAGENUMBER:
    case TIFFTAG_SUBIFD:
    case TIFFTAG_YCBCRSUBSAMPLING: return 2;
    default:
      // A field that passes its count needs one pointer for the count and one for the data. A tag
      // unknown to libtiff counts as 1.
      const TIFFField* field = TIFFFindField(file, tag, TIFF_ANY);
      return field && TIFFFieldPassCount(field) ? 2 : 1;
  }
}

}  // namespace tiff_io
