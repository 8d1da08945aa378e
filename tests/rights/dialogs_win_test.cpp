// The picker and the redaction-template dialog.
#include <map>
#include <set>
#include <string>

#include "tests/rights/plugin_fixture.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// A dialog reads the SDK while it is filled, so a test changes the data in sdk(), or makes a call
// fail, after Start and before CreateEmbedded. Later changes show only once a selection or a
// refresh fills a list again.
class DialogTest : public PluginTest {
 protected:
  // Neither the issuers nor the templates are in sorted order.
  void Start(const char* missing_entry_point = nullptr) {
    PluginTest::Start(missing_entry_point);
    sdk().issuers = {{L"Beta", {{L"Secret"}, {L"Ärger"}, {L"Open"}}},
                     {L"Alpha", {{L"Two"}, {L"One"}, {L"Four"}}},
                     {L"Gamma"}};
    // The first template has a name for the system's language and is listed by it, as Own. The
    // second, with the ids 1 and 2, is listed by its first name, Open, which is also the name of a
    // template of Beta's.
    sdk().custom_templates = {{{{stand_in::kGerman, L"Eigen"}, {GetSystemDefaultLangID(), L"Own"}}},
                              {{{1, L"Open"}, {2, L"Other"}}}};
  }

  // Hands the key straight to the plug-in, as a host's message loop would, and dispatches it only
  // if the plug-in did not take it. The result tells whether it did. The target is the window with
  // the focus at the time of the call, so consecutive keys follow a moving focus.
  bool PressKey(WPARAM key) {
    MSG message = {GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    if (plugin().RMSPreTranslateMessage(&message)) return true;
    DispatchMessageW(&message);
    return false;
  }
};

int ExtentOf(HWND dialog) {
  return SendDlgItemMessageW(dialog, kTemplateList, LB_GETHORIZONTALEXTENT, 0, 0);
}

// Measures in the list's own font, since a new device context has another one selected. That one
// is put back before the context goes.
int WidthInList(HWND dialog, std::wstring_view text) {
  const win::DeviceContext context(nullptr);
  const auto font =
      reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, kTemplateList, WM_GETFONT, 0, 0));
  const HGDIOBJ previous = SelectObject(context.get(), font);
  SIZE size = {};
  GetTextExtentPoint32W(context.get(), text.data(), text.size(), &size);
  SelectObject(context.get(), previous);
  return size.cx;
}

// A choice holds the issuer's name and index, the template's name and index, and 1 for a custom
// template. The template's index counts within its kind: row 4 of Alpha follows three named
// templates, so it is custom template 4 - 3 = 1.
TEST_F(DialogTest, ThePickerListsNamedThenCustomTemplatesOfTheSelectedIssuer) {
  Start();
  const HWND picker = CreateEmbedded();
  EXPECT_EQ(ItemsOf(picker, kIssuerList), (Texts{L"Beta", L"Alpha", L"Gamma"}));
  EXPECT_EQ(ItemsOf(picker, kTemplateList), (Texts{L"Secret", L"Ärger", L"Open", L"Own", L"Open"}));
  EXPECT_EQ(CurrentChoice(), (Choice{L"Beta", 0, L"Secret", 0, 0}));

  ChooseItem(picker, kIssuerList, 1);
  ChooseItem(picker, kTemplateList, 2);
  EXPECT_EQ(CurrentChoice(), (Choice{L"Alpha", 1, L"Four", 2, 0}));
  ChooseItem(picker, kTemplateList, 4);
  EXPECT_EQ(CurrentChoice(), (Choice{L"Alpha", 1, L"Open", 1, 1}));
  // Without a selected template there is still a choice, with an empty name and the index -1.
  ChooseItem(picker, kTemplateList, -1);
  EXPECT_EQ(CurrentChoice(), (Choice{L"Alpha", 1, L"", -1, 0}));

  // The policy is set while the picker is open and takes effect when the next selection fills the
  // list: the custom templates are gone.
  SetValue(HKEY_CURRENT_USER, kEditorPolicyKey, L"RMSInteroperability", 1);
  ChooseItem(picker, kIssuerList, 0);
  EXPECT_EQ(ItemsOf(picker, kTemplateList), (Texts{L"Secret", L"Ärger", L"Open"}));
}

// Rows are sorted, but a choice must carry the SDK's own indices: Alpha is row 0 and issuer 1,
// Four is row 0 and template 2. Custom templates are not listed here.
TEST_F(DialogTest, TheRedactionDialogSortsButReportsTheIndicesOfTheSdk) {
  Start();
  plugin().SetProtectionMode(2);
  const HWND dialog = CreateEmbedded();
  EXPECT_EQ(ItemsOf(dialog, kIssuerCombo), (Texts{L"Alpha", L"Beta", L"Gamma"}));
  EXPECT_EQ(ItemsOf(dialog, kSortedList), (Texts{L"Four", L"One", L"Two"}));
  EXPECT_EQ(CurrentChoice(), (Choice{L"Alpha", 1, L"Four", 2, 0}));
  ChooseItem(dialog, kIssuerCombo, 1);
  EXPECT_EQ(CurrentChoice(), (Choice{L"Beta", 0, L"Ärger", 1, 0}));
  // Gamma has no templates, and in this dialog that means no choice at all, unlike the picker's
  // choice with the index -1.
  ChooseItem(dialog, kIssuerCombo, 2);
  EXPECT_EQ(CurrentChoice(), std::nullopt);
}

// Names match regardless of case, umlauts included. An unknown issuer or template falls back to
// the first row. A nonzero custom flag, such as 7, looks among the custom templates only; the
// redaction dialog lists none, so there Two with the flag 1 ends at its first row, Four.
TEST_F(DialogTest, ThePreviousChoiceIsPreselectedByNameAndKind) {
  const struct {
    int mode;
    const wchar_t* issuer;
    const wchar_t* name;
    int custom;
    Choice expected;
  } cases[] = {
      {0, L"ALPHA", L"one", 0, {L"Alpha", 1, L"One", 1, 0}},
      {0, L"Gone", L"äRGER", 0, {L"Beta", 0, L"Ärger", 1, 0}},
      {0, L"Beta", L"Open", 0, {L"Beta", 0, L"Open", 2, 0}},
      {0, L"Beta", L"Open", 7, {L"Beta", 0, L"Open", 1, 1}},
      {0, L"Beta", L"Own", 0, {L"Beta", 0, L"Secret", 0, 0}},
      {0, nullptr, nullptr, 0, {L"Beta", 0, L"Secret", 0, 0}},
      // Both later templates sort in front of this one.
      {1, L"Beta", L"Secret", 0, {L"Beta", 0, L"Secret", 0, 0}},
      {1, L"Alpha", L"Two", 1, {L"Alpha", 1, L"Four", 2, 0}},
  };
  Start();
  // One start serves all cases, because each sets the mode and the previous choice anew before it
  // creates its dialog.
  for (const auto& [mode, issuer, name, custom, expected] : cases) {
    plugin().SetProtectionMode(mode);
    EXPECT_EQ(plugin().InitPreviousDlgSetting(issuer, 5, name, 5, custom), custom);
    CreateEmbedded();
    EXPECT_EQ(CurrentChoice(), expected);
  }
}

// Two pickers exist at once, and the mode changes under them. The handler of the older one must
// fill its own list, in the way of a picker, and leave the newer one alone.
TEST_F(DialogTest, AHandlerWorksOnItsOwnDialog) {
  Start();
  const HWND replaced = CreateEmbedded();
  const HWND picker = CreateEmbedded();
  plugin().SetProtectionMode(1);
  ChooseItem(replaced, kIssuerList, 1);
  EXPECT_EQ(ItemsOf(replaced, kTemplateList), (Texts{L"Two", L"One", L"Four", L"Own", L"Open"}));
  EXPECT_EQ(ItemsOf(picker, kTemplateList).front(), L"Secret");

  // The mode now asks for a redaction dialog while the current one is a picker, so there is no
  // choice to read and the internal error is reported.
  EXPECT_EQ(CurrentChoice(), std::nullopt) << "This mode has no dialog";
  EXPECT_EQ(TakeMessages(), Texts{kInternalError});
  plugin().SetProtectionMode(0);
  // Creation without a parent window fails, and must leave the existing picker as the current
  // dialog.
  EXPECT_EQ(plugin().CreateKestrelockDlg(300, 500, nullptr, 0), nullptr);
  EXPECT_EQ(CurrentChoice(), (Choice{L"Beta", 0, L"Secret", 0, 0}));
}

TEST_F(DialogTest, TheKeyboardMovesThroughThePicker) {
  Start();
  const HWND picker = CreateEmbedded();
  // The host is shown too, since a child window is visible only while its parents are.
  ShowWindow(host(), SW_SHOW);
  ShowWindow(picker, SW_SHOW);
  SetFocus(GetDlgItem(picker, kIssuerList));
  // Down goes from Beta to Alpha, Tab to the template list and Down from Two to One, which is why
  // the choice below has the index 1 twice.
  EXPECT_TRUE(PressKey(VK_DOWN));
  EXPECT_TRUE(PressKey(VK_TAB));
  EXPECT_TRUE(PressKey(VK_DOWN));
  EXPECT_EQ(CurrentChoice(), (Choice{L"Alpha", 1, L"One", 1, 0}));
  EXPECT_TRUE(PressKey(VK_TAB));
  EXPECT_EQ(GetFocus(), GetDlgItem(picker, kIssuerList)) << "Refresh is hidden";

  // Both keys are taken, but neither may close an embedded picker.
  EXPECT_TRUE(PressKey(VK_RETURN) && PressKey(VK_ESCAPE));
  EXPECT_TRUE(IsWindowVisible(picker));

  // Selecting another issuer by a key lists its templates, and shows a failure in a box of the
  // host's window, which is the dialog's top-level one.
  SetFocus(GetDlgItem(picker, kIssuerList));
  // Set only now, so that the failure meets the step from Alpha to Gamma and not the filling of
  // the new picker.
  Fail("KVRMSProtector_GetTemplateCountII");
  EXPECT_TRUE(PressKey(VK_DOWN));
  EXPECT_THAT(TakeBoxes(), ElementsAre(FieldsAre(L"RMS Protection", kFailureText, L"&OK", host())));
  // With the focus outside the dialog the plug-in must leave the key to the host.
  SetFocus(host());
  EXPECT_FALSE(PressKey(VK_TAB));
}

// The fourth argument of the recorded call tells a reload (1) from a plain count (0). One issuer
// is kept so that the expected calls stay few.
TEST_F(DialogTest, TemplatesAreReloadedOnRequestAndWhenThereSeemToBeNone) {
  Start();
  sdk().issuers.resize(1);
  sdk().issuers[0].stale = true;
  const std::string count = "KVRMSProtector_GetTemplateCountII(0, Beta, 0, 0, 0)";
  const std::string reload = "KVRMSProtector_GetTemplateCountII(0, Beta, 0, 1, 0)";
  // Three templates of Beta's and two custom ones: the reload after the two plain counts brought
  // the named ones.
  EXPECT_EQ(ItemsOf(CreateEmbedded(), kTemplateList).size(), 5u);
  EXPECT_EQ(TakeCalls("TemplateCount"), (Calls{count, count, reload}));

  // A refresh asked for at creation reloads first, so the plain count after it finds templates and
  // no second reload is needed.
  const HWND picker = CreateEmbedded(300, 500, /*refresh=*/1);
  EXPECT_EQ(TakeCalls("TemplateCount"), (Calls{reload, count}));

  sdk().issuers[0].templates = {{L"New"}};
  SendDlgItemMessageW(picker, kRefreshButton, BM_CLICK, 0, 0);
  EXPECT_EQ(TakeCalls("TemplateCount"), (Calls{reload, count}));
  EXPECT_EQ(ItemsOf(picker, kTemplateList), (Texts{L"New", L"Own", L"Open"}));

  // Without a selected issuer the button reloads, but no count follows, since there is no template
  // list to fill.
  ChooseItem(picker, kIssuerList, -1);
  SendDlgItemMessageW(picker, kRefreshButton, BM_CLICK, 0, 0);
  EXPECT_EQ(TakeCalls("TemplateCount"), Calls{reload});
  EXPECT_EQ(ItemsOf(picker, kIssuerList), Texts{L"Beta"});
  EXPECT_EQ(ItemsOf(picker, kTemplateList), Texts{});

  // The count of a reload that fails is no count.
  sdk().issuers[0].stale = true;
  // Calls are numbered from 0, so 2 is the reload in the order count, count, reload seen above.
  // Its failure is not reported, and the custom templates are still listed.
  Fail("KVRMSProtector_GetTemplateCountII", kFailure, 2);
  EXPECT_EQ(ItemsOf(CreateEmbedded(), kTemplateList), (Texts{L"Own", L"Open"}));
  EXPECT_EQ(TakeMessages(), Texts{});
}

// The failures take away Beta, then Alpha's Two and the custom Open, while a custom template
// without names gives an empty row. Rows and SDK indices then differ: Alpha is row 0 but issuer 1,
// and Own is row 2 but custom template 0.
TEST_F(DialogTest, NamesThatTheSdkFailsToGiveAreSkipped) {
  Start();
  sdk().custom_templates.push_back({});
  Fail("KVRMSProtector_GetIssuerII", kFailure, 0);
  Fail("KVRMSProtector_GetTemplateNameIII", kFailure, 0);
  Fail("KVRMSCusTemplate_GetIdentification", kFailure, 2);
  plugin().InitPreviousDlgSetting(L"", 0, L"Own", 0, 1);
  const HWND picker = CreateEmbedded();
  EXPECT_EQ(ItemsOf(picker, kIssuerList), (Texts{L"Alpha", L"Gamma"}));
  EXPECT_EQ(ItemsOf(picker, kTemplateList), (Texts{L"One", L"Four", L"Own", L""}));
  EXPECT_EQ(CurrentChoice(), (Choice{L"Alpha", 1, L"Own", 0, 1}));

  // A refresh must find the selected template again, although rows are missing in front of it.
  SendDlgItemMessageW(picker, kRefreshButton, BM_CLICK, 0, 0);
  EXPECT_EQ(CurrentChoice(), (Choice{L"Alpha", 1, L"Own", 0, 1}));
}

// Each case names the call that fails, counted from 0, and what is left. A failing first template
// count costs no row, the fourth costs them all. If the second custom template fails to load,
// three named and one custom remain, 4 rows. Selecting comes last, so a filling that breaks off
// leaves -1.
TEST_F(DialogTest, AFailingCallIsShownAndLeavesTheListsAsFarAsTheyWereFilled) {
  const struct {
    const char* entry_point;
    int call;
    size_t issuers, templates;
    int selection;
  } cases[] = {
      {"KVRMSProtector_Create", 0, 0, 0, -1},
      {"KVRMSProtector_GetIssuerCountII", 0, 0, 0, -1},
      {"KVRMSProtector_GetTemplateCountII", 0, 3, 5, 0},
      {"KVRMSProtector_Create", 1, 3, 0, -1},
      {"KVRMSProtector_GetTemplateCountII", 3, 3, 0, -1},
      {"KVRMSCusTemplate_GetCount", 0, 3, 3, -1},
      {"KVRMSCusTemplate_Load", 1, 3, 4, -1},
  };
  for (const auto& [entry_point, call, issuers, templates, selection] : cases) {
    SCOPED_TRACE(testing::Message() << entry_point << ", call " << call);
    Start();
    Fail(entry_point, kFailure, call);
    const HWND picker = CreateEmbedded();
    EXPECT_THAT(TakeBoxes(), ElementsAre(FieldsAre(testing::_, kFailureText, L"&OK", host())));
    EXPECT_EQ(ItemsOf(picker, kIssuerList).size(), issuers);
    EXPECT_EQ(ItemsOf(picker, kTemplateList).size(), templates);
    EXPECT_EQ(SendDlgItemMessageW(picker, kTemplateList, LB_GETCURSEL, 0, 0), selection);
    // The extent is set even after a filling that broke off: Secret is the widest row in each case
    // with rows, and 3 pixels are added.
    EXPECT_EQ(ExtentOf(picker), templates ? WidthInList(picker, L"Secret") + 3 : 0);
  }
}

// A failure that leaves only a name out goes unmentioned; the others are shown.
TEST_F(DialogTest, EachFailureWhileANewDialogIsFilledIsShownOrOnlyCostsItsItem) {
  // Failures of these calls break off the filling, so the user must hear of them.
  const std::set<std::string> shown = {"KVRMSProtector_Create", "KVRMSProtector_GetIssuerCountII",
                                       "KVRMSProtector_GetTemplateCountII",
                                       "KVRMSCusTemplate_GetCount", "KVRMSCusTemplate_Load"};
  // A first run without failures records the calls. Each is then made to fail in a run of its own,
  // which relies on the same calls coming in the same order after every Start.
  Start();
  CreateEmbedded();
  std::map<std::string, int> calls_seen;
  for (const std::string& call : TakeCalls()) {
    const std::string entry_point = call.substr(0, call.find('('));
    // Counts from 0 for each entry point, as Fail does.
    const int nth = calls_seen[entry_point]++;
    SCOPED_TRACE(testing::Message() << call << ", call " << nth << " of its entry point");
    Start();
    Fail(entry_point.c_str(), kFailure, nth);
    CreateEmbedded();
    if (shown.contains(entry_point)) {
      EXPECT_THAT(TakeBoxes(),
                  ElementsAre(FieldsAre(L"RMS Protection", kFailureText, L"&OK", host())));
    } else {
      EXPECT_EQ(TakeMessages(), Texts{});
    }
  }
  // Without this the test would also pass if nothing had been recorded.
  EXPECT_EQ(calls_seen.size(), 11u) << "every entry point that filling calls";
}

// Entry points needed for the issuers leave the whole dialog empty. Those needed for templates
// leave the issuers listed but no template, not even the named ones when only a custom-template
// function is missing; a call that merely fails keeps the rows before it.
TEST_F(DialogTest, AMissingEntryPointIsShownAndLeavesTheListsAlone) {
  for (const char* missing : {"KVRMSProtector_Create", "KVRMSProtector_Release",
                              "KVRMS_ReleaseBuffer", "KVRMSProtector_GetIssuerCountII",
                              "KVRMSProtector_GetIssuerII", "KVRMSProtector_GetTemplateCountII"}) {
    Start(missing);
    EXPECT_EQ(ItemsOf(CreateEmbedded(), kIssuerList), Texts{}) << missing;
    EXPECT_THAT(TakeBoxes(),
                ElementsAre(FieldsAre(L"RMS Protection", kInternalError, L"&OK", nullptr)))
        << missing;
  }
  for (const char* missing : {"KVRMSProtector_GetTemplateNameIII", "KVRMSCusTemplate_GetCount",
                              "KVRMSCusTemplate_Load", "KVRMSCusTemplate_GetIdentificationCount",
                              "KVRMSCusTemplate_GetIdentification", "KVRMSCusTemplate_Release"}) {
    Start(missing);
    const HWND picker = CreateEmbedded();
    EXPECT_EQ(ItemsOf(picker, kIssuerList).size(), 3u) << missing;
    // Selecting an issuer needs the missing function again, which gives the second box.
    ChooseItem(picker, kIssuerList, 1);
    EXPECT_EQ(ItemsOf(picker, kTemplateList), Texts{}) << missing;
    // The selection handler shows it in the plain box of the dialog, not in the rights box.
    EXPECT_THAT(TakeBoxes(),
                ElementsAre(FieldsAre(L"RMS Protection", kInternalError, L"&OK", nullptr),
                            FieldsAre(L"Tindervane", kInternalError, L"OK", host())))
        << missing;
  }
}

// Alpha gets one very wide name and the custom templates go, so that Gamma's list is really empty
// and its extent must fall back to 0 instead of keeping Alpha's.
TEST_F(DialogTest, TheHorizontalExtentFollowsTheWidestTemplate) {
  Start();
  const std::wstring widest(200, L'W');
  sdk().issuers[1].templates[1].name = widest;
  sdk().custom_templates.clear();
  const HWND picker = CreateEmbedded();
  ChooseItem(picker, kIssuerList, 1);
  EXPECT_EQ(ExtentOf(picker), WidthInList(picker, widest) + 3);
  ChooseItem(picker, kIssuerList, 2);
  EXPECT_EQ(ExtentOf(picker), 0);
}

// A language file fixes the first layout, which otherwise depends on the machine's fonts.
constexpr char kFixedLayout[] = R"(<L>
  <Dialogs><D id="17000" left="0" top="0" width="300" height="200">
    <C id="17001" text="" left="0" top="40" width="80" height="150"/>
    <C id="17002" text="" left="100" top="40" width="200" height="150"/>
    <C id="17003" text="" left="240" top="10" width="60" height="20"/>
    <C id="17008" text="" left="100" top="20" width="90" height="15"/>
  </D></Dialogs>
  <Tindervane><Dialogs><D id="17011" left="0" top="0" width="400" height="500">
    <C id="17011" text="" left="30" top="90" width="341" height="381"/>
  </D></Dialogs></Tindervane></L>)";

// CreateEmbedded takes the height first. The file's 300 by 200 grows by 7 and 20: half of 7, cut
// to 3, widens each list and moves the template list and its label, while the refresh button moves
// by all 7.
TEST_F(DialogTest, ThePickerSharesItsGrowthBetweenTheLists) {
  sandbox_.InstallGermanFile(kFixedLayout);
  Start();
  const HWND picker = CreateEmbedded(220, 307);
  EXPECT_EQ(PlaceOf(picker), (Place{0, 0, 307, 220}));
  EXPECT_EQ(PlaceOf(GetDlgItem(picker, kIssuerList)), (Place{0, 40, 83, 165}));
  EXPECT_EQ(PlaceOf(GetDlgItem(picker, kTemplateList)), (Place{103, 40, 203, 170}));
  EXPECT_EQ(PlaceOf(GetDlgItem(picker, kRefreshButton)), (Place{247, 10, 60, 20}));
  EXPECT_EQ(PlaceOf(GetDlgItem(picker, kTemplatesLabel)), (Place{103, 20, 90, 15}));
  // A request for 200 by 80 is raised to the least size, 250 by 100.
  EXPECT_EQ(PlaceOf(CreateEmbedded(80, 200)), (Place{0, 0, 250, 100}));
}

// The file's 400 by 500 shrinks to 200 by 125, factors of 0.5 and 0.25. The list's 341 by 381
// becomes 170 by 95, fractions cut, and its corner stays at 30, 90.
TEST_F(DialogTest, TheRedactionDialogScalesSizesButNotPositions) {
  sandbox_.InstallGermanFile(kFixedLayout);
  Start();
  plugin().SetProtectionMode(1);
  const HWND dialog = CreateEmbedded(125, 200);
  EXPECT_EQ(PlaceOf(dialog), (Place{0, 0, 200, 125}));
  EXPECT_EQ(PlaceOf(GetDlgItem(dialog, kSortedList)), (Place{30, 90, 170, 95}));
}

TEST_F(DialogTest, AFinerScreenScalesTheFilesPlacesOrElseEnlargesByAFixedFactor) {
  // The import is replaced after each start, in the plug-in's module alone, and before the dialog
  // is laid out.
  const auto label_at_144_dpi = [&] {
    Start();
    ReplaceImport(
        plugin().module(), "GetDeviceCaps", +[](HDC, int) { return 144; });
    return PlaceOf(GetDlgItem(CreateEmbedded(), kTemplatesLabel));
  };
  Start();
  const Place at_96_dpi = PlaceOf(GetDlgItem(CreateEmbedded(), kTemplatesLabel));
  EXPECT_EQ(label_at_144_dpi()[2], static_cast<int>(at_96_dpi[2] * 1.175));
  sandbox_.InstallGermanFile(kFixedLayout);
  // 144 / 96 is 1.5, so the label's 100, 20, 90, 15 becomes 150, 30, 135, 22. The dialog's 300
  // becomes 450, and half of the 50 still missing to 500 moves the label on by 25.
  EXPECT_EQ(label_at_144_dpi(), (Place{150 + (500 - 450) / 2, 30, 135, 22}));
}

TEST_F(DialogTest, DialogsShareOneFontWhichGoesWithTheLibrary) {
  Start();
  const auto new_font = [&] {
    return reinterpret_cast<HFONT>(
        SendDlgItemMessageW(CreateEmbedded(), kIssuerList, WM_GETFONT, 0, 0));
  };
  const HFONT font = new_font();
  EXPECT_EQ(new_font(), font);
  LOGFONTW description = {};
  GetObjectW(font, sizeof description, &description);
  EXPECT_STREQ(description.lfFaceName, L"Segoe UI");
  Unload();
  // GetObjectW gives 0 for a handle that no longer exists, so the font was deleted with the
  // library.
  EXPECT_EQ(GetObjectW(font, sizeof description, &description), 0);
}

TEST_F(DialogTest, TheLayoutLeavesTheComboBoxRoomToDropDown) {
  Start();
  plugin().SetProtectionMode(1);
  for (const int height : {300, 530, 600}) {
    const HWND combo = GetDlgItem(CreateEmbedded(height, 400), kIssuerCombo);
    COMBOBOXINFO parts = {};
    // GetComboBoxInfo fails unless the size is set beforehand.
    parts.cbSize = sizeof parts;
    GetComboBoxInfo(combo, &parts);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // The open list must have the height of at least one item, or nothing could be chosen from it.
    EXPECT_GE(PlaceOf(parts.hwndList)[3], SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0)) << height;
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  }
}

TEST_F(DialogTest, OnlyThePickerFollowsARightToLeftMainWindow) {
  sandbox_.InstallGermanFile(kFixedLayout);
  Start();
  // The second style keeps children from inheriting the mirrored layout, so a mirrored picker must
  // have taken it over by itself.
  const auto main_window = MakeHostWindow(WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT);
  const auto mirrored = [](HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
  };
  const HWND picker = plugin().CreateKestrelockDlg(220, 307, main_window.get(), 0);
  EXPECT_TRUE(mirrored(picker) && mirrored(GetDlgItem(picker, kTemplateList)));
  // The same numbers as in a window that is not mirrored: the layout is not turned round a second
  // time.
  EXPECT_EQ(PlaceOf(GetDlgItem(picker, kTemplateList)), (Place{103, 40, 203, 170}));
  EXPECT_FALSE(mirrored(CreateEmbedded()));
  plugin().SetProtectionMode(1);
  EXPECT_FALSE(mirrored(plugin().CreateKestrelockDlg(220, 307, main_window.get(), 0)));
}

// Both sections describe dialog 17011. The picker reads the general one and the redaction dialog
// that of Tindervane, so Falsch must not appear. A control inside a Panel is found as well, and
// one that the file leaves out keeps its English text.
TEST_F(DialogTest, ALanguageFileTranslatesEachDialogFromItsOwnSection) {
  sandbox_.InstallGermanFile(R"(<L>
    <Dialogs>
      <D id="17000"><Panel><C id="17007" text="Ausstellerübersicht:"/></Panel></D>
      <D id="17011"><C id="17009" text="Falsch"/></D>
    </Dialogs>
    <Tindervane><Dialogs><D id="17011"><C id="17009" text="Vorlagen"/></D></Dialogs></Tindervane>
  </L>)");
  Start();
  const HWND picker = CreateEmbedded();
  EXPECT_EQ(TextOf(GetDlgItem(picker, kIssuersLabel)), L"Ausstellerübersicht:");
  EXPECT_EQ(TextOf(GetDlgItem(picker, kTemplatesLabel)), L"Templates List:");
  plugin().SetProtectionMode(1);
  EXPECT_EQ(TextOf(GetDlgItem(CreateEmbedded(), kGroupBox)), L"Vorlagen");
}

// The last file breaks off inside the very control that is checked, so nothing may be applied from
// a file that cannot be read to its end.
TEST_F(DialogTest, ADamagedLanguageFileLeavesTheDialogInEnglish) {
  for (const char* xml :
       {"", "\x01\xFF not XML", R"(<L><Dialogs><D id="17000"><C id="17007" te)"}) {
    sandbox_.InstallGermanFile(xml);
    Start();
    EXPECT_EQ(TextOf(GetDlgItem(CreateEmbedded(), kIssuersLabel)), L"Issuers List:") << xml;
  }
}

}  // namespace
