// From result codes to message boxes.
#include "rights/settings.h"
#include "tests/rights/plugin_fixture.h"

namespace {

using testing::_;
using testing::FieldsAre;
using testing::StartsWith;

class MessageTest : public PluginTest {
 protected:
  void Provoke(uint32_t code, HWND owner) {
    Fail("KVRMSProtector_GetIssuerCountII", code);
    int count = 0;
    EXPECT_FALSE(plugin().GetIssuerCount(/*silent=*/0, owner, &count));
  }

  MessageBoxSeen BoxFor(uint32_t code) {
    Provoke(code, host());
    const std::vector<MessageBoxSeen> boxes = TakeBoxes();
    EXPECT_EQ(boxes.size(), 1u);
    return boxes.at(0);
  }

  std::wstring MessageForSdkText(const std::wstring& text) {
    sdk().error_texts[1] = text;
    return BoxFor(1).text;
  }
};

TEST_F(MessageTest, ACodeHasAMessageOfItsOwnOrElseTheTextOfTheSdk) {
  const std::pair<uint32_t, const wchar_t*> cases[] = {
      {0x80050218, L"From the SDK"},
      {0x80050219, L"The file path is not valid."},
      {0x8005021A, L"The buffer is insufficient."},
      {0x8005021B, L"The RMS template cannot be found."},
      {0x8005021C, L"The template name is not specified"},
      {0x8005021D, L"From the SDK"},
      {0x8005021E, L"The file is protected by password."},
      {0x8005021F, L"The file is not the correct format."},
      {0x80050220, L"file error: not found"},
      {0x80050221, L"This document is encrypted by some unsupported"},
      {0x80050222, L"This document is encrypted by digital certificate"},
      {0x80050223, L"The file is already protected by RMS."},
      {0x80050224, L"The file is digitally signed."},
      {0x80050225, L"Error occurred while accessing the file."},
      {0x80050226, L"An unknown exception occurred."},
      {0x80050227, L"Cannot get the file attributes."},
      {0x80050228, L"Cannot preserve the file attributes."},
      {0x80050229, L"From the SDK"},
      {0x8005023A, L"To use Information Rights Management"},
      {0x8005023D, L"Parameter can not be null."},
      {0x8005023E, L"From the SDK"},
      {0x8005024A, kUnknownError},
      {0xFFFFFFFF, kUnknownError},
  };
  Start();
  for (const auto& [code, start] : cases) {
    sdk().error_texts[code] = L"From the SDK";
    EXPECT_THAT(BoxFor(code), FieldsAre(L"RMS Protection", StartsWith(start), L"&OK", host()))
        << std::hex << code;
  }
}

TEST_F(MessageTest, AMissingClientIsAQuestionWhoseYesOpensTheAddressIfThereIsOne) {
  static Texts opened;
  opened.clear();
  Start();
  ReplaceImport(
      plugin().module(), "ShellExecuteW",
      +[](HWND, LPCWSTR, LPCWSTR address, LPCWSTR, LPCWSTR, int) {
        opened.push_back(address);
        return HINSTANCE{};
      });
  EXPECT_THAT(BoxFor(0x80070002),
              FieldsAre(L"RMS Protection", testing::EndsWith(L"download it now?"), L"", host()));
  EXPECT_EQ(opened, Texts{});
  answer_to_questions_ = IDYES;
  BoxFor(0x80070002);
  EXPECT_EQ(opened, *rights::kClientDownloadUrl ? Texts{rights::kClientDownloadUrl} : Texts{});
}

TEST_F(MessageTest, WithoutATextFromTheSdkTheErrorIsUnknown) {
  Start();
  EXPECT_EQ(MessageForSdkText(L""), kUnknownError);
  Fail("KVRMS_GetErrorMessage");
  EXPECT_EQ(MessageForSdkText(L"Out of reach"), kUnknownError);
  Start("KVRMS_GetErrorMessage");
  EXPECT_EQ(MessageForSdkText(L"Out of reach"), kUnknownError);
}

TEST_F(MessageTest, AServersErrorCodeIsReworded) {
  Start();
  EXPECT_EQ(MessageForSdkText(L"HTTP failed, error code = 503, error code = 1"),
            L"The server has returned an error. The error code is 503. Please contact the server "
            L"administrator.");
  EXPECT_THAT(MessageForSdkText(L"error code =none"), testing::HasSubstr(L"code is 0."));
}

TEST_F(MessageTest, ALanguageFileReplacesStringsButIsNeverAFormat) {
  sandbox_.InstallGermanFile(R"(<L><Strings>
    <S id="46329" text="RMS-Schutz"/><S id="46328" text="&amp;Gut"/><S id="46315" text=""/>
    <S id="46326" text="%s%n: Fehler %d, %d%%"/></Strings></L>)");
  Start();
  EXPECT_THAT(BoxFor(kFailure), FieldsAre(L"RMS-Schutz", kFailureText, L"&Gut", _));
  EXPECT_EQ(MessageForSdkText(L"error code =-7"), L"%s%n: Fehler -7, %d%%");
}

TEST_F(MessageTest, ABoxThatNeverOpensLeavesNoHookToRelabelTheHost) {
  Start();
  const HWND destroyed = MakeHostWindow().get();
  Provoke(kFailure, destroyed);
  ASSERT_EQ(TakeMessages(), Texts{});

  const HWND button = CreateWindowW(L"Button", L"The host's own", WS_CHILD, 0, 0, 80, 20, host(),
                                    reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
  SetActiveWindow(nullptr);
  ShowWindow(host(), SW_SHOW);
  ASSERT_EQ(GetActiveWindow(), host());
  EXPECT_EQ(TextOf(button), L"The host's own");
}

}  // namespace
