// What the content of one page has read, shared by every form that it draws, however deep: the
// operators of each form as its first reading met them, each ExtGState in the form gs applies, and
// the page's allowance, from which everything that a page does and makes is paid.
//
// A form's content is inflated and read once a page. A form drawn again replays its operators, or
// shares what an earlier draw made. The allowance has two sides. The work of reading and running
// operators draws on a small base, widened by the bytes that the page reads for the first time, up
// to a multiple of the bytes that the file stores for them, and by the objects that the page makes:
// so work that makes nothing is bounded by the file's bytes, and work that makes something is
// bounded by what it makes. What the objects are, what they hold and what a shared content shows
// again, is bounded apart by a larger base, widened by the bytes read for the first time too: so
// what a small page makes is bounded, however often its forms draw each other.
//
// An object that a content makes earns for the work that made it. A replay, or a reading again,
// earns at most what it has spent: it makes no room for other work, or forms that draw forms would
// pay for themselves. What a shared content shows again, and the copies of a flattened draw, earn
// nothing.
//
// A maker of page objects spends before it keeps one: SpendOnObject, or Spend with what it does
// (an operator, a byte read again, a glyph procedure run). Once Spend answers false the allowance
// is spent: the maker keeps nothing more and stops its content, which then counts as cut (NoteCut
// is done by Spend). Work given up for want of memory is noted with NoteFailure, and a content
// during which a request for memory of its thread failed ends as failed too, rather than as a part
// that looks whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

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
  // A unit is the work of about forty instructions, or what an object holds in kBytesPerUnit
  // bytes. The base of the objects' side admits at most 256 MiB of objects, by what they hold,
  // and bounds, by the units that make and show them, how often a walk of the page's objects
  // meets the same ones again. Pages far denser than real ones stay below it: a million glyphs
  // drawn by forms that draw forms 100 times in 3 levels show 54 percent of it as objects, and hold
  // 54 flattened; a million text objects of one content hold 36 to 53, two million glyphs in a
  // million texts of two 59.
  static constexpr uint64_t kBaseUnits = uint64_t{1} << 26;
  // The base of the work, which is all that work that makes nothing may spend, with the bytes
  // that a small file stores: a page of one operator repeated, of 17 KB to 280 KB of Flate,
  // ends in 1.7 G to 2.6 G instructions, the whole probe included.
  static constexpr uint64_t kWorkBaseUnits = uint64_t{3} << 24;
  // An object that a content makes widens the work by kUnitsEarnedPerObject, and by
  // kUnitsEarnedPerPart more for each of its parts (the elements of a TJ, or the operators that
  // add a path's points). Dense pages spend 14 to 205 units for each object they make: a million
  // text objects of one content, packed 340 times, 158; a million TJ of two glyphs, 204; a million
  // glyphs in one TJ, 40 for each glyph; a form of 100 text objects drawn 10,000 times under as
  // many colours, 14, its replays paying for themselves. A glyph that sets a whole state of its
  // own, in a marked-content span, spends 536 with 20 operators and 676 with 29; at 256 a million
  // of the first were cut. What an object earns is work that a hostile file may buy with each
  // object, up to the bound of what objects hold: so that costs at most about 40,000
  // instructions for each object it makes.
  static constexpr uint64_t kUnitsEarnedPerObject = 1024;
  static constexpr uint64_t kUnitsEarnedPerPart = 16;
  // Each side widens by a unit for every byte that the page reads for the first time, which is
  // about what reading it costs.
  static constexpr uint64_t kUnitsPerByte = 1;
  // A content earns for at most this many bytes of its data for each byte that the file stores
  // of it; the bytes that its filters make past that are paid for as bytes read again. Content
  // streams of real producers inflate 1 to 12 times (those of TeX the most, at 12), so this keeps
  // them well below it, while Flate, which can inflate 1,032 times, earns no more than 32.
  static constexpr uint64_t kEarningBytesPerStoredByte = 32;
  // What an operator costs besides its bytes, read or replayed, is its own (in the interpreter's
  // table); a replayed operator pays one unit more for each of its operands, and more for what an
  // array, a dictionary or a text among them holds. An inline image replayed shares its image,
  // and pays this.
  static constexpr uint64_t kUnitsPerOperator = 2;
  // A pattern or shading found by its name, besides its operator: finding it among the
  // resources and in the document's cache, and taking a use of it, is the work of about 2,500
  // instructions, far beyond the few bytes that name it.
  static constexpr uint64_t kUnitsPerPatternFound = 64;
  // An element of an array or a dictionary of a content, held until its operator runs: an
  // object of about 56 bytes, read in about 800 instructions, whatever the few bytes it is
  // written in.
  static constexpr uint64_t kUnitsPerElement = 16;
  // A page object that is made or shown again, on the objects' side, and kUnitsPerPart more for
  // each of its parts (a path point or a char code). What the object holds and no object before
  // it holds is counted apart on that side, a unit for each kBytesPerUnit bytes. Memory and the
  // objects walked are bounded each by itself: were both paid from one count, a valid page dense
  // in both would be cut with neither near its bound.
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

  // A smaller base serves tests; the work's base keeps its share of it.
  explicit PDF_PageReadings(uint64_t base_units = kBaseUnits);
  ~PDF_PageReadings();
  PDF_PageReadings(const PDF_PageReadings&) = delete;
  PDF_PageReadings& operator=(const PDF_PageReadings&) = delete;

  // Content read for the first time on this page, which widens both sides, and content read
  // again, which spends from the work: false once the allowance is spent.
  void NoteFirstReading(size_t bytes);
  // The most that a first reading of content that the file stores in `stored_bytes` earns.
  static uint64_t EarningOf(uint64_t stored_bytes) {
    return SaturatingMultiply(stored_bytes, kEarningBytesPerStoredByte);
  }
  [[nodiscard]] bool NoteReadingAgain(size_t bytes);

  // Work: false, and the page counts as cut, once the allowance is spent.
  [[nodiscard]] bool Spend(uint64_t units);
  // An object of `parts` that holds `bytes` of its own, which the page makes. Refused when what
  // it costs or holds passes what is left of the objects' side, which then counts as spent. An
  // object that `earns` widens the work.
  [[nodiscard]] bool SpendOnObject(size_t parts, size_t bytes, bool earns = true);
  // Objects that the page holds, made or shared, in units. A form drawn again that shares what an
  // earlier draw made pays for those objects again, since whoever walks the page's objects meets
  // them again: what drawn() grew by while the earlier draw made them. They earn nothing.
  [[nodiscard]] bool SpendOnObjects(uint64_t units);
  // Objects paid for with Spend before they were known to be held.
  void NoteDrawn(uint64_t units) { drawn_ = SaturatingAdd(drawn_, units); }
  bool IsSpent() const { return exhausted_ || spent_ >= work_allowance_; }

  // A reading of a content, from its start to its end. What the objects of a reading that is not
  // the content's first on the page earn is at most what the reading, with those inside it, has
  // spent and not yet earned. Readings nest, and each leaves before the one that it is inside.
  class Reading {
   public:
    Reading(PDF_PageReadings& readings, bool again);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    friend class PDF_PageReadings;
    PDF_PageReadings& readings_;
    Reading* outer_;
    const bool again_;
    const uint64_t spent_;
    const uint64_t earned_;
  };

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

  // What the page has read, spent and held so far.
  uint64_t bytes_read() const { return bytes_read_; }
  // The work spent, and what objects earned for it.
  uint64_t units_spent() const { return spent_; }
  uint64_t units_earned() const { return earned_; }
  // What the objects that the page has made hold, in units of kBytesPerUnit bytes.
  uint64_t units_held() const { return held_; }
  // What the objects that the page has made or shared have spent.
  uint64_t drawn() const { return drawn_; }
  size_t recorded_bytes() const { return recorded_bytes_; }
  size_t ext_gstates_read() const { return ext_gstates_read_; }

 private:
  bool Refuse();
  void Earn(uint64_t units);
  void Widen();

  const uint64_t base_units_;
  const uint64_t work_base_units_;
  uint64_t allowance_;
  uint64_t work_allowance_;
  uint64_t spent_ = 0;
  uint64_t earned_ = 0;
  uint64_t held_ = 0;
  uint64_t drawn_ = 0;
  bool exhausted_ = false;
  Reading* reading_ = nullptr;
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
  std::optional<PDF_PageReadings::Reading> scope_;
  std::unique_ptr<pdf::ContentRecording> recording_;
  size_t recorded_bytes_ = 0;
};
