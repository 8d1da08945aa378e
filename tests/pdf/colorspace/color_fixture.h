// A document to load colour spaces from, and their conversions as plain values.
#pragma once

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "pdf/colorspace/color_space.h"
#include "pdf/doc_page_data.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/test_document.h"

// Turns the out-parameters and bool results of a colour space into values that matchers can
// compare: a refused conversion becomes nullopt, and a row becomes a vector of bytes.
class ColorFixture : public testing::Test {
 protected:
  using Floats = std::vector<float>;
  using Bytes = std::vector<uint8_t>;

  static constexpr PDF_RenderIntent kIntent = PDF_RenderIntent::kRelativeColorimetric;

  explicit ColorFixture(std::string objects = {}) : pdf_(std::move(objects)) {}

  // The use stays taken until the document dies.
  CPDF_ColorSpace* Space(const std::string& text) {
    return PDF_GetColorSpace(pdf_.get(), pdf_.Parse(text));
  }

  static std::string Reference(const CPDF_Object* object) {
    return std::to_string(object->object_number()) + " 0 R";
  }

  // The components are taken by copy, so a space that clamps them in place, as device CMYK does,
  // leaves the caller's vector alone.
  static std::optional<Floats> Rgb(CPDF_ColorSpace* space, Floats values) {
    Floats rgb(3);
    if (!space->ToRgb(values.data(), rgb[0], rgb[1], rgb[2], kIntent)) return std::nullopt;
    return rgb;
  }

  static std::optional<Floats> Cmyk(CPDF_ColorSpace* space, Floats values,
                                    PDF_RenderIntent intent = kIntent, bool convert_gray = true) {
    Floats out(4);
    if (!space->ToCmyk(values.data(), out[0], out[1], out[2], out[3], intent, convert_gray))
      return std::nullopt;
    return out;
  }

  static Bytes BgrRow(CPDF_ColorSpace* space, const Bytes& row, bool unmanaged = false,
                      int32_t image_side = 1) {
    // Bytes beyond the last whole pixel are dropped: 8 bytes of a three-component space make 2
    // pixels.
    const auto pixels = static_cast<int32_t>(row.size() / space->component_count());
    // The filler 0xEE makes a byte that the row conversion leaves unwritten differ from the zeros
    // expected of a failure.
    Bytes out(pixels * 3, 0xEE);
    space->RowToBgr(out.data(), row.data(), pixels, image_side, image_side, kIntent, unmanaged);
    return out;
  }

  static Bytes CmykRow(CPDF_ColorSpace* space, const Bytes& row, bool source_is_bgr = false) {
    const auto pixels = static_cast<int32_t>(row.size() / space->component_count());
    Bytes out(pixels * 4, 0xEE);
    space->RowToCmyk(out.data(), row.data(), pixels, 1, 1, source_is_bgr, kIntent, false);
    return out;
  }

  static auto IsColor(const Floats& expected, float tolerance = 1e-6f) {
    return testing::Optional(testing::Pointwise(testing::FloatNear(tolerance), expected));
  }

  // Declared before the document, so the modules are up before it is built and still there when it
  // is destroyed.
  ScopedPdfModules modules_;
  TestDocument pdf_;
};
