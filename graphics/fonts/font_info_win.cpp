/*
 * Answers the font mapper's questions through one GDI memory context that lives as long as the
 * object. A query selects the font into that context, asks, and puts the former font back, so
 * queries leave no state behind. Enumeration runs from EnumFamilies through EnumCallback to
 * OnEnumFamily, which hands accepted families to the mapper; the mapper may then open and read the
 * same font through this object while GDI is still listing.
 */
#include "graphics/fonts/font_info_win.h"

#include <algorithm>
#include <string_view>

#include "core/numeric.h"
#include "graphics/fonts/font_mapper.h"
#include "graphics/fonts/sfnt/file_layout.h"

namespace {

using namespace std::string_view_literals;

// Only the outlines are of interest, so any size serves.
constexpr int kFontHeight = -10;

// TrueType, OpenType, collections and Type 1.
constexpr std::string_view kFileSignatures[] = {"\0\1\0\0"sv, "\0\2\0\0"sv, "OTTO", "true",
                                                "ttcf",       "\x80\x01",   "%!"};

// Keeps a font selected until the end of the scope.
class SelectedFont {
 public:
  SelectedFont(HDC context, KV_FontHandle font)
      : context_(context), previous_(SelectObject(context, font)) {}
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;
  // GDI does not delete a font that is still selected, so the old one must return before the
  // handle's owner lets go of it.
  ~SelectedFont() {
    if (previous_) SelectObject(context_, previous_);
  }

  // After a failure the context would answer for its stock font.
  explicit operator bool() const { return previous_ != nullptr; }

 private:
  const HDC context_;
  const HGDIOBJ previous_;
};

}  // namespace

CWin32FontInfo::~CWin32FontInfo() { DeleteDC(context_); }

void CWin32FontInfo::DeleteFont(KV_FontHandle font) { DeleteObject(font); }

// An empty buffer makes GDI answer the size of the table instead of copying, which is how callers
// measure before they load.
uint32_t CWin32FontInfo::GetFontData(KV_FontHandle font, uint32_t tag, std::span<uint8_t> buffer) {
  const SelectedFont selected(context_, font);
  if (!selected) return 0;
  // GDI wants the first letter of the tag in the lowest byte: 0x74746366, "ttcf", goes in as
  // 0x66637474.
  const DWORD size = ::GetFontData(context_, ByteSwap(tag), 0, buffer.data(),
                                   SaturatingCast<DWORD>(buffer.size()));
  // GDI_ERROR has all bits set and would pass for a huge size.
  return size == GDI_ERROR ? 0 : size;
}

// On failure the name stays untouched; UseSystemFont relies on that and fills in its own default
// first.
bool CWin32FontInfo::GetFaceName(KV_FontHandle font, CKV_ByteString* name) {
  const SelectedFont selected(context_, font);
  char text[100] = {};
  if (!selected || GetTextFaceA(context_, sizeof text - 1, text) == 0) return false;
  *name = text;
  return true;
}

bool CWin32FontInfo::GetFontCharset(KV_FontHandle font, int32_t* charset) {
  const SelectedFont selected(context_, font);
  TEXTMETRICA metrics;
  if (!selected || !GetTextMetricsA(context_, &metrics)) return false;
  *charset = metrics.tmCharSet;
  return true;
}

bool CWin32FontInfo::IsSupportedFontFormat(const LOGFONTA& description) {
  const fonts::SystemFont font(CreateFontIndirectA(&description), {this});
  uint8_t start[4];
  // A font that could not be created or selected yields 0 bytes and ends here too.
  if (GetFontData(font.get(), sfnt::kWholeFile, start) < sizeof start) return false;
  return std::ranges::any_of(kFileSignatures, [&](std::string_view signature) {
    return KV_MemCompare(start, signature.data(), signature.size()) == 0;
  });
}

void CWin32FontInfo::EnumFamilies() {
  LOGFONTA every_family = {};
  // With an empty face name this charset lists the families of all charsets, so a family comes
  // back once for each charset it supports.
  every_family.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(context_, &every_family, EnumCallback, reinterpret_cast<LPARAM>(this), 0);
}

KV_FontHandle CWin32FontInfo::CreateNearestFont(const Request& request) {
  // GDI settles on a real font only when the handle is selected, so a handle does not prove that
  // the family exists; GetFaceName tells what was taken.
  return CreateFontA(kFontHeight, 0, 0, 0, request.weight, request.italic, FALSE, FALSE,
                     request.charset, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     request.pitch_family, request.face_name.c_str());
}

int32_t CWin32FontInfo::GetAnsiCodePage() { return static_cast<int32_t>(GetACP()); }

int CWin32FontInfo::EnumCallback(const LOGFONTA* description, const TEXTMETRICA* metrics,
                                 DWORD font_type, LPARAM self) {
  auto* info = reinterpret_cast<CWin32FontInfo*>(self);
  // The observer hears of families before the filter in OnEnumFamily, so it also sees those that
  // are then dropped.
  if (IKV_FontEnumObserver* observer = info->mapper()->enum_observer()) {
    observer->OnFamily(metrics, font_type);
  }
  info->OnEnumFamily(*description, font_type);
  // Zero would end the enumeration.
  return TRUE;
}

void CWin32FontInfo::OnEnumFamily(const LOGFONTA& description, DWORD font_type) {
  const CKV_ByteString family = description.lfFaceName;
  if (description.lfFaceName[0] == '@') return;  // the vertical twin of another family
  // A repeat of the last accepted family skips the probe but is still passed on, because the
  // mapper notes its further charsets. TrueType fonts pass by their type, device fonts must show a
  // known signature, and the rest, such as raster fonts, are dropped.
  if (family == last_family_ || (font_type & TRUETYPE_FONTTYPE) ||
      ((font_type & DEVICE_FONTTYPE) && IsSupportedFontFormat(description))) {
    mapper()->AddInstalledFont(family, description.lfCharSet);
    last_family_ = family;
  }
}
