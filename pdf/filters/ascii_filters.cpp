#include "pdf/filters/ascii_filters.h"

#include "pdf/objects/syntax.h"

void CPDF_AsciiHexFilter::FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) {
  for (size_t i = 0; i < input.size() && !IsEOF(); ++i) {
    if (IsBlockFull(output)) return Pause(input.subspan(i));
    const uint8_t byte = input[i];
    if (PDF_IsWhiteSpace(byte)) continue;
    if (!PDF_IsHexDigit(byte)) {
      CloseByte(output);
      ReportEOF(input.size() - i - 1);
    } else if (open_byte_) {
      *open_byte_ |= PDF_HexDigitValue(byte);
      CloseByte(output);
    } else {
      open_byte_ = PDF_HexDigitValue(byte) << 4;
    }
  }
}

void CPDF_AsciiHexFilter::CloseByte(CKV_BinaryBuffer& output) {
  if (open_byte_ && !output.AppendByte(*open_byte_)) Stop();
  open_byte_.reset();
}

void CPDF_Ascii85Filter::FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) {
  for (size_t i = 0; i < input.size() && !IsEOF(); ++i) {
    if (IsBlockFull(output)) return Pause(input.subspan(i));
    const uint8_t byte = input[i];
    if (in_end_marker_) {
      if (byte == '>') ReportEOF(input.size() - i - 1);
    } else if (base85::Ascii85Group::IsDigit(byte)) {
      Append(output, group_.Add(byte));
    } else if (byte == 'z' && group_.empty()) {
      Append(output, base85::Ascii85Group::kZeros);
    } else if (byte == '~') {
      Append(output, group_.Close());
      in_end_marker_ = true;
    }
  }
}

void CPDF_Ascii85Filter::FilterFinish(CKV_BinaryBuffer& output) { Append(output, group_.Close()); }
