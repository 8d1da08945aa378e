/*
 * Keeps a page's two budgets, one for work and one for objects, together with the recordings and
 * graphics states that spare it a second reading. First readings and earning objects raise the
 * limits through Widen; the Spend methods compare with the limits before they add, and one refusal
 * closes both sides for good. PDF_FormReading takes one content through this state: its
 * constructor picks a replay, a first reading or a reading again, NoteRead pays for each piece,
 * CheckRecording keeps the recording's size in the page's total, and Complete hands the recording
 * over.
 */
#include "pdf/page/page_readings.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/locks/mutex.h"
#include "core/numeric.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/objects/dictionary.h"
#include "pdf/page/ext_gstate.h"
#include "pdf/page/interpreter/content_recording.h"

PDF_PageReadings::PDF_PageReadings(uint64_t base_units)
    : base_units_(base_units),
      work_base_units_(SaturatingMultiply(base_units / (kBaseUnits >> 24), kWorkBaseUnits >> 24)),
      allowance_(base_units),
      work_allowance_(work_base_units_) {}
PDF_PageReadings::~PDF_PageReadings() = default;

// Both limits are computed afresh from totals that only grow, so neither limit ever shrinks.
void PDF_PageReadings::Widen() {
  const uint64_t first = SaturatingMultiply(first_bytes_, kUnitsPerByte);
  allowance_ = SaturatingAdd(base_units_, first);
  work_allowance_ = SaturatingAdd(SaturatingAdd(work_base_units_, first), earned_);
}

void PDF_PageReadings::NoteFirstReading(size_t bytes) {
  bytes_read_ = SaturatingAdd(bytes_read_, bytes);
  first_bytes_ = SaturatingAdd(first_bytes_, bytes);
  Widen();
}

bool PDF_PageReadings::NoteReadingAgain(size_t bytes) {
  bytes_read_ = SaturatingAdd(bytes_read_, bytes);
  return Spend(bytes);
}

// Once refused, the page makes nothing more, whatever it would earn.
bool PDF_PageReadings::Refuse() {
  exhausted_ = true;
  NoteCut();
  return false;
}

// What is refused is not spent, so that the spending never passes the allowance.
bool PDF_PageReadings::Spend(uint64_t units) {
  if (exhausted_ || units > work_allowance_ - std::min(spent_, work_allowance_)) return Refuse();
  spent_ += units;
  return true;
}

// What is drawn counts the object's making, not its bytes: a content that an object shares holds
// no bytes again.
bool PDF_PageReadings::SpendOnObject(size_t parts, size_t bytes, bool earns) {
  // Ten parts and 101 bytes cost 16 + 40 = 56 units drawn and, rounded up, 26 held; if the object
  // earns, the work gains 1024 + 160 = 1184.
  const uint64_t units =
      SaturatingAdd<uint64_t>(kUnitsPerObject, SaturatingMultiply<uint64_t>(parts, kUnitsPerPart));
  const uint64_t held = SaturatingAdd<uint64_t>(bytes, kBytesPerUnit - 1) / kBytesPerUnit;
  // Both sums are checked before either is added, so a refused object leaves no partial charge.
  // NoteDrawn can carry drawn_ past the allowance, and std::min then keeps the unsigned
  // subtraction from wrapping.
  if (exhausted_ || held > allowance_ - std::min(held_, allowance_) ||
      units > allowance_ - std::min(drawn_, allowance_))
    return Refuse();
  held_ += held;
  drawn_ += units;
  if (earns)
    Earn(SaturatingAdd<uint64_t>(kUnitsEarnedPerObject,
                                 SaturatingMultiply<uint64_t>(parts, kUnitsEarnedPerPart)));
  return true;
}

bool PDF_PageReadings::SpendOnObjects(uint64_t units) {
  if (exhausted_ || units > allowance_ - std::min(drawn_, allowance_)) return Refuse();
  drawn_ += units;
  return true;
}

// Inside a reading again, an object earns no more than what the reading has spent and not earned.
void PDF_PageReadings::Earn(uint64_t units) {
  if (reading_ && reading_->again_) {
    // The counters belong to the whole page, so what nested readings spent and earned is included.
    // With 300 spent and 100 earned since this reading began, an object worth 1040 earns 200.
    const uint64_t spent = spent_ - reading_->spent_;
    const uint64_t earned = earned_ - reading_->earned_;
    units = std::min(units, spent > earned ? spent - earned : 0);
  }
  earned_ = SaturatingAdd(earned_, units);
  Widen();
}

PDF_PageReadings::Reading::Reading(PDF_PageReadings& readings, bool again)
    : readings_(readings),
      outer_(readings.reading_),
      again_(again),
      spent_(readings.spent_),
      earned_(readings.earned_) {
  readings.reading_ = this;
}

// A reading that leaves out of turn, as one of a content given up while another went on, is taken
// out of the chain wherever it stands.
PDF_PageReadings::Reading::~Reading() {
  // Walking the links instead of the readings lets one assignment unlink the innermost reading or
  // one further out.
  for (Reading** link = &readings_.reading_; *link; link = &(*link)->outer_) {
    if (*link == this) {
      *link = outer_;
      return;
    }
  }
}

const pdf::ContentRecording* PDF_PageReadings::FindRecording(
    const CPDF_Stream* form, const CPDF_Dictionary* resources) const {
  const FormRecordings* found = forms_.Find(form);
  if (!found) return nullptr;
  for (const auto& recording : *found) {
    // A recording that depends on its resources serves only the very same dictionary, compared by
    // address.
    if (recording &&
        (!recording->depends_on_resources() || recording->resources_used() == resources))
      return recording.get();
  }
  return nullptr;
}

// Only a form whose first reading was recorded, and found to depend on its resources.
bool PDF_PageReadings::MayRecordAgain(const CPDF_Stream* form) const {
  const FormRecordings* found = forms_.Find(form);
  // Slots fill from the front, so an empty last one means there is room for another recording.
  return found && (*found)[0] && (*found)[0]->depends_on_resources() && !found->back();
}

bool PDF_PageReadings::ResizeRecording(size_t old_bytes, size_t new_bytes) {
  // The total changes even when the answer is false, so the caller has to give the bytes back when
  // it drops the recording. After 1 MiB of first readings the room is 4 + 16 = 20 MiB.
  recorded_bytes_ = recorded_bytes_ - old_bytes + new_bytes;
  const uint64_t room = SaturatingAdd<uint64_t>(
      kFreeRecordedBytes, SaturatingMultiply<uint64_t>(kRecordedBytesPerByte, first_bytes_));
  return recorded_bytes_ <= room;
}

void PDF_PageReadings::EndReading(const CPDF_Stream* form,
                                  std::unique_ptr<pdf::ContentRecording> recording) {
  // The entry alone marks the form as read, even when a null recording leaves its slot empty.
  if (FormRecordings* entry = forms_.FindOrInsert(form)) {
    for (auto& slot : *entry) {
      if (!slot) {
        slot = std::move(recording);
        return;
      }
    }
  }
  // No slot took the recording, so it ends with this call and its bytes, already counted, leave
  // the total.
  if (recording) std::ignore = ResizeRecording(recording->held_bytes(), 0);
}

const PDF_ExtGState* PDF_PageReadings::GetExtGState(const CPDF_Dictionary& dictionary,
                                                    CPDF_Document* document) {
  auto* entry = ext_gstates_.FindOrInsert(&dictionary);
  if (!entry) return nullptr;
  // An entry left null by a failed allocation is tried again here.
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
                                 const CPDF_Dictionary* resources, bool may_record,
                                 uint64_t stored_bytes)
    : readings_(readings), form_(form), earning_left_(PDF_PageReadings::EarningOf(stored_bytes)) {
  if (form) {
    replay_ = readings.FindRecording(form, resources);
    first_ = !replay_ && !readings.HasRead(form);
  }
  // This has to follow the choice of first_, since the scope fixes at its start whether earnings
  // are capped.
  scope_.emplace(readings, !first_);
  if (!form) return;
  if (replay_ || !may_record || (!first_ && !readings.MayRecordAgain(form))) return;
  recording_ = std::make_unique<pdf::ContentRecording>();
  if (recording_) recording_->SetResourcesUsed(resources);
}

PDF_FormReading::~PDF_FormReading() {
  if (recording_) DropRecording();
}

// A content cut short is no recording of it.
bool PDF_FormReading::NoteRead(size_t bytes) {
  if (first_) {
    // Content stored in 100 bytes may earn for 3200; a first piece of 4000 earns for those and
    // pays for the other 800.
    const size_t earning = static_cast<size_t>(std::min<uint64_t>(bytes, earning_left_));
    earning_left_ -= earning;
    readings_.NoteFirstReading(earning);
    bytes -= earning;
    if (bytes == 0) return true;
  }
  if (readings_.NoteReadingAgain(bytes)) return true;
  if (recording_) DropRecording();
  return false;
}

void PDF_FormReading::CheckRecording(bool failed) {
  if (!recording_) return;
  const size_t bytes = recording_->held_bytes();
  // The new size is stored before the answer is known, so that DropRecording gives back exactly
  // what the page has counted.
  if (failed || !readings_.ResizeRecording(std::exchange(recorded_bytes_, bytes), bytes))
    DropRecording();
}

void PDF_FormReading::Complete() {
  if (!form_ || (!first_ && !recording_)) return;
  // With first_ cleared and the recording moved out, a second call does nothing. The counted bytes
  // now belong to the page, so the size is forgotten without giving them back.
  first_ = false;
  recorded_bytes_ = 0;
  readings_.EndReading(form_, std::move(recording_));
}

void PDF_FormReading::DropRecording() {
  std::ignore = readings_.ResizeRecording(std::exchange(recorded_bytes_, 0), 0);
  recording_.reset();
}
