/*
 * Converts ASCII base-85 text to bytes and back. Decoding feeds digits to a group that keeps its
 * state between characters, while encoding cuts the input into groups. Both collect their output
 * in a buffer that is handed to the caller as the last step, so an earlier failure hands over
 * nothing.
 */
#include "codec/ascii/ascii85_module.h"

#include <span>

#include "codec/ascii/base85.h"
#include "codec/output_buffer.h"

namespace base85 {
namespace {

constexpr bool IsWhiteSpace(uint8_t c) {
  return c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == 0x80 ||
         c == 0xFF;
}

class CCodec_Ascii85Decoder {
 public:
  explicit CCodec_Ascii85Decoder(codec::OutputBuffer& out) : out_(out) {}

  // False on a syntax error.
  bool Decode(std::span<const uint8_t> text) {
    bool in_end_marker = false;
    for (const uint8_t c : text) {
      if (IsWhiteSpace(c)) continue;
      // White space may stand between the two marker characters. Whatever follows the marker is
      // not read.
      if (in_end_marker) return c == kEndMarker[1];
      if (Ascii85Group::IsDigit(c)) {
        out_.Append(group_.Add(c));
      } else if (c == kZeroGroup && group_.empty()) {
        out_.Append(Ascii85Group::kZeros);
      } else if (c == kEndMarker[0]) {
        out_.Append(group_.Close());
        in_end_marker = true;
      } else {
        return false;
      }
    }
    return true;
  }

 private:
  codec::OutputBuffer& out_;
  Ascii85Group group_;
};

}  // namespace
}  // namespace base85

bool CCodec_ASCII85Module::Decode(const uint8_t* src, uint32_t size, uint8_t** out,
                                  uint32_t* out_size) {
  codec::OutputBuffer bytes;
  // Text that decodes to no bytes counts as a failure.
  return src && base85::CCodec_Ascii85Decoder(bytes).Decode({src, size}) && bytes.size() > 0 &&
         bytes.HandOver(out, out_size);
}

bool CCodec_ASCII85Module::Encode(const uint8_t* src, uint32_t size, uint8_t** out,
                                  uint32_t* out_size) {
  using base85::kGroupBytes;
  if (!src || size == 0) return false;
  codec::OutputBuffer text;
  std::span<const uint8_t> rest(src, size);
  // Stops while a last group remains, even a full one: of 8 bytes, 4 are left for AppendDigits.
  for (; rest.size() > kGroupBytes; rest = rest.subspan(kGroupBytes))
    base85::AppendGroup(text, rest.first<kGroupBytes>());
  base85::AppendDigits(text, rest);
  text.Append(base85::kEndMarker);
  return text.HandOver(out, out_size);
}
