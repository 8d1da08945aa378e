// A stand-in for the rights-management SDK, for the tests and the demo. It encrypts nothing.
//
// Beside the SDK's 29 entry points it exports StandIn_GetState, through which a program built by
// the same compiler sets the scene and sees what happened.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace stand_in {

// Appended to the source's path to name the record that "protecting" writes.
inline constexpr wchar_t kRecordSuffix[] = L".stand-in.txt";

inline constexpr int32_t kEnglish = 0x0409;
inline constexpr int32_t kGerman = 0x0407;

struct NamedTemplate {
  std::wstring name;
  bool revocable = false;
  bool needs_web_service = false;
  bool check_flags[2] = {};
};

struct Issuer {
  std::wstring name;
  std::vector<NamedTemplate> templates = {};
  // Counts no templates until it is asked to reload them.
  bool stale = false;
};

struct Identification {
  int32_t language = 0;
  std::wstring name;
  std::wstring description = {};
};

struct CustomTemplate {
  std::vector<Identification> identifications;
  bool invalid = false;
  bool watermarked = false;
};

struct Failure {
  static constexpr int kEveryCall = -1;

  uint32_t code = 0;
  // Counted from 0 among the entry point's calls since the failure was set.
  int only_call = kEveryCall;
  int calls_seen = 0;
};

struct State {
  std::vector<Issuer> issuers;
  std::vector<CustomTemplate> custom_templates;
  std::map<uint32_t, std::wstring> error_texts;

  // By entry point. A failing call leaves rubbish in its pointer results and its counts, as
  // careless code might.
  std::map<std::string, Failure> failures;

  // Each call as "EntryPoint(argument, ...)", less its handles and results. Releases of strings
  // and requests for error texts are left out.
  std::vector<std::string> calls;

  // What has been handed out and not yet released.
  int protectors = 0;
  int templates = 0;
  int strings = 0;
  // Uses and releases of anything else.
  int misuses = 0;

  // Takes an entry point out of the loaded DLL's export table, so that GetProcAddress fails.
  void (*remove_entry_point)(const char* name) = nullptr;
};

}  // namespace stand_in

extern "C" stand_in::State* StandIn_GetState();
