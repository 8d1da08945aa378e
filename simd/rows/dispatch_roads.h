// What a row dispatcher is made of. Whatever its signature, it gathers its arguments in a Call and
// offers that to its SIMD road and then to its plain one.

#pragma once

#include <cstdint>

#include "simd/rows/color_conversion.h"
#include "simd/rows/row_loop.h"

class CKVHAL_SIMDContext;

namespace simd::dispatch {

struct Call {
  CKVHAL_SIMDContext* context;
  uint8_t* dest;
  const uint8_t* src;
  int width;
  int src_bytes = 0;
  int dest_bytes = 0;
  KV_BlendType blend = KV_BlendType::kNormal;
  const uint8_t* clip = nullptr;
  uint8_t* dest_alpha = nullptr;
  const uint8_t* src_alpha = nullptr;
  uint8_t* scratch = nullptr;
  void* transform = nullptr;
  const uint32_t* palette = nullptr;
  int bit_offset = 0;
};

// Names for the arguments that a road passes on.
inline constexpr auto kWidth = &Call::width;
inline constexpr auto kSrcBytes = &Call::src_bytes;
inline constexpr auto kDestBytes = &Call::dest_bytes;
inline constexpr auto kInks = &Call::dest_bytes;
inline constexpr auto kBlend = &Call::blend;
inline constexpr auto kClip = &Call::clip;
inline constexpr auto kDestAlpha = &Call::dest_alpha;
inline constexpr auto kSrcAlpha = &Call::src_alpha;
inline constexpr auto kScratch = &Call::scratch;
inline constexpr auto kTransform = &Call::transform;
inline constexpr auto kPalette = &Call::palette;
inline constexpr auto kBitOffset = &Call::bit_offset;

// Answers whether it has taken the row.
using Road = bool (*)(const Call&);

inline bool NoRoad(const Call&) { return false; }

// To a plain routine, with the destination, the source and then `kArguments`.
template <auto kRoutine, auto... kArguments>
bool PlainWith(const Call& call) {
  kRoutine(call.dest, call.src, call.*kArguments...);
  return true;
}

// To one whose third argument is the width.
template <auto kRoutine, auto... kArguments>
bool Plain(const Call& call) {
  return PlainWith<kRoutine, kWidth, kArguments...>(call);
}

// To a row entry function. A row that the compositor refuses is taken all the same.
template <auto kEntry, auto... kArguments>
bool Entry(const Call& call) {
  kEntry(call.context, call.src, call.dest, call.*kArguments...);
  return true;
}

template <auto kRow, Road kWith, Road kWithout = NoRoad>
bool IfGiven(const Call& call) {
  return call.*kRow ? kWith(call) : kWithout(call);
}

// Converts the source into the scratch row, and goes on with that as the source.
template <void (*kConvert)(Call&), Road kRoad>
bool Converted(const Call& call) {
  Call converted = call;
  kConvert(converted);
  converted.src = call.scratch;
  return kRoad(converted);
}

inline void CmykTable(Call& call) { CmykRowToRgb(call.scratch, call.src, call.width); }

inline void WholeRow(Call& call) {
  TranslateRow(call.transform, call.scratch, call.src, call.width);
}

inline void RgbPixels(Call& call) {
  TranslateRgb(call.transform, call.scratch, kRgbBytes, {call.src, call.src_bytes}, call.width);
}

inline void ArgbPixels(Call& call) {
  TranslateToArgb(call.transform, call.scratch, Argb(call.src, call.src_alpha), call.width);
  call.src_alpha = nullptr;
}

template <Road kPlain, Road kSimd>
void Dispatch(const Call& call, bool use_simd) {
  if (!use_simd || !kSimd(call)) kPlain(call);
}

// The four signatures.

template <Road kPlain, Road kSimd = NoRoad>
void OntoRedFirst(CKVHAL_SIMDContext* context, uint8_t* dest, const uint8_t* src, int width,
                  int src_bytes, int dest_bytes, KV_BlendType blend, const uint8_t* clip,
                  bool use_simd) {
  Dispatch<kPlain, kSimd>({context, dest, src, width, src_bytes, dest_bytes, blend, clip},
                          use_simd);
}

template <Road kPlain, Road kSimd = NoRoad>
void FromRgb(CKVHAL_SIMDContext* context, uint8_t* dest, const uint8_t* src, int width,
             int src_bytes, int dest_bytes, KV_BlendType blend, const uint8_t* clip,
             uint8_t* dest_alpha, const uint8_t* src_alpha, uint8_t* scratch, void* transform,
             bool use_simd) {
  Dispatch<kPlain, kSimd>({context, dest, src, width, src_bytes, dest_bytes, blend, clip,
                           dest_alpha, src_alpha, scratch, transform},
                          use_simd);
}

template <Road kPlain, Road kSimd = NoRoad>
void FromInks(CKVHAL_SIMDContext* context, uint8_t* dest, const uint8_t* src, int width,
              int dest_bytes, KV_BlendType blend, const uint8_t* clip, uint8_t* dest_alpha,
              const uint8_t* src_alpha, uint8_t* scratch, void* transform, bool use_simd) {
  FromRgb<kPlain, kSimd>(context, dest, src, width, /*src_bytes=*/0, dest_bytes, blend, clip,
                         dest_alpha, src_alpha, scratch, transform, use_simd);
}

template <Road kPlain, Road kSimd = NoRoad>
void FromPalette(CKVHAL_SIMDContext* context, uint8_t* dest, const uint8_t* src,
                 const uint8_t* clip, const uint8_t* src_alpha, uint8_t* dest_alpha,
                 const uint32_t* palette, int width, int bit_offset, int dest_bytes,
                 bool use_simd) {
  Dispatch<kPlain, kSimd>({.context = context,
                           .dest = dest,
                           .src = src,
                           .width = width,
                           .dest_bytes = dest_bytes,
                           .clip = clip,
                           .dest_alpha = dest_alpha,
                           .src_alpha = src_alpha,
                           .palette = palette,
                           .bit_offset = bit_offset},
                          use_simd);
}

}  // namespace simd::dispatch
