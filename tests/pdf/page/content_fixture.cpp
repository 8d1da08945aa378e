/*
 * Reads contents for the tests in two ways and turns the resulting page objects into lines of text
 * that can be compared. Parse lets CPDF_FormContent run its own reading loop, while ParseInPieces
 * sets up the stream interpreter itself and decides where the data is cut. Either result can go to
 * Describe, which walks the objects depth first through DescribeInto, adds their shared states
 * through States and writes numbers through the Format overloads. Numbers keep three decimals, so
 * equal lines mean equality to that precision and not bit for bit.
 */
#include "tests/pdf/page/content_fixture.h"

#include <cstdio>
#include <span>

#include "pdf/colorspace/color_space.h"
#include "pdf/font/font.h"
#include "pdf/page/content_marks.h"
#include "pdf/page/interpreter/stream_content_parser.h"

namespace {

// The leading space separates the value from what stands before it. Rounding makes 0.0004 and 0
// both " 0.000", but -0.0004 gives " -0.000" and so differs. Text beyond 31 characters is cut, and
// snprintf still terminates it.
std::string Format(float value) {
  char text[32];
  std::snprintf(text, sizeof text, " %.3f", value);
  return text;
}

std::string Format(const CKV_Matrix& m) {
  return Format(m.a) + Format(m.b) + Format(m.c) + Format(m.d) + Format(m.e) + Format(m.f);
}

// The order is left, right, bottom, top, not the left, bottom, right, top of a PDF rectangle
// array.
std::string Format(const CKV_FloatRect& rect) {
  return Format(rect.left) + Format(rect.right) + Format(rect.bottom) + Format(rect.top);
}

// The colour space is touched only when there is a value. A pattern shows just that it is there,
// so two different patterns with equal values read the same.
std::string Format(const CPDF_ColorValue& color) {
  std::string text = color.HasValue() ? " space" : " none";
  if (color.HasValue()) text += std::to_string(static_cast<int>(color.color_space()->family()));
  if (color.pattern()) text += " pattern";
  for (const float value : color.values()) text += Format(value);
  return text;
}

// A state that is absent adds no words, so an object without a state and one with a default state
// give different lines.
std::string States(const CPDF_GraphicsObject& object) {
  std::string text = " box" + Format(object.box);
  if (object.clip_path) {
    // "2/1" here means two clip paths and one clip text, followed by the box around the clip.
    text += " clip " + std::to_string(object.clip_path->path_count()) + "/" +
            std::to_string(object.clip_path->text_count()) + Format(object.clip_path.GetClipBox());
  }
  if (object.color_state) {
    text += " fill" + Format(object.color_state->fill.color) +
            std::to_string(object.color_state->fill.rgb) + " stroke" +
            Format(object.color_state->stroke.color) +
            std::to_string(object.color_state->stroke.rgb);
  }
  if (object.graph_state) {
    text += " pen" + Format(object.graph_state->line_width) + " dashes " +
            std::to_string(object.graph_state->dashes().size());
  }
  if (object.general_state) {
    text += " alpha" + Format(object.general_state->fill_alpha) +
            Format(object.general_state->stroke_alpha) + " " +
            std::to_string(static_cast<int>(object.general_state->blend_type));
  }
  // The null check sits in the loop condition, so an object without marks ends the loop before
  // size() is called. Tags are written, but not the properties of a mark.
  for (size_t i = 0; object.marks && i < object.marks->size(); ++i)
    text += " mark " + std::string(CKV_ByteStringView((*object.marks)[i]->tag()).AsStd());
  return text;
}

void DescribeInto(const CPDF_FormContent& content, const std::string& indent,
                  std::vector<std::string>& lines) {
  for (const auto& object : content.objects()) {
    std::string line = indent + std::to_string(static_cast<int>(object->type()));
    if (const auto* text = PDF_PageObjectAs<CPDF_TextObject>(*object)) {
      line += " at" + Format(text->position.x) + Format(text->position.y) + " block " +
              std::to_string(text->text_block) + " codes";
      // Each code is followed by its own position, so a change in spacing or kerning shows even
      // when the codes agree.
      for (size_t i = 0; i < text->char_codes().size(); ++i)
        line += " " + std::to_string(text->char_codes()[i]) + Format(text->GetCharPosition(i));
      line +=
          " size" + Format(text->text_state->font_size) + " matrix" + Format(text->GetTextMatrix());
    } else if (const auto* path = PDF_PageObjectAs<CPDF_PathObject>(*object)) {
      line += " fill " + std::to_string(static_cast<int>(path->fill_type)) + " stroke " +
              std::to_string(path->stroke) + " matrix" + Format(path->matrix) + " points";
      for (const KV_PathPoint& point : path->path->points())
        line += Format(point.x) + Format(point.y) + " " + std::to_string(point.flag);
    } else if (const auto* image = PDF_PageObjectAs<CPDF_ImageObject>(*object)) {
      line += " image " + std::to_string(image->image()->width()) + "x" +
              std::to_string(image->image()->height()) + " mask " +
              std::to_string(image->image()->is_mask()) + " data " + ImageData(*image) + " matrix" +
              Format(image->matrix);
    } else if (const auto* form = PDF_PageObjectAs<CPDF_FormObject>(*object)) {
      line += " matrix" + Format(form->matrix) + (form->content ? "" : " empty");
    }
    // The line of a form goes in before those of its content, which keeps the lines in drawing
    // order with the parent first.
    lines.push_back(line + States(*object));
    const auto* form = PDF_PageObjectAs<CPDF_FormObject>(*object);
    // Two more spaces for each level make the same object at another depth a different line.
    if (form && form->content) DescribeInto(*form->content, indent + "  ", lines);
  }
}

}  // namespace

std::unique_ptr<CPDF_FormContent> ContentTest::Parse(const CPDF_Stream* content,
                                                     CPDF_Dictionary* resources,
                                                     const CPDF_ParseOptions& options,
                                                     IKV_Pause* pause,
                                                     const CKV_Matrix* base_matrix) {
  auto holder = std::make_unique<CPDF_FormContent>(pdf_->get(), resources, content);
  if (!holder) return holder;  // out of memory
  // The options are passed by address, and the loop below ends the parse before this function
  // returns, so a temporary given by the caller lives long enough. With a pause, ContinueParse may
  // come back early and is simply called again until the status changes.
  holder->StartParse(nullptr, base_matrix, nullptr, &options);
  while (holder->status() == PDF_ParseStatus::kParsing) holder->ContinueParse(pause);
  return holder;
}

std::unique_ptr<CPDF_FormContent> ContentTest::ParseInPieces(const CPDF_Stream* content,
                                                             CPDF_Dictionary* resources,
                                                             const std::vector<size_t>& sizes) {
  auto holder = std::make_unique<CPDF_FormContent>(pdf_->get(), resources, content);
  PDF_FormRecursionSet running_forms;
  CPDF_StreamContentParser interpreter({.holder = *holder,
                                        .resources = holder->resources(),
                                        .base_matrix = {},
                                        .options = {},
                                        .level = 0,
                                        .running_forms = running_forms});
  // These are EXPECT and not ASSERT because ASSERT returns without a value, which a function
  // returning a pointer does not allow.
  EXPECT_TRUE(interpreter.AllocBuffers(false));
  EXPECT_TRUE(interpreter.Init(nullptr, holder->form_dictionary(), true));
  std::span<const uint8_t> data = content->memory();
  for (const size_t size : sizes) {
    // Sizes beyond the end are clamped: 10 bytes with sizes 4, 4, 4 are fed as 4, 4, 2 and then an
    // empty last piece.
    const size_t taken = std::min(size, data.size());
    interpreter.Parse(data.first(taken), kNoObjectLimit, false);
    data = data.subspan(taken);
  }
  // The last argument marks the end of the data, so this call is made even when nothing is left.
  // With no sizes it gets the whole content at once.
  interpreter.Parse(data, kNoObjectLimit, true);
  interpreter.Finish();
  return holder;
}

std::vector<std::string> Describe(const CPDF_FormContent& content) {
  std::vector<std::string> lines;
  DescribeInto(content, "", lines);
  return lines;
}

std::string ImageData(const CPDF_ImageObject& image) {
  const CPDF_Stream* stream = image.image()->stream();
  // An image without a stream gives an empty string, the same as one whose stream is empty.
  return stream ? std::string(CKV_ByteStringView(stream->memory()).AsStd()) : std::string();
}
