// What the page data keeps for the content interpreter: images, and the traces of repaired forms.

#include <utility>

#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/objects/objects.h"
#include "pdf/page/image.h"
#include "pdf/shared_cache.h"

CPDF_Image* CPDF_DocPageData::GetImage(const CPDF_Stream* stream) {
  if (!stream) return nullptr;
  return images_.Get(stream->object_number(), [&] {
    auto image = std::make_unique<CPDF_Image>(document_);
    if (image) image->LoadImage(stream);
    return image;
  });
}

void CPDF_DocPageData::ReleaseImage(const CPDF_Stream* stream) {
  // An image that was never asked for has no entry, which Release accepts.
  if (stream) images_.Release(images_.Find(stream->object_number()));
}

void CPDF_DocPageData::EvictColorSpacesIn(const CPDF_Object* object) {
  if (const auto* array = PDF_Cast<CPDF_Array>(object)) {
    // The array's own space goes before those of its elements, because it may use them, as a
    // Pattern space uses its base.
    color_spaces_.Evict(color_spaces_.Find(array));
    for (size_t i = 0; i < array->size(); ++i) EvictColorSpacesIn(array->GetAt(i));
  } else if (const auto* dictionary = PDF_Cast<CPDF_Dictionary>(object)) {
    for (const auto& [key, value] : *dictionary) EvictColorSpacesIn(value.get());
  }
}

PDF_Owned<> CPDF_DocPageData::ShareDirectObject(const CPDF_Object& object) {
  // The copies are keyed by address, which stays unique only for an object that lives as long as
  // the document.
  if (!PDF_LivesWithDocument(object)) return object.Clone();
  CPDF_IndirectObjects& holder = document_->objects();
  // Held through the cloning too, so that two threads can't each add a copy of the same object.
  const CKV_ScopedLock lock(&shared_copies_mutex_);
  uint32_t* number = shared_copies_.FindOrInsert(&object);
  if (!number) return nullptr;
  // Zero marks a slot without a copy. A failure below leaves it so, and the next call tries again.
  if (*number == 0) {
    PDF_Owned<> copy = object.Clone();
    const uint32_t added = copy ? holder.AddIndirectObject(std::move(copy)) : kInvalidObjectNumber;
    if (added == kInvalidObjectNumber) return nullptr;
    *number = added;
  }
  return PDF_New<CPDF_Reference>(&holder, *number);
}

bool CPDF_DocPageData::NoteFirstUseAsForm(const CPDF_Stream* stream) {
  const CKV_ScopedLock lock(&forms_mutex_);
  bool* used = used_as_form_.FindOrInsert(stream);
  // The exchange answers the old mark, so the first call finds false and returns true, and later
  // ones return false. Without memory for the mark the answer is false too.
  return used && !std::exchange(*used, true);
}

bool CPDF_DocPageData::RetireEntry(CPDF_Dictionary& dictionary, CKV_ByteStringView key) {
  const CKV_ScopedLock lock(&forms_mutex_);
  // The place is made before the entry is removed, so a failure here leaves the dictionary as it
  // was.
  if (!retired_.Append(nullptr)) return false;
  retired_.back() = dictionary.RemoveAt(key);
  return true;
}

CPDF_Image* PDF_GetImage(CPDF_Document* document, const CPDF_Stream* stream) {
  CPDF_DocPageData* page_data = PDF_GetPageData(document);
  return page_data ? page_data->GetImage(stream) : nullptr;
}
