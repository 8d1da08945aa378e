// What the font tests share.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "graphics/fonts/builtin_fonts.h"
#include "graphics/fonts/font.h"
#include "graphics/graphics_module.h"
#include "tests/support/core/string_printers.h"
#include "tests/support/graphics/test_font.h"

using test_font::Bytes;

class FontTest : public testing::Test {
 protected:
  // Also makes what the module keeps for good, so that it does not count as a leak.
  FontTest() {
    KV_CreateGraphicsModule();
    KV_GetGraphicsModule()->GetFontCache();
  }
};

inline HeapArray<uint8_t> HeapCopy(std::span<const uint8_t> bytes) {
  HeapArray<uint8_t> copy;
  EXPECT_TRUE(copy.Assign(bytes));
  return copy;
}

inline std::span<const uint8_t> BuiltinProgram(int32_t index) {
  std::span<const uint8_t> program;
  EXPECT_TRUE(KV_GetBuiltinFontData(index, &program));
  return program;
}

inline std::string PostScriptName(FT_Face face) {
  return face ? FT_Get_Postscript_Name(face) : "no face";
}

// The advance, then the points, in font units.
inline std::vector<FT_Pos> Shape(FT_Face face, FT_UInt glyph) {
  EXPECT_EQ(FT_Load_Glyph(face, glyph, kLoadUnscaled), 0) << "glyph " << glyph;
  std::vector<FT_Pos> shape = {face->glyph->metrics.horiAdvance};
  const FT_Outline& outline = face->glyph->outline;
  for (const FT_Vector& point : std::span(outline.points, outline.n_points)) {
    shape.insert(shape.end(), {point.x, point.y});
  }
  return shape;
}
