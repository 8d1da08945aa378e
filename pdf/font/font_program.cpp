#include "pdf/font/font_program.h"

#include <utility>

#include "graphics/graphics_module.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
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
  const int32_t runs = hinted_before_ ? 1 : 2;
  if (*hinting_runs_ <= kHintingRunsPerDocument - runs) {
    *hinting_runs_ += runs;
    hinted_before_ = true;
    return true;
  }
  face()->face_flags &= ~FT_FACE_FLAG_TRICKY;
  return false;
}

const CKV_CTTGSUBTable* PDF_SharedFace::GsubTable() {
  if (!gsub_) gsub_ = PDF_LoadGsubTable(font_);
  return gsub_.get();
}

bool PDF_SharedFace::Open(std::span<const uint8_t> bytes, int32_t* hinting_runs) {
  if (!std::exchange(opened_, true) && font_.LoadEmbedded(bytes)) {
    opening_charmap_ = face()->charmap;
    hinting_runs_ = hinting_runs;
  }
  return face() != nullptr;
}

PDF_FontProgram::PDF_FontProgram(CPDF_Document* document, const CPDF_Stream* stream,
                                 int32_t* hinting_runs)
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
  return face.Open(bytes, hinting_runs_) ? &face : nullptr;
}
