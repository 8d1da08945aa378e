// kvprobe drives the decoders that the DLL's exports do not reach. Each command is one file that
// defines a `Command` at namespace scope.
#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvprobe {

// Thrown when a command cannot give its output: kvprobe prints the text and exits with 1.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Arguments {
  std::string input;
  std::string output;
  std::vector<std::string> options;  // whatever follows the two paths
};

// A row of the command table; constructing one enters it.
class Command {
 public:
  using Function = void (*)(const Arguments&);

  // `usage` lists the arguments, as in "IN OUT [SCALE]".
  Command(std::string_view name, std::string_view usage, Function run);

  static std::span<const Command* const> All();

  const std::string_view name;
  const std::string_view usage;
  const Function run;
};

std::vector<uint8_t> ReadFile(const std::string& path);

// A binary output file. `Close` reports any write that failed.
class OutputFile {
 public:
  explicit OutputFile(std::string path);

  void Write(std::span<const uint8_t> bytes);
  void Write(std::string_view text);
  void Close();

 private:
  std::string path_;
  // Rows are short, and the library's own buffer would cost a system call for every few of them.
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::ofstream stream_;
};

}  // namespace kvprobe
