// The standard Huffman tables B.1 to B.15 of T.88 Annex B, written row by row as the standard
// prints them, for the tests' encoder and to check the decoder's own tables against.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace jbig2_test {

// A row gives lengths, not codes. The codes follow from them: shorter ones first, and equal
// lengths in row order, so rows must not be rearranged. In kB1 they are 0, 10, 110 and 111. A row
// of values spans 2 to the power of RANGELEN, and the bits after the prefix give the distance from
// `low`: 20 in kB1 is 10, then 4 in eight bits.
struct AnnexBRow {
  enum Kind : uint8_t { kValues, kLower, kUpper, kOutOfBand };
  Kind kind;
  int32_t low;   // the lowest value; for a lower range row, the highest
  int32_t high;  // the highest value, for a row of values
  uint8_t PREFLEN;
  uint8_t RANGELEN;
};

namespace annex_b {

using enum AnnexBRow::Kind;

// Rows of values give low..high; the range rows give the end they have.
inline constexpr AnnexBRow kB1[] = {
    {kValues, 0, 15, 1, 4},
    {kValues, 16, 271, 2, 8},
    {kValues, 272, 65807, 3, 16},
    {kUpper, 65808, 0, 3, 32},
};
// The last two rows share the length 6, so their order decides: 111110 for the upper range, 111111
// for out of band.
inline constexpr AnnexBRow kB2[] = {
    {kValues, 0, 0, 1, 0},    {kValues, 1, 1, 2, 0},   {kValues, 2, 2, 3, 0},
    {kValues, 3, 10, 4, 3},   {kValues, 11, 74, 5, 6}, {kUpper, 75, 0, 6, 32},
    {kOutOfBand, 0, 0, 6, 0},
};
// In the lower range the distance is subtracted: -300 is written as 43 below -257.
inline constexpr AnnexBRow kB3[] = {
    {kValues, -256, -1, 8, 8}, {kValues, 0, 0, 1, 0},  {kValues, 1, 1, 2, 0},
    {kValues, 2, 2, 3, 0},     {kValues, 3, 10, 4, 3}, {kValues, 11, 74, 5, 6},
    {kLower, -257, 0, 8, 32},  {kUpper, 75, 0, 7, 32}, {kOutOfBand, 0, 0, 6, 0},
};
// The rows of kB2 moved up by one. Without an out-of-band row, the upper range gets by with 5
// bits.
inline constexpr AnnexBRow kB4[] = {
    {kValues, 1, 1, 1, 0},  {kValues, 2, 2, 2, 0},   {kValues, 3, 3, 3, 0},
    {kValues, 4, 11, 4, 3}, {kValues, 12, 75, 5, 6}, {kUpper, 76, 0, 5, 32},
};
// The rows of kB3 moved up by one, again without out of band, which shortens both ranges and the
// negative row by a bit.
inline constexpr AnnexBRow kB5[] = {
    {kValues, -255, 0, 7, 8}, {kValues, 1, 1, 1, 0},  {kValues, 2, 2, 2, 0},
    {kValues, 3, 3, 3, 0},    {kValues, 4, 11, 4, 3}, {kValues, 12, 75, 5, 6},
    {kLower, -256, 0, 7, 32}, {kUpper, 76, 0, 6, 32},
};
// The row 0 to 127 has the one two-bit code, 00. The three-bit codes start at 010, so 130 is 010
// followed by 2 in seven bits.
inline constexpr AnnexBRow kB6[] = {
    {kValues, -2048, -1025, 5, 10}, {kValues, -1024, -513, 4, 9}, {kValues, -512, -257, 4, 8},
    {kValues, -256, -129, 4, 7},    {kValues, -128, -65, 5, 6},   {kValues, -64, -33, 5, 5},
    {kValues, -32, -1, 4, 5},       {kValues, 0, 127, 2, 7},      {kValues, 128, 255, 3, 7},
    {kValues, 256, 511, 3, 8},      {kValues, 512, 1023, 4, 9},   {kValues, 1024, 2047, 4, 10},
    {kLower, -2049, 0, 6, 32},      {kUpper, 2048, 0, 6, 32},
};
// Four rows have three-bit prefixes and share half of the code space; the first of them, -512 to
// -257, gets 000.
inline constexpr AnnexBRow kB7[] = {
    {kValues, -1024, -513, 4, 9}, {kValues, -512, -257, 3, 8}, {kValues, -256, -129, 4, 7},
    {kValues, -128, -65, 5, 6},   {kValues, -64, -33, 5, 5},   {kValues, -32, -1, 4, 5},
    {kValues, 0, 31, 4, 5},       {kValues, 32, 63, 5, 5},     {kValues, 64, 127, 5, 6},
    {kValues, 128, 255, 4, 7},    {kValues, 256, 511, 3, 8},   {kValues, 512, 1023, 3, 9},
    {kValues, 1024, 2047, 3, 10}, {kLower, -1025, 0, 5, 32},   {kUpper, 2048, 0, 5, 32},
};
// Out of band is as short as the row for 0 and 1: they get 01 and 00. A row with RANGELEN 0 is a
// single value, with no bits after its prefix.
inline constexpr AnnexBRow kB8[] = {
    {kValues, -15, -8, 8, 3},  {kValues, -7, -6, 9, 1},   {kValues, -5, -4, 8, 1},
    {kValues, -3, -3, 9, 0},   {kValues, -2, -2, 7, 0},   {kValues, -1, -1, 4, 0},
    {kValues, 0, 1, 2, 1},     {kValues, 2, 2, 5, 0},     {kValues, 3, 3, 6, 0},
    {kValues, 4, 19, 3, 4},    {kValues, 20, 21, 6, 1},   {kValues, 22, 37, 4, 4},
    {kValues, 38, 69, 4, 5},   {kValues, 70, 133, 5, 6},  {kValues, 134, 261, 5, 7},
    {kValues, 262, 389, 6, 7}, {kValues, 390, 645, 7, 8}, {kValues, 646, 1669, 6, 10},
    {kLower, -16, 0, 9, 32},   {kUpper, 1670, 0, 9, 32},  {kOutOfBand, 0, 0, 2, 0},
};
// Out of band has the one two-bit prefix here, so its code is 00 although its row is last.
inline constexpr AnnexBRow kB9[] = {
    {kValues, -31, -16, 8, 4},    {kValues, -15, -12, 9, 2}, {kValues, -11, -8, 8, 2},
    {kValues, -7, -6, 9, 1},      {kValues, -5, -4, 7, 1},   {kValues, -3, -2, 4, 1},
    {kValues, -1, 0, 3, 1},       {kValues, 1, 2, 3, 1},     {kValues, 3, 4, 5, 1},
    {kValues, 5, 6, 6, 1},        {kValues, 7, 38, 3, 5},    {kValues, 39, 42, 6, 2},
    {kValues, 43, 74, 4, 5},      {kValues, 75, 138, 4, 6},  {kValues, 139, 266, 5, 7},
    {kValues, 267, 522, 5, 8},    {kValues, 523, 778, 6, 8}, {kValues, 779, 1290, 7, 9},
    {kValues, 1291, 3338, 6, 11}, {kLower, -32, 0, 9, 32},   {kUpper, 3339, 0, 9, 32},
    {kOutOfBand, 0, 0, 2, 0},
};
// Three rows have two-bit prefixes. In row order, -2 to 1 gets 00, 6 to 69 gets 01 and out of band
// gets 10.
inline constexpr AnnexBRow kB10[] = {
    {kValues, -21, -6, 7, 4},   {kValues, -5, -5, 8, 0},      {kValues, -4, -4, 7, 0},
    {kValues, -3, -3, 5, 0},    {kValues, -2, 1, 2, 2},       {kValues, 2, 2, 5, 0},
    {kValues, 3, 3, 6, 0},      {kValues, 4, 4, 7, 0},        {kValues, 5, 5, 8, 0},
    {kValues, 6, 69, 2, 6},     {kValues, 70, 101, 5, 5},     {kValues, 102, 133, 6, 5},
    {kValues, 134, 197, 6, 6},  {kValues, 198, 325, 6, 7},    {kValues, 326, 581, 6, 8},
    {kValues, 582, 1093, 6, 9}, {kValues, 1094, 2117, 6, 10}, {kValues, 2118, 4165, 7, 11},
    {kLower, -22, 0, 8, 32},    {kUpper, 4166, 0, 8, 32},     {kOutOfBand, 0, 0, 2, 0},
};
// Starts at 1, with neither a lower range nor out of band. 4 is 1100, while 5 and 6 share the
// prefix 1101 and differ in the bit after it.
inline constexpr AnnexBRow kB11[] = {
    {kValues, 1, 1, 1, 0},   {kValues, 2, 3, 2, 1},   {kValues, 4, 4, 4, 0},
    {kValues, 5, 6, 4, 1},   {kValues, 7, 8, 5, 1},   {kValues, 9, 12, 5, 2},
    {kValues, 13, 16, 6, 2}, {kValues, 17, 20, 7, 2}, {kValues, 21, 28, 7, 3},
    {kValues, 29, 44, 7, 4}, {kValues, 45, 76, 7, 5}, {kValues, 77, 140, 7, 6},
    {kUpper, 141, 0, 7, 32},
};
// Like kB11 it starts at 1, but its upper range begins sooner, at 73.
inline constexpr AnnexBRow kB12[] = {
    {kValues, 1, 1, 1, 0},   {kValues, 2, 2, 2, 0},   {kValues, 3, 4, 3, 1},
    {kValues, 5, 5, 5, 0},   {kValues, 6, 7, 5, 1},   {kValues, 8, 9, 6, 1},
    {kValues, 10, 10, 7, 0}, {kValues, 11, 12, 7, 1}, {kValues, 13, 16, 7, 2},
    {kValues, 17, 24, 7, 3}, {kValues, 25, 40, 7, 4}, {kValues, 41, 72, 8, 5},
    {kUpper, 73, 0, 8, 32},
};
// Lengths do not rise steadily with the values: 4 needs five bits, but the row 7 to 14 has a
// three-bit prefix. 9 is 101, then 2 in three bits.
inline constexpr AnnexBRow kB13[] = {
    {kValues, 1, 1, 1, 0},   {kValues, 2, 2, 3, 0},   {kValues, 3, 3, 4, 0},
    {kValues, 4, 4, 5, 0},   {kValues, 5, 6, 4, 1},   {kValues, 7, 14, 3, 3},
    {kValues, 15, 16, 6, 1}, {kValues, 17, 20, 6, 2}, {kValues, 21, 28, 6, 3},
    {kValues, 29, 44, 6, 4}, {kValues, 45, 76, 6, 5}, {kValues, 77, 140, 7, 6},
    {kUpper, 141, 0, 7, 32},
};
// No open ranges, so nothing outside -2 to 2 can be coded. 0 takes one bit; the others are 100 to
// 111 in row order.
inline constexpr AnnexBRow kB14[] = {
    {kValues, -2, -2, 3, 0}, {kValues, -1, -1, 3, 0}, {kValues, 0, 0, 1, 0},
    {kValues, 1, 1, 3, 0},   {kValues, 2, 2, 3, 0},
};
// Lengths mirror around 0, and row order settles each pair: -1 is 100 and 1 is 101.
inline constexpr AnnexBRow kB15[] = {
    {kValues, -24, -9, 7, 4}, {kValues, -8, -5, 6, 2}, {kValues, -4, -3, 5, 1},
    {kValues, -2, -2, 4, 0},  {kValues, -1, -1, 3, 0}, {kValues, 0, 0, 1, 0},
    {kValues, 1, 1, 3, 0},    {kValues, 2, 2, 4, 0},   {kValues, 3, 4, 5, 1},
    {kValues, 5, 8, 6, 2},    {kValues, 9, 24, 7, 4},  {kLower, -25, 0, 7, 32},
    {kUpper, 25, 0, 7, 32},
};

}  // namespace annex_b

// In the order of `jbig2::StandardTable`.
inline constexpr std::array<std::span<const AnnexBRow>, 15> kAnnexB = {
    annex_b::kB1,  annex_b::kB2,  annex_b::kB3,  annex_b::kB4,  annex_b::kB5,
    annex_b::kB6,  annex_b::kB7,  annex_b::kB8,  annex_b::kB9,  annex_b::kB10,
    annex_b::kB11, annex_b::kB12, annex_b::kB13, annex_b::kB14, annex_b::kB15};

}  // namespace jbig2_test
