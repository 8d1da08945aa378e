#include "tools/kvprobe/command.h"

#include <filesystem>
#include <utility>

namespace kvprobe {
namespace {

// A function, so that the table exists before the first command of another file enters it.
std::vector<const Command*>& Table() {
  static std::vector<const Command*> table;
  return table;
}

}  // namespace

Command::Command(std::string_view name, std::string_view usage, Function run)
    : name(name), usage(usage), run(run) {
  Table().push_back(this);
}

std::span<const Command* const> Command::All() { return Table(); }

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) throw Refusal("cannot read " + path);
  std::vector<uint8_t> bytes(size);
  std::ifstream stream(path, std::ios::binary);
  if (!stream.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes)))
    throw Refusal("cannot read " + path);
  return bytes;
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  stream_.rdbuf()->pubsetbuf(buffer_.data(), std::ssize(buffer_));
  stream_.open(path_, std::ios::binary);
  if (!stream_) throw Refusal("cannot create " + path_);
}

void OutputFile::Write(std::span<const uint8_t> bytes) {
  stream_.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

void OutputFile::Write(std::string_view text) { stream_.write(text.data(), std::ssize(text)); }

void OutputFile::Close() {
  stream_.close();
  if (!stream_) throw Refusal("cannot write " + path_);
}

}  // namespace kvprobe
