// Reads PDF objects from their text (ISO 32000-1, 7.3), for the file parser and for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pdf/objects/objects.h"

class ObjectReader {
 public:
  // References point into `holder`. The text is borrowed, and must not end in a name.
  ObjectReader(std::string_view text, size_t position, CPDF_IndirectObjects* holder = nullptr)
      : text_(text), position_(position), holder_(holder) {}

  size_t position() const { return position_; }
  void Seek(size_t position) { position_ = position; }

  // Empty at the end.
  std::string_view Word();

  // These two leave a word that is something else unread.
  bool Accept(std::string_view word);
  std::optional<uint32_t> Unsigned();

  // Any object but a stream. Null for bad syntax.
  PDF_Owned<> Object() { return Object(0); }

 private:
  PDF_Owned<> Object(int depth);
  PDF_Owned<> Reference();
  PDF_Owned<> Array(int depth);
  PDF_Owned<> Dictionary(int depth);

  const std::string_view text_;
  size_t position_;
  CPDF_IndirectObjects* const holder_;
};
