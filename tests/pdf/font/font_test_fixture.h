// A document in which the font tests write their fonts as PDF text.
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "pdf/font/font.h"
#include "tests/support/core/string_printers.h"
#include "tests/support/pdf/font_fixtures.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/test_document.h"

class PdfFontTest : public testing::Test {
 protected:
  // Adds a stream, and answers a reference to it.
  template <typename Data>
  std::string Stream(const Data& data) {
    return " " + std::to_string(pdf_.AddStream("<< >>", data)->object_number()) + " 0 R ";
  }

  // A FontDescriptor entry with the program and further entries.
  std::string Embedding(const test_font::Bytes& program, const std::string& entries = "") {
    return " /FontDescriptor << " + entries + " /FontFile3" + Stream(program) + ">> ";
  }

  CPDF_Dictionary* Dict(const std::string& entries) {
    return pdf_.ParseDict("<< " + entries + " >>");
  }
  std::unique_ptr<CPDF_Font> Load(const std::string& entries) {
    return PDF_LoadFont(pdf_.get(), Dict(entries));
  }

  // Left, top, right and bottom.
  static std::vector<int> Edges(const CKV_Rect& box) {
    return {box.left, box.top, box.right, box.bottom};
  }
  static std::vector<int> Box(CPDF_Font& font, uint32_t code) {
    CKV_Rect box;
    font.CharBox(code, box);
    return Edges(box);
  }
  static std::vector<int> ExtentBox(CPDF_Font& font, uint32_t code) {
    CKV_Rect box;
    font.CharExtentBox(code, box);
    return Edges(box);
  }

  ScopedPdfModules modules_;
  TestDocument pdf_;
};
