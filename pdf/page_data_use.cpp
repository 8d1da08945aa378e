#include "pdf/page_data_use.h"

#include "pdf/colorspace/color_space.h"
#include "pdf/colorspace/pattern.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"

template <typename T>
PDF_PageDataUse<T>::PDF_PageDataUse(T* object)
    : object_(object), page_data_(object ? PDF_GetPageData(object->document()) : nullptr) {
  if (!page_data_) return;
  PDF_CacheEntry<T>* entry = page_data_->CacheOf(object_).Find(object->source_object());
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
  if (entry_ && get()) page_data_->CacheOf(object_).Release(entry_);
}

template class PDF_PageDataUse<CPDF_ColorSpace>;
template class PDF_PageDataUse<CPDF_Pattern>;
