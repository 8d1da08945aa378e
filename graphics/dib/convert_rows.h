// Conversion of a rectangle of pixels to another format.

#pragma once

#include <cstdint>

#include "core/memory/heap_array.h"
#include "graphics/dib/dib_source.h"

// Writes `width` by `height` pixels of `source`, from (`left`, `top`) on, into `dest`. A paletted
// result gets 256 entries in `palette`, which is left empty otherwise. The fourth byte of an Rgb32
// or Argb pixel is written only from an 8-bit palette, and not if a separate mask holds the alpha.
//
// `transform` is null or a handle of the ICC module, and counts as null while the graphics module
// has no such module. It reads B, G, R or C, M, Y, K as the source has them, and writes one of
// these or gray as the destination needs. RGB becomes CMYK only through a transform; 1-bit
// destinations are refused.
bool KV_ConvertRows(KV_DIBFormat format, uint8_t* dest, int dest_pitch, int width, int height,
                    const CKV_DIBSource* source, int left, int top, HeapArray<uint32_t>* palette,
                    void* transform);
