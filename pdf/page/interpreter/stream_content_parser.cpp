#include "pdf/page/interpreter/stream_content_parser.h"

#include <optional>
#include <utility>

#include "core/numeric.h"
#include "pdf/document.h"
#include "pdf/page/page_objects.h"
#include "pdf/parser.h"

namespace {

// A record equal to the page's last of its kind gives way to that one, in the object and in the
// state that it came from, when one is given; one that differs becomes the last, and true.
template <typename Ref>
bool ShareRecord(Ref& held, Ref* current, Ref& last) {
  if (!held || held.get() == last.get()) return false;
  if (!last || !(*held == *last)) {
    last = held;
    return true;
  }
  if (current && current->get() == held.get()) *current = last;
  held = last;
  return false;
}

// Whether the record is not the page's last of its kind, which it then becomes.
template <typename Ref>
bool TakesNewRecord(const Ref& held, Ref& last) {
  if (!held || held.get() == last.get()) return false;
  last = held;
  return true;
}

}  // namespace

CPDF_StreamContentParser::CPDF_StreamContentParser(const Setting& setting)
    : holder_(setting.holder),
      resources_(setting.resources),
      base_matrix_(setting.base_matrix),
      options_(setting.options),
      level_(setting.level),
      running_forms_(setting.running_forms),
      syntax_(operands_, containers_,
              options_.resource_name_map ? &holder_.resource_names() : nullptr) {}

CPDF_StreamContentParser::~CPDF_StreamContentParser() = default;

bool CPDF_StreamContentParser::AllocBuffers(bool small) {
  return syntax_.ReserveString(small ? 256 : 1024);
}

bool CPDF_StreamContentParser::Init(const CPDF_ParseState* state, const CPDF_Dictionary* form,
                                    bool merge_clip) {
  if (state) state_.Copy(*state);
  if (!state_.CreateMissingStates()) return false;
  if (form) state_.ctm.Concat(form->GetMatrix("Matrix"), /*prepend=*/true);
  state_.parent_matrix = state_.ctm;

  const CPDF_Array* box = form ? form->GetArray("BBox") : nullptr;
  if (!box) return true;
  clip_box_ = box->GetRect();
  CPDF_PathRef outline = PDF_NewRectPath(clip_box_, ObjectMatrix());
  if (!outline) return false;
  state_.clip_path.AppendPath(std::move(outline), PDF_FillType::kNonZero, merge_clip);
  state_.ctm.TransformRect(clip_box_);
  return true;
}

void CPDF_StreamContentParser::BeginGroup() {
  CPDF_GeneralStateData* general = state_.general_state.GetModify();
  if (!general) return;
  general->SetBlendMode("Normal");
  general->stroke_alpha = general->fill_alpha = 1;
  general->soft_mask = nullptr;
}

void CPDF_StreamContentParser::Parse(std::span<const uint8_t> data, int32_t object_limit,
                                     bool last_chunk) {
  if (level_ >= kMaxLevel) return;
  object_limit_ = object_limit;
  Interpret(data);
  // What an inline image hands back may hold another such image.
  while (last_chunk && inline_data_) {
    const HeapArray<uint8_t> trailer = inline_data_->TakeBackTrailer();
    if (trailer.empty()) break;
    reading_trailer_ = true;
    Interpret(trailer.span());
    reading_trailer_ = false;
  }
}

void CPDF_StreamContentParser::Interpret(std::span<const uint8_t> data) {
  while (!data.empty() && !stopped_) {
    if (inline_data_) {
      if (reading_trailer_) inline_data_->TakeJpegBeforeTrailer(data);
      if (inline_data_->Read(data)) FinishInlineImage();
    } else if (inline_stage_ == InlineStage::kScanning) {
      ScanInlineDictionary(data);
    } else {
      RunKeyword(syntax_.ReadToOperator(data));
      PayForElements();
    }
  }
}

// Arrays and dictionaries pay for their elements as they are read, so that one left open to hold
// a content's elements until the end stops at the allowance; and operands pay as they are read,
// so that those that no operator takes cost what they do.
void CPDF_StreamContentParser::PayForElements() {
  const pdf::ContainerStack::Added added = containers_.TakeAdded();
  const uint64_t units = SaturatingAdd(
      SaturatingMultiply<uint64_t>(added.elements, PDF_PageReadings::kUnitsPerElement),
      SaturatingAdd(SaturatingMultiply<uint64_t>(added.objects, kUnitsPerOperandObject),
                    SaturatingMultiply<uint64_t>(added.names, kUnitsPerOperandName)));
  if (units != 0 && !running_forms_.readings().Spend(units)) stopped_ = true;
}

void CPDF_StreamContentParser::Finish() {
  RunKeyword(syntax_.Finish());
  if (inline_data_ && inline_data_->CanEndHere()) FinishInlineImage();
  inline_data_.reset();
  inline_stage_ = InlineStage::kNone;
}

// Every keyword read pays for its work, whether it makes anything or not.
void CPDF_StreamContentParser::RunKeyword(CKV_ByteStringView keyword) {
  if (keyword.IsEmpty()) return;
  const std::optional<uint8_t> index = FindOperator(keyword);
  if (!running_forms_.readings().Spend(index ? UnitsOf(*index) : kUnitsPerKeyword)) {
    stopped_ = true;
    operands_.ClearOperands();
    return;
  }
  if (index) {
    // Tf and Tj take from an array that was left open, which a recording could not repeat.
    if (recording_ && !containers_.empty()) FailRecording();
    RunOperator(*index);
    if (recording_ && IsRecorded(*index)) Record(*index);
  }
  operands_.ClearOperands();
}

void CPDF_StreamContentParser::Record(uint8_t index) {
  if (!operands_.Record(*recording_, ObjectOperandsOf(index), index)) FailRecording();
}

void CPDF_StreamContentParser::FailRecording() {
  recording_ = nullptr;
  recording_failed_ = true;
}

void CPDF_StreamContentParser::Replay(const pdf::ContentRecording& recording) {
  if (level_ >= kMaxLevel) return;
  PDF_PageReadings& readings = running_forms_.readings();
  std::span<const pdf::SavedOperand> operands = recording.operands();
  for (const pdf::ContentRecording::Operation& operation : recording.operations()) {
    if (stopped_) return;
    const auto own = operands.first(operation.operand_count);
    operands = operands.subspan(operation.operand_count);
    if (operation.code == pdf::ContentRecording::kInlineImage) {
      // The image is shared, not copied, so its data costs nothing again.
      stopped_ = !readings.Spend(PDF_PageReadings::kUnitsPerOperator);
      if (!stopped_) AddImageObject(PDF_ImageHandle(recording.image(own[0].value)));
      continue;
    }
    uint64_t units = UnitsOf(operation.code) + own.size();
    for (const pdf::SavedOperand& operand : own) {
      if (operand.kind == pdf::SavedOperand::Kind::kObject)
        units += recording.object_units(operand.value);
    }
    stopped_ = !readings.Spend(units);
    if (stopped_) return;
    operands_.Replay(recording, own);
    RunOperator(operation.code);
    operands_.ClearOperands();
  }
}

// Where the count is wrong, the content has lost its way, and nothing that follows is trusted.
bool CPDF_StreamContentParser::ExpectOperands(size_t count) {
  if (operands_.size() != count) stopped_ = true;
  return !stopped_;
}

CKV_Matrix CPDF_StreamContentParser::ObjectMatrix() const {
  CKV_Matrix matrix;
  matrix.SetProduct(state_.ctm, base_matrix_);
  return matrix;
}

void CPDF_StreamContentParser::SetGraphicStates(CPDF_GraphicsObject& object,
                                                StateChoice choice) const {
  object.general_state = state_.general_state;
  object.clip_path = state_.clip_path;
  object.marks = marks_;
  if (choice.color) object.color_state = state_.color_state;
  if (choice.text) object.text_state = state_.text_state;
  if (choice.graph) object.graph_state = state_.graph_state;
}

size_t CPDF_StreamContentParser::PartsOf(const CPDF_GraphicsObject& object) {
  if (const auto* text = PDF_PageObjectAs<CPDF_TextObject>(object))
    return text->char_codes().size();
  const auto* path = PDF_PageObjectAs<CPDF_PathObject>(object);
  return path && path->path ? static_cast<size_t>(path->path->point_count()) : 0;
}

size_t CPDF_StreamContentParser::OwnBytesOf(const CPDF_GraphicsObject& object, bool copy) {
  switch (object.type()) {
    case PDF_PageObjectType::kText: {
      const size_t codes = static_cast<const CPDF_TextObject&>(object).char_codes().size();
      return sizeof(CPDF_TextObject) + (codes > 1 ? codes * (sizeof(uint32_t) + sizeof(float)) : 0);
    }
    case PDF_PageObjectType::kPath: {
      const CPDF_PathRef& path = static_cast<const CPDF_PathObject&>(object).path;
      return sizeof(CPDF_PathObject) + (path && !copy ? PDF_BytesOf(*path) : 0);
    }
    case PDF_PageObjectType::kImage: {
      // An inline image that the object alone holds holds its data, its dictionary and itself.
      const auto& image = static_cast<const CPDF_ImageObject&>(object);
      const CPDF_Image* own = image.owns_image() ? image.image() : nullptr;
      return sizeof(CPDF_ImageObject) + (own && own->is_inline() && own->stream()
                                             ? kBytesOfInlineImage + own->stream()->raw_size()
                                             : 0);
    }
    case PDF_PageObjectType::kShading: return sizeof(CPDF_ShadingObject);
    case PDF_PageObjectType::kForm: return sizeof(CPDF_FormObject);
    case PDF_PageObjectType::kEmpty: return sizeof(CPDF_EmptyObject);
  }
  return 0;
}

size_t CPDF_StreamContentParser::TakeRecords(CPDF_GraphicsObject& object, bool copy) {
  CPDF_GraphicStates& last = running_forms_.last_states();
  size_t bytes = OwnBytesOf(object, copy);
  if (ShareRecord(object.text_state, copy ? nullptr : &state_.text_state, last.text_state))
    bytes += sizeof(CPDF_TextStateData);
  if (ShareRecord(object.color_state, copy ? nullptr : &state_.color_state, last.color_state))
    bytes += sizeof(CPDF_ColorStateData);
  if (TakesNewRecord(object.graph_state, last.graph_state)) bytes += sizeof(CKV_GraphStateData);
  if (TakesNewRecord(object.general_state, last.general_state))
    bytes += sizeof(CPDF_GeneralStateData);
  // A clip that is not the last holds itself and the path that it added.
  if (TakesNewRecord(object.clip_path, last.clip_path))
    bytes += sizeof(CPDF_ClipPathData) + object.clip_path->BytesOfLastPath();
  // A mark list that is not the last holds a place for each of its marks.
  if (TakesNewRecord(object.marks, running_forms_.last_marks()))
    bytes += sizeof(CPDF_ContentMarkList) +
             object.marks->size() * sizeof(CKV_CountRef<CPDF_ContentMarkEntry>);
  return bytes;
}

void CPDF_StreamContentParser::AppendObject(std::unique_ptr<CPDF_GraphicsObject> object) {
  if (!object) return OutOfMemory();
  const size_t bytes = TakeRecords(*object, /*copy=*/false);
  // A form object was paid for before its content was read.
  // An object that only keeps a mark shows nothing, and earns no work.
  if (object->type() != PDF_PageObjectType::kForm &&
      !running_forms_.readings().SpendOnObject(PartsOf(*object), bytes,
                                               object->type() != PDF_PageObjectType::kEmpty)) {
    stopped_ = true;
    return;
  }
  if (!holder_.AppendObject(std::move(object))) return OutOfMemory();
  if (object_limit_ != kNoObjectLimit &&
      std::cmp_greater_equal(holder_.GetObjectCount(), object_limit_))
    stopped_ = true;
}

void CPDF_StreamContentParser::OutOfMemory() {
  running_forms_.readings().NoteFailure();
  stopped_ = true;
}

void CPDF_StreamContentParser::RaiseFileVersion(int32_t version) const {
  if (document() && document()->parser()) document()->parser()->RaiseFileVersion(version);
}
