// Collects UTF-16 text from UTF-8 that arrives a byte at a time.
#pragma once

#include <cstdint>

#include "core/buffers/text_buffer.h"
#include "core/charset/unicode.h"

// Reports nothing: bytes that fit no sequence, and units for which there is no memory, are dropped.
class CKV_UTF8Decoder {
 public:
  explicit CKV_UTF8Decoder(IKV_Allocator* allocator = nullptr) : output_(allocator) {}

  // An overlong zero becomes U+FFFD.
  void Input(uint8_t byte) {
    if (sequence_.Feed(byte) != Utf8Sequence::Status::kComplete) return;
    const bool overlong_zero = sequence_.code_point() == 0 && sequence_.length() > 1;
    AppendCodePoint(overlong_zero ? kReplacementCharacter : sequence_.code_point());
  }

  // Values above U+10FFFF are dropped.
  void AppendCodePoint(uint32_t code_point) {
    if (code_point < kFirstSupplementary) {
      output_.AppendChar(static_cast<char16_t>(code_point));
    } else if (code_point <= kMaxCodePoint) {
      const char16_t pair[] = {HighSurrogate(code_point), LowSurrogate(code_point)};
      output_ << CKV_WideStringView(pair, 2);
    }
  }

  // Empties the output, and drops an unfinished sequence.
  void Clear() {
    output_.Clear();
    DropSequence();
  }

  void DropSequence() { sequence_ = {}; }

  const CKV_WideTextBuffer& GetOutput() const { return output_; }
  CKV_WideStringView GetResult() const { return output_.GetWideStringView(); }

 private:
  Utf8Sequence sequence_;
  CKV_WideTextBuffer output_;
};
