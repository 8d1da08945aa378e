// What the boxes of a JP2 or JPX file say about the image (T.800 Annex I, T.801 Annex M).
#pragma once

#include <array>
#include <cstdint>

#include "jpx/icc_header.h"
#include "jpx/jpx_lib.h"
#include "jpx/memory.h"

namespace jpx {

struct Box {
  uint64_t position = 0;
  uint32_t length = 0;  // with the header; 0 means up to the end of the file
  uint32_t type = 0;
  uint32_t header_length = 0;

  uint64_t body() const { return position + header_length; }
  uint64_t end() const { return position + length; }
  uint32_t body_length() const { return length > header_length ? length - header_length : 0; }
};

// The kinds of metadata box that are recorded, each in a list of its own.
enum class MetadataKind : uint8_t { kXml, kRights, kLabel, kUuid, kUuidInfo, kCount };

struct MetadataBox {
  // A place in the lists, which stays valid as they grow.
  struct Ref {
    MetadataKind kind = MetadataKind::kCount;  // kCount: no box
    uint32_t index = 0;
  };

  Box box;
  Ref parent;  // the first box of the enclosing association
  std::array<uint8_t, 16> uuid{};
};

// The defaults are those for components of 8 bits.
struct LabParameters {
  uint32_t range_l = 100;
  uint32_t offset_l = 0;
  uint32_t range_a = 170;
  uint32_t offset_a = 128;
  uint32_t range_b = 200;
  uint32_t offset_b = 128;
  uint32_t illuminant = 'D' << 16 | '5' << 8 | '0';
  bool defaults = true;
};

// One colour specification box.
struct ColourSpec {
  JpxLib_ColorSpace space = JpxLib_ColorSpace::kNone;
  int precedence = -1000;  // below that of any box
  uint8_t approximation = 0;
  LabParameters lab;
  IccHeader icc;
  Array<uint8_t> profile;
  Array<uint8_t> callers_profile;  // the copy that is handed out
};

// The palette box as stored.
struct PaletteTable {
  uint32_t entries = 0;
  Array<uint8_t> precisions;  // per column: the sign in bit 7, the depth less 1 below
  Array<int32_t> values;      // column by column

  bool present() const { return !precisions.empty(); }
  int Depth(size_t column) const { return (precisions[column] & 0x7F) + 1; }
  bool IsSigned(size_t column) const { return (precisions[column] & 0x80) != 0; }
};

}  // namespace jpx

using JpxLib_BoxList = jpx::Array<jpx::MetadataBox>;

struct JpxLib_ComponentMapping {
  uint16_t component = 0;
  bool through_palette = false;
  uint8_t column = 0;
};

struct JpxLib_ChannelDefinition {
  uint16_t channel = 0;
  JpxLib_Channel role;
};

// Masks are left-aligned. The decoder keeps them but does not act on them.
struct JpxLib_ReaderRequirements {
  using Mask = std::array<uint8_t, 8>;
  struct StandardFeature {
    uint16_t number = 0;
    Mask mask{};
  };
  struct VendorFeature {
    std::array<uint8_t, 16> uuid{};
    Mask mask{};
  };

  uint8_t mask_length = 0;
  Mask fully_understand{};
  Mask decode_completely{};
  jpx::Array<StandardFeature> standard_features;
  jpx::Array<VendorFeature> vendor_features;
};

struct JpxLib_ImageInfo {
  JpxLib_FileKind kind = JpxLib_FileKind::kCodestream;
  jpx::ColourSpec colour;  // the first of the highest precedence
  jpx::PaletteTable palette;
  jpx::Array<JpxLib_ComponentMapping> mapping;
  jpx::Array<JpxLib_ChannelDefinition> definitions;
  JpxLib_ResolutionRecord capture_resolution;
  JpxLib_ResolutionRecord display_resolution;
  JpxLib_ReaderRequirements requirements;
  std::array<JpxLib_BoxList, static_cast<size_t>(jpx::MetadataKind::kCount)> metadata;
};
