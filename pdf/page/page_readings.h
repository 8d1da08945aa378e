// What the content of one page has read, shared by every form that it draws, however deep: the
// operators of each form as its first reading met them, each ExtGState in the form gs applies, and
// the work that drawing forms again has cost.
//
// A form's content is inflated and read once a page. A form drawn again replays its operators, and
// what a replay makes pays for it; the operators that make nothing share an allowance that follows
// the bytes the page has read. A page whose forms make objects, each with up to some twenty
// operators of state, never runs out, however often they are drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/containers/ptr_map.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Stream;
struct PDF_ExtGState;

namespace pdf {
class ContentRecording;
}

class PDF_PageReadings {
 public:
  // The work of a replay, in units of about a hundred instructions: two for an operator, one for
  // each of its operands and more for what an array, a dictionary or a text among them holds; and
  // one for a byte read again.
  static constexpr uint64_t kUnitsPerOperator = 2;
  // Every page may spend this many, and one more for every four bytes it has read for the first
  // time. Replaying a content takes up to about a unit for each of its bytes, so beyond what their
  // objects pay for, the forms of a page may be replayed about a quarter as much as they were read.
  static constexpr uint64_t kFreeUnits = uint64_t{1} << 20;
  static constexpr uint64_t kBytesPerUnit = 4;
  // What each object that a page makes adds, but for form objects: a form draws its objects with a
  // few operators of state each, a path takes one operator for each point, and a text one for each
  // of its strings.
  static constexpr uint64_t kUnitsPerObject = 64;
  static constexpr uint64_t kUnitsPerPart = 4;  // of a path point or a char code

  // The recordings may hold this much, and more for each byte read: they hold each operator with
  // its operands, which take a few times the bytes they were written in.
  static constexpr size_t kFreeRecordedBytes = size_t{4} << 20;
  static constexpr size_t kRecordedBytesPerByte = 16;
  // A form whose reading depends on the resources it is drawn with has a recording for each of
  // up to this many; with others it is read again.
  static constexpr size_t kRecordingsPerForm = 4;

  PDF_PageReadings();
  ~PDF_PageReadings();
  PDF_PageReadings(const PDF_PageReadings&) = delete;
  PDF_PageReadings& operator=(const PDF_PageReadings&) = delete;

  // Content read for the first time on this page, which widens the allowance, and content read
  // again, which spends from it: false once the allowance is spent.
  void NoteFirstReading(size_t bytes);
  [[nodiscard]] bool NoteReadingAgain(size_t bytes);

  // False once the allowance is spent.
  [[nodiscard]] bool Spend(uint64_t units);
  bool IsSpent() const;
  void Earn(size_t parts) { earned_ += kUnitsPerObject + kUnitsPerPart * parts; }

  // Whether the form has been read on this page.
  bool HasRead(const CPDF_Stream* form) const { return forms_.Find(form) != nullptr; }

  // The recording that stands for a reading of the form with these resources, or null.
  const pdf::ContentRecording* FindRecording(const CPDF_Stream* form,
                                             const CPDF_Dictionary* resources) const;
  // Whether a reading of the form again, with resources that no recording serves, may be recorded.
  bool MayRecordAgain(const CPDF_Stream* form) const;

  // A recording that grows must find room among the others; when it cannot, it is dropped, and
  // the room it took is given back with a growth to 0.
  [[nodiscard]] bool GrowRecording(size_t old_bytes, size_t new_bytes);

  // The end of a first reading, with its recording or with none, or of a reading again that was
  // recorded.
  void EndReading(const CPDF_Stream* form, std::unique_ptr<pdf::ContentRecording> recording);

  // Null when memory runs out. Takes the document's lock of the dictionary while it reads it.
  const PDF_ExtGState* GetExtGState(const CPDF_Dictionary& dictionary, CPDF_Document* document);

  // What the page has read and held so far.
  uint64_t bytes_read() const { return bytes_read_; }
  uint64_t units_spent() const { return spent_; }
  size_t recorded_bytes() const { return recorded_bytes_; }
  size_t ext_gstates_read() const { return ext_gstates_read_; }

 private:
  uint64_t allowance_ = kFreeUnits;
  uint64_t earned_ = 0;
  uint64_t spent_ = 0;
  uint64_t first_bytes_ = 0;
  uint64_t bytes_read_ = 0;
  size_t recorded_bytes_ = 0;
  size_t ext_gstates_read_ = 0;
  using FormRecordings = std::array<std::unique_ptr<pdf::ContentRecording>, kRecordingsPerForm>;
  CKV_MapPtrTemplate<const CPDF_Stream*, FormRecordings> forms_;
  CKV_MapPtrTemplate<const CPDF_Dictionary*, std::unique_ptr<PDF_ExtGState>> ext_gstates_;
};

// One reading of a content on a page: of the page's own, once; of a form that it draws, a replay of
// the form's recording, or its first reading, which records it, or a reading once more where no
// recording serves, which records it too when the form reads as its resources say.
class PDF_FormReading {
 public:
  // `form` is null for a content that no Do drew. The recording is left out when `may_record` is
  // false.
  PDF_FormReading(PDF_PageReadings& readings, const CPDF_Stream* form,
                  const CPDF_Dictionary* resources, bool may_record);
  ~PDF_FormReading();

  const pdf::ContentRecording* replay() const { return replay_; }
  pdf::ContentRecording* recording() const { return recording_.get(); }

  // Whether the content may be read: a reading again needs some allowance left, since inflating
  // costs as much as reading.
  bool MayRead() const { return first_ || !readings_.IsSpent(); }

  // After each piece of the content that has been read, before it is parsed. False once the page's
  // allowance is spent: the content then ends there, and its recording is dropped.
  [[nodiscard]] bool NoteRead(size_t bytes);

  // The recording may stop, because the parser dropped it or the page has no room for it.
  void CheckRecording(bool failed);

  // The whole content has been parsed (or stopped), so the recording is complete; or its reading
  // failed, and it is not kept.
  void Complete();
  void Fail() {
    DropRecording();
    Complete();
  }

 private:
  void DropRecording();

  PDF_PageReadings& readings_;
  const CPDF_Stream* const form_;
  const pdf::ContentRecording* replay_ = nullptr;
  bool first_ = true;
  std::unique_ptr<pdf::ContentRecording> recording_;
  size_t recorded_bytes_ = 0;
};
