// RMSEncrypt and IsEncryptToPPDF.
#include <filesystem>

#include "tests/rights/plugin_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr wchar_t kNotFound[] =
    L"The RMS template cannot be found. The current security setting is invalid.";

// From the stand-in's first state.
const Choice kNamed = {L"Legal", 2, L"Contracts", 1, 0};
const Choice kCustom = {L"Legal", 2, L"Do Not Print", 0, 1};

class ProtectionTest : public PluginTest {
 protected:
  bool Encrypt(const Choice& choice) {
    std::filesystem::remove(record_);
    const bool done =
        plugin().RMSEncrypt(choice.issuer.c_str(), choice.issuer_index, choice.name.c_str(),
                            choice.index, choice.custom, file_.c_str(), host());
    EXPECT_EQ(std::filesystem::exists(record_), done);
    return done;
  }

  int IsPpdf(const Choice& choice) {
    return plugin().IsEncryptToPPDF(choice.issuer.c_str(), choice.name.c_str(), choice.index,
                                    choice.custom);
  }

  static void SetVersionPolicy(auto value, HKEY root = HKEY_CURRENT_USER,
                               const wchar_t* key = kEditorPolicyKey) {
    SetValue(root, key, L"UseMicrosoftIRMV1", value);
  }

  int VersionUsed() {
    EXPECT_TRUE(Encrypt(kNamed));
    const std::string call = TakeCalls("IRMVersion").at(0);
    return call[call.find('(') + 1] - '0';
  }

  const std::filesystem::path file_ = sandbox_.Write(L"Bericht für 2026.pdf", "%PDF-1.7");
  const std::filesystem::path record_ = file_.native() + stand_in::kRecordSuffix;
};

TEST_F(ProtectionTest, ANamedTemplateDrivesOneProtector) {
  Start();
  EXPECT_TRUE(Encrypt(kNamed));
  EXPECT_THAT(TakeCalls(),
              ElementsAre("KVRMSProtector_Create()", "KVRMSProtector_SetHighStrengthAlgorithm(1)",
                          "KVRMSProtector_SetMicrosoftIRMVersion(3)",
                          "KVRMSProtector_SetSource(" + file_.string() + ")",
                          "KVRMSProtector_SetTemplateIII(Legal, 2, Contracts, 0)",
                          "KVRMSProtector_IfTemplateNeedWebService()",
                          "KVRMSProtector_Protect(0, 0)", "KVRMSProtector_Release()"));
  EXPECT_EQ(ReadFileBytes(file_), "%PDF-1.7");
}

TEST_F(ProtectionTest, RedactionModeAddsTheWrapper) {
  Start();
  plugin().SetProtectionMode(1);
  plugin().SetWrapperPath(L"cover.pdf");
  plugin().SetWrapperPath(nullptr);
  EXPECT_TRUE(Encrypt(kNamed));
  EXPECT_THAT(ReadFileBytes(record_), HasSubstr("redaction wrapper: cover.pdf"));
}

TEST_F(ProtectionTest, ACustomTemplateMustStillBearTheChosenNameInSomeLanguage) {
  Start();
  Fail("KVRMSCusTemplate_GetIdentification", kFailure, 0);
  EXPECT_TRUE(Encrypt({L"Legal", 2, L"PRÜFEXEMPLAR", 1, 1}));
  EXPECT_THAT(ReadFileBytes(record_), HasSubstr("template: Review Copy"));
  EXPECT_FALSE(Encrypt({L"Legal", 2, L"Review Copy", 0, 1}));
  sdk().custom_templates.clear();
  Fail("KVRMSCusTemplate_Load");
  EXPECT_FALSE(Encrypt(kCustom));
  EXPECT_EQ(TakeMessages(), Texts(2, kNotFound));
}

TEST_F(ProtectionTest, AnyFailingStepShowsOneMessageAndProtectsNothing) {
  Start();
  plugin().SetProtectionMode(1);
  for (const char* entry_point :
       {"KVRMSProtector_Create", "KVRMSProtector_SetRedactionProtection",
        "KVRMSProtector_SetWrapperPath", "KVRMSProtector_SetHighStrengthAlgorithm",
        "KVRMSProtector_SetMicrosoftIRMVersion", "KVRMSProtector_SetSource",
        "KVRMSCusTemplate_GetCount", "KVRMSCusTemplate_Load", "KVRMSProtector_SetTemplateIIII",
        "KVRMSProtector_IfTemplateNeedWebService", "KVRMSProtector_Protect"}) {
    Fail(entry_point, kFailure, 0);
    EXPECT_FALSE(Encrypt(kCustom)) << entry_point;
    EXPECT_THAT(TakeBoxes(),
                ElementsAre(testing::FieldsAre(testing::_, kFailureText, testing::_, host())))
        << entry_point;
  }
}

TEST_F(ProtectionTest, TemplatesThatCannotBeUsedAreExplained) {
  Start();
  EXPECT_FALSE(Encrypt({L"Head Office", 0, L"Board Papers (extended policy)", 3, 0}));
  EXPECT_THAT(TakeBoxes(),
              ElementsAre(testing::FieldsAre(
                  testing::_,
                  L"You cannot protect the document because the extended policy capability is "
                  L"turned off, or Azure RMS does not support the extended policies.",
                  testing::_, host())));
  Fail("KVRMSProtector_SetTemplateIII", 0x8005023E);
  EXPECT_FALSE(Encrypt(kNamed));
  EXPECT_EQ(TakeMessages(), Texts{kNotFound});
}

TEST_F(ProtectionTest, BothExportsRefuseAnSdkThatLacksAnEntryPoint) {
  for (const char* missing :
       {"KVRMSProtector_Create", "KVRMSProtector_Release", "KVRMS_ReleaseBuffer",
        "KVRMSProtector_SetRedactionProtection", "KVRMSProtector_SetWrapperPath",
        "KVRMSProtector_SetHighStrengthAlgorithm", "KVRMSProtector_SetMicrosoftIRMVersion",
        "KVRMSProtector_SetDynamicRevoked", "KVRMSProtector_SetSource",
        "KVRMSProtector_SetTemplateIII", "KVRMSProtector_SetTemplateIIII",
        "KVRMSProtector_IfTemplateNeedWebService", "KVRMSProtector_Protect",
        "KVRMSCusTemplate_GetCount", "KVRMSCusTemplate_Load", "KVRMSCusTemplate_Release",
        "KVRMSCusTemplate_GetIdentificationCount", "KVRMSCusTemplate_GetIdentification"}) {
    Start(missing);
    EXPECT_FALSE(Encrypt(kNamed)) << missing;
    EXPECT_EQ(IsPpdf(kNamed), 0) << missing;
    EXPECT_THAT(TakeBoxes(),
                ElementsAre(testing::FieldsAre(testing::_, kInternalError, testing::_, host()),
                            testing::FieldsAre(testing::_, kInternalError, testing::_, nullptr)))
        << missing;
  }
  for (const char* missing : {"KVRMSProtector_GetDynamicRevoked", "KVRMSProtector_CheckTemplate",
                              "KVRMSCusTemplate_CheckTemplate", "KVRMSCusTemplate_GetWatermark"}) {
    Start(missing);
    EXPECT_TRUE(Encrypt(kNamed) && !IsPpdf(kNamed)) << missing;
    EXPECT_EQ(TakeMessages(), Texts{kInternalError}) << missing;
  }
}

TEST_F(ProtectionTest, ThePolicyAndTheModeDecideTheVersionAndTheForm) {
  const struct {
    int policy, mode, version, ppdf;
  } cases[] = {{1, 0, 1, 0}, {1, 1, 1, 0}, {0, 0, 2, 1}, {0, 1, 3, 0},
               {3, 0, 2, 1}, {3, 1, 3, 0}, {2, 0, 3, 0}, {9, 0, 3, 0}};
  Start();
  for (const auto& [policy, mode, version, ppdf] : cases) {
    SCOPED_TRACE(testing::Message() << "policy " << policy << ", mode " << mode);
    SetVersionPolicy(policy);
    plugin().SetProtectionMode(mode);
    EXPECT_EQ(VersionUsed(), version);
    EXPECT_EQ(IsPpdf(kNamed), ppdf);
  }
}

TEST_F(ProtectionTest, APolicyIsADwordInTheFirstKeyOfTheEditionThatExists) {
  Start();
  SetVersionPolicy(L"1");
  EXPECT_EQ(VersionUsed(), 3);
  SetVersionPolicy(1);
  SetValue(HKEY_LOCAL_MACHINE, kEditorPolicyKey, L"Unrelated", 1);
  EXPECT_EQ(VersionUsed(), 3);
  SetVersionPolicy(0, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(VersionUsed(), 2);

  SetVersionPolicy(1, HKEY_CURRENT_USER, kReaderPolicyKey);
  plugin().CheckRMSIsAvailable(nullptr, kTindervaneReader, host(), 0);
  EXPECT_EQ(VersionUsed(), 1);
}

TEST_F(ProtectionTest, OnlyAPlainTemplateGivesPpdf) {
  SetVersionPolicy(3);
  Start();
  EXPECT_EQ(IsPpdf(kCustom), 1);
  EXPECT_EQ(IsPpdf({L"Research Lab", 1, L"Patent Drafts", 1, 0}), 0) << "revocable";
  EXPECT_EQ(IsPpdf({L"Legal", 2, L"Review Copy", 1, 1}), 0) << "watermarked";
  sdk().custom_templates[0].invalid = true;
  EXPECT_EQ(IsPpdf(kCustom), 0);
  for (bool& flag : sdk().issuers[2].templates[1].check_flags) {
    flag = true;
    EXPECT_EQ(IsPpdf(kNamed), 0);
    flag = false;
  }
}

TEST_F(ProtectionTest, APpdfResultThatCannotBeEstablishedIsDenied) {
  const struct {
    const char* entry_point;
    int call;
    const Choice& choice;
    int ppdf;
  } cases[] = {{"KVRMSProtector_Create", 0, kCustom, 0},
               {"KVRMSProtector_Create", 1, kNamed, 0},
               {"KVRMSProtector_CheckTemplate", 0, kNamed, 0},
               {"KVRMSCusTemplate_GetCount", 0, kCustom, 0},
               {"KVRMSCusTemplate_Load", 0, kCustom, 0},
               {"KVRMSCusTemplate_CheckTemplate", 0, kCustom, 0},
               {"KVRMSProtector_GetDynamicRevoked", 0, kNamed, 1}};
  SetVersionPolicy(3);
  Start();
  for (const auto& [entry_point, call, choice, ppdf] : cases) {
    Fail(entry_point, kFailure, call);
    EXPECT_EQ(IsPpdf(choice), ppdf) << entry_point;
  }
}

}  // namespace
