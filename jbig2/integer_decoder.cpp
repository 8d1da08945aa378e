/*
 * Decodes signed integers and symbol IDs from a shared MQ decoder, one bit at a time, choosing
 * each bit's context by the bits already read for the same number. The matching Init must size the
 * contexts before the first decode; they then go on adapting from number to number.
 */
#include "jbig2/integer_decoder.h"

#include <iterator>

namespace {

constexpr size_t kIntegerContextCount = 512;

// Table A.1, by the number of 1 bits in the prefix.
constexpr struct {
  uint32_t bits;
  uint32_t offset;
} kMagnitudeRanges[] = {{2, 0}, {4, 4}, {6, 20}, {8, 84}, {12, 340}, {32, 4436}};

}  // namespace

bool JBig2_IntegerDecoder_Init(CJBig2_IntegerDecoder& decoder) {
  return decoder.contexts.Resize(kIntegerContextCount);
}

JBig2_ValueResult JBig2_DecodeInteger(CJBig2_IntegerDecoder& decoder, CJBig2_MQDecoder& mq,
                                      int32_t& value) {
  uint32_t previous = 1;
  const auto next_bit = [&] {
    const uint32_t bit = JBig2_MQDecode(mq, decoder.contexts[previous]);
    // The leading 1 keeps prefixes of different lengths apart. From 256 on, bit 8 stays set and
    // the last eight bits slide below it, so the index never exceeds 511.
    previous = previous < 256 ? previous << 1 | bit : (previous << 1 & 511) | bit | 256;
    return bit;
  };

  const bool negative = next_bit();
  size_t range = 0;
  while (range + 1 < std::size(kMagnitudeRanges) && next_bit()) ++range;
  uint32_t magnitude = 0;
  for (uint32_t i = 0; i < kMagnitudeRanges[range].bits; ++i)
    magnitude = magnitude << 1 | next_bit();

  // Prefix bits 1, 0 select range 1; its four bits 0101 then give 5 + 4 = 9.
  value = static_cast<int32_t>(magnitude + kMagnitudeRanges[range].offset);
  if (negative && value == 0) return JBig2_ValueResult::kOutOfBand;
  if (negative && value > 0) value = -value;
  return JBig2_ValueResult::kValue;
}

bool JBig2_SymbolIdDecoder_Init(CJBig2_SymbolIdDecoder& decoder, uint32_t SBSYMCODELEN) {
  decoder.SBSYMCODELEN = SBSYMCODELEN;
  return SBSYMCODELEN < 32 && decoder.contexts.Resize(size_t{1} << SBSYMCODELEN);
}

uint32_t JBig2_DecodeSymbolId(CJBig2_SymbolIdDecoder& decoder, CJBig2_MQDecoder& mq) {
  uint32_t previous = 1;
  for (uint32_t i = 0; i < decoder.SBSYMCODELEN; ++i)
    previous = previous << 1 | JBig2_MQDecode(mq, decoder.contexts[previous]);
  // Takes off the leading 1: after the bits 101, `previous` is 13, and 13 - 8 = 5.
  return previous - (1u << decoder.SBSYMCODELEN);
}

bool jbig2::MakeIntegerDecoders(Array<CJBig2_IntegerDecoder>& decoders, size_t count) {
  while (decoders.size() < count) {
    CJBig2_IntegerDecoder decoder(decoders.module());
    if (!JBig2_IntegerDecoder_Init(decoder) || !decoders.Append(std::move(decoder))) return false;
  }
  return true;
}
