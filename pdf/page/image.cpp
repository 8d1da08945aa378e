#include "pdf/page/image.h"

#include <tuple>
#include <utility>

#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/objects/array.h"

namespace {

// The image's own format is the last filter.
CKV_ByteStringView LastFilter(const CPDF_Dictionary& dictionary) {
  const CPDF_Array* filters = dictionary.GetArray("Filter");
  return filters ? filters->GetStringViewAt(filters->size() - 1)
                 : dictionary.GetStringView("Filter");
}

// The cache knows a colour space by the address of its array, which is about to be freed.
void ForgetColorSpaces(CPDF_Document* document, const CPDF_Dictionary* dictionary) {
  CPDF_DocPageData* page_data = dictionary ? PDF_GetPageData(document) : nullptr;
  if (page_data) page_data->EvictColorSpacesIn(dictionary->GetElement("ColorSpace"));
}

}  // namespace

PDF_ImageHandle::PDF_ImageHandle(CPDF_Document* document, const CPDF_Stream* stream) {
  if (stream && stream->object_number() != 0) {
    cached_ = PDF_ImageUse(PDF_GetImage(document, stream));
    return;
  }
  own_ = std::make_unique<CPDF_Image>(document);
  if (own_ && !own_->LoadImage(stream)) own_.reset();
}

PDF_ImageHandle::PDF_ImageHandle(CPDF_Document* document, PDF_Owned<CPDF_Stream> stream,
                                 bool is_inline)
    : own_(std::make_unique<CPDF_Image>(document)) {
  if (own_ && !own_->LoadImage(std::move(stream), is_inline)) own_.reset();
}

CPDF_Image::~CPDF_Image() {
  SetInlineDict(nullptr);
  SetOwnStream(nullptr);
}

bool CPDF_Image::LoadImage(const CPDF_Stream* stream, bool is_inline) {
  if (!stream) return false;
  const CKV_ScopedLock lock(&mutex_);
  const CPDF_Dictionary* dictionary = stream->GetDict();
  if (stream != own_stream_.get()) SetOwnStream(nullptr);
  SetInlineDict(nullptr);
  stream_ = stream;
  inline_ = is_inline;
  const CPDF_Dictionary no_entries;
  ReadProperties(dictionary ? *dictionary : no_entries);
  return true;
}

bool CPDF_Image::LoadImage(PDF_Owned<CPDF_Stream> stream, bool is_inline) {
  const CKV_ScopedLock lock(&mutex_);
  if (!LoadImage(stream.get(), is_inline)) return false;
  SetOwnStream(std::move(stream));
  return true;
}

void CPDF_Image::ReadProperties(const CPDF_Dictionary& dictionary) {
  optional_content_ = PDF_Cast<CPDF_Dictionary>(dictionary.GetElementValue("OC"));
  // Only JPEG 2000 data can bring a colour space of its own.
  const bool has_colors =
      dictionary.KeyExist("ColorSpace") || LastFilter(dictionary) == "JPXDecode";
  mask_ = !has_colors || dictionary.GetInteger("ImageMask") != 0;
  interpolate_ = dictionary.GetInteger("Interpolate") != 0;
  width_ = dictionary.GetInteger("Width");
  height_ = dictionary.GetInteger("Height");
}

// The copy of an inline image takes the copy of its stream's dictionary, which the stream copy
// brings, unless the image has a dictionary of its own. References stay references, so that a
// colour space that all the images share is not copied into each.
PDF_ImageHandle CPDF_Image::Clone() const {
  if (!stream_) return {};
  if (stream_->object_number() != 0) return {document_, stream_};
  PDF_ImageHandle copy(document_, PDF_Cast<CPDF_Stream>(stream_->Clone()), inline_);
  if (!copy || !own_inline_dictionary_) return copy;
  auto dictionary = PDF_Cast<CPDF_Dictionary>(own_inline_dictionary_->Clone());
  if (!dictionary) return {};
  copy->SetInlineDict(std::move(dictionary));
  return copy;
}

void CPDF_Image::SetInlineDict(PDF_Owned<CPDF_Dictionary> dictionary) {
  const CKV_ScopedLock lock(&mutex_);
  if (dictionary.get() == own_inline_dictionary_.get()) {
    // The one held already, which must not be released twice.
    std::ignore = dictionary.release();
    return;
  }
  ForgetColorSpaces(document_, own_inline_dictionary_.get());
  own_inline_dictionary_ = std::move(dictionary);
}

void CPDF_Image::SetOwnStream(PDF_Owned<CPDF_Stream> stream) {
  if (own_stream_) ForgetColorSpaces(document_, own_stream_->GetDict());
  own_stream_ = std::move(stream);
}
