// The installed fonts of Windows, through GDI.
#pragma once

#include <windows.h>

#include "graphics/fonts/replacing_font_info.h"

// Its font handles are HFONTs.
class CWin32FontInfo final : public CKV_ReplacingFontInfo {
 public:
  void Release() override { delete this; }
  void DeleteFont(KV_FontHandle font) override;
  uint32_t GetFontData(KV_FontHandle font, uint32_t tag, std::span<uint8_t> buffer) override;
  bool GetFaceName(KV_FontHandle font, CKV_ByteString* name) override;
  bool GetFontCharset(KV_FontHandle font, int32_t* charset) override;

  // Whether the font has a file that the font engine can read.
  bool IsSupportedFontFormat(const LOGFONTA& description);

 private:
  ~CWin32FontInfo() override;

  void EnumFamilies() override;
  KV_FontHandle CreateNearestFont(const Request& request) override;
  int32_t GetAnsiCodePage() override;

  static int CALLBACK EnumCallback(const LOGFONTA* description, const TEXTMETRICA* metrics,
                                   DWORD font_type, LPARAM self);
  void OnEnumFamily(const LOGFONTA& description, DWORD font_type);

  const HDC context_ = CreateCompatibleDC(nullptr);
  CKV_ByteString last_family_;
};
