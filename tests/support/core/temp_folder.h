// A place for the files of one test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// A new, empty folder, which is removed with all that it holds.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::filesystem::path& path() const { return path_; }

  // Creates or replaces a file in the folder, and answers its path.
  std::filesystem::path Write(const std::filesystem::path& name,
                              std::span<const uint8_t> bytes) const;

 private:
  std::filesystem::path path_;
};

// Empty when the file cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
