// A document as the PDF layer sees it: its objects, its version and its caches.
#pragma once

#include <cstdint>

#include "core/locks/mutex.h"
#include "core/memory/memory.h"
#include "pdf/objects/indirect_objects.h"

class CPDF_DocPageData;
class CPDF_DocRenderData;
class CPDF_Parser;

// The parser and the PDF module manager must outlive the document, and the document whatever was
// loaded from it.
class CPDF_Document : public CKV_Object {
 public:
  // Without a parser, the document holds only the objects that are added to it.
  explicit CPDF_Document(CPDF_Parser* parser = nullptr, uint32_t highest_object_number = 0)
      : objects_(parser, highest_object_number) {}
  ~CPDF_Document();

  CPDF_IndirectObjects& objects() { return objects_; }
  CPDF_Parser* parser() const { return objects_.parser(); }

  // Ten times the PDF version: the parser's or, without one, the document's own.
  int32_t GetFileVersion() const;
  bool IsPdf2() const { return GetFileVersion() >= 20; }
  void SetOwnFileVersion(int32_t version) { own_file_version_ = version; }

  // Tells whether an object is a form XObject, without loading it. False when that is not known.
  bool IsFormStream(uint32_t object_number, bool* is_form);

  // Made on first use by the installed module; null without one.
  CPDF_DocPageData* GetPageData();
  CPDF_DocRenderData* GetRenderData();

 private:
  CPDF_IndirectObjects objects_;
  int32_t own_file_version_ = 0;
  bool closing_ = false;  // what dies with the document must not bring a cache back
  CPDF_DocPageData* page_data_ = nullptr;
  CPDF_DocRenderData* render_data_ = nullptr;
  KV_Mutex page_data_mutex_;
  KV_Mutex render_data_mutex_;
};

// Null without a document, too.
inline CPDF_DocPageData* PDF_GetPageData(CPDF_Document* document) {
  return document ? document->GetPageData() : nullptr;
}
