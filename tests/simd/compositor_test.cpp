// The compositors that no dispatcher reaches are held against the plain ARGB routine, given the
// same picture as ARGB pixels.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <functional>
#include <limits>

#include "graphics/dib/cmyk.h"
#include "graphics/dib/dib_format.h"
#include "simd/compositors/factories.h"
#include "simd/compositors/row_entries.h"
#include "simd/rows/rgb_rows.h"
#include "tests/support/core/allocation.h"
#include "tests/support/simd/row_cases.h"

namespace simd_test {
namespace {

using enum KV_BlendType;
using Pixel = std::array<uint8_t, 4>;  // Blue, green, red, alpha.
using Context = CKVHAL_SIMDContext;

// One-bit sources start at this bit, so their first pixel lies inside a byte. Byte sources are
// handed the same offset, but IndexAt reads them from column 0, so they are expected to ignore it.
constexpr int kBitOffset = 3;

// A destination, by the places in its pixel of blue, green and red.
struct Target {
  // Zero for a mask, which has no colour bytes and lives in the alpha row alone.
  int bytes;
  std::array<int, 3> places;
  Alpha alpha = Alpha::kNone;

  bool is_gray() const { return bytes == 1; }
};

// Gray gives its one byte as the place of all three channels, so At reads it back as a pixel with
// equal blue, green and red.
constexpr Target kGray{1, {0, 0, 0}}, kGraya{1, {0, 0, 0}, Alpha::kRow};
constexpr Target kMask{0, {}, Alpha::kRow};
// The fourth byte of the two 4-byte targets here is neither colour nor alpha. Set leaves it alone,
// so a compositor that changes it fails the comparison unless the test expects that, as the
// rectangle test does.
constexpr Target kBgr{3, {0, 1, 2}}, kBgrx{4, {0, 1, 2}}, kRgb{3, {2, 1, 0}}, kRgbx{4, {2, 1, 0}};
constexpr Target kBgra{4, {0, 1, 2}, Alpha::kInPixel}, kRgba{4, {2, 1, 0}, Alpha::kInPixel};
constexpr Target kBgrAndAlpha{3, {0, 1, 2}, Alpha::kRow};

// One destination row, with an alpha plane beside it where the target asks for Alpha::kRow. The
// compositor writes into one copy through row(), while Paint works out the expected result in
// another, pixel by pixel.
struct Canvas {
  Canvas(Target target, int width, uint32_t seed)
      : target(target),
        width(width),
        pixels(Levels(width * target.bytes, seed)),
        alpha(Levels(target.alpha == Alpha::kRow ? width : 0, seed + 1)) {}

  // For a mask the alpha plane is the destination itself, so it is what the compositor gets as its
  // row.
  uint8_t* row() { return target.bytes ? pixels.data() : alpha.data(); }

  // Channels the target lacks get fixed values: black for a mask, and alpha 255 where there is no
  // alpha, so that the ARGB routine sees an opaque backdrop.
  Pixel At(int x) const {
    Pixel pixel = {0, 0, 0, 255};
    for (int c = 0; c < 3 && target.bytes; ++c)
      pixel[c] = pixels[x * target.bytes + target.places[c]];
    // An empty plane here means that alpha sits in the pixel's fourth byte.
    if (target.alpha != Alpha::kNone) pixel[3] = alpha.empty() ? pixels[4 * x + 3] : alpha[x];
    return pixel;
  }

  // The reverse of At. On gray the three channels write the same byte and the last one, red,
  // stays, so a gray pixel has to come with equal channels.
  void Set(int x, Pixel pixel) {
    for (int c = 0; c < 3 && target.bytes; ++c)
      pixels[x * target.bytes + target.places[c]] = pixel[c];
    if (target.alpha != Alpha::kNone) (alpha.empty() ? pixels[4 * x + 3] : alpha[x]) = pixel[3];
  }

  // `stains` is whether an empty pixel takes the colour of an invisible source.
  void Paint(int x, Pixel source, KV_BlendType blend, const Bytes& clip, bool stains) {
    // The clip scales the alpha and truncates: alpha 200 under clip 128 gives 25600 / 255, stored
    // as 100.
    if (!clip.empty()) source[3] = static_cast<uint8_t>(source[3] * clip[x] / 255);
    // The ARGB routine would give an empty pixel the source's colour even at alpha 0, so
    // compositors that leave such pixels alone need this early return.
    if (source[3] == 0 && !stains) return;
    Pixel pixel = At(x);
    KVDIB_CompositeRow_Argb2Argb(pixel.data(), source.data(), 1, blend, nullptr, nullptr, nullptr);
    Set(x, pixel);
  }

  // Ends a row after its setup call has succeeded. Colour with a separate alpha plane needs the
  // output call that takes both rows. A mask also has an alpha plane, but there it is the sole
  // row, hence the test of `bytes`.
  bool Finish(Context& context) {
    if (!context.Run()) return false;
    if (target.bytes && !alpha.empty()) return context.OutputRowWithAlpha(row(), alpha.data());
    return context.OutputRow(row());
  }

  // Whole buffers are compared, so bytes that belong to no channel count as well.
  bool operator==(const Canvas& other) const {
    return pixels == other.pixels && alpha == other.alpha;
  }
  // GoogleTest finds this by argument-dependent lookup and prints both buffers when a comparison
  // fails.
  friend void PrintTo(const Canvas& canvas, std::ostream* out) {
    *out << testing::PrintToString(canvas.pixels) << testing::PrintToString(canvas.alpha);
  }

  Target target;
  int width;
  Bytes pixels;
  Bytes alpha;
};

// One row to composite. `canvas` and `expected` start as equal copies; the callback runs the
// compositor on the first and paints the second, and ForEachRow compares them afterwards. The
// context is a reference because several rows share it.
struct Trial {
  Context& context;
  KV_BlendType blend;
  Canvas canvas;
  Canvas expected;
  Bytes clip;       // Empty in some rows.
  Bytes src_alpha;  // Likewise.
  uint32_t seed;

  int width() const { return canvas.width; }
};

// Runs rows with and without a clip and a source alpha row through one object, for each blend type
// and for widths with and without padding.
void ForEachRow(Factory factory, Target target, int src_bytes, void* transform,
                const std::function<void(Trial&)>& composite) {
  uint32_t seed = 0;
  // Each blend type and width gets one compositor, which then serves four rows.
  for (const KV_BlendType blend : DefinedBlendTypes()) {
    // 32 pixels are two full groups of 16, while 37 leave 5 over for a padded third group.
    for (const int width : {32, 37}) {
      const auto context = NewCompositor(factory, blend, width, src_bytes, target.bytes, transform);
      ASSERT_TRUE(context) << "factory " << factory;
      // Bit 1 stands for a clip and bit 2 for a source alpha row. The order drops each of them
      // after a row that had it: 3 to 1 loses the alpha row and 1 to 2 loses the clip. A
      // compositor that kept an old optional row would show it here.
      for (const int rows : {0, 3, 1, 2}) {
        // A row uses the seeds from `seed` to `seed + 4`, so a step of 8 keeps the buffers of
        // different rows on different seeds.
        seed += 8;
        const Canvas canvas(target, width, seed);
        Trial trial{*context,
                    blend,
                    canvas,
                    canvas,
                    Levels(rows & 1 ? width : 0, seed + 2),
                    Levels(rows & 2 ? width : 0, seed + 3),
                    seed + 4};
        composite(trial);
        // A mismatch leaves ForEachRow at once, but not the test that called it, which goes on
        // with its next case.
        ASSERT_EQ(trial.canvas, trial.expected)
            << "factory " << factory << ", type " << int(blend) << ", rows " << rows;
      }
    }
  }
}

Pixel GrayPixel(uint8_t gray, uint8_t alpha) { return {gray, gray, gray, alpha}; }

// The gray a source pixel stands for: the first byte of the transform's output if there is one,
// otherwise the RGB value, which CMYK reaches by conversion. The fourth byte is read here for CMYK
// alone, because RGB pixels may have three bytes.
uint8_t GrayOf(const uint8_t* pixel, bool cmyk, void* transform) {
  if (transform) return TranslatePixel(transform, pixel)[0];
  uint8_t blue = pixel[0], green = pixel[1], red = pixel[2];
  if (cmyk) Codec_CmykToRgb(pixel[0], pixel[1], pixel[2], pixel[3], &red, &green, &blue);
  return KV_RgbToGray(red, green, blue);
}

// The other tests rest on this. A null sample would silently repeat the case without a transform,
// and one that changed nothing could not show that a compositor had skipped it.
TEST(Compositors, SampleTransformsExistAndChangeColours) {
  const Transforms& t = SampleTransforms();
  const Bytes pixel = {40, 90, 200, 0};
  for (void* transform : {t.rgb_to_rgb, t.rgb_to_cmyk, t.rgb_to_gray, t.cmyk_to_rgb, t.cmyk_to_cmyk,
                          t.cmyk_to_gray}) {
    ASSERT_TRUE(transform);
    EXPECT_NE(TranslatePixel(transform, pixel.data()), pixel);
  }
}

TEST(Compositors, GrayIsArgbWithEqualChannels) {
  const struct {
    Factory factory;
    Target target;
    int src_bytes;
  } cases[] = {{kArgb2Gray, kGray, 4},  {kArgb2Graya, kGraya, 4}, {kRgb2Gray, kGray, 3},
               {kRgb2Gray, kGray, 4},   {kRgb2Graya, kGraya, 3},  {kRgb2Graya, kGraya, 4},
               {kCmyka2Gray, kGray, 4}, {kCmyka2Graya, kGraya, 4}};
  // Each case runs twice, without and with a transform to gray that suits its source.
  for (const auto& c : cases) {
    const bool cmyk = c.factory == kCmyka2Gray || c.factory == kCmyka2Graya;
    const bool argb = c.factory == kArgb2Gray || c.factory == kArgb2Graya;
    for (void* transform : {static_cast<void*>(nullptr), cmyk ? SampleTransforms().cmyk_to_gray
                                                              : SampleTransforms().rgb_to_gray}) {
      ForEachRow(c.factory, c.target, c.src_bytes, transform, [&](Trial& t) {
        const Bytes src = Levels(t.width() * c.src_bytes, t.seed);
        const uint8_t *clip = OrNull(t.clip), *alpha_row = OrNull(t.src_alpha);
        uint8_t* dest = t.canvas.row();
        // The entry point follows from the destination and source: gray with an alpha plane takes
        // the call that accepts that plane, and plain gray takes the one that fits its source
        // format.
        EXPECT_TRUE(c.factory == kArgb2Gray
                        ? KVHAL_CompositeArgbRow(&t.context, src.data(), dest, clip, alpha_row)
                    : c.factory == kRgb2Gray
                        ? KVHAL_CompositeRowClip(&t.context, src.data(), dest, clip)
                    : c.factory == kCmyka2Gray
                        ? KVHAL_CompositeArgbToRgbRow(&t.context, src.data(), dest, clip, alpha_row)
                        : KVHAL_CompositeArgbRowAlphaPlane(&t.context, src.data(), dest, clip,
                                                           t.canvas.alpha.data(), alpha_row));
        for (int x = 0; x < t.width(); ++x) {
          const uint8_t* pixel = &src[x * c.src_bytes];
          // An alpha row takes precedence over the alpha byte of an ARGB pixel, and CMYK without a
          // row is opaque. RGB is opaque in all rows: kRgb2Graya is handed the alpha row as well,
          // but must ignore it.
          const uint8_t alpha = alpha_row && (argb || cmyk) ? alpha_row[x] : argb ? pixel[3] : 255;
          t.expected.Paint(x, GrayPixel(GrayOf(pixel, cmyk, transform), alpha), t.blend, t.clip,
                           false);
        }
      });
    }
  }
}

// Colour plays no part here, so the expected row is painted in black and Set keeps nothing but the
// alpha.
TEST(Compositors, AMaskIsTheAlphaOfArgb) {
  for (const Factory factory : {kCmyka2Mask, kArgb2Mask, kRgba2Mask, kRgb2Mask}) {
    ForEachRow(factory, kMask, 0, nullptr, [factory](Trial& t) {
      const Bytes argb = Levels(t.width() * 4, t.seed);
      // ARGB brings its alpha inside 4-byte pixels. The others take a row of alpha, which is null
      // in half of the trials.
      const uint8_t* src = factory == kArgb2Mask ? argb.data() : OrNull(t.src_alpha);
      // This compositor has no source row at all; the clip alone decides what reaches the mask.
      if (factory == kRgb2Mask) {
        EXPECT_TRUE(t.context.SetupRgbToMaskRow(t.canvas.row(), OrNull(t.clip)) &&
                    t.canvas.Finish(t.context));
      } else {
        EXPECT_TRUE(KVHAL_CompositeRowClip(&t.context, src, t.canvas.row(), OrNull(t.clip)));
      }
      for (int x = 0; x < t.width(); ++x) {
        // A missing source row counts as opaque.
        const uint8_t alpha =
            factory == kRgb2Mask || !src ? 255 : src[factory == kArgb2Mask ? 4 * x + 3 : x];
        t.expected.Paint(x, GrayPixel(0, alpha), kNormal, t.clip, false);
      }
    });
  }
}

// A pair of classes, for sources of one bit and of one byte a pixel.
struct Twins {
  Factory bit;
  Factory byte;
  Target target;
};

Bytes Indices(bool bits, int width, uint32_t seed) {
  // The offset counts towards the length: 3 + 37 bits need 5 bytes, and so do 3 + 32.
  return Levels(bits ? (kBitOffset + width + 7) / 8 : width, seed);
}

int IndexAt(bool bits, const Bytes& row, int x) {
  return bits ? KV_GetBit(row.data(), kBitOffset + x) : row[x];
}

// Composites one colour through a mask and expects the result of ARGB pixels of that colour, with
// the mask as their alpha. SetupMaskRow gets both a gray level and a colour, and the destination
// determines which of them shows.
void PaintThroughMask(Trial& t, bool bits) {
  Bytes mask = Indices(bits, t.width(), t.seed);
  mask.back() |= 0x80;  // Wholly unpainted groups have a test of their own.
  // The source alpha row is not passed on. Its presence merely switches the constant alpha between
  // 255 and 170.
  const uint8_t alpha = t.src_alpha.empty() ? 255 : 170, gray = 99, red = 220, green = 130,
                blue = 15;
  EXPECT_TRUE(t.context.SetupMaskRow(mask.data(), t.canvas.row(), OrNull(t.clip),
                                     OrNull(t.canvas.alpha), gray, alpha, kBitOffset, red, green,
                                     blue) &&
              t.canvas.Finish(t.context));
  const bool onto_color = t.canvas.target.bytes >= 3;
  for (int x = 0; x < t.width(); ++x) {
    // A set bit counts as full level 255, while a byte is the level itself.
    const int level = IndexAt(bits, mask, x) * (bits ? 255 : 1);
    // Three factors are multiplied before one division, since truncating twice gives other
    // results. Alpha 170, level 100 and clip 200 make 3400000 / 65025 = 52, whereas dividing by
    // 255 after each product would give 66 and then 51.
    const auto coverage =
        static_cast<uint8_t>(alpha * level * (t.clip.empty() ? 255 : t.clip[x]) / 65025);
    // Coverage already includes the clip, so Paint gets none. Gray and mask destinations ignore
    // the blend type. A byte mask colours an empty pixel even at level 0, but a bit mask does so
    // for set bits alone, for instance where the clip is 0.
    t.expected.Paint(x, onto_color ? Pixel{blue, green, red, coverage} : GrayPixel(gray, coverage),
                     onto_color ? t.blend : kNormal, {}, !bits || level != 0);
  }
}

TEST(Compositors, AMaskSourceIsARowOfOneColour) {
  const Twins cases[] = {{kBitMask2Gray, kByteMask2Gray, kGray},
                         {kBitMask2Graya, kByteMask2Graya, kGraya},
                         {kBitMask2Mask, kByteMask2Mask, kMask},
                         {kBitMask2Argb, kByteMask2Argb, kBgra},
                         {kBitMask2ArgbRedFirst, kByteMask2ArgbRedFirst, kRgba},
                         {kBitMask2Rgb, kByteMask2Rgb, kBgr},
                         {kBitMask2Rgb, kByteMask2Rgb, kBgrx},
                         {kBitMask2RgbRedFirst, kByteMask2RgbRedFirst, kRgb},
                         {kBitMask2RgbRedFirst, kByteMask2RgbRedFirst, kRgbx}};
  for (const Twins& c : cases) {
    ForEachRow(c.bit, c.target, 0, nullptr, [](Trial& t) { PaintThroughMask(t, true); });
    ForEachRow(c.byte, c.target, 0, nullptr, [](Trial& t) { PaintThroughMask(t, false); });
  }
  // This one has no one-bit twin, so it stands outside the table.
  ForEachRow(kByteMask2Rgba, kBgrAndAlpha, 0, nullptr,
             [](Trial& t) { PaintThroughMask(t, false); });
}

// Whether a group is skipped also depends on its padding, which must not hold old heap contents.
TEST(Compositors, AnUnpaintedGroupOfAByteMaskIsSkippedUnlessItIsEmpty) {
  // One full group and two pixels of a second, which is padded to 16.
  constexpr int kWidth = 18;
  const auto context = NewCompositor(kByteMask2Rgba, kMultiply, kWidth, 0, 3);
  const Bytes mask(kWidth, 0);
  for (const uint8_t last_alpha : {0, 1}) {
    Canvas canvas(kBgrAndAlpha, kWidth, 1);
    // The alpha of 1 in the first pixel keeps the first group from being empty. It is therefore
    // skipped, and its pixels with alpha 0 keep their old colour.
    for (int x = 0; x < kWidth; ++x) canvas.Set(x, {1, 2, 3, static_cast<uint8_t>(x == 0)});
    canvas.Set(kWidth - 1, {1, 2, 3, last_alpha});
    Canvas expected = canvas;
    // With a last alpha of 0 the second group is empty and takes the mask's colour at alpha 0,
    // although nothing is painted. With 1 the group is skipped, and pixel 16 keeps its colour
    // despite its alpha of 0.
    if (last_alpha == 0) {
      for (const int x : {16, 17}) expected.Set(x, {7, 8, 9, 0});
    }
    ASSERT_TRUE(context->SetupMaskRow(mask.data(), canvas.row(), nullptr, canvas.alpha.data(), 0,
                                      255, 0, 9, 8, 7) &&
                canvas.Finish(*context));
    EXPECT_EQ(canvas, expected) << "last alpha " << int(last_alpha);
  }
}

TEST(Compositors, AGrayPaletteIsARowOfItsEntries) {
  const Bytes grays = Levels(256, 7);
  // One-bit sources reach no other entries; if these two were equal, a wrongly read bit would go
  // unnoticed.
  ASSERT_NE(grays[0], grays[1]);
  for (const Twins& c :
       {Twins{k1bpp2Gray, k8bpp2Gray, kGray}, Twins{k1bpp2Graya, k8bpp2Graya, kGraya}}) {
    for (const bool bits : {true, false}) {
      ForEachRow(bits ? c.bit : c.byte, c.target, 0, nullptr, [&](Trial& t) {
        const Bytes src = Indices(bits, t.width(), t.seed);
        EXPECT_TRUE(t.context.SetupPaletteToGrayRow(src.data(), t.canvas.row(), OrNull(t.clip),
                                                    OrNull(t.canvas.alpha), OrNull(t.src_alpha),
                                                    grays.data(), kBitOffset) &&
                    t.canvas.Finish(t.context));
        for (int x = 0; x < t.width(); ++x) {
          // One-bit sources are handed the alpha row too, but are expected to ignore it.
          const uint8_t alpha = bits || t.src_alpha.empty() ? 255 : t.src_alpha[x];
          t.expected.Paint(x, GrayPixel(grays[IndexAt(bits, src, x)], alpha), t.blend, t.clip,
                           false);
        }
      });
    }
  }
}

TEST(Compositors, ARedFirstPaletteIsARowOfItsEntriesOrOfGrays) {
  std::vector<uint32_t> palette(256);
  // The product wraps modulo 2^32. As the factor is odd, all 256 entries differ.
  for (uint32_t i = 0; i < palette.size(); ++i) palette[i] = (i + 1) * 0x9E3779B9;
  const Twins cases[] = {{k1bpp2ArgbRedFirst, k8bpp2ArgbRedFirst, kRgba},
                         {k1bpp2RgbRedFirst, k8bpp2RgbRedFirst, kRgb},
                         {k1bpp2RgbRedFirst, k8bpp2RgbRedFirst, kRgbx}};
  for (const Twins& c : cases) {
    for (const bool bits : {true, false}) {
      ForEachRow(bits ? c.bit : c.byte, c.target, 0, nullptr, [&](Trial& t) {
        const Bytes src = Indices(bits, t.width(), t.seed);
        // The source alpha row serves here as a switch between a palette and none.
        const uint32_t* entries = t.src_alpha.empty() ? nullptr : palette.data();
        EXPECT_TRUE(t.context.SetupPaletteRowRgbByteOrder(src.data(), t.canvas.row(),
                                                          OrNull(t.clip), entries, kBitOffset) &&
                    t.canvas.Finish(t.context));
        for (int x = 0; x < t.width(); ++x) {
          const int index = IndexAt(bits, src, x);
          // Without a palette the index itself becomes a gray: a set bit is white, and byte index
          // 7 gives 0x070707.
          const uint32_t entry = entries ? entries[index] : index * (bits ? 0xFFFFFF : 0x010101);
          // The entry's top byte is replaced by 255, so whatever a palette holds there must not
          // act as alpha. On a little-endian machine the cast puts the lowest byte, blue, first.
          t.expected.Paint(x, std::bit_cast<Pixel>(entry | 0xFF000000), kNormal, t.clip, false);
        }
      });
    }
  }
}

// No dispatcher sends these two a source without an alpha row. They ignore the blend type.
TEST(Compositors, NoBlendArgbOntoRgbWithoutAnAlphaRow) {
  // Both factories are given the transform, but kArgb2Rgb is expected to pass the colour through
  // unchanged.
  void* const transform = SampleTransforms().rgb_to_rgb;
  for (const Factory factory : {kArgb2Rgb, kArgb2RgbTransform}) {
    ForEachRow(factory, kBgrx, 4, transform, [&](Trial& t) {
      const Bytes src = Levels(t.width() * 4, t.seed);
      // The two need different entry points, which share a signature.
      const auto entry =
          factory == kArgb2Rgb ? KVHAL_CompositeArgbToRgbRow : KVHAL_CompositeArgbRow;
      EXPECT_TRUE(entry(&t.context, src.data(), t.canvas.row(), OrNull(t.clip), nullptr));
      for (int x = 0; x < t.width(); ++x) {
        const uint8_t* p = &src[4 * x];
        const Bytes color = factory == kArgb2Rgb ? Bytes(p, p + 3) : TranslatePixel(transform, p);
        t.expected.Paint(x, {color[0], color[1], color[2], p[3]}, kNormal, t.clip, false);
      }
    });
  }
}

TEST(Compositors, ARectangleIsARowOfOneColour) {
  for (const Target target : {kBgra, kBgrAndAlpha, kBgr, kBgrx}) {
    ForEachRow(kRect, target, 0, nullptr, [target](Trial& t) {
      const Bytes color = Levels(4, t.seed);
      const bool has_alpha = target.alpha != Alpha::kNone;
      uint8_t *dest = t.canvas.row(), *dest_alpha = OrNull(t.canvas.alpha);
      // Finish does not fit here, because the rectangle uses the output call with two rows for all
      // targets, passing a null alpha row where the target has none.
      EXPECT_TRUE(
          t.context.SetupCompositeRect(color.data(), dest, dest_alpha, has_alpha, 0, color[3]) &&
          t.context.Run() && t.context.OutputRowWithAlpha(dest, dest_alpha));
      for (int x = 0; x < t.width(); ++x) {
        t.expected.Paint(x, {color[0], color[1], color[2], color[3]}, kNormal, {}, true);
        // Unlike the compositors above, this one fills the unused fourth byte with 255.
        if (!has_alpha && target.bytes == 4) t.expected.pixels[4 * x + 3] = 255;
      }
    });
  }
}

TEST(Compositors, RunRefusesATypeWithoutAKernel) {
  const Bytes src(16 * 4, 200);
  // Values below, between and above the defined types; each must be refused when the row is run,
  // not when the compositor is made.
  for (const int type : {-1, 14, 20, 25}) {
    SCOPED_TRACE(type);
    const KV_BlendType blend{type};
    const Canvas before(kBgra, 16, 1), gray_before(kGray, 16, 1);
    Canvas canvas = before, gray = gray_before;
    EXPECT_FALSE(KVHAL_CompositeArgbRowAlphaPlane(NewCompositor(kArgb2Argb, blend, 16, 4, 4).get(),
                                                  src.data(), canvas.row(), nullptr, nullptr,
                                                  nullptr));
    const auto masked = NewCompositor(kByteMask2Argb, blend, 16, 0, 4);
    EXPECT_TRUE(
        masked->SetupMaskRow(src.data(), canvas.row(), nullptr, nullptr, 0, 255, 0, 1, 2, 3));
    // Run alone reports the missing kernel. Setup before it and output after it still succeed, so
    // a caller has to check Run, and the destination must stay as it was.
    EXPECT_FALSE(masked->Run());
    EXPECT_TRUE(masked->OutputRow(canvas.row()));
    EXPECT_EQ(canvas, before);
    // On gray, every type above luminosity blends to the backdrop.
    EXPECT_EQ(KVHAL_CompositeRowClip(NewCompositor(kRgb2Gray, blend, 16, 4, 1).get(), src.data(),
                                     gray.row(), nullptr),
              type == 25);
    EXPECT_EQ(gray, gray_before);
  }
}

// How many operations an object accepted. A value-initialised one means that it refused them all.
struct Accepted {
  int setups;
  int outputs;
  bool run;

  bool operator==(const Accepted&) const = default;
};

// Calls every operation with null rows.
Accepted TryEverything(Context& c) {
  const uint8_t color[3] = {};
  uint8_t* const none = nullptr;
  // Members of a braced list are evaluated in order, so the setups come first, then the outputs,
  // then Run. Within a sum the order of calls is unspecified, so the result must not depend on it.
  return {.setups = c.SetupCompositeRect(color, none, none, false, 0, 0) +
                    c.SetupMaskRow(none, none, none, none, 0, 0, 0, 0, 0, 0) +
                    c.SetupPaletteRow(none, none, none, none, none, nullptr, 0) +
                    c.SetupPaletteToGrayRow(none, none, none, none, none, none, 0) +
                    c.SetupPaletteRowRgbByteOrder(none, none, none, nullptr, 0) +
                    c.SetupArgbRow(none, none, none, none, none) +
                    c.SetupArgbToRgbRow(none, none, none, none) +
                    c.SetupRgbToArgbRow(none, none, none, none) +
                    c.SetupRowWithClip(none, none, none) + c.SetupRow(none, none) +
                    c.SetupRgbToMaskRow(none, none) + c.SetupReserved1() + c.SetupReserved2(),
          .outputs = c.OutputRow(none) + c.OutputRowWithAlpha(none, none),
          .run = c.Run()};
}

TEST(Compositors, EachHasItsOwnOperationsAndOnlyWhileInitialised) {
  ASSERT_EQ(KVHAL_g_CompositorFactories.size(), size_t{kFactoryCount});
  EXPECT_FALSE(KVHAL_g_CompositorFactories[kUnusedFactory]);
  for (int factory = 0; factory < kFactoryCount; ++factory) {
    if (factory == kUnusedFactory) continue;
    SCOPED_TRACE(factory);
    const auto context = KVHAL_g_CompositorFactories[factory](kHue);
    // These three accept either output call; the others accept exactly one.
    const bool both_outputs =
        factory == k1bpp2Argb || factory == k1bpp2ArgbRedFirst || factory == k1bpp2Rgba;
    // A width of 0 lets the operations succeed without touching the null rows.
    ASSERT_TRUE(context->Init(kHue, 0, 4, 4, nullptr));
    EXPECT_EQ(TryEverything(*context), (Accepted{1, both_outputs ? 2 : 1, true}));
    // A second Release must succeed as well, and afterwards the object refuses everything until it
    // is initialised again.
    EXPECT_TRUE(context->Release() && context->Release());
    EXPECT_EQ(TryEverything(*context), Accepted());
    // Rounding the largest width up to a multiple of 16 would not fit in an int.
    for (const int width : {-1, -16, std::numeric_limits<int32_t>::max()}) {
      EXPECT_FALSE(context->Init(kHue, width, 4, 4, nullptr));
      // A failed Init must leave the object as it is after Release, with nothing usable from an
      // earlier one.
      EXPECT_EQ(TryEverything(*context), Accepted());
    }
  }
  // Pixel sizes of 2 bytes for the source and 5 for the destination are refused.
  EXPECT_FALSE(NewCompositor(kRgb2RgbClip, kNormal, 16, 2, 4));
  EXPECT_FALSE(NewCompositor(kRgb2RgbClip, kNormal, 16, 4, 5));
}

TEST(Compositors, AFailedAllocationIsReportedAndLeaksNothing) {
  for (const KVHAL_CompositorFactory factory : KVHAL_g_CompositorFactories) {
    if (!factory) continue;
    ForEachAllocationFailure([factory](const AllocationScope& scope) {
      if (const auto context = factory(kNormal)) {
        ASSERT_FALSE(scope.failed());
        const size_t requests = scope.requests();
        const bool initialised = context->Init(kNormal, 17, 4, 3, nullptr);
        EXPECT_EQ(initialised, !scope.failed());
        // Init asks for memory exactly once, whether or not the request succeeds.
        EXPECT_EQ(scope.requests(), requests + 1);
        if (!initialised) {
          EXPECT_EQ(TryEverything(*context), Accepted());
        }
      }
      // The context has gone out of scope by now, so any block still alive is a leak. This also
      // holds where the factory itself returned null.
      EXPECT_EQ(scope.live_blocks(), 0u);
    });
  }
}

// A 3-byte source keeps its alpha in a row of its own, and a row without it has no coverage to
// composite with. Onto gray, ARGB sources are 4-byte pixels only.
TEST(Compositors, ThreeByteArgbSourcesComeOnlyWithAnAlphaRow) {
  for (const Factory factory : {kArgb2Gray, kArgb2Graya}) {
    EXPECT_FALSE(NewCompositor(factory, kNormal, 16, 3, 1)) << factory;
    EXPECT_TRUE(NewCompositor(factory, kNormal, 16, 4, 1)) << factory;
  }
  for (const Factory factory : {kArgb2Argb, kArgb2Rgb, kArgb2RgbBlend}) {
    // One width without padding and one with it.
    for (const int width : {16, 17}) {
      SCOPED_TRACE(testing::Message() << factory << " width " << width);
      const auto context = NewCompositor(factory, kNormal, width, 3, 3);
      ASSERT_TRUE(context);
      const Bytes src = Levels(width * 3, 1), alpha = Levels(width, 2);
      Bytes dest = Levels(width * 3, 3), dest_alpha(width, 255);
      const auto composite = [&](const uint8_t* src_alpha) {
        return factory == kArgb2Argb
                   ? KVHAL_CompositeArgbRowAlphaPlane(context.get(), src.data(), dest.data(),
                                                      nullptr, dest_alpha.data(), src_alpha)
                   : KVHAL_CompositeArgbToRgbRow(context.get(), src.data(), dest.data(), nullptr,
                                                 src_alpha);
      };
      // The first row leaves an alpha row behind it. The refusal below must not fall back on that,
      // nor write to either destination row.
      ASSERT_TRUE(composite(alpha.data()));
      const Bytes before = dest, alpha_before = dest_alpha;
      EXPECT_FALSE(composite(nullptr));
      EXPECT_EQ(dest, before);
      EXPECT_EQ(dest_alpha, alpha_before);
      EXPECT_TRUE(composite(alpha.data())) << "the compositor goes on after a refused row";
    }
  }
}

// The same holds for a destination of 3-byte or gray pixels beside an alpha row.
TEST(Compositors, DestinationsWithAnAlphaRowComeOnlyWithIt) {
  for (const Factory factory : {kArgb2Argb, kArgb2Graya, kRgb2Graya, kCmyka2Graya}) {
    for (const int width : {16, 17}) {
      SCOPED_TRACE(testing::Message() << factory << " width " << width);
      const int dest_bytes = factory == kArgb2Argb ? 3 : 1;
      const auto context = NewCompositor(factory, kNormal, width, 4, dest_bytes);
      // Creation has to succeed: it is told the pixel sizes but not whether an alpha row will
      // come, so the refusal falls to the row itself.
      ASSERT_TRUE(context);
      const Bytes src = Levels(width * 4, 1);
      Bytes dest = Levels(width * dest_bytes, 2);
      const Bytes before = dest;
      EXPECT_FALSE(KVHAL_CompositeArgbRowAlphaPlane(context.get(), src.data(), dest.data(), nullptr,
                                                    nullptr, nullptr));
      EXPECT_EQ(dest, before);
    }
  }
}

TEST(Compositors, RowsAllocateNothingAndNorDoesALayoutWithoutPlanes) {
  // Both objects and the buffers are made before the scope opens, so that their own allocations
  // are not counted. The first is not yet initialised.
  const auto in_place = KVHAL_g_CompositorFactories[kByteMask2Graya](kNormal);
  const auto padded = NewCompositor(kArgb2Argb, kScreen, 17, 4, 4);
  Bytes src(17 * 4, 100), dest(17 * 4, 50);
  const AllocationScope scope;
  // A width of 32 needs no padding, so Init requests nothing, unlike the width of 17 in the
  // allocation failure test.
  EXPECT_TRUE(in_place->Init(kNormal, 32, 1, 1, nullptr));
  EXPECT_TRUE(KVHAL_CompositeArgbRowAlphaPlane(padded.get(), src.data(), dest.data(), nullptr,
                                               nullptr, nullptr));
  EXPECT_EQ(scope.requests(), 0u);
}

}  // namespace
}  // namespace simd_test
