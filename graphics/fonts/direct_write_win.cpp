/*
 * Lets DirectWrite read font programs straight from memory. The loader takes the font data itself
 * as its key and wraps it in a stream, which answers reads with pointers into that data, so
 * nothing is copied and the data has to outlive the stream. One loader serves the process; tearing
 * down a context unregisters it where registration had succeeded, then drops the factory
 * references.
 */
#include "graphics/fonts/direct_write_win.h"

#include <utility>

#include "core/byte_reader.h"

namespace {

CDwFontFileLoader* loader_instance = nullptr;

// The extra reference keeps the loader alive while the factory lets go of its own. If ours is then
// the last, Release deletes the loader and its destructor clears loader_instance.
void UnregisterLoader(IDWriteFactory* factory) {
  CDwFontFileLoader* loader = CDwFontFileLoader::GetInstance();
  if (!loader) return;
  loader->AddRef();
  factory->UnregisterFontFileLoader(loader);
  loader->Release();
}

}  // namespace

HRESULT CDwFontFileStream::ReadFileFragment(const void** start, UINT64 offset, UINT64 size,
                                            void** context) {
  const auto fragment = ByteReader(data_).BytesAt(offset, size);
  *start = fragment ? fragment->data() : nullptr;
  *context = nullptr;
  return fragment ? S_OK : E_FAIL;
}

HRESULT CDwFontFileStream::GetFileSize(UINT64* size) {
  *size = data_.size();
  return S_OK;
}

HRESULT CDwFontFileStream::GetLastWriteTime(UINT64* time) {
  *time = 0;
  return E_NOTIMPL;
}

CDwFontFileLoader* CDwFontFileLoader::GetInstance() {
  if (!loader_instance) loader_instance = new CDwFontFileLoader;
  return loader_instance;
}

CDwFontFileLoader::~CDwFontFileLoader() { loader_instance = nullptr; }

HRESULT CDwFontFileLoader::CreateStreamFromKey(const void* key, UINT32 key_size,
                                               IDWriteFontFileStream** stream) {
  *stream = nullptr;
  if (!key) return E_FAIL;
  *stream = new CDwFontFileStream({static_cast<const uint8_t*>(key), key_size});
  if (!*stream) return E_OUTOFMEMORY;
  (*stream)->AddRef();
  return S_OK;
}

void KV_DestroyDirectWriteContext(KV_DirectWriteContext* context) {
  const auto registration = std::move(context->registration);
  if (registration && registration->factory) {
    // Unregistering needs a live factory, so it precedes the Release.
    if (registration->status == S_OK) UnregisterLoader(registration->factory);
    registration->factory->Release();
  }
  if (IDWriteFactory* factory = std::exchange(context->factory, nullptr)) factory->Release();
}
