// Drives the interpreter over the stream of a form content, a chunk at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/memory/heap_array.h"
#include "pdf/page/form_content.h"
#include "pdf/page/form_recursion_set.h"

class CPDF_StreamContentParser;
class CPDF_StreamFilter;

class CPDF_ContentParser : public CKV_Object {
 public:
  static constexpr size_t kChunkSize = 20480;

  CPDF_ContentParser();
  ~CPDF_ContentParser();

  PDF_ParseStatus status() const { return status_; }

  // The arguments are those of CPDF_FormContent::StartParse.
  void Start(CPDF_FormContent& holder, const CPDF_ParseState* state,
             const CKV_Matrix* parent_matrix, CPDF_Type3Glyph* glyph,
             const CPDF_ParseOptions* options, int32_t level, PDF_FormRecursionSet* running_forms);

  // Runs until the content ends, the holder has `object_limit` objects, or `pause` asks between two
  // chunks.
  void Continue(IKV_Pause* pause, int32_t object_limit = kNoObjectLimit);

  void Clear() { End(PDF_ParseStatus::kNotParsed); }

 private:
  void ParseChunk(int32_t object_limit);
  void CheckRecording();
  void Replay();
  void EndContent();
  void End(PDF_ParseStatus status);
  bool MetOutOfMemory() const;

  PDF_ParseStatus status_ = PDF_ParseStatus::kNotParsed;
  CPDF_FormContent* holder_ = nullptr;
  CPDF_Type3Glyph* glyph_ = nullptr;
  PDF_FormRecursionSet own_running_forms_;
  PDF_PageReadings* readings_ = nullptr;
  uint64_t cuts_before_ = 0;  // of the page, when this content started
  uint64_t failures_before_ = 0;
  // The failed requests for memory of the thread that runs this content, when its current call
  // began, and whether an earlier call met one: a content may be continued on another thread,
  // and what other work meets between the calls is not its own.
  uint64_t out_of_memory_before_ = 0;
  bool out_of_memory_ = false;
  std::optional<PDF_FormReading> reading_;
  std::unique_ptr<CPDF_StreamContentParser> interpreter_;
  std::unique_ptr<CPDF_StreamFilter> reader_;
  HeapArray<uint8_t> chunk_;
};
