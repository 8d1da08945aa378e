// The parts of the language module that the plug-in's own start-up cannot reach.
#include <gtest/gtest.h>

#include "core/crypto/rc4.h"
#include "rights/lang/dialog_font.h"
#include "rights/lang/dialog_translation.h"
#include "rights/lang/lang_module.h"
#include "rights/lang/language_file.h"
#include "rights/settings.h"
#include "rights/win/text.h"
#include "tests/rights/plugin_fixture.h"
#include "tests/support/core/string_printers.h"
#include "tests/support/graphics/test_font.h"

namespace {

using enum HostKind;

class LanguageModuleTest : public testing::Test {
 protected:
  // The module's state is global, so it is reset for the next test. This body runs before sandbox_
  // is destroyed.
  ~LanguageModuleTest() override { LangInitialize(kNone, u"", true); }

  static int HostLanguageId(HostKind host) { return int(LangGetHostLanguage(host)); }

  // The file must be in place first, since LangInitialize is what loads it.
  void StartWithFile(const std::string& xml) {
    sandbox_.InstallGermanFile(xml);
    LangInitialize(kEditor, u"Tindervane", true);
  }

  Sandbox sandbox_;
};

// RC4 is its own inverse, so the call that deciphers also enciphers. It works in place, on the
// copy taken by value.
std::string Enciphered(std::string text) {
  KV_RC4Crypt({reinterpret_cast<uint8_t*>(text.data()), text.size()},
              CKV_ByteStringView(rights::kLanguageFileKey).span());
  return text;
}

// The height is set beforehand to show that choosing a font changes the face and leaves the size
// alone.
std::wstring ChosenFace(LANGID ui_language) {
  LOGFONTW font = {};
  font.lfHeight = -33;
  LangChooseDialogFont(font, ui_language);
  EXPECT_EQ(font.lfHeight, -33);
  return font.lfFaceName;
}

TEST_F(LanguageModuleTest, TheUsersChoiceComesBeforeWindowsAndTheInstallation) {
  const int windows = int(lang::FromWindowsLanguage(GetUserDefaultUILanguage()));
  EXPECT_EQ(HostLanguageId(kEditor), 0);
  // A leading blank does not spoil the number.
  SetValue(HKEY_LOCAL_MACHINE, kEditorMachineKey, L"installLangid", L" 49014");
  // Only the low 16 bits count: 114552 - 65536 = 49016. The value has no effect yet, because the
  // user's nChooseLan is not set.
  SetValue(HKEY_CURRENT_USER, kEditorUserKey, L"langid", L"114552");  // 49016 in 16 bits
  EXPECT_EQ(HostLanguageId(kEditor), 49014);
  EXPECT_EQ(HostLanguageId(kEditorCompanion), windows);
  EXPECT_EQ(HostLanguageId(kReader), 0);

  // With 0 the language of Windows replaces the installed one. The lookup also copies the value to
  // the user's key, as the check after it shows.
  SetValue(HKEY_LOCAL_MACHINE, kEditorMachineKey, L"nChooseLan", L"0");
  EXPECT_EQ(HostLanguageId(kEditor), windows);
  EXPECT_EQ(LangRegReadString(HKEY_CURRENT_USER, kEditorUserKey, L"nChooseLan"), u"0");
  // The user's own 1 beats the machine's 0 and brings the langid from above into use.
  SetValue(HKEY_CURRENT_USER, kEditorUserKey, L"nChooseLan", L"1");
  EXPECT_EQ(HostLanguageId(kEditor), 49016);
}

// The database's tag for 0x042E ends in de, which gives German. 0x042F has no entry and stays with
// the built-in language, as does 0x042E for the editor, which does not look there.
TEST_F(LanguageModuleTest, OnlyTheEditorsCompanionAsksTheMimeDatabase) {
  SetValue(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Classes\MIME\Database\Rfc1766)", L"042E",
           L"hsb-de;Sorbian");
  EXPECT_EQ(LangFromUILanguage(kEditorCompanion, 0x042E), HostLanguage::kGerman);
  EXPECT_EQ(LangFromUILanguage(kEditorCompanion, 0x042F), HostLanguage::kBuiltIn);
  EXPECT_EQ(LangFromUILanguage(kEditor, 0x042E), HostLanguage::kBuiltIn);
}

TEST_F(LanguageModuleTest, ARegistryValueIsReadWholeButNeverBeyondItsData) {
  std::wstring text(40'000, L'x');
  // Ends the text after 20,000 characters. A value of 40,000 bytes stops just before this null and
  // so has no terminator, while one of 80,000 bytes holds it in the middle; both read as 20,000.
  text[20'000] = 0;
  for (const auto& [bytes, length] :
       {std::pair{0, 0}, {5, 2}, {260, 130}, {263, 131}, {40'000, 20'000}, {80'000, 20'000}}) {
    // The registry stores just as many bytes as it is told. An odd last byte is half a character
    // and is dropped: 5 bytes give 2 characters, 263 give 131. No bytes give an empty text, yet
    // the value exists.
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Key", L"Value", REG_SZ, text.data(), bytes);
    EXPECT_EQ(LangRegReadString(HKEY_CURRENT_USER, L"Key", L"Value").GetLength(), length) << bytes;
    EXPECT_TRUE(LangRegValueExists(HKEY_CURRENT_USER, L"Key", L"Value")) << bytes;
  }
  EXPECT_FALSE(LangRegValueExists(HKEY_CURRENT_USER, L"Key", L"Other"));
}

TEST_F(LanguageModuleTest, AValueThatIsNotAStringCountsAsAbsent) {
  // The bytes of this number are the characters "X:".
  SetValue(HKEY_LOCAL_MACHINE, kEditorMachineKey, L"InstallPath", 0x003A'0058);
  EXPECT_EQ(LangGetInstallFolder(kEditor), u"");
  for (const DWORD type : {REG_BINARY, REG_EXPAND_SZ, REG_MULTI_SZ, REG_NONE}) {
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, kEditorMachineKey, L"InstallPath", type, L"X:\\", 8);
    EXPECT_EQ(LangGetInstallFolder(kEditor), u"") << type;
    EXPECT_FALSE(LangRegValueExists(HKEY_LOCAL_MACHINE, kEditorMachineKey, L"InstallPath")) << type;
  }
  // The same folder as a string is accepted, and the missing backslash is added.
  SetValue(HKEY_LOCAL_MACHINE, kEditorMachineKey, L"InstallPath", L"X:");
  EXPECT_EQ(LangGetInstallFolder(kEditor), uR"(X:\)");
}

TEST_F(LanguageModuleTest, ALongInstallFolderIsFoundAndTheCurrentFolderNeverServes) {
  const auto file = [](const char* text) {
    return std::string(R"(<L><Strings><S id="4000000000" text=")") + text + R"("/></Strings></L>)";
  };
  // A language file lies where a relative path from the current folder would find it. Its text,
  // Planted, must never be loaded.
  const std::filesystem::path current = sandbox_.folder() / "current";
  sandbox_.Write(current / LR"(lang\de-DE\Tindervanelang_de-DE.xml)", file("Planted"));
  const CurrentFolder planted(current);
  const std::wstring install(150, L'i');
  const auto start_with_folder = [&](const std::wstring& folder) {
    SetValue(HKEY_LOCAL_MACHINE, kEditorMachineKey, L"InstallPath", folder);
    LangInitialize(kEditor, u"Tindervane", true);
    return LangLoadString("", 4'000'000'000);
  };

  SetValue(HKEY_LOCAL_MACHINE, kEditorMachineKey, L"installLangid", L"49016");
  // The install folder has no file yet, and the planted one does not stand in for it.
  EXPECT_EQ(start_with_folder(sandbox_.folder() / install), u"");
  EXPECT_EQ(lang::CurrentTranslation().language, HostLanguage::kBuiltIn);
  sandbox_.Write(install + LR"(\lang\de-DE\Tindervanelang_de-DE.xml)", file("Installed"));
  EXPECT_EQ(start_with_folder(sandbox_.folder() / install), u"Installed");
  EXPECT_EQ(lang::CurrentTranslation().language, HostLanguage::kGerman);
  for (const wchar_t* folder : {L"", LR"(.\)", LR"(\)"}) {
    EXPECT_EQ(start_with_folder(folder), u"") << folder;
    EXPECT_EQ(lang::CurrentTranslation().language, HostLanguage::kBuiltIn) << folder;
  }
}

// The companion shares the editor's folder, and the section's name goes in front of the file's.
// The add-in has a folder of its own and leaves the section out. Without a host the path stays
// relative.
TEST_F(LanguageModuleTest, EachHostHasItsFolderForLanguageFiles) {
  const std::wstring hosts = LR"(SOFTWARE\Wow6432Node\Quarn Software\)";
  const auto german = [](HostKind host, const char16_t* section) {
    return LangFindFile(host, HostLanguage::kGerman, section, true);
  };
  SetValue(HKEY_LOCAL_MACHINE, kEditorMachineKey, L"InstallPath", LR"(C:\Editor)");
  SetValue(HKEY_LOCAL_MACHINE, (hosts + L"Quarn Inkveil for Office").c_str(), L"InstallPath",
           L"C:/AddIn/");
  SetValue(HKEY_LOCAL_MACHINE,
           LR"(SOFTWARE\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Hollowmere_is1)",
           L"InstallLocation", LR"(C:\Old\)");
  EXPECT_EQ(german(kEditorCompanion, u"Part"), uR"(C:\Editor\lang\de-DE\Partlang_de-DE.xml)");
  EXPECT_EQ(german(kOfficeAddIn, u"P"), uR"(C:/AddIn/lang\de-DE\lang_de-DE.xml)");
  EXPECT_EQ(german(kNone, u""), uR"(lang\de-DE\lang_de-DE.xml)");
  EXPECT_EQ(LangGetInstallFolder(kReader), uR"(C:\Old\)");
  // The reader's own key comes before the uninstall entry that served until now.
  SetValue(HKEY_LOCAL_MACHINE, (hosts + L"Wyndlark").c_str(), L"InstallPath", LR"(C:\Reader)");
  EXPECT_EQ(LangGetInstallFolder(kReader), uR"(C:\Reader\)");

  // With false the path is that of the build's file, whose name begins with mts_.
  EXPECT_EQ(LangFindFile(kEditor, HostLanguage{49106}, u"", false),
            win::Text(BuiltFile(LR"(lang\cz-CZ\mts_lang_cz-CZ.xml)").c_str()));
  EXPECT_EQ(LangFindFile(kEditor, HostLanguage::kBuiltIn, u"", true), u"");
}

// The declared language is compared with the one in the file's name, for the editor and its
// companion but not for the reader. A file that declares none passes, and so does one read without
// deciphering. A name with mts_ marks a plain file; in the last case mts_ is only the folder, so
// the plain text is deciphered into nonsense and refused.
TEST_F(LanguageModuleTest, AnEncipheredFileOfTheEditorMustDeclareItsOwnLanguage) {
  const std::string french = R"(<L language="fr-FR"/>)";
  const struct {
    HostKind host;
    const wchar_t* name;
    std::string bytes;
    bool decipher, accepted;
  } cases[] = {
      {kEditor, L"lang_fr-FR.xml", Enciphered(french), true, true},
      {kEditor, L"lang_de-DE.xml", Enciphered(french), true, false},
      {kEditorCompanion, L"lang_de-DE.xml", Enciphered(french), true, false},
      {kReader, L"lang_de-DE.xml", Enciphered(french), true, true},
      {kEditor, L"lang_de-DE.xml", Enciphered("<L/>"), true, true},
      {kEditor, L"lang_de-DE.xml", french, false, true},
      {kEditor, L"mts_lang_de-DE.xml", french, true, true},
      {kEditor, L"mts_\\lang_fr-FR.xml", french, true, false},
  };
  for (const auto& c : cases) {
    const CKV_WideString path = win::Text(sandbox_.Write(c.name, c.bytes).c_str());
    EXPECT_EQ(LangReadFile(c.host, path, c.decipher) != nullptr, c.accepted)
        << "case " << &c - cases;
  }
}

TEST_F(LanguageModuleTest, ARestartReplacesTheFileAndWithoutASectionDeciphers) {
  const std::string strings = R"(<L><Strings><S id="4000000000" text="Text"/></Strings></L>)";
  StartWithFile(strings);
  EXPECT_EQ(LangLoadString("", 4'000'000'000), u"Text");
  // Without a section another file name is looked for, which does not exist yet, so the old
  // strings must go.
  LangInitialize(kEditor, u"", true);
  EXPECT_EQ(LangLoadString("", 4'000'000'000), u"");
  EXPECT_EQ(lang::CurrentTranslation().language, HostLanguage::kBuiltIn);
  // The same strings enciphered: without a section the file is deciphered, with one it was read as
  // it stood.
  sandbox_.Write(LR"(lang\de-DE\lang_de-DE.xml)", Enciphered(strings));
  LangInitialize(kEditor, u"", true);
  EXPECT_EQ(LangLoadString("", 4'000'000'000), u"Text");
}

// A face name in LOGFONTW has room for 31 characters and a null, so 500 are cut to 31. No such
// font is installed at first, which leaves the default.
TEST_F(LanguageModuleTest, TheFilesFontIsCutToFitAndTakenOnlyWhenItIsInstalled) {
  StartWithFile("<L><Font><PreFont FaceName='" + std::string(500, 'x') + "'/></Font></L>");
  EXPECT_EQ(ChosenFace(0x0409), L"Segoe UI");

  const test_font::Bytes font = test_font::Font{.family = std::string(31, 'x')}.Build();
  const std::filesystem::path file =
      sandbox_.Write(L"x.ttf", std::string(font.begin(), font.end()));
  // The private flag keeps the font to this process. Removing it takes the same flag, and comes
  // before the sandbox and its file go.
  ASSERT_GT(AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr), 0);
  LangInitialize(kEditor, u"Tindervane", true);
  EXPECT_EQ(ChosenFace(0x0409), std::wstring(31, L'x'));
  RemoveFontResourceExW(file.c_str(), FR_PRIVATE, nullptr);
}

TEST_F(LanguageModuleTest, KoreanTakesTheSystemsFontOnKoreanWindows) {
  LOGFONTW system = {};
  SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof system, &system, 0);
  StartWithFile("<L/>");
  SetValue(HKEY_LOCAL_MACHINE, kEditorMachineKey, L"installLangid", L"49019");
  sandbox_.Write(LR"(lang\ko-KR\Tindervanelang_ko-KR.xml)", "<L/>");
  LangInitialize(kEditor, u"Tindervane", true);
  // 1042 is Korean and 1041 Japanese: the translation and Windows must both be Korean for the
  // system's font to be taken.
  EXPECT_EQ(ChosenFace(1042), system.lfFaceName);
  EXPECT_EQ(ChosenFace(1041), L"Segoe UI");
}

// For a child window the menu argument carries the control's id.
HWND MakeChild(HWND parent, int id, const Place& place) {
  return CreateWindowW(L"Static", L"", WS_CHILD, place[0], place[1], place[2], place[3], parent,
                       reinterpret_cast<HMENU>(INT_PTR{id}), nullptr, nullptr);
}

// The dialog is found by name regardless of case, and control 2 although it lies inside control 1.
// Its left and top of 0 mean that the place 7, 8 is kept while the size becomes 50 by 60. Control
// 1 has the largest int as its left edge, which must do no harm.
TEST_F(LanguageModuleTest, ANamedDialogIsTranslatedAtEveryDepthAndAZeroPositionOnlyResizes) {
  StartWithFile(R"(<L><Dialogs><D id="About" text="Info">
    <C id="2" text="Tief" left="0" top="0" width="50" height="60"/>
    <C id="1" text="Weit" left="2147483647" top="0" width="1" height="1"/></D></Dialogs></L>)");
  const auto host = MakeHostWindow();
  const HWND dialog = MakeChild(host.get(), 0, {0, 0, 200, 100});
  const HWND deep = MakeChild(MakeChild(dialog, 1, {0, 0, 90, 90}), 2, {7, 8, 9, 10});
  LangTranslateDialog("", dialog, L"ABOUT", true);
  EXPECT_EQ(TextOf(dialog), L"Info");
  EXPECT_EQ(TextOf(deep), L"Tief");
  EXPECT_EQ(PlaceOf(deep), (Place{7, 8, 50, 60}));
}

// Children of a mirrored host are mirrored too, yet the same numbers must result. The dialog keeps
// its corner and only grows, while controls move and grow: 40, 60 becomes 60, 90, and 81 by 11
// becomes 121 by 16, fractions cut.
TEST_F(LanguageModuleTest, ScalingKeepsTheDialogsCornerInBothDirectionsOfWriting) {
  for (const DWORD direction : {0L, WS_EX_LAYOUTRTL}) {
    const auto host = MakeHostWindow(direction);
    const HWND dialog = MakeChild(host.get(), 0, {10, 20, 200, 100});
    const HWND controls[] = {MakeChild(dialog, 1, {0, 0, 20, 10}),
                             MakeChild(dialog, 2, {40, 60, 81, 11})};
    LangScaleWindowTree(dialog, 1.5);
    EXPECT_EQ(PlaceOf(dialog), (Place{10, 20, 300, 150}));
    EXPECT_EQ(PlaceOf(controls[0]), (Place{0, 0, 30, 15}));
    EXPECT_EQ(PlaceOf(controls[1]), (Place{60, 90, 121, 16}));
  }
}

}  // namespace
