// The coding side of T.88, written pixel by pixel from the standard's figures.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "jbig2/refinement_region.h"
#include "jbig2/standard_tables.h"
#include "tests/support/jbig2/picture.h"

namespace jbig2_test {

// Nothing stands for the out-of-band value.
using Number = std::optional<int32_t>;

// E.2. Contexts come in named families, such as "GB" and "IADT", and outlive a flush.
class ArithWriter {
 public:
  void Bit(const std::string& family, uint32_t context, int bit);
  void Integer(const std::string& family, Number number);
  void SymbolId(uint32_t id, int length);

  struct GenericOptions {
    uint32_t number = 0;
    jbig2::GenericAtPixels at = jbig2::NominalAtPixels(number);
    bool typical_prediction = false;
    const Picture* skip = nullptr;
  };
  void Generic(const Picture& picture, const GenericOptions& options);

  struct RefinementOptions {
    jbig2::RefinementTemplate shape = {};
    int dx = 0;
    int dy = 0;
    bool typical_prediction = false;
  };
  void Refinement(const Picture& picture, const Picture& reference,
                  const RefinementOptions& options);

  // The data so far with its end marker.
  Bytes Flush();

 private:
  struct Context {
    int index = 0;
    int mps = 0;
  };

  using Family = std::vector<Context>;  // by context number

  Family& FamilyOf(const std::string& name) { return contexts_[name]; }
  void Bit(Family& family, uint32_t context, int bit);
  void ByteOut();

  std::map<std::string, Family> contexts_;
  Bytes bytes_ = {0};  // begins with the byte before the data
  uint32_t a_ = 0x8000;
  uint32_t c_ = 0;
  int ct_ = 12;
};

// Fields and Huffman codes, most significant bit first.
class FieldWriter {
 public:
  FieldWriter& Bits(uint32_t value, int count);
  FieldWriter& U8(uint32_t value) { return Bits(value, 8); }
  FieldWriter& U16(uint32_t value) { return Bits(value, 16); }
  FieldWriter& U32(uint32_t value) { return Bits(value, 32); }
  FieldWriter& Huffman(jbig2::StandardTable table, Number number);
  // Begins on a byte boundary.
  FieldWriter& Append(const Bytes& bytes);

  operator Bytes() const { return bytes_; }

 private:
  Bytes bytes_;
  int free_bits_ = 0;
};

}  // namespace jbig2_test
