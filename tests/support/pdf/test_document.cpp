/*
 * Ties a FileParser to a document and gives tests plain pointers into both. Objects parsed from
 * text are kept in a list here, while streams are added to the document's indirect objects and
 * fetched back by number. Pages flattens the page tree into leaves with their resources, and
 * Contents and ContentsStoredSize then work on one such page.
 */
#include "tests/support/pdf/test_document.h"

#include <memory>
#include <set>
#include <utility>

#include "core/numeric.h"
#include "tests/support/pdf/contents_file.h"

// The document takes the parser's address and highest object number, so `parser_` has to be
// declared before it.
TestDocument::TestDocument(std::string text, CPDF_CryptoHandler* crypto_handler)
    : parser_(std::move(text), crypto_handler),
      document_(&parser_, parser_.highest_object_number()) {}

PDF_Owned<> TestDocument::Read(std::string_view text) {
  // The line feed is there because the reader's text must not end in a name, as "/Gold" does. The
  // temporary string lives until the statement ends, as long as the reader that borrows it.
  return ObjectReader(std::string(text) + '\n', 0, &document_.objects()).Object();
}

CPDF_Object* TestDocument::Keep(PDF_Owned<> object) {
  // The list may grow and move its owners, but the objects stay where they are, so pointers handed
  // out earlier hold.
  return direct_objects_.emplace_back(std::move(object)).get();
}

CPDF_Object* TestDocument::Parse(std::string_view text) { return Keep(Read(text)); }

CPDF_Stream* TestDocument::AddStream(std::string_view dictionary, std::span<const uint8_t> data) {
  PDF_Owned<CPDF_Dictionary> entries = PDF_Cast<CPDF_Dictionary>(Read(dictionary));
  HeapArray<uint8_t> copy;
  if (!entries || !copy.Assign(data)) return nullptr;
  return Stream(document_.objects().AddIndirectObject(
      PDF_New<CPDF_Stream>(std::move(copy), std::move(entries))));
}

std::vector<TestDocument::Page> TestDocument::Pages() {
  const auto* trailer = PDF_Cast<CPDF_Dictionary>(Keep(parser_.ParseTrailer(&document_.objects())));
  const CPDF_Dictionary* catalog = trailer ? trailer->GetDict("Root") : nullptr;
  if (!catalog) return {};

  std::vector<Page> pages;
  std::set<const CPDF_Dictionary*> visited;
  // An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack.
  for (std::vector<Page> open = {{catalog->GetDict("Pages"), nullptr}}; !open.empty();) {
    Page node = open.back();
    open.pop_back();
    // Each dictionary is taken once, which ends loops in a malformed tree. A page listed twice
    // therefore appears once.
    if (!node.dictionary || !visited.insert(node.dictionary).second) continue;
    if (CPDF_Dictionary* resources = node.dictionary->GetDict("Resources"))
      node.resources = resources;
    const CPDF_Array* kids = node.dictionary->GetArray("Kids");
    if (!kids) pages.push_back(node);
    // Kids go on the stack last to first, so that the first is popped first: for [A B], B is
    // pushed, then A, and all of A's pages come before B. Each starts with this node's resources,
    // and its own replace them.
    for (size_t i = kids ? kids->size() : 0; i-- > 0;)
      open.push_back({kids->GetDictAt(i), node.resources});
  }
  return pages;
}

CPDF_Stream* TestDocument::Contents(const Page& page) {
  if (CPDF_Stream* stream = page.dictionary->GetStream("Contents")) return stream;
  const CPDF_Array* parts = page.dictionary->GetArray("Contents");
  // An array of one stream needs no joining, so that stream is returned as it is. Otherwise each
  // call adds a new object to the document.
  if (parts && parts->size() == 1 && parts->GetStreamAt(0)) return parts->GetStreamAt(0);

  std::vector<const CPDF_Stream*> streams;
  for (size_t i = 0; parts && i < parts->size(); ++i) streams.push_back(parts->GetStreamAt(i));
  auto file = std::make_unique<ContentsFile>(streams);
  const PDF_StreamLocation location = {.file = file.get(), .owns_file = true, .size = file->size()};
  PDF_Owned<CPDF_Dictionary> dictionary = PDF_New<CPDF_Dictionary>();
  // The file's bytes are declared as Flate data, so what ContentsFile supplies must be in that
  // form.
  if (!dictionary || !dictionary->SetAtName("Filter", "FlateDecode")) return nullptr;
  PDF_Owned<CPDF_Stream> joined = PDF_New<CPDF_Stream>(location, std::move(dictionary));
  if (!joined) return nullptr;
  // The stream owns the file from here on. Letting go only after the stream exists keeps the file
  // from leaking when creation fails.
  file.release();
  return Stream(document_.objects().AddIndirectObject(std::move(joined)));
}

uint64_t TestDocument::ContentsStoredSize(const Page& page) const {
  if (const CPDF_Stream* stream = page.dictionary->GetStream("Contents")) return stream->raw_size();
  const CPDF_Array* parts = page.dictionary->GetArray("Contents");
  // A part named again is stored once: what it earns must follow the file's bytes.
  std::set<const CPDF_Stream*> counted;
  uint64_t size = 0;
  for (size_t i = 0; parts && i < parts->size(); ++i) {
    const CPDF_Stream* part = parts->GetStreamAt(i);
    // Missing parts add nothing, and the sum stops at the largest value instead of wrapping.
    if (part && counted.insert(part).second) size = SaturatingAdd(size, part->raw_size());
  }
  return size;
}

// Length counts only the data, not the line feed added before "endstream": "xyz" gives /Length 3.
// The leading line feed lets objects be appended to other text directly.
std::string StreamObject(uint32_t number, std::string_view entries, std::string_view data) {
  return '\n' + std::to_string(number) + " 0 obj << " + std::string(entries) + " /Length " +
         std::to_string(data.size()) + " >> stream\n" + std::string(data) + "\nendstream endobj\n";
}
