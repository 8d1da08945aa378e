/*
 * Builds canonical prefix codes from a list of code lengths and reads items with them. Assign
 * stores, for each length, the first code and where its items start, so Read needs one subtraction
 * and one comparison per length. ReadSymbolIdCode goes through both steps twice: a small code for
 * run codes yields the lengths from which the symbol ID code is made.
 */
#include "jbig2/prefix_code.h"

#include <algorithm>

namespace jbig2 {
namespace {

// Table 29: a run code below 32 is a code length, and the rest stand for runs.
enum RunCode : uint32_t { kRepeatLast = 32, kShortZeroRun, kLongZeroRun, kRunCodeCount };

// A repeat covers 3 to 6 items, a short zero run 3 to 10 and a long one 11 to 138.
size_t ReadRunLength(CJBig2_DataReader& reader, uint32_t run_code) {
  switch (run_code) {
    case kRepeatLast: return 3 + JBig2_ReadBits(reader, 2);
    case kShortZeroRun: return 3 + JBig2_ReadBits(reader, 3);
    case kLongZeroRun: return 11 + JBig2_ReadBits(reader, 7);
    default: return 1;
  }
}

}  // namespace

std::optional<PrefixCode> PrefixCode::Assign(CJBig2_Module* module,
                                             std::span<const uint8_t> lengths) {
  const uint32_t longest = lengths.empty() ? 0 : std::ranges::max(lengths);
  PrefixCode code(module);
  if (longest > kMaxLength || !code.groups_.Resize(longest + 1) ||
      !code.items_.Resize(lengths.size())) {
    return std::nullopt;
  }

  // Length 0 is not counted, so group 0 stays empty and the codes of length 1 start at 0.
  for (const uint8_t length : lengths) code.groups_[length].count += length != 0;
  std::array<uint32_t, kMaxLength + 1> next_item{};
  for (uint32_t length = 1; length <= longest; ++length) {
    const Group& shorter = code.groups_[length - 1];
    // Lengths 1, 2, 2 give the codes 0, 10 and 11: length 2 starts at (0 + 1) * 2 = 2.
    code.groups_[length].first_code = (shorter.first_code + shorter.count) * 2;
    code.groups_[length].first_item = next_item[length] = shorter.first_item + shorter.count;
  }
  // Going through the items in ascending order gives those of equal length consecutive codes in
  // item order.
  for (uint32_t item = 0; item < lengths.size(); ++item) {
    if (lengths[item] != 0) code.items_[next_item[lengths[item]]++] = item;
  }
  return code;
}

std::optional<uint32_t> PrefixCode::Read(CJBig2_DataReader& reader) const {
  const uint32_t window = reader.PeekBits(kMaxLength);
  // Bounded by the bits left, so that no code is matched with bits beyond the data.
  const uint64_t longest = std::min<uint64_t>(groups_.size() - 1, reader.BitsLeft());
  for (uint32_t length = 1; length <= longest; ++length) {
    const Group& group = groups_[length];
    // A prefix below `first_code` wraps to a huge rank, so the one comparison rejects prefixes on
    // both sides of the group.
    const uint64_t rank = (window >> (kMaxLength - length)) - group.first_code;
    if (rank < group.count) {
      reader.SkipBits(length);
      return items_[group.first_item + rank];
    }
  }
  return std::nullopt;
}

std::optional<PrefixCode> ReadSymbolIdCode(CJBig2_Module* module, CJBig2_DataReader& reader,
                                           size_t symbol_count) {
  std::array<uint8_t, kRunCodeCount> run_code_lengths;
  for (uint8_t& length : run_code_lengths) length = static_cast<uint8_t>(JBig2_ReadBits(reader, 4));
  const auto run_codes = PrefixCode::Assign(module, run_code_lengths);
  Array<uint8_t> lengths(module);
  if (symbol_count == 0 || !run_codes || !lengths.Resize(symbol_count)) return std::nullopt;

  uint8_t length = 0;
  for (size_t filled = 0; filled < symbol_count;) {
    const auto run_code = run_codes->Read(reader);
    if (!run_code) return std::nullopt;
    // A repeat keeps the previous `length`, which is 0 after a zero run or at the very start.
    if (*run_code != kRepeatLast) length = *run_code < kRepeatLast ? *run_code : 0;
    const size_t run = ReadRunLength(reader, *run_code);
    if (run > symbol_count - filled) return std::nullopt;
    std::fill_n(lengths.begin() + filled, run, length);
    filled += run;
  }
  return PrefixCode::Assign(module, lengths);
}

}  // namespace jbig2
