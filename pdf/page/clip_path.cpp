/*
 * Keeps a clip as a list of paths and a list of text groups, and answers with the box that bounds
 * their intersection. Each path entry carries the box of itself and its predecessors, so the paths
 * cost one lookup and only the texts are walked. Copies share both lists; changes to the texts and
 * transforms build new lists aside and store them once complete. The methods of the reference
 * class obtain a modifiable record and forward to it.
 */
#include "pdf/page/clip_path.h"

#include <optional>
#include <tuple>
#include <utility>

#include "pdf/page/text_object.h"

namespace {

CKV_FloatRect BoxOf(const CPDF_PathRef& path) {
  return path ? path->GetBoundingBox() : CKV_FloatRect();
}

// Points 0 and 2 are opposite corners of the rectangle, so those two are enough to span it.
bool IsRectAround(const CPDF_PathRef& outer, const CPDF_PathRef& inner) {
  if (!outer || !outer->IsRect()) return false;
  const KV_PathPoint& from = outer->points()[0];
  const KV_PathPoint& to = outer->points()[2];
  return CKV_FloatRect(from.x, to.x, from.y, to.y).Contains(BoxOf(inner));
}

// Folds `part` into `whole` with Intersect or Union; the first part stands as it is.
void Combine(std::optional<CKV_FloatRect>& whole, const CKV_FloatRect& part,
             void (CKV_FloatRect::*operation)(const CKV_FloatRect&)) {
  // No value means that nothing was combined yet, which differs from a box of zeros: intersecting
  // with zeros at the start would lose the first part.
  if (whole) {
    (*whole.*operation)(part);
  } else {
    whole = part;
  }
}

}  // namespace

size_t PDF_BytesOf(const CKV_PathData& path) {
  return sizeof(CKV_PathData) + path.points().size() * sizeof(KV_PathPoint);
}

CPDF_PathRef PDF_NewRectPath(const CKV_FloatRect& rect, const CKV_Matrix& matrix) {
  CPDF_PathRef path;
  CKV_PathData* data = path.GetModify();
  if (!data || !data->AppendRect(rect.left, rect.bottom, rect.right, rect.top)) return {};
  // The points are transformed in place after the rectangle is added, so a rotation gives a turned
  // rectangle and not its bounding box.
  data->Transform(&matrix);
  return path;
}

CPDF_ClipPathData::CPDF_ClipPathData() = default;
CPDF_ClipPathData::CPDF_ClipPathData(const CPDF_ClipPathData& other) = default;
CPDF_ClipPathData::~CPDF_ClipPathData() = default;

CPDF_TextClipRef CPDF_ClipPathData::GetText(size_t index) const { return texts()[index]; }

size_t CPDF_ClipPathData::BytesOfLastPath() const {
  if (paths_.empty()) return 0;
  const CPDF_PathRef& path = paths_.back().path;
  // The list entry counts even when its path is null; only the points are left out then.
  return CPDF_SharedList<Path>::EntryBytes() + (path ? PDF_BytesOf(*path) : 0);
}

bool CPDF_ClipPathData::AppendTo(CPDF_SharedList<Path>& paths, CPDF_PathRef path,
                                 PDF_FillType fill_type) {
  CKV_FloatRect box = BoxOf(path);
  if (!paths.empty()) {
    // Works on a copy, since the last entry may be shared and its box still belongs to the paths
    // up to it. If that box spans 0 to 10 in x and the new path 5 to 20, the new entry stores 5 to
    // 10.
    CKV_FloatRect so_far = paths.back().box_so_far;
    so_far.Intersect(box);
    box = so_far;
  }
  return paths.Append({std::move(path), fill_type, box});
}

void CPDF_ClipPathData::AppendPath(CPDF_PathRef path, PDF_FillType fill_type, bool merge) {
  // The outer rectangle adds nothing to a clip that lies within it. It has to go before AppendTo,
  // which intersects with whichever entry is last at that time.
  if (merge && !paths_.empty() && IsRectAround(paths_.back().path, path)) paths_.RemoveLast();
  std::ignore = AppendTo(paths_, std::move(path), fill_type);
}

// The text objects are shared, not copied: whoever changes one takes a copy first.
void CPDF_ClipPathData::AppendTexts(std::span<const CPDF_TextClipRef> texts) {
  const size_t old_count = text_count();
  if (old_count + texts.size() > kMaxTextClips) return;
  CKV_CountRef<TextClips> grown;
  TextClips* clips = grown.New();
  // Room for the old entries, the new ones and the closing null is reserved at once, so the
  // appends below need no more memory and their results can be ignored.
  if (!clips || !clips->entries.Reserve(old_count + texts.size() + 1)) return;
  std::ignore = clips->entries.AppendAll(this->texts());
  std::ignore = clips->entries.AppendAll(texts);
  std::ignore = clips->entries.Append({});
  texts_ = std::move(grown);
}

void CPDF_ClipPathData::RemoveTextClips() { texts_.Release(); }

// Other clip records may share the entries, so every path and text moves in a copy of its own, and
// the lists are rebuilt; either every clip moves or none.
void CPDF_ClipPathData::Transform(const CKV_Matrix& matrix) {
  // AppendTo works out every accumulated box anew from the moved points, as the old boxes do not
  // fit the new positions.
  CPDF_SharedList<Path> paths;
  const bool paths_moved = paths_.ForEach([&](const Path& clip) {
    CPDF_PathRef path = clip.path;
    CKV_PathData* data = path.GetModify();
    if (!data) return false;
    data->Transform(&matrix);
    return AppendTo(paths, std::move(path), clip.fill_type);
  });
  if (!paths_moved) return;
  CKV_CountRef<TextClips> texts;
  if (texts_) {
    TextClips* clips = texts.New();
    if (!clips || !clips->entries.AppendAll(this->texts())) return;
    for (CPDF_TextClipRef& text : clips->entries) {
      // This pass only obtains modifiable copies of each text object and its text state, the step
      // that can fail. Nulls are passed over because they merely end groups.
      if (text && !(text.GetModify() && text.GetModify()->text_state.GetModify())) return;
    }
    // With all copies in hand, the texts are moved in a second pass.
    for (CPDF_TextClipRef& text : clips->entries) {
      if (text) text.GetModify()->Transform(matrix);
    }
  }
  // Both lists are replaced together, after the last early return, so paths and texts cannot end
  // up under different matrices.
  paths_ = std::move(paths);
  texts_ = std::move(texts);
}

CKV_FloatRect CPDF_ClipPathData::GetClipBox() const {
  std::optional<CKV_FloatRect> box;
  if (!paths_.empty()) box = paths_.back().box_so_far;

  // At most kMaxTextClips entries.
  std::optional<CKV_FloatRect> group;
  // Texts of one group widen its box, and the closing null then narrows the result by it. With a
  // path box from 0 to 100 in x and a group of texts at 10 to 20 and 30 to 40, the group spans 10
  // to 40, and so does the result.
  for (const CPDF_TextClipRef& text : texts()) {
    if (text) {
      Combine(group, CKV_FloatRect(text->GetBBox()), &CKV_FloatRect::Union);
    } else {
      // A group without texts counts as a box of zeros. Without paths, the first group's box
      // becomes the result as it stands.
      Combine(box, group.value_or(CKV_FloatRect()), &CKV_FloatRect::Intersect);
      group.reset();
    }
  }
  return box.value_or(CKV_FloatRect());
}

// Like the forwarding methods below, does nothing when no modifiable record can be had.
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
