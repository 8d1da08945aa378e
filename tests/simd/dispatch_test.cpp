/*
 * Sends rows of each kind through the dispatch tables by two roads, a plain one and a SIMD one
 * that needs a compositor. The plain road is held against a reference computed in floating point,
 * within a tolerance for colour, and the SIMD road must then match the plain one byte for byte. A
 * RowCase describes a kind, makes its input, creates its compositor and dispatches it, while Rows
 * holds the buffers. Dispatch writes into the Rows it is given, so the tests keep a copy of the
 * input to compare with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "graphics/dib/cmyk.h"
#include "simd/rows/dispatch_tables.h"
#include "tests/support/simd/iso_reference.h"
#include "tests/support/simd/row_cases.h"

namespace simd_test {
namespace {

using enum KV_BlendType;

// Kinds that do not blend run once, as normal.
std::vector<KV_BlendType> TypesOf(const RowCase& c) {
  return c.blends ? DefinedBlendTypes() : std::vector{kNormal};
}

// Takes the rows by value, so the caller's input survives and can be sent down the other road.
Rows Plain(const RowCase& c, Rows rows, KV_BlendType blend) {
  c.Dispatch(rows, blend, nullptr, false);
  return rows;
}

bool SameDest(const Rows& a, const Rows& b) {
  return a.dest == b.dest && a.dest_alpha == b.dest_alpha;
}

int AlphaAt(Layout layout, const Bytes& pixels, const Bytes& row, int x) {
  return layout.alpha == Alpha::kNone  ? 255
         : layout.alpha == Alpha::kRow ? row[x]
                                       : pixels[4 * x + 3];
}

// Clears the half-open range from `from` to `to`, and does nothing for a layout without alpha.
void ClearAlpha(Layout layout, Bytes& pixels, Bytes& row, int from, int to) {
  if (layout.alpha == Alpha::kNone) return;
  for (int x = from; x < to; ++x) (layout.alpha == Alpha::kRow ? row[x] : pixels[4 * x + 3]) = 0;
}

// With whole groups that are empty, unpainted or both, if the row is wide enough.
Rows SampleRows(const RowCase& c, int width, uint32_t seed) {
  Rows rows = c.MakeRows(width, seed);
  if (width < 64) return rows;
  // In groups of 16 this gives, in turn, an empty destination, an empty one under an unpainted
  // source, an unpainted source alone, and ordinary pixels from 48 on.
  ClearAlpha(c.dest, rows.dest, rows.dest_alpha, 0, 32);
  ClearAlpha(c.src, rows.src, rows.src_alpha, 16, 48);
  // A clip of zero leaves the same pixels unpainted for sources that have no alpha.
  if (c.clipped) std::fill_n(rows.clip.begin() + 16, 32, 0);
  return rows;
}

// The channels of a destination pixel, with blue first.
Bytes DestColor(const RowCase& c, const Rows& rows, int x) {
  const uint8_t* pixel = &rows.dest[x * c.dest.bytes];
  if (c.table == Table::kRedFirst) return {pixel[2], pixel[1], pixel[0]};
  // On an ink destination each byte is a channel; otherwise the fourth byte is left out.
  return {pixel, pixel + (c.onto_ink() ? c.dest.bytes : 3)};
}

// A source pixel in those same channels, converted by itself.
Bytes SourceColor(const RowCase& c, const Rows& rows, int x) {
  if (c.table == Table::kPalette) {
    const int bit = RowCase::kBitOffset + x;
    // The highest bit of a byte comes first: bit 10 is in byte 1, shifted down by 5.
    const uint32_t entry =
        rows.palette[c.one_bit ? rows.src[bit / 8] >> (7 - bit % 8) & 1 : rows.src[x]];
    const auto byte = [entry](int n) { return static_cast<uint8_t>(entry >> 8 * n); };
    // An ink entry keeps its first channel in the highest byte, whereas a colour entry has blue in
    // the lowest.
    return c.cmyk_palette ? Bytes{byte(3), byte(2), byte(1), byte(0)}
                          : Bytes{byte(0), byte(1), byte(2)};
  }
  const uint8_t* p = &rows.src[x * c.src.bytes];
  Bytes color = c.transform() ? TranslatePixel(c.transform(), p) : Bytes(p, p + c.src.bytes);
  if (c.table == Table::kCmyk2Rgb)
    Codec_CmykToRgb(p[0], p[1], p[2], p[3], &color[2], &color[1], &color[0]);
  // Drops a trailing byte that is not a channel of the destination, such as alpha.
  color.resize(c.onto_ink() ? c.dest.bytes : 3);
  return color;
}

Layer ToLayer(const Bytes& color, int alpha) {
  Layer layer{Color(color.size()), alpha / 255.0};
  for (size_t c = 0; c < color.size(); ++c) layer.color[c] = color[c] / 255.0;
  return layer;
}

// Whether an empty destination pixel takes the source's colour where nothing is painted.
bool TakesInvisibleColor(const RowCase& c) {
  // Without source alpha just the blending kinds do this. With an alpha row, ink destinations do
  // not, apart from the two tables named below.
  if (c.src.alpha == Alpha::kNone) return c.blends;
  return c.src.alpha == Alpha::kInPixel || !c.onto_ink() || c.table == Table::kNcomp ||
         c.table == Table::kPalette;
}

void CheckPixel(const RowCase& c, KV_BlendType blend, const Rows& before, const Rows& after,
                int x) {
  const Bytes source = SourceColor(c, before, x), backdrop = DestColor(c, before, x),
              result = DestColor(c, after, x);
  // Truncated as an integer, since the rows carry coverage in whole steps of 1/255.
  const int coverage =
      AlphaAt(c.src, before.src, before.src_alpha, x) * (c.clipped ? before.clip[x] : 255) / 255;
  const int backdrop_alpha = AlphaAt(c.dest, before.dest, before.dest_alpha, x);
  const int alpha = AlphaAt(c.dest, after.dest, after.dest_alpha, x);

  const Layer exact = IsoComposite(blend, ToLayer(backdrop, backdrop_alpha),
                                   ToLayer(source, coverage), c.onto_ink());
  // The union of two alphas subtracts a truncated product, so it rounds up: 128 over 128 is 256 -
  // 64 = 192, against an exact 191.75. The small term stops floating-point noise from lifting a
  // whole number to the next.
  ASSERT_EQ(alpha, std::ceil(255 * exact.alpha - 1e-6)) << "pixel " << x;
  // Colours are compared after scaling by alpha, so an error in a nearly transparent pixel weighs
  // little. Non-separable types get more room.
  const double tolerance = KV_IsSeparableBlend(blend) ? 4 : 11;
  for (size_t i = 0; i < result.size(); ++i)
    ASSERT_NEAR(result[i] * alpha / 255.0, 255 * exact.color[i], tolerance) << "pixel " << x;

  // No tolerance applies at the extremes: an empty backdrop yields the source's bytes, and an
  // unpainted pixel keeps its own.
  if (backdrop_alpha == 0 && (coverage != 0 || TakesInvisibleColor(c))) {
    ASSERT_EQ(result, source) << "pixel " << x;
  } else if (coverage == 0) {
    ASSERT_EQ(result, backdrop) << "pixel " << x;
  }
  if (!c.onto_ink() && c.dest.bytes == 4 && c.dest.alpha == Alpha::kNone) {
    // An unblended, unclipped 4-byte copy carries the source's fourth byte along; other kinds keep
    // the destination's.
    const bool block_copy = c.table == Table::kRgb && c.src.bytes == 4 &&
                            c.src.alpha == Alpha::kNone && !c.blends && !c.clipped;
    ASSERT_EQ(after.dest[4 * x + 3], (block_copy ? before.src : before.dest)[4 * x + 3]);
  }
}

TEST(Dispatch, TablesHoldEveryKindAndNothingElse) {
  std::set<const void*> kinds;
  size_t empty = 0;
  const auto count = [&](const auto&... tables) {
    (std::ranges::for_each(tables,
                           [&](auto entry) {
                             // The tables hold different function types, so entries are compared
                             // as plain addresses. A function in several slots counts once.
                             if (entry) kinds.insert(reinterpret_cast<const void*>(entry));
                             empty += !entry;
                           }),
     ...);
  };
  count(KVDIB_RowTable_RgbByteOrder, KVDIB_RowTable_Rgb, KVDIB_RowTable_Rgb_Transform,
        KVDIB_RowTable_Rgb2Cmyk_Transform, KVDIB_RowTable_Cmyk2Rgb, KVDIB_RowTable_Cmyk,
        KVDIB_RowTable_Cmyk2Rgb_Transform, KVDIB_RowTable_Cmyk_Transform, KVDIB_RowTable_Ncomp,
        KVDIB_RowTable_Palette);
  EXPECT_EQ(kinds.size(), 94u);
  EXPECT_EQ(empty, 11u);
}

TEST(Dispatch, PlainRoadFollowsTheStandard) {
  uint32_t seed = 0;
  for (const RowCase& c : AllRowCases()) {
    for (const KV_BlendType blend : TypesOf(c)) {
      SCOPED_TRACE(c.Name() + ", type " + std::to_string(int(blend)));
      // Wide enough, once, for a conversion to be made in several runs.
      const Rows before = c.MakeRows(c.blends ? 24 : 300, ++seed), after = Plain(c, before, blend);
      // These rows are left unchanged for non-separable types.
      if (c.table == Table::kNcomp && !KV_IsSeparableBlend(blend)) {
        ASSERT_TRUE(SameDest(after, before));
        continue;
      }
      for (int x = 0; x < before.width; ++x)
        ASSERT_NO_FATAL_FAILURE(CheckPixel(c, blend, before, after, x));
    }
  }
}

TEST(Dispatch, SimdRoadGivesTheBytesOfThePlainOne) {
  uint32_t seed = 0;
  for (const RowCase& c : AllRowCases()) {
    if (c.factory() == kNoCompositor) continue;
    for (const KV_BlendType blend : TypesOf(c)) {
      // Widths on either side of one group and of five; those from 79 up also hold the cleared
      // groups of SampleRows.
      for (const int width : {1, 15, 16, 17, 79, 80, 81}) {
        const auto context = c.NewCompositor(blend, width);
        ASSERT_TRUE(context) << c.Name();
        Rows rows = SampleRows(c, width, ++seed);
        const Rows plain = Plain(c, rows, blend);
        c.Dispatch(rows, blend, context.get(), true);
        ASSERT_EQ(std::tie(rows.dest, rows.dest_alpha), std::tie(plain.dest, plain.dest_alpha))
            << c.Name() << ", type " << int(blend) << ", width " << width;
      }
    }
  }
}

// The same kind of row with its optional rows present or not. Each keeps the compositor of `c`.
std::vector<RowCase> Variants(const RowCase& c) {
  std::vector<RowCase> variants = {c};
  RowCase toggled = c;
  toggled.clipped = !c.clipped;
  variants.push_back(toggled);
  if (c.table == Table::kPalette && !c.one_bit) {
    for (RowCase v : {c, toggled}) {
      v.src.alpha = v.src.alpha == Alpha::kRow ? Alpha::kNone : Alpha::kRow;
      variants.push_back(v);
    }
  }
  // Toggling a row can select another factory. `c` itself stays, so the list is never empty.
  std::erase_if(variants, [&c](const RowCase& v) { return v.factory() != c.factory(); });
  return variants;
}

// One object, not in place, through rows that bring a clip or a source alpha row and rows that
// do not, in turn.
TEST(Dispatch, RowsWithAndWithoutOptionalRowsShareACompositor) {
  constexpr int kWidth = 37;
  uint32_t seed = 0;
  size_t alternating = 0;
  for (const RowCase& c : AllRowCases()) {
    if (c.factory() == kNoCompositor) continue;
    const std::vector<RowCase> variants = Variants(c);
    if (variants.size() < 2) continue;
    ++alternating;
    const KV_BlendType blend = c.blends ? kMultiply : kNormal;
    const auto context = c.NewCompositor(blend, kWidth);
    ASSERT_TRUE(context) << c.Name();
    // Taken modulo the number of variants. With four, each is used at least twice and follows
    // different predecessors; with two, the turns become 0, 1, 0, 1, 0, 1, 1, 0, 0.
    for (const int turn : {0, 1, 0, 3, 2, 1, 3, 0, 2}) {
      const RowCase& v = variants[static_cast<size_t>(turn) % variants.size()];
      Rows rows = v.MakeRows(kWidth, ++seed);
      const Rows plain = Plain(v, rows, blend);
      v.Dispatch(rows, blend, context.get(), true);
      ASSERT_TRUE(SameDest(rows, plain)) << c.Name() << " then " << v.Name() << ", turn " << turn;
    }
  }
  // Guards against a test that passes because it found nothing to alternate.
  EXPECT_GT(alternating, 0u);
}

// Without a compositor a row on the SIMD road is lost, which shows the road that was taken.
TEST(Dispatch, OnlyKindsWithACompositorHeedTheFlag) {
  for (const RowCase& c : AllRowCases()) {
    const KV_BlendType blend = c.blends ? kMultiply : kNormal;
    Rows rows = c.MakeRows(20, 1);
    const Rows expected = c.factory() == kNoCompositor ? Plain(c, rows, blend) : rows;
    c.Dispatch(rows, blend, nullptr, true);
    EXPECT_TRUE(SameDest(rows, expected)) << c.Name();
  }
}

TEST(Dispatch, RowsWithoutWidthAreLeftAlone) {
  for (const RowCase& c : AllRowCases()) {
    // The buffers are made for one pixel, so a stray write would show.
    const Rows before = c.MakeRows(1, 1);
    Rows rows = before;
    for (const int width : {0, -1}) {
      rows.width = width;
      c.Dispatch(rows, kNormal, nullptr, false);
      c.Dispatch(rows, kNormal, c.NewCompositor(kNormal, width).get(), true);
    }
    EXPECT_TRUE(SameDest(rows, before)) << c.Name();
  }
}

TEST(Dispatch, UndefinedTypesHaveAPlainMeaningButNoKernel) {
  for (const RowCase& c : AllRowCases()) {
    if (!c.blends) continue;
    const Rows before = c.MakeRows(16, 1), normal = Plain(c, before, kNormal);
    for (const int type : {-1, 14, 20, 25, 1000}) {
      SCOPED_TRACE(c.Name() + ", type " + std::to_string(type));
      const KV_BlendType blend{type};
      // Plain code treats types below 21 as normal, and the higher ones leave a destination
      // without alpha unchanged.
      if (type < 21 || c.dest.alpha == Alpha::kNone) {
        EXPECT_TRUE(SameDest(Plain(c, before, blend), type < 21 ? normal : before));
      }
      if (c.factory() == kNoCompositor) continue;
      // A negative type selects the NoBlend kernel, where the family has one.
      const bool no_blend =
          type < 0 && (c.src.alpha == Alpha::kNone ? c.clipped : c.dest.alpha == Alpha::kNone);
      RowCase unblended = c;
      unblended.blends = false;
      Rows rows = before;
      c.Dispatch(rows, blend, c.NewCompositor(blend, rows.width).get(), true);
      // Where there is no kernel, the row must stay untouched.
      EXPECT_TRUE(SameDest(rows, no_blend ? Plain(unblended, before, kNormal) : before));
    }
  }
}

TEST(Dispatch, ArithmeticTruncatesAtEachStep) {
  const RowCase c{Table::kRgb, {4, Alpha::kInPixel}, {4, Alpha::kInPixel}, true};
  Rows rows = c.MakeRows(3, 1);
  rows.src = {255, 76, 0, 128, 255, 76, 0, 128, 200, 200, 200, 255};
  rows.dest = {0, 0, 100, 255, 0, 0, 100, 128, 0, 0, 0, 1};
  // In the second pixel the alpha becomes 192 and the source's share 128 * 255 / 192 = 170, so
  // green is 76 * 170 / 255 = 50.
  EXPECT_EQ(Plain(c, rows, kNormal).dest,
            (Bytes{128, 38, 49, 255, 170, 50, 33, 192, 200, 200, 200, 255}));
  // Green in the second pixel shows the steps: 76 * 127 / 255 gives 37, then 37 * 170 / 255 gives
  // 24. A single truncation at the end would give 25.
  EXPECT_EQ(Plain(c, rows, kMultiply).dest,
            (Bytes{0, 0, 49, 255, 84, 24, 33, 192, 199, 199, 199, 255}));
}

}  // namespace
}  // namespace simd_test
