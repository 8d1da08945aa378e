// The graphics state operators and ExtGState dictionaries (ISO 32000-1, 8.4.4 and 8.4.5).

#include <tuple>
#include <utility>

#include "core/numeric.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/objects/syntax.h"
#include "pdf/page/interpreter/stream_content_parser.h"

namespace {

// The entries that need nothing but the general state. A key with a "2" overrides the one without.
void StoreEntry(const CPDF_Dictionary& dictionary, uint32_t key, const CPDF_Object& value,
                CPDF_GeneralStateData& general) {
  const auto store_unless = [&](const char* newer_key, const CPDF_Object*& field) {
    if (!dictionary.KeyExist(newer_key)) field = &value;
  };
  switch (key) {
    case FourCC("AIS\0"): general.alpha_is_shape = value.GetInteger() != 0; break;
    case FourCC("BG\0\0"): store_unless("BG2", general.black_generation); break;
    case FourCC("BG2\0"): general.black_generation = &value; break;
    case FourCC("FL\0\0"): general.flatness = value.GetNumber(); break;
    case FourCC("HT\0\0"): general.halftone = &value; break;
    case FourCC("OPM\0"): general.overprint_mode = value.GetInteger(); break;
    case FourCC("SA\0\0"): general.stroke_adjustment = value.GetInteger() != 0; break;
    case FourCC("SM\0\0"): general.smoothness = value.GetNumber(); break;
    case FourCC("TK\0\0"): general.text_knockout = value.GetInteger() != 0; break;
    case FourCC("TR\0\0"): store_unless("TR2", general.transfer); break;
    case FourCC("TR2\0"): general.transfer = &value; break;
    case FourCC("UCR\0"): store_unless("UCR2", general.undercolor_removal); break;
    case FourCC("UCR2"): general.undercolor_removal = &value; break;
  }
}

}  // namespace

void CPDF_StreamContentParser::SaveState() { std::ignore = saved_states_.Append(state_); }

void CPDF_StreamContentParser::RestoreState() {
  if (saved_states_.empty()) return;
  state_ = std::move(saved_states_.back());
  saved_states_.RemoveLast();
}

void CPDF_StreamContentParser::ConcatMatrix() {
  state_.ctm.Concat(operands_.GetMatrix(), /*prepend=*/true);
  UpdateTextMatrix();
}

void CPDF_StreamContentParser::SetDash() {
  if (options_.skip_graphics) return;
  if (const auto* dashes = PDF_Cast<CPDF_Array>(operands_.GetObject(1)))
    state_.SetLineDash(*dashes, Number(0), /*scale=*/1);
}

void CPDF_StreamContentParser::SetExtGState() {
  const auto* dictionary =
      PDF_Cast<CPDF_Dictionary>(FindResource("ExtGState", operands_.GetString(0)));
  if (!dictionary) {
    missing_resource_ = true;
    return;
  }
  CPDF_GeneralStateData* general = state_.general_state.GetModify();
  if (!general) return;

  CPDF_DocPageData* page_data = dictionary->object_number() ? PDF_GetPageData(document()) : nullptr;
  const CKV_ScopedLock lock(page_data ? page_data->GetObjectLock(dictionary) : nullptr);
  for (const auto& [key, stored] : *dictionary) {
    if (const CPDF_Object* value = stored->GetDirect())
      ApplyExtGStateEntry(*dictionary, key.GetID(), *value, *general);
  }
  general->matrix = state_.ctm;
}

// A key is known by its first four bytes.
void CPDF_StreamContentParser::ApplyExtGStateEntry(const CPDF_Dictionary& dictionary, uint32_t key,
                                                   const CPDF_Object& value,
                                                   CPDF_GeneralStateData& general) {
  using Pen = CKV_GraphStateData;
  PDF_ContentFeatures& features = holder_.features();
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
    case FourCC("BM\0\0"): return ApplyBlendMode(value, general);
    case FourCC("CA\0\0"): return set_alpha(general.stroke_alpha);
    case FourCC("ca\0\0"): return set_alpha(general.fill_alpha);
    case FourCC("LC\0\0"): return state_.graph_state.Set(&Pen::line_cap, value.GetInteger());
    case FourCC("LJ\0\0"): return state_.graph_state.Set(&Pen::line_join, value.GetInteger());
    case FourCC("LW\0\0"): return state_.graph_state.Set(&Pen::line_width, value.GetNumber());
    case FourCC("ML\0\0"): return state_.graph_state.Set(&Pen::miter_limit, value.GetNumber());
    case FourCC("op\0\0"): return set_overprint(general.fill_overprint);
    // The record is this state's own by now, so the setter writes to `general`.
    case FourCC("RI\0\0"): return state_.general_state.SetRenderIntent(value.GetString());
    case FourCC("OP\0\0"):
      if (!dictionary.KeyExist("op")) set_overprint(general.fill_overprint);
      return set_overprint(general.stroke_overprint);
    case FourCC("D\0\0\0"):
      if (const CPDF_Array* dashes = array ? array->GetArrayAt(0) : nullptr)
        state_.SetLineDash(*dashes, array->GetNumberAt(1), /*scale=*/1);
      return;
    case FourCC("Font"):
      if (array) ApplyFont(*array);
      return;
    case FourCC("SMas"):
      general.soft_mask = PDF_Cast<CPDF_Dictionary>(&value);
      if (!general.soft_mask) return;
      general.soft_mask_matrix = state_.ctm;
      features.transparency = true;
      return;
    default: return StoreEntry(dictionary, key, value, general);
  }
}

void CPDF_StreamContentParser::ApplyBlendMode(const CPDF_Object& value,
                                              CPDF_GeneralStateData& general) {
  const auto* modes = PDF_Cast<CPDF_Array>(&value);
  general.SetBlendMode(modes ? modes->GetStringAt(0) : value.GetString());
  KV_BlendType& type = general.blend_type;
  if (document() && document()->parser() && document()->IsPdf2()) {
    if (type == KV_BlendType::kColorDodge) type = KV_BlendType::kDodgeVariant;
    if (type == KV_BlendType::kColorBurn) type = KV_BlendType::kBurnVariant;
  }
  if (type > KV_BlendType::kMultiply)
    holder_.features().blend = holder_.features().transparency = true;
}

// The standard wants a font dictionary here; some producers write a resource name.
void CPDF_StreamContentParser::ApplyFont(const CPDF_Array& font_and_size) {
  state_.text_state.Set(&CPDF_TextStateData::font_size, font_and_size.GetNumberAt(1));
  const auto* dictionary = PDF_Cast<CPDF_Dictionary>(font_and_size.GetDirectAt(0));
  state_.text_state.SetFont(dictionary ? LoadFont(*dictionary)
                                       : FindFont(font_and_size.GetStringAt(0)));
}
