// The vertex data of mesh shadings (ISO 32000-1, 8.7.4.5.5 to 8.7.4.5.8).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/buffers/bit_stream.h"
#include "core/geometry/matrix.h"
#include "core/memory/heap_array.h"
#include "core/numeric.h"
#include "pdf/colorspace/pattern.h"
#include "pdf/filters/stream_filter.h"

namespace pdf {

// The decoded bytes that a mesh of `encoded_size` bytes may bring: real meshes deflate by 2.5 to
// 6 (a Gouraud mesh of a plotting library on a random and on a regular grid, with smooth and with
// flat colours) or are not compressed at all.
inline constexpr uint64_t kMeshDecodeRatio = 128;
inline constexpr uint64_t kMeshDecodeAllowance = 1 << 20;

constexpr uint64_t MeshDataBound(uint64_t encoded_size) {
  return SaturatingAdd(SaturatingMultiply(encoded_size, kMeshDecodeRatio), kMeshDecodeAllowance);
}

// The reads that a mesh of `encoded_size` bytes may take, a read for each point and two for each
// element, since narrow fields cost per element, not per byte. A mesh stored as it is takes under
// 4 a byte (one of 1-bit fields packs the most); real meshes, whose fields are of 8 bits or more,
// take under 2 a byte of their deflated data.
inline constexpr uint64_t kMeshReadsPerByte = 16;
inline constexpr uint64_t kMeshReadAllowance = 1 << 20;

constexpr uint64_t MeshReadBound(uint64_t encoded_size) {
  return SaturatingAdd(SaturatingMultiply(encoded_size, kMeshReadsPerByte), kMeshReadAllowance);
}

}  // namespace pdf

// What is read beyond the end of the data is 0. The data is decoded as it is read, through a
// window that holds a few elements, so that memory does not grow with the mesh.
class PDF_MeshStreamReader {
 public:
  static constexpr size_t kMaxComponents = 8;
  // Of a tensor patch with the widest fields: a flag, 16 points and 4 colours.
  static constexpr size_t kMaxElementBytes = CeilDiv(8 + 16 * 2 * 32 + 4 * kMaxComponents * 16, 8);

  // False for field widths that the standard does not allow, and a Decode array of the wrong size.
  bool Load(const CPDF_Stream* stream, PDF_ShadingFunctions functions,
            const CPDF_ColorSpace* color_space);

  // Brings the next element into the window: what follows in the data up to kMaxElementBytes, or
  // all that is left. The checks and reads below see the window.
  void FetchElement();

  // The edge flag, from 0 to 3.
  uint32_t ReadFlag();
  void ReadCoordinates(float& x, float& y);
  uint32_t ReadRawCoordinate() { return bits_.GetBits(coordinate_bits_); }
  float ToX(uint32_t raw) const { return ToCoordinate(raw, x_range_); }
  float ToY(uint32_t raw) const { return ToCoordinate(raw, y_range_); }
  void SkipColors(uint32_t count);
  void ByteAlign() { bits_.ByteAlign(); }

  bool CanReadFlag() const { return bits_.BitsRemaining() >= flag_bits_; }
  bool CanReadPoints(uint32_t count) const;
  // Counts the reads of an element of `points` points; false, and the mesh cut, beyond
  // pdf::MeshReadBound.
  bool TakeElement(uint32_t points);

  // Whether the data went on beyond pdf::MeshDataBound or pdf::MeshReadBound, where the reader
  // ended it.
  bool is_cut() const { return cut_; }

  // What each component of a colour is decoded to. With functions there is one, their input.
  std::span<const PDF_Interval> component_ranges() const {
    return std::span(component_ranges_).first(component_count_);
  }

 private:
  bool ReadFieldWidths(const CPDF_Dictionary& dictionary);
  bool ReadRanges(const CPDF_Array* decode);
  float ToCoordinate(uint32_t raw, PDF_Interval range) const;

  uint32_t coordinate_bits_ = 0;
  uint32_t component_bits_ = 0;
  uint32_t flag_bits_ = 0;
  size_t component_count_ = 0;
  PDF_Interval x_range_;
  PDF_Interval y_range_;
  std::array<PDF_Interval, kMaxComponents> component_ranges_;
  std::unique_ptr<CPDF_StreamFilter> source_;
  bool source_ended_ = false;
  uint64_t budget_ = 0;      // of bytes still to be read
  uint64_t reads_left_ = 0;  // of pdf::MeshReadBound
  bool cut_ = false;
  HeapArray<uint8_t> window_;
  size_t window_size_ = 0;  // the bytes of `window_` that hold data
  CKV_BitStream bits_;
};

// The box of all points of the mesh's whole elements, in shading space. Empty for a shading that
// cannot be read, or whose data goes on beyond pdf::MeshDataBound or pdf::MeshReadBound.
std::optional<CKV_FloatRect> PDF_GetMeshShadingBox(const CPDF_Object* shading, PDF_ShadingType type,
                                                   PDF_ShadingFunctions functions,
                                                   const CPDF_ColorSpace* color_space);

// That box mapped by `matrix`. All zeros for a shading that cannot be read.
CKV_FloatRect PDF_GetMeshShadingBBox(const CPDF_Object* shading, PDF_ShadingType type,
                                     const CKV_Matrix& matrix, PDF_ShadingFunctions functions,
                                     const CPDF_ColorSpace* color_space);
