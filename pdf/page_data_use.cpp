/*
 * Ties a use of a page object to its entry in the document's cache: construction finds the entry,
 * copying retains it and destruction releases it.
 */
#include "pdf/page_data_use.h"

#include "pdf/colorspace/color_space.h"
#include "pdf/colorspace/pattern.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/font/font.h"
#include "pdf/page/image.h"

namespace {

const CPDF_Object* KeyOf(const CPDF_ColorSpace& space) { return space.source_object(); }
const CPDF_Dictionary* KeyOf(const CPDF_Font& font) { return font.dictionary(); }
// Images are found by object number, the other kinds by the address of their source object.
uint32_t KeyOf(const CPDF_Image& image) { return image.stream()->object_number(); }
const CPDF_Object* KeyOf(const CPDF_Pattern& pattern) { return pattern.source_object(); }

}  // namespace

template <typename T>
PDF_PageDataUse<T>::PDF_PageDataUse(T* object)
    : object_(object), page_data_(object ? PDF_GetPageData(object->document()) : nullptr) {
  if (!page_data_) return;
  PDF_CacheEntry<T>* entry = page_data_->CacheOf(object_).Find(KeyOf(*object));
  // The entry must hold this very object, or the object counts as borrowed. Nothing is retained,
  // as the caller's use is taken over.
  if (entry && entry->object == object) entry_ = entry;
}

template <typename T>
PDF_PageDataUse<T>::PDF_PageDataUse(const PDF_PageDataUse& other) {
  if (!other) return;
  object_ = other.object_;
  page_data_ = other.page_data_;
  entry_ = other.entry_;
  if (entry_) page_data_->CacheOf(object_).Retain(entry_);
}

template <typename T>
PDF_PageDataUse<T>::~PDF_PageDataUse() {
  // After a forced clear get() is null, and there is no use left to release.
  if (entry_ && get()) page_data_->CacheOf(object_).Release(entry_);
}

template class PDF_PageDataUse<CPDF_ColorSpace>;
template class PDF_PageDataUse<CPDF_Font>;
template class PDF_PageDataUse<CPDF_Image>;
template class PDF_PageDataUse<CPDF_Pattern>;
