/*
 * Paints a text region: it reads strips of symbol instances and composes each symbol onto a
 * bitmap. TextPainter sees the coding only through InstanceSource, so DecodeArith and
 * DecodeHuffman differ just in the source they hand to Decode, which a caller with its own source
 * can also use. Positions build on those of earlier strips and instances, so the values must be
 * read in coding order. A failure discards the whole region.
 */
#include "jbig2/text_region.h"

#include <algorithm>

namespace {

using jbig2::Corner;

// A few bytes can ask for 2^32 instances, so each is paid for as a small glyph at least, whatever
// it draws: decoding an instance's values takes about as long as drawing that many pixels.
constexpr int64_t kMinInstanceArea = 256;

// Coordinates wrap at 32 bits.
int32_t Wrap(int64_t coordinate) { return static_cast<int32_t>(coordinate); }

// One run of 6.4.5.
class TextPainter {
 public:
  TextPainter(const CJBig2_TextRegionDecoder& parameters, jbig2::InstanceSource& source,
              CJBig2_Bitmap& region)
      : p_(parameters), source_(source), region_(region) {}

  bool PaintStrips() {
    const int64_t SBSTRIPS = 1 << p_.LOGSBSTRIPS;
    const auto initial_t = source_.Read(jbig2::kDT);
    if (!initial_t) return false;
    // T moves in units of the strip size, and the initial value is negated. With LOGSBSTRIPS 2, an
    // initial value of 3 gives -12, and a following step of 5 moves the strip to 8.
    strip_t_ = Wrap(-(*initial_t * SBSTRIPS));
    int32_t first_s = 0;
    while (!IsComplete()) {
      const auto dt = source_.Read(jbig2::kDT);
      const auto dfs = dt ? source_.Read(jbig2::kFS) : std::nullopt;
      if (!dfs) return false;
      strip_t_ = Wrap(strip_t_ + *dt * SBSTRIPS);
      // The first S of a strip builds on that of the strip before, not on where that strip ended,
      // so first_s is kept apart from current_s_.
      current_s_ = first_s = Wrap(int64_t{first_s} + *dfs);
      if (!PaintStrip()) return false;
    }
    return true;
  }

 private:
  bool IsComplete() const { return instances_ >= p_.SBNUMINSTANCES; }

  bool PaintStrip() {
    for (;;) {
      if (!PaintInstance()) return false;
      int32_t step = 0;
      const JBig2_ValueResult result = source_.ReadNextS(step);
      // Out-of-band is the regular end of a strip; missing data fails the region.
      if (result != JBig2_ValueResult::kValue) return result == JBig2_ValueResult::kOutOfBand;
      // A Huffman-coded strip runs to its end, which the end of the data bounds.
      if (IsComplete() && !source_.IsHuffman()) return true;
      current_s_ = Wrap(int64_t{current_s_} + p_.SBDSOFFSET + step);
    }
  }

  bool PaintInstance() {
    const int32_t t = Wrap(int64_t{strip_t_} + source_.ReadT(p_.LOGSBSTRIPS));
    const auto id = source_.ReadSymbolId();
    if (!id) return false;
    if (*id >= p_.SBSYMS.size()) {
      if (!source_.IsHuffman()) {
        p_.module->ReportError(
            "text region decoding procedure (arith): symbol id out of range.(%d/%d)",
            static_cast<int>(*id), static_cast<int>(p_.SBSYMS.size()));
      }
      return false;
    }
    // An empty optional means a failed read, which differs from one that holds false. Without
    // SBREFINE nothing is read and the instance is placed as it is.
    const auto is_refined = p_.SBREFINE ? source_.ReadIsRefined() : false;
    if (!is_refined) return false;

    const CJBig2_Bitmap* symbol = p_.SBSYMS[*id];
    // Huffman coding passes over a symbol that has no bitmap.
    if (!symbol) return source_.IsHuffman() && !*is_refined;
    if (!*is_refined) return Place(*symbol, t);
    const auto refined = Refine(*symbol);
    return refined && Place(*refined, t);
  }

  // 6.4.11.
  std::optional<CJBig2_Bitmap> Refine(const CJBig2_Bitmap& symbol) {
    int64_t RDW = 0, RDH = 0, RDX = 0, RDY = 0;
    const auto read = [&](jbig2::InstanceField field, int64_t& value) {
      const auto number = source_.Read(field);
      value = number.value_or(0);
      return number.has_value();
    };
    if (!read(jbig2::kRDW, RDW) || !read(jbig2::kRDH, RDH) || !read(jbig2::kRDX, RDX) ||
        !read(jbig2::kRDY, RDY)) {
      return std::nullopt;
    }
    // The deltas are relative to the symbol: RDW = 3 and RDH = -1 turn 10 by 12 into 13 by 11. The
    // sums are 64-bit, so the range check sees them unwrapped.
    const int64_t width = symbol.width() + RDW, height = symbol.height() + RDH;
    if (std::min(width, height) < 0 || std::max(width, height) > INT32_MAX) {
      p_.module->ReportError("text region decoding procedure (%s): Invalid RDWI or RDHI value.",
                             source_.Name());
      return std::nullopt;
    }
    if (!p_.budget->PayForBitmap(width, height)) return std::nullopt;
    // The shift rounds down for negative deltas too: an RDW of -3 contributes -2, where a division
    // would give -1.
    return source_.Refine({.module = p_.module,
                           .GRW = static_cast<int32_t>(width),
                           .GRH = static_cast<int32_t>(height),
                           .GRTEMPLATE = p_.SBRTEMPLATE,
                           .GRREFERENCE = symbol,
                           .GRREFERENCEDX = (RDW >> 1) + RDX,
                           .GRREFERENCEDY = (RDH >> 1) + RDY});
  }

  // Whichever the reference corner, an instance covers S from the current value on and leaves it
  // on its last pixel. The corner only decides on which side of T the instance lies.
  bool Place(const CJBig2_Bitmap& symbol, int32_t t) {
    const int64_t width = symbol.width(), height = symbol.height();
    // No more than the region's size is charged: a symbol of 1000 by 10 on a region of 200 by 50
    // costs 2000. One of 8 by 12 has an area of 96 and is charged as 256.
    if (!Spend(std::min<int64_t>(width, p_.SBW) * std::min<int64_t>(height, p_.SBH))) return false;
    if (p_.TRANSPOSED) {
      const bool right = p_.REFCORNER == Corner::kBottomRight || p_.REFCORNER == Corner::kTopRight;
      symbol.Compose(region_, right ? t - width + 1 : t, current_s_, p_.SBCOMBOP);
    } else {
      const bool top = p_.REFCORNER == Corner::kTopLeft || p_.REFCORNER == Corner::kTopRight;
      // At T = 50, a symbol 10 high covers rows 50 to 59 with a top corner and rows 41 to 50 with
      // a bottom one.
      symbol.Compose(region_, current_s_, top ? t : t - height + 1, p_.SBCOMBOP);
    }
    // A symbol 8 wide placed at S = 100 covers 100 to 107 and leaves S at 107, from where the next
    // distance counts.
    current_s_ = Wrap(current_s_ + (p_.TRANSPOSED ? height : width) - 1);
    ++instances_;
    return true;
  }

  bool Spend(int64_t area) { return p_.budget->Spend(std::max(area, kMinInstanceArea)); }

  const CJBig2_TextRegionDecoder& p_;
  jbig2::InstanceSource& source_;
  CJBig2_Bitmap& region_;
  // Can pass SBNUMINSTANCES with Huffman coding, where the count ends the loop only between
  // strips.
  uint64_t instances_ = 0;
  int32_t strip_t_ = 0;
  int32_t current_s_ = 0;
};

}  // namespace

std::optional<CJBig2_Bitmap> CJBig2_TextRegionDecoder::DecodeArith(
    CJBig2_MQDecoder& mq, std::span<JBig2_MQContext> refinement_contexts) const {
  jbig2::ArithInstanceSource source(module, mq, refinement_contexts);
  // The length of an ID is derived from the number of symbols, so SBSYMS must be set before the
  // call.
  if (!source.Init(jbig2::CodeLength(SBSYMS.size()))) return std::nullopt;
  return Decode(source);
}

std::optional<CJBig2_Bitmap> CJBig2_TextRegionDecoder::DecodeHuffman(
    CJBig2_DataReader& reader, const jbig2::InstanceCodes& codes,
    std::span<JBig2_MQContext> refinement_contexts) const {
  jbig2::HuffmanInstanceSource source(module, budget, jbig2::kTextProcedure, reader, codes,
                                      refinement_contexts);
  return Decode(source);
}

std::optional<CJBig2_Bitmap> CJBig2_TextRegionDecoder::Decode(jbig2::InstanceSource& source) const {
  auto region = CJBig2_Bitmap::Create(module, SBW, SBH);
  if (!region) return std::nullopt;
  // The default pixel goes in first, because SBCOMBOP combines the symbols with what is already
  // there.
  region->Fill(SBDEFPIXEL);
  if (!TextPainter(*this, source, *region).PaintStrips()) return std::nullopt;
  return region;
}
