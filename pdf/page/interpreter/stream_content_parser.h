// The interpreter of content streams (ISO 32000-1, 7.8.2, 8 and 9): it runs the operators, and
// gives the page objects that they paint to a form content. Each group of operators has a file of
// its own in this folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/containers/ptr_map.h"
#include "core/memory/heap_vector.h"
#include "pdf/page/ext_gstate.h"
#include "pdf/page/form_content.h"
#include "pdf/page/form_recursion_set.h"
#include "pdf/page/graphics_object.h"
#include "pdf/page/image.h"
#include "pdf/page/interpreter/container_stack.h"
#include "pdf/page/interpreter/content_recording.h"
#include "pdf/page/interpreter/inline_data_reader.h"
#include "pdf/page/interpreter/inline_dictionary.h"
#include "pdf/page/interpreter/operand_stack.h"
#include "pdf/page/interpreter/path_builder.h"
#include "pdf/page/interpreter/syntax_reader.h"

namespace pdf {

constexpr bool IsDeviceSpaceName(CKV_ByteStringView name) {
  return name == "DeviceGray" || name == "DeviceRGB" || name == "DeviceCMYK";
}

}  // namespace pdf

// Bad syntax is skipped, and so is whatever memory does not suffice for.
class CPDF_StreamContentParser : public CKV_Object {
 public:
  // Content that is nested this deep is not parsed.
  static constexpr int32_t kMaxLevel = 46;
  // The states that q may save at once. Writers nest q at most 28 deep (ISO 32000-1, Annex C.2);
  // a q past this saves nothing, and its Q restores nothing.
  static constexpr size_t kMaxSavedStates = 4096;
  // A flattened draw that runs its form pays for an interpreter of its own besides the draw: its
  // buffers, its state and the form's clip, about ten thousand instructions.
  static constexpr uint64_t kUnitsPerFlattenedRun = 256;
  // A keyword that names no operator: reading it and finding that it names none, about 120
  // instructions besides its bytes.
  static constexpr uint64_t kUnitsPerKeyword = 3;
  // An operand read, besides its bytes and what its operator costs: a name about 120
  // instructions, an object (a string, or an array or a dictionary besides its elements) about
  // 450, measured on a page of each repeated with no operator.
  static constexpr uint64_t kUnitsPerOperandName = 3;
  static constexpr uint64_t kUnitsPerOperandObject = 12;
  // What an inline image holds besides its data and its object: its image, its stream and its
  // dictionary, 1.1 to 1.3 KB for one of five entries.
  static constexpr size_t kBytesOfInlineImage = 1024;
  // The dictionary text of an inline image that the price of BI covers: real ones take 20 to 80
  // bytes.
  static constexpr size_t kInlineDictionaryBytesInBI = 256;

  struct Setting {
    CPDF_FormContent& holder;
    CPDF_Dictionary* resources;  // may be null
    CKV_Matrix base_matrix;      // follows the CTM
    CPDF_ParseOptions options;
    int32_t level;
    PDF_FormRecursionSet& running_forms;
  };

  explicit CPDF_StreamContentParser(const Setting& setting);
  ~CPDF_StreamContentParser();

  // The two steps before parsing; false when memory runs out. `small` is for glyph procedures.
  [[nodiscard]] bool AllocBuffers(bool small);

  // Starts from `state`, or from the defaults, and applies the form's Matrix and BBox. Both may be
  // null.
  [[nodiscard]] bool Init(const CPDF_ParseState* state, const CPDF_Dictionary* form,
                          bool merge_clip);

  // The content is a transparency group, which starts without blending (ISO 32000-1, 11.6.6).
  void BeginGroup();

  // Takes the next piece of the content, which may be cut anywhere. Stops for good at a malformed
  // path or colour, and once the holder has `object_limit` objects.
  void Parse(std::span<const uint8_t> data, int32_t object_limit, bool last_chunk);

  // Closes the token, or the inline image, with which the content ends.
  void Finish();

  // Records what the content holds while it is parsed. The recording is dropped when the content
  // mixes its syntax with its operators, as an operator inside an open array does, or when memory
  // runs out.
  void RecordInto(pdf::ContentRecording* recording) { recording_ = recording; }
  bool recording_failed() const { return recording_failed_; }

  // Runs the operators of a recording, as parsing the content it was made from would. Stops for
  // good, like Parse, and also once the page's allowance for drawing forms again is spent.
  void Replay(const pdf::ContentRecording& recording);

  bool stopped() const { return stopped_; }
  bool missing_resource() const { return missing_resource_; }
  uint32_t compatibility_depth() const { return compatibility_depth_; }

  // What d0 or d1 declared.
  bool color_allowed() const { return color_allowed_; }
  float glyph_width() const { return glyph_width_; }
  const CKV_FloatRect& glyph_box() const { return glyph_box_; }

 private:
  friend struct PDF_ContentOperatorTable;

  using Side = CPDF_ColorStateRef::Side;

  // The records that an object needs besides the general state and the clip path.
  struct StateChoice {
    bool color = false;
    bool text = false;
    bool graph = false;
  };

  // The content that a form held when this content last drew it as an object, the state it was
  // drawn under, and the objects and parts that it stands for.
  struct SharedForm {
    CPDF_ParseState inherited;
    std::shared_ptr<const CPDF_FormContent> content;
    uint64_t drawn = 0;
  };

  // What this content's last flattened draw of a form left in the holder, and the state it was
  // drawn under. A draw under the same state leaves the same objects, so it copies them, sharing
  // their records, and the form is not run again.
  struct FlatDraw {
    CPDF_ParseState inherited;
    size_t first_object = 0;
    size_t object_count = 0;
    int32_t first_block = 0;  // the holder's text block when it began
    int32_t blocks = 0;       // that it began
  };

  // The dictionary of the last inline image, for the next one with the same text.
  struct InlineDictionary {
    HeapArray<uint8_t> text;
    PDF_Owned<CPDF_Dictionary> dictionary;
    std::optional<int32_t> components;
  };

  // stream_content_parser.cpp
  void Interpret(std::span<const uint8_t> data);
  void RunKeyword(CKV_ByteStringView keyword);
  void PayForElements();
  void Record(uint8_t index);
  void FailRecording();
  float Number(size_t index) const { return operands_.GetNumber(index); }
  PDF_Point Point(size_t x_index) const { return {Number(x_index), Number(x_index - 1)}; }
  bool ExpectOperands(size_t count);
  CKV_Matrix ObjectMatrix() const;
  void SetGraphicStates(CPDF_GraphicsObject& object, StateChoice choice) const;
  // Null for an object that could not be made.
  void AppendObject(std::unique_ptr<CPDF_GraphicsObject> object);
  // What an object is made of: its points or its char codes.
  static size_t PartsOf(const CPDF_GraphicsObject& object);
  // What the object holds of its own, in bytes: itself, and its codes with their positions or its
  // path, which a copy shares with what it copies.
  static size_t OwnBytesOf(const CPDF_GraphicsObject& object, bool copy);
  // What the object holds that the page's last object does not, in bytes, once it shares the text
  // and colour records that equal that object's. A copy of an object leaves this state alone.
  size_t TakeRecords(CPDF_GraphicsObject& object, bool copy);
  // Stops the content, which then ends as failed.
  void OutOfMemory();
  CPDF_Document* document() const { return holder_.document(); }
  void RaiseFileVersion(int32_t version) const;

  // operator_table.cpp
  static std::optional<uint8_t> FindOperator(CKV_ByteStringView keyword);
  void OnOperator(CKV_ByteStringView keyword);
  void RunOperator(uint8_t index);
  static uint32_t ObjectOperandsOf(uint8_t index);
  static bool IsRecorded(uint8_t index);
  // What running the operator costs, in units, besides its bytes or its operands.
  static uint64_t UnitsOf(uint8_t index);

  // resources.cpp. What is found comes with a use for the caller.
  const CPDF_Dictionary* FindResourceClass(CKV_ByteStringView resource_class) const;
  CPDF_Object* FindResource(CKV_ByteStringView resource_class, CKV_ByteStringView name) const;
  CPDF_Font* FindFont(CKV_ByteStringView name);
  CPDF_Font* LoadFont(const CPDF_Dictionary& dictionary);
  CPDF_ColorSpace* FindColorSpace(CKV_ByteStringView name);
  CPDF_Pattern* FindPattern(CKV_ByteStringView name, bool shading);

  // state_operators.cpp
  void SaveState();
  void RestoreState();
  void ConcatMatrix();
  void SetDash();
  void SetExtGState();
  void ApplyExtGStateEntry(const PDF_ExtGState& ext_gstate, PDF_ExtGState::Key key,
                           const CPDF_Object& value, CPDF_GeneralStateData& general);
  void ApplyBlendMode(const CPDF_Object& value, CPDF_GeneralStateData& general);
  void ApplyFont(const CPDF_Array& font_and_size);

  // path_operators.cpp
  void AddLinePoint(int32_t flag);
  void AddFullCurve();
  void AddCurve(PDF_Point first_control, PDF_Point second_control);
  void AddRectangle();
  void PaintPath(PDF_FillType fill_type, bool stroke);
  void CloseAndPaintPath(PDF_FillType fill_type);

  // text_operators.cpp
  void BeginText();
  void EndText();
  void SetTextMatrix(const CKV_Matrix& matrix);
  void UpdateTextMatrix();
  void SetHorizontalScale();
  void SetRenderMode();
  void SetFontAndSize();
  void MoveLine(PDF_Point offset);
  void ShowText();
  void ShowTextOnNextLine();
  void ShowSpacedTextOnNextLine();
  void ShowPositionedText();
  void AdjustTextPosition(float adjustment);
  void AddTextObject(std::span<const CKV_ByteString> strings, std::span<const float> adjustments);
  void KeepTextClip(const CPDF_TextObject& text);

  // color_operators.cpp
  bool ObeysColorSpaces() const { return color_allowed_ && !options_.skip_graphics; }
  void SetDeviceColor(Side side, PDF_ColorSpaceFamily family);
  void SetColorSpace(Side side);
  void SetColor(Side side);
  void SetColorOrPattern(Side side);
  void PaintShading();

  // mark_operators.cpp
  void BeginMarkedContent();
  void BeginMarkedContentWithProperties();
  void AddMark(const CKV_ByteString& tag, const CPDF_Object* properties, bool owned);
  void AddInlineMark(const CKV_ByteString& tag, const CPDF_Object& properties);
  void EndMarkedContent();
  void SetGlyphWidth();
  void SetGlyphWidthAndBox();

  // xobjects.cpp
  void DrawXObject();
  bool MayBeForm(CKV_ByteStringView name) const;
  const CPDF_Stream* FindXObject(CKV_ByteStringView name);
  const CPDF_Stream* AdoptFormContents(const CPDF_Dictionary& form);
  void AddImageObject(PDF_ImageHandle image);
  void ExecuteForm(const CPDF_Stream& form);
  void AddFormObject(const CPDF_Stream& form);
  std::shared_ptr<const CPDF_FormContent> ParseFormContent(const CPDF_Stream& form,
                                                           const CPDF_ParseState& inherited,
                                                           SharedForm& shared);
  void FlattenForm(const CPDF_Stream& form);
  void ReadFlattenedForm(const CPDF_Stream& form);
  bool MayRepeat(size_t first_object) const;
  void RepeatFlatDraw(const FlatDraw& draw);

  // inline_images.cpp
  void BeginInlineImage();
  void ScanInlineDictionary(std::span<const uint8_t>& data);
  void BeginInlineData();
  InlineDictionary ParseInlineDictionary(std::span<const uint8_t> text);
  std::optional<int32_t> ResolveInlineColorSpace(CPDF_Dictionary& dictionary);
  void FinishInlineImage();

  CPDF_FormContent& holder_;
  CPDF_Dictionary* const resources_;
  const CKV_Matrix base_matrix_;
  const CPDF_ParseOptions options_;
  const int32_t level_;
  PDF_FormRecursionSet& running_forms_;
  CKV_FloatRect clip_box_;  // the form's BBox under its matrix
  int32_t object_limit_ = kNoObjectLimit;
  bool stopped_ = false;
  bool reading_trailer_ = false;  // what an inline image without an EI handed back
  bool missing_resource_ = false;
  pdf::ContentRecording* recording_ = nullptr;
  bool recording_failed_ = false;
  uint32_t compatibility_depth_ = 0;

  pdf::OperandStack operands_;
  pdf::ContainerStack containers_{operands_};
  pdf::SyntaxReader syntax_;

  PDF_InitialColors initial_colors_;
  CPDF_ParseState state_;  // once initialised, only its clip path may be null
  // A run of q with nothing changed between them shares one record.
  struct SavedState : CPDF_ParseState, CKV_Object {};
  HeapVector<CKV_CountRef<SavedState>> saved_states_;
  size_t unsaved_states_ = 0;  // of q past kMaxSavedStates, not restored yet
  CPDF_ContentMarksRef marks_;
  // The entry of the last BDC with properties of its own, for the next one with the same.
  CKV_CountRef<CPDF_ContentMarkEntry> last_inline_mark_;
  pdf::PathBuilder path_;
  PDF_FillType pending_clip_ = PDF_FillType::kNone;
  HeapVector<CPDF_TextClipRef> text_clips_;  // since the last ET

  CKV_MapPtrTemplate<const CPDF_Stream*, SharedForm> shared_forms_;
  CKV_MapPtrTemplate<const CPDF_Stream*, FlatDraw> flat_draws_;

  CKV_ByteString last_image_name_;
  const CPDF_Stream* last_image_ = nullptr;  // always indirect

  enum class InlineStage : uint8_t { kNone, kScanning, kParsingDictionary };
  InlineStage inline_stage_ = InlineStage::kNone;
  pdf::InlineDictionaryScanner inline_scanner_;
  InlineDictionary inline_dictionary_;
  std::optional<pdf::InlineDataReader> inline_data_;

  bool color_allowed_ = true;
  float glyph_width_ = 0;
  CKV_FloatRect glyph_box_;
};
