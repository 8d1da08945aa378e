/*
 * Finds the command that the first argument names and runs it with the input path, the output path
 * and the remaining arguments as options. A Refusal or a failed allocation ends here as a message
 * and an exit status.
 */
#include <iostream>
#include <new>
#include <stdexcept>

#include "tools/kvprobe/command.h"

namespace {

using kvprobe::Command;

enum ExitStatus { kWritten = 0, kRefused = 1, kMisused = 2 };

const Command* FindCommand(std::string_view name) {
  for (const Command* command : Command::All()) {
    if (command->name == name) return command;
  }
  return nullptr;
}

ExitStatus PrintUsage() {
  std::cerr << "usage:\n";
  for (const Command* command : Command::All())
    std::cerr << "  kvprobe " << command->name << ' ' << command->usage << '\n';
  return kMisused;
}

}  // namespace

int main(int argc, char** argv) {
  const Command* command = argc >= 4 ? FindCommand(argv[1]) : nullptr;
  if (!command) return PrintUsage();
  try {
    // With argc equal to 4 both pointers are the same, so the options are empty.
    command->run({.input = argv[2], .output = argv[3], .options = {argv + 4, argv + argc}});
  } catch (const kvprobe::Refusal& refusal) {
    std::cerr << "kvprobe: " << refusal.what() << '\n';
    return kRefused;
  } catch (const std::bad_alloc&) {
    std::cerr << "kvprobe: out of memory\n";
    return kRefused;
  } catch (const std::length_error&) {
    // A container asked for more than its max_size() ends up here.
    std::cerr << "kvprobe: out of memory\n";
    return kRefused;
  }
  return kWritten;
}
