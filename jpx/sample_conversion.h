// From the rows of the wavelet synthesis to samples of the component's depth (T.800 Annex G).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "jpx/codestream.h"
#include "jpx/samples.h"

namespace jpx {

using RowTriple = std::array<const void*, kTransformedComponents>;

// Undoes the scale of the format, rounds, clamps to the depth and adds the level shift of an
// unsigned component. Unsigned samples of 32 bits come out as their bit patterns.
void ToSamples(SampleFormat format, int scale_guard_bits, const Component& component,
               const void* row, std::span<int32_t> samples);

}  // namespace jpx

// The rows of components 0 to 2 give red, green and blue as rows 0 to 2 of `out`.
void JpxLib_InverseRct(jpx::SampleFormat format, const jpx::RowTriple& rows, size_t count,
                       jpx::RowBuffer& out);
void JpxLib_InverseIct(jpx::SampleFormat format, const jpx::RowTriple& rows, size_t count,
                       jpx::RowBuffer& out);
