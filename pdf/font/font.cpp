/*
 * Loads what all kinds of font have in common and fills in missing metrics. LoadFromDict hands
 * over to the subclass's LoadFont; LoadFontDescriptor, for the loaders that call it, ends by
 * opening the embedded program. The face is then either shared through the page data or private to
 * the font, and SelectCharmap and LoadGlyphMetrics go through shared_face_ whenever it is set.
 * CheckFontMetrics needs the face in place, since it measures it. A shared face carries its
 * current charmap with it, so changes to that are made under the graphics lock.
 */
#include "pdf/font/font.h"

#include <algorithm>
#include <optional>

#include "core/byte_reader.h"
#include "graphics/graphics_module.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/font/encodings.h"
#include "pdf/font/faces.h"
#include "pdf/font/font_program.h"
#include "pdf/font/unicode_map.h"
#include "pdf/objects/objects.h"
#include "pdf/objects/stream_accessor.h"

namespace {

// A slant that no real font has becomes an ordinary one.
int32_t PlausibleItalicAngle(int16_t angle) {
  // The limits themselves pass: -82 stays, while -83 becomes -15.
  constexpr int32_t kSteepest = 82, kOrdinary = 15;
  if (angle > kSteepest) return kOrdinary;
  return angle < -kSteepest ? -kOrdinary : angle;
}

// Only the presence of the six keys counts, not their values, but FontBBox must really be an
// array.
bool IsCompleteDescriptor(const CPDF_Dictionary& descriptor) {
  for (const char* key : {"Flags", "ItalicAngle", "Ascent", "CapHeight", "Descent", "StemV"}) {
    if (!descriptor.KeyExist(key)) return false;
  }
  return descriptor.GetArray("FontBBox") != nullptr;
}

const CPDF_Stream* FindFontFile(const CPDF_Dictionary& descriptor) {
  // The order matters when a descriptor has several: the first key that holds a stream wins.
  for (const char* key : {"FontFile", "FontFile2", "FontFile3"}) {
    if (const CPDF_Stream* stream = descriptor.GetStream(key)) return stream;
  }
  return nullptr;
}

// The CFF table of an OpenType file whose directory is whole.
std::optional<std::span<const uint8_t>> FindCffTable(std::span<const uint8_t> file) {
  // The header's 12 bytes are the version, the table count and six bytes that are skipped. An
  // entry is four 32-bit fields, so ten tables need a directory of 160 bytes.
  constexpr size_t kDirectoryOffset = 12, kEntrySize = 16;
  ByteReader in(file);
  uint32_t version = 0;
  uint16_t table_count = 0;
  if (!in.ReadBE(version, table_count) || version != FourCC("OTTO") || !in.Seek(kDirectoryOffset))
    return std::nullopt;
  std::optional<ByteReader> directory = in.SubReader(table_count * kEntrySize);
  for (uint32_t tag, checksum, offset, length;
       directory && directory->ReadBE(tag, checksum, offset, length);) {
    // Table offsets count from the start of the file, so the bytes come from the reader of the
    // whole file and not from the directory's.
    if (tag == FourCC("CFF ")) return in.BytesAt(offset, length);
  }
  return std::nullopt;
}

}  // namespace

CPDF_Font::CPDF_Font(PDF_FontType type) : type_(type) {}

// The program of a substitute borrows the face that the font holds a use of, so that it must be
// given back while the face lives: the page data takes a program that no font holds for stale.
CPDF_Font::~CPDF_Font() {
  // An embedded font leaves its program to the destruction of the members, where font_ goes first
  // because it is declared last.
  if (!IsEmbedded()) program_ = nullptr;
}

void CPDF_Font::FontFileReleaser::operator()(const CPDF_Stream* stream) const {
  if (CPDF_DocPageData* page_data = PDF_GetPageData(document))
    page_data->ReleaseFontFileStreamAcc(stream);
}

uint32_t CPDF_Font::NextCharCode(std::span<const uint8_t> bytes, size_t& position) const {
  // At the end this answers 0 without moving. Since 0 can also be a real code, a loop must test
  // the position and not the result.
  return position < bytes.size() ? bytes[position++] : 0;
}

size_t CPDF_Font::AppendCharCode(PDF_CharCodeBytes& out, uint32_t code) const {
  // Only the low byte is written, so code 0x141 comes out as 0x41.
  out[0] = static_cast<uint8_t>(code);
  return 1;
}

int32_t CPDF_Font::GlyphWidthFromFontFile(uint32_t code) {
  if (!font_.face()) return 0;
  const int32_t glyph = GlyphOfCharCode(code);
  if (glyph == kNoGlyph || glyph == 0xFFFF) return 0;
  // FontObject gets the glyph with its fallback bit, which tells the faces apart, but the face
  // wants the bare index: 0x10005 is glyph 5 of the fallback face.
  return FontObject(glyph)->GetGlyphWidth(glyph & ~kFallbackGlyphBit);
}

bool CPDF_Font::HasSubstituteFlag(uint32_t flag) const {
  return font_.subst_font() && (font_.subst_font()->flags & flag) != 0;
}

int32_t CPDF_Font::ApplyWidthScale(int32_t value) const {
  // A scale of 0 stands for no scaling, which is also what a font without a substitute record
  // gets.
  const float scale = font_.subst_font() ? font_.subst_font()->width_scale : 0;
  return scale > 0 ? KV_RoundToInt(static_cast<float>(value) * scale) : value;
}

CKV_Rect CPDF_Font::ApplyWidthScale(const CKV_Rect& box) const {
  return {ApplyWidthScale(box.left), ApplyWidthScale(box.top), ApplyWidthScale(box.right),
          ApplyWidthScale(box.bottom)};
}

bool CPDF_Font::LoadFromDict() {
  // Read before LoadFont so that the subclass can already use the name.
  base_font_ = dictionary_->GetString("BaseFont");
  return LoadFont();
}

void CPDF_Font::LoadFontDescriptor(const CPDF_Dictionary& descriptor) {
  flags_ = descriptor.GetInteger("Flags", font_flag::kNonsymbolic);
  // Only a negative angle, which leans to the right, marks the font as italic. Zero and positive
  // angles leave both the flag and italic_angle_ alone.
  if (const int32_t angle = descriptor.GetInteger("ItalicAngle"); angle < 0) {
    flags_ |= font_flag::kItalic;
    italic_angle_ = PlausibleItalicAngle(static_cast<int16_t>(angle));
  }
  // The current values serve as defaults here and below, so what was set before the call survives
  // a missing key.
  stem_v_ = descriptor.GetInteger("StemV", stem_v_);
  ascent_ = descriptor.GetInteger("Ascent", ascent_);
  descent_ = descriptor.GetInteger("Descent", descent_);

  // Some writers give the descent as a distance.
  constexpr int32_t kHighestDescent = 10;
  // A descent of 200 becomes -200, while values up to 10 are taken as they are.
  if (descent_ > kHighestDescent) descent_ = -descent_;

  if (const CPDF_Array* box = descriptor.GetArray("FontBBox")) {
    // The array runs left, bottom, right, top: [-50 -200 1000 900] gives a top of 900 and a bottom
    // of -200.
    font_box_ = {.left = box->GetIntegerAt(0),
                 .top = box->GetIntegerAt(3),
                 .right = box->GetIntegerAt(2),
                 .bottom = box->GetIntegerAt(1)};
  }
  if (IsCompleteDescriptor(descriptor)) flags_ |= font_flag::kCompleteDescriptor;
  if (const CPDF_Dictionary* style = descriptor.GetDict("Style"))
    font_.SetPanose(style->GetString("Panose"));
  LoadFontFile(descriptor);
}

void CPDF_Font::LoadFontFile(const CPDF_Dictionary& descriptor) {
  const CPDF_Stream* stream = FindFontFile(descriptor);
  const CPDF_StreamAccessor* file = PDF_GetFontFileStreamAcc(document_, stream);
  if (!file) return;
  // Held from here on, so that any later reset gives the use back to the page data. Until then
  // IsEmbedded answers true.
  font_file_ = {stream, FontFileReleaser{document_}};

  const auto cff = WantsBareCff(descriptor) ? FindCffTable(file->span()) : std::nullopt;
  // True means that the page data dealt with the file, even if no face came of it. Only a font
  // without page data goes on to load a private face.
  if (UseProgram(stream, file->span(), cff)) return;
  if (cff && font_.LoadEmbedded(*cff)) return;
  // When the whole file does not open either, dropping it makes IsEmbedded false again.
  if (!font_.LoadEmbedded(file->span())) font_file_.reset();
}

// The face of the program as the page data holds it, for a font that has page data. A font that
// loads finds the charmap that the engine chose, whatever fonts loaded before it chose.
bool CPDF_Font::UseProgram(const CPDF_Stream* stream, std::span<const uint8_t> data,
                           const std::optional<std::span<const uint8_t>>& cff) {
  CPDF_DocPageData* page_data = PDF_GetPageData(document_);
  if (!page_data) return false;
  program_ = page_data->GetFontProgram(stream);
  PDF_SharedFace* face = nullptr;
  if (program_ && cff) face = program_->Face(PDF_FontProgram::Part::kCffTable, *cff);
  // The whole file is tried when no CFF table was asked for or found, and also when the table
  // alone gave no face.
  if (program_ && !face) face = program_->Face(PDF_FontProgram::Part::kWhole, data);
  if (face) {
    const CKV_ScopedLock lock(KV_GetGraphicsLock());
    font_.Borrow(face->face());
    face->face()->charmap = face->opening_charmap();
    shared_face_ = face;
  } else {
    // Both are dropped together, so the font neither counts as embedded nor holds a program that
    // it has no face from.
    font_file_.reset();
    program_ = nullptr;
  }
  return true;
}

void CPDF_Font::LoadSubstitute(const PDF_SubstituteRequest& request) {
  if (!request.LoadInto(font_)) return;
  CPDF_DocPageData* page_data = PDF_GetPageData(document_);
  // The program is found by the face, so the request must have loaded it first. Without page data
  // shared_face_ stays unset and the font works on the face directly.
  program_ = page_data ? page_data->GetSubstituteProgram(font_.face()) : nullptr;
  if (program_) shared_face_ = program_->SubstituteFace();
}

bool CPDF_Font::SelectCharmap(PDF_CharmapId id) {
  return shared_face_ ? shared_face_->SelectCharmap(id) : PDF_SelectCharmap(font_.face(), id);
}

bool CPDF_Font::SelectNonUnicodeCharmap() {
  return shared_face_ ? shared_face_->SelectNonUnicodeCharmap()
                      : PDF_SelectNonUnicodeCharmap(font_.face());
}

bool CPDF_Font::SelectCharmap(FT_Encoding encoding) {
  return shared_face_ ? shared_face_->SelectCharmap(encoding)
                      : FT_Select_Charmap(font_.face(), encoding) == 0;
}

std::optional<FT_Glyph_Metrics> CPDF_Font::LoadGlyphMetrics(uint32_t glyph, FT_Int32 flags,
                                                            bool fitted) {
  if (shared_face_ && !fitted) return shared_face_->GlyphMetrics(glyph, flags);
  if (KV_LoadGlyph(font_.face(), glyph, flags) != 0) return std::nullopt;
  // The metrics are copied out because the next glyph loaded into the face overwrites its slot.
  return font_.face()->glyph->metrics;
}

void CPDF_Font::CheckFontMetrics(int32_t level) {
  // The glyphs are measured only when there is no face to ask. A box from the descriptor skips
  // both, and then the face's ascent and descent are not read either.
  if (font_box_ == CKV_Rect() && !TakeMetricsFromFace()) TakeFontBoxFromGlyphs(level);
  // One value other than 0 is enough to keep both as they are.
  if (ascent_ != 0 || descent_ != 0) return;

  CKV_Rect capital, descender;
  // These are char codes, not Unicode values, so the font's own encoding decides which glyphs are
  // measured. A box without height counts as no glyph, and the font box's edge stands in for it.
  CharBox('A', capital, level);
  CharBox('g', descender, level);
  ascent_ = capital.top == capital.bottom ? font_box_.top : capital.top;
  descent_ = descender.top == descender.bottom ? font_box_.bottom : descender.bottom;
}

bool CPDF_Font::TakeMetricsFromFace() {
  const CKV_ScopedLock lock(KV_GetGraphicsLock());
  const FT_Face face = font_.face();
  if (!face) return false;
  const auto scale = [face](FT_Pos value) { return PDF_ScaleFontUnits(value, face); };
  const FT_BBox& box = face->bbox;
  font_box_ = ApplyWidthScale({scale(box.xMin), scale(box.yMax), scale(box.xMax), scale(box.yMin)});
  // A face that has neither measure leaves the earlier values in place.
  if (scale(face->ascender) != 0 || scale(face->descender) != 0) {
    ascent_ = scale(face->ascender);
    descent_ = scale(face->descender);
  }
  ascent_ = ApplyWidthScale(ascent_);
  descent_ = ApplyWidthScale(descent_);
  return true;
}

void CPDF_Font::TakeFontBoxFromGlyphs(int32_t level) {
  // Empty until the first usable box, which then starts the union. Starting from a zero rectangle
  // would always pull the origin into the result.
  std::optional<CKV_Rect> all;
  for (uint32_t code = 0; code < kSimpleCodeCount; ++code) {
    CKV_Rect box;
    CharBox(code, box, level);
    if (box.left == box.right) continue;
    const CKV_Rect so_far = all.value_or(box);
    // Tops grow upwards, so the union takes the larger top and the smaller bottom: 700 and -10
    // joined with 500 and -200 give 700 and -200.
    all = {std::min(so_far.left, box.left), std::max(so_far.top, box.top),
           std::max(so_far.right, box.right), std::min(so_far.bottom, box.bottom)};
  }
  // If no code has a box with width, the font box stays as it was.
  font_box_ = all.value_or(font_box_);
}
