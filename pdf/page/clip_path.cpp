#include "pdf/page/clip_path.h"

#include <optional>
#include <tuple>
#include <utility>

#include "pdf/page/text_object.h"

namespace {

CKV_FloatRect BoxOf(const CPDF_PathRef& path) {
  return path ? path->GetBoundingBox() : CKV_FloatRect();
}

bool IsRectAround(const CPDF_PathRef& outer, const CPDF_PathRef& inner) {
  if (!outer || !outer->IsRect()) return false;
  const KV_PathPoint& from = outer->points()[0];
  const KV_PathPoint& to = outer->points()[2];
  return CKV_FloatRect(from.x, to.x, from.y, to.y).Contains(BoxOf(inner));
}

// Folds `part` into `whole` with Intersect or Union; the first part stands as it is.
void Combine(std::optional<CKV_FloatRect>& whole, const CKV_FloatRect& part,
             void (CKV_FloatRect::*operation)(const CKV_FloatRect&)) {
  if (whole) {
    (*whole.*operation)(part);
  } else {
    whole = part;
  }
}

}  // namespace

CPDF_PathRef PDF_NewRectPath(const CKV_FloatRect& rect, const CKV_Matrix& matrix) {
  CPDF_PathRef path;
  CKV_PathData* data = path.GetModify();
  if (!data || !data->AppendRect(rect.left, rect.bottom, rect.right, rect.top)) return {};
  data->Transform(&matrix);
  return path;
}

CPDF_ClipPathData::CPDF_ClipPathData() = default;
CPDF_ClipPathData::~CPDF_ClipPathData() = default;

CPDF_ClipPathData::CPDF_ClipPathData(const CPDF_ClipPathData& other) {
  if (!paths_.AppendAll(other.paths_.span()) || !texts_.AppendAll(other.texts_.span()))
    paths_.Clear();
}

bool CPDF_ClipPathData::IsWholeCopyOf(const CPDF_ClipPathData& other) const {
  return path_count() == other.path_count() && text_count() == other.text_count();
}

CPDF_TextClipRef CPDF_ClipPathData::GetText(size_t index) const { return texts_[index]; }

void CPDF_ClipPathData::AppendPath(CPDF_PathRef path, PDF_FillType fill_type, bool merge) {
  if (merge && !paths_.empty() && IsRectAround(paths_.back().path, path)) paths_.RemoveLast();
  std::ignore = paths_.Append({std::move(path), fill_type});
}

// The text objects are shared, not copied: whoever changes one takes a copy first.
void CPDF_ClipPathData::AppendTexts(std::span<const CPDF_TextClipRef> texts) {
  const size_t old_count = texts_.size();
  if (old_count + texts.size() > kMaxTextClips) return;
  if (!texts_.AppendAll(texts) || !texts_.Append({})) texts_.Truncate(old_count);
}

void CPDF_ClipPathData::RemoveTextClips() { texts_.Clear(); }

void CPDF_ClipPathData::Transform(const CKV_Matrix& matrix) {
  // All copies are made first, so that either every clip moves or none.
  for (Path& clip : paths_) {
    if (!clip.path.GetModify()) return;
  }
  for (CPDF_TextClipRef& text : texts_) {
    if (text && !(text.GetModify() && text.GetModify()->text_state.GetModify())) return;
  }
  for (Path& clip : paths_) clip.path.GetModify()->Transform(&matrix);
  for (CPDF_TextClipRef& text : texts_) {
    if (text) text.GetModify()->Transform(matrix);
  }
}

CKV_FloatRect CPDF_ClipPathData::GetClipBox() const {
  std::optional<CKV_FloatRect> box;
  for (const Path& clip : paths_) Combine(box, BoxOf(clip.path), &CKV_FloatRect::Intersect);

  std::optional<CKV_FloatRect> group;
  for (const CPDF_TextClipRef& text : texts_) {
    if (text) {
      Combine(group, CKV_FloatRect(text->GetBBox()), &CKV_FloatRect::Union);
    } else {
      Combine(box, group.value_or(CKV_FloatRect()), &CKV_FloatRect::Intersect);
      group.reset();
    }
  }
  return box.value_or(CKV_FloatRect());
}

void CPDF_ClipPathRef::AppendPath(CPDF_PathRef path, PDF_FillType fill_type, bool merge) {
  if (CPDF_ClipPathData* data = GetModify()) data->AppendPath(std::move(path), fill_type, merge);
}

void CPDF_ClipPathRef::AppendTexts(std::span<const CPDF_TextClipRef> texts) {
  if (CPDF_ClipPathData* data = GetModify()) data->AppendTexts(texts);
}

void CPDF_ClipPathRef::RemoveTextClips() {
  if (CPDF_ClipPathData* data = GetModify()) data->RemoveTextClips();
}

void CPDF_ClipPathRef::Transform(const CKV_Matrix& matrix) {
  if (CPDF_ClipPathData* data = GetModify()) data->Transform(matrix);
}
