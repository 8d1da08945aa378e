// What a request for a substitute font says, and how the face that was found differs from it.
#pragma once

#include <cstdint>

#include "core/memory/memory.h"
#include "core/strings/byte_string.h"

// The flags of a PDF font descriptor (ISO 32000-1, table 123), then three of our own.
namespace font_flag {
inline constexpr uint32_t kFixedPitch = 0x1;
inline constexpr uint32_t kSerif = 0x2;
inline constexpr uint32_t kSymbolic = 0x4;
inline constexpr uint32_t kScript = 0x8;
inline constexpr uint32_t kNonsymbolic = 0x20;
inline constexpr uint32_t kItalic = 0x40;
inline constexpr uint32_t kAllCaps = 0x10000;
// Without it, the weight and italic angle of a request are ignored.
inline constexpr uint32_t kCompleteDescriptor = 0x80000;
// Asks for CKV_Font::AdjustFlagsByCodePage.
inline constexpr uint32_t kAdjustByCodePage = 0x100000;
inline constexpr uint32_t kFromCodePage = 0x400000;
}  // namespace font_flag

// GDI's pitch-and-family values.
namespace pitch_family {
inline constexpr int32_t kFixed = 0x01;
inline constexpr int32_t kVariable = 0x02;
inline constexpr int32_t kRoman = 0x10;
inline constexpr int32_t kScript = 0x40;
}  // namespace pitch_family

inline constexpr int32_t kNormalWeight = 400;
inline constexpr int32_t kBoldWeight = 700;
inline constexpr int32_t kBlackWeight = 900;

struct CKV_SubstFont : CKV_Object {
  static constexpr uint32_t kMultipleMaster = 0x001;  // the face is a built-in generic one
  static constexpr uint32_t kNonSymbol = 0x020;       // chosen without regard to the symbol charset
  static constexpr uint32_t kExactMatch = 0x040;      // the font is installed or standard
  static constexpr uint32_t kBuiltin = 0x080;         // a built-in or standard font stands in
  static constexpr uint32_t kAlias = 0x100;           // the name was an alias of a standard font
  static constexpr uint32_t kFromCodePage = 0x200;    // the request had font_flag::kFromCodePage

  uint64_t attachment = 0;  // from the system font source
  CKV_ByteString family;    // of the face in use
  int32_t charset = 0;
  uint32_t flags = 0;

  // What is left to simulate; 0 where the face serves as it is.
  int32_t weight = 0;
  int32_t italic_angle = 0;

  // Set when a CJK font is not installed, with the style that was wanted of it.
  bool cjk_substitute = false;
  int32_t cjk_weight = 0;
  bool cjk_italic = false;

  float width_scale = 0;  // above 0, it multiplies glyph widths
};
