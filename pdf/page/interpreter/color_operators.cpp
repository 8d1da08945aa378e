// The colour operators, and sh (ISO 32000-1, 8.6.8 and 8.7.4.2).

#include <array>
#include <utility>

#include "pdf/colorspace/pattern.h"
#include "pdf/page/interpreter/stream_content_parser.h"
#include "pdf/page/shading_object.h"

namespace {

constexpr int32_t kPdf13 = 13;

// The oldest `count` of the newest `count + skipped` operands, in the order they were written.
class Components {
 public:
  // Operand 0 is the newest, so the index runs backwards: with a count of 3 and 1 skipped, values
  // 0, 1 and 2 come from operands 3, 2 and 1. The count must not exceed kCapacity.
  Components(const pdf::OperandStack& operands, size_t count, size_t skipped = 0) : count_(count) {
    for (size_t i = 0; i < count; ++i) values_[i] = operands.GetNumber(skipped + count - 1 - i);
  }

  // The span points into this object and must not outlive it. A temporary passed as an argument
  // lasts until the call returns.
  operator std::span<const float>() const { return {values_.data(), count_}; }

 private:
  std::array<float, pdf::OperandStack::kCapacity> values_;
  const size_t count_;
};

}  // namespace

void CPDF_StreamContentParser::SetDeviceColor(Side side, PDF_ColorSpaceFamily family) {
  CPDF_ColorSpace* space = PDF_GetStockColorSpace(family);
  if (!color_allowed_ || !space) return;
  const size_t count = space->component_count();
  // A space of one component is set without a look at the number of operands; the others must pass
  // ExpectOperands first.
  if (count == 1 || ExpectOperands(count))
    state_.color_state.SetFullColor(side, space, Components(operands_, count));
}

void CPDF_StreamContentParser::SetColorSpace(Side side) {
  CPDF_ColorSpace* space = ObeysColorSpaces() ? FindColorSpace(operands_.GetString(0)) : nullptr;
  // A name that yields no colour space leaves the current colour untouched.
  if (!space) return;
  if (side == CPDF_ColorStateRef::kFill && (space->family() == PDF_ColorSpaceFamily::kIccBased ||
                                            space->family() == PDF_ColorSpaceFamily::kDeviceN))
    RaiseFileVersion(kPdf13);
  state_.color_state.SetColorSpace(side, space, &initial_colors_);
}

void CPDF_StreamContentParser::SetColor(Side side) {
  if (ObeysColorSpaces())
    state_.color_state.SetColor(side, nullptr, Components(operands_, operands_.size()));
}

void CPDF_StreamContentParser::SetColorOrPattern(Side side) {
  // The test for no operands also keeps `size() - 1` below from wrapping round.
  if (!ObeysColorSpaces() || operands_.size() == 0) return;
  const auto* name = PDF_Cast<CPDF_Name>(operands_.GetObject(0));
  // The newest operand decides. For `0.5 0.2 /P1` it is a name, so pattern P1 is set with the
  // components 0.5 and 0.2, the name being skipped; otherwise all the operands are a plain colour.
  if (!name) return SetColor(side);
  if (CPDF_Pattern* pattern = FindPattern(name->value(), /*shading=*/false))
    state_.color_state.SetPattern(side, pattern, Components(operands_, operands_.size() - 1, 1));
}

void CPDF_StreamContentParser::PaintShading() {
  auto object = options_.skip_graphics ? nullptr : std::make_unique<CPDF_ShadingObject>();
  if (!object) return;
  // The object holds the pattern use from here on, so an early return below gives up both
  // together.
  object->pattern = PDF_PatternUse(FindPattern(operands_.GetString(0), /*shading=*/true));
  CPDF_ShadingPattern* shading = object->shading();
  if (!shading || !shading->is_for_shading_operator() || !shading->Load()) return;

  // The box is taken from the object's own clip path, so the states must be set before it.
  SetGraphicStates(*object, {});
  object->matrix = ObjectMatrix();
  // The shading is bounded by the clip, or by the content's clip box where there is no clip path;
  // only a mesh narrows this further.
  object->box = object->clip_path ? object->clip_path.GetClipBox() : clip_box_;
  // The lock covers both mesh calls and ends with this statement, before the object is appended.
  if (const CKV_ScopedLock lock(shading->mutex()); shading->IsMesh()) {
    object->box.Intersect(shading->GetMeshBBox(object->matrix));
  }
  AppendObject(std::move(object));
}
