// Path construction, painting and clipping (ISO 32000-1, 8.5).

#include <utility>

#include "pdf/page/interpreter/stream_content_parser.h"
#include "pdf/page/path_object.h"

// When graphics are skipped no path gets a first point, and so none gets any.
void CPDF_StreamContentParser::AddLinePoint(int32_t flag) {
  // The operand count is checked even when graphics are skipped, so a wrong count stops the
  // content either way.
  if (ExpectOperands(2) && !options_.skip_graphics) path_.AddPathPoint(Point(1), flag);
}

void CPDF_StreamContentParser::AddRectangle() {
  // Operands are numbered from the last one: for 10 20 30 40 re, Number(3) is the x of 10 and
  // Number(0) the height of 40.
  if (!options_.skip_graphics) path_.AddPathRect(Number(3), Number(2), Number(1), Number(0));
}

void CPDF_StreamContentParser::AddFullCurve() {
  if (ExpectOperands(6)) AddCurve(Point(5), Point(3));
}

// The end point is the last two operands, whatever the curve operator, so the caller checks the
// count and supplies both control points.
void CPDF_StreamContentParser::AddCurve(PDF_Point first_control, PDF_Point second_control) {
  path_.AddCurvePoints(first_control, second_control, Point(1));
}

void CPDF_StreamContentParser::CloseAndPaintPath(PDF_FillType fill_type) {
  path_.Close();
  PaintPath(fill_type, /*stroke=*/true);
}

void CPDF_StreamContentParser::PaintPath(PDF_FillType fill_type, bool stroke) {
  // Taken before any return, so that a clip asked for with an empty path does not carry over to
  // the next path.
  const PDF_FillType clip = std::exchange(pending_clip_, PDF_FillType::kNone);
  // A lone point encloses nothing, so clipping to it hides everything.
  if (path_.size() == 1 && clip != PDF_FillType::kNone)
    state_.clip_path.AppendPath(PDF_NewRectPath({}), PDF_FillType::kNonZero, /*merge=*/false);
  // Take begins a new path, so the lone point has to be looked for before it.
  CPDF_PathRef path = path_.Take();
  if (!path) return;
  const CKV_Matrix matrix = ObjectMatrix();

  const bool paints = stroke || fill_type != PDF_FillType::kNone;
  if (paints) {
    auto object = std::make_unique<CPDF_PathObject>();
    if (!object) return OutOfMemory();
    object->path = path;
    object->fill_type = fill_type;
    object->stroke = stroke;
    object->matrix = matrix;
    SetGraphicStates(*object, {.color = true, .graph = true});
    object->CalcBoundingBox();
    AppendObject(std::move(object));
  }

  // The object took its states above, so the path is painted under the old clip and narrows only
  // what comes later.
  if (clip == PDF_FillType::kNone) return;
  // The object keeps its points beside their matrix, but a clip path is given no matrix, so its
  // points are transformed first.
  if (matrix != CKV_Matrix()) {
    CKV_PathData* points = path.GetModify();
    if (!points) return;
    points->Transform(&matrix);
  }
  state_.clip_path.AppendPath(std::move(path), clip, /*merge=*/false);
}
