// A font object: one face of the font engine, from whichever source, and the duty to give it back.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/memory/heap_array.h"
#include "core/memory/memory.h"
#include "core/strings/byte_string.h"
#include "graphics/fonts/font_engine.h"
#include "graphics/fonts/subst_font.h"

// A face of the caller's own in the graphics module's engine. The data must outlive it.
KV_FacePtr KV_CreateMemoryFace(std::span<const uint8_t> data, int32_t face_index);

// Used by one thread at a time. Each load first gives up what the font held before, and leaves it
// without a face on failure. Shared faces go through the font manager's lock, so do not hold the
// module's lock in LoadSubstitute, or while a font that has a face is reloaded or destroyed.
class CKV_Font : public CKV_Object {
 public:
  CKV_Font() = default;
  CKV_Font(const CKV_Font&) = delete;
  CKV_Font& operator=(const CKV_Font&) = delete;
  ~CKV_Font() { Unload(); }

  // The data, or the file, must outlive the font.
  bool LoadEmbedded(std::span<const uint8_t> data, bool vertical = false);
  bool LoadFile(IKV_FileRead* file, int32_t face_index = 0, int32_t* face_count = nullptr,
                bool vertical = false);

  // These two keep their substitute record when they find no face. The flags are font_flag's.
  bool LoadSubstitute(const CKV_ByteString& face_name, bool truetype, uint32_t font_flags,
                      int32_t weight, int32_t italic_angle, int32_t code_page,
                      bool vertical = false);
  bool LoadMultipleMaster(uint32_t font_flags, int32_t weight, int32_t italic_angle);

  // Uses a face that stays its owner's.
  void Borrow(FT_Face face);

  // Other fonts may share the face, and with it the selected charmap and the glyph slot.
  FT_Face face() const { return face_; }
  CKV_SubstFont* subst_font() const { return subst_.get(); }
  bool vertical() const { return vertical_; }
  bool is_embedded() const { return origin_ == Origin::kEmbedded; }

  // The font program; empty for a face that is read from a file.
  std::span<const uint8_t> data() const;

  // The Panose entry of the font descriptor's Style dictionary. It outlasts loads.
  const CKV_ByteString& panose() const { return panose_; }
  void SetPanose(const CKV_ByteString& panose) { panose_ = panose; }

  // Room for the face's 'GSUB' table, which a user of the font may fill.
  HeapArray<uint8_t>& gsub_data() { return gsub_data_; }

  // In thousandths of an em; 0 on failure. A multiple-master substitute is first put back to its
  // default design.
  int32_t GetGlyphWidth(uint32_t glyph);

  bool IsBold() const;
  bool IsItalic() const;
  bool IsFixedWidth() const { return face_ && FT_IS_FIXED_WIDTH(face_); }
  bool IsSfntFont() const { return face_ && FT_IS_SFNT(face_); }
  CKV_ByteString GetFamilyName() const;

  // Sets the design of a multiple-master face so that the glyph comes as near to the width as the
  // face allows. 0 stands for the default of either axis. The face is shared: hold the module's
  // lock from here until the glyph has been loaded.
  void AdjustMultipleMaster(uint32_t glyph, int32_t target_width, int32_t weight);
  void SetMultipleMasterDefaults() { AdjustMultipleMaster(0, 0, 0); }

  // Corrects the serif and pitch flags of a CJK font from its Panose bytes.
  uint32_t AdjustFlagsByCodePage(uint32_t font_flags, int32_t code_page) const;

 private:
  enum class Origin { kBorrowed, kEmbedded, kFile, kFontManager, kFontSource };

  void Unload();
  bool BeginSubstitute(bool vertical);
  bool SetFace(FT_Face face, Origin origin);

  FT_Face face_ = nullptr;
  Origin origin_ = Origin::kBorrowed;
  HeapPtr<FT_StreamRec> stream_;
  KV_FacePtr own_face_;
  std::unique_ptr<CKV_SubstFont> subst_;
  bool vertical_ = false;
  CKV_ByteString panose_;
  HeapArray<uint8_t> gsub_data_;
};
