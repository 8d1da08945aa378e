// The arithmetic integer decoding procedures of T.88 Annex A.
#pragma once

#include <cstdint>

#include "jbig2/mq_decoder.h"

// IAx (A.2): one for each kind of number.
struct CJBig2_IntegerDecoder {
  explicit CJBig2_IntegerDecoder(CJBig2_Module* module) : contexts(module) {}

  jbig2::Contexts contexts;
};

// IAID (A.3).
struct CJBig2_SymbolIdDecoder {
  explicit CJBig2_SymbolIdDecoder(CJBig2_Module* module) : contexts(module) {}

  jbig2::Contexts contexts;
  uint32_t SBSYMCODELEN = 0;
};

[[nodiscard]] bool JBig2_IntegerDecoder_Init(CJBig2_IntegerDecoder& decoder);

// `value` is 0 when the result is out of band. The data never runs out.
JBig2_ValueResult JBig2_DecodeInteger(CJBig2_IntegerDecoder& decoder, CJBig2_MQDecoder& mq,
                                      int32_t& value);

[[nodiscard]] bool JBig2_SymbolIdDecoder_Init(CJBig2_SymbolIdDecoder& decoder,
                                              uint32_t SBSYMCODELEN);

uint32_t JBig2_DecodeSymbolId(CJBig2_SymbolIdDecoder& decoder, CJBig2_MQDecoder& mq);

namespace jbig2 {

// The smallest n with 2^n >= count.
constexpr uint32_t CodeLength(size_t count) {
  return count <= 1 ? 0 : static_cast<uint32_t>(std::bit_width(count - 1));
}

// Fills an empty array with `count` decoders that are ready for use.
[[nodiscard]] bool MakeIntegerDecoders(Array<CJBig2_IntegerDecoder>& decoders, size_t count);

// For the numbers that have no out-of-band value; there it counts as 0.
inline int32_t DecodeNumber(CJBig2_IntegerDecoder& decoder, CJBig2_MQDecoder& mq) {
  int32_t value = 0;
  JBig2_DecodeInteger(decoder, mq, value);
  return value;
}

}  // namespace jbig2
