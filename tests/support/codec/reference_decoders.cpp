/*
 * Decodes Group 4 fax and LZW data through one bit reader that goes on past the end with zeros and
 * remembers that it did. The fax side starts from a white page and paints black runs row by row,
 * finding each run's end from the row it painted before. The LZW side grows a table of links from
 * each string to its prefix and unwinds them last byte first. Both check for overrun as they go,
 * so that truncated input ends the work and keeps what was already decoded.
 */
#include "tests/support/codec/reference_decoders.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "codec/fax/fax_codes.h"

namespace codec_test {
namespace {

class Bits {
 public:
  explicit Bits(std::span<const uint8_t> data) : data_(data) {}

  // Reading exactly up to the last bit is no overrun; one bit more is.
  bool overrun() const { return position_ > data_.size() * 8; }

  int Read(int count) {
    int value = 0;
    for (; count > 0; --count, ++position_) {
      const size_t at = position_ / 8;
      value = value << 1 | (at < data_.size() ? data_[at] >> (7 - position_ % 8) & 1 : 0);
    }
    return value;
  }

  // Reads ahead on a copy, so a code that does not match consumes nothing and the next candidate
  // starts at the same bit.
  bool Accept(fax::Code code) {
    if (Bits(*this).Read(code.length) != code.value) return false;
    position_ += code.length;
    return true;
  }

 private:
  std::span<const uint8_t> data_;
  size_t position_ = 0;
};

// Tries the runs 0 to 63, then the multiples of 64, after which another code must follow. A run of
// 200 is 192 plus 8. An unknown code counts as -1, so 192 followed by one gives 191.
int32_t ReadRun(Bits& in, fax::Color color) {
  for (int run = 0; run <= 2560; run += run < 64 ? 1 : 64) {
    if (in.Accept(fax::RunCode(color, run))) return run < 64 ? run : run + ReadRun(in, color);
  }
  in.Read(color == fax::kWhite ? 12 : 13);
  return -1;
}

std::optional<int> ReadVerticalOffset(Bits& in) {
  for (int offset = -3; offset <= 3; ++offset) {
    if (in.Accept(fax::kVertical[offset + 3])) return offset;
  }
  return std::nullopt;
}

void DecodeGroup4Row(Bits& in, BilevelImage& image, int32_t y) {
  const auto above = [&](int32_t x) {
    if (x < 0 || y == 0) return fax::kWhite;
    return fax::Color(image.pixels[(y - 1) * image.pitch() + x / 8] >> (7 - x % 8) & 1);
  };
  // Finds the first pixel right of x where the row above turns from `from` to the other color, or
  // the width if there is none.
  const auto next_change = [&](int32_t x, fax::Color from) {
    do ++x;
    while (x < image.width && (above(x - 1) != from || above(x) == from));
    return std::min(x, image.width);
  };
  // Starts on an imaginary white pixel left of the row, so that a change at pixel 0 above can be
  // found.
  int32_t a0 = -1;
  const auto paint_to = [&](int32_t end, fax::Color color) {
    // A run whose code ran past the data is not painted, but a0 still moves on.
    if (color == fax::kBlack && !in.overrun()) image.FillBlack(y, a0, end);
    a0 = end;
  };

  for (fax::Color color = fax::kWhite; a0 < image.width && !in.overrun();) {
    if (const std::optional<int> offset = ReadVerticalOffset(in)) {
      // With a change above at 10, an offset of -2 ends the run at 8. At a0 0 with offset 0 the
      // search starts from -1 again, or a black pixel 0 above would be passed over.
      paint_to(next_change(a0 == 0 && *offset == 0 ? -1 : a0, color) + *offset, color);
      color = Opposite(color);
    } else if (in.Accept(fax::kPass)) {
      // Passes over both changes above and keeps the color, since the run continues below them.
      paint_to(next_change(next_change(a0, color), Opposite(color)), color);
    } else if (in.Accept(fax::kHorizontal)) {
      // Run lengths count from pixel 0; from -1, a first run of 5 would end at 4.
      a0 = std::max(a0, 0);
      for (const fax::Color run : {color, Opposite(color)}) paint_to(a0 + ReadRun(in, run), run);
    } else if (in.Accept(fax::kExtensionPrefix)) {
      in.Read(3);
    } else {
      // An unknown code gives up the row, whose rest stays white, and the next row starts 12 bits
      // on.
      in.Read(12);
      return;
    }
  }
}

using LzwTable = std::vector<std::pair<size_t, uint8_t>>;

// Pushes the string of `code`, last byte first.
bool PushString(const LzwTable& table, size_t code, Bytes& stack) {
  // A string that reaches 4000 bytes loses its beginning, since the last bytes are pushed first.
  for (; code >= 258 && stack.size() < 4000; code = table[code - 258].first) {
    if (code - 258 >= table.size()) return false;
    stack.push_back(table[code - 258].second);
  }
  if (stack.size() < 4000) stack.push_back(static_cast<uint8_t>(code));
  return true;
}

}  // namespace

Bytes ReferenceGroup4Decode(std::span<const uint8_t> data, int32_t columns, int32_t rows) {
  Bits in(data);
  BilevelImage image(columns, rows);
  for (int32_t y = 0; y < rows; ++y) DecodeGroup4Row(in, image, y);
  return image.pixels;
}

std::optional<Bytes> ReferenceLzwDecode(std::span<const uint8_t> data, bool early_change) {
  Bits in(data);
  LzwTable table;
  Bytes out;
  // 256 stands for no previous code, at the start and after each clear.
  size_t previous = 256;
  uint8_t first_byte = 0;
  while (true) {
    const size_t limit = 258 + table.size();
    // The table size sets the code width. With early change, 253 entries give a reach of 512 and
    // so 10 bits; without it, that takes 254.
    const size_t reach = limit + early_change;
    const size_t code = in.Read(9 + (reach >= 512) + (reach >= 1024) + (reach >= 2048));
    if (in.overrun() || code == 257) return out;
    if (code == 256) {
      table.clear();
    } else {
      if (code > 257 && previous == 256) return std::nullopt;
      // A code not yet in the table means the previous string plus its own first byte: after "ab"
      // it gives "aba". That extra byte goes in first because the stack is reversed.
      Bytes stack(code >= limit, first_byte);
      if (!PushString(table, code < limit ? code : previous, stack)) return out;
      out.insert(out.end(), stack.rbegin(), stack.rend());
      first_byte = stack.back();
      // If the previous code is still outside the table, decoding ends here, with this string
      // already in the output.
      if (code > 257 && previous >= limit) return out;
      // Growth stops at 4094 entries, or 4093 with early change, while codes stay at 12 bits.
      if (previous != 256 && reach < 258 + 4094) table.emplace_back(previous, first_byte);
    }
    previous = code;
  }
}

}  // namespace codec_test
