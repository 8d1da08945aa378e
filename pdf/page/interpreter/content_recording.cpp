#include "pdf/page/interpreter/content_recording.h"

#include <utility>

#include "core/numeric.h"
#include "pdf/objects/objects.h"

namespace pdf {
namespace {

// About what an object takes from the heap, blocks and their headers: a record for each object,
// a hash table for a dictionary, a block for each text, and room to grow.
size_t EstimateBytes(const CPDF_Object& object) {
  constexpr size_t kPerObject = 64, kPerDictionary = 512, kPerEntry = 96, kPerText = 32;
  size_t bytes = kPerObject;
  if (const auto* array = PDF_Cast<CPDF_Array>(&object)) {
    bytes += 2 * sizeof(void*) * array->size();
    for (size_t i = 0; i < array->size(); ++i) bytes += EstimateBytes(*array->GetAt(i));
  } else if (const auto* dictionary = PDF_Cast<CPDF_Dictionary>(&object)) {
    bytes += kPerDictionary;
    for (const auto& [key, value] : *dictionary)
      bytes += kPerEntry + static_cast<size_t>(key.GetLength()) + EstimateBytes(*value);
  } else if (const auto* stream = PDF_Cast<CPDF_Stream>(&object)) {
    bytes += stream->memory().size() + (stream->GetDict() ? EstimateBytes(*stream->GetDict()) : 0);
  } else if (object.type() == PDF_ObjectType::kString || object.type() == PDF_ObjectType::kName) {
    bytes += kPerText + static_cast<size_t>(object.GetStringView().GetLength());
  }
  return bytes;
}

}  // namespace

bool ContentRecording::AddInlineImage(CPDF_Document* document, const CPDF_Stream& stream) {
  auto image = std::make_unique<CPDF_Image>(document);
  if (!image || !image->LoadImage(PDF_Cast<CPDF_Stream>(stream.Clone()), /*is_inline=*/true))
    return false;
  PDF_Shared<CPDF_Image> shared(std::move(image));
  if (!shared || !images_.Append(std::move(shared))) return false;
  const auto operand = AddOperation(kInlineImage, 1);
  if (!operand) return false;
  (*operand)[0] = {.value = static_cast<uint32_t>(images_.size() - 1),
                   .kind = SavedOperand::Kind::kObject};
  object_bytes_ += EstimateBytes(stream);
  return true;
}

size_t ContentRecording::KeepName(CKV_ByteStringView name) {
  const size_t offset = names_.size();
  return names_.AppendAll(name.span()) ? offset : SIZE_MAX;
}

// An operator walks an object, or copies it, in about the time that the object took to read: about
// a unit for each element, and one more for each 64 bytes of a text.
size_t ContentRecording::KeepObject(PDF_Owned<> object) {
  constexpr size_t kBytesPerUnit = 64;
  if (!object) return SIZE_MAX;
  const size_t bytes = EstimateBytes(*object);
  if (!object_units_.Append(SaturatingCast<uint32_t>(bytes / kBytesPerUnit))) return SIZE_MAX;
  if (!objects_.Append(std::move(object))) {
    object_units_.RemoveLast();
    return SIZE_MAX;
  }
  object_bytes_ += bytes;
  return objects_.size() - 1;
}

// The arrays may have twice the room they use.
size_t ContentRecording::held_bytes() const {
  return 2 * (operations_.size() * sizeof(Operation) + operands_.size() * sizeof(SavedOperand) +
              names_.size() + objects_.size() * (sizeof(PDF_Owned<>) + sizeof(uint32_t)) +
              images_.size() * sizeof(PDF_Shared<CPDF_Image>)) +
         object_bytes_;
}

}  // namespace pdf
