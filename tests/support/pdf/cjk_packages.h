// CJK data packages made to order, for the cases that the real one does not have.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tests/support/core/temp_folder.h"

namespace cjk_package {

using Bytes = std::vector<uint8_t>;

struct Entry {
  std::string name;
  Bytes data;
  bool compressed = false;
};

Bytes Package(const std::vector<Entry>& entries);

// `runs` holds the first code, the length and the first CID of each run.
Bytes RunBlob(const std::vector<uint16_t>& runs, const std::string& base_name = {});
Bytes DenseBlob(uint32_t first_code, const std::vector<uint16_t>& cids);
Bytes UnicodeBlob(uint32_t first_cid, const std::vector<uint32_t>& unicodes);

// The bytes with a 32-bit field replaced.
Bytes With(Bytes bytes, size_t offset, uint32_t value);

// Makes the current PDF module manager look for the package in a folder that is empty at first.
class Folder {
 public:
  Folder();
  void Install(std::span<const uint8_t> package) const;

 private:
  TempFolder folder_;
};

}  // namespace cjk_package
