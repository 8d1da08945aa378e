// The dispatcher of every kind of row: its signature, its plain routine with the arguments that
// this takes, and its SIMD road if it has one. Callers reach them through dispatch_tables.h.

#pragma once

#include "simd/compositors/row_entries.h"
#include "simd/rows/converted_cmyk_rows.h"
#include "simd/rows/converted_rgb_rows.h"
#include "simd/rows/dispatch_roads.h"
#include "simd/rows/ink_rows.h"
#include "simd/rows/palette_rows.h"
#include "simd/rows/rgb_rows.h"

namespace simd::dispatch {

// The SIMD roads that several tables share.

inline constexpr Road kArgb2Argb =
    Entry<KVHAL_CompositeArgbRowAlphaPlane, kClip, kDestAlpha, kSrcAlpha>;
inline constexpr Road kArgb2Rgb = Entry<KVHAL_CompositeArgbToRgbRow, kClip, kSrcAlpha>;
inline constexpr Road kRgb2ArgbBlendClip =
    Entry<KVHAL_CompositeRgbToArgbRowBlendClip, kDestAlpha, kClip>;
inline constexpr Road kRgb2ArgbBlend = Entry<KVHAL_CompositeRgbToArgbRowBlend, kDestAlpha>;
inline constexpr Road kRgb2ArgbClip =
    Entry<KVHAL_CompositeRgbToArgbRowNoBlendClip, kClip, kDestAlpha>;
inline constexpr Road kClipped = Entry<KVHAL_CompositeRowClip, kClip>;
inline constexpr Road kUnclipped = Entry<KVHAL_CompositeRowNoClip>;

template <Road kRoad>
inline constexpr Road kWithClipAndAlpha = IfGiven<kClip, IfGiven<kSrcAlpha, kRoad>>;

// The rows that go unconverted here need a _Transform compositor.
inline constexpr Road kTranslatedArgb2Argb =
    IfGiven<kDestAlpha, IfGiven<kSrcAlpha, Converted<WholeRow, kArgb2Argb>, kArgb2Argb>,
            Converted<ArgbPixels, kArgb2Argb>>;
inline constexpr Road kTranslatedArgb2Rgb =
    IfGiven<kSrcAlpha, Converted<WholeRow, kArgb2Rgb>,
            Entry<KVHAL_CompositeArgbRow, kClip, kSrcAlpha>>;

}  // namespace simd::dispatch

// Holds only the dispatchers, and is open to the global namespace.
namespace simd::dispatch::kinds {

// RGB onto RGB.

inline constexpr auto* KVDIB_DispatchRow_Argb2Argb =
    FromRgb<Plain<KVDIB_CompositeRow_Argb2Argb, kBlend, kClip, kDestAlpha, kSrcAlpha>, kArgb2Argb>;
inline constexpr auto* KVDIB_DispatchRow_Argb2Rgb_Blend =
    FromRgb<Plain<KVDIB_CompositeRow_Argb2Rgb_Blend, kBlend, kDestBytes, kClip, kSrcAlpha>,
            kArgb2Rgb>;
inline constexpr auto* KVDIB_DispatchRow_Argb2Rgb_NoBlend =
    FromRgb<Plain<KVDIB_CompositeRow_Argb2Rgb_NoBlend, kDestBytes, kClip, kSrcAlpha>,
            kWithClipAndAlpha<kArgb2Rgb>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Argb_Blend_Clip =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Argb_Blend_Clip, kBlend, kSrcBytes, kClip, kDestAlpha>,
            kRgb2ArgbBlendClip>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Argb_Blend_NoClip =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Argb_Blend_NoClip, kBlend, kSrcBytes, kDestAlpha>,
            kRgb2ArgbBlend>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Argb_NoBlend_Clip =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Argb_NoBlend_Clip, kSrcBytes, kClip, kDestAlpha>,
            kRgb2ArgbClip>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Argb_NoBlend_NoClip =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Argb_NoBlend_NoClip, kSrcBytes, kDestAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Rgb_Blend_Clip =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Rgb_Blend_Clip, kBlend, kDestBytes, kSrcBytes, kClip>,
            kClipped>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Rgb_Blend_NoClip =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Rgb_Blend_NoClip, kBlend, kDestBytes, kSrcBytes>,
            kUnclipped>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Rgb_NoBlend_Clip =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Rgb_NoBlend_Clip, kDestBytes, kSrcBytes, kClip>, kClipped>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Rgb_NoBlend_NoClip =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Rgb_NoBlend_NoClip, kDestBytes, kSrcBytes>>;

// RGB onto RGB with red first.

inline constexpr auto* KVDIB_DispatchRow_Argb2Argb_RgbByteOrder =
    OntoRedFirst<Plain<KVDIB_CompositeRow_Argb2Argb_RgbByteOrder, kBlend, kClip>, kClipped>;
inline constexpr auto* KVDIB_DispatchRow_Argb2Rgb_Blend_RgbByteOrder =
    OntoRedFirst<Plain<KVDIB_CompositeRow_Argb2Rgb_Blend_RgbByteOrder, kBlend, kDestBytes, kClip>,
                 kClipped>;
inline constexpr auto* KVDIB_DispatchRow_Argb2Rgb_NoBlend_RgbByteOrder =
    OntoRedFirst<Plain<KVDIB_CompositeRow_Argb2Rgb_NoBlend_RgbByteOrder, kDestBytes, kClip>,
                 kClipped>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Argb_Blend_Clip_RgbByteOrder = OntoRedFirst<
    Plain<KVDIB_CompositeRow_Rgb2Argb_Blend_Clip_RgbByteOrder, kBlend, kSrcBytes, kClip>, kClipped>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Argb_Blend_NoClip_RgbByteOrder =
    OntoRedFirst<Plain<KVDIB_CompositeRow_Rgb2Argb_Blend_NoClip_RgbByteOrder, kBlend, kSrcBytes>,
                 kUnclipped>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Argb_NoBlend_Clip_RgbByteOrder =
    OntoRedFirst<Plain<KVDIB_CompositeRow_Rgb2Argb_NoBlend_Clip_RgbByteOrder, kSrcBytes, kClip>,
                 kClipped>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Argb_NoBlend_NoClip_RgbByteOrder =
    OntoRedFirst<Plain<KVDIB_CompositeRow_Rgb2Argb_NoBlend_NoClip_RgbByteOrder, kSrcBytes>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Rgb_Blend_Clip_RgbByteOrder = OntoRedFirst<
    Plain<KVDIB_CompositeRow_Rgb2Rgb_Blend_Clip_RgbByteOrder, kBlend, kDestBytes, kSrcBytes, kClip>,
    kClipped>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Rgb_Blend_NoClip_RgbByteOrder = OntoRedFirst<
    Plain<KVDIB_CompositeRow_Rgb2Rgb_Blend_NoClip_RgbByteOrder, kBlend, kDestBytes, kSrcBytes>,
    kUnclipped>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Rgb_NoBlend_Clip_RgbByteOrder = OntoRedFirst<
    Plain<KVDIB_CompositeRow_Rgb2Rgb_NoBlend_Clip_RgbByteOrder, kDestBytes, kSrcBytes, kClip>,
    kClipped>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Rgb_NoBlend_NoClip_RgbByteOrder = OntoRedFirst<
    Plain<KVDIB_CompositeRow_Rgb2Rgb_NoBlend_NoClip_RgbByteOrder, kDestBytes, kSrcBytes>>;

// RGB onto RGB through a transform.

inline constexpr auto* KVDIB_DispatchRow_Argb2Argb_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Argb2Argb_Transform, kBlend, kClip, kDestAlpha, kSrcAlpha,
                  kScratch, kTransform>,
            kTranslatedArgb2Argb>;
inline constexpr auto* KVDIB_DispatchRow_Argb2Rgb_Blend_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Argb2Rgb_Blend_Transform, kBlend, kDestBytes, kClip, kSrcAlpha,
                  kScratch, kTransform>,
            kTranslatedArgb2Rgb>;
inline constexpr auto* KVDIB_DispatchRow_Argb2Rgb_NoBlend_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Argb2Rgb_NoBlend_Transform, kDestBytes, kClip, kSrcAlpha,
                  kScratch, kTransform>,
            kWithClipAndAlpha<Converted<WholeRow, kArgb2Rgb>>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Argb_Blend_Clip_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Argb_Blend_Clip_Transform, kBlend, kSrcBytes, kClip,
                  kDestAlpha, kScratch, kTransform>,
            Converted<RgbPixels, kRgb2ArgbBlendClip>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Argb_Blend_NoClip_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Argb_Blend_NoClip_Transform, kBlend, kSrcBytes, kDestAlpha,
                  kScratch, kTransform>,
            Converted<RgbPixels, kRgb2ArgbBlend>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Argb_NoBlend_Clip_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Argb_NoBlend_Clip_Transform, kSrcBytes, kClip, kDestAlpha,
                  kScratch, kTransform>,
            Converted<RgbPixels, kRgb2ArgbClip>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Argb_NoBlend_NoClip_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Argb_NoBlend_NoClip_Transform, kSrcBytes, kDestAlpha,
                  kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Rgb_Blend_Clip_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Rgb_Blend_Clip_Transform, kBlend, kDestBytes, kSrcBytes,
                  kClip, kScratch, kTransform>,
            Converted<RgbPixels, kClipped>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Rgb_Blend_NoClip_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Rgb_Blend_NoClip_Transform, kBlend, kDestBytes, kSrcBytes,
                  kScratch, kTransform>,
            Converted<RgbPixels, kUnclipped>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Rgb_NoBlend_Clip_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Rgb_NoBlend_Clip_Transform, kDestBytes, kSrcBytes, kClip,
                  kScratch, kTransform>,
            Converted<RgbPixels, kClipped>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Rgb_NoBlend_NoClip_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Rgb_NoBlend_NoClip_Transform, kDestBytes, kSrcBytes,
                  kScratch, kTransform>>;

// RGB onto CMYK through a transform.

inline constexpr auto* KVDIB_DispatchRow_Argb2Cmyka_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Argb2Cmyka_Transform, kBlend, kClip, kDestAlpha, kSrcAlpha,
                  kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Argb2Cmyk_Blend_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Argb2Cmyk_Blend_Transform, kBlend, kClip, kSrcAlpha, kScratch,
                  kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Argb2Cmyk_NoBlend_Transform = FromRgb<
    Plain<KVDIB_CompositeRow_Argb2Cmyk_NoBlend_Transform, kClip, kSrcAlpha, kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Cmyka_Blend_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Cmyka_Blend_Transform, kBlend, kClip, kSrcBytes,
                  kDestAlpha, kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Cmyka_NoBlend_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Cmyka_NoBlend_Transform, kClip, kSrcBytes, kDestAlpha,
                  kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Cmyk_Blend_Transform =
    FromRgb<Plain<KVDIB_CompositeRow_Rgb2Cmyk_Blend_Transform, kBlend, kClip, kSrcBytes, kScratch,
                  kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Rgb2Cmyk_NoBlend_Transform = FromRgb<
    Plain<KVDIB_CompositeRow_Rgb2Cmyk_NoBlend_Transform, kClip, kSrcBytes, kScratch, kTransform>>;

// CMYK onto RGB.

inline constexpr auto* KVDIB_DispatchRow_Cmyka2Argb =
    FromInks<Plain<KVDIB_CompositeRow_Cmyka2Argb, kBlend, kClip, kDestAlpha, kSrcAlpha, kScratch>,
             Converted<CmykTable, kArgb2Argb>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyka2Rgb_Blend = FromInks<
    Plain<KVDIB_CompositeRow_Cmyka2Rgb_Blend, kBlend, kDestBytes, kClip, kSrcAlpha, kScratch>,
    Converted<CmykTable, kArgb2Rgb>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyka2Rgb_NoBlend =
    FromInks<Plain<KVDIB_CompositeRow_Cmyka2Rgb_NoBlend, kDestBytes, kClip, kSrcAlpha, kScratch>,
             kWithClipAndAlpha<Converted<CmykTable, kArgb2Rgb>>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Argb_Blend =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Argb_Blend, kBlend, kClip, kDestAlpha, kScratch>,
             Converted<CmykTable, IfGiven<kClip, kRgb2ArgbBlendClip, kRgb2ArgbBlend>>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Argb_NoBlend =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Argb_NoBlend, kClip, kDestAlpha, kScratch>,
             IfGiven<kClip, Converted<CmykTable, kRgb2ArgbClip>>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Rgb_Blend =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Rgb_Blend, kBlend, kDestBytes, kClip, kScratch>,
             Converted<CmykTable, IfGiven<kClip, kClipped, kUnclipped>>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Rgb_NoBlend =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Rgb_NoBlend, kDestBytes, kClip, kScratch>,
             IfGiven<kClip, Converted<CmykTable, kClipped>>>;

// CMYK onto RGB through a transform.

inline constexpr auto* KVDIB_DispatchRow_Cmyka2Argb_Transform =
    FromInks<Plain<KVDIB_CompositeRow_Cmyka2Argb_Transform, kBlend, kClip, kDestAlpha, kSrcAlpha,
                   kScratch, kTransform>,
             Converted<WholeRow, kArgb2Argb>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyka2Rgb_Blend_Transform =
    FromInks<Plain<KVDIB_CompositeRow_Cmyka2Rgb_Blend_Transform, kBlend, kDestBytes, kClip,
                   kSrcAlpha, kScratch, kTransform>,
             Converted<WholeRow, kArgb2Rgb>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyka2Rgb_NoBlend_Transform =
    FromInks<Plain<KVDIB_CompositeRow_Cmyka2Rgb_NoBlend_Transform, kDestBytes, kClip, kSrcAlpha,
                   kScratch, kTransform>,
             kWithClipAndAlpha<Converted<WholeRow, kArgb2Rgb>>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Argb_Blend_Transform =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Argb_Blend_Transform, kBlend, kClip, kDestAlpha,
                   kScratch, kTransform>,
             Converted<WholeRow, IfGiven<kClip, kRgb2ArgbBlendClip, kRgb2ArgbBlend>>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Argb_NoBlend_Transform = FromInks<
    Plain<KVDIB_CompositeRow_Cmyk2Argb_NoBlend_Transform, kClip, kDestAlpha, kScratch, kTransform>,
    IfGiven<kClip, Converted<WholeRow, kRgb2ArgbClip>>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Rgb_Blend_Transform =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Rgb_Blend_Transform, kBlend, kDestBytes, kClip, kScratch,
                   kTransform>,
             Converted<WholeRow, IfGiven<kClip, kClipped, kUnclipped>>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Rgb_NoBlend_Transform = FromInks<
    Plain<KVDIB_CompositeRow_Cmyk2Rgb_NoBlend_Transform, kDestBytes, kClip, kScratch, kTransform>,
    IfGiven<kClip, Converted<WholeRow, kClipped>>>;

// CMYK onto CMYK.

inline constexpr auto* KVDIB_DispatchRow_Cmyka2Cmyka =
    FromInks<Plain<KVDIB_CompositeRow_Cmyka2Cmyka, kBlend, kClip, kDestAlpha, kSrcAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyka2Cmyk_Blend =
    FromInks<Plain<KVDIB_CompositeRow_Cmyka2Cmyk_Blend, kBlend, kClip, kSrcAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyka2Cmyk_NoBlend =
    FromInks<Plain<KVDIB_CompositeRow_Cmyka2Cmyk_NoBlend, kClip, kSrcAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyka_Blend_Clip =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyka_Blend_Clip, kBlend, kClip, kDestAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyka_Blend_NoClip =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyka_Blend_NoClip, kBlend, kDestAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyka_NoBlend_Clip =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyka_NoBlend_Clip, kClip, kDestAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyka_NoBlend_NoClip =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyka_NoBlend_NoClip, kDestAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyk_Blend_Clip =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyk_Blend_Clip, kBlend, kClip>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyk_Blend_NoClip =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyk_Blend_NoClip, kBlend>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyk_NoBlend_Clip =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyk_NoBlend_Clip, kClip>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyk_NoBlend_NoClip =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyk_NoBlend_NoClip>>;

// CMYK onto CMYK through a transform.

inline constexpr auto* KVDIB_DispatchRow_Cmyka2Cmyka_Transform =
    FromInks<Plain<KVDIB_CompositeRow_Cmyka2Cmyka_Transform, kBlend, kClip, kDestAlpha, kSrcAlpha,
                   kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyka2Cmyk_Blend_Transform =
    FromInks<Plain<KVDIB_CompositeRow_Cmyka2Cmyk_Blend_Transform, kBlend, kClip, kSrcAlpha,
                   kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyka2Cmyk_NoBlend_Transform = FromInks<
    Plain<KVDIB_CompositeRow_Cmyka2Cmyk_NoBlend_Transform, kClip, kSrcAlpha, kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyka_Blend_Clip_Transform =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyka_Blend_Clip_Transform, kBlend, kClip, kDestAlpha,
                   kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyka_Blend_NoClip_Transform =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyka_Blend_NoClip_Transform, kBlend, kDestAlpha,
                   kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyka_NoBlend_Clip_Transform =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyka_NoBlend_Clip_Transform, kClip, kDestAlpha,
                   kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyka_NoBlend_NoClip_Transform =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyka_NoBlend_NoClip_Transform, kDestAlpha, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyk_Blend_Clip_Transform = FromInks<
    Plain<KVDIB_CompositeRow_Cmyk2Cmyk_Blend_Clip_Transform, kBlend, kClip, kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyk_Blend_NoClip_Transform = FromInks<
    Plain<KVDIB_CompositeRow_Cmyk2Cmyk_Blend_NoClip_Transform, kBlend, kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyk_NoBlend_Clip_Transform = FromInks<
    Plain<KVDIB_CompositeRow_Cmyk2Cmyk_NoBlend_Clip_Transform, kClip, kScratch, kTransform>>;
inline constexpr auto* KVDIB_DispatchRow_Cmyk2Cmyk_NoBlend_NoClip_Transform =
    FromInks<Plain<KVDIB_CompositeRow_Cmyk2Cmyk_NoBlend_NoClip_Transform, kScratch, kTransform>>;

// Any number of inks.

inline constexpr auto* KVDIB_DispatchRow_Ncomp2Ncompa =
    FromInks<Plain<KVDIB_CompositeRow_Ncomp2Ncompa, kInks, kBlend, kClip, kDestAlpha, kSrcAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_Ncomp2Ncompa_Blend_Clip =
    FromInks<Plain<KVDIB_CompositeRow_Ncomp2Ncompa_Blend_Clip, kInks, kBlend, kClip, kDestAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_Ncomp2Ncompa_Blend_NoClip =
    FromInks<Plain<KVDIB_CompositeRow_Ncomp2Ncompa_Blend_NoClip, kInks, kBlend, kDestAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_Ncomp2Ncompa_NoBlend_Clip =
    FromInks<Plain<KVDIB_CompositeRow_Ncomp2Ncompa_NoBlend_Clip, kInks, kClip, kDestAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_Ncomp2Ncomp_Blend_Clip =
    FromInks<Plain<KVDIB_CompositeRow_Ncomp2Ncomp_Blend_Clip, kBlend, kInks, kClip>>;
inline constexpr auto* KVDIB_DispatchRow_Ncomp2Ncomp_Blend_NoClip =
    FromInks<Plain<KVDIB_CompositeRow_Ncomp2Ncomp_Blend_NoClip, kBlend, kInks>>;
inline constexpr auto* KVDIB_DispatchRow_Ncomp2Ncomp_NoBlend_Clip =
    FromInks<Plain<KVDIB_CompositeRow_Ncomp2Ncomp_NoBlend_Clip, kInks, kClip>>;
inline constexpr auto* KVDIB_DispatchRow_Ncomp2Ncomp_NoBlend_NoClip =
    FromInks<Plain<KVDIB_CompositeRow_Ncomp2Ncomp_NoBlend_NoClip, kInks>>;

// Palette sources.

inline constexpr auto* KVDIB_DispatchRow_8bppRgb2Rgb_NoBlend =
    FromPalette<PlainWith<KVDIB_CompositeRow_8bppRgb2Rgb_NoBlend, kPalette, kWidth, kDestBytes,
                          kClip, kSrcAlpha>,
                Entry<KVHAL_Composite8bppRow, kClip, kPalette, kSrcAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_8bppRgb2Rgba_NoBlend =
    FromPalette<PlainWith<KVDIB_CompositeRow_8bppRgb2Rgba_NoBlend, kWidth, kPalette, kClip,
                          kDestAlpha, kSrcAlpha>,
                Entry<KVHAL_Composite8bppRowAlphaPlane, kClip, kPalette, kDestAlpha, kSrcAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_8bppRgb2Argb_NoBlend = FromPalette<
    PlainWith<KVDIB_CompositeRow_8bppRgb2Argb_NoBlend, kWidth, kPalette, kClip, kSrcAlpha>,
    Entry<KVHAL_Composite8bppRow, kClip, kPalette, kSrcAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_8bppCmyk2Cmyk_NoBlend = FromPalette<
    PlainWith<KVDIB_CompositeRow_8bppCmyk2Cmyk_NoBlend, kPalette, kWidth, kClip, kSrcAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_8bppCmyk2Cmyka_NoBlend =
    FromPalette<PlainWith<KVDIB_CompositeRow_8bppCmyk2Cmyka_NoBlend, kWidth, kPalette, kClip,
                          kDestAlpha, kSrcAlpha>>;
inline constexpr auto* KVDIB_DispatchRow_1bppRgb2Rgb_NoBlend =
    FromPalette<PlainWith<KVDIB_CompositeRow_1bppRgb2Rgb_NoBlend, kBitOffset, kPalette, kWidth,
                          kDestBytes, kClip>,
                Entry<KVHAL_Composite1bppRow, kClip, kPalette, kBitOffset>>;
inline constexpr auto* KVDIB_DispatchRow_1bppRgb2Rgba_NoBlend =
    FromPalette<PlainWith<KVDIB_CompositeRow_1bppRgb2Rgba_NoBlend, kBitOffset, kWidth, kPalette,
                          kClip, kDestAlpha>,
                Entry<KVHAL_Composite1bppRowAlphaPlane, kClip, kPalette, kDestAlpha, kBitOffset>>;
inline constexpr auto* KVDIB_DispatchRow_1bppRgb2Argb_NoBlend = FromPalette<
    PlainWith<KVDIB_CompositeRow_1bppRgb2Argb_NoBlend, kBitOffset, kWidth, kPalette, kClip>,
    Entry<KVHAL_Composite1bppRow, kClip, kPalette, kBitOffset>>;
inline constexpr auto* KVDIB_DispatchRow_1bppCmyk2Cmyk_NoBlend = FromPalette<
    PlainWith<KVDIB_CompositeRow_1bppCmyk2Cmyk_NoBlend, kBitOffset, kPalette, kWidth, kClip>>;
inline constexpr auto* KVDIB_DispatchRow_1bppCmyk2Cmyka_NoBlend =
    FromPalette<PlainWith<KVDIB_CompositeRow_1bppCmyk2Cmyka_NoBlend, kBitOffset, kWidth, kPalette,
                          kClip, kDestAlpha>>;

}  // namespace simd::dispatch::kinds

using namespace simd::dispatch::kinds;
