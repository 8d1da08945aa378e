// A document's cache of what is built from its page resources, so that a resource on many pages is
// built once. Each successful Get takes a use, which the caller gives back with the matching
// Release. A null key answers null or does nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/containers/byte_string_map.h"
#include "core/containers/ptr_map.h"
#include "core/locks/mutex.h"
#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"
#include "pdf/colorspace/color_space.h"
#include "pdf/counted_cache.h"
#include "pdf/function/function.h"
#include "pdf/objects/object.h"

class CPDF_CMapTable;
class CPDF_Document;
class CPDF_Font;
class PDF_FontProgram;
struct FT_FaceRec_;
class CPDF_FontUnicodeMap;
class CPDF_Image;
class CPDF_Pattern;
class CPDF_StreamAccessor;
class PDF_CIDWidths;
struct CKV_Matrix;
struct PDF_IccProfileRecord;

// The hinting programs that a document's tricky faces have had run, and the runs that the bytes of
// those faces' programs have earned beyond the few that any document may have.
struct PDF_HintingRuns {
  int64_t run = 0;
  int64_t earned = 0;
};

class CPDF_DocPageData : public CKV_Object {
 public:
  explicit CPDF_DocPageData(CPDF_Document* document);
  ~CPDF_DocPageData();

  CPDF_Document* document() const { return document_; }

  // Destroys what nobody uses or, with `force`, everything. Skips what another thread has locked.
  void Clear(bool force);

  // Fonts. With `find_only`, nothing is loaded. Finding an entry takes no use.
  CPDF_Font* GetFont(const CPDF_Dictionary* dictionary, bool find_only = false);
  PDF_CacheEntry<CPDF_Font>* FindFontEntry(const CPDF_Dictionary* dictionary);
  void ReleaseFont(const CPDF_Dictionary* dictionary, bool force = false);

  // Colour spaces. With `resources`, a name is looked up in them, and their default spaces replace
  // the device spaces. A stock space is not counted; any other is known by its source object, which
  // must outlive it. The copy is of a space that is cached already.
  CPDF_ColorSpace* GetColorSpace(const CPDF_Object* object,
                                 const CPDF_Dictionary* resources = nullptr);
  CPDF_ColorSpace* GetCopiedColorSpace(const CPDF_Object* source_object);
  PDF_CacheEntry<CPDF_ColorSpace>* FindColorSpaceEntry(const CPDF_Object* source_object);
  void ReleaseColorSpace(const CPDF_Object* source_object);

  // Destroys the spaces that were loaded from a direct object or its parts, before that dies.
  void EvictColorSpacesIn(const CPDF_Object* object);

  // Images, known by the object number of their stream.
  CPDF_Image* GetImage(const CPDF_Stream* stream);
  void ReleaseImage(const CPDF_Stream* stream);

  // Patterns, known by their source object, which for a direct object is where it stands. One that
  // lies in no document object is first copied into the document, so it is never found again. A
  // cached pattern keeps its kind and its first parent matrix.
  CPDF_Pattern* GetPattern(const CPDF_Object* object, bool for_shading_operator,
                           const CKV_Matrix* parent_matrix);
  PDF_CacheEntry<CPDF_Pattern>* FindPatternEntry(const CPDF_Object* source_object);
  void ReleasePattern(const CPDF_Object* source_object);

  // ICC profiles. Streams with equal data share a record. A release can do without the stream.
  PDF_IccProfileRecord* GetIccProfile(const CPDF_Stream* stream, int32_t components);
  void ReleaseIccProfile(const CPDF_Stream* stream, const PDF_IccProfileRecord* record);

  // Font files. The accessor is cached even when the stream fails to load.
  CPDF_StreamAccessor* GetFontFileStreamAcc(const CPDF_Stream* stream);
  void ReleaseFontFileStreamAcc(const CPDF_Stream* stream, bool force = false);

  // Font programs by their stream, each opened once for all the fonts that name it. Null without
  // a stream.
  PDF_Shared<PDF_FontProgram> GetFontProgram(const CPDF_Stream* stream);
  const PDF_HintingRuns& hinting_runs() const { return hinting_runs_; }
  // The program of a substitute face, for the fonts that the face serves, each holding a use of
  // it. Null when memory runs out.
  PDF_Shared<PDF_FontProgram> GetSubstituteProgram(FT_FaceRec_* face);

  // A reference to the document's one copy of a direct object that lives with the document, so that
  // the objects that name it need no copy of their own. A copy of their own for any other object.
  // Null when memory runs out.
  PDF_Owned<> ShareDirectObject(const CPDF_Object& object);

  // For turning a stream into a form. The first is true once for each stream. The second removes an
  // entry, but keeps its value for those who point into it; false when memory runs out.
  bool NoteFirstUseAsForm(const CPDF_Stream* stream);
  bool RetireEntry(CPDF_Dictionary& dictionary, CKV_ByteStringView key);

  // The functions of indirect objects, each loaded once.
  PDF_FunctionCache& functions() { return functions_; }

  // The parts that fonts share, each parsed once for each object: ToUnicode maps (which read
  // codes of several bytes only for CID fonts), W and W2 arrays by their group size, and CMaps.
  using UnicodeMaps = PDF_SharedCache<const CPDF_Stream*, CPDF_FontUnicodeMap>;
  using CIDWidths = PDF_SharedCache<const CPDF_Array*, PDF_CIDWidths>;
  using EmbeddedCMaps = PDF_SharedCache<const CPDF_Stream*, CPDF_CMapTable>;
  UnicodeMaps& unicode_maps(bool cid) { return unicode_maps_[cid ? 1 : 0]; }
  CIDWidths& cid_widths(size_t group_size) { return cid_widths_[group_size == 1 ? 0 : 1]; }
  EmbeddedCMaps& embedded_cmaps() { return embedded_cmaps_; }
  // The decoded CIDToGIDMap streams of CID fonts.
  using CIDToGIDMaps = PDF_SharedCache<const CPDF_Stream*, CPDF_StreamAccessor>;
  CIDToGIDMaps& cid_to_gid_maps() { return cid_to_gid_maps_; }

  // A lock of the object's own, which lives as long as the cache.
  KV_Mutex* GetObjectLock(const CPDF_Object* object);

 private:
  using ColorSpaces = PDF_CountedCache<const CPDF_Object*, CPDF_ColorSpace, PDF_ColorSpaceReleaser>;
  using Fonts = PDF_CountedCache<const CPDF_Dictionary*, CPDF_Font>;
  using Images = PDF_CountedCache<uint32_t, CPDF_Image>;
  using Patterns = PDF_CountedCache<const CPDF_Object*, CPDF_Pattern>;

  struct ObjectLock : CKV_Object, CKV_LockObject {};

  template <typename T>
  friend class PDF_PageDataUse;
  ColorSpaces& CacheOf(const CPDF_ColorSpace*) { return color_spaces_; }
  Fonts& CacheOf(const CPDF_Font*) { return fonts_; }
  Images& CacheOf(const CPDF_Image*) { return images_; }
  Patterns& CacheOf(const CPDF_Pattern*) { return patterns_; }

  CPDF_ColorSpace* GetNamedColorSpace(CKV_ByteStringView name, const CPDF_Dictionary* resources);
  void ForgetSubstitutePrograms(bool force);

  CPDF_Document* const document_;

  KV_Mutex shared_copies_mutex_;
  CKV_MapPtrTemplate<const CPDF_Object*, uint32_t> shared_copies_;  // object numbers of the copies

  KV_Mutex forms_mutex_;
  CKV_MapPtrTemplate<const CPDF_Stream*, bool> used_as_form_;
  HeapVector<PDF_Owned<>> retired_;

  PDF_CountedCache<const CPDF_Stream*, CPDF_StreamAccessor> font_files_;
  PDF_SharedCache<const CPDF_Stream*, PDF_FontProgram> font_programs_;
  PDF_HintingRuns hinting_runs_;
  KV_Mutex substitute_programs_mutex_;
  CKV_MapPtrTemplate<FT_FaceRec_*, PDF_Shared<PDF_FontProgram>> substitute_programs_;  // by face
  PDF_CountedCache<const CPDF_Stream*, PDF_IccProfileRecord> icc_profiles_;
  CKV_MapByteStringTemplate<const CPDF_Stream*> icc_streams_by_digest_;  // under the profiles' lock
  ColorSpaces color_spaces_;
  Images images_;
  Fonts fonts_;
  Patterns patterns_;
  PDF_FunctionCache functions_;
  std::array<UnicodeMaps, 2> unicode_maps_;
  std::array<CIDWidths, 2> cid_widths_;
  EmbeddedCMaps embedded_cmaps_;
  CIDToGIDMaps cid_to_gid_maps_;

  KV_Mutex object_locks_mutex_;
  CKV_MapPtrTemplate<const CPDF_Object*, std::unique_ptr<ObjectLock>> object_locks_;
};

// The same through a document. They answer null, or do nothing, without a document or page data.

CPDF_Font* PDF_GetFont(CPDF_Document* document, const CPDF_Dictionary* dictionary);
CPDF_StreamAccessor* PDF_GetFontFileStreamAcc(CPDF_Document* document, const CPDF_Stream* stream);
CPDF_ColorSpace* PDF_GetColorSpace(CPDF_Document* document, const CPDF_Object* object,
                                   const CPDF_Dictionary* resources = nullptr);
void PDF_ReleaseDocColorSpace(CPDF_Document* document, const CPDF_Object* source_object);
CPDF_Image* PDF_GetImage(CPDF_Document* document, const CPDF_Stream* stream);
CPDF_Pattern* PDF_GetPattern(CPDF_Document* document, const CPDF_Object* object,
                             bool for_shading_operator, const CKV_Matrix* parent_matrix);
PDF_IccProfileRecord* PDF_GetIccProfile(CPDF_Document* document, const CPDF_Stream* stream,
                                        int32_t components);
