// The fixture of the tests that use nothing but the built DLL's exports and its real windows.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/rights/loaded_plugin_win.h"
#include "tests/support/rights/module_image_win.h"

using Texts = std::vector<std::wstring>;
using Calls = std::vector<std::string>;

inline constexpr wchar_t kInternalError[] = L"Internal Server Error.";
inline constexpr wchar_t kUnknownError[] = L"An unknown error occurred.";

// A code to fail calls with, and its message.
inline constexpr uint32_t kFailure = 0x80050224;
inline constexpr wchar_t kFailureText[] = L"The file is digitally signed.";

// The numbers that hosts and language files know.
enum ControlId {
  kIssuerList = 17001,
  kTemplateList = 17002,
  kRefreshButton = 17003,
  kIssuersLabel = 17007,
  kTemplatesLabel = 17008,
  kGroupBox = 17009,
  kIssuerCombo = 17010,
  kSortedList = 17011,
};

struct MessageBoxSeen {
  std::wstring caption;
  std::wstring text;
  // Empty for a question, which has Yes and No.
  std::wstring ok_label;
  HWND owner = nullptr;
};

struct Choice {
  std::wstring issuer;
  int issuer_index = 0;
  std::wstring name;
  int index = 0;
  int custom = 0;

  bool operator==(const Choice&) const = default;
};

// Left, top, width and height in the parent.
using Place = std::vector<int>;

void PrintTo(const Choice& choice, std::ostream* out);

std::wstring TextOf(HWND window);
Place PlaceOf(HWND window);
Texts ItemsOf(HWND dialog, ControlId list);
// Selects an item, and tells the dialog as the control would.
void ChooseItem(HWND dialog, ControlId list, int position);

// Records and answers every message box. Whenever the plug-in is unloaded, checks that it released
// all that the SDK gave it and that the test has taken every message.
class PluginTest : public testing::Test {
 protected:
  PluginTest();
  ~PluginTest() override;

  // Loads both DLLs afresh. Start also initialises, with the given entry point missing from the
  // SDK.
  void Load();
  void Start(const char* missing_entry_point = nullptr);
  void Unload();

  const LoadedPlugin& plugin() const { return *plugin_; }
  const LoadedSdk& sdk_library() const { return *sdk_; }
  stand_in::State& sdk() const { return sdk_->state; }
  HWND host() const { return host_.get(); }

  void Fail(const char* entry_point, uint32_t code = kFailure,
            int only_call = stand_in::Failure::kEveryCall);
  HWND CreateEmbedded(int height = 300, int width = 500, int refresh = 0);
  std::optional<Choice> CurrentChoice();

  // What has happened since the last time. The calls are those whose entry point holds `part`.
  std::vector<MessageBoxSeen> TakeBoxes();
  Texts TakeMessages();
  Calls TakeCalls(std::string_view part = "");

  Sandbox sandbox_;
  // Runs inside the message loop of each box.
  std::function<void()> while_box_is_open_;
  int answer_to_questions_ = IDNO;

 private:
  static void CALLBACK AnswerBoxes(HWND, UINT, UINT_PTR, DWORD);

  win::Owner<HWND, DestroyWindow> host_ = MakeHostWindow();
  UINT_PTR timer_;
  std::optional<LoadedSdk> sdk_;
  std::optional<LoadedPlugin> plugin_;
  std::vector<MessageBoxSeen> boxes_;
};
