// The vertical forms of glyphs, from the single substitutions of the "vert" and "vrt2" features in
// an OpenType GSUB table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/containers/dword_map.h"
#include "core/memory/heap_array.h"
#include "core/memory/memory.h"

class CKV_Font;

// The table is read whole when it is loaded and never written afterwards, so that the fonts that
// share a face can share it.
class CKV_CTTGSUBTable : public CKV_Object {
 public:
  // A coverage maps each glyph it covers to a value from which its coverage index follows.
  class TCoverageFormatBase : public CKV_Object {
   public:
    explicit TCoverageFormatBase(uint16_t format) : format(format) {}
    virtual ~TCoverageFormatBase() = default;

    virtual uint32_t CoverageIndex(uint32_t glyph, uint32_t value) const = 0;

    const uint16_t format;
    CKV_MapDWordToDWord glyphs;
  };

  // Each glyph of the list maps to its position there.
  class TCoverageFormat1 final : public TCoverageFormatBase {
   public:
    TCoverageFormat1() : TCoverageFormatBase(1) {}
    uint32_t CoverageIndex(uint32_t /*glyph*/, uint32_t value) const override { return value; }
  };

  // Each glyph of a range maps to the range's first coverage index less its first glyph.
  class TCoverageFormat2 final : public TCoverageFormatBase {
   public:
    TCoverageFormat2() : TCoverageFormatBase(2) {}
    uint32_t CoverageIndex(uint32_t glyph, uint32_t value) const override { return glyph + value; }
  };

  class TSubTableBase : public CKV_Object {
   public:
    explicit TSubTableBase(uint16_t format) : format(format) {}
    virtual ~TSubTableBase() = default;

    // Null for a subtable whose coverage was of an unknown format.
    virtual const TCoverageFormatBase* Coverage() const = 0;
    // The substitute of a covered glyph, which has that coverage index.
    virtual std::optional<uint16_t> Substitute(uint32_t glyph, uint32_t coverage_index) const = 0;

    const uint16_t format;
  };

  class TSingleSubstFormat1 final : public TSubTableBase {
   public:
    TSingleSubstFormat1() : TSubTableBase(1) {}
    const TCoverageFormatBase* Coverage() const override { return coverage.get(); }
    // OpenType: the addition is modulo 65536.
    std::optional<uint16_t> Substitute(uint32_t glyph, uint32_t /*index*/) const override {
      return static_cast<uint16_t>(glyph + delta_glyph_id);
    }

    std::unique_ptr<TCoverageFormatBase> coverage;
    uint16_t delta_glyph_id = 0;
  };

  class TSingleSubstFormat2 final : public TSubTableBase {
   public:
    TSingleSubstFormat2() : TSubTableBase(2) {}
    const TCoverageFormatBase* Coverage() const override { return coverage.get(); }
    std::optional<uint16_t> Substitute(uint32_t /*glyph*/, uint32_t index) const override {
      if (index >= substitutes.size()) return std::nullopt;
      return substitutes[index];
    }

    std::unique_ptr<TCoverageFormatBase> coverage;
    HeapArray<uint16_t> substitutes;  // as many as the table's GlyphCount
  };

  CKV_CTTGSUBTable() = default;
  CKV_CTTGSUBTable& operator=(CKV_CTTGSUBTable&&) = default;
  virtual ~CKV_CTTGSUBTable() = default;

  // False for any version but 1.0. What lies outside the table is passed over, and the reading ends
  // early when the table's lists, counted each time they are referred to, are absurdly long.
  bool LoadTable(std::span<const uint8_t> table);

  // Leaves `substitute` alone when the glyph has no vertical form.
  bool GetVerticalGlyph(uint32_t glyph, uint32_t& substitute) const;

 private:
  class Reader;

  struct GsubLangSysEntry {
    uint32_t tag = 0;
    uint16_t lookup_order = 0;
    uint16_t required_feature_index = 0;
    HeapArray<uint16_t> feature_indices;
  };

  struct GsubScriptEntry {
    uint32_t tag = 0;
    uint16_t default_lang_sys = 0;  // an offset, which is not followed
    HeapArray<GsubLangSysEntry> lang_sys;
  };

  struct GsubFeatureEntry {
    uint32_t tag = 0;
    uint16_t feature_params = 0;
    HeapArray<uint16_t> lookup_indices;
  };

  // Only the single substitutions that a feature of the set names have their subtables read, so
  // that the other substitutions of a valid font cannot spend what the reader allows for them. A
  // slot stays null for a subtable of an unknown format.
  struct GsubLookup {
    uint16_t lookup_type = 0;
    uint16_t lookup_flag = 0;
    uint16_t subtable_count = 0;
    HeapArray<std::unique_ptr<TSubTableBase>> subtables;
  };

  bool IsVerticalFeature(size_t index) const;
  void BuildFeatureSet();
  void BuildVerticalGlyphs();

  CKV_MapDWordToDWord feature_set_;  // the vertical features' indices, each mapped to itself
  uint32_t version_ = 0;
  uint16_t script_list_offset_ = 0;
  uint16_t feature_list_offset_ = 0;
  uint16_t lookup_list_offset_ = 0;
  HeapArray<GsubScriptEntry> scripts_;
  HeapArray<GsubFeatureEntry> features_;
  HeapArray<GsubLookup> lookups_;

  // What the features in the set answer, glyph by glyph: of the lookups, subtables and coverage
  // entries that cover a glyph, the first in the order in which they are tried gives its
  // substitute. Found once, so that a question costs a search, however the table is made.
  CKV_MapDWordToDWord vertical_glyphs_;
};

// The table of the font's face, whose bytes the font keeps; null when the face has none. It needs
// the graphics lock.
std::unique_ptr<CKV_CTTGSUBTable> PDF_LoadGsubTable(CKV_Font& font);
