#include "rights/lang/languages.h"

#include <iterator>
#include <optional>
#include <utility>

#include "rights/lang/text_tools.h"

namespace lang {
namespace {

using enum HostLanguage;

constexpr int kPlainFileOffset = 100;

// In the order of the ids, from kArabic on.
constexpr CKV_WideStringView kLocales[] = {
    u"ar-AE", u"bg-BG",          u"hu-HU", u"ca-ES", u"cs-CZ",      u"zh-CN",  u"zh-TW", u"da-DK",
    u"nl-NL", u"en-US",          u"et-EE", u"fi-FI", u"fr-FR",      u"gl-ES",  u"de-DE", u"el-GR",
    u"it-IT", u"ko-KR",          u"lv-LV", u"lt-LT", u"nb-NO",      u"pl-PL",  u"pt-PT", u"pt-BR",
    u"ro-RO", u"ru-RU",          u"sl-SI", u"es-ES", u"sv-SE",      u"tr-TR",  u"he-IL", u"ja-JP",
    u"th-TH", u"ca-ES-valencia", u"ga-IE", u"zh-HK", u"sr-Cyrl-RS", u"es-419", u"hi-IN", u"hr-HR",
    u"nn-NO", u"sk-SK",          u"uk-UA", u"vi-VN", u"en-GB",
};
static_assert(std::size(kLocales) == int(kUkEnglish) - int(kArabic) + 1);

constexpr std::pair<uint16_t, HostLanguage> kByWindowsLanguage[] = {
    {0x0404, kChineseTraditional},
    {0x7C04, kChineseTraditional},
    {0x0406, kDanish},
    {0x040B, kFinnish},
    {0x0414, kNorwegian},
    {0x0415, kPolish},
    {0x0816, kPortuguese},
    {0x0C04, kHongKong},
    {0x1404, kHongKong},
};

constexpr uint16_t kPrimaryLanguageMask = 0x3FF;
constexpr std::pair<uint16_t, HostLanguage> kByPrimaryLanguage[] = {
    {0x04, kChineseSimplified},
    {0x07, kGerman},
    {0x0A, kSpanishLatinAmerican},
    {0x0C, kFrench},
    {0x10, kItalian},
    {0x11, kJapanese},
    {0x12, kKorean},
    {0x13, kDutch},
    {0x16, kPortugueseBrazilian},
    {0x19, kRussian},
    {0x1D, kSwedish},
};

constexpr std::pair<CKV_WideStringView, HostLanguage> kByTagEnding[] = {
    {u"de", kGerman},
    {u"fr", kFrench},
    {u"es", kSpanishLatinAmerican},
    {u"pt", kPortugueseBrazilian},
    {u"ru", kRussian},
    {u"it", kItalian},
    {u"nl", kDutch},
    {u"cn", kChineseSimplified},
    {u"jp", kJapanese},
    {u"kr", kKorean},
    {u"pl", kPolish},
};

HostLanguage Find(const auto& table, auto wanted, HostLanguage fallback = kBuiltIn) {
  for (const auto& [key, language] : table) {
    if (key == wanted) return language;
  }
  return fallback;
}

bool HasPlainFile(HostLanguage language) {
  return int(language) >= int(kArabic) + kPlainFileOffset;
}

}  // namespace

CKV_WideStringView LocaleOf(HostLanguage language) {
  if (int(language) == int(kCzech) + kPlainFileOffset) return u"cz-CZ";  // As hosts ship it.
  const int index = int(language) - int(kArabic) - (HasPlainFile(language) ? kPlainFileOffset : 0);
  return index >= 0 && index < std::ssize(kLocales) ? kLocales[index] : CKV_WideStringView();
}

CKV_WideString FileNameOf(HostLanguage language) {
  const CKV_WideStringView locale = LocaleOf(language);
  if (locale.IsEmpty()) return {};
  return CKV_WideString(HasPlainFile(language) ? u"mts_lang_" : u"lang_") + locale + u".xml";
}

HostLanguage FromWindowsLanguage(uint16_t windows_language) {
  return Find(kByWindowsLanguage, windows_language,
              Find(kByPrimaryLanguage, windows_language & kPrimaryLanguageMask));
}

HostLanguage FromMimeEntry(CKV_WideStringView entry) {
  const std::optional<Split> split = SplitAt(entry, u";");
  const CKV_WideStringView tag = split && !split->before.IsEmpty() ? split->before : entry;
  return Find(kByTagEnding, tag.Right(2));
}

}  // namespace lang
