#include <utility>

#include "core/containers/ptr_map.h"
#include "pdf/objects/objects.h"
#include "pdf/objects/stream_accessor.h"

namespace pdf {

// One run of CPDF_Object::Clone. Every copy answers null on failure, which fails the whole run.
// Children are stored without a container pointer, and nothing is marked modified.
class Cloner {
 public:
  explicit Cloner(bool follow_references) : follow_references_(follow_references) {}

  PDF_Owned<> Clone(const CPDF_Object& object) {
    const CPDF_Object* source = SourceFor(object);
    return source ? Copy(*source) : nullptr;
  }

 private:
  // A file can chain any number of objects, so deeper than this references stay references.
  static constexpr int kMaxFollowDepth = 256;

  // What to copy in the place of `object`; null for a followed reference to nothing.
  const CPDF_Object* SourceFor(const CPDF_Object& object) {
    const auto* reference = PDF_Cast<CPDF_Reference>(&object);
    if (!reference || !follow_references_ || depth_ > kMaxFollowDepth) return &object;
    bool* visited = visited_.FindOrInsert(reference->target_number());
    if (!visited || std::exchange(*visited, true)) return &object;
    return reference->Resolve();
  }

  PDF_Owned<> Copy(const CPDF_Object& object) {
    ++depth_;
    PDF_Owned<> copy = CopyByKind(object);
    --depth_;
    return copy;
  }

  PDF_Owned<> CopyByKind(const CPDF_Object& object) {
    if (const auto* number = PDF_Cast<CPDF_Number>(&object)) return CopyNumber(*number);
    if (const auto* name = PDF_Cast<CPDF_Name>(&object)) return PDF_New<CPDF_Name>(name->value());
    if (const auto* string = PDF_Cast<CPDF_String>(&object))
      return PDF_New<CPDF_String>(string->value(), string->IsHex());
    if (const auto* flag = PDF_Cast<CPDF_Boolean>(&object))
      return PDF_New<CPDF_Boolean>(flag->value());
    if (const auto* reference = PDF_Cast<CPDF_Reference>(&object))
      return PDF_New<CPDF_Reference>(reference->holder(), reference->target_number());
    if (const auto* array = PDF_Cast<CPDF_Array>(&object)) return CopyArray(*array);
    if (const auto* dictionary = PDF_Cast<CPDF_Dictionary>(&object))
      return CopyDictionary(*dictionary);
    if (const auto* stream = PDF_Cast<CPDF_Stream>(&object)) return CopyStream(*stream);
    return PDF_New<CPDF_Null>();
  }

  static PDF_Owned<> CopyNumber(const CPDF_Number& number) {
    if (number.IsInteger()) return PDF_New<CPDF_Number>(number.GetInteger64());
    return PDF_New<CPDF_Number>(number.GetNumber(), number.force_fraction());
  }

  PDF_Owned<> CopyArray(const CPDF_Array& array) {
    auto copy = PDF_New<CPDF_Array>();
    if (!copy || !copy->elements_.Reserve(array.size())) return nullptr;
    for (const PDF_Owned<>& element : array.elements_) {
      // A null object keeps the later elements in their places.
      const CPDF_Object* source = SourceFor(*element);
      PDF_Owned<> child = source ? Copy(*source) : PDF_New<CPDF_Null>();
      if (!child || !copy->elements_.Append(std::move(child))) return nullptr;
    }
    return copy;
  }

  PDF_Owned<CPDF_Dictionary> CopyDictionary(const CPDF_Dictionary& dictionary) {
    auto copy = PDF_NewDictionary();
    if (!copy) return nullptr;
    for (const auto& [key, value] : dictionary) {
      const CPDF_Object* source = SourceFor(*value);
      if (!source) continue;
      PDF_Owned<> child = Copy(*source);
      if (!child || !copy->entries_.SetAt(key, std::move(child))) return nullptr;
    }
    return copy;
  }

  PDF_Owned<> CopyStream(const CPDF_Stream& stream) {
    CPDF_StreamAccessor accessor;
    if (!accessor.LoadAllData(&stream, /*raw=*/true)) return nullptr;
    const size_t size = accessor.GetSize();
    HeapArray<uint8_t> data = accessor.DetachData();
    if (data.size() != size) return nullptr;

    PDF_Owned<CPDF_Dictionary> dictionary;
    if (stream.GetDict()) {
      dictionary = CopyDictionary(*stream.GetDict());
      if (!dictionary) return nullptr;
    }
    return PDF_New<CPDF_Stream>(std::move(data), std::move(dictionary));
  }

  const bool follow_references_;
  CKV_MapPtrTemplate<uint32_t, bool> visited_;
  int depth_ = 0;
};

}  // namespace pdf

PDF_Owned<> CPDF_Object::Clone(bool follow_references) const {
  return pdf::Cloner(follow_references).Clone(*this);
}
