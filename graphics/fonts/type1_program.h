// The parts of a Type 1 font program that the charstring count reads: the segments of a PFB,
// the private part after eexec, and its Subrs and CharStrings.
#pragma once

#include <cstdint>
#include <span>

#include "core/memory/heap_array.h"

namespace fonts::charstrings {

constexpr uint16_t kEexecKey = 55665, kCharstringKey = 4330;
void Decrypt(std::span<uint8_t> bytes, uint16_t key);

bool IsType1(std::span<const uint8_t> font);

// The font program without PFB segment headers.
bool JoinSegments(std::span<const uint8_t> font, HeapArray<uint8_t>& joined);

// The decrypted part after eexec, binary or hexadecimal.
bool DecryptPrivate(std::span<const uint8_t> program, HeapArray<uint8_t>& plain);

struct Type1Charstring {
  int64_t number = 0;  // subroutine number; unused for glyphs
  std::span<const uint8_t> name;
  std::span<const uint8_t> data;
};
// Reads the private part token by token, stepping over every binary section, as the font
// engine does: "dup i n RD <n bytes>" in a Subrs array, "/name n RD <n bytes>" in CharStrings.
bool ReadPrivate(std::span<const uint8_t> text, HeapArray<Type1Charstring>& subrs,
                 HeapArray<Type1Charstring>& glyphs, int64_t& len_iv);

}  // namespace fonts::charstrings
