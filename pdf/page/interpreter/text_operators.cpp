// Text state, positioning and showing (ISO 32000-1, 9.3 and 9.4).

#include <tuple>
#include <utility>

#include "core/numeric.h"
#include "pdf/font/font.h"
#include "pdf/font/type3_font.h"
#include "pdf/page/interpreter/stream_content_parser.h"
#include "pdf/page/text_object.h"

namespace {

// The element `from_end` places before the last, when it is of the kind T.
template <typename T>
const T* Trailing(const CPDF_Array* array, size_t from_end) {
  // The index is unsigned: in an array of `from_end` elements or fewer it wraps round to a huge
  // value, which GetAt has to cope with.
  return array ? PDF_Cast<T>(array->GetAt(array->size() - 1 - from_end)) : nullptr;
}

// The array must not be empty, which the callers have made sure of through Trailing.
void RemoveLast(CPDF_Array& array) { array.RemoveAt(array.size() - 1); }

}  // namespace

void CPDF_StreamContentParser::BeginText() {
  holder_.BeginTextBlock();
  SetTextMatrix({});
}

// The render mode in force at the end of the block decides for all the gathered clips, whatever
// mode each was shown in.
void CPDF_StreamContentParser::EndText() {
  if (text_clips_.empty()) return;
  if (PDF_IsClipping(state_.text_state->render_mode)) {
    state_.clip_path.AppendTexts(text_clips_.span());
  } else {
    state_.clip_path.RemoveTextClips();
  }
  text_clips_.Clear();
}

void CPDF_StreamContentParser::SetTextMatrix(const CKV_Matrix& matrix) {
  state_.text_matrix = matrix;
  state_.text_position = state_.line_start = {};
  UpdateTextMatrix();
}

// A point goes through the scale first, then the text matrix, the CTM and the base matrix. Only
// the linear part is stored, so moving the pen needs no update, but a new scale or text matrix
// does.
void CPDF_StreamContentParser::UpdateTextMatrix() {
  CKV_Matrix matrix = {.a = state_.horizontal_scale};
  matrix.Concat(state_.text_matrix);
  matrix.Concat(state_.ctm);
  matrix.Concat(base_matrix_);
  state_.text_state.Set(&CPDF_TextStateData::matrix, PDF_LinearMatrix::Of(matrix));
}

void CPDF_StreamContentParser::SetHorizontalScale() {
  // The operand is a percentage, so 50 gives 0.5. Any other count of operands leaves the old
  // scale.
  if (operands_.size() != 1) return;
  state_.horizontal_scale = Number(0) / 100;
  state_.text_state.Set(&CPDF_TextStateData::horizontal_scale, state_.horizontal_scale);
  UpdateTextMatrix();
}

void CPDF_StreamContentParser::SetRenderMode() {
  // A number too large for the type lands on its limit and fails the range test, which leaves the
  // mode as it was.
  const PDF_TextRenderMode mode{SaturatingCast<int32_t>(Number(0))};
  if (mode >= PDF_TextRenderMode::kFill && mode <= PDF_TextRenderMode::kClip)
    state_.text_state.Set(&CPDF_TextStateData::render_mode, mode);
}

// An array that was never closed swallows the operands of Tf and Tj, so they are looked for there.
void CPDF_StreamContentParser::SetFontAndSize() {
  // Operands count from the last: in "/F1 12 Tf", 12 has index 0 and the name index 1.
  float size = Number(0);
  CKV_ByteString name = operands_.GetString(1);
  CPDF_Array* open = containers_.innermost_array();
  if (size == 0 && name.IsEmpty() && Trailing<CPDF_Number>(open, 0) &&
      Trailing<CPDF_Name>(open, 1)) {
    // Both are read before either is removed, as their places count from the end.
    size = Trailing<CPDF_Number>(open, 0)->GetNumber();
    name = Trailing<CPDF_Name>(open, 1)->value();
    RemoveLast(*open);
    RemoveLast(*open);
  }
  // The size is set even when no font is found, and the earlier font then stays.
  state_.text_state.Set(&CPDF_TextStateData::font_size, size);
  if (CPDF_Font* font = FindFont(name)) state_.text_state.SetFont(font);
}

void CPDF_StreamContentParser::ShowText() {
  CKV_ByteString string = operands_.GetString(0);
  CPDF_Array* open = containers_.innermost_array();
  if (string.IsEmpty() && Trailing<CPDF_String>(open, 0)) {
    string = Trailing<CPDF_String>(open, 0)->value();
    RemoveLast(*open);
  }
  if (!string.IsEmpty()) AddTextObject({&string, 1}, {});
}

// The offset counts from the start of the line, not from the pen: with the line at x 10 and the
// pen at 60, an offset of 5 puts both at 15.
void CPDF_StreamContentParser::MoveLine(PDF_Point offset) {
  state_.line_start.x += offset.x;
  state_.line_start.y += offset.y;
  state_.text_position = state_.line_start;
}

void CPDF_StreamContentParser::ShowTextOnNextLine() {
  MoveLine({0, -state_.leading});
  ShowText();
}

void CPDF_StreamContentParser::ShowSpacedTextOnNextLine() {
  // The spacings are set before the text is shown, so that they apply to it, and they stay set for
  // later text.
  state_.text_state.Set(&CPDF_TextStateData::word_space, Number(2));
  state_.text_state.Set(&CPDF_TextStateData::char_space, Number(1));
  ShowTextOnNextLine();
}

void CPDF_StreamContentParser::ShowPositionedText() {
  const auto* array = PDF_Cast<CPDF_Array>(operands_.GetObject(0));
  if (!array) return;
  // Numbers add up until the next string that is not empty: [-100 (A) 20 () 30 (B) -5] gives an
  // initial -100, the strings A and B, and the adjustments 50 and -5.
  HeapVector<CKV_ByteString> strings;
  HeapVector<float> adjustments;  // each follows the string of its index
  float initial = 0;
  bool has_string = false;
  for (size_t i = 0; i < array->size(); ++i) {
    const auto* string = PDF_Cast<CPDF_String>(array->GetDirectAt(i));
    has_string |= string != nullptr;
    if (!string) {
      (strings.empty() ? initial : adjustments.back()) += array->GetNumberAt(i);
    } else if (!string->value().IsEmpty()) {
      if (!strings.Append(string->value()) || !adjustments.Append(0)) return;
    }
  }
  // Text without a font shows nothing, and so moves nothing, even when all its strings are empty.
  if (has_string && !state_.text_state.GetFont()) return;
  // The text object takes its place from the pen, so this move must come before it is made.
  AdjustTextPosition(initial);
  if (strings.empty()) return;
  AddTextObject(strings.span(), adjustments.span());
  AdjustTextPosition(adjustments.back());
}

// Adjustments are thousandths of the font size, and positive ones move the pen back: at size 10
// and scale 1, -200 adds 2 to x. The horizontal scale plays no part in vertical writing.
void CPDF_StreamContentParser::AdjustTextPosition(float adjustment) {
  if (adjustment == 0) return;
  const float size = state_.text_state->font_size;
  const CPDF_Font* font = state_.text_state.GetFont();
  if (font && font->IsVerticalWriting()) {
    state_.text_position.y -= size * adjustment / 1000;
  } else {
    state_.text_position.x -= adjustment * state_.horizontal_scale * size / 1000;
  }
}

void CPDF_StreamContentParser::AddTextObject(std::span<const CKV_ByteString> strings,
                                             std::span<const float> adjustments) {
  const CPDF_Font* font = state_.text_state.GetFont();
  if (!font) return;
  auto text = std::make_unique<CPDF_TextObject>();
  if (!text) return OutOfMemory();
  // Type 3 glyphs have no outline to clip with.
  PDF_TextRenderMode mode = state_.text_state->render_mode;
  // Only the local mode changes; the parser's text state keeps the mode that was set.
  if (font->type() == PDF_FontType::kType3) mode = PDF_WithoutClipping(mode);

  text->text_block = holder_.text_block();
  SetGraphicStates(*text, {.color = true, .text = true, .graph = true});
  if (PDF_IsStroking(mode))
    text->text_state.Set(&CPDF_TextStateData::ctm, PDF_LinearMatrix::Of(state_.ctm));
  if (!text->SetSegments(strings, adjustments)) return OutOfMemory();

  PDF_Point& pen = state_.text_position;
  // The rise moves the object but not the pen, so it does not add up from one string to the next.
  // The horizontal scale is absent from the matrices below because the pen's x already includes
  // it.
  text->position = {pen.x, pen.y + state_.rise};
  for (const CKV_Matrix& matrix : {state_.text_matrix, state_.ctm, base_matrix_})
    matrix.TransformPoint(text->position.x, text->position.y);
  {
    const PDF_Type3Reading glyphs(text->text_state.GetFont(), running_forms_);
    text->CalcPositionData(state_.horizontal_scale, level_);
  }
  // The advance is added in text space, before the matrices, and also for text that only clips.
  pen.x += text->advance().x;
  pen.y += text->advance().y;

  // Whoever skips graphics is after the text, even that which only clips.
  const bool kept = mode != PDF_TextRenderMode::kClip || options_.skip_graphics;
  // A text that only clips is kept in the clip alone, and pays there as a text object would.
  if (!kept && !running_forms_.readings().SpendOnObject(text->char_codes().size(),
                                                        OwnBytesOf(*text, /*copy=*/false))) {
    stopped_ = true;
    return;
  }
  // The clip takes a copy, so this must come before the object is moved away. Text that both
  // paints and clips goes to both places.
  if (PDF_IsClipping(mode)) KeepTextClip(*text);
  if (kept) AppendObject(std::move(text));
}

void CPDF_StreamContentParser::KeepTextClip(const CPDF_TextObject& text) {
  CPDF_TextClipRef clip;
  CPDF_TextObject* copy = clip.New();
  if (!copy || !copy->Copy(text, /*with_marks=*/true)) return OutOfMemory();
  // EndText adds the copy to the state's clip path, so it carries no clip path of its own.
  copy->clip_path.Release();
  if (!text_clips_.Append(std::move(clip))) OutOfMemory();
}
