// The vertex data of mesh shadings (ISO 32000-1, 8.7.4.5.5 to 8.7.4.5.8).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/buffers/bit_stream.h"
#include "core/geometry/matrix.h"
#include "pdf/colorspace/pattern.h"
#include "pdf/objects/stream_accessor.h"

// What is read beyond the end of the data is 0.
class PDF_MeshStreamReader {
 public:
  static constexpr size_t kMaxComponents = 8;

  // False for field widths that the standard does not allow, and a Decode array of the wrong size.
  bool Load(const CPDF_Stream* stream, PDF_ShadingFunctions functions,
            const CPDF_ColorSpace* color_space);

  // The edge flag, from 0 to 3.
  uint32_t ReadFlag();
  void ReadCoordinates(float& x, float& y);
  void SkipColors(uint32_t count);
  void ByteAlign() { bits_.ByteAlign(); }

  bool CanReadFlag() const { return bits_.BitsRemaining() >= flag_bits_; }
  bool CanReadPoints(uint32_t count) const;

  // What each component of a colour is decoded to. With functions there is one, their input.
  std::span<const PDF_Interval> component_ranges() const {
    return std::span(component_ranges_).first(component_count_);
  }

 private:
  bool ReadFieldWidths(const CPDF_Dictionary& dictionary);
  bool ReadRanges(const CPDF_Array* decode);
  float ReadCoordinate(PDF_Interval range);

  uint32_t coordinate_bits_ = 0;
  uint32_t component_bits_ = 0;
  uint32_t flag_bits_ = 0;
  size_t component_count_ = 0;
  PDF_Interval x_range_;
  PDF_Interval y_range_;
  std::array<PDF_Interval, kMaxComponents> component_ranges_;
  CPDF_StreamAccessor data_;
  CKV_BitStream bits_;
};

// The box of all points of the mesh's whole elements, in shading space. Empty for a shading that
// cannot be read.
std::optional<CKV_FloatRect> PDF_GetMeshShadingBox(const CPDF_Object* shading, PDF_ShadingType type,
                                                   PDF_ShadingFunctions functions,
                                                   const CPDF_ColorSpace* color_space);

// That box mapped by `matrix`. All zeros for a shading that cannot be read.
CKV_FloatRect PDF_GetMeshShadingBBox(const CPDF_Object* shading, PDF_ShadingType type,
                                     const CKV_Matrix& matrix, PDF_ShadingFunctions functions,
                                     const CPDF_ColorSpace* color_space);
