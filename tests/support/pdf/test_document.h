// A document over PDF text: a real file, or just the objects that a test needs.
//
//   ScopedPdfModules modules;
//   TestDocument pdf(R"(
//     1 0 obj << /FunctionType 4 /Domain [0 1] /Range [0 1] >> stream
//       { 1 exch sub }
//     endstream endobj)");
//   const CPDF_Object* space = pdf.Parse("[/Separation /Gold /DeviceGray 1 0 R]");
//
// Everything that it hands out lives as long as it does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/document.h"
#include "pdf/objects/objects.h"
#include "tests/support/pdf/file_parser.h"

class TestDocument {
 public:
  struct Page {
    CPDF_Dictionary* dictionary;
    CPDF_Dictionary* resources;  // its own or inherited; may be null
  };

  explicit TestDocument(std::string text = {}, CPDF_CryptoHandler* crypto_handler = nullptr);

  CPDF_Document* get() { return &document_; }
  CPDF_Document* operator->() { return &document_; }

  // An indirect object; null when it is missing or of another kind.
  CPDF_Object* Object(uint32_t number) { return document_.objects().GetIndirectObject(number); }
  CPDF_Array* Array(uint32_t number) { return PDF_Cast<CPDF_Array>(Object(number)); }
  CPDF_Dictionary* Dict(uint32_t number) { return PDF_Cast<CPDF_Dictionary>(Object(number)); }
  CPDF_Stream* Stream(uint32_t number) { return PDF_Cast<CPDF_Stream>(Object(number)); }

  // A direct object, which may refer to the document's objects. Null for bad syntax.
  CPDF_Object* Parse(std::string_view text);
  CPDF_Array* ParseArray(std::string_view text) { return PDF_Cast<CPDF_Array>(Parse(text)); }
  CPDF_Dictionary* ParseDict(std::string_view text) {
    return PDF_Cast<CPDF_Dictionary>(Parse(text));
  }

  // A stream in memory under the next free number. `dictionary` includes its brackets.
  CPDF_Stream* AddStream(std::string_view dictionary, std::span<const uint8_t> data);
  CPDF_Stream* AddStream(std::string_view dictionary, std::string_view data) {
    return AddStream(dictionary, CKV_ByteStringView(data).span());
  }

  // The leaves of the page tree below the trailer's Root, in order.
  std::vector<Page> Pages();

  // A page's Contents as one stream: the stream itself, or a new one that joins several or none,
  // each part followed by a line feed. The parts are decoded once, as the joined stream is read,
  // so it holds none of their data, and a reading that stops early decodes no part past it.
  CPDF_Stream* Contents(const Page& page);
  // What the file stores of a page's Contents: the stored bytes of its parts, each counted once
  // however often the array names it.
  uint64_t ContentsStoredSize(const Page& page) const;

 private:
  PDF_Owned<> Read(std::string_view text);
  CPDF_Object* Keep(PDF_Owned<> object);

  FileParser parser_;
  std::vector<PDF_Owned<>> direct_objects_;  // outlive the document, whose caches point at them
  CPDF_Document document_;
};

// The text of an indirect stream object, for data that is binary or computed. `entries` are those
// of its dictionary, without brackets and Length.
std::string StreamObject(uint32_t number, std::string_view entries, std::string_view data);
inline std::string StreamObject(uint32_t number, std::string_view entries,
                                std::span<const uint8_t> data) {
  return StreamObject(number, entries, CKV_ByteStringView(data).AsStd());
}
