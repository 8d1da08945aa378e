// The host's own numbering of languages, their files, and how Windows' languages map to them.
#pragma once

#include <cstdint>

#include "core/strings/wide_string.h"

// Each language with a file has a second id, 100 higher, whose file is never enciphered. The
// registry may hold any other number too.
enum class HostLanguage : uint16_t {
  kBuiltIn = 49001,
  kArabic,
  kBulgarian,
  kHungarian,
  kCatalan,
  kCzech,
  kChineseSimplified,
  kChineseTraditional,
  kDanish,
  kDutch,
  kEnglish,
  kEstonian,
  kFinnish,
  kFrench,
  kGalician,
  kGerman,
  kGreek,
  kItalian,
  kKorean,
  kLatvian,
  kLithuanian,
  kNorwegian,
  kPolish,
  kPortuguese,
  kPortugueseBrazilian,
  kRomanian,
  kRussian,
  kSlovenian,
  kSpanish,
  kSwedish,
  kTurkish,
  kHebrew,
  kJapanese,
  kThai,
  kValencian,
  kIrish,
  kHongKong,
  kSerbian,
  kSpanishLatinAmerican,
  kHindi,
  kCroatian,
  kNorwegianNynorsk,
  kSlovak,
  kUkrainian,
  kVietnamese,
  kUkEnglish,
};

namespace lang {

// Both are empty for a language without a file.
CKV_WideStringView LocaleOf(HostLanguage language);
CKV_WideString FileNameOf(HostLanguage language);

// Both give the built-in language when nothing matches.
HostLanguage FromWindowsLanguage(uint16_t windows_language);
// From an entry of the MIME database, such as "de;German".
HostLanguage FromMimeEntry(CKV_WideStringView entry);

}  // namespace lang
