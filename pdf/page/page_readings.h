// What the content of one page has read, shared by every form that it draws, however deep: the
// operators of each form as its first reading met them, each ExtGState in the form gs applies, and
// the page's one allowance, from which everything that a page makes or does again is paid.
//
// A form's content is inflated and read once a page. A form drawn again replays its operators, or
// shares what an earlier draw made. The allowance is a base and a share of every byte the page
// reads for the first time, up to a multiple of the bytes that the file stores for it; so what a
// page makes follows the file's bytes, not what a filter makes of them, and what a small page
// makes is bounded, however often its forms draw each other.
//
// A maker of page objects spends before it keeps one: SpendOnObject, or Spend with what it does
// again (a replayed operator, a byte read again, a glyph procedure run). Once Spend answers false
// the allowance is spent: the maker keeps nothing more and stops its content, which then counts as
// cut (NoteCut is done by Spend). Work given up for want of memory is noted with NoteFailure, and
// a content during which a request for memory of its thread failed ends as failed too, rather
// than as a part that looks whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/containers/ptr_map.h"
#include "core/numeric.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Stream;
struct PDF_ExtGState;

namespace pdf {
class ContentRecording;
}

class PDF_PageReadings {
 public:
  // A unit is the work of about forty instructions. A page may spend the base, and one unit more
  // for every byte that it reads for the first time, which is about what reading it costs. The
  // base is above what pages far denser than real ones spend: a million glyphs drawn by forms that
  // draw forms 100 times in 3 levels spend 54 percent of it, or 30 flattened, whose objects then
  // hold 54; a form of 100 glyphs, each a text object of its own, drawn 10,000 times under as many
  // colours, 34 percent, or 33 flattened, holding 54; a million text objects of a content packed
  // 340 times, 82 percent, holding 51.
  static constexpr uint64_t kBaseUnits = uint64_t{1} << 26;
  static constexpr uint64_t kUnitsPerByte = 1;
  // A content earns for at most this many bytes of its data for each byte that the file stores
  // of it; the bytes that its filters make past that are paid for as bytes read again. Content
  // streams of real producers inflate 1 to 12 times (those of TeX the most, at 12), so this keeps
  // them well below it, while Flate, which can inflate 1,032 times, earns no more than 32.
  static constexpr uint64_t kEarningBytesPerStoredByte = 32;
  // A replayed operator: two units, one for each of its operands and more for what an array, a
  // dictionary or a text among them holds.
  static constexpr uint64_t kUnitsPerOperator = 2;
  // A pattern or shading found by its name, besides its operator: finding it among the
  // resources and in the document's cache, and taking a use of it, is the work of about 2,500
  // instructions, far beyond the few bytes that name it.
  static constexpr uint64_t kUnitsPerPatternFound = 64;
  // An element of an array or a dictionary of a content, held until its operator runs: an
  // object of about 56 bytes, read in about 800 instructions, whatever the few bytes it is
  // written in.
  static constexpr uint64_t kUnitsPerElement = 16;
  // A page object that is made, and kUnitsPerPart more for each of its parts (a path point or a
  // char code), which takes a few hundred instructions to place. What the object holds and no
  // object before it holds is counted apart, a unit for each kBytesPerUnit bytes, against an
  // allowance of the same size, so that the base admits at most 256 MiB of objects. Memory and
  // work are bounded each by itself: were the bytes held paid from the work, a valid page dense in
  // both would be cut with neither near its bound.
  static constexpr uint64_t kUnitsPerObject = 16;
  static constexpr uint64_t kUnitsPerPart = 4;
  static constexpr uint64_t kBytesPerUnit = 4;
  // A form that is drawn, besides the form object it may leave: an interpreter for it, and a
  // content of its own when it is drawn as an object and shares none that an earlier draw made,
  // which is held while the page lasts.
  static constexpr uint64_t kUnitsPerForm = 16;
  static constexpr uint64_t kUnitsPerContent = 512;

  // The recordings may hold this much, and more for each byte read: they hold each operator with
  // its operands, which take a few times the bytes they were written in.
  static constexpr size_t kFreeRecordedBytes = size_t{4} << 20;
  static constexpr size_t kRecordedBytesPerByte = 16;
  // A form whose reading depends on the resources it is drawn with has a recording for each of
  // up to this many; with others it is read again.
  static constexpr size_t kRecordingsPerForm = 4;

  // A smaller base serves tests.
  explicit PDF_PageReadings(uint64_t base_units = kBaseUnits);
  ~PDF_PageReadings();
  PDF_PageReadings(const PDF_PageReadings&) = delete;
  PDF_PageReadings& operator=(const PDF_PageReadings&) = delete;

  // Content read for the first time on this page, which widens the allowance, and content read
  // again, which spends from it: false once the allowance is spent.
  void NoteFirstReading(size_t bytes);
  // The most that a first reading of content that the file stores in `stored_bytes` earns.
  static uint64_t EarningOf(uint64_t stored_bytes) {
    return SaturatingMultiply(stored_bytes, kEarningBytesPerStoredByte);
  }
  [[nodiscard]] bool NoteReadingAgain(size_t bytes);

  // False, and the page counts as cut, once the allowance is spent.
  [[nodiscard]] bool Spend(uint64_t units);
  // An object of `parts` that holds `bytes` of its own. Refused when either its work or its bytes
  // pass what is left of the allowance, which then counts as spent.
  [[nodiscard]] bool SpendOnObject(size_t parts, size_t bytes);
  // Objects that the page holds, made or shared, in units. A form drawn again that shares what an
  // earlier draw made pays for those objects again, since whoever walks the page's objects meets
  // them again: what drawn() grew by while the earlier draw made them.
  [[nodiscard]] bool SpendOnObjects(uint64_t units);
  // Objects paid for with Spend before they were known to be held.
  void NoteDrawn(uint64_t units) { drawn_ = SaturatingAdd(drawn_, units); }
  bool IsSpent() const { return spent_ >= allowance_; }

  // Content left out because a bound was met, and work given up because memory ran out. Each
  // content that the page draws tells from these whether its own part was whole.
  void NoteCut() { ++cuts_; }
  void NoteFailure() { ++failures_; }
  uint64_t cuts() const { return cuts_; }
  uint64_t failures() const { return failures_; }

  // Whether the form has been read on this page.
  bool HasRead(const CPDF_Stream* form) const { return forms_.Find(form) != nullptr; }

  // The recording that stands for a reading of the form with these resources, or null.
  const pdf::ContentRecording* FindRecording(const CPDF_Stream* form,
                                             const CPDF_Dictionary* resources) const;
  // Whether a reading of the form again, with resources that no recording serves, may be recorded.
  bool MayRecordAgain(const CPDF_Stream* form) const;

  // A recording that changes its size from `old_bytes` to `new_bytes`, which is 0 when it is
  // dropped. False when the recordings together no longer fit in the room that the page's bytes
  // give them: the caller then drops it.
  [[nodiscard]] bool ResizeRecording(size_t old_bytes, size_t new_bytes);

  // The end of a first reading, with its recording or with none, or of a reading again that was
  // recorded.
  void EndReading(const CPDF_Stream* form, std::unique_ptr<pdf::ContentRecording> recording);

  // Null when memory runs out. Takes the document's lock of the dictionary while it reads it.
  const PDF_ExtGState* GetExtGState(const CPDF_Dictionary& dictionary, CPDF_Document* document);

  // What the page has read and held so far.
  uint64_t bytes_read() const { return bytes_read_; }
  uint64_t units_spent() const { return spent_; }
  // What the objects that the page has made hold, in units of kBytesPerUnit bytes.
  uint64_t units_held() const { return held_; }
  // What the objects that the page has made or shared have spent.
  uint64_t drawn() const { return drawn_; }
  size_t recorded_bytes() const { return recorded_bytes_; }
  size_t ext_gstates_read() const { return ext_gstates_read_; }

 private:
  const uint64_t base_units_;
  uint64_t allowance_;
  uint64_t spent_ = 0;
  uint64_t held_ = 0;
  uint64_t drawn_ = 0;
  uint64_t cuts_ = 0;
  uint64_t failures_ = 0;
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
  // false. `stored_bytes` is what the file holds of the content, which sets what its first reading
  // earns.
  PDF_FormReading(PDF_PageReadings& readings, const CPDF_Stream* form,
                  const CPDF_Dictionary* resources, bool may_record, uint64_t stored_bytes);
  ~PDF_FormReading();

  const pdf::ContentRecording* replay() const { return replay_; }
  pdf::ContentRecording* recording() const { return recording_.get(); }

  // Whether the content may be read: a reading again needs some allowance left, since inflating
  // costs as much as reading.
  bool MayRead() const { return first_ || !readings_.IsSpent(); }

  // After each piece of the content that has been read, before it is parsed. A first reading
  // earns for the piece as far as its content may still earn, and pays for the rest as a reading
  // again does. False once the page's allowance is spent: the content then ends there, and its
  // recording is dropped.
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
  uint64_t earning_left_;
  std::unique_ptr<pdf::ContentRecording> recording_;
  size_t recorded_bytes_ = 0;
};
