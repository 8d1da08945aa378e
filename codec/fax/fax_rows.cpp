/*
 * Decodes fax rows and finds where they begin. A CodeReader feeds bits to lookup tables built at
 * compile time, which give the length and meaning of the next code; the one-dimensional decoder
 * alternates white and black runs, while RowDecoder2D follows the changes of a reference row. Both
 * paint only black, so callers must hand in rows filled with white. Positions are bit offsets that
 * each call reads and moves forward, so rows have to be decoded in order.
 */
#include "codec/fax/fax_rows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

#include "codec/fax/fax_codes.h"
#include "codec/fax/fax_pixels.h"

namespace fax {
namespace {

// The source bits, with the next few of them held in a register.
class CodeReader {
 public:
  // A negative position counts as the end of the data. Nothing is held yet, so the first Peek
  // fills the window.
  CodeReader(const uint8_t* src, int32_t bits, int32_t position)
      : src_(src), bits_(std::max(bits, 0)), window_end_(position < 0 ? bits_ : position) {
    window_end_ = std::min(window_end_, bits_);
  }

  int32_t position() const { return static_cast<int32_t>(window_end_ - held_); }

  // The next `count` bits. Those beyond the end of the data are arbitrary.
  uint64_t Peek(int count) {
    if (held_ < count) [[unlikely]]
      Refill();
    // `count` must be at least 1, since a shift by 64 is undefined, and at most 57, which is all a
    // refill is sure to bring in mid-byte.
    return window_ >> (64 - count);
  }

  // Takes `count` of the bits just peeked at; takes all that is left and fails if that is fewer.
  bool Take(int count) {
    if (count > held_) [[unlikely]] {
      // After a Peek of at least `count` bits, too few are held only at the end of the data, so
      // position() now reports that end.
      held_ = 0;
      return false;
    }
    window_ <<= count;
    held_ -= count;
    return true;
  }

 private:
  void Refill() {
    const int64_t next = position();
    // Loads from the byte that holds the next bit and shifts out the used ones: for bit 13 that is
    // byte 1 shifted by 5, which leaves 59 bits.
    window_ = LoadPixels(src_, (bits_ + 7) >> 3, next >> 3) << (next & 7);
    // Bits that LoadPixels made up beyond the source must not count as held.
    held_ = std::min(64 - (next & 7), bits_ - next);
    window_end_ = next + held_;
  }

  const uint8_t* src_;
  int64_t bits_;
  int64_t window_end_;
  uint64_t window_ = 0;
  int64_t held_ = 0;
};

// Stores `entry` at every index of a lookup table that begins with `code`.
template <typename Entry, size_t kSize>
constexpr void Enter(std::array<Entry, kSize>& table, Code code, Entry entry) {
  // In a table of 8192 entries, the 2-bit code 11 fills the 2048 entries from 6144 on, one for
  // each way the other 11 bits may fall.
  const size_t count = kSize >> code.length;
  std::fill_n(table.begin() + code.value * count, count, entry);
}

// Four bits hold a length of up to 15, and twelve a run of up to 4095, the value that marks an
// unknown code.
struct RunEntry {
  uint16_t length : 4;
  uint16_t run : 12;
};

constexpr uint16_t kUnknownRun = 0xFFF;

template <Color kColor>
constexpr int kLongestRunCode = kColor == kWhite ? 12 : 13;

template <Color kColor>
constexpr auto kRunTable = [] {
  std::array<RunEntry, 1 << kLongestRunCode<kColor>> table;
  // Bits that begin no code use up the full width of the lookup.
  table.fill({kLongestRunCode<kColor>, kUnknownRun});
  // Covers the terminating codes one by one, then the make-up codes in steps of a unit: 62, 63,
  // 64, 128 and so on.
  for (uint16_t run = 0; run <= kLongestMakeUp; run += run < kMakeUpUnit ? 1 : kMakeUpUnit) {
    const Code code = RunCode(kColor, run);
    Enter(table, code, RunEntry{code.length, run});
  }
  return table;
}();

enum class Mode : uint8_t { kVertical, kHorizontal, kPass, kExtension, kEndOfLine };

struct alignas(4) ModeEntry {
  Mode mode;
  uint8_t length;
  int8_t offset = 0;
};

constexpr int kModeBits = kExtensionPrefix.length;

constexpr auto kModeTable = [] {
  std::array<ModeEntry, 1 << kModeBits> table{};
  // With T.4's codes, seven 0 bits are the one index that nothing below overwrites. They are taken
  // for an end-of-line code without a look at its remaining bits.
  table.fill({Mode::kEndOfLine, kEndOfLine.length});
  Enter(table, kExtensionPrefix, ModeEntry{Mode::kExtension, kExtensionLength});
  Enter(table, kPass, ModeEntry{Mode::kPass, kPass.length});
  Enter(table, kHorizontal, ModeEntry{Mode::kHorizontal, kHorizontal.length});
  for (int8_t offset = -kMaxVerticalOffset; offset <= kMaxVerticalOffset; ++offset) {
    const Code code = kVertical[offset + kMaxVerticalOffset];
    Enter(table, code, ModeEntry{Mode::kVertical, code.length, offset});
  }
  return table;
}();

enum class RunEnd { kTerminated, kUnknownCode, kOutOfData };

// Adds the make-up codes and the terminating code of one run to `column`; an unknown code counts
// as -1. No source is long enough to overflow the sum.
template <Color kColor>
[[gnu::always_inline]] inline RunEnd Codec_FaxGetRun(CodeReader& in, int64_t& column) {
  // Make-up codes of 2560 and 2432 followed by a terminating 8 add 5000 to the column.
  while (true) {
    const RunEntry entry = kRunTable<kColor>[in.Peek(kLongestRunCode<kColor>)];
    if (!in.Take(entry.length)) return RunEnd::kOutOfData;
    if (entry.run == kUnknownRun) [[unlikely]] {
      --column;
      return RunEnd::kUnknownCode;
    }
    column += entry.run;
    if (entry.run < kMakeUpUnit) return RunEnd::kTerminated;
  }
}

// The default is the imaginary white row above the first.
struct ReferenceRow {
  // May be null only with the default `white_from`, which makes B1 and B2 return before they read
  // it.
  const uint8_t* pixels = nullptr;
  // No pixel from this column on is black, which saves searching the right margin.
  int64_t white_from = std::numeric_limits<int64_t>::min();
};

struct DecodedRow {
  int32_t end_position;
  // False only when the data ran out; a row cut short by an end-of-line code still counts as
  // complete.
  bool complete;
  // Points into the row just decoded, so that memory must stay unchanged while the next row is
  // decoded.
  ReferenceRow as_reference;
};

// Decodes one two-dimensionally coded row (T.4 4.2.1.3). Each colour has its own copy of the
// loop, which leaves the colour out of the state and helps branch prediction.
class RowDecoder2D {
 public:
  RowDecoder2D(CodeReader in, uint8_t* row, ReferenceRow reference, int32_t columns)
      : in_(in), row_(row), reference_(reference), columns_(columns) {}

  [[gnu::always_inline]] DecodedRow Decode() {
    // A call returns true only after a vertical code that ends short of the right edge, which is
    // when the opposite colour takes over.
    while (DecodeUntilColorChanges<kWhite>() && DecodeUntilColorChanges<kBlack>()) {
    }
    return {in_.position(), !out_of_data_, {row_, white_from_}};
  }

 private:
  // False when the row has ended.
  template <Color kColor>
  [[gnu::always_inline]] bool DecodeUntilColorChanges() {
    do {
      // Peeks as many bits as an end-of-line code has, though the table needs fewer, because Take
      // may remove no more than was peeked.
      const ModeEntry code = kModeTable[in_.Peek(kEndOfLine.length) >> kUnusedPeekBits];
      if (!in_.Take(code.length)) return RunOutOfData();
      if (code.mode == Mode::kVertical) [[likely]] {
        // V0 at the left edge may refer to a change in the first column itself.
        if (kColor == kWhite && a0_ == 0 && code.offset == 0) [[unlikely]]
          a0_ = -1;
        // With b1 at 12 and an offset of -2, the run ends before column 10.
        PaintTo<kColor>(B1<kColor>() + code.offset);
        return a0_ < columns_;
      }
      if (code.mode == Mode::kHorizontal) {
        // The runs count from column 0, not from the imaginary pixel before it.
        a0_ = std::max<int64_t>(a0_, 0);
        // After two runs the colour is the same as before, so this loop goes on instead of
        // returning.
        if (!PaintRun<kColor>() || !PaintRun<Opposite(kColor)>()) return RunOutOfData();
      } else if (code.mode == Mode::kPass) {
        PaintTo<kColor>(B2<kColor>());
      } else if (code.mode == Mode::kEndOfLine) {
        // Whatever is not painted yet stays as the caller filled it.
        return false;
      }
    } while (a0_ < columns_);
    return false;
  }

  template <Color kColor>
  [[gnu::always_inline]] int64_t B1() const {
    // With no black pixel from a0 on, there is no further change of either kind to find.
    if (a0_ >= reference_.white_from) return columns_;
    return FindB1(reference_.pixels, columns_, a0_, kColor);
  }

  template <Color kColor>
  [[gnu::always_inline]] int64_t B2() const {
    if (a0_ >= reference_.white_from) return columns_;
    return Codec_FaxFindB1B2(reference_.pixels, columns_, a0_, kColor).b2;
  }

  template <Color kColor>
  [[gnu::always_inline]] void PaintTo(int64_t end) {
    if constexpr (kColor == kBlack) {
      Codec_FaxFillBlack(row_, columns_, a0_, end);
      // A negative offset can move a0_ back behind black already painted, so the bound must not
      // shrink. Too high a bound costs only time; too low a one would hide black pixels from the
      // next row.
      white_from_ = std::max(white_from_, end);
    }
    a0_ = end;
  }

  template <Color kColor>
  [[gnu::always_inline]] bool PaintRun() {
    int64_t end = a0_;
    // An unknown code does not stop the row: decoding goes on from the column it left.
    if (Codec_FaxGetRun<kColor>(in_, end) == RunEnd::kOutOfData) return false;
    PaintTo<kColor>(end);
    return true;
  }

  bool RunOutOfData() {
    out_of_data_ = true;
    return false;
  }

  static constexpr int kUnusedPeekBits = kEndOfLine.length - kModeBits;

  CodeReader in_;
  uint8_t* const row_;
  const ReferenceRow reference_;
  const int64_t columns_;
  int64_t a0_ = -1;
  bool out_of_data_ = false;
  // Keeps its minimum in a row without black, which spares the next row every search.
  int64_t white_from_ = ReferenceRow().white_from;
};

// Moves past the next 1 bit, or to the end when there is none.
bool SkipThroughNextOne(const uint8_t* src, int32_t bits, int32_t* position) {
  // The source is searched like a row of pixels, in which a 1 bit is white.
  const auto one = static_cast<int32_t>(Codec_FaxFindBit(src, bits, *position, kWhite));
  *position = one < bits ? one + 1 : bits;
  return one < bits;
}

}  // namespace
}  // namespace fax

// True means that a 1 bit is left, not that an end-of-line code was found; callers compare
// positions for that. Without a 1 bit the position moves to the end.
bool Codec_FaxSkipEol(const uint8_t* src, int32_t bits, int32_t* position) {
  const int32_t start = *position;
  if (start < 0 || start >= bits || !fax::SkipThroughNextOne(src, bits, position)) return false;
  // Eleven or more zeros must precede the 1, and extra ones count as fill. From 100, a 1 at bit
  // 115 moves the position to 116, while a 1 at bit 103 leaves it at 100.
  if (*position - start < fax::kEndOfLine.length) *position = start;
  return true;
}

bool Codec_FaxSkipToAlignedRow(const uint8_t* src, int32_t bits, int32_t* position, int32_t aligned,
                               FaxAlignedEol rule) {
  int32_t end = *position;
  if (!Codec_FaxSkipEol(src, bits, &end)) {
    *position = end;
    return false;
  }
  bool taken = end != *position;
  // The code reaches back into the padding, so its zeros may be padding plus the start of a row's
  // own code, and the rule decides. From position 13, aligned to 16, an end at 27 is such a case;
  // an end at 28 leaves twelve bits behind the boundary and is taken.
  if (taken && end - aligned < fax::kEndOfLine.length) {
    taken = rule == FaxAlignedEol::kAnyBehindTheRow ||
            (rule == FaxAlignedEol::kEndingOnBoundary && end > aligned && end % 8 == 0);
  }
  *position = taken ? end : std::min(aligned, bits);
  return true;
}

bool Codec_FaxG3DecodeLine(const uint8_t* src, int32_t bits, int32_t* position, uint8_t* row,
                           int32_t columns) {
  using fax::RunEnd;
  fax::CodeReader in(src, bits, *position);
  RunEnd run_end;
  int64_t column = 0;
  do {
    run_end = fax::Codec_FaxGetRun<fax::kWhite>(in, column);
    // A row that ends in white has no black run after it.
    if (run_end != RunEnd::kTerminated || column >= columns) break;
    const int64_t start = column;
    run_end = fax::Codec_FaxGetRun<fax::kBlack>(in, column);
    if (run_end != RunEnd::kTerminated) break;
    // Painted only once the whole run is known, so a damaged black run leaves no trace.
    Codec_FaxFillBlack(row, columns, start, column);
  } while (column < columns);

  *position = in.position();
  // Resumes behind the next 1 bit, and reports success if there is one.
  if (run_end == RunEnd::kUnknownCode) return fax::SkipThroughNextOne(src, bits, position);
  return run_end == RunEnd::kTerminated;
}

bool Codec_FaxG4DecodeLine(const uint8_t* src, int32_t bits, int32_t* position, uint8_t* row,
                           const uint8_t* reference, int32_t columns) {
  // Nothing is known about the right margin of a given reference, so `columns` makes the searches
  // cover all of it.
  const auto above = reference ? fax::ReferenceRow{reference, columns} : fax::ReferenceRow{};
  const fax::DecodedRow decoded =
      fax::RowDecoder2D({src, bits, *position}, row, above, columns).Decode();
  *position = decoded.end_position;
  return decoded.complete;
}

bool Codec_FaxG4DecodeImage(void* /*context*/, const uint8_t* src, uint32_t size, int32_t* position,
                            uint8_t* dest, int32_t columns, int32_t rows, int32_t pitch) {
  const int64_t row_bytes = (int64_t{columns} + 7) / 8;
  // A pitch of 0 means rows without padding.
  const int64_t stride = pitch ? pitch : row_bytes;
  // The size limit keeps the bit count below within 32 bits.
  if (columns < 0 || rows < 0 || stride < row_bytes ||
      size > std::numeric_limits<int32_t>::max() / 8)
    return false;

  const auto bits = static_cast<int32_t>(size * 8);
  fax::ReferenceRow reference;
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* row = dest + y * stride;
    std::fill_n(row, stride, 0xFF);
    const fax::DecodedRow decoded =
        fax::RowDecoder2D({src, bits, *position}, row, reference, columns).Decode();
    *position = decoded.end_position;
    // Hands on the white margin along with the pixels, so the next row can skip searching it.
    reference = decoded.as_reference;
  }
  // Also true when the data ends early; the rows after that point stay white.
  return true;
}
