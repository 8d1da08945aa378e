// The exports that list issuers and templates without a dialog.
#include "tests/rights/plugin_fixture.h"

namespace {

class ListQueryTest : public PluginTest {
 protected:
  // Fails the test at unload unless the string is the SDK's own.
  std::wstring Take(wchar_t* text) {
    const std::wstring copy = text;
    sdk_library().release_buffer(text);
    return copy;
  }

  std::wstring CustomInfo(int index) {
    int language = 0;
    wchar_t* name = nullptr;
    wchar_t* description = nullptr;
    if (!plugin().GetCustomTemplateInfo(index, &language, &name, &description, nullptr))
      return L"none";
    return Take(name) + L": " + Take(description);
  }
};

TEST_F(ListQueryTest, ArgumentsAndStringsPassThroughOneProtector) {
  Start();
  void* const reserved = reinterpret_cast<void*>(5'000'000'000);
  int count = 0;
  wchar_t* name = nullptr;
  ASSERT_TRUE(plugin().GetIssuerCount(4, nullptr, &count));
  EXPECT_EQ(count, 3);
  ASSERT_TRUE(plugin().GetIssuer(2, reserved, &name));
  EXPECT_EQ(Take(name), L"Legal");
  ASSERT_TRUE(plugin().GetTemplateCount(7, L"Legal", 2, 1, reserved, &count));
  EXPECT_EQ(count, 2);
  ASSERT_TRUE(plugin().GetTemplateName(1, L"Legal", 2, reserved, &name));
  EXPECT_EQ(Take(name), L"Contracts");
  EXPECT_EQ(TakeCalls(), (Calls{"KVRMSProtector_Create()", "KVRMSProtector_GetIssuerCountII(4, 0)",
                                "KVRMSProtector_GetIssuerII(2, 5000000000)",
                                "KVRMSProtector_GetTemplateCountII(7, Legal, 2, 1, 5000000000)",
                                "KVRMSProtector_GetTemplateNameIII(1, Legal, 2, 5000000000)"}));
}

TEST_F(ListQueryTest, ANullResultIsRefusedBeforeTheSdkIsAsked) {
  Start();
  EXPECT_FALSE(plugin().GetIssuerCount(/*silent=*/0, host(), nullptr));
  EXPECT_FALSE(plugin().GetIssuer(0, nullptr, nullptr));
  EXPECT_FALSE(plugin().GetTemplateCount(0, L"Legal", 2, 0, nullptr, nullptr));
  EXPECT_FALSE(plugin().GetTemplateName(0, L"Legal", 2, nullptr, nullptr));
  EXPECT_FALSE(plugin().GetCustomTemplateCount(nullptr));
  int number = 0;
  wchar_t* text = nullptr;
  EXPECT_FALSE(plugin().GetCustomTemplateInfo(0, nullptr, &text, &text, nullptr));
  EXPECT_FALSE(plugin().GetCustomTemplateInfo(0, &number, nullptr, &text, nullptr));
  EXPECT_FALSE(plugin().GetCustomTemplateInfo(0, &number, &text, nullptr, nullptr));
  EXPECT_EQ(TakeCalls(), Calls{});

  // Without a dialog, and with one that has templates to choose from, each null result alone
  // stops the answer, and shows nothing.
  const auto refused_with_each_null = [&] {
    for (int null_one = 0; null_one <= 5; ++null_one) {
      const auto maybe = [&](auto* result, int position) {
        return null_one == position || null_one == 5 ? nullptr : result;
      };
      EXPECT_FALSE(plugin().GetCurIssuerAndTemplate(maybe(&text, 0), maybe(&number, 1),
                                                    maybe(&text, 2), maybe(&number, 3),
                                                    maybe(&number, 4)))
          << null_one;
      EXPECT_TRUE(!text && number == 0) << null_one;
      EXPECT_EQ(TakeMessages(), Texts{}) << null_one;
    }
  };
  refused_with_each_null();
  ASSERT_NE(CreateEmbedded(), nullptr);
  static_cast<void>(TakeCalls());
  refused_with_each_null();
  EXPECT_NE(CurrentChoice(), std::nullopt);
}

TEST_F(ListQueryTest, OnlyCountingIssuersShowsAFailureAndCreationIsTriedAgain) {
  Start();
  int count = 0;
  wchar_t* name = nullptr;
  Fail("KVRMSProtector_Create");
  EXPECT_FALSE(plugin().GetIssuer(0, nullptr, &name));
  EXPECT_FALSE(plugin().GetIssuerCount(/*silent=*/1, host(), &count));
  EXPECT_EQ(TakeMessages(), Texts{});
  EXPECT_FALSE(plugin().GetIssuerCount(/*silent=*/0, host(), &count));
  EXPECT_EQ(TakeMessages(), Texts{kFailureText});

  sdk().failures.clear();
  EXPECT_TRUE(plugin().GetIssuerCount(0, host(), &count));
  EXPECT_FALSE(plugin().GetIssuer(count, nullptr, &name));
}

TEST_F(ListQueryTest, CustomTemplatesComeInTheSystemsLanguageOrElseTheirFirst) {
  Start();
  sdk().custom_templates = {
      {{{1, L"a", L"A"}, {2, L"b", L"B"}, {GetSystemDefaultLangID(), L"c", L"C"}}},
      {{{1, L"d", L"D"}, {2, L"e", L"E"}}},
      {}};
  Fail("KVRMSCusTemplate_GetIdentification", kFailure, 1);
  EXPECT_EQ(CustomInfo(0), L"c: C");
  EXPECT_EQ(CustomInfo(1), L"d: D");
  EXPECT_EQ(CustomInfo(2), L"none");
  EXPECT_EQ(CustomInfo(3), L"none");

  int count = 0;
  EXPECT_TRUE(plugin().GetCustomTemplateCount(&count));
  EXPECT_EQ(count, 3);
  SetValue(HKEY_LOCAL_MACHINE, kEditorPolicyKey, L"RMSInteroperability", 1);
  EXPECT_TRUE(plugin().GetCustomTemplateCount(&count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(CustomInfo(0), L"none");
}

}  // namespace
