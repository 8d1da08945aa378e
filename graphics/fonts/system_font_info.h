// The font mapper's view of the fonts that are installed in the operating system.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/memory/heap_array.h"
#include "core/memory/heap_vector.h"
#include "core/memory/memory.h"
#include "core/strings/byte_string.h"

class CKV_FontMapper;

// A font of the source that made it; null for none.
using KV_FontHandle = void*;

// Used by one thread at a time.
class IKV_SystemFontInfo : public CKV_Object {
 public:
  virtual void Release() = 0;

  // Calls the mapper's AddInstalledFont for each family, once for each of its charsets.
  virtual bool EnumFontList(CKV_FontMapper* mapper) = 0;

  // The best font for the request. Sets `exact`, but never clears it, for a font that is known to
  // be the one that was asked for.
  virtual KV_FontHandle MapFont(int32_t weight, bool italic, int32_t charset, int32_t pitch_family,
                                const char* face_name, bool* exact) = 0;
  virtual KV_FontHandle GetFontByName(const char* face_name) = 0;
  virtual void DeleteFont(KV_FontHandle font) = 0;

  // Copies the start of a table and answers the number of bytes; with an empty buffer, answers the
  // table's size. Tag 0 is the font's file, or for a member of a collection the rest of the file
  // from the member's header on. Tag 'ttcf' is the whole collection. 0 on failure.
  virtual uint32_t GetFontData(KV_FontHandle font, uint32_t tag, std::span<uint8_t> buffer) = 0;

  // A failure leaves the output alone.
  virtual bool GetFaceName(KV_FontHandle font, CKV_ByteString* name) = 0;
  virtual bool GetFontCharset(KV_FontHandle font, int32_t* charset) = 0;

  virtual int32_t GetFaceIndex(KV_FontHandle /*font*/) { return 0; }
  virtual uint64_t GetFontAttachment(KV_FontHandle /*font*/) { return 0; }

 protected:
  virtual ~IKV_SystemFontInfo() = default;
};

// Watches the enumeration of the installed fonts.
class IKV_FontEnumObserver {
 public:
  // The metrics and the font type are in the platform's terms.
  virtual void OnFamily(const void* text_metrics, uint32_t font_type) = 0;
  virtual void OnEnd() = 0;

 protected:
  ~IKV_FontEnumObserver() = default;
};

namespace fonts {

struct SystemFontDeleter {
  void operator()(KV_FontHandle font) const { source->DeleteFont(font); }
  IKV_SystemFontInfo* source = nullptr;
};

// The owner of a KV_FontHandle.
using SystemFont = std::unique_ptr<void, SystemFontDeleter>;

// All that GetFontData has for the tag; empty on failure.
HeapArray<uint8_t> LoadFontData(IKV_SystemFontInfo& source, KV_FontHandle font, uint32_t tag);

// The font's family and PostScript names, in the system's code page.
HeapVector<CKV_ByteString> GetLocalFaceNames(IKV_SystemFontInfo& source, KV_FontHandle font);

}  // namespace fonts
