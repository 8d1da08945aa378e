// What the PDF layer needs of a file parser. The library has none of its own: whoever opens a
// document supplies it.
#pragma once

#include <cstdint>

#include "pdf/objects/object.h"
#include "pdf/objects/reference.h"

class CPDF_Parser {
 public:
  virtual ~CPDF_Parser() = default;

  // A new object, or null. Runs under the holder's lock, and may ask the holder for other objects.
  virtual PDF_Owned<> ParseIndirectObject(CPDF_IndirectObjects* holder, uint32_t object_number,
                                          const PDF_ParseContext& context) = 0;

  // Tells whether an object that has not been loaded is a form XObject; false when it cannot tell.
  virtual bool IsFormStream(uint32_t object_number, bool* is_form) = 0;

  // Ten times the PDF version.
  int32_t file_version() const { return file_version_; }

  // Answers the version that results. It never falls, and a value below 1.0 is ignored.
  int32_t RaiseFileVersion(int32_t version) {
    if (version >= kFirstVersion && version > file_version_) file_version_ = version;
    return file_version_;
  }

 private:
  static constexpr int32_t kFirstVersion = 10;

  int32_t file_version_ = 0;
};
