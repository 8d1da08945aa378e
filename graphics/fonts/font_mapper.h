// Finds a face for a font that a document names but does not embed: among the installed fonts if it
// can, and otherwise among the built-in ones.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "core/containers/byte_string_map.h"
#include "core/locks/mutex.h"
#include "core/memory/heap_vector.h"
#include "core/strings/byte_string.h"
#include "graphics/fonts/builtin_fonts.h"
#include "graphics/fonts/font_engine.h"
#include "graphics/fonts/font_files.h"
#include "graphics/fonts/subst_font.h"
#include "graphics/fonts/system_font_info.h"

class CKV_FontManager;

class IKV_FontMapper : public CKV_LockObject, public CKV_Object {
 public:
  virtual ~IKV_FontMapper() = default;

  // `truetype` tells that the PDF font is of that type, and a code page of 0 that none is known.
  // Notes in `subst` what was chosen. Called under the font manager's lock.
  virtual FT_Face FindSubstituteFont(const CKV_ByteString& face_name, bool truetype,
                                     uint32_t font_flags, int32_t weight, int32_t italic_angle,
                                     int32_t code_page, CKV_SubstFont* subst) = 0;
};

class CKV_FontMapper final : public IKV_FontMapper {
 public:
  struct InstalledFont {
    CKV_ByteString family;
    // Its PostScript name and its other names, each between colons.
    CKV_ByteString aliases;
    // The same two as KV_NormalizeFontName gives them.
    CKV_ByteString normal_family;
    CKV_ByteString normal_aliases;
  };

  explicit CKV_FontMapper(CKV_FontManager* manager) : manager_(manager) {}
  ~CKV_FontMapper() override;

  FT_Face FindSubstituteFont(const CKV_ByteString& face_name, bool truetype, uint32_t font_flags,
                             int32_t weight, int32_t italic_angle, int32_t code_page,
                             CKV_SubstFont* subst) override;

  // The built-in face of a standard text font. Any other index gives a multiple-master face.
  FT_Face UseInternalSubst(CKV_SubstFont* subst, int32_t standard_font, int32_t italic_angle,
                           int32_t weight, int32_t pitch_family);

  // Installed fonts

  // Takes the source over and releases the previous one. Ignores null.
  void SetSystemFontInfo(IKV_SystemFontInfo* source);

  // Has the source list its fonts, the first time only.
  void LoadInstalledFonts();
  void AddInstalledFont(const CKV_ByteString& family, int32_t charset);

  // The family, the last one listed, that has this normalised name or alias; or empty.
  CKV_ByteString FindInstalledFont(const CKV_ByteString& normal_name);

  std::span<const InstalledFont> installed_fonts() const { return installed_fonts_; }

  // The first family that was listed for the charset, or empty.
  CKV_ByteString GetFirstFamily(int32_t charset) const;

  // From the 'name' table of a font of the source.
  CKV_ByteString GetPostScriptName(KV_FontHandle font);
  HeapVector<CKV_ByteString> GetFaceNames(KV_FontHandle font);

  // Borrowed.
  void SetEnumObserver(IKV_FontEnumObserver* observer) { observer_ = observer; }
  IKV_FontEnumObserver* enum_observer() const { return observer_; }

  // Font files, which come before the installed fonts

  // The enumerator and the files are borrowed.
  void SetFontEnumerator(IKV_FontEnumerator* enumerator) { enumerator_ = enumerator; }
  void AddFontFile(IKV_FileRead* file);
  void AddFontFileFace(IKV_FileRead* file, uint32_t offset, int32_t face_index);

  // The best of the enumerator's fonts, with its face open; null when none is good enough.
  CKV_FontFaceInfo* MatchFontFiles(int32_t weight, bool italic, int32_t charset,
                                   int32_t pitch_family, const CKV_ByteString& family);

 private:
  struct Search;
  struct FirstFamily {
    int32_t charset;
    CKV_ByteString family;
  };

  FT_Face GetBuiltinFace(int32_t index);
  FT_Face UseSymbolFont(KV_StandardFontIndex index, const char* family, CKV_SubstFont* subst);
  FT_Face UseFontFile(const Search& search);
  FT_Face UseBuiltinFont(const Search& search);
  FT_Face SearchSystemFonts(Search& search);
  void FindInstalledFamily(Search& search);
  FT_Face SearchFallbacks(Search& search);
  FT_Face UseSystemFont(const Search& search, KV_FontHandle handle);
  FT_Face LoadFileFace(KV_FontHandle font, const CKV_ByteString& face_name, const Search& search);
  FT_Face LoadCollectionFace(KV_FontHandle font, uint32_t collection_size);
  void RefreshFontFiles();

  CKV_FontManager* const manager_;
  std::array<KV_FacePtr, kBuiltinFontCount> builtin_faces_;  // guarded by the module's lock

  IKV_SystemFontInfo* source_ = nullptr;  // owned
  IKV_FontEnumObserver* observer_ = nullptr;
  bool installed_fonts_loaded_ = false;
  HeapVector<InstalledFont> installed_fonts_;
  HeapVector<FirstFamily> first_families_;

  IKV_FontEnumerator* enumerator_ = nullptr;
  int32_t enumerated_count_ = 0;
  CKV_MapByteStringTemplate<std::unique_ptr<CKV_FontFaceInfo>> face_infos_;
};
