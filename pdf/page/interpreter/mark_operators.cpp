// Marked content (ISO 32000-1, 14.6), and the metrics of Type 3 glyphs (9.6.5).

#include <bit>
#include <utility>

#include "pdf/page/interpreter/stream_content_parser.h"

namespace {

bool IsContainer(const CPDF_Object* object) {
  return PDF_Cast<CPDF_Dictionary>(object) || PDF_Cast<CPDF_Array>(object);
}

// HaveSameEntries and HaveSameElements call this function on each child, and it calls them on
// nested containers, so properties are compared to their full depth.
bool HaveSameValue(const CPDF_Object& first, const CPDF_Object& second);

// Equal sizes and a match in `second` for each key of `first` are enough, as keys are unique
// within a dictionary. The sizes must be compared: otherwise {A 1} would match {A 1, B 2}.
bool HaveSameEntries(const CPDF_Dictionary& first, const CPDF_Dictionary& second) {
  if (first.size() != second.size()) return false;
  for (const auto& [key, value] : first) {
    const CPDF_Object* other = second.GetElement(key);
    if (!other || !HaveSameValue(*value, *other)) return false;
  }
  return true;
}

bool HaveSameElements(const CPDF_Array& first, const CPDF_Array& second) {
  if (first.size() != second.size()) return false;
  for (size_t i = 0; i < first.size(); ++i) {
    if (!HaveSameValue(*first.GetAt(i), *second.GetAt(i))) return false;
  }
  return true;
}

// The objects that content syntax makes: containers, scalars and references.
bool HaveSameValue(const CPDF_Object& first, const CPDF_Object& second) {
  // Differing types end the comparison here, so each cast of `second` below yields the type that
  // `first` was found to have.
  if (first.type() != second.type()) return false;
  if (const auto* dictionary = PDF_Cast<CPDF_Dictionary>(&first))
    return HaveSameEntries(*dictionary, *PDF_Cast<CPDF_Dictionary>(&second));
  if (const auto* array = PDF_Cast<CPDF_Array>(&first))
    return HaveSameElements(*array, *PDF_Cast<CPDF_Array>(&second));
  // An integer never matches a real, so 1 and 1.0 differ. Reals are compared by their bits: 0.0
  // and -0.0 differ, while a NaN matches the same NaN.
  if (const auto* number = PDF_Cast<CPDF_Number>(&first)) {
    const auto& other = *PDF_Cast<CPDF_Number>(&second);
    return number->IsInteger() == other.IsInteger() &&
           (number->IsInteger() ? number->GetInteger64() == other.GetInteger64()
                                : std::bit_cast<uint32_t>(number->GetNumber()) ==
                                      std::bit_cast<uint32_t>(other.GetNumber()));
  }
  if (const auto* string = PDF_Cast<CPDF_String>(&first)) {
    const auto& other = *PDF_Cast<CPDF_String>(&second);
    return string->IsHex() == other.IsHex() && string->value() == other.value();
  }
  // Compared by target number without following the reference, so objects that refer to one
  // another cannot make the recursion endless.
  if (const auto* reference = PDF_Cast<CPDF_Reference>(&first))
    return reference->target_number() == PDF_Cast<CPDF_Reference>(&second)->target_number();
  if (first.type() == PDF_ObjectType::kName || first.type() == PDF_ObjectType::kBoolean ||
      first.type() == PDF_ObjectType::kNull)
    return first.GetStringView() == second.GetStringView() &&
           first.GetInteger() == second.GetInteger();
  // Types not handled above never match, even against themselves; the caller then adds an entry of
  // its own instead of sharing one.
  return false;
}

}  // namespace

void CPDF_StreamContentParser::BeginMarkedContent() {
  AddMark(operands_.GetString(0), nullptr, /*owned=*/false);
}

// In `/Span /P1 BDC` the properties are operand 0, the newest, and the tag is operand 1. A name is
// looked up among the Properties resources; a dictionary or array written in place goes to
// AddInlineMark.
void CPDF_StreamContentParser::BeginMarkedContentWithProperties() {
  const CKV_ByteString tag = operands_.GetString(1);
  const CPDF_Object* operand = operands_.GetObject(0);
  if (const auto* name = PDF_Cast<CPDF_Name>(operand)) {
    // A name that finds nothing still adds a mark, with the tag and null properties. One that
    // finds something other than a dictionary or array adds none.
    const CPDF_Object* resource = FindResource("Properties", name->value());
    if (!resource || IsContainer(resource)) AddMark(tag, resource, /*owned=*/false);
  } else if (IsContainer(operand)) {
    AddInlineMark(tag, *operand);
  }
}

// Producers repeat the same properties at BDC after BDC: their marks share one entry.
void CPDF_StreamContentParser::AddInlineMark(const CKV_ByteString& tag,
                                             const CPDF_Object& properties) {
  if (!options_.marked_content) return;
  CPDF_ContentMarkList* list = marks_.GetModify();
  if (!list) return OutOfMemory();
  const CKV_CountRef<CPDF_ContentMarkEntry>& last = last_inline_mark_;
  // Compared with the latest inline mark alone: properties A, A, B, A make three entries, the
  // second A sharing the first's.
  const bool repeated = last && last->tag() == tag && HaveSameValue(*last->parameter(), properties);
  if (repeated ? list->AddEntry(last) : list->AddMark(tag, &properties, /*owned=*/true)) {
    // Remembers the entry now last in the list, for the next BDC to compare with. EndMarkedContent
    // leaves it set, so a repeat after EMC can still share it.
    last_inline_mark_ = (*list)[list->size() - 1];
  } else {
    // GetModify may have just made the list. An empty one must not stay, since EndMarkedContent
    // takes a non-null marks_ to have a last mark.
    if (list->size() == 0) marks_.Release();
    OutOfMemory();
  }
}

void CPDF_StreamContentParser::AddMark(const CKV_ByteString& tag, const CPDF_Object* properties,
                                       bool owned) {
  // With marked content turned off, `list` is null and marks_ is left as it was.
  CPDF_ContentMarkList* list = options_.marked_content ? marks_.GetModify() : nullptr;
  if (list && !list->AddMark(tag, properties, owned) && list->size() == 0) marks_.Release();
}

void CPDF_StreamContentParser::EndMarkedContent() {
  if (!marks_) return;
  const size_t count = marks_->size();
  // When no object has the mark, one is made for it.
  const bool unused = marks_.use_count() == 1 && !marks_->IsLastMarkShared();
  if (unused) {
    auto empty = std::make_unique<CPDF_EmptyObject>();
    if (empty) empty->marks = marks_;
    AppendObject(std::move(empty));
  }
  // Closing the outermost mark drops the whole list, so marks_ is null whenever no mark is open
  // and a stray EMC returns at the top.
  if (count == 1) return marks_.Release();
  if (CPDF_ContentMarkList* list = marks_.GetModify()) list->DeleteLastMark();
}

// d0 takes wx and wy, so operand 1 is the horizontal advance: `500 0 d0` sets 500. The glyph may
// set its own colours.
void CPDF_StreamContentParser::SetGlyphWidth() {
  glyph_width_ = Number(1);
  color_allowed_ = true;
}

// d1 takes six operands, and the oldest, operand 5, is the horizontal advance. In PDF such a glyph
// is a shape painted in the colour of the text, hence color_allowed_ is false.
void CPDF_StreamContentParser::SetGlyphWidthAndBox() {
  glyph_width_ = Number(5);
  glyph_box_ = {Number(3), Number(1), Number(2), Number(0)};
  color_allowed_ = false;
}
