// The fifteen standard Huffman tables of T.88 B.5.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "jbig2/huffman_table.h"

namespace jbig2 {

enum StandardTable : uint8_t {
  // clang-format off
  kB1, kB2, kB3, kB4, kB5, kB6, kB7, kB8, kB9, kB10, kB11, kB12, kB13, kB14, kB15,
  // clang-format on
  kStandardTableCount
};

// Builds each table when it is first asked for, and owns it.
class StandardTables {
 public:
  explicit StandardTables(CJBig2_Module* module) : module_(module) {}

  // Null when memory runs out.
  const CJBig2_HuffmanCodeTable* Get(StandardTable which);

 private:
  CJBig2_Module* module_;
  std::array<std::optional<CJBig2_HuffmanCodeTable>, kStandardTableCount> tables_;
};

}  // namespace jbig2
