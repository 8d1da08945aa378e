// The part of the Windows font source that does not depend on GDI. Asked for a family that is not
// installed, GDI silently picks another; this finds that out, and tries better replacements.
#pragma once

#include <array>
#include <cstdint>

#include "core/strings/byte_string.h"
#include "graphics/fonts/system_font_info.h"

class CKV_ReplacingFontInfo : public IKV_SystemFontInfo {
 public:
  struct Request {
    int32_t weight;
    bool italic;
    int32_t charset;
    int32_t pitch_family;
    CKV_ByteString face_name;
  };

  bool EnumFontList(CKV_FontMapper* mapper) final;
  KV_FontHandle MapFont(int32_t weight, bool italic, int32_t charset, int32_t pitch_family,
                        const char* face_name, bool* exact) final;

  // There is no lookup that does not substitute.
  KV_FontHandle GetFontByName(const char* /*face_name*/) final { return nullptr; }

 protected:
  // Reports the installed families to mapper().
  virtual void EnumFamilies() = 0;

  // The platform's choice for the request, whatever its name.
  virtual KV_FontHandle CreateNearestFont(const Request& request) = 0;

  virtual int32_t GetAnsiCodePage() = 0;

  // Null until the fonts are enumerated.
  CKV_FontMapper* mapper() const { return mapper_; }

 private:
  // With `check`, refuses a font that does not bear the requested name.
  KV_FontHandle CreateAndCheckFont(const Request& request, bool check);
  bool BearsName(KV_FontHandle font, const CKV_ByteString& name);

  CKV_ByteString GetReplacementFace(const Request& request, int32_t pitch_family);
  CKV_ByteString GetSimplifiedChineseFace(CKV_ByteStringView name, int32_t weight,
                                          int32_t pitch_family);
  CKV_ByteString GetDefaultFace(int32_t charset);

  // The first installed family with a name or alias that equals `name` or, unless `exact`, begins
  // with it. Spaces and hyphens in the installed names do not count.
  CKV_ByteString FindFamilyInList(CKV_ByteStringView name, bool exact) const;

  CKV_FontMapper* mapper_ = nullptr;

  // Remembered, so that the list is searched once for each.
  CKV_ByteString kaiti_face_;
  CKV_ByteString fangsong_face_;
  std::array<CKV_ByteString, 4> default_faces_;  // one for each CJK charset
};
