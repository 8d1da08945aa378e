// The MQ arithmetic decoder of T.88 Annex E, in its software-conventions form (Annex G).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "core/mq_states.h"
#include "jbig2/data_reader.h"
#include "jbig2/memory.h"

struct JBig2_MQContext {
  uint8_t state = 0;  // 2 * I + MPS
};

namespace jbig2 {

using Contexts = Array<JBig2_MQContext>;

struct QeRow {
  uint16_t qe;
  uint8_t after_mps;
  uint8_t after_lps;
};

}  // namespace jbig2

// Table E.1, indexed by a context's state, so that a change of the MPS needs no step of its own.
inline constexpr auto JBig2_QeTable = [] {
  std::array<jbig2::QeRow, 2 * kMqStates.size()> table{};
  for (size_t state = 0; state < table.size(); ++state) {
    const KV_MqState& row = kMqStates[state / 2];
    const size_t mps = state % 2;
    table[state] = {row.qe, static_cast<uint8_t>(2 * row.next_mps + mps),
                    static_cast<uint8_t>(2 * row.next_lps + (mps ^ row.switch_mps))};
  }
  return table;
}();

// A plain value, so that a hot loop can work on a copy that stays in registers.
struct CJBig2_MQDecoder {
  // Past its end the data reads as 0xFF.
  uint32_t ByteAt(size_t index) const { return index < data.size() ? data[index] : 0xFF; }

  // BYTEIN. It stops at a marker and supplies 1 bits from there on.
  void ByteIn() {
    const uint32_t next = ByteAt(position + 1);
    if (ByteAt(position) != 0xFF) {
      ++position;
      C += 0xFF00 - (next << 8);
      CT = 8;
    } else if (next <= 0x8F) {
      ++position;
      C += 0xFE00 - (next << 9);
      CT = 7;
    } else [[unlikely]] {
      CT = 8;
      ++filler_bytes;
    }
  }

  // RENORMD, by as many bits at a time as the shift counter allows.
  void Renormalize() {
    uint32_t shift = std::countl_zero(A) - 16;
    A <<= shift;
    while (shift > CT) {
      C <<= CT;
      shift -= CT;
      ByteIn();
    }
    C <<= shift;
    CT -= shift;
  }

  // Takes `count` decisions in `context` at once when all of them are 0 and none renormalises.
  bool SkipZeros(JBig2_MQContext context, uint32_t count) {
    const uint32_t spent = JBig2_QeTable[context.state].qe * count;
    if (context.state % 2 != 0 || A < spent + 0x8000 || (C >> 16) >= A - spent) return false;
    A -= spent;
    return true;
  }

  // Where the coded data ends: the decoder has come to rest on its two-byte end marker.
  size_t EndPosition() const { return position + 2; }

  // The bytes taken from beyond the segment's data: those of the segments after it, and the
  // 1-bits that stand for the bytes at a marker or past the end of the stream.
  uint64_t BytesPastData() const {
    return filler_bytes + (position >= data_end ? position - data_end + 1 : 0);
  }

  // Whether the code register stands at the top of the interval with nothing but 1-bits behind
  // it: every decision then takes the path of the more probable symbol, which keeps it there.
  // Data may be cut short where it ends so, and decode on from the 1-bits.
  bool AtTop() const { return C == 0; }

  // Procedures tell the decoder what they did since they last asked whether it ran far past its
  // data, in budget units (jbig2::WorkBudget), at most a row or a number. What they did at the top
  // past the data counts.
  void NoteWork(int64_t units) {
    if (AtTop() && BytesPastData() > 0) work_at_top += units;
  }

  // Whether the decisions from here on can no longer be what an encoder wrote: the decoder has read
  // far past the segment's data away from the top, or has decoded from the 1-bits at the top for
  // longer than the stream allows. Data that runs out early could otherwise drive a region of a
  // whole page, or millions of numbers, from a few bytes.
  bool IsFarPastData() const {
    return AtTop() ? work_at_top > work_at_top_allowed : BytesPastData() > kMostBytesPastData;
  }

  // Away from the top. The segments of the test encoder's dense pages and of the corpus end at
  // most 2 bytes past their data; noise in place of data goes on for ever.
  static constexpr uint64_t kMostBytesPastData = 1024;

  std::span<const uint8_t> data;
  size_t position = 0;         // of the byte read last
  size_t data_end = SIZE_MAX;  // of the segment's data
  uint32_t C = 0;
  uint32_t A = 0;
  uint32_t CT = 0;
  uint64_t filler_bytes = 0;  // of 1-bits at a marker or the end, in place of a byte
  int64_t work_at_top = 0;
  int64_t work_at_top_allowed = INT64_MAX;
};

// INITDEC at the reader's byte position, for data that ends at `data_end`, past which the
// procedures may do `work_at_top_allowed` units of work at the top of the interval. The reader
// stays where it is.
inline CJBig2_MQDecoder JBig2_MQInitDecoder(const CJBig2_DataReader& reader,
                                            size_t data_end = SIZE_MAX,
                                            int64_t work_at_top_allowed = INT64_MAX) {
  CJBig2_MQDecoder mq{.data = reader.data(),
                      .position = reader.position(),
                      .data_end = data_end,
                      .work_at_top_allowed = work_at_top_allowed};
  mq.C = (mq.ByteAt(mq.position) ^ 0xFF) << 16;
  mq.ByteIn();
  mq.C <<= 7;
  mq.CT -= 7;
  mq.A = 0x8000;
  return mq;
}

[[gnu::always_inline]] inline uint32_t JBig2_MQDecode(CJBig2_MQDecoder& mq,
                                                      JBig2_MQContext& context) {
  const uint32_t mps = context.state % 2;
  const jbig2::QeRow& row = JBig2_QeTable[context.state];
  mq.A -= row.qe;
  const bool upper = (mq.C >> 16) >= mq.A;
  if (!upper && mq.A >= 0x8000) [[likely]] {
    return mps;
  }
  // The conditional exchange: the larger of the two sub-intervals belongs to the MPS.
  const bool lps = upper != (mq.A < row.qe);
  if (upper) {
    mq.C -= mq.A << 16;
    mq.A = row.qe;
  }
  context.state = lps ? row.after_lps : row.after_mps;
  mq.Renormalize();
  return mps ^ lps;
}
