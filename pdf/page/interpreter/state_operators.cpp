// The graphics state operators and ExtGState dictionaries (ISO 32000-1, 8.4.4 and 8.4.5).

#include <tuple>
#include <utility>

#include "core/numeric.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/objects/syntax.h"
#include "pdf/page/ext_gstate.h"
#include "pdf/page/interpreter/stream_content_parser.h"

namespace {

using Key = PDF_ExtGState::Key;

// The entries that need nothing but the general state.
void StoreEntry(Key key, const CPDF_Object& value, CPDF_GeneralStateData& general) {
  switch (key) {
    case Key::kAIS: general.alpha_is_shape = value.GetInteger() != 0; break;
    // The object is kept as it is, not interpreted here; the same goes for HT, TR and UCR.
    case Key::kBG: general.black_generation = &value; break;
    case Key::kFL: general.flatness = value.GetNumber(); break;
    case Key::kHT: general.halftone = &value; break;
    case Key::kOPM: general.overprint_mode = value.GetInteger(); break;
    case Key::kSA: general.stroke_adjustment = value.GetInteger() != 0; break;
    case Key::kSM: general.smoothness = value.GetNumber(); break;
    case Key::kTK: general.text_knockout = value.GetInteger() != 0; break;
    case Key::kTR: general.transfer = &value; break;
    case Key::kUCR: general.undercolor_removal = &value; break;
    default: break;
  }
}

}  // namespace

void CPDF_StreamContentParser::SaveState() {
  // Past the limit a q is only counted, so that its Q can still be paired with it. With 4096
  // states saved, two more q make the count 2; the next two Q bring it back to 0, and the third
  // restores a state.
  if (saved_states_.size() == kMaxSavedStates) {
    ++unsaved_states_;
    return;
  }
  CKV_CountRef<SavedState> saved;
  // Several entries may point to one record, so a record must not be changed once it is on the
  // stack.
  if (!saved_states_.empty() && saved_states_.back()->IsSharedWith(state_)) {
    saved = saved_states_.back();
  } else if (SavedState* record = saved.New()) {
    record->Copy(state_);
  } else {
    return OutOfMemory();
  }
  if (!saved_states_.Append(std::move(saved))) OutOfMemory();
}

// Only state_ comes back. The current path, the pending clip and the marks are held outside it and
// stay as they are.
void CPDF_StreamContentParser::RestoreState() {
  // The uncounted q are the innermost ones, so their Q come first.
  if (unsaved_states_ > 0) {
    --unsaved_states_;
    return;
  }
  if (saved_states_.empty()) return;
  // Copied before the entry is removed, since that entry may hold the last reference to the
  // record.
  state_.Copy(*saved_states_.back());
  saved_states_.RemoveLast();
}

void CPDF_StreamContentParser::ConcatMatrix() {
  // The new matrix acts on a point before the old CTM does. Under a scale of 2, a cm that moves by
  // 10 takes x = 0 to 10 and then to 20.
  state_.ctm.Concat(operands_.GetMatrix(), /*prepend=*/true);
  UpdateTextMatrix();
}

void CPDF_StreamContentParser::SetDash() {
  if (options_.skip_graphics) return;
  // For [3 2] 1 d the array is operand 1 and the phase is operand 0. Without an array the old dash
  // stays.
  if (const auto* dashes = PDF_Cast<CPDF_Array>(operands_.GetObject(1)))
    state_.SetLineDash(*dashes, Number(0), /*scale=*/1);
}

// Each ExtGState is read once a page, however many gs use it.
void CPDF_StreamContentParser::SetExtGState() {
  const auto* dictionary =
      PDF_Cast<CPDF_Dictionary>(FindResource("ExtGState", operands_.GetString(0)));
  if (!dictionary) {
    missing_resource_ = true;
    return;
  }
  // Made writable once, before the loop, because the entries below write straight through this
  // pointer.
  CPDF_GeneralStateData* general = state_.general_state.GetModify();
  const PDF_ExtGState* ext_gstate =
      general ? running_forms_.readings().GetExtGState(*dictionary, document()) : nullptr;
  if (!ext_gstate) return;
  // Entries are applied in the order of Key, not of the dictionary, and a key without a value
  // leaves its setting alone.
  for (size_t key = 0; key < PDF_ExtGState::kKeyCount; ++key) {
    if (const CPDF_Object* value = ext_gstate->values[key])
      ApplyExtGStateEntry(*ext_gstate, static_cast<Key>(key), *value, *general);
  }
  general->matrix = state_.ctm;
}

void CPDF_StreamContentParser::ApplyExtGStateEntry(const PDF_ExtGState& ext_gstate, Key key,
                                                   const CPDF_Object& value,
                                                   CPDF_GeneralStateData& general) {
  using Pen = CKV_GraphStateData;
  PDF_ContentFeatures& features = holder_.features();
  // Features describe the whole holder, so they are only ever raised: an alpha of 0.5 marks
  // transparency, and a later alpha of 1 does not unmark it.
  const auto set_alpha = [&](float& alpha) {
    alpha = PDF_ClampToUnit(value.GetNumber());
    features.transparency |= alpha < 1;
  };
  const auto set_overprint = [&](bool& overprint) {
    overprint = value.GetInteger() != 0;
    features.overprint |= overprint;
  };
  const auto* array = PDF_Cast<CPDF_Array>(&value);

  switch (key) {
    case Key::kBM: return ApplyBlendMode(value, general);
    case Key::kCA: return set_alpha(general.stroke_alpha);
    case Key::kca: return set_alpha(general.fill_alpha);
    case Key::kLC: return state_.graph_state.Set(&Pen::line_cap, value.GetInteger());
    case Key::kLJ: return state_.graph_state.Set(&Pen::line_join, value.GetInteger());
    case Key::kLW: return state_.graph_state.Set(&Pen::line_width, value.GetNumber());
    case Key::kML: return state_.graph_state.Set(&Pen::miter_limit, value.GetNumber());
    case Key::kop: return set_overprint(general.fill_overprint);
    // The record is this state's own by now, so the setter writes to `general`.
    case Key::kRI: return state_.general_state.SetRenderIntent(value.GetString());
    // OP alone governs both settings. With OP true and op false, has_op_key leaves the fill to the
    // op entry, so fill ends false and stroke true in whichever order the two are applied.
    case Key::kOP:
      if (!ext_gstate.has_op_key) set_overprint(general.fill_overprint);
      return set_overprint(general.stroke_overprint);
    // The value nests the dash array before its phase, as in [[3 2] 0].
    case Key::kD:
      if (const CPDF_Array* dashes = array ? array->GetArrayAt(0) : nullptr)
        state_.SetLineDash(*dashes, array->GetNumberAt(1), /*scale=*/1);
      return;
    case Key::kFont:
      if (array) ApplyFont(*array);
      return;
    case Key::kSMask:
      // A value that is no dictionary, such as the name None, gives null here and so removes the
      // mask in force.
      general.soft_mask = PDF_Cast<CPDF_Dictionary>(&value);
      if (!ext_gstate.has_soft_mask_dictionary) return;
      // The mask stays placed by the CTM of this gs, even if a later cm changes the CTM.
      general.soft_mask_matrix = state_.ctm;
      features.transparency = true;
      return;
    default: return StoreEntry(key, value, general);
  }
}

void CPDF_StreamContentParser::ApplyBlendMode(const CPDF_Object& value,
                                              CPDF_GeneralStateData& general) {
  // Of an array of modes only the first is considered.
  const auto* modes = PDF_Cast<CPDF_Array>(&value);
  general.SetBlendMode(modes ? modes->GetStringAt(0) : value.GetString());
  KV_BlendType& type = general.blend_type;
  // Only a document that has a parser is asked for its version. The reference lets the variant
  // replace the mode just set in the general state.
  if (document() && document()->parser() && document()->IsPdf2()) {
    if (type == KV_BlendType::kColorDodge) type = KV_BlendType::kDodgeVariant;
    if (type == KV_BlendType::kColorBurn) type = KV_BlendType::kBurnVariant;
  }
  // This relies on the order of KV_BlendType: kMultiply and whatever precedes it raise neither
  // flag.
  if (type > KV_BlendType::kMultiply)
    holder_.features().blend = holder_.features().transparency = true;
}

// The standard wants a font dictionary here; some producers write a resource name.
void CPDF_StreamContentParser::ApplyFont(const CPDF_Array& font_and_size) {
  state_.text_state.Set(&CPDF_TextStateData::font_size, font_and_size.GetNumberAt(1));
  const auto* dictionary = PDF_Cast<CPDF_Dictionary>(font_and_size.GetDirectAt(0));
  // A name goes through FindFont, so an unknown one ends in the stock font and is noted as
  // missing.
  state_.text_state.SetFont(dictionary ? LoadFont(*dictionary)
                                       : FindFont(font_and_size.GetStringAt(0)));
}
