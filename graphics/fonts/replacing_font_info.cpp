#include "graphics/fonts/replacing_font_info.h"

#include <algorithm>
#include <initializer_list>

#include "core/strings/wide_string.h"
#include "graphics/fonts/charsets.h"
#include "graphics/fonts/font_mapper.h"
#include "graphics/fonts/font_names.h"

namespace {

// Words in localized names, in code page 932...
constexpr char kGothic[] = "\x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr char kPGothic[] = "\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr char kMincho[] = "\x96\xBE\x92\xA9";
constexpr char kPMincho[] = "\x82\x6F\x96\xBE\x92\xA9";
// ...and in code page 936.
constexpr char kKai[] = "\xBF\xAC";
constexpr char kFangSong[] = "\xB7\xC2\xCB\xCE";
constexpr char kSong[] = "\xCB\xCE";
constexpr char kHei[] = "\xBA\xDA";

struct DefaultFaces {
  int32_t charset;
  CKV_ByteStringView candidates[4];
};

constexpr DefaultFaces kDefaultFaces[] = {
    {kSimplifiedChineseCharset, {"SimSun", "SimHei", "KaiTi", "MicrosoftYaHei"}},
    {kTraditionalChineseCharset, {"MSMingLiU", "MicrosoftJhengHei"}},
    {kJapaneseCharset, {"MSMincho", "MSGothic", "YuGothic", "Meiryo"}},
    {kKoreanCharset, {"Gulim", "Dotum", "Batang", "MalgunGothic"}},
};

bool ContainsAny(CKV_ByteStringView name, std::initializer_list<CKV_ByteStringView> words) {
  return std::ranges::any_of(words, [&](auto word) { return fonts::Contains(name, word); });
}

CKV_ByteString Compact(CKV_ByteStringView name) { return fonts::Without(name, " -"); }

const char* WindowsFamily(KV_StandardFontIndex index) {
  if (index < kHelveticaFont) return "Courier New";
  return index < kTimesRomanFont ? "Arial" : "Times New Roman";
}

bool IsLocalizedKaiTi(const CKV_ByteString& requested, const CKV_ByteString& chosen) {
  return requested == "DFKai-SB" &&
         CKV_WideString::FromLocal(chosen.c_str()) == u"\u6A19\u6977\u9AD4";
}

// The Windows family for a Gothic or Mincho name; null for any other.
const char* RenameJapaneseFace(CKV_ByteStringView name) {
  if (ContainsAny(name, {"Gothic", kGothic})) {
    if (ContainsAny(name, {"PGothic", kPGothic})) return "MS PGothic";
    if (fonts::Contains(name, "UI Gothic")) return "MS UI Gothic";
    return ContainsAny(name, {"HGSGothicM", "HGMaruGothicMPRO"}) ? "MS PGothic" : "MS Gothic";
  }
  if (!ContainsAny(name, {"Mincho", kMincho})) return nullptr;
  return ContainsAny(name, {"PMincho", kPMincho}) ? "MS PMincho" : "MS Mincho";
}

const char* GetJapaneseFace(CKV_ByteStringView name, int32_t weight, int32_t pitch_family) {
  if (const char* family = RenameJapaneseFace(name)) return family;
  if (name.EqualNoCase("Heiseimin-W3")) return "MS Mincho";
  if (name.EqualNoCase("Jun101-Light")) return "MS Gothic";
  if (weight > kNormalWeight)
    return pitch_family & pitch_family::kRoman ? "MS PMincho" : "MS PGothic";
  const bool fixed = fonts::Contains(name, "KozMinPro") && !fonts::Contains(name, "VI");
  return fixed ? "MS Mincho" : "MS PMincho";
}

const char* GetKoreanFace(CKV_ByteStringView name, int32_t weight) {
  return weight <= kNormalWeight && fonts::Contains(name, "HYGoThic") ? "GulimChe" : "Gulim";
}

const char* GetTraditionalChineseFace(int32_t pitch_family) {
  return pitch_family & pitch_family::kFixed ? "MingLiU" : "PMingLiU";
}

}  // namespace

bool CKV_ReplacingFontInfo::EnumFontList(CKV_FontMapper* mapper) {
  mapper_ = mapper;
  EnumFamilies();
  if (IKV_FontEnumObserver* observer = mapper->enum_observer()) observer->OnEnd();
  return true;
}

KV_FontHandle CKV_ReplacingFontInfo::MapFont(int32_t weight, bool italic, int32_t charset,
                                             int32_t pitch_family, const char* face_name,
                                             bool* exact) {
  Request request = {weight, italic, charset, pitch_family, face_name};
  if (const auto standard = fonts::FindStandardTextFont(face_name); standard != kNoStandardFont) {
    const uint32_t style = fonts::StandardFontStyle(standard);
    request.weight = style & font_style::kBold ? kBoldWeight : kNormalWeight;
    request.italic = style & font_style::kItalic;
    request.face_name = WindowsFamily(standard);
    *exact = true;
  }
  if (charset == kAnsiCharset || charset == kSymbolCharset) request.charset = kDefaultCharset;
  const bool cjk = IsCjkCharset(charset);
  if (cjk) request.pitch_family = charset == kJapaneseCharset ? pitch_family::kRoman : 0;
  if (KV_FontHandle font = CreateAndCheckFont(request, /*check=*/true)) return font;

  if (request.charset == kDefaultCharset) {
    const bool japanese_system = KV_CodePageToCharset(GetAnsiCodePage()) == kJapaneseCharset;
    const char* family = japanese_system ? RenameJapaneseFace(request.face_name) : nullptr;
    if (!family) return nullptr;
    request.face_name = family;
  }
  request.face_name = GetReplacementFace(request, pitch_family);
  if (KV_FontHandle font = CreateAndCheckFont(request, /*check=*/cjk)) return font;

  request.face_name = GetDefaultFace(request.charset);
  return CreateAndCheckFont(request, /*check=*/false);
}

KV_FontHandle CKV_ReplacingFontInfo::CreateAndCheckFont(const Request& request, bool check) {
  fonts::SystemFont font(CreateNearestFont(request), {this});
  return font && (!check || BearsName(font.get(), request.face_name)) ? font.release() : nullptr;
}

bool CKV_ReplacingFontInfo::BearsName(KV_FontHandle font, const CKV_ByteString& name) {
  if (CKV_ByteString chosen; GetFaceName(font, &chosen)) {
    if (chosen == "Symbol" ? chosen == name : chosen.EqualNoCase(name)) return true;
    if (IsLocalizedKaiTi(name, chosen)) return true;
  }
  const CKV_ByteString wanted = Compact(name);
  return std::ranges::any_of(fonts::GetLocalFaceNames(*this, font), [&](const auto& local_name) {
    return Compact(local_name).EqualNoCase(wanted);
  });
}

// The rules go by the pitch and family that the caller gave, not by those of the request.
CKV_ByteString CKV_ReplacingFontInfo::GetReplacementFace(const Request& request,
                                                         int32_t pitch_family) {
  switch (request.charset) {
    case kJapaneseCharset: return GetJapaneseFace(request.face_name, request.weight, pitch_family);
    case kKoreanCharset: return GetKoreanFace(request.face_name, request.weight);
    case kSimplifiedChineseCharset:
      return GetSimplifiedChineseFace(request.face_name, request.weight, pitch_family);
    case kTraditionalChineseCharset: return GetTraditionalChineseFace(pitch_family);
    default: return request.face_name;
  }
}

CKV_ByteString CKV_ReplacingFontInfo::GetSimplifiedChineseFace(CKV_ByteStringView name,
                                                               int32_t weight,
                                                               int32_t pitch_family) {
  constexpr int32_t kHeaviestSong = 550;
  const auto remembered = [&](CKV_ByteString& face, const char* family) {
    if (face.IsEmpty()) face = FindFamilyInList(family, /*exact=*/false);
    if (face.IsEmpty()) face = "SimSun";
    return face;
  };
  if (ContainsAny(name, {"KaiTi", kKai})) return remembered(kaiti_face_, "KaiTi");
  if (ContainsAny(name, {"FangSong", kFangSong})) return remembered(fangsong_face_, "FangSong");
  if (ContainsAny(name, {"SimSun", kSong})) return "SimSun";
  if (ContainsAny(name, {"SimHei", kHei})) return "SimHei";
  return (pitch_family & pitch_family::kRoman) || weight <= kHeaviestSong ? "SimSun" : "SimHei";
}

CKV_ByteString CKV_ReplacingFontInfo::GetDefaultFace(int32_t charset) {
  const DefaultFaces* row = std::ranges::find(kDefaultFaces, charset, &DefaultFaces::charset);
  if (row != std::end(kDefaultFaces)) {
    CKV_ByteString& face = default_faces_[row - kDefaultFaces];
    for (const CKV_ByteStringView candidate : row->candidates) {
      if (face.IsEmpty() && !candidate.IsEmpty())
        face = FindFamilyInList(candidate, /*exact=*/true);
    }
    if (!face.IsEmpty()) return face;
  }
  return mapper_ ? mapper_->GetFirstFamily(charset) : CKV_ByteString();
}

CKV_ByteString CKV_ReplacingFontInfo::FindFamilyInList(CKV_ByteStringView name, bool exact) const {
  if (!mapper_) return name;
  const CKV_ByteString alias = CKV_ByteString(":", name) + (exact ? ":" : "");
  for (const CKV_FontMapper::InstalledFont& font : mapper_->installed_fonts()) {
    if (fonts::Contains(Compact(font.aliases + ":" + font.family + ":"), alias)) return font.family;
  }
  return {};
}
