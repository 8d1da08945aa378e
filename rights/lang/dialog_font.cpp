#include "rights/lang/dialog_font.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/memory/heap_vector.h"
#include "rights/lang/lang_module.h"
#include "rights/lang/lookup.h"
#include "rights/lang/text_tools.h"
#include "rights/win/handles.h"
#include "rights/win/text.h"
#include "rights/win/window.h"

namespace {

struct DialogFont {
  LOGFONTW description;
  win::Font handle;
};

// Windows only borrow their fonts, so these stay until the library is freed.
HeapVector<DialogFont> dialog_fonts;

// Dialogs that want the same font share it, so that opening many uses up no GDI handles.
HFONT SharedFont(const LOGFONTW& description) {
  for (const DialogFont& font : dialog_fonts) {
    if (std::memcmp(&font.description, &description, sizeof description) == 0) {
      return font.handle.get();
    }
  }
  const HFONT handle = CreateFontIndirectW(&description);
  // A font that cannot be listed is used all the same.
  if (handle && dialog_fonts.Append({description, nullptr})) {
    dialog_fonts.back().handle.reset(handle);
  }
  return handle;
}

// Leaves `font` as it is when there is no handle.
void Describe(HGDIOBJ handle, LOGFONTW& font) {
  if (handle) GetObjectW(handle, sizeof font, &font);
}

void SetFace(LOGFONTW& font, std::wstring_view name, BYTE charset) {
  std::ranges::fill(font.lfFaceName, 0);
  name.copy(font.lfFaceName, LF_FACESIZE - 1);
  font.lfCharSet = charset;
}

std::wstring_view FaceOf(const LOGFONTW& font) {
  return {font.lfFaceName, std::ranges::find(font.lfFaceName, 0)};
}

// Japanese and Korean take the system's own font, where Windows speaks the same language.
bool UsesSystemFont(HostLanguage language, LANGID ui_language) {
  const auto windows_speaks = [&](LANGID primary) {
    return ui_language == primary || ui_language == MAKELANGID(primary, SUBLANG_DEFAULT);
  };
  return (language == HostLanguage::kJapanese && windows_speaks(LANG_JAPANESE)) ||
         (language == HostLanguage::kKorean && windows_speaks(LANG_KOREAN));
}

bool IsWindows7() {
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
         version.dwMajorVersion == 6 && version.dwMinorVersion == 1;
}

LOGFONTW SystemFont(HostLanguage language) {
  LOGFONTW font = {};
  SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0);
  // The lines of Meiryo are too tall for dialogs.
  if (language == HostLanguage::kJapanese && FaceOf(font) == L"メイリオ") {
    if (IsWindows7()) {
      SetFace(font, L"Meiryo UI", DEFAULT_CHARSET);
    } else {
      Describe(GetStockObject(DEFAULT_GUI_FONT), font);
    }
  }
  return font;
}

int CALLBACK LangFontEnumProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM result) {
  const bool vertical = FaceOf(*font).starts_with(L'@');
  if (type != TRUETYPE_FONTTYPE || vertical) return TRUE;
  *reinterpret_cast<std::optional<LOGFONTW>*>(result) = *font;
  return FALSE;
}

}  // namespace

void LangApplyDialogFont(HWND window) {
  LOGFONTW font = {};
  Describe(win::FontOf(window), font);
  LangChooseDialogFont(font);
  LangSetFontRecursive(window, SharedFont(font));
}

void LangChooseDialogFont(LOGFONTW& font, LANGID ui_language) {
  const lang::Translation& translation = lang::CurrentTranslation();
  std::optional<LOGFONTW> model = translation.file_font;
  if (!model && UsesSystemFont(translation.language, ui_language)) {
    model = SystemFont(translation.language);
  }
  if (model) {
    SetFace(font, FaceOf(*model), model->lfCharSet);
  } else {
    SetFace(font, L"Segoe UI", DEFAULT_CHARSET);
  }
}

std::optional<LOGFONTW> LangFindFileFont(const CXML_Element* root) {
  const CXML_Element* preferred = LangFindChildByTag(LangFindChildByTag(root, "Font"), "PreFont");
  if (!preferred) return std::nullopt;

  const CKV_WideString charset = preferred->GetAttrValueOrEmpty("Charset");
  LOGFONTW wanted = {};
  SetFace(wanted, win::Chars(preferred->GetAttrValueOrEmpty("FaceName")),
          static_cast<BYTE>(charset.IsEmpty() ? DEFAULT_CHARSET : lang::LeadingInteger(charset)));

  std::optional<LOGFONTW> found;
  const win::DeviceContext screen(nullptr);
  EnumFontFamiliesExW(screen.get(), &wanted, LangFontEnumProc, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

void LangSetFontRecursive(HWND window, HFONT font) {
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SendMessageW(window, WM_FONTCHANGE, 0, 0);
  win::ForEachChild(window, [&](HWND child) { LangSetFontRecursive(child, font); });
}
