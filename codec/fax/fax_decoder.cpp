/*
 * Decodes fax data row by row behind the scanline decoder interface. For each row the decoder
 * skips padding and end-of-line codes, picks one- or two-dimensional decoding, and swaps the
 * finished row into the place of the reference that the next row is coded against. Init leaves
 * both row buffers uninitialized, so RestartDecoding has to run before the first row is decoded.
 */
#include <algorithm>
#include <utility>

#include "codec/fax/fax_module.h"
#include "codec/fax/fax_rows.h"
#include "codec/row_size.h"
#include "core/checked_int.h"
#include "core/memory/heap_array.h"
#include "core/numeric.h"

namespace {

constexpr uint8_t kWhiteByte = 0xFF;

struct FaxParams {
  // Negative for purely two-dimensional rows, 0 for one-dimensional ones, positive when a tag bit
  // before each row tells which it is.
  int32_t k;
  bool end_of_line;
  bool encoded_byte_align;
  bool black_is_1;
};

class CCodec_FaxDecoder final : public CCodec_ScanlineDecoder {
 public:
  CCodec_FaxDecoder(const uint8_t* src, int32_t bits, const FaxParams& params)
      : src_(src), bits_(bits), params_(params) {
    int32_t position = 0;
    // Codec_FaxSkipEol also succeeds without an end-of-line code as long as a 1 bit is left; only
    // a moved position shows that there was one.
    opens_with_eol_ = Codec_FaxSkipEol(src, bits, &position) && position > 0;
  }

  bool Init(int32_t columns, int32_t rows, int32_t bits_per_component) {
    return SetGeometry(columns, rows, 1, bits_per_component,
                       Codec_RowPitch(columns, 1, bits_per_component)) &&
           row_.AllocateUninitialized(pitch_) && reference_.AllocateUninitialized(pitch_);
  }

  int32_t GetInputBytesConsumed() const override { return CeilDiv(position_, 8); }

 private:
  bool RestartDecoding() override {
    std::fill(reference_.begin(), reference_.end(), kWhiteByte);
    position_ = 0;
    row_ended_ = false;
    return true;
  }

  const uint8_t* DecodeNextLine() override {
    // The second test catches an end-of-line code that closes the data, and guards the read in
    // ReadTagBit.
    if (!SkipToRow() || position_ >= bits_) return nullptr;
    // The row decoders paint black runs only, so the row has to start out white.
    std::fill(row_.begin(), row_.end(), kWhiteByte);
    if (params_.k == 0 || (params_.k > 0 && ReadTagBit()))
      Codec_FaxG3DecodeLine(src_, bits_, &position_, row_.data(), source_width_);
    else
      Codec_FaxG4DecodeLine(src_, bits_, &position_, row_.data(), reference_.data(), source_width_);
    row_ended_ = true;
    // Taking the end-of-line code now counts it in GetInputBytesConsumed. It also clears
    // row_ended_, so the next call does not look for padding again.
    if (params_.end_of_line) SkipToRow();

    // The old reference buffer becomes scratch space: for the inverted copy below, then for the
    // next row.
    reference_.swap(row_);
    return params_.black_is_1 ? InvertedReference() : reference_.data();
  }

  bool ReadTagBit() {
    const int32_t at = position_++;
    // Bits count from the most significant: position 10 is mask 0x20 of byte 1.
    return src_[at / 8] & (0x80 >> at % 8);
  }

  // Moves past what may stand between the codes of two rows: the padding of aligned rows and an
  // end-of-line code. An end-of-line code is where a row begins, so no padding follows it. False
  // when no 1 bit is left.
  bool SkipToRow() {
    const bool after_row = std::exchange(row_ended_, false);
    if (after_row && params_.encoded_byte_align && position_ < bits_) {
      const int32_t aligned = AlignedPosition();
      // Tested again because AlignedPosition may just have cleared the flag; the row is then
      // sought as in unaligned data.
      if (params_.encoded_byte_align)
        return Codec_FaxSkipToAlignedRow(
            src_, bits_, &position_, aligned,
            Codec_FaxAlignedEol(params_.k, source_width_, opens_with_eol_));
    }
    return Codec_FaxSkipEol(src_, bits_, &position_);
  }

  // Padding that is not zero shows that the rows are not aligned after all.
  int32_t AlignedPosition() {
    const int32_t used = position_ % 8;
    if (used == 0) return position_;
    // At position 13 five bits of the byte are used, so the mask is 0x07; if those three bits are
    // 0, the row starts at 16.
    if (src_[position_ / 8] & (0xFF >> used)) {
      params_.encoded_byte_align = false;
      return position_;
    }
    return position_ + 8 - used;
  }

  const uint8_t* InvertedReference() {
    uint8_t* inverted = row_.data();
    const uint8_t* plain = reference_.data();
    // Goes in steps of four bytes, so the pitch must be a multiple of four. The reference itself
    // stays as it is, since the next row needs 1 for white.
    for (size_t i = 0, size = pitch_; i < size; i += sizeof(uint32_t))
      StoreLE<uint32_t>(inverted + i, ~LoadLE<uint32_t>(plain + i));
    return inverted;
  }

  // Not owned: the source must outlive the decoder.
  const uint8_t* const src_;
  const int32_t bits_;
  FaxParams params_;
  int32_t position_ = 0;
  bool opens_with_eol_ = false;
  bool row_ended_ = false;  // the position is right behind a row's codes
  HeapArray<uint8_t> row_;
  HeapArray<uint8_t> reference_;
};

}  // namespace

std::unique_ptr<ICodec_ScanlineDecoder> CCodec_FaxModule::CreateDecoder(
    const uint8_t* src, uint32_t size, int32_t width, int32_t height, int32_t k, bool end_of_line,
    bool encoded_byte_align, bool black_is_1, int32_t columns, int32_t rows,
    int32_t bits_per_component) {
  // Positions are 32-bit bit counts, which limits the source to 268,435,455 bytes.
  const CKV_CheckedInt32 bits = CKV_CheckedInt32(size) * 8;
  if (!bits.IsValid()) return nullptr;
  auto decoder = std::make_unique<CCodec_FaxDecoder>(
      src, bits.value(), FaxParams{k, end_of_line, encoded_byte_align, black_is_1});
  if (!decoder ||
      !decoder->Init(columns ? columns : width, rows ? rows : height, bits_per_component))
    return nullptr;
  return decoder;
}
