// One use of a colour space, font, image or pattern in its document's page data.
#pragma once

#include <utility>

#include "pdf/counted_cache.h"

class CPDF_ColorSpace;
class CPDF_DocPageData;
class CPDF_Font;
class CPDF_Image;
class CPDF_Pattern;

// Gives the use back when it dies, which must be before the document does. A copy takes a use of
// its own. What the cache does not hold, such as a stock space, is only borrowed.
template <typename T>
class PDF_PageDataUse {
 public:
  PDF_PageDataUse() = default;

  // Takes over the use that came with `object`, which may be null.
  explicit PDF_PageDataUse(T* object);

  PDF_PageDataUse(const PDF_PageDataUse& other);
  PDF_PageDataUse(PDF_PageDataUse&& other) noexcept { swap(other); }
  PDF_PageDataUse& operator=(PDF_PageDataUse other) noexcept {
    swap(other);
    return *this;
  }
  ~PDF_PageDataUse();

  // Null once a forced clear has destroyed the object.
  T* get() const { return !entry_ || entry_->object == object_ ? object_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  void swap(PDF_PageDataUse& other) noexcept {
    std::swap(object_, other.object_);
    std::swap(page_data_, other.page_data_);
    std::swap(entry_, other.entry_);
  }

  T* object_ = nullptr;
  CPDF_DocPageData* page_data_ = nullptr;
  PDF_CacheEntry<T>* entry_ = nullptr;  // null for what is borrowed
};

using PDF_ColorSpaceUse = PDF_PageDataUse<CPDF_ColorSpace>;
using PDF_FontUse = PDF_PageDataUse<CPDF_Font>;
using PDF_ImageUse = PDF_PageDataUse<CPDF_Image>;
using PDF_PatternUse = PDF_PageDataUse<CPDF_Pattern>;
