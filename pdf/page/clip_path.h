// The clipping region of a graphics state: the intersection of some paths and some groups of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/memory/heap_vector.h"
#include "graphics/path_data.h"
#include "pdf/page/count_ref.h"
#include "pdf/page/shared_list.h"

class CPDF_TextObject;

enum class PDF_FillType : uint8_t { kNone, kEvenOdd, kNonZero };

using CPDF_PathRef = CKV_CountRef<CKV_PathData>;
using CPDF_TextClipRef = CKV_CountRef<CPDF_TextObject>;

// What a path record holds with its points, in bytes.
size_t PDF_BytesOf(const CKV_PathData& path);

// Null when memory runs out.
CPDF_PathRef PDF_NewRectPath(const CKV_FloatRect& rect, const CKV_Matrix& matrix = {});

// An operation that runs out of memory changes nothing. A copy shares the clips, and a clip added
// to a copy costs the same however many came before.
class CPDF_ClipPathData : public CKV_Object {
 public:
  static constexpr size_t kMaxTextClips = 1024;

  CPDF_ClipPathData();
  CPDF_ClipPathData(const CPDF_ClipPathData& other);
  ~CPDF_ClipPathData();

  // Indexed reads cost the logarithm of the distance from the last clip.
  size_t path_count() const { return paths_.size(); }
  CPDF_PathRef GetPath(size_t index) const { return paths_[index].path; }
  PDF_FillType GetFillType(size_t index) const { return paths_[index].fill_type; }

  // Each group of text objects ends with a null entry, which counts.
  size_t text_count() const { return texts_ ? texts_->entries.size() : 0; }
  CPDF_TextClipRef GetText(size_t index) const;

  // What the last path added holds, in bytes: its entry and its points.
  size_t BytesOfLastPath() const;

  // With `merge`, the path replaces a last one that is a rectangle around it.
  void AppendPath(CPDF_PathRef path, PDF_FillType fill_type, bool merge);

  // Adds one group, unless that would pass kMaxTextClips.
  void AppendTexts(std::span<const CPDF_TextClipRef> texts);
  void RemoveTextClips();

  void Transform(const CKV_Matrix& matrix);

  // All zeros without paths and text.
  CKV_FloatRect GetClipBox() const;

 private:
  struct Path {
    CPDF_PathRef path;
    PDF_FillType fill_type;
    // The box of this path and of all before it, so that no query walks the list.
    CKV_FloatRect box_so_far;
  };

  // Never changed once made; there are few enough to rebuild for each group.
  struct TextClips : CKV_Object {
    HeapVector<CPDF_TextClipRef> entries;
  };

  static bool AppendTo(CPDF_SharedList<Path>& paths, CPDF_PathRef path, PDF_FillType fill_type);
  std::span<const CPDF_TextClipRef> texts() const {
    return texts_ ? texts_->entries.span() : std::span<const CPDF_TextClipRef>();
  }

  CPDF_SharedList<Path> paths_;
  CKV_CountRef<TextClips> texts_;
};

// The same operations on a record of its own.
class CPDF_ClipPathRef : public CKV_CountRef<CPDF_ClipPathData> {
 public:
  void AppendPath(CPDF_PathRef path, PDF_FillType fill_type, bool merge);
  void AppendTexts(std::span<const CPDF_TextClipRef> texts);
  void RemoveTextClips();
  void Transform(const CKV_Matrix& matrix);
  CKV_FloatRect GetClipBox() const { return *this ? get()->GetClipBox() : CKV_FloatRect(); }
};
