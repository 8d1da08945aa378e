#include "tests/rights/plugin_fixture.h"

#include <iterator>
#include <utility>

namespace {

constexpr int kMessageTextId = 0xFFFF;

PluginTest* running_test = nullptr;

HWND OpenMessageBox() {
  HWND box = nullptr;
  const WNDENUMPROC visit = [](HWND window, LPARAM found) -> BOOL {
    if (!IsWindowVisible(window) || !GetDlgItem(window, kMessageTextId)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  };
  EnumThreadWindows(GetCurrentThreadId(), visit, reinterpret_cast<LPARAM>(&box));
  return box;
}

}  // namespace

void PrintTo(const Choice& choice, std::ostream* out) {
  *out << testing::PrintToString(
      std::tie(choice.issuer, choice.issuer_index, choice.name, choice.index, choice.custom));
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, std::size(text));
  return text;
}

Place PlaceOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

Texts ItemsOf(HWND dialog, ControlId list) {
  const bool combo = list == kIssuerCombo;
  Texts items;
  while (std::ssize(items) <
         SendDlgItemMessageW(dialog, list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0)) {
    wchar_t text[512] = {};
    SendDlgItemMessageW(dialog, list, combo ? CB_GETLBTEXT : LB_GETTEXT, items.size(),
                        reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

void ChooseItem(HWND dialog, ControlId list, int position) {
  static_assert(LBN_SELCHANGE == CBN_SELCHANGE);
  const HWND control = GetDlgItem(dialog, list);
  SendMessageW(control, list == kIssuerCombo ? CB_SETCURSEL : LB_SETCURSEL, position, 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(control));
}

PluginTest::PluginTest() : timer_(SetTimer(nullptr, 0, USER_TIMER_MINIMUM, AnswerBoxes)) {
  running_test = this;
}

PluginTest::~PluginTest() {
  Unload();
  KillTimer(nullptr, timer_);
  running_test = nullptr;
}

void PluginTest::Load() {
  Unload();
  sdk_.emplace();
  plugin_.emplace();
}

void PluginTest::Start(const char* missing_entry_point) {
  Load();
  if (missing_entry_point) sdk().remove_entry_point(missing_entry_point);
  EXPECT_TRUE(plugin().Kestrelock_Initialize(sdk_->path(), host(), /*silent=*/0));
  TakeCalls();
}

void PluginTest::Unload() {
  if (!plugin_) return;
  EXPECT_EQ(TakeMessages(), Texts{});
  plugin_.reset();
  EXPECT_EQ(sdk().protectors, 0);
  EXPECT_EQ(sdk().templates, 0);
  EXPECT_EQ(sdk().strings, 0);
  EXPECT_EQ(sdk().misuses, 0);
  sdk_.reset();
  EXPECT_EQ(GetModuleHandleW(L"Tindervane.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleW(L"stand_in_sdk.dll"), nullptr);
}

void PluginTest::Fail(const char* entry_point, uint32_t code, int only_call) {
  sdk().failures[entry_point] = {code, only_call};
}

HWND PluginTest::CreateEmbedded(int height, int width, int refresh) {
  return plugin().CreateKestrelockDlg(height, width, host(), refresh);
}

std::optional<Choice> PluginTest::CurrentChoice() {
  Choice choice;
  wchar_t* issuer = nullptr;
  wchar_t* name = nullptr;
  if (!plugin().GetCurIssuerAndTemplate(&issuer, &choice.issuer_index, &name, &choice.index,
                                        &choice.custom)) {
    EXPECT_TRUE(!issuer && !name && choice == Choice{}) << "A failure wrote results";
    return std::nullopt;
  }
  choice.issuer = issuer;
  choice.name = name;
  plugin().ReleaseBuffer(issuer);
  plugin().ReleaseBuffer(name);
  return choice;
}

std::vector<MessageBoxSeen> PluginTest::TakeBoxes() { return std::exchange(boxes_, {}); }

Texts PluginTest::TakeMessages() {
  Texts texts;
  for (const MessageBoxSeen& box : TakeBoxes()) texts.push_back(box.text);
  return texts;
}

Calls PluginTest::TakeCalls(std::string_view part) {
  Calls calls = std::exchange(sdk().calls, {});
  std::erase_if(calls, [&](const std::string& call) { return call.find(part) == call.npos; });
  return calls;
}

void CALLBACK PluginTest::AnswerBoxes(HWND, UINT, UINT_PTR, DWORD) {
  const HWND box = OpenMessageBox();
  if (!box || !running_test) return;
  const bool question = IsWindowVisible(GetDlgItem(box, IDNO));
  running_test->boxes_.push_back({TextOf(box), TextOf(GetDlgItem(box, kMessageTextId)),
                                  question ? L"" : TextOf(GetDlgItem(box, IDOK)),
                                  GetWindow(box, GW_OWNER)});
  if (running_test->while_box_is_open_) running_test->while_box_is_open_();
  EndDialog(box, question ? running_test->answer_to_questions_ : IDOK);
}
