/*
 * Turns a PDF object into a colour space: a name or a one-element array yields a shared stock
 * space, a longer array a new space that reads itself with Load. Load may come back to
 * PDF_LoadColorSpace for a base or alternate, so a chain of NestedLoad objects in each thread
 * records the arrays under way, to stop cycles and limit depth. PDF_ReleaseColorSpace takes either
 * kind of space.
 */
#include "pdf/colorspace/color_space_loader.h"

#include "core/numeric.h"
#include "pdf/colorspace/cie_spaces.h"
#include "pdf/colorspace/device_n_space.h"
#include "pdf/colorspace/icc_based_space.h"
#include "pdf/colorspace/indexed_space.h"
#include "pdf/colorspace/pattern_space.h"
#include "pdf/colorspace/separation_space.h"
#include "pdf/module_manager.h"
#include "pdf/objects/objects.h"

namespace {

using enum PDF_ColorSpaceFamily;

// One of the loads that a thread has under way, each inside the one before. They are kept by the
// thread, because the way from one to the next may lead through the document's cache.
class NestedLoad {
 public:
  // By now outer_ holds the previous innermost_, as members are initialised before the body runs.
  // Loads must end in reverse order, which a local variable ensures.
  explicit NestedLoad(const CPDF_Array* array) : array_(array) { innermost_ = this; }
  NestedLoad(const NestedLoad&) = delete;
  NestedLoad& operator=(const NestedLoad&) = delete;
  ~NestedLoad() { innermost_ = outer_; }

  // Marks the loads from the innermost out to the one for array, both included. If A loads B, B
  // loads C and C refers to B again, then C and B are marked and A is not, so A can still succeed
  // if its Load can do without B.
  static bool MarkCycleTo(const CPDF_Array* array) {
    const NestedLoad* start = innermost_;
    while (start && start->array_ != array) start = start->outer_;
    if (!start) return false;
    for (NestedLoad* load = innermost_; load != start->outer_; load = load->outer_)
      load->on_cycle_ = true;
    return true;
  }

  bool too_deep() const { return depth_ > pdf::kMaxColorSpaceDepth; }
  bool on_cycle() const { return on_cycle_; }

 private:
  static inline thread_local NestedLoad* innermost_ = nullptr;

  const CPDF_Array* const array_;
  NestedLoad* const outer_ = innermost_;
  const size_t depth_ = outer_ ? outer_->depth_ + 1 : 1;
  bool on_cycle_ = false;
};

// A pile can also grow one load at a time, on spaces that are in the cache already.
size_t DepthOf(const CPDF_ColorSpace* space) {
  // The space itself counts: Indexed over DeviceRGB gives 2, and null gives 0.
  size_t depth = 0;
  for (; space; space = space->GetUnderlyingSpace()) ++depth;
  return depth;
}

// Only the first four bytes of the name count.
CPDF_ColorSpace* NewColorSpace(CKV_ByteStringView family_name) {
  switch (family_name.GetID()) {
    case FourCC("CalG"): return new CPDF_CalGray;
    case FourCC("CalR"): return new CPDF_CalRGB;
    case FourCC("Lab\0"): return new CPDF_LabCS;
    case FourCC("ICCB"): return new CPDF_ICCBasedCS;
    case FourCC("Inde"):
    case FourCC("I\0\0\0"): return new CPDF_IndexedCS;
    case FourCC("Sepa"): return new CPDF_SeparationCS;
    case FourCC("Devi"): return new CPDF_DeviceNCS;
    case FourCC("Patt"): return new CPDF_PatternCS;
    default: return nullptr;
  }
}

CPDF_ColorSpace* StockSpaceNamedBy(const CPDF_Object* object) {
  const auto* name = PDF_Cast<CPDF_Name>(object);
  return name ? PDF_GetStockColorSpaceByName(name->value()) : nullptr;
}

}  // namespace

namespace pdf {

bool ClosesColorSpaceCycle(const CPDF_Array* array) { return NestedLoad::MarkCycleTo(array); }

PDF_OwnedColorSpace LoadAlternateSpace(CPDF_Document* document, const CPDF_Object* object) {
  PDF_OwnedColorSpace space(PDF_LoadColorSpace(document, object));
  if (space && space->IsPattern()) return nullptr;
  return space;
}

CPDF_ColorSpace* FindStockSpace(const CPDF_Object* object) {
  if (const auto* array = PDF_Cast<CPDF_Array>(object))
    return array->size() == 1 ? PDF_GetStockColorSpaceByName(array->GetStringViewAt(0)) : nullptr;
  if (const auto* stream = PDF_Cast<CPDF_Stream>(object); stream && stream->GetDict()) {
    // The first value in the dictionary's order that names a stock space wins, whatever its key.
    for (const auto& [key, value] : *stream->GetDict()) {
      if (CPDF_ColorSpace* space = StockSpaceNamedBy(value.get())) return space;
    }
  }
  return StockSpaceNamedBy(object);
}

}  // namespace pdf

CPDF_ColorSpace* PDF_GetStockColorSpace(PDF_ColorSpaceFamily family) {
  CPDF_PageModuleDef* module = PDF_GetPageModule();
  return module ? module->GetStockColorSpace(family) : nullptr;
}

CPDF_ColorSpace* PDF_GetStockColorSpaceByName(CKV_ByteStringView name) {
  if (name == "DeviceRGB" || name == "RGB") return PDF_GetStockColorSpace(kDeviceRgb);
  if (name == "DeviceGray" || name == "G") return PDF_GetStockColorSpace(kDeviceGray);
  if (name == "DeviceCMYK" || name == "CMYK") return PDF_GetStockColorSpace(kDeviceCmyk);
  return name == "Pattern" ? PDF_GetStockColorSpace(kPattern) : nullptr;
}

CPDF_ColorSpace* PDF_LoadColorSpace(CPDF_Document* document, const CPDF_Object* object) {
  const auto* array = PDF_Cast<CPDF_Array>(object);
  if (!array || array->size() < 2) return pdf::FindStockSpace(object);
  // This has to come before the NestedLoad for array exists, or every array would find itself and
  // pass for a cycle.
  if (pdf::ClosesColorSpaceCycle(array)) return nullptr;

  const NestedLoad load(array);
  if (load.too_deep()) return nullptr;
  PDF_OwnedColorSpace space(NewColorSpace(array->GetStringViewAt(0)));
  if (!space) return nullptr;
  space->document_ = document;
  // Must be set before the failing returns below: PDF_ReleaseColorSpace deletes only a space with
  // a source object, so without it they would leak the space.
  space->source_object_ = array;
  // The cycle mark is read after Load, because nested loads set it, and it rejects the space even
  // when Load coped with the null that it got. DepthOf also counts spaces taken from the cache,
  // which had no NestedLoad in this chain.
  if (!space->Load(document, *array) || load.on_cycle() ||
      DepthOf(space.get()) > pdf::kMaxColorSpaceDepth)
    return nullptr;
  return space.release();
}

void PDF_ReleaseColorSpace(CPDF_ColorSpace* space) {
  if (space && space->source_object()) delete space;
}
