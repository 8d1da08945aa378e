/*
 * Makes a randomly named folder under the system's temporary directory, writes test files into it
 * and deletes the whole tree at the end.
 */
#include "tests/support/core/temp_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device random;
  // create_directory answers false for a name already taken, so another is drawn; other errors
  // throw.
  do {
    path_ = fs::temp_directory_path() / ("tindervane-" + std::to_string(random()));
  } while (!fs::create_directory(path_));
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path TempFolder::Write(const fs::path& name, std::span<const uint8_t> bytes) const {
  const fs::path path = path_ / name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
  return path;
}

std::vector<uint8_t> ReadFileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}
