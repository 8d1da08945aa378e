/*
 * Has libtiff write one strip into a byte vector, then opens the same vector for reading. The
 * callbacks reach the vector and the shared position through the object's address, which libtiff
 * keeps, so the object must stay in place while a handle is open. The raw strip is cut straight
 * from the vector, while decoding goes through libtiff.
 */
#include "tests/support/codec/tiff_strip.h"

#include <algorithm>
#include <cstdio>

namespace codec_test {

TiffStrip::TiffStrip(const TiffStripFormat& format, Bytes pixels) {
  // In libtiff's modes the b asks for big-endian order, not for a binary file.
  Handle writer = Open("wb");
  TIFF* tiff = writer.get();
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, format.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, format.height);
  // As many rows per strip as the image has puts everything in strip 0.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, format.height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, format.samples);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, format.bits);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
               format.samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE);
  // Must precede the predictor and fax fields, because libtiff knows those tags only once their
  // codec is chosen.
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, format.compression);
  if (format.predictor != PREDICTOR_NONE) TIFFSetField(tiff, TIFFTAG_PREDICTOR, format.predictor);
  if (format.compression == COMPRESSION_CCITTFAX3) {
    TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, format.group3_options);
    TIFFSetField(tiff, TIFFTAG_FAXMODE, format.fax_mode);
  }
  TIFFWriteEncodedStrip(tiff, 0, pixels.data(), static_cast<tmsize_t>(pixels.size()));
  // Closing writes the directory into file_, so it must happen before the reader opens.
  writer.reset();
  reader_ = Open("r");
}

Bytes TiffStrip::Encoded() const {
  const auto start = file_.begin() + TIFFGetStrileOffset(reader_.get(), 0);
  return {start, start + TIFFGetStrileByteCount(reader_.get(), 0)};
}

bool TiffStrip::Decode(std::span<uint8_t> pixels) const {
  const auto size = static_cast<tmsize_t>(pixels.size());
  // An error gives -1 and truncated data can give less than asked, so both count as failure.
  return TIFFReadEncodedStrip(reader_.get(), 0, pixels.data(), size) == size;
}

TiffStrip::Handle TiffStrip::Open(const char* mode) {
  static constexpr auto self = [](thandle_t handle) { return static_cast<TiffStrip*>(handle); };
  const auto read = [](thandle_t handle, void* data, tmsize_t size) {
    TiffStrip& strip = *self(handle);
    size = std::min<tmsize_t>(size, strip.file_.size() - strip.position_);
    std::copy_n(strip.file_.begin() + strip.position_, size, static_cast<uint8_t*>(data));
    strip.position_ += size;
    return size;
  };
  const auto write = [](thandle_t handle, void* data, tmsize_t size) {
    TiffStrip& strip = *self(handle);
    // Grows the file only when a write passes its end; going back to patch the header keeps the
    // length.
    strip.file_.resize(std::max(strip.file_.size(), strip.position_ + size));
    std::copy_n(static_cast<uint8_t*>(data), size, strip.file_.begin() + strip.position_);
    strip.position_ += size;
    return size;
  };
  const auto seek = [](thandle_t handle, toff_t offset, int origin) -> toff_t {
    TiffStrip& strip = *self(handle);
    if (origin == SEEK_CUR) offset += strip.position_;
    if (origin == SEEK_END) offset += strip.file_.size();
    return strip.position_ = offset;
  };
  // Nothing to close, since file_ must outlive the writer for the reader to use it.
  const auto close = [](thandle_t) { return 0; };
  const auto size = [](thandle_t handle) -> toff_t { return self(handle)->file_.size(); };
  // Both handles share the position, so each opening starts it from 0.
  position_ = 0;
  return {TIFFClientOpen("strip", mode, this, read, write, seek, close, size, nullptr, nullptr),
          TIFFClose};
}

}  // namespace codec_test
