#include "pdf/font/font_program.h"

#include <algorithm>
#include <utility>

#include "graphics/graphics_module.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/objects/stream.h"
#include "pdf/objects/stream_accessor.h"

std::optional<FT_Glyph_Metrics> PDF_SharedFace::GlyphMetrics(uint32_t glyph, FT_Int32 flags) {
  const uint64_t key = uint64_t{static_cast<uint32_t>(flags)} << 32 | glyph;
  if (const std::optional<FT_Glyph_Metrics>* known = metrics_.Find(key)) return *known;
  if (FT_IS_TRICKY(face())) NoteHintedLoad();
  ++glyph_loads_;
  std::optional<FT_Glyph_Metrics> metrics;
  if (KV_LoadGlyph(face(), glyph, flags) == 0) metrics = face()->glyph->metrics;
  metrics_.SetAt(key, metrics);
  return metrics;
}

// Past the document's allowance, the engine hints the face no longer when it loads unscaled, and
// the fonts measure its outlines as they stand.
bool PDF_SharedFace::NoteHintedLoad() {
  if (!hinting_runs_) return true;
  const int64_t runs = hinted_before_ ? 1 : 2;
  if (hinting_runs_->run + runs <= kHintingRunsPerDocument + hinting_runs_->earned) {
    hinting_runs_->run += runs;
    hinted_before_ = true;
    return true;
  }
  face()->face_flags &= ~FT_FACE_FLAG_TRICKY;
  return false;
}

// A name that may have been cut by the buffer, or memory that runs out, leaves the search to the
// engine.
namespace {

enum class CharmapSearch : uint64_t { kById, kNonUnicode, kByEncoding, kByPlatform, kByCoding };

uint64_t SearchKey(CharmapSearch search, uint32_t value = 0) {
  return static_cast<uint64_t>(search) << 32 | value;
}

}  // namespace

// A search that memory cannot keep is made again.
template <typename Search>
PDF_SharedFace::FoundCharmap PDF_SharedFace::Find(uint64_t key, Search&& search) {
  if (const FoundCharmap* known = charmaps_found_.Find(key)) return *known;
  const FoundCharmap found = search();
  charmaps_found_.SetAt(key, found);
  return found;
}

bool PDF_SharedFace::MakeCurrent(const FoundCharmap& found) {
  if (found.current) face()->charmap = found.current;
  return found.found;
}

// A selection starts from no charmap, so that what it makes current shows, and the charmap that
// was current comes back after it.
template <typename Select>
PDF_SharedFace::FoundCharmap PDF_SharedFace::Selection(Select&& select) {
  const pdf::ScopedCharmap keep(face());
  face()->charmap = nullptr;
  const bool found = select(face());
  return {found, face()->charmap};
}

bool PDF_SharedFace::SelectCharmap(PDF_CharmapId id) {
  const uint64_t key = SearchKey(CharmapSearch::kById, uint32_t{id.platform} << 16 | id.encoding);
  return MakeCurrent(Find(key, [this, id] {
    return Selection([id](FT_Face face) { return PDF_SelectCharmap(face, id); });
  }));
}

bool PDF_SharedFace::SelectNonUnicodeCharmap() {
  return MakeCurrent(Find(SearchKey(CharmapSearch::kNonUnicode), [this] {
    return Selection([](FT_Face face) { return PDF_SelectNonUnicodeCharmap(face); });
  }));
}

bool PDF_SharedFace::SelectCharmap(FT_Encoding encoding) {
  return MakeCurrent(Find(SearchKey(CharmapSearch::kByEncoding, encoding), [this, encoding] {
    return Selection([encoding](FT_Face face) { return FT_Select_Charmap(face, encoding) == 0; });
  }));
}

void PDF_SharedFace::SelectCharmapByCoding(PDF_CMapCoding coding) {
  const uint64_t key = SearchKey(CharmapSearch::kByCoding, static_cast<uint32_t>(coding));
  MakeCurrent(Find(key, [this, coding] {
    return Selection([coding](FT_Face face) {
      PDF_SelectCharmapByCoding(face, coding);
      return true;
    });
  }));
}

bool PDF_SharedFace::HasCharmapOfPlatform(uint16_t platform) {
  return Find(SearchKey(CharmapSearch::kByPlatform, platform),
              [this, platform] {
                const auto charmaps = fonts::Charmaps(face());
                return FoundCharmap{std::any_of(
                    charmaps.begin(), charmaps.end(),
                    [platform](FT_CharMap charmap) { return charmap->platform_id == platform; })};
              })
      .found;
}

// Without the memory to keep the positions, each is searched for.
uint32_t PDF_SharedFace::CharmapIndex(FT_CharMap charmap) {
  if (charmap_indices_.IsEmpty()) {
    uint32_t index = 0;
    for (const FT_CharMap each : fonts::Charmaps(face())) {
      if (!charmap_indices_.Find(each) && !charmap_indices_.SetAt(each, index)) break;
      ++index;
    }
  }
  if (const uint32_t* index = charmap_indices_.Find(charmap)) return *index;
  return static_cast<uint32_t>(FT_Get_Charmap_Index(charmap));
}

namespace {

// The number of a key in `numbers`, which are counted from 1 as keys come; 0 for no key.
template <typename Key>
std::optional<uint32_t> NumberOf(CKV_MapPtrTemplate<Key, uint32_t>& numbers, Key key) {
  if (!key) return 0;
  uint32_t* known = numbers.FindOrInsert(key);
  if (!known) return std::nullopt;
  if (*known == 0) *known = static_cast<uint32_t>(numbers.GetCount());
  return *known;
}

}  // namespace

// The objects that code maps depend on are told apart by a number that each has on the face, and
// each pair of them by a number of its own.
std::optional<uint64_t> PDF_SharedFace::CodeMapKey(uint32_t reading, const CPDF_Object* source,
                                                   const CPDF_Object* second_source) {
  const std::optional<uint32_t> first = NumberOf(code_map_sources_, source);
  const std::optional<uint32_t> second = NumberOf(code_map_sources_, second_source);
  if (!first || !second) return std::nullopt;
  const std::optional<uint32_t> pair =
      NumberOf(code_map_source_pairs_, uint64_t{*first} << 32 | *second);
  if (!pair) return std::nullopt;
  return uint64_t{*pair} << 32 | reading;
}

// Without the memory to note the object, it counts as new.
bool PDF_SharedFace::NamedBefore(const CPDF_Object* object) {
  bool* named = named_.FindOrInsert(object);
  return named && std::exchange(*named, true);
}

const CKV_CTTGSUBTable* PDF_SharedFace::GsubTable() {
  if (!gsub_) gsub_ = PDF_LoadGsubTable(font_);
  return gsub_.get();
}

bool PDF_SharedFace::Open(std::span<const uint8_t> bytes, uint64_t file_bytes,
                          PDF_HintingRuns* hinting_runs) {
  if (!std::exchange(opened_, true) && font_.LoadEmbedded(bytes)) {
    opening_charmap_ = face()->charmap;
    hinting_runs_ = hinting_runs;
    // By the bytes of the file, which a filter cannot multiply.
    if (hinting_runs_ && FT_IS_TRICKY(face()))
      hinting_runs_->earned += static_cast<int64_t>(file_bytes / kTrickyBytesPerHintingRun);
  }
  return face() != nullptr;
}

bool PDF_SubstituteRequest::LoadInto(CKV_Font& font) const {
  if (multiple_master) return font.LoadMultipleMaster(flags, weight, italic_angle);
  return font.LoadSubstitute(name, truetype, flags, weight, italic_angle, code_page, vertical);
}

PDF_FontProgram::PDF_FontProgram(FT_Face substitute) {
  faces_[0].opened_ = true;
  faces_[0].font_.Borrow(substitute);
}

PDF_FontProgram::PDF_FontProgram(CPDF_Document* document, const CPDF_Stream* stream,
                                 PDF_HintingRuns* hinting_runs)
    : file_(PDF_GetFontFileStreamAcc(document, stream)),
      file_use_(file_ ? stream : nullptr, FileReleaser{document}),
      hinting_runs_(hinting_runs) {}

void PDF_FontProgram::FileReleaser::operator()(const CPDF_Stream* stream) const {
  if (CPDF_DocPageData* page_data = PDF_GetPageData(document))
    page_data->ReleaseFontFileStreamAcc(stream);
}

std::span<const uint8_t> PDF_FontProgram::data() const {
  return file_ ? file_->span() : std::span<const uint8_t>();
}

PDF_SharedFace* PDF_FontProgram::Face(Part part, std::span<const uint8_t> bytes) {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  PDF_SharedFace& face = faces_[part == Part::kWhole ? 0 : 1];
  const uint64_t file_bytes = file_use_ ? file_use_->raw_size() : 0;
  return face.Open(bytes, file_bytes, hinting_runs_) ? &face : nullptr;
}
