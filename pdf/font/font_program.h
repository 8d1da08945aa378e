// A font program that a document embeds, opened once however many font dictionaries name it. The
// font engine counts the program's charstrings as it opens a face of it, and each glyph that the
// fonts measure is loaded once for all of them. The fonts that the document embeds nothing for
// share the substitute face that the font manager serves them in the same way, whatever they
// asked for: what the fonts share follows from the face alone.
//
// The fonts borrow the faces. Each font chooses its own charmap, so whoever reads the charmap of a
// face after its own font has loaded makes that font's choice current again first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/containers/ptr_map.h"
#include "core/geometry/rect.h"
#include "core/strings/byte_string.h"
#include "graphics/fonts/font.h"
#include "graphics/fonts/font_engine.h"
#include "pdf/font/encodings.h"
#include "pdf/font/faces.h"
#include "pdf/font/gsub_table.h"
#include "pdf/shared_cache.h"

class CPDF_Document;
class CPDF_Object;
class CPDF_Stream;
class CPDF_StreamAccessor;
struct PDF_HintingRuns;

// The glyphs of a "tricky" face are put together by its hinting, which the font engine runs at
// every load whatever the flags, and which it does not let us measure. A glyph's program may run up
// to the engine's limit of a million bytecode instructions, some 90 M instructions of ours, and so
// may the program that the first hinted glyph of a face runs before it. A document may have this
// many such programs run, and one more for each kTrickyBytesPerHintingRun bytes of the tricky
// programs it stores, so that a face may have every glyph hinted once unless its glyphs take
// fewer bytes each than that; past its allowance, its tricky faces are loaded as any other,
// unhinted.
inline constexpr int64_t kHintingRunsPerDocument = 24;
inline constexpr int64_t kTrickyBytesPerHintingRun = 256;

// What the glyph map of a simple font makes of each code under the names of a base encoding, which
// the fonts of a program that read it the same way share.
struct PDF_ProgramCodeMap : CKV_Object {
  std::array<uint16_t, kSimpleCodeCount> glyphs{};
  std::array<char16_t, kSimpleCodeCount> unicodes{};
};

// What a font that the document embeds no program for asks of the font manager.
struct PDF_SubstituteRequest {
  CKV_ByteString name;
  bool truetype = false;
  bool multiple_master = false;  // for the generic face alone, whatever the name
  bool vertical = false;
  uint32_t flags = 0;  // font_flag's
  int32_t weight = 0;
  int32_t italic_angle = 0;
  int32_t code_page = 0;

  bool LoadInto(CKV_Font& font) const;
};

// One face of a program. All its operations want the graphics module's lock.
class PDF_SharedFace {
 public:
  PDF_SharedFace() = default;
  PDF_SharedFace(const PDF_SharedFace&) = delete;
  PDF_SharedFace& operator=(const PDF_SharedFace&) = delete;

  // Null when the font engine refuses the bytes.
  FT_Face face() const { return font_.face(); }

  // The charmap that the engine made current when it opened the face, which a font that loads
  // finds current.
  FT_CharMap opening_charmap() const { return opening_charmap_; }

  // The metrics of the glyph as the engine loads it with the flags; nullopt when it cannot.
  std::optional<FT_Glyph_Metrics> GlyphMetrics(uint32_t glyph, FT_Int32 flags);

  // Whether the glyph has a hinted box, or may be hinted for one: false once the document has had
  // its share, and the face is then tricky no longer.
  bool MayHint(uint32_t glyph) { return hinted_boxes_.Find(glyph) || NoteHintedLoad(); }

  // A measure of the glyph in pixels, which `measure(face, glyph)` makes with the face's hinting.
  template <typename Measure>
  std::optional<CKV_Rect> HintedBox(uint32_t glyph, Measure&& measure) {
    if (const std::optional<CKV_Rect>* known = hinted_boxes_.Find(glyph)) return *known;
    ++glyph_loads_;
    const std::optional<CKV_Rect> box = measure(face(), glyph);
    hinted_boxes_.SetAt(glyph, box);
    return box;
  }

  // The face's GSUB table, read once for all the fonts; null without one.
  const CKV_CTTGSUBTable* GsubTable();

  // The code map of one way of reading the face, which `reading` and the objects that the map
  // also depends on, if any, name; those objects live as long as the document. `make(map)` fills
  // the map on the first request. Null when memory runs out.
  template <typename Make>
  const PDF_ProgramCodeMap* CodeMap(uint32_t reading, const CPDF_Object* source,
                                    const CPDF_Object* second_source, Make&& make) {
    const std::optional<uint64_t> key = CodeMapKey(reading, source, second_source);
    if (!key) return nullptr;
    if (const std::unique_ptr<PDF_ProgramCodeMap>* known = code_maps_.Find(*key))
      return known->get();
    std::unique_ptr<PDF_ProgramCodeMap>* slot = code_maps_.FindOrInsert(*key);
    if (!slot) return nullptr;
    *slot = std::make_unique<PDF_ProgramCodeMap>();
    if (!*slot) {
      code_maps_.RemoveKey(*key);
      return nullptr;
    }
    make(**slot);
    return slot->get();
  }

  // Whether a font of the face has asked this of the object before; each asks once. Differences
  // that only one font names are mapped by that font alone, as it maps its own.
  bool NamedBefore(const CPDF_Object* object);

  // A face may have thousands of charmaps, which its fonts would otherwise search at each load.
  // Each of these finds what it looks for once for all the fonts, and then makes current and
  // answers as the function that it names does.

  // PDF_SelectCharmap.
  bool SelectCharmap(PDF_CharmapId id);
  // PDF_SelectNonUnicodeCharmap.
  bool SelectNonUnicodeCharmap();
  // FT_Select_Charmap, answering whether it succeeds.
  bool SelectCharmap(FT_Encoding encoding);
  // PDF_SelectCharmapByCoding.
  void SelectCharmapByCoding(PDF_CMapCoding coding);
  // Whether the face has a charmap of the platform.
  bool HasCharmapOfPlatform(uint16_t platform);
  // The position of one of the face's charmaps in its list.
  uint32_t CharmapIndex(FT_CharMap charmap);

  // How many searches of the charmaps the fonts that share the face have made.
  size_t charmap_searches() const { return static_cast<size_t>(charmaps_found_.GetCount()); }

  // How many code maps the fonts that share the face have made.
  size_t code_maps() const { return static_cast<size_t>(code_maps_.GetCount()); }

  // How many glyphs the engine has loaded for the fonts that share the face.
  size_t glyph_loads() const { return glyph_loads_; }

 private:
  friend class PDF_FontProgram;

  // `file_bytes` are those of the program as the file stores it.
  bool Open(std::span<const uint8_t> bytes, uint64_t file_bytes, PDF_HintingRuns* hinting_runs);
  bool NoteHintedLoad();
  std::optional<uint64_t> CodeMapKey(uint32_t reading, const CPDF_Object* source,
                                     const CPDF_Object* second_source);

  // What a search found, and the charmap that it makes current, if any.
  struct FoundCharmap {
    bool found = false;
    FT_CharMap current = nullptr;
  };
  template <typename Search>
  FoundCharmap Find(uint64_t key, Search&& search);
  template <typename Select>
  FoundCharmap Selection(Select&& select);
  bool MakeCurrent(const FoundCharmap& found);

  CKV_Font font_;
  bool opened_ = false;
  FT_CharMap opening_charmap_ = nullptr;
  PDF_HintingRuns* hinting_runs_ = nullptr;  // the document's count
  bool hinted_before_ = false;
  size_t glyph_loads_ = 0;
  CKV_MapPtrTemplate<uint64_t, std::optional<FT_Glyph_Metrics>> metrics_;  // by flags and glyph
  CKV_MapPtrTemplate<uint32_t, std::optional<CKV_Rect>> hinted_boxes_;
  std::unique_ptr<CKV_CTTGSUBTable> gsub_;
  CKV_MapPtrTemplate<uint64_t, std::unique_ptr<PDF_ProgramCodeMap>> code_maps_;
  CKV_MapPtrTemplate<const CPDF_Object*, uint32_t> code_map_sources_;  // each numbered from 1
  CKV_MapPtrTemplate<uint64_t, uint32_t> code_map_source_pairs_;       // by their numbers, from 1
  CKV_MapPtrTemplate<const CPDF_Object*, bool> named_;                 // by NamedBefore
  CKV_MapPtrTemplate<uint64_t, FoundCharmap> charmaps_found_;
  CKV_MapPtrTemplate<FT_CharMap, uint32_t> charmap_indices_;
};

class PDF_FontProgram {
 public:
  enum class Part : uint8_t {
    kWhole,
    kCffTable,  // of an OpenType program that a CID font reads as a bare CFF font
  };

  // The program keeps a use of the stream's data in the document's page data, whose count of
  // hinting runs it shares.
  PDF_FontProgram(CPDF_Document* document, const CPDF_Stream* stream,
                  PDF_HintingRuns* hinting_runs);
  PDF_FontProgram(const PDF_FontProgram&) = delete;
  PDF_FontProgram& operator=(const PDF_FontProgram&) = delete;

  // The program of the font manager whose face serves fonts as their substitute, each of them
  // holding a use of the face. It borrows the face, and so may outlive it, but is not used then.
  explicit PDF_FontProgram(FT_Face substitute);

  // The decoded program; empty when it could not be read, and for a substitute.
  std::span<const uint8_t> data() const;

  // The face of a substitute.
  PDF_SharedFace* SubstituteFace() { return &faces_[0]; }

  // The face of the part, opened from `bytes`, which lie in data(), on the first request. Null
  // when the engine refuses them.
  PDF_SharedFace* Face(Part part, std::span<const uint8_t> bytes);

 private:
  // Gives the use of the data back to the page data.
  struct FileReleaser {
    void operator()(const CPDF_Stream* stream) const;
    CPDF_Document* document;
  };

  const CPDF_StreamAccessor* file_ = nullptr;
  std::unique_ptr<const CPDF_Stream, FileReleaser> file_use_;  // outlives the faces that read it
  PDF_HintingRuns* const hinting_runs_ = nullptr;
  std::array<PDF_SharedFace, 2> faces_;
};
