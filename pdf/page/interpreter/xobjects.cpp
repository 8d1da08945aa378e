// The operator Do: images and forms (ISO 32000-1, 8.8 to 8.10).

#include <utility>

#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/objects/stream_accessor.h"
#include "pdf/page/form_object.h"
#include "pdf/page/image_object.h"
#include "pdf/page/interpreter/stream_content_parser.h"
#include "pdf/page/text_object.h"

namespace {

// Ten times the PDF version that brought the filter.
int32_t VersionOfFilter(CKV_ByteStringView filter) {
  if (filter == "JPXDecode") return 15;
  if (filter == "JBIG2Decode") return 14;
  return filter == "LZWDecode" || filter == "FlateDecode" ? 12 : 10;
}

// Page objects, interpreters and caches may point into a value that is replaced, so the document
// keeps it.
void ReplaceEntry(CPDF_Dictionary& dictionary, CKV_ByteStringView key, const CPDF_Object& value,
                  CPDF_DocPageData& page_data) {
  PDF_Owned<> copy = value.Clone();
  if (copy && page_data.RetireEntry(dictionary, key)) dictionary.SetAt(key, std::move(copy));
}

}  // namespace

void CPDF_StreamContentParser::DrawXObject() {
  const CKV_ByteString name = operands_.GetString(0);
  if (last_image_ && name == last_image_name_) return AddImageObject({document(), last_image_});
  if (options_.skip_graphics && !MayBeForm(name)) return;

  const CPDF_Stream* stream = FindXObject(name);
  if (!stream || !stream->GetDict()) return;
  const CKV_ByteStringView subtype = stream->GetDict()->GetStringView("Subtype");
  if (subtype == "Form") return ExecuteForm(*stream);
  if (subtype != "Image" || options_.skip_graphics) return;
  AddImageObject({document(), stream});
  last_image_name_ = name;
  last_image_ = stream->object_number() != 0 ? stream : nullptr;
}

// Spares loading an image that would be skipped.
bool CPDF_StreamContentParser::MayBeForm(CKV_ByteStringView name) const {
  const CPDF_Dictionary* xobjects = FindResourceClass("XObject");
  const auto* reference = xobjects ? PDF_Cast<CPDF_Reference>(xobjects->GetElement(name)) : nullptr;
  if (!reference) return false;
  bool is_form = false;
  return !document() || !document()->IsFormStream(reference->target_number(), &is_form) || is_form;
}

const CPDF_Stream* CPDF_StreamContentParser::FindXObject(CKV_ByteStringView name) {
  const CPDF_Object* object = FindResource("XObject", name);
  const auto* dictionary = PDF_Cast<CPDF_Dictionary>(object);
  const CPDF_Stream* stream =
      dictionary ? AdoptFormContents(*dictionary) : PDF_Cast<CPDF_Stream>(object);
  if (!stream) missing_resource_ = true;
  return stream;
}

// Some producers write a form like a page: a dictionary with Contents. That stream is made a form
// by giving it the dictionary's entries, once.
const CPDF_Stream* CPDF_StreamContentParser::AdoptFormContents(const CPDF_Dictionary& form) {
  const CPDF_Stream* contents = form.GetStream("Contents");
  const CPDF_Dictionary* own = holder_.form_dictionary();
  CPDF_DocPageData* page_data = PDF_GetPageData(document());
  if (form.GetStringView("Subtype") != "Form" || !contents || !contents->GetDict() || !page_data ||
      (own && own->GetStream("Contents") == contents))
    return nullptr;
  if (!page_data->NoteFirstUseAsForm(contents)) return contents;

  CPDF_Dictionary& target = *contents->GetDict();
  const bool keep_resources = resources_ && target.GetDict("Resources") == resources_;
  for (const auto& [key, value] : form) {
    if (key != "Contents" && !(keep_resources && key == "Resources"))
      ReplaceEntry(target, key, *value, *page_data);
  }
  return contents;
}

void CPDF_StreamContentParser::AddImageObject(PDF_ImageHandle image) {
  if (!image) return;
  auto object = std::make_unique<CPDF_ImageObject>(std::move(image));
  if (!object) return OutOfMemory();
  SetGraphicStates(*object, {.color = object->image()->is_mask()});
  object->matrix = ObjectMatrix();
  object->CalcBoundingBox();

  const CPDF_Dictionary& dictionary = *object->image()->stream()->GetDict();
  if (dictionary.KeyExist("SMask")) holder_.features().transparency = true;
  if (const auto* filter = PDF_Cast<CPDF_Name>(dictionary.GetElementValue("Filter")))
    RaiseFileVersion(VersionOfFilter(filter->value()));
  AppendObject(std::move(object));
}

// Drawing a form is paid for, whatever it draws, so that forms that draw forms end.
void CPDF_StreamContentParser::ExecuteForm(const CPDF_Stream& form) {
  if (&form == holder_.form_stream() || !running_forms_.Enter(form.object_number())) return;
  if (!running_forms_.readings().Spend(PDF_PageReadings::kUnitsPerForm)) {
    stopped_ = true;
  } else if (options_.forms_as_objects) {
    AddFormObject(form);
  } else {
    FlattenForm(form);
  }
  running_forms_.Leave();
  // Once the allowance is spent, nothing more of the page is made.
  if (running_forms_.readings().IsSpent()) stopped_ = true;
}

// A form drawn again under the same state as before holds what it held then, so its form objects
// share one content.
void CPDF_StreamContentParser::AddFormObject(const CPDF_Stream& form) {
  PDF_PageReadings& readings = running_forms_.readings();
  // The form object is paid for first, so that it keeps what a content cut short has made.
  if (!readings.Spend(PDF_PageReadings::kUnitsPerObject)) {
    stopped_ = true;
    return;
  }
  auto object = std::make_unique<CPDF_FormObject>();
  if (!object) return OutOfMemory();

  // The matrices and the clip apply to the form object as a whole.
  CPDF_ParseState inherited;
  inherited.CopyStates(state_);
  inherited.clip_path.Release();
  inherited.leading = state_.leading;
  inherited.rise = state_.rise;
  inherited.horizontal_scale = state_.horizontal_scale;

  SharedForm* shared = shared_forms_.FindOrInsert(&form);
  if (!shared) return OutOfMemory();
  if (shared->content && shared->inherited.IsSharedWith(inherited)) {
    if (!readings.SpendOnObjects(shared->drawn)) {
      stopped_ = true;
      return;
    }
    object->content = shared->content;
  } else if (!readings.Spend(PDF_PageReadings::kUnitsPerContent)) {
    stopped_ = true;
    return;
  } else {
    std::shared_ptr<const CPDF_FormContent> content = ParseFormContent(form, inherited, *shared);
    if (!content) return;
    object->content = std::move(content);
  }

  const CPDF_FormContent& content = *object->content;
  PDF_ContentFeatures& features = holder_.features();
  features.blend |= content.features().blend;
  features.overprint |= content.features().overprint;
  features.transparency |=
      content.features().transparency || (content.transparency_flags() & CPDF_FormContent::kGroup);

  // A form that draws nothing leaves nothing.
  if (content.GetObjectCount() == 0) return;
  readings.NoteDrawn(PDF_PageReadings::kUnitsPerObject);
  object->matrix = ObjectMatrix();
  object->CalcBoundingBox();
  SetGraphicStates(*object, {.color = true, .text = true, .graph = true});
  AppendObject(std::move(object));
}

// Null when memory runs out. A content that is whole is kept for the draws like it.
std::shared_ptr<const CPDF_FormContent> CPDF_StreamContentParser::ParseFormContent(
    const CPDF_Stream& form, const CPDF_ParseState& inherited, SharedForm& shared) {
  auto content =
      std::make_unique<CPDF_FormContent>(document(), holder_.page_resources(), &form, resources_);
  if (!content) {
    OutOfMemory();
    return nullptr;
  }
  PDF_PageReadings& readings = running_forms_.readings();
  const uint64_t drawn_before = readings.drawn();
  content->ParseContent(&inherited, nullptr, nullptr, &options_, level_ + 1, &running_forms_);
  if (content->status() == PDF_ParseStatus::kFailed) OutOfMemory();

  std::shared_ptr<const CPDF_FormContent> result = std::move(content);
  shared = {};
  if (result->status() == PDF_ParseStatus::kDone && !result->cut()) {
    shared.inherited.CopyStates(inherited);
    shared.inherited.leading = inherited.leading;
    shared.inherited.rise = inherited.rise;
    shared.inherited.horizontal_scale = inherited.horizontal_scale;
    shared.content = result;
    shared.drawn = readings.drawn() - drawn_before;
  }
  return result;
}

// A form drawn again under the state of its last draw here leaves what that draw left, when that
// was whole: copies of its objects, which pay for what they hold, as they run no operator.
void CPDF_StreamContentParser::FlattenForm(const CPDF_Stream& form) {
  if (const FlatDraw* last = flat_draws_.Find(&form); last && last->inherited.IsSharedWith(state_))
    return RepeatFlatDraw(*last);
  PDF_PageReadings& readings = running_forms_.readings();
  if (!readings.Spend(kUnitsPerFlattenedRun)) {
    stopped_ = true;
    return;
  }
  const uint64_t cuts = readings.cuts(), failures = readings.failures();
  const size_t first_object = holder_.GetObjectCount();
  const int32_t first_block = holder_.text_block();
  ReadFlattenedForm(form);
  if (options_.resource_name_map || readings.cuts() != cuts || readings.failures() != failures ||
      !MayRepeat(first_object))
    return;
  FlatDraw* draw = flat_draws_.FindOrInsert(&form);
  if (!draw) return;
  draw->inherited.Copy(state_);
  draw->first_object = first_object;
  draw->object_count = holder_.GetObjectCount() - first_object;
  draw->first_block = first_block;
  draw->blocks = holder_.text_block() - first_block;
}

// An image that is not the document's own would be copied, where a draw shares it.
bool CPDF_StreamContentParser::MayRepeat(size_t first_object) const {
  for (const auto& object : holder_.objects().subspan(first_object)) {
    const auto* image = PDF_PageObjectAs<CPDF_ImageObject>(*object);
    if (image && image->image() &&
        (image->image()->is_inline() || image->image()->stream()->object_number() == 0))
      return false;
  }
  return true;
}

void CPDF_StreamContentParser::RepeatFlatDraw(const FlatDraw& draw) {
  PDF_PageReadings& readings = running_forms_.readings();
  const int32_t shift = SaturatingSubtract(holder_.text_block(), draw.first_block);
  for (size_t i = draw.first_object; i < draw.first_object + draw.object_count; ++i) {
    std::unique_ptr<CPDF_GraphicsObject> copy = holder_.objects()[i]->Clone(/*with_marks=*/true);
    if (!copy) return OutOfMemory();
    if (auto* text = PDF_PageObjectAs<CPDF_TextObject>(*copy))
      text->text_block = SaturatingAdd(text->text_block, shift);
    if (!readings.SpendOnObject(PartsOf(*copy), TakeRecords(*copy, /*copy=*/true),
                                /*earns=*/false)) {
      stopped_ = true;
      return;
    }
    if (!holder_.AppendObject(std::move(copy))) return OutOfMemory();
  }
  holder_.SkipTextBlocks(draw.blocks);
}

void CPDF_StreamContentParser::ReadFlattenedForm(const CPDF_Stream& form) {
  CPDF_Dictionary* resources =
      PDF_ChooseResources(form.GetDict(), resources_, holder_.page_resources());
  const auto nested =
      std::make_unique<CPDF_StreamContentParser>(Setting{.holder = holder_,
                                                         .resources = resources,
                                                         .base_matrix = base_matrix_,
                                                         .options = options_,
                                                         .level = level_ + 1,
                                                         .running_forms = running_forms_});
  PDF_FormReading reading(running_forms_.readings(), &form, resources,
                          !options_.resource_name_map && level_ + 1 < kMaxLevel, form.raw_size());
  if (!nested || !nested->AllocBuffers(/*small=*/false) ||
      !nested->Init(&state_, form.GetDict(), /*merge_clip=*/false)) {
    OutOfMemory();
    return reading.Fail();
  }
  if (reading.replay()) return nested->Replay(*reading.replay());
  if (!reading.MayRead()) {
    running_forms_.readings().NoteCut();
    return reading.Fail();
  }

  CPDF_StreamAccessor data;
  if (!data.LoadAllData(&form)) return reading.Fail();
  if (data.is_cut()) running_forms_.readings().NoteCut();
  if (!reading.NoteRead(data.span().size())) return reading.Complete();
  nested->RecordInto(reading.recording());
  nested->Parse(data.span(), kNoObjectLimit, /*last_chunk=*/true);
  nested->Finish();
  reading.CheckRecording(nested->recording_failed());
  reading.Complete();
}
