// The ten tables of row dispatchers. A caller picks an entry once for a bitmap operation and calls
// it for every row; a null entry is a kind of row that is not supported.
//
// With `use_simd`, a dispatcher hands the row to `context`, a compositor of the same kind that the
// caller has initialised for the width, pixel sizes and blend type. Without it, and for the kinds
// that have no compositor, it runs the plain routine. Both roads give the same bytes. Arguments
// that a kind does not use are ignored.
//
// A converting kind hands on the converted row, so it wants the compositor without _Transform, for
// a source of 3 bytes a pixel. The exceptions are:
// - Argb2Argb_Transform without a destination alpha row hands on 4-byte pixels;
// - Argb2Argb_Transform with only a destination alpha row, and Argb2Rgb_Blend_Transform without a
//   source alpha row, hand on the source itself and want the _Transform compositor.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "graphics/blend_type.h"

class CKVHAL_SIMDContext;

using KVDIB_RowDispatchFnByteOrder = void (*)(CKVHAL_SIMDContext* context, uint8_t* dest,
                                              const uint8_t* src, int width, int src_bytes,
                                              int dest_bytes, KV_BlendType blend,
                                              const uint8_t* clip, bool use_simd);

// `scratch` has room for 4 bytes a pixel.
using KVDIB_RowDispatchFn = void (*)(CKVHAL_SIMDContext* context, uint8_t* dest, const uint8_t* src,
                                     int width, int src_bytes, int dest_bytes, KV_BlendType blend,
                                     const uint8_t* clip, uint8_t* dest_alpha,
                                     const uint8_t* src_alpha, uint8_t* scratch, void* transform,
                                     bool use_simd);

// `dest_bytes` is the number of inks for the Ncomp kinds, and is ignored for a CMYK destination.
using KVDIB_RowDispatchFnSubtractive = void (*)(CKVHAL_SIMDContext* context, uint8_t* dest,
                                                const uint8_t* src, int width, int dest_bytes,
                                                KV_BlendType blend, const uint8_t* clip,
                                                uint8_t* dest_alpha, const uint8_t* src_alpha,
                                                uint8_t* scratch, void* transform, bool use_simd);

using KVDIB_RowDispatchFnPalette = void (*)(CKVHAL_SIMDContext* context, uint8_t* dest,
                                            const uint8_t* src, const uint8_t* clip,
                                            const uint8_t* src_alpha, uint8_t* dest_alpha,
                                            const uint32_t* palette, int width, int bit_offset,
                                            int dest_bytes, bool use_simd);

inline constexpr size_t kRowPairs = 4;
inline constexpr size_t kRowVariants = 4;

// The entry is kRowPairs * variant + pair, where
//   pair    = (the source has no alpha ? 1 : 0) + (the destination has no alpha ? 2 : 0),
//   variant = (the blend type is normal ? 1 : 0) + (there is a clip row ? 2 : 0).
template <typename Dispatcher>
using KVDIB_RowTable = std::array<Dispatcher, kRowPairs * kRowVariants>;

extern const KVDIB_RowTable<KVDIB_RowDispatchFnByteOrder> KVDIB_RowTable_RgbByteOrder;
extern const KVDIB_RowTable<KVDIB_RowDispatchFn> KVDIB_RowTable_Rgb;
extern const KVDIB_RowTable<KVDIB_RowDispatchFn> KVDIB_RowTable_Rgb_Transform;
extern const KVDIB_RowTable<KVDIB_RowDispatchFn> KVDIB_RowTable_Rgb2Cmyk_Transform;
extern const KVDIB_RowTable<KVDIB_RowDispatchFnSubtractive> KVDIB_RowTable_Cmyk2Rgb;
extern const KVDIB_RowTable<KVDIB_RowDispatchFnSubtractive> KVDIB_RowTable_Cmyk;
extern const KVDIB_RowTable<KVDIB_RowDispatchFnSubtractive> KVDIB_RowTable_Cmyk2Rgb_Transform;
extern const KVDIB_RowTable<KVDIB_RowDispatchFnSubtractive> KVDIB_RowTable_Cmyk_Transform;

// Here the variant's low bit is set for a blend type other than normal.
extern const KVDIB_RowTable<KVDIB_RowDispatchFnSubtractive> KVDIB_RowTable_Ncomp;

// Here the variant is (a CMYK palette ? 1 : 0) + (1 bit a pixel ? 2 : 0), and the pair is 0 for an
// opaque destination, 2 for one with an alpha row and 3 for ARGB.
extern const KVDIB_RowTable<KVDIB_RowDispatchFnPalette> KVDIB_RowTable_Palette;
