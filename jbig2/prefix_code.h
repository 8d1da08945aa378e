// Canonical prefix codes (T.88 B.3), under the Huffman tables and the symbol ID codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "jbig2/data_reader.h"
#include "jbig2/memory.h"

namespace jbig2 {

class PrefixCode {
 public:
  static constexpr uint32_t kMaxLength = 32;

  // Item i gets a code of `lengths[i]` bits, or none for 0. Nothing when a length is above the
  // maximum or memory runs out. The code need not be complete.
  static std::optional<PrefixCode> Assign(CJBig2_Module* module, std::span<const uint8_t> lengths);

  // The item whose code comes next; nothing when none matches or the data ends first.
  std::optional<uint32_t> Read(CJBig2_DataReader& reader) const;

 private:
  // The codes of one length are consecutive numbers.
  struct Group {
    uint64_t first_code = 0;
    uint32_t first_item = 0;  // in items_
    uint32_t count = 0;
  };

  explicit PrefixCode(CJBig2_Module* module) : groups_(module), items_(module) {}

  Array<Group> groups_;    // by length, up to the longest
  Array<uint32_t> items_;  // in the order of their codes
};

// The symbol ID code that a Huffman-coded text region carries (T.88 7.4.3.1.7).
std::optional<PrefixCode> ReadSymbolIdCode(CJBig2_Module* module, CJBig2_DataReader& reader,
                                           size_t symbol_count);

}  // namespace jbig2
