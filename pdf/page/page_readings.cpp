#include "pdf/page/page_readings.h"

#include <tuple>
#include <utility>

#include "core/locks/mutex.h"
#include "core/numeric.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/objects/dictionary.h"
#include "pdf/page/ext_gstate.h"
#include "pdf/page/interpreter/content_recording.h"

PDF_PageReadings::PDF_PageReadings() = default;
PDF_PageReadings::~PDF_PageReadings() = default;

void PDF_PageReadings::NoteFirstReading(size_t bytes) {
  bytes_read_ = SaturatingAdd(bytes_read_, bytes);
  first_bytes_ = SaturatingAdd(first_bytes_, bytes);
  allowance_ = kFreeUnits + first_bytes_ / kBytesPerUnit;
}

bool PDF_PageReadings::NoteReadingAgain(size_t bytes) {
  bytes_read_ = SaturatingAdd(bytes_read_, bytes);
  return Spend(bytes);
}

bool PDF_PageReadings::Spend(uint64_t units) {
  spent_ = SaturatingAdd(spent_, units);
  return spent_ <= SaturatingAdd(allowance_, earned_);
}

bool PDF_PageReadings::IsSpent() const { return spent_ >= SaturatingAdd(allowance_, earned_); }

const pdf::ContentRecording* PDF_PageReadings::FindRecording(
    const CPDF_Stream* form, const CPDF_Dictionary* resources) const {
  const auto* found = forms_.Find(form);
  const pdf::ContentRecording* recording = found ? found->get() : nullptr;
  if (!recording || !recording->depends_on_resources()) return recording;
  return recording->resources_used() == resources ? recording : nullptr;
}

bool PDF_PageReadings::GrowRecording(size_t old_bytes, size_t new_bytes) {
  recorded_bytes_ = recorded_bytes_ - old_bytes + new_bytes;
  const uint64_t room = SaturatingAdd<uint64_t>(
      kFreeRecordedBytes, SaturatingMultiply<uint64_t>(kRecordedBytesPerByte, first_bytes_));
  return recorded_bytes_ <= room;
}

void PDF_PageReadings::EndFirstReading(const CPDF_Stream* form,
                                       std::unique_ptr<pdf::ContentRecording> recording) {
  auto* entry = forms_.FindOrInsert(form);
  if (!entry) {
    if (recording) std::ignore = GrowRecording(recording->held_bytes(), 0);
    return;
  }
  *entry = std::move(recording);
}

const PDF_ExtGState* PDF_PageReadings::GetExtGState(const CPDF_Dictionary& dictionary,
                                                    CPDF_Document* document) {
  auto* entry = ext_gstates_.FindOrInsert(&dictionary);
  if (!entry) return nullptr;
  if (*entry) return entry->get();
  *entry = std::make_unique<PDF_ExtGState>();
  if (!*entry) return nullptr;
  CPDF_DocPageData* page_data = dictionary.object_number() ? PDF_GetPageData(document) : nullptr;
  const CKV_ScopedLock lock(page_data ? page_data->GetObjectLock(&dictionary) : nullptr);
  **entry = PDF_ExtGState::Read(dictionary);
  ++ext_gstates_read_;
  return entry->get();
}

PDF_FormReading::PDF_FormReading(PDF_PageReadings& readings, const CPDF_Stream* form,
                                 const CPDF_Dictionary* resources, bool may_record)
    : readings_(readings), form_(form) {
  if (!form) return;
  replay_ = readings.FindRecording(form, resources);
  first_ = !replay_ && !readings.HasRead(form);
  if (!first_ || !may_record) return;
  recording_ = std::make_unique<pdf::ContentRecording>();
  if (recording_) recording_->SetResourcesUsed(resources);
}

PDF_FormReading::~PDF_FormReading() {
  if (recording_) DropRecording();
}

bool PDF_FormReading::NoteRead(size_t bytes) {
  if (!first_) return readings_.NoteReadingAgain(bytes);
  readings_.NoteFirstReading(bytes);
  return true;
}

void PDF_FormReading::CheckRecording(bool failed) {
  if (!recording_) return;
  const size_t bytes = recording_->held_bytes();
  if (failed || !readings_.GrowRecording(std::exchange(recorded_bytes_, bytes), bytes))
    DropRecording();
}

void PDF_FormReading::Complete() {
  if (!form_ || !first_) return;
  first_ = false;
  recorded_bytes_ = 0;
  readings_.EndFirstReading(form_, std::move(recording_));
}

void PDF_FormReading::DropRecording() {
  std::ignore = readings_.GrowRecording(std::exchange(recorded_bytes_, 0), 0);
  recording_.reset();
}
