// A small PDF file parser for tests and kvprobe: one classic cross-reference table, and no object
// streams. Text without such a table is searched for its objects, and a stream whose Length is
// missing or wrong ends at its "endstream". Any input is safe, so fuzzers may use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/streams/stream.h"
#include "pdf/crypto_handler.h"
#include "pdf/parser.h"
#include "tests/support/pdf/object_reader.h"

class FileParser final : public CPDF_Parser {
 public:
  // Streams are read from the text as from a file, through the handler if there is one. Without a
  // "%PDF-" header the version is 1.7.
  explicit FileParser(std::string text, CPDF_CryptoHandler* crypto_handler = nullptr);

  uint32_t highest_object_number() const { return offsets_.empty() ? 0 : offsets_.rbegin()->first; }

  // Null when there is none.
  PDF_Owned<> ParseTrailer(CPDF_IndirectObjects* holder) const;

  PDF_Owned<> ParseIndirectObject(CPDF_IndirectObjects* holder, uint32_t object_number,
                                  const PDF_ParseContext& context) override;
  bool IsFormStream(uint32_t object_number, bool* is_form) override;

 private:
  int32_t ReadVersion() const;
  bool ReadCrossReferences();
  void SearchObjects();
  size_t FindStreamEnd(size_t start, size_t length) const;
  // Where the first "endstream" at or after `position` begins; the end of the text when none does.
  size_t NextEndstream(size_t position) const;
  PDF_Owned<> ReadStream(size_t keyword_end, PDF_Owned<CPDF_Dictionary> dictionary,
                         uint32_t generation);

  const std::string text_;
  std::vector<size_t> endstreams_;  // where each "endstream" begins, in order
  const KV_StreamPtr<IKV_FileRead> file_;
  CPDF_CryptoHandler* const crypto_handler_;
  std::map<uint32_t, size_t> offsets_;
  std::optional<size_t> trailer_offset_;
  std::set<uint32_t> being_parsed_;
};
