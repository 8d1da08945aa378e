// The dictionary of an inline image (ISO 32000-1, 8.9.7), which stands between BI and ID.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/buffers/binary_buffer.h"
#include "pdf/objects/object.h"

namespace pdf {

// Replaces the abbreviated keys and names of an array or a dictionary, at every depth.
void ExpandAbbreviations(CPDF_Object& object);

// Collects the text up to the keyword ID. It follows just enough syntax to know a keyword from the
// same letters in a name, a string or a comment.
class InlineDictionaryScanner {
 public:
  enum class Result {
    kNeedsData,
    kComplete,   // ID, and the one byte behind it, have been consumed
    kAbandoned,  // EI came first, or memory ran out
  };

  void Begin();

  // Leaves in `data` what it has not consumed.
  Result Scan(std::span<const uint8_t>& data);

  std::span<const uint8_t> text() const { return text_.span(); }

 private:
  enum class Place : uint8_t { kCode, kName, kComment, kAfterLess, kHexString, kString, kEscape };

  void Follow(uint8_t byte);
  void FollowCode(uint8_t byte);

  CKV_BinaryBuffer text_;
  Place place_ = Place::kCode;
  size_t open_parentheses_ = 0;
  size_t word_size_ = 0;  // of the keyword or number with which the text ends
};

}  // namespace pdf
