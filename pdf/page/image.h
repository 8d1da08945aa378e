// An image XObject or an inline image (ISO 32000-1, 8.9): its stream, which is not decoded here,
// and the little that page content needs to know of it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/locks/mutex.h"
#include "core/memory/memory.h"
#include "pdf/objects/dictionary.h"
#include "pdf/objects/stream.h"
#include "pdf/page_data_use.h"
#include "pdf/shared_cache.h"

class CPDF_Document;
class PDF_ImageHandle;

class CPDF_Image : public CKV_Object {
 public:
  explicit CPDF_Image(CPDF_Document* document) : document_(document) {}
  ~CPDF_Image();

  // Both change nothing, and answer false, without a stream or memory. The first borrows it.
  bool LoadImage(const CPDF_Stream* stream, bool is_inline = false);
  bool LoadImage(PDF_Owned<CPDF_Stream> stream, bool is_inline);

  // Another use of the image of an indirect stream, and a deep copy of any other. Null without a
  // stream or memory.
  PDF_ImageHandle Clone() const;

  CPDF_Document* document() const { return document_; }
  const CPDF_Stream* stream() const { return stream_; }
  bool is_inline() const { return inline_; }
  // An inline image's dictionary is that of its stream, shared and not copied, unless one of its
  // own is set here: an old one that differs is released and the new one kept. Null goes back to
  // the stream's. Loading the image again releases it.
  void SetInlineDict(PDF_Owned<CPDF_Dictionary> dictionary);
  const CPDF_Dictionary* inline_dictionary() const {
    if (!inline_) return nullptr;
    return own_inline_dictionary_ ? own_inline_dictionary_.get()
           : stream_              ? stream_->GetDict()
                                  : nullptr;
  }
  const CPDF_Dictionary* optional_content() const { return optional_content_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  bool is_mask() const { return mask_; }
  bool interpolate() const { return interpolate_; }

 private:
  void ReadProperties(const CPDF_Dictionary& dictionary);
  void SetOwnStream(PDF_Owned<CPDF_Stream> stream);

  CPDF_Document* const document_;
  const CPDF_Stream* stream_ = nullptr;
  PDF_Owned<CPDF_Stream> own_stream_;
  PDF_Owned<CPDF_Dictionary> own_inline_dictionary_;
  const CPDF_Dictionary* optional_content_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool inline_ = false;
  bool mask_ = false;
  bool interpolate_ = false;
  KV_Mutex mutex_;
};

// Owns an image, or one use of an image in the page data. Null when it could not be made.
class PDF_ImageHandle {
 public:
  PDF_ImageHandle() = default;

  // The page data's image for an indirect stream, else a new one that borrows the stream.
  PDF_ImageHandle(CPDF_Document* document, const CPDF_Stream* stream);

  // A new image that owns the stream.
  PDF_ImageHandle(CPDF_Document* document, PDF_Owned<CPDF_Stream> stream, bool is_inline);

  // One holding of an image that others hold too: the draws of a form share each inline image
  // that its recording keeps.
  explicit PDF_ImageHandle(PDF_Shared<CPDF_Image> shared) : shared_(std::move(shared)) {}

  CPDF_Image* get() const { return own_ ? own_.get() : shared_ ? shared_.get() : cached_.get(); }
  CPDF_Image* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Whether the image is this holding's alone.
  bool is_own() const { return own_ != nullptr; }

 private:
  PDF_ImageUse cached_;
  std::unique_ptr<CPDF_Image> own_;
  PDF_Shared<CPDF_Image> shared_;
};
