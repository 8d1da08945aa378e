#include "tests/support/simd/row_cases.h"

#include <random>

#include "codec/module_manager.h"
#include "graphics/graphics_module.h"
#include "simd/compositors/factories.h"
#include "simd/rows/dispatch_tables.h"
#include "tests/support/codec/icc_profiles.h"

namespace simd_test {
namespace {

using enum Table;

ICodec_IccModule& Icc() {
  static CCodec_ModuleManager* const codecs = [] {
    KV_CreateGraphicsModule();
    KV_GetGraphicsModule()->SetCodecModuleManager(Codec_CreateModuleManager());
    return KV_GetGraphicsModule()->codec_module_manager();
  }();
  return *codecs->GetIccModule();
}

bool FromInk(Table table) {
  return table == kCmyk2Rgb || table == kCmyk2RgbTransform || table == kCmyk ||
         table == kCmykTransform || table == kNcomp;
}

size_t Pair(const RowCase& c) {
  return (c.src.alpha == Alpha::kNone) + 2 * (c.dest.alpha == Alpha::kNone);
}

size_t EntryIndex(const RowCase& c) {
  if (c.table == kPalette) {
    const size_t pair = c.dest.alpha == Alpha::kNone ? 0 : c.dest.alpha == Alpha::kRow ? 2 : 3;
    return kRowPairs * (c.cmyk_palette + 2 * c.one_bit) + pair;
  }
  return kRowPairs * ((c.table == kNcomp ? c.blends : !c.blends) + 2 * c.clipped) + Pair(c);
}

std::vector<Layout> Layouts(bool ink, int inks, bool alpha_rows) {
  if (ink) return {{inks}, {inks, Alpha::kRow}};
  if (!alpha_rows) return {{3}, {4}, {4, Alpha::kInPixel}};
  return {{3}, {4}, {4, Alpha::kInPixel}, {3, Alpha::kRow}};
}

void AddPaletteCases(bool clipped, std::vector<RowCase>& cases) {
  for (const bool cmyk : {false, true}) {
    for (const Layout dest : Layouts(cmyk, 4, true)) {
      cases.push_back({kPalette, {1}, dest, false, clipped, true, cmyk});
      cases.push_back({kPalette, {1}, dest, false, clipped, false, cmyk});
      cases.push_back({kPalette, {1, Alpha::kRow}, dest, false, clipped, false, cmyk});
    }
  }
}

void AddCases(RowCase c, std::vector<RowCase>& cases) {
  const int inks = c.table == kNcomp ? 6 : 4;
  for (const Layout src : Layouts(FromInk(c.table), inks, c.table != kRedFirst)) {
    for (const Layout dest : Layouts(c.onto_ink(), inks, c.table != kRedFirst)) {
      c.src = src;
      c.dest = dest;
      if (c.table != kNcomp || KVDIB_RowTable_Ncomp[EntryIndex(c)]) cases.push_back(c);
    }
  }
}

}  // namespace

std::vector<KV_BlendType> DefinedBlendTypes() {
  std::vector<KV_BlendType> types;
  for (int type = 0; type <= 24; ++type) {
    if (type <= 13 || type >= 21) types.push_back(KV_BlendType{type});
  }
  return types;
}

Bytes Levels(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes levels(size);
  for (uint8_t& level : levels) {
    const uint32_t bits = random();
    level = static_cast<uint8_t>(bits % 4 == 0 ? 0 : bits % 4 == 1 ? 255 : bits >> 8);
  }
  return levels;
}

const Transforms& SampleTransforms() {
  static const Transforms transforms = [] {
    using codec_test::ProfileSpec;
    const Bytes wide = codec_test::WideRgbProfile(), ink = codec_test::InkProfile(),
                gamma = codec_test::GrayProfile(2.2);
    const auto rgb = ProfileSpec(wide, IccColorCode::kRgb, 3, kIccSwapChannels);
    const auto cmyk = ProfileSpec(ink, IccColorCode::kCmyk, 4);
    const auto kymc = ProfileSpec(ink, IccColorCode::kCmyk, 4, kIccSwapChannels);
    const auto gray = ProfileSpec(gamma, IccColorCode::kGray, 1);
    const CCodec_IccProfileSpec srgb{
        IccColorCode::kRgb, IccProfileSource::kBuiltIn, kIccSwapChannels, nullptr, 0, 0, 3};
    ICodec_IccModule& icc = Icc();
    return Transforms{icc.CreateTransform(rgb, srgb),  icc.CreateTransform(rgb, cmyk),
                      icc.CreateTransform(rgb, gray),  icc.CreateTransform(cmyk, srgb),
                      icc.CreateTransform(cmyk, kymc), icc.CreateTransform(cmyk, gray)};
  }();
  return transforms;
}

Bytes TranslatePixel(void* transform, const uint8_t* pixel) {
  Bytes out(4);
  Icc().TranslateScanline(transform, out.data(), pixel, 1);
  return out;
}

std::unique_ptr<CKVHAL_SIMDContext> NewCompositor(Factory factory, KV_BlendType blend, int width,
                                                  int src_bytes, int dest_bytes, void* transform) {
  auto context = KVHAL_g_CompositorFactories.at(factory)(blend);
  if (!context || !context->Init(blend, width, src_bytes, dest_bytes, transform)) return nullptr;
  return context;
}

std::string RowCase::Name() const {
  static constexpr const char* kTables[] = {
      "RedFirst",          "Rgb",           "RgbTransform", "Rgb2Cmyk", "Cmyk2Rgb", "Cmyk",
      "Cmyk2RgbTransform", "CmykTransform", "Ncomp",        "Palette"};
  const auto side = [](Layout layout) {
    return std::to_string(layout.bytes) + (layout.alpha == Alpha::kRow       ? "+a"
                                           : layout.alpha == Alpha::kInPixel ? "a"
                                                                             : "");
  };
  return std::string(kTables[static_cast<int>(table)]) + (cmyk_palette ? "Cmyk/" : "/") +
         (one_bit ? "bit" : side(src)) + "_onto_" + side(dest) + (blends ? "/blend" : "") +
         (clipped ? "/clip" : "");
}

bool RowCase::onto_ink() const {
  return table == kRgb2Cmyk || table == kCmyk || table == kCmykTransform || table == kNcomp ||
         cmyk_palette;
}

void* RowCase::transform() const {
  switch (table) {
    case kRgbTransform: return SampleTransforms().rgb_to_rgb;
    case kRgb2Cmyk: return SampleTransforms().rgb_to_cmyk;
    case kCmyk2RgbTransform: return SampleTransforms().cmyk_to_rgb;
    case kCmykTransform: return SampleTransforms().cmyk_to_cmyk;
    default: return nullptr;
  }
}

Factory RowCase::factory() const {
  static constexpr Factory kBlueFirst[] = {
      kArgb2Argb, kRgb2ArgbBlend,     kArgb2RgbBlend, kRgb2RgbBlend,      //
      kArgb2Argb, kNoCompositor,      kArgb2Rgb,      kNoCompositor,      //
      kArgb2Argb, kRgb2ArgbBlendClip, kArgb2RgbBlend, kRgb2RgbBlendClip,  //
      kArgb2Argb, kRgb2ArgbClip,      kArgb2Rgb,      kRgb2RgbClip};
  static constexpr Factory kReversed[] = {
      kArgb2ArgbRedFirst,         kRgb2ArgbBlendRedFirst, kArgb2RgbBlendRedFirst,
      kRgb2RgbBlendRedFirst,      kArgb2ArgbRedFirst,     kNoCompositor,
      kArgb2RgbRedFirst,          kNoCompositor,          kArgb2ArgbRedFirst,
      kRgb2ArgbBlendClipRedFirst, kArgb2RgbBlendRedFirst, kRgb2RgbBlendClipRedFirst,
      kArgb2ArgbRedFirst,         kRgb2ArgbClipRedFirst,  kArgb2RgbRedFirst,
      kRgb2RgbClipRedFirst};
  if (onto_ink()) return kNoCompositor;
  if (table == kRedFirst) return kReversed[EntryIndex(*this)];
  if (table == kPalette) {
    if (dest.alpha == Alpha::kNone) return one_bit ? k1bpp2Rgb : k8bpp2Rgb;
    if (dest.alpha == Alpha::kRow) return one_bit ? k1bpp2Rgba : k8bpp2Rgba;
    return one_bit ? k1bpp2Argb : k8bpp2Argb;
  }
  const Factory factory = kBlueFirst[EntryIndex(*this)];
  if (factory == kArgb2Rgb && !(clipped && src.alpha == Alpha::kRow)) return kNoCompositor;
  if (table == kRgbTransform && src.alpha == Alpha::kInPixel) {
    if (dest.alpha == Alpha::kRow) return kArgb2ArgbTransform;
    if (dest.alpha == Alpha::kNone) return kArgb2RgbBlendTransform;
  }
  return factory;
}

std::unique_ptr<CKVHAL_SIMDContext> RowCase::NewCompositor(KV_BlendType blend, int width) const {
  if (factory() == kNoCompositor) return nullptr;
  int src_bytes = table == kRgb || table == kRedFirst ? src.bytes : 3;
  if (table == kRgbTransform && factory() == kArgb2Argb && dest.alpha == Alpha::kInPixel)
    src_bytes = 4;
  return simd_test::NewCompositor(factory(), blend, width, src_bytes, dest.bytes, transform());
}

Rows RowCase::MakeRows(int width, uint32_t seed) const {
  seed *= 8;
  Rows rows;
  rows.width = width;
  rows.src =
      codec_test::Noise(one_bit ? (kBitOffset + width + 7) / 8 : width * src.bytes, seed + 1);
  if (table != kPalette) rows.src = Levels(rows.src.size(), seed + 1);
  rows.dest = Levels(width * dest.bytes, seed + 2);
  if (src.alpha == Alpha::kRow) rows.src_alpha = Levels(width, seed + 3);
  if (dest.alpha == Alpha::kRow) rows.dest_alpha = Levels(width, seed + 4);
  if (clipped) rows.clip = Levels(width, seed + 5);
  rows.scratch = Bytes(width * 4);
  if (table == kPalette) {
    std::mt19937 random(seed);
    rows.palette = std::vector<uint32_t>(one_bit ? 2 : 256);
    for (uint32_t& entry : rows.palette) entry = random();
  }
  return rows;
}

void RowCase::Dispatch(Rows& rows, KV_BlendType blend, CKVHAL_SIMDContext* context,
                       bool use_simd) const {
  const size_t index = EntryIndex(*this);
  uint8_t *to = rows.dest.data(), *to_alpha = OrNull(rows.dest_alpha);
  const uint8_t *from = rows.src.data(), *from_alpha = OrNull(rows.src_alpha),
                *clip = OrNull(rows.clip);
  const auto from_rgb = [&](const KVDIB_RowTable<KVDIB_RowDispatchFn>& entries) {
    entries[index](context, to, from, rows.width, src.bytes, dest.bytes, blend, clip, to_alpha,
                   from_alpha, rows.scratch.data(), transform(), use_simd);
  };
  const auto from_ink = [&](const KVDIB_RowTable<KVDIB_RowDispatchFnSubtractive>& entries) {
    entries[index](context, to, from, rows.width, dest.bytes, blend, clip, to_alpha, from_alpha,
                   rows.scratch.data(), transform(), use_simd);
  };
  switch (table) {
    case kRedFirst:
      return KVDIB_RowTable_RgbByteOrder[index](context, to, from, rows.width, src.bytes,
                                                dest.bytes, blend, clip, use_simd);
    case kRgb: return from_rgb(KVDIB_RowTable_Rgb);
    case kRgbTransform: return from_rgb(KVDIB_RowTable_Rgb_Transform);
    case kRgb2Cmyk: return from_rgb(KVDIB_RowTable_Rgb2Cmyk_Transform);
    case kCmyk2Rgb: return from_ink(KVDIB_RowTable_Cmyk2Rgb);
    case kCmyk: return from_ink(KVDIB_RowTable_Cmyk);
    case kCmyk2RgbTransform: return from_ink(KVDIB_RowTable_Cmyk2Rgb_Transform);
    case kCmykTransform: return from_ink(KVDIB_RowTable_Cmyk_Transform);
    case kNcomp: return from_ink(KVDIB_RowTable_Ncomp);
    case kPalette:
      return KVDIB_RowTable_Palette[index](context, to, from, clip, from_alpha, to_alpha,
                                           rows.palette.data(), rows.width, kBitOffset, dest.bytes,
                                           use_simd);
  }
}

std::vector<RowCase> AllRowCases() {
  std::vector<RowCase> cases;
  for (const bool clipped : {false, true}) {
    for (int table = 0; Table{table} != kPalette; ++table) {
      for (const bool blends : {false, true})
        AddCases({Table{table}, {}, {}, blends, clipped}, cases);
    }
    AddPaletteCases(clipped, cases);
  }
  return cases;
}

}  // namespace simd_test
