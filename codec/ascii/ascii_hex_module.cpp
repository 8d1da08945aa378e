/*
 * Turns hexadecimal text into image rows and pixel rows into such text. The decoder borrows the
 * source bytes, which must outlive it, and works on demand: DecodeNextLine draws two digits for
 * each byte from ReadDigit. The read position carries over from row to row, and only a restart
 * sets it back. EncodeRows needs no state and fills a buffer that is sized beforehand.
 */
#include "codec/ascii/ascii_hex_module.h"

#include <algorithm>
#include <optional>
#include <span>

#include "codec/row_size.h"
#include "core/checked_int.h"
#include "core/memory/heap_array.h"
#include "core/strings/ascii.h"

namespace {

constexpr char kEndMarker = '>';

class CCodec_ASCIIHexDecoder final : public CCodec_ScanlineDecoder {
 public:
  CCodec_ASCIIHexDecoder(std::span<const uint8_t> text, bool color_converted) : text_(text) {
    color_converted_ = color_converted;
  }

  bool Init(int32_t width, int32_t height, int32_t components, int32_t bits) {
    row_bytes_ = Codec_RowBytes(width, components, bits);
    return SetGeometry(width, height, components, bits, Codec_RowPitch(width, components, bits)) &&
           row_.AllocateUninitialized(pitch_);
  }

  int32_t GetInputBytesConsumed() const override { return 0; }

 private:
  bool RestartDecoding() override {
    position_ = 0;
    return true;
  }

  const uint8_t* DecodeNextLine() override {
    size_t filled = 0;
    while (filled < row_bytes_) {
      const std::optional<int> high = ReadDigit();
      if (!high) break;
      // A lone last digit is the high half of its byte, with a low half of zero: "7>" gives 0x70.
      row_[filled++] = static_cast<uint8_t>(*high << 4 | ReadDigit().value_or(0));
    }
    // A row without a single digit ends the image.
    if (filled == 0) return nullptr;
    // The fill runs to the pitch, so the padding of a complete row is 0xFF too.
    std::fill(row_.begin() + filled, row_.end(), 0xFF);
    return row_.data();
  }

  std::optional<int> ReadDigit() {
    // The position stays on the end marker, so later calls find no digit either.
    while (position_ < text_.size() && text_[position_] != kEndMarker) {
      const uint8_t c = text_[position_++];
      if (const int value = HexDigitValue(c); value >= 0) return value;
    }
    return std::nullopt;
  }

  const std::span<const uint8_t> text_;
  size_t position_ = 0;
  size_t row_bytes_ = 0;
  HeapArray<uint8_t> row_;
};

}  // namespace

std::unique_ptr<ICodec_ScanlineDecoder> CCodec_ASCIIHexModule::CreateDecoder(
    const uint8_t* src, uint32_t size, int32_t width, int32_t height, int32_t components,
    int32_t bits_per_component, bool color_converted) {
  if (!src || size == 0) return nullptr;
  auto decoder = std::make_unique<CCodec_ASCIIHexDecoder>(std::span(src, size), color_converted);
  if (!decoder || !decoder->Init(width, height, components, bits_per_component)) return nullptr;
  return decoder;
}

bool CCodec_ASCIIHexModule::EncodeRows(const uint8_t* data, uint32_t unit, uint32_t rows,
                                       uint32_t pitch, char** out, uint32_t* out_size) {
  if (!data || unit == 0 || rows == 0 || pitch == 0) return false;
  // With a pitch of 10 and a unit of 3, 9 bytes of each row are written and the tenth is dropped.
  const uint32_t row_bytes = pitch - pitch % unit;
  // Two digits for each byte and one end marker, with no terminating zero: 2 rows of 9 bytes take
  // 37 characters. An overflow has to be caught before the allocation, or the loop would write
  // past a buffer that is too small.
  const CKV_CheckedUint32 size = CKV_CheckedUint32(rows) * row_bytes * 2 + 1;
  HeapArray<char> text;
  if (!size.IsValid() || !text.AllocateUninitialized(size.value())) return false;

  constexpr char kDigits[] = "0123456789ABCDEF";
  char* next = text.data();
  for (size_t y = 0; y < rows; ++y) {
    for (const uint8_t byte : std::span(data + y * pitch, row_bytes)) {
      *next++ = kDigits[byte >> 4];
      *next++ = kDigits[byte & 0xF];
    }
  }
  *next = kEndMarker;
  *out = text.Release();
  *out_size = size.value();
  return true;
}
