#include "codec/gif/gif_lzw.h"

#include <algorithm>
#include <bit>

#include "core/numeric.h"

void CCodec_GifLzwDecoder::Init(int min_code_size) {
  clear_code_ = 1u << min_code_size;
  for (uint32_t code = 0; code < clear_code_; ++code)
    table_[code] = {.tail = code, .head = 0, .length = 1, .first = static_cast<uint8_t>(code)};
  state_ = {};
  ClearTable(state_);
}

inline void CCodec_GifLzwDecoder::ClearTable(State& state) const {
  state.code_size = std::countr_zero(clear_code_) + 1;
  state.next_code = clear_code_ + 2;
  state.previous = kNoCode;
}

// False when the input ends before there is a whole code.
inline bool CCodec_GifLzwDecoder::Refill(State& state, std::span<const uint8_t>& input) {
  constexpr size_t kBytesAtOnce = 6;
  if (input.size() >= sizeof(uint64_t)) {
    // The bits above the count are those of the next bytes, so adding them again does no harm.
    state.bits |= LoadLE<uint64_t>(input.data()) << state.bit_count;
    state.bit_count += 8 * kBytesAtOnce;
    input = input.subspan(kBytesAtOnce);
    return true;
  }
  for (; state.bit_count < state.code_size; state.bit_count += 8) {
    if (input.empty()) return false;
    state.bits |= uint64_t{input.front()} << state.bit_count;
    input = input.subspan(1);
  }
  return true;
}

inline void CCodec_GifLzwDecoder::AddCode(State& state, uint8_t suffix) {
  const Entry& prefix = table_[state.previous];
  const uint32_t used = prefix.length % kChunkSize;
  table_[state.next_code] = {.tail = (used ? prefix.tail : 0) | uint64_t{suffix} << 8 * used,
                             .head = used ? prefix.head : static_cast<uint16_t>(state.previous),
                             .length = static_cast<uint16_t>(prefix.length + 1),
                             .first = prefix.first};
  if (++state.next_code == 1u << state.code_size && state.next_code < kTableSize) ++state.code_size;
}

inline uint8_t* CCodec_GifLzwDecoder::WriteString(uint32_t code, uint8_t* out) const {
  const Entry* entry = &table_[code];
  const uint32_t length = entry->length;
  for (uint32_t offset = (length - 1) / kChunkSize * kChunkSize; offset > 0; offset -= kChunkSize) {
    StoreLE<uint64_t>(out + offset, entry->tail);
    entry = &table_[entry->head];
  }
  StoreLE<uint64_t>(out, entry->tail);
  return out + length;
}

CCodec_GifLzwDecoder::Result CCodec_GifLzwDecoder::Decode(std::span<const uint8_t>& input,
                                                          uint8_t*& out, const uint8_t* goal) {
  // Copies stay in registers, whereas anything in memory might be changed by a byte store.
  State state = state_;
  std::span<const uint8_t> rest = input;
  uint8_t* position = out;
  const uint32_t clear_code = clear_code_;
  const auto stop = [&](Result result) {
    state_ = state;
    input = rest;
    out = position;
    return result;
  };

  while (position < goal) {
    if (state.bit_count < state.code_size && !Refill(state, rest)) return stop(Result::kInputUsed);
    uint32_t code = state.bits & ((1u << state.code_size) - 1);
    state.bits >>= state.code_size;
    state.bit_count -= state.code_size;

    if (code == clear_code) {
      ClearTable(state);
      continue;
    }
    if (code == clear_code + 1) return stop(Result::kEndCode);
    if (state.previous == kNoCode) {
      if (code > clear_code) return stop(Result::kFailed);
    } else if (state.next_code < kTableSize) {
      // A code beyond the table is read as the one that is about to be defined.
      code = std::min(code, state.next_code);
      AddCode(state, table_[code == state.next_code ? state.previous : code].first);
    }
    position = WriteString(code, position);
    state.previous = code;
  }
  return stop(Result::kGoalReached);
}
