/*
 * Encodes packed bi-level rows as Group 3 or Group 4 fax data. The row functions find colour
 * changes and send codes to a CodeWriter, which joins them into bytes; the encoder struct adds
 * what goes between and after the rows for each mode. The result is handed over by Finish, which
 * has to come last because it flushes the final partial byte.
 */
#include <algorithm>
#include <cstdlib>

#include "codec/fax/fax_codes.h"
#include "codec/fax/fax_module.h"
#include "codec/fax/fax_pixels.h"
#include "codec/output_buffer.h"
#include "codec/row_size.h"
#include "core/memory/heap_array.h"

namespace fax {
namespace {

constexpr Code kOneDimensionalTag = "1";
constexpr Code kTwoDimensionalTag = "0";

// T.4 4.1.4: a Group 3 page ends with this many end-of-line codes.
constexpr int kReturnToControlLength = 6;

class CodeWriter {
 public:
  void Write(Code code) {
    // At most 7 bits wait between calls, so a code of up to 25 bits fits. Bits already written
    // stay above the pending ones until they are shifted out, and the cast to a byte cuts them
    // off. With 3 bits waiting, a 12-bit code makes 15: one byte goes out and 7 bits remain.
    pending_ = pending_ << code.length | code.value;
    for (pending_bits_ += code.length; pending_bits_ >= 8; pending_bits_ -= 8)
      out_.Append(static_cast<uint8_t>(pending_ >> (pending_bits_ - 8)));
  }

  void PadToByte() {
    // Fills up with zeros: a pending 101 becomes 10100000.
    if (pending_bits_ > 0) out_.Append(static_cast<uint8_t>(pending_ << (8 - pending_bits_)));
    pending_bits_ = 0;
  }

  bool Finish(uint8_t** out, uint32_t* out_size) {
    PadToByte();
    return out_.HandOver(out, out_size);
  }

 private:
  codec::OutputBuffer out_;
  uint32_t pending_ = 0;
  int pending_bits_ = 0;
};

void Codec_FaxWriteRun(CodeWriter& out, Color color, size_t run) {
  for (; run >= kLongestMakeUp; run -= kLongestMakeUp) out.Write(RunCode(color, kLongestMakeUp));
  if (run >= kMakeUpUnit) out.Write(RunCode(color, run - run % kMakeUpUnit));
  // A terminating code is needed even for a remainder of 0, since it is what ends a run. With
  // T.4's units of 64 and 2560, a run of 5000 becomes 2560, 2432 and 8.
  out.Write(RunCode(color, run % kMakeUpUnit));
}

void Codec_FaxEncode1DRow(CodeWriter& out, const uint8_t* row, int64_t columns) {
  Color color = kWhite;
  for (int64_t start = 0; start < columns; color = Opposite(color)) {
    // Rows begin with a white run by rule, so a row whose first pixel is black yields a white run
    // of 0 here.
    const int64_t end = Codec_FaxFindBit(row, columns, start, Opposite(color));
    Codec_FaxWriteRun(out, color, end - start);
    start = end;
  }
}

// T.4 4.2.1.3.3.
void Codec_FaxEncode2DRow(CodeWriter& out, const uint8_t* row, const uint8_t* reference,
                          int64_t columns) {
  Color color = kWhite;
  // The row starts on an imaginary white pixel left of column 0, so that a change in column 0
  // itself can be found from a0 + 1.
  for (int64_t a0 = -1; a0 < columns;) {
    const int64_t a1 = Codec_FaxFindBit(row, columns, a0 + 1, Opposite(color));
    const auto [b1, b2] = Codec_FaxFindB1B2(reference, columns, a0, color);
    if (b2 < a1) {
      out.Write(kPass);
      // The colour stays, because the run goes on below b2.
      a0 = b2;
    } else if (std::abs(a1 - b1) <= kMaxVerticalOffset) {
      // The table starts at the most negative offset: with a largest offset of 3, a1 = 10 and b1 =
      // 12 give index 1.
      out.Write(kVertical[a1 - b1 + kMaxVerticalOffset]);
      color = Opposite(color);
      a0 = a1;
    } else {
      const int64_t a2 = Codec_FaxFindBit(row, columns, a1 + 1, color);
      out.Write(kHorizontal);
      // The imaginary pixel at -1 is not part of the run; counting it would make the first run one
      // too long.
      Codec_FaxWriteRun(out, color, a1 - std::max<int64_t>(a0, 0));
      Codec_FaxWriteRun(out, Opposite(color), a2 - a1);
      a0 = a2;
    }
  }
}

struct CCodec_FaxEncoder {
  // Widened before multiplying, as the offset of a late row may exceed 32 bits.
  const uint8_t* Row(int32_t y) const { return src + int64_t{y} * pitch; }

  void EncodeOneDimensional(bool end_of_line) {
    for (int32_t y = 0; y < rows; ++y) {
      if (end_of_line) out.Write(kEndOfLine);
      Codec_FaxEncode1DRow(out, Row(y), columns);
      out.PadToByte();
    }
    // Written whether or not the rows have end-of-line codes.
    for (int i = 0; i < kReturnToControlLength; ++i) out.Write(kEndOfLine);
  }

  bool EncodeMixed(int32_t k) {
    // Also keeps the remainder below from dividing by 0.
    if (k <= 0) return false;
    for (int32_t y = 0; y < rows; ++y) {
      out.Write(kEndOfLine);
      // With k = 4, rows 0, 4 and 8 are one-dimensional. Row 0 is so for any k, hence Row(y - 1)
      // stays inside the image.
      if (y % k == 0) {
        out.Write(kOneDimensionalTag);
        Codec_FaxEncode1DRow(out, Row(y), columns);
      } else {
        out.Write(kTwoDimensionalTag);
        Codec_FaxEncode2DRow(out, Row(y), Row(y - 1), columns);
      }
      out.PadToByte();
    }
    for (int i = 0; i < kReturnToControlLength; ++i) {
      out.Write(kEndOfLine);
      out.Write(kOneDimensionalTag);
    }
    return true;
  }

  bool EncodeGroup4() {
    HeapArray<uint8_t> white;
    if (!white.AllocateUninitialized(Codec_RowBytes(columns, 1, 1))) return false;
    // Stands for the imaginary white row that the first row is coded against.
    std::fill(white.begin(), white.end(), 0xFF);
    for (int32_t y = 0; y < rows; ++y)
      Codec_FaxEncode2DRow(out, Row(y), y == 0 ? white.data() : Row(y - 1), columns);
    return true;
  }

  bool Encode(FaxMode mode, bool end_of_line, int32_t k) {
    // The pitch test also turns away negative pitches. An image of no rows is accepted.
    if (columns <= 0 || rows < 0 || pitch < int64_t{Codec_RowBytes(columns, 1, 1)}) return false;
    switch (mode) {
      case FaxMode::kGroup3OneDimensional: EncodeOneDimensional(end_of_line); return true;
      case FaxMode::kGroup3Mixed: return EncodeMixed(k);
      case FaxMode::kGroup4: return EncodeGroup4();
    }
    return false;
  }

  const uint8_t* src;
  int32_t columns;
  int32_t rows;
  int32_t pitch;
  CodeWriter out = {};
};

}  // namespace
}  // namespace fax

bool CCodec_FaxModule::Encode(const uint8_t* src, int32_t columns, int32_t rows, int32_t pitch,
                              uint8_t** out, uint32_t* out_size, FaxMode mode, bool end_of_line,
                              int32_t k) {
  fax::CCodec_FaxEncoder encoder{src, columns, rows, pitch};
  // When Encode fails, `*out` and `*out_size` are left untouched.
  return encoder.Encode(mode, end_of_line, k) && encoder.out.Finish(out, out_size);
}
