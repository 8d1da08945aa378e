/*
 * Converts DeviceN colours along one of two paths that Load() chooses between. If the attributes
 * describe a process space and no colorants of their own, tints are picked out by name and handed
 * to that stock space; otherwise they go through the tint transform to the alternate space. The
 * second path uses shared buffers and the two remembered colours, so it runs under the space's
 * lock. Spaces of single colorants are loaded on request and kept in a map.
 */
#include "pdf/colorspace/device_n_space.h"

#include <algorithm>
#include <utility>

#include "pdf/colorspace/color_space_loader.h"
#include "pdf/objects/objects.h"

namespace {

// A base space is a use in the cache. Were a colorant to hold one that rests on a DeviceN space,
// the uses could form a ring, and none would ever be given back.
bool HasDeviceNBase(const CPDF_ColorSpace* space) {
  // The flag is set after the test, so a space counts only when it lies below one that has a base.
  // A space with a DeviceN base gives true; a DeviceN space on a plain alternate gives false.
  for (bool in_base = false; space; space = space->GetUnderlyingSpace()) {
    if (in_base && space->family() == PDF_ColorSpaceFamily::kDeviceN) return true;
    in_base = in_base || space->GetBaseSpace();
  }
  return false;
}

}  // namespace

bool CPDF_DeviceNCS::Load(CPDF_Document* document, const CPDF_Array& array) {
  const CPDF_Array* names = array.GetArrayAt(1);
  if (!names) return false;
  component_count_ = names->size();
  for (size_t i = 0; i < component_count_; ++i) {
    if (!names_.Add(names->GetStringAt(i))) return false;
  }
  LoadTintTransform(document, array);
  attributes_ = PDF_Cast<CPDF_Dictionary>(array.GetDirectAt(4));
  if (attributes_) LoadNChannelAttributes();
  // The function is required even when a process space was found.
  return has_function();
}

void CPDF_DeviceNCS::LoadNChannelAttributes() {
  const CPDF_Dictionary* process = attributes_->GetDict("Process");
  if (!process || attributes_->GetStringView("Subtype") != "NChannel" ||
      attributes_->KeyExist("Colorants"))
    return;
  CPDF_ColorSpace* space = pdf::FindStockSpace(process->GetElementValue("ColorSpace"));
  const CPDF_Array* components = process->GetArray("Components");
  // Only RGB and CMYK pass, so at most four components index process_colorants_.
  if (!space || !components || components->size() < space->component_count() ||
      (space->family() != PDF_ColorSpaceFamily::kDeviceRgb &&
       space->family() != PDF_ColorSpaceFamily::kDeviceCmyk))
    return;

  // Set after all the checks, because a process space that is not null switches both conversions
  // to it.
  process_space_ = space;
  for (size_t i = 0; i < space->component_count(); ++i) {
    // Names Cyan, Spot, Black and components Cyan, Magenta, Yellow, Black give the indices 0,
    // none, none, 2. Of equal names the first is taken.
    const auto* name = std::find(names_.begin(), names_.end(), components->GetStringAt(i));
    if (name != names_.end()) process_colorants_[i] = name - names_.begin();
  }
}

CPDF_DeviceNCS::ProcessColor CPDF_DeviceNCS::ToProcessColor(const float* tints) const {
  ProcessColor color = {};
  for (size_t i = 0; i < color.size(); ++i) {
    // A component without a colorant stays 0: with those indices, tints 0.2, 0.9, 0.5 become 0.2,
    // 0, 0, 0.5.
    if (process_colorants_[i]) color[i] = tints[*process_colorants_[i]];
  }
  return color;
}

const CPDF_DeviceNCS::ConvertedColor* CPDF_DeviceNCS::ConvertTints(std::span<float> tints,
                                                                   PDF_RenderIntent intent) {
  const auto matches = [tints](const ConvertedColor& color) {
    return !color.tints.empty() &&
           KV_MemCompare(color.tints.data(), tints.data(), tints.size_bytes()) == 0;
  };
  auto& [latest, older] = recent_;
  if (matches(latest)) return &latest;
  if (!matches(older)) {
    float r = 0, g = 0, b = 0;
    float* color = TransformTints(tints);
    // The older entry is touched only after the conversion has succeeded.
    if (!color || !alternate_->ToRgb(color, r, g, b, intent) || !older.tints.Resize(tints.size()))
      return nullptr;
    std::ranges::copy(tints, older.tints.begin());
    older.r = r;
    older.g = g;
    older.b = b;
  }
  // A match in the older entry, or a new colour written over it, becomes the latest. Two colours
  // that alternate thus both stay, and a third replaces the one used less recently.
  std::swap(latest, older);
  return &latest;
}

bool CPDF_DeviceNCS::ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) {
  // Needs no lock here, as it reads only what Load() set. The process space gets a temporary
  // array, which it may clamp without changing the caller's tints.
  if (process_space_) return process_space_->ToRgb(ToProcessColor(values).data(), r, g, b, intent);
  const CKV_ScopedLock lock(mutex());
  const ConvertedColor* color = ConvertTints({values, component_count_}, intent);
  if (!color) return false;
  r = color->r;
  g = color->g;
  b = color->b;
  return true;
}

bool CPDF_DeviceNCS::ToCmyk(float* values, float& c, float& m, float& y, float& k,
                            PDF_RenderIntent intent, bool) {
  if (process_space_)
    return process_space_->ToCmykWithFallback(ToProcessColor(values).data(), c, m, y, k, intent);
  // Held until the alternate has read `color`, which points into the shared results buffer.
  const CKV_ScopedLock lock(mutex());
  float* color = TransformTints({values, component_count_});
  return color && alternate_->ToCmykWithFallback(color, c, m, y, k, intent);
}

CPDF_ColorSpace* CPDF_DeviceNCS::GetColorantSpace(const CKV_ByteString& name) {
  const CPDF_Dictionary* colorants = attributes_ ? attributes_->GetDict("Colorants") : nullptr;
  if (!colorants) return nullptr;
  const CKV_ScopedLock lock(mutex());
  PDF_OwnedColorSpace* space = colorant_spaces_.FindOrInsert(name);
  if (!space) return nullptr;
  // An entry that is null, after a failed load or the reset below, is loaded again on the next
  // request.
  if (!*space) space->reset(PDF_LoadColorSpace(document(), colorants->GetElementValue(name)));
  if (HasDeviceNBase(space->get())) space->reset();
  return space->get();
}

void CPDF_DeviceNCS::EnableSimpleCmyk(bool enable) {
  CPDF_ColorSpace::EnableSimpleCmyk(enable);
  // The remembered colours may be those of the other conversion.
  const CKV_ScopedLock lock(mutex());
  recent_ = {};
}
