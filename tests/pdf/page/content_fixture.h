// A document in which the content tests write contents and their resources as PDF text, and a
// description of page objects that two parses can be compared by.
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/page/page_objects.h"
#include "pdf/page/parse_options.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/test_document.h"

class IKV_Pause;

class ContentTest : public testing::Test {
 protected:
  // The objects of the document, as PDF text. Call it before anything else.
  void Objects(std::string text) { pdf_ = std::make_unique<TestDocument>(std::move(text)); }

  CPDF_Dictionary* Dict(std::string_view text) { return pdf_->ParseDict(text); }

  // A content stream, which is a form when `entries` say so.
  CPDF_Stream* Content(std::string_view data, std::string_view entries = "") {
    return pdf_->AddStream("<< " + std::string(entries) + " >>", data);
  }

  // Parses to the end, pausing whenever it may when `pause` is given. Null when memory runs out.
  std::unique_ptr<CPDF_FormContent> Parse(const CPDF_Stream* content,
                                          CPDF_Dictionary* resources = nullptr,
                                          const CPDF_ParseOptions& options = {},
                                          IKV_Pause* pause = nullptr,
                                          const CKV_Matrix* base_matrix = nullptr);
  std::unique_ptr<CPDF_FormContent> Parse(std::string_view data,
                                          CPDF_Dictionary* resources = nullptr,
                                          const CPDF_ParseOptions& options = {}) {
    return Parse(Content(data), resources, options);
  }

  // Feeds the interpreter the pieces of `content` that `sizes` cut, the last one taking the rest.
  std::unique_ptr<CPDF_FormContent> ParseInPieces(const CPDF_Stream* content,
                                                  CPDF_Dictionary* resources,
                                                  const std::vector<size_t>& sizes);

  ScopedPdfModules modules_;
  std::unique_ptr<TestDocument> pdf_ = std::make_unique<TestDocument>();
};

// One line for each object, with all that parsing gave it. Those of a form object follow it,
// indented.
std::vector<std::string> Describe(const CPDF_FormContent& content);

// The first object of the kind, or null.
template <typename T>
T* First(const CPDF_FormContent& content, size_t skip = 0) {
  for (const auto& object : content.objects()) {
    if (T* found = PDF_PageObjectAs<T>(*object); found && skip-- == 0) return found;
  }
  return nullptr;
}

template <typename T>
size_t CountOf(const CPDF_FormContent& content) {
  size_t count = 0;
  for (const auto& object : content.objects()) count += PDF_PageObjectAs<T>(*object) != nullptr;
  return count;
}

// The bytes of an inline image or an image XObject.
std::string ImageData(const CPDF_ImageObject& image);
