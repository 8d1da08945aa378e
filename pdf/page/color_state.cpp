#include "pdf/page/color_state.h"

#include <algorithm>
#include <utility>

#include "pdf/colorspace/pattern.h"

namespace {

bool IsColoredTiling(const CPDF_Pattern* pattern) {
  return pattern && pattern->type() == PDF_PatternType::kTiling &&
         static_cast<const CPDF_TilingPattern*>(pattern)->colored();
}

void UpdateRgb(PDF_Paint& paint) {
  if (int32_t r, g, b; paint.color.ToRgbInt(r, g, b)) {
    paint.rgb = static_cast<uint32_t>(r | g << 8 | b << 16);
  } else {
    paint.rgb =
        IsColoredTiling(paint.color.pattern()) ? PDF_Paint::kColoredTilingRgb : PDF_Paint::kNoRgb;
  }
}

// Without a value when memory runs out.
CPDF_ColorValue InitialColor(CPDF_ColorSpace* space) {
  CPDF_ColorValue color;
  color.SetColorSpace(space);
  return color;
}

}  // namespace

bool PDF_Paint::operator==(const PDF_Paint& other) const {
  return rgb == other.rgb && color.color_space() == other.color.color_space() &&
         color.pattern() == other.color.pattern() && color.HasValue() == other.color.HasValue() &&
         color.HasInitialValue() == other.color.HasInitialValue() &&
         std::ranges::equal(color.values(), other.color.values());
}

const PDF_Paint* PDF_InitialColors::Find(CPDF_ColorSpace* space) {
  // After a forced clear of the page data, another space may stand where a cached one was.
  if (const PDF_Paint* paint = paints_.Find(space); paint && paint->color.color_space() == space) {
    const PDF_ColorSpaceUse caller_use(space);
    return paint;
  }
  PDF_Paint fresh;
  fresh.color = InitialColor(space);
  if (!fresh.color.HasValue()) return nullptr;
  UpdateRgb(fresh);
  PDF_Paint* slot = paints_.FindOrInsert(space);
  if (!slot) return nullptr;
  *slot = std::move(fresh);
  return slot;
}

void CPDF_ColorStateRef::SetColor(Side side, CPDF_ColorSpace* space,
                                  std::span<const float> values) {
  const CPDF_ColorValue* current = *this ? &(get()->*side).color : nullptr;
  const bool has_value = current && current->HasValue();
  if (!space && !has_value) space = PDF_GetStockColorSpace(PDF_ColorSpaceFamily::kDeviceGray);

  CPDF_ColorValue fresh;
  if (space && !(has_value && space == current->color_space())) {
    fresh = InitialColor(space);
    if (!fresh.HasValue()) return;
  } else {
    const PDF_ColorSpaceUse second_use(space);
    if (!has_value) return;
  }

  CPDF_ColorStateData* data = GetModify();
  if (!data) return;
  PDF_Paint& paint = data->*side;
  if (fresh.HasValue()) paint.color = std::move(fresh);
  if (values.size() < paint.color.color_space()->component_count()) return;
  paint.color.SetValue(values);
  UpdateRgb(paint);
}

void CPDF_ColorStateRef::SetFullColor(Side side, CPDF_ColorSpace* space,
                                      std::span<const float> values) {
  if (!space || space->IsPattern() || values.size() < space->component_count())
    return SetColor(side, space, values);
  // The colour that the side holds, set again, changes nothing: the caller's use is given back.
  if (*this) {
    const CPDF_ColorValue& held = (get()->*side).color;
    if (!held.HasInitialValue() && held.HasValue() && held.color_space() == space &&
        std::ranges::equal(held.values(), values.first(space->component_count()))) {
      const PDF_ColorSpaceUse caller_use(space);
      return;
    }
  }
  PDF_Paint paint;
  paint.color.SetNewValue(space, values);
  if (!paint.color.HasValue()) return;
  UpdateRgb(paint);

  if (use_count() == 1) {
    (GetModify()->*side) = std::move(paint);
    return;
  }
  const Side other = side == kFill ? kStroke : kFill;
  CPDF_ColorStateRef fresh;
  CPDF_ColorStateData* data = fresh.New();
  if (!data) return;
  if (*this) {
    data->*other = get()->*other;
    if ((data->*other).color.HasValue() != (get()->*other).color.HasValue()) return;
  }
  data->*side = std::move(paint);
  *this = std::move(fresh);
}

void CPDF_ColorStateRef::SetPattern(Side side, CPDF_Pattern* pattern,
                                    std::span<const float> values) {
  // The pattern the side holds, given again with the same values, changes nothing: the caller's
  // use is given back at once instead of a copy of the colour being made and stored.
  if (*this && pattern) {
    const CPDF_ColorValue& held = (get()->*side).color;
    if (held.HasValue() && held.pattern() == pattern && std::ranges::equal(held.values(), values)) {
      const PDF_PatternUse caller_use(pattern);
      return;
    }
  }
  // A pattern colour takes another pattern in place: only its values may need memory, and
  // without it the colour stays as it was.
  if (*this && (get()->*side).color.HasValue() && (get()->*side).color.color_space()->IsPattern()) {
    CPDF_ColorStateData* data = GetModify();
    if (!data) {
      const PDF_PatternUse caller_use(pattern);
      return;
    }
    (data->*side).color.SetPatternValue(pattern, values);
    UpdateRgb(data->*side);
    return;
  }
  CPDF_ColorValue color = *this ? (get()->*side).color : CPDF_ColorValue();
  const bool copied = !*this || color.HasValue() == (get()->*side).color.HasValue();
  color.SetPatternValue(pattern, values);
  if (copied) Store(side, std::move(color));
}

void CPDF_ColorStateRef::SetColorSpace(Side side, CPDF_ColorSpace* space,
                                       PDF_InitialColors* initial) {
  // A space selected again, or the one the other side starts with, brings a colour already held:
  // sharing it keeps a space of many components from costing them at each selection.
  for (const Side holder : {side, side == kFill ? kStroke : kFill}) {
    const PDF_Paint* paint = *this ? &(get()->*holder) : nullptr;
    if (!paint || !paint->color.HasInitialValue() || paint->color.color_space() != space) continue;
    const PDF_ColorSpaceUse caller_use(space);
    if (holder == side) return;
    if (CPDF_ColorStateData* data = GetModify()) data->*side = data->*holder;
    return;
  }
  if (initial && PDF_InitialColors::Covers(space)) {
    const PDF_Paint* paint = initial->Find(space);
    CPDF_ColorStateData* data = paint ? GetModify() : nullptr;
    if (data) data->*side = *paint;
    return;
  }
  Store(side, InitialColor(space));
}

void CPDF_ColorStateRef::Store(Side side, CPDF_ColorValue color) {
  CPDF_ColorStateData* data = color.HasValue() ? GetModify() : nullptr;
  if (!data) return;
  (data->*side).color = std::move(color);
  UpdateRgb(data->*side);
}
