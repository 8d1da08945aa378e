/*
 * Codes pictures, integers and symbol numbers as the bits a JBIG2 decoder reads back. Integer,
 * SymbolId, Generic and Refinement break their input into yes-or-no decisions and pass each to
 * Bit, which narrows an interval according to an adaptive context, while ByteOut moves finished
 * bits to the buffer. Flush has to follow the last decision, since the registers still hold bits
 * until then. FieldWriter works apart from this and packs plain fields and Huffman codes.
 */
#include "tests/support/jbig2/encoder.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <utility>

#include "core/mq_states.h"
#include "jbig2/codec_module.h"
#include "tests/support/jbig2/annex_b_tables.h"

namespace jbig2_test {
namespace {

using Offsets = std::vector<jbig2::AtPixel>;

// Figures 3 to 6, from the context's highest bit down.
Offsets GenericOffsets(uint32_t number, const jbig2::GenericAtPixels& a) {
  // clang-format off
  switch (number) {
    // Generic shifts these in one by one, so their order decides the context number: 16 pixels
    // give template 0 contexts up to 0xFFFF, and 13 give template 1 contexts up to 0x1FFF.
    case 0: return {a[3], {-1, -2}, {0, -2}, {1, -2}, a[2],
                    a[1], {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, a[0],
                    {-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}};
    case 1: return {{-1, -2}, {0, -2}, {1, -2}, {2, -2},
                    {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, a[0],
                    {-3, 0}, {-2, 0}, {-1, 0}};
    case 2: return {{-1, -2}, {0, -2}, {1, -2},
                    {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, a[0],
                    {-2, 0}, {-1, 0}};
    default: return {{-3, -1}, {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, a[0],
                     {-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}};
  }
  // clang-format on
}

// Figures 12 and 13: the region's pixels, then the reference's.
std::pair<Offsets, Offsets> RefinementOffsets(const jbig2::RefinementTemplate& shape) {
  if (shape.number == 0) {
    // The first adaptive pixel lies in the picture being coded, the second in the reference.
    return {{shape.at[0], {0, -1}, {1, -1}, {-1, 0}},
            {shape.at[1], {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
  }
  return {{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}},
          {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}}};
}

// Goes on from the context passed in, so nested calls leave the first picture's bits above the
// second's.
uint32_t Gather(uint32_t context, const Picture& picture, int x, int y, const Offsets& offsets) {
  for (const auto& offset : offsets)
    context = context << 1 | picture.At(x + offset.x, y + offset.y);
  return context;
}

}  // namespace

void ArithWriter::Bit(const std::string& family, uint32_t context, int bit) {
  Bit(FamilyOf(family), context, bit);
}

void ArithWriter::Bit(Family& family, uint32_t context, int bit) {
  // Growing comes before the reference is taken, as it can move the contexts. New ones start in
  // state 0 with 0 as the likelier bit.
  if (context >= family.size()) family.resize(context + 1);
  Context& cx = family[context];
  const KV_MqState& state = kMqStates[cx.index];
  a_ -= state.qe;
  const bool is_mps = bit == cx.mps;
  // The less likely bit normally gets the lower part, of size qe, and the likelier one the rest
  // above it. If the rest is smaller than qe, the two swap: with a_ at 0x8000 and a qe of 0x5601
  // the rest is 0x29FF, so the likelier bit gets the 0x5601.
  if (is_mps == (a_ >= state.qe)) {
    c_ += state.qe;
  } else {
    a_ = state.qe;
  }
  // A context adapts only when the interval must be doubled back to 0x8000 or more.
  if (is_mps && a_ >= 0x8000) return;
  cx =
      is_mps ? Context{state.next_mps, cx.mps} : Context{state.next_lps, cx.mps ^ state.switch_mps};
  do {
    a_ <<= 1;
    c_ <<= 1;
    if (--ct_ == 0) ByteOut();
  } while (a_ < 0x8000);
}

void ArithWriter::ByteOut() {
  // Bit 27 is a carry out of the bits already written. It goes into the last byte, unless that is
  // 0xFF and could not take it.
  if (bytes_.back() != 0xFF && c_ >= 0x8000000) {
    ++bytes_.back();
    c_ &= 0x7FFFFFF;
  }
  // After 0xFF only 7 new bits are taken, so the top bit of the next byte has room for a carry.
  const int shift = bytes_.back() == 0xFF ? 20 : 19;
  bytes_.push_back(static_cast<uint8_t>(c_ >> shift));
  c_ &= (1u << shift) - 1;
  ct_ = 27 - shift;
}

Bytes ArithWriter::Flush() {
  // Picks a value inside the final interval that ends in as many 1 bits as possible. With no
  // decision coded, c_ becomes 0x7FFF and the data is FF 7F FF AC.
  const uint32_t limit = c_ + a_;
  c_ |= 0xFFFF;
  if (c_ >= limit) c_ -= 0x8000;
  for (int i = 0; i < 2; ++i) {
    c_ <<= ct_;
    ByteOut();
  }
  // A last byte of 0xFF serves as the first half of the marker.
  if (bytes_.back() != 0xFF) bytes_.push_back(0xFF);
  bytes_.push_back(0xAC);
  const Bytes data(bytes_.begin() + 1, bytes_.end());
  bytes_ = {0};
  a_ = 0x8000;
  c_ = 0;
  ct_ = 12;
  return data;
}

// Writes a sign, a prefix that selects a range, and the offset in that range. For 10 the bits are
// 0, then 1 0 for the range from 4 to 19, then 0110. The out-of-band value is coded as minus zero.
void ArithWriter::Integer(const std::string& name, Number number) {
  Family& family = FamilyOf(name);
  uint32_t previous = 1;
  const auto put = [&](int bit) {
    Bit(family, previous, bit);
    // The context is a leading 1 and the bits so far; from 256 on it keeps the latest 8 bits under
    // that 1, so it stays below 512.
    previous = previous < 256 ? previous << 1 | bit : ((previous << 1 | bit) & 511) | 256;
  };
  put(!number || *number < 0);
  auto magnitude = static_cast<uint64_t>(std::abs(int64_t{number.value_or(0)}));
  for (const int bits : {2, 4, 6, 8, 12, 32}) {
    const bool fits = magnitude >> bits == 0;
    if (bits < 32) put(!fits);
    if (fits) {
      for (int i = bits; i-- > 0;) put(magnitude >> i & 1);
      return;
    }
    // The ranges follow each other, starting at 0, 4, 20, 84, 340 and 4436.
    magnitude -= uint64_t{1} << bits;
  }
}

// The leading 1 keeps prefixes of different lengths apart. Id 5 of length 3 is marked as 1101, so
// its bits 1, 0, 1 use contexts 1, 3 and 6. Length 0 codes nothing.
void ArithWriter::SymbolId(uint32_t id, int length) {
  Family& family = FamilyOf("IAID");
  const uint32_t marked = 1u << length | id;
  for (int i = length; i-- > 0;) Bit(family, marked >> (i + 1), marked >> i & 1);
}

void ArithWriter::Generic(const Picture& picture, const GenericOptions& options) {
  constexpr uint32_t kSltpContexts[] = {0x9B25, 0x0795, 0x00E5, 0x0195};
  const Offsets offsets = GenericOffsets(options.number, options.at);
  Family& family = FamilyOf("GB");
  const int width = picture.width();
  // The pixels coded so far, with a white margin that every pixel of a context falls in, so that a
  // context is gathered from fixed steps through memory.
  int margin = 0;
  for (const auto& offset : offsets)
    margin = std::max({margin, std::abs(offset.x), std::abs(offset.y)});
  const int64_t pitch = width + 2 * margin;
  std::vector<uint8_t> coded(pitch * (picture.height() + 2 * margin));
  std::vector<int64_t> steps;
  // With a width of 64 and a margin of 4 the pitch is 72, and the pixel at {-1, -2} is 145 bytes
  // back.
  for (const auto& offset : offsets) steps.push_back(offset.y * pitch + offset.x);
  bool typical = false;
  for (int y = 0; y < picture.height(); ++y) {
    if (options.typical_prediction) {
      // The row above the first one reads as white, so a blank first row counts as a repeat.
      const bool repeats = picture.Crop(0, y, width, 1) == picture.Crop(0, y - 1, width, 1);
      // The bit tells whether the typical state changes, not the state itself: blank, blank and
      // drawn rows give 1, 0, 1.
      Bit(family, kSltpContexts[options.number], std::exchange(typical, repeats) != repeats);
    }
    uint8_t* const row = coded.data() + (y + margin) * pitch + margin;
    for (int x = 0; x < width; ++x) {
      // A skipped pixel stays white in the contexts of later ones.
      if (options.skip && options.skip->At(x, y)) continue;
      const int pixel = picture.At(x, y);
      if (!typical) {
        uint32_t context = 0;
        for (const int64_t step : steps) context = context << 1 | row[x + step];
        Bit(family, context, pixel);
      }
      // Rows that repeat are recorded too, since the contexts of the rows below read them.
      row[x] = static_cast<uint8_t>(pixel);
    }
  }
}

void ArithWriter::Refinement(const Picture& picture, const Picture& reference,
                             const RefinementOptions& options) {
  const auto [own, other] = RefinementOffsets(options.shape);
  const auto surrounded_by = [&](int x, int y, int colour) {
    for (int j = -1; j <= 1; ++j) {
      for (int i = -1; i <= 1; ++i) {
        if (reference.At(x - options.dx + i, y - options.dy + j) != colour) return false;
      }
    }
    return true;
  };
  Family& family = FamilyOf("GR");
  Picture coded(picture.width(), picture.height());
  bool typical = false;
  for (int y = 0; y < picture.height(); ++y) {
    if (options.typical_prediction) {
      // One pixel that differs from a uniform 3 by 3 block of the reference around it makes the
      // whole row unpredictable.
      bool predictable = true;
      for (int x = 0; x < picture.width(); ++x)
        predictable &= !surrounded_by(x, y, !picture.At(x, y));
      Bit(family, options.shape.number == 0 ? 0x10 : 0x08,
          std::exchange(typical, predictable) != predictable);
    }
    for (int x = 0; x < picture.width(); ++x) {
      const uint32_t context =
          Gather(Gather(0, coded, x, y, own), reference, x - options.dx, y - options.dy, other);
      // In a typical row a uniform block already gives the pixel's colour, so only the other
      // pixels cost a bit.
      if (!typical || !surrounded_by(x, y, picture.At(x, y)))
        Bit(family, context, picture.At(x, y));
      coded.Set(x, y, picture.At(x, y));
    }
  }
}

// Takes the low `count` bits, at most 32, and ignores higher ones, so U8 of -1 writes 0xFF. On an
// empty writer, value 5 in 3 bits gives 0xA0 and leaves 5 bits free.
FieldWriter& FieldWriter::Bits(uint32_t value, int count) {
  while (count-- > 0) {
    if (free_bits_ == 0) bytes_.push_back(0);
    free_bits_ = (free_bits_ + 7) % 8;
    bytes_.back() |= (value >> count & 1) << free_bits_;
  }
  return *this;
}

// The codes of B.3 from the rows of T.88 as the standard prints them, not from the decoder's
// tables.
FieldWriter& FieldWriter::Huffman(jbig2::StandardTable which, Number number) {
  const std::span<const AnnexBRow> rows = kAnnexB[which];
  // Gives the number's distance from the row's base, counted downwards for a lower range, or
  // nothing if the row does not hold it.
  const auto holds = [&](const AnnexBRow& row) -> std::optional<uint32_t> {
    if (!number) return row.kind == AnnexBRow::kOutOfBand ? std::optional(0u) : std::nullopt;
    const int64_t value = *number;
    switch (row.kind) {
      case AnnexBRow::kValues:
        if (value < row.low || value > row.high) return std::nullopt;
        return static_cast<uint32_t>(value - row.low);
      case AnnexBRow::kLower:
        if (value > row.low) return std::nullopt;
        return static_cast<uint32_t>(row.low - value);
      case AnnexBRow::kUpper:
        if (value < row.low) return std::nullopt;
        return static_cast<uint32_t>(value - row.low);
      case AnnexBRow::kOutOfBand: return std::nullopt;
    }
    return std::nullopt;
  };
  // Codes are numbered by length and then by row order: lengths 1, 2, 3, 3 give 0, 10, 110, 111.
  // Rows passed over must still advance the count.
  uint32_t code = 0;
  for (int length = 1; length <= 32; ++length, code <<= 1) {
    for (const AnnexBRow& row : rows) {
      if (row.PREFLEN != length) continue;
      if (const auto offset = holds(row)) return Bits(code, length).Bits(*offset, row.RANGELEN);
      ++code;
    }
  }
  throw std::out_of_range("the table has no code for this number");
}

// Unused bits of the last byte stay 0. Appending nothing just aligns the next field.
FieldWriter& FieldWriter::Append(const Bytes& bytes) {
  free_bits_ = 0;
  for (const uint8_t byte : bytes) U8(byte);
  return *this;
}

}  // namespace jbig2_test
