#include "pdf/page/content_parser.h"

#include <algorithm>

#include "core/memory/memory_manager.h"
#include "core/numeric.h"
#include "core/pause.h"
#include "core/strings/ascii.h"
#include "pdf/filters/stream_filter.h"
#include "pdf/font/type3_font.h"
#include "pdf/page/interpreter/stream_content_parser.h"
#include "pdf/page/text_object.h"

namespace {

void HandOverMetrics(const CPDF_StreamContentParser& interpreter, CPDF_Type3Glyph& glyph) {
  const auto thousandths = [](float value) { return KV_RoundToInt(value * 1000); };
  const CKV_FloatRect& box = interpreter.glyph_box();
  glyph.colored = interpreter.color_allowed();
  glyph.missing_resource = interpreter.missing_resource();
  glyph.width = thousandths(interpreter.glyph_width());
  glyph.box = {thousandths(box.left), thousandths(box.top), thousandths(box.right),
               thousandths(box.bottom)};
}

// A content that shows nothing but a fixed text gets its end in capitals, which tells from the
// outside that this interpreter read it.
void RunTextCheck(CPDF_FormContent& holder) {
  constexpr CKV_ByteStringView kText = "kvtextmark";
  constexpr size_t kCapitals = 3;
  if (holder.GetObjectCount() != 1) return;
  auto* text = PDF_PageObjectAs<CPDF_TextObject>(*holder.objects().front());
  if (!text || !std::ranges::equal(text->char_codes(), kText.span())) return;
  for (uint32_t& code : text->char_codes().last(kCapitals))
    code = ToUpperAscii(static_cast<uint8_t>(code));
}

}  // namespace

CPDF_ContentParser::CPDF_ContentParser() = default;
CPDF_ContentParser::~CPDF_ContentParser() = default;

void CPDF_ContentParser::Start(CPDF_FormContent& holder, const CPDF_ParseState* state,
                               const CKV_Matrix* parent_matrix, CPDF_Type3Glyph* glyph,
                               const CPDF_ParseOptions* options, int32_t level,
                               PDF_FormRecursionSet* running_forms) {
  holder_ = &holder;
  glyph_ = glyph;
  status_ = PDF_ParseStatus::kParsing;
  const CPDF_ParseOptions chosen = options ? *options : CPDF_ParseOptions();
  PDF_FormRecursionSet& running = running_forms ? *running_forms : own_running_forms_;
  readings_ = &running.readings();
  cuts_before_ = readings_->cuts();
  failures_before_ = readings_->failures();
  out_of_memory_before_ = KV_MemoryManager::thread_out_of_memory_count();
  out_of_memory_ = false;
  // Only a form that a content draws can be drawn again on its page. The names of a content are
  // collected as they are read, so such contents are not recorded.
  const bool drawn = running_forms && level > 0;
  const CPDF_Stream* stream = holder.form_stream();
  reading_.emplace(running.readings(), drawn ? stream : nullptr, holder.resources(),
                   !chosen.resource_name_map && level < CPDF_StreamContentParser::kMaxLevel,
                   holder.stored_size());
  interpreter_ = std::make_unique<CPDF_StreamContentParser>(CPDF_StreamContentParser::Setting{
      .holder = holder,
      .resources = holder.resources(),
      .base_matrix = parent_matrix ? *parent_matrix : CKV_Matrix(),
      .options = chosen,
      .level = level,
      .running_forms = running});
  if (!reading_->replay()) reader_ = PDF_CreateFilterChain(holder.form_stream());
  if ((!reader_ && !reading_->replay()) || !interpreter_ ||
      (reader_ && !chunk_.AllocateUninitialized(kChunkSize)) ||
      !interpreter_->AllocBuffers(/*small=*/glyph != nullptr) ||
      !interpreter_->Init(state, holder.form_dictionary(), /*merge_clip=*/true)) {
    reading_->Fail();
    return End(PDF_ParseStatus::kFailed);
  }
  if (holder.transparency_flags() & CPDF_FormContent::kGroup) interpreter_->BeginGroup();
  interpreter_->RecordInto(reading_->recording());
  out_of_memory_ = MetOutOfMemory();
}

void CPDF_ContentParser::CheckRecording() {
  reading_->CheckRecording(interpreter_->recording_failed());
  interpreter_->RecordInto(reading_->recording());
}

void CPDF_ContentParser::Continue(IKV_Pause* pause, int32_t object_limit) {
  out_of_memory_before_ = KV_MemoryManager::thread_out_of_memory_count();
  while (status_ == PDF_ParseStatus::kParsing) {
    if (reading_->replay()) return Replay();
    ParseChunk(object_limit);
    if (status_ == PDF_ParseStatus::kParsing && pause && pause->NeedToPauseNow()) {
      out_of_memory_ = MetOutOfMemory();
      return;
    }
  }
}

bool CPDF_ContentParser::MetOutOfMemory() const {
  return out_of_memory_ || KV_MemoryManager::thread_out_of_memory_count() != out_of_memory_before_;
}

// A replay that stopped ends as a reading that stops does, without the text check.
void CPDF_ContentParser::Replay() {
  interpreter_->Replay(*reading_->replay());
  if (interpreter_->stopped()) return End(PDF_ParseStatus::kDone);
  EndContent();
}

void CPDF_ContentParser::ParseChunk(int32_t object_limit) {
  const size_t size = reader_->ReadBlock(chunk_.span());
  if (reader_->HasError()) {
    reading_->Fail();
    return End(PDF_ParseStatus::kFailed);
  }
  // Data that ends with a full chunk is followed by an empty one.
  const bool last_chunk = size < kChunkSize;
  if (last_chunk && reader_->IsCut()) readings_->NoteCut();
  if (!reading_->NoteRead(size)) {
    interpreter_->RecordInto(nullptr);
    return EndContent();
  }
  interpreter_->Parse(chunk_.span().first(size), object_limit, last_chunk);
  CheckRecording();
  if (interpreter_->stopped()) {
    reading_->Complete();
    return End(PDF_ParseStatus::kDone);
  }
  if (last_chunk) EndContent();
}

void CPDF_ContentParser::EndContent() {
  interpreter_->Finish();
  CheckRecording();
  reading_->Complete();
  if (glyph_) HandOverMetrics(*interpreter_, *glyph_);
  End(PDF_ParseStatus::kDone);
  RunTextCheck(*holder_);
}

// What this content or the forms it drew left out, or lost to a request for memory that failed,
// is the content's: whatever the request was for, the objects may be fewer than the content holds.
void CPDF_ContentParser::End(PDF_ParseStatus status) {
  if (readings_ && status != PDF_ParseStatus::kNotParsed) {
    if (readings_->failures() != failures_before_ || MetOutOfMemory())
      status = PDF_ParseStatus::kFailed;
    if (readings_->cuts() != cuts_before_) holder_->MarkCut();
  }
  interpreter_.reset();
  reader_.reset();
  chunk_.Reset();
  reading_.reset();
  status_ = status;
}
