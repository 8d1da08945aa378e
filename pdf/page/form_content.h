// The page objects of one content stream: a form XObject, a pattern cell or a Type 3 glyph. A page
// is presented as a form too, with its Contents joined into one stream.
//
//   CPDF_FormContent page(document, resources, contents, nullptr);
//   page.ParseContent();
//   for (const auto& object : page.objects()) ...
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/containers/byte_string_map.h"
#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"
#include "core/numeric.h"
#include "pdf/page/parse_options.h"
#include "pdf/page_data_use.h"

class CPDF_ContentParser;
class CPDF_Dictionary;
class CPDF_Document;
class CPDF_GraphicsObject;
class CPDF_Stream;
class IKV_Pause;
class PDF_FormRecursionSet;
struct CPDF_ParseState;
struct CPDF_Type3Glyph;

enum class PDF_ParseStatus : int32_t {
  kNotParsed,
  kParsing,
  kDone,    // also when an operator stopped the content early
  kFailed,  // the stream could not be read, or memory ran out
};

// What a renderer must be ready for.
struct PDF_ContentFeatures {
  bool blend = false;  // a blend mode other than Normal and Multiply
  bool transparency = false;
  bool overprint = false;
};

// It must die before its document.
class CPDF_FormContent : public CKV_Object {
 public:
  // Transparency flags, from the form's Group (ISO 32000-1, 11.6.6).
  static constexpr int32_t kGroup = 0x100;
  static constexpr int32_t kIsolated = 0x200;
  static constexpr int32_t kKnockout = 0x400;

  using NameMap = CKV_MapByteStringTemplate<int32_t>;

  // Each argument may be null.
  CPDF_FormContent(CPDF_Document* document, CPDF_Dictionary* page_resources,
                   const CPDF_Stream* form_stream, CPDF_Dictionary* parent_resources = nullptr);
  ~CPDF_FormContent();

  // Null when memory runs out. A clone cannot go on parsing: one taken midway has failed.
  std::unique_ptr<CPDF_FormContent> Clone(bool with_marks) const;

  // Does nothing while parsing and once done, unless `clear_first`. The glyph, which receives the
  // operands of d0 or d1, and the recursion set must last until parsing ends.
  void StartParse(const CPDF_ParseState* state = nullptr, const CKV_Matrix* parent_matrix = nullptr,
                  CPDF_Type3Glyph* glyph = nullptr, const CPDF_ParseOptions* options = nullptr,
                  int32_t level = 0, PDF_FormRecursionSet* running_forms = nullptr,
                  bool clear_first = false);
  void ContinueParse(IKV_Pause* pause);

  // Both steps, without pausing.
  void ParseContent(const CPDF_ParseState* state = nullptr,
                    const CKV_Matrix* parent_matrix = nullptr, CPDF_Type3Glyph* glyph = nullptr,
                    const CPDF_ParseOptions* options = nullptr, int32_t level = 0,
                    PDF_FormRecursionSet* running_forms = nullptr, bool clear_first = false);

  PDF_ParseStatus status() const { return status_; }

  // Whether the content holds only a part of what it draws, since a bound was met: a stream ended
  // where what its bytes may decode to does, or the page's allowance was spent. A valid page never
  // meets them.
  bool cut() const { return cut_; }
  void MarkCut() { cut_ = true; }

  // In painting order.
  std::span<const std::unique_ptr<CPDF_GraphicsObject>> objects() const { return objects_.span(); }
  size_t GetObjectCount() const { return objects_.size(); }

  // False, and the object is gone, when it is null or memory runs out.
  bool AppendObject(std::unique_ptr<CPDF_GraphicsObject> object);

  // Also abandons parsing, which may then start again.
  void ClearObjects();

  // All zeros without objects.
  CKV_FloatRect CalcBoundingBox() const;

  CPDF_Document* document() const { return document_; }
  const CPDF_Stream* form_stream() const { return form_stream_; }
  // What the file stores of the content, which bounds what its first reading adds to the page's
  // allowance: the stream's stored bytes, unless a host that joined a page's Contents from parts
  // stored apart says what those parts store, since the joined stream holds them decoded.
  uint64_t stored_size() const;
  void SetStoredSize(uint64_t bytes) { stored_size_ = bytes; }
  const CPDF_Dictionary* form_dictionary() const { return form_dictionary_; }
  CPDF_Dictionary* page_resources() const { return page_resources_; }

  // The form's own, else its parent's, else the page's.
  CPDF_Dictionary* resources() const { return resources_; }

  int32_t transparency_flags() const { return transparency_flags_; }
  CPDF_ColorSpace* group_color_space() const { return group_color_space_.get(); }

  PDF_ContentFeatures& features() { return features_; }
  const PDF_ContentFeatures& features() const { return features_; }

  // The names in the content as they are written, when the options ask for them.
  NameMap& resource_names() { return resource_names_; }

  // Text blocks (BT to ET) are numbered from 0.
  int32_t text_block() const { return text_block_; }
  void BeginTextBlock() { SkipTextBlocks(1); }
  void SkipTextBlocks(int32_t count) { text_block_ = SaturatingAdd(text_block_, count); }

 private:
  void LoadTransparencyGroup();
  void TakeParserStatus();

  CPDF_Document* const document_;
  const CPDF_Stream* const form_stream_;
  const CPDF_Dictionary* const form_dictionary_;
  CPDF_Dictionary* const page_resources_;
  CPDF_Dictionary* const resources_;

  int32_t transparency_flags_ = 0;
  PDF_ColorSpaceUse group_color_space_;
  PDF_ContentFeatures features_;
  NameMap resource_names_;
  HeapVector<std::unique_ptr<CPDF_GraphicsObject>> objects_;
  std::unique_ptr<CPDF_ContentParser> parser_;
  PDF_ParseStatus status_ = PDF_ParseStatus::kNotParsed;
  bool cut_ = false;
  int32_t text_block_ = -1;
  std::optional<uint64_t> stored_size_;
};

// The Resources of a form's dictionary, else its parent's, else the page's. Each may be null.
CPDF_Dictionary* PDF_ChooseResources(const CPDF_Dictionary* form, CPDF_Dictionary* parent_resources,
                                     CPDF_Dictionary* page_resources);
