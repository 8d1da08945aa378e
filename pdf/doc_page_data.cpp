#include "pdf/doc_page_data.h"

#include <cstdint>

#include "core/checked_int.h"
#include "pdf/cmap/cmap_table.h"
#include "pdf/colorspace/icc_profile_record.h"
#include "pdf/colorspace/pattern.h"
#include "pdf/document.h"
#include "pdf/font/cid_widths.h"
#include "pdf/font/font.h"
#include "pdf/font/font_program.h"
#include "pdf/font/unicode_map.h"
#include "pdf/objects/stream.h"
#include "pdf/objects/stream_accessor.h"
#include "pdf/page/image.h"

namespace {

// The sum of a font program's parts (ISO 32000-1, Table 127), or 0 when that makes no sense.
uint32_t EstimateFontFileSize(const CPDF_Dictionary* dictionary) {
  if (!dictionary) return 0;
  CKV_CheckedUint32 size;
  for (const char* key : {"Length1", "Length2", "Length3"}) size += dictionary->GetInteger(key);
  return size.Exact().value_or(0);
}

}  // namespace

CPDF_DocPageData::CPDF_DocPageData(CPDF_Document* document) : document_(document) {}

CPDF_DocPageData::~CPDF_DocPageData() {
  Clear(/*force=*/false);
  Clear(/*force=*/true);
}

// Users go before what they use: patterns, fonts, images, colour spaces, functions, the parts of
// fonts, font programs, ICC profiles, font files.
void CPDF_DocPageData::Clear(bool force) {
  patterns_.Clear(force);
  fonts_.Clear(force);
  images_.Clear(force);
  color_spaces_.Clear(force);
  functions_.Clear(force);
  for (UnicodeMaps& maps : unicode_maps_) maps.Clear(force);
  for (CIDWidths& widths : cid_widths_) widths.Clear(force);
  embedded_cmaps_.Clear(force);
  cid_to_gid_maps_.Clear(force);
  font_programs_.Clear(force);
  ForgetSubstitutePrograms(force);
  icc_profiles_.Clear(force);
  font_files_.Clear(force);
}

void CPDF_DocPageData::ForgetSubstitutePrograms(bool force) {
  const CKV_ScopedTryLock lock(&substitute_programs_mutex_);
  if (!lock) return;
  for (auto& [key, program] : substitute_programs_) {
    if (force || program.holders() == 1) program = nullptr;
  }
}

CPDF_StreamAccessor* CPDF_DocPageData::GetFontFileStreamAcc(const CPDF_Stream* stream) {
  if (!stream) return nullptr;
  return font_files_.Get(stream, [stream] {
    auto accessor = std::make_unique<CPDF_StreamAccessor>();
    if (accessor)
      accessor->LoadAllData(stream, /*raw=*/false, EstimateFontFileSize(stream->GetDict()));
    return accessor;
  });
}

PDF_Shared<PDF_FontProgram> CPDF_DocPageData::GetFontProgram(const CPDF_Stream* stream) {
  if (!stream) return nullptr;
  return font_programs_.Get(
      stream, [&] { return PDF_MakeShared<PDF_FontProgram>(document_, stream, &hinting_runs_); });
}

// A program that no font holds may borrow a face that is gone, whose place another face took, so
// a font that finds one makes it anew. One that a font holds borrows a face that the font holds.
PDF_Shared<PDF_FontProgram> CPDF_DocPageData::GetSubstituteProgram(FT_FaceRec_* face) {
  const CKV_ScopedLock lock(&substitute_programs_mutex_);
  PDF_Shared<PDF_FontProgram>* program = substitute_programs_.FindOrInsert(face);
  if (!program) return nullptr;
  if (!*program || program->holders() == 1) *program = PDF_MakeShared<PDF_FontProgram>(face);
  return *program;
}

void CPDF_DocPageData::ReleaseFontFileStreamAcc(const CPDF_Stream* stream, bool force) {
  font_files_.Release(font_files_.Find(stream), force);
}

KV_Mutex* CPDF_DocPageData::GetObjectLock(const CPDF_Object* object) {
  if (!object) return nullptr;
  const CKV_ScopedLock lock(&object_locks_mutex_);
  std::unique_ptr<ObjectLock>* slot = object_locks_.FindOrInsert(object);
  if (!slot) return nullptr;
  if (!*slot) *slot = std::make_unique<ObjectLock>();
  return *slot ? (*slot)->mutex() : nullptr;
}

CPDF_StreamAccessor* PDF_GetFontFileStreamAcc(CPDF_Document* document, const CPDF_Stream* stream) {
  CPDF_DocPageData* page_data = PDF_GetPageData(document);
  return page_data ? page_data->GetFontFileStreamAcc(stream) : nullptr;
}
