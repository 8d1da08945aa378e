/*
 * Finds where objects stand in a PDF text and parses them on request. The constructor notes each
 * endstream and then fills offsets_ from the cross-reference table or, failing that, by a search
 * through the text. ParseIndirectObject starts from those offsets and hands a dictionary followed
 * by a stream keyword to ReadStream. The endstream list must come first, since the search jumps by
 * it.
 */
#include "tests/support/pdf/file_parser.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/streams/memory_stream.h"

namespace {

constexpr int32_t kDefaultVersion = 17;

constexpr std::string_view kEndstream = "endstream";

// A stream's Length may refer to another object, which in a hostile file is a stream again.
constexpr size_t kMaxNestedObjects = 8;

struct ObjectHeader {
  uint32_t number;
  uint32_t generation;
};

// Reads "12 0 obj", or nothing at all.
std::optional<ObjectHeader> ReadObjectHeader(ObjectReader& reader) {
  // Two numbers may also begin something else, such as "12 0 R", so the reader goes back for the
  // caller to read them anew.
  const size_t start = reader.position();
  const std::optional<uint32_t> number = reader.Unsigned();
  const std::optional<uint32_t> generation = reader.Unsigned();
  if (number && generation && reader.Accept("obj")) return ObjectHeader{*number, *generation};
  reader.Seek(start);
  return std::nullopt;
}

}  // namespace

FileParser::FileParser(std::string text, CPDF_CryptoHandler* crypto_handler)
    : text_(std::move(text) + '\n'),
      file_(KV_CreateMemoryRead(CKV_ByteStringView(text_).span())),
      crypto_handler_(crypto_handler) {
  // Found in rising order, as the binary search in NextEndstream needs.
  for (size_t end = text_.find(kEndstream); end != std::string::npos;
       end = text_.find(kEndstream, end + 1))
    endstreams_.push_back(end);
  RaiseFileVersion(ReadVersion());
  if (!ReadCrossReferences()) SearchObjects();
}

int32_t FileParser::ReadVersion() const {
  const size_t header = text_.substr(0, 1024).find("%PDF-");
  if (header == std::string::npos) return kDefaultVersion;
  // "%PDF-1.7" gives 1.7 and so 17; the rounding absorbs the error of the float.
  return KV_RoundToInt(KV_StringToFloat(std::string_view(text_).substr(header + 5, 3)) * 10);
}

bool FileParser::ReadCrossReferences() {
  ObjectReader reader(text_, text_.rfind("startxref"));
  if (!reader.Accept("startxref")) return false;
  reader.Seek(reader.Unsigned().value_or(0));
  if (!reader.Accept("xref")) return false;

  while (const std::optional<uint32_t> first = reader.Unsigned()) {
    const uint32_t count = reader.Unsigned().value_or(0);
    for (uint32_t i = 0; i < count; ++i) {
      const std::optional<uint32_t> offset = reader.Unsigned();
      if (!offset || !reader.Unsigned()) return false;
      // Free entries are passed over but still count: after "5 2" the second row belongs to object
      // 6.
      if (reader.Word() == "n") offsets_[*first + i] = *offset;
    }
  }
  if (!reader.Accept("trailer")) return false;
  trailer_offset_ = reader.position();
  return true;
}

void FileParser::SearchObjects() {
  for (ObjectReader reader(text_, 0); reader.position() < text_.size();) {
    const size_t start = reader.position();
    if (const std::optional<ObjectHeader> header = ReadObjectHeader(reader)) {
      // A later object of the same number replaces an earlier one, as a later trailer does below.
      offsets_[header->number] = start;
      continue;
    }
    const std::string_view word = reader.Word();
    if (word == "trailer") trailer_offset_ = reader.position();
    // Stream data may hold text that looks like an object, so it is skipped.
    if (word == "stream") reader.Seek(NextEndstream(reader.position()));
  }
}

PDF_Owned<> FileParser::ParseTrailer(CPDF_IndirectObjects* holder) const {
  return trailer_offset_ ? ObjectReader(text_, *trailer_offset_, holder).Object() : nullptr;
}

PDF_Owned<> FileParser::ParseIndirectObject(CPDF_IndirectObjects* holder, uint32_t object_number,
                                            const PDF_ParseContext&) {
  const auto offset = offsets_.find(object_number);
  if (offset == offsets_.end() || being_parsed_.contains(object_number) ||
      being_parsed_.size() == kMaxNestedObjects)
    return nullptr;
  ObjectReader reader(text_, offset->second, holder);
  const std::optional<ObjectHeader> header = ReadObjectHeader(reader);
  // An offset that leads to another object counts as none.
  if (!header || header->number != object_number) return nullptr;

  PDF_Owned<> object = reader.Object();
  if (!PDF_Cast<CPDF_Dictionary>(object.get()) || !reader.Accept("stream")) return object;
  // Looking up Length in ReadStream may lead back here. If object 5 has the Length 5 0 R, the
  // inner call finds 5 in the set and gives null instead of recursing without end.
  being_parsed_.insert(object_number);
  PDF_Owned<> stream = ReadStream(reader.position(), PDF_Cast<CPDF_Dictionary>(std::move(object)),
                                  header->generation);
  being_parsed_.erase(object_number);
  return stream;
}

bool FileParser::IsFormStream(uint32_t object_number, bool* is_form) {
  const PDF_Owned<> object = ParseIndirectObject(nullptr, object_number, {});
  const auto* stream = PDF_Cast<CPDF_Stream>(object.get());
  *is_form = stream && stream->GetDict()->GetStringView("Subtype") == "Form";
  return object != nullptr;
}

PDF_Owned<> FileParser::ReadStream(size_t keyword_end, PDF_Owned<CPDF_Dictionary> dictionary,
                                   uint32_t generation) {
  // The data starts after the line end: two bytes for CR LF, one otherwise. A negative Length
  // counts as 0.
  const size_t start = keyword_end + (text_.compare(keyword_end, 2, "\r\n") == 0 ? 2 : 1);
  const size_t end = FindStreamEnd(start, std::max(dictionary->GetInteger("Length"), 0));
  const PDF_StreamLocation location = {.file = file_.get(), .offset = start, .size = end - start};
  return PDF_New<CPDF_Stream>(location, std::move(dictionary), generation, crypto_handler_);
}

size_t FileParser::FindStreamEnd(size_t start, size_t length) const {
  // Length holds only if endstream follows there. Otherwise the next endstream from the start on
  // decides, less one line feed: with the keyword at 131 and a line feed at 130, the data ends at
  // 130.
  if (ObjectReader(text_, start + length).Accept(kEndstream)) return start + length;
  const size_t end = NextEndstream(start);
  return end > start && text_[end - 1] == '\n' ? end - 1 : end;
}

size_t FileParser::NextEndstream(size_t position) const {
  const auto next = std::ranges::lower_bound(endstreams_, position);
  // Without a further endstream the data runs to the end of the text.
  return next == endstreams_.end() ? text_.size() : *next;
}
