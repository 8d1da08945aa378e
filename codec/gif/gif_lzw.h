// GIF's variant of LZW (GIF89a Appendix F): codes of up to 12 bits, least significant bit first.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/memory/memory.h"

class CCodec_GifLzwDecoder : public CKV_Object {
  static constexpr uint32_t kTableSize = 4096;
  static constexpr uint32_t kChunkSize = sizeof(uint64_t);

 public:
  // Strings are written whole, so the output needs this much room beyond its goal.
  static constexpr size_t kOvershoot = kTableSize + kChunkSize;

  enum class Result { kFailed, kEndCode, kInputUsed, kGoalReached };

  static constexpr bool IsMinCodeSize(int size) { return size >= 2 && size <= 8; }

  void Init(int min_code_size);

  // Consumes `input` and advances `out`, until it reaches or passes `goal`.
  Result Decode(std::span<const uint8_t>& input, uint8_t*& out, const uint8_t* goal);

 private:
  static constexpr uint32_t kNoCode = 0xFFFF;

  // A string is kept in chunks of eight bytes, which makes most of them a single store.
  struct Entry {
    uint64_t tail;  // The last chunk, which may be partial.
    uint16_t head;  // The code of all that comes before it.
    uint16_t length;
    uint8_t first;
  };

  struct State {
    uint64_t bits = 0;
    uint32_t bit_count = 0;
    uint32_t code_size = 0;
    uint32_t next_code = 0;
    uint32_t previous = kNoCode;
  };

  static bool Refill(State& state, std::span<const uint8_t>& input);
  void ClearTable(State& state) const;
  void AddCode(State& state, uint8_t suffix);
  uint8_t* WriteString(uint32_t code, uint8_t* out) const;

  uint32_t clear_code_ = 0;
  State state_;
  std::array<Entry, kTableSize> table_;
};
