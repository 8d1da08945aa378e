// DirectWrite's custom font-file interfaces over font data in memory.
#pragma once

#include <dwrite.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "core/memory/memory.h"

namespace fonts {

// IUnknown for a class with one interface. An object starts without a reference.
template <typename Self, typename Interface>
class ComObject : public Interface, public CKV_Object {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != __uuidof(IUnknown) && iid != __uuidof(Interface)) return E_NOINTERFACE;
    *object = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }

  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }

  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG remaining = --references_;
    if (remaining == 0) delete static_cast<Self*>(this);
    return remaining;
  }

 private:
  std::atomic<ULONG> references_ = 0;
};

}  // namespace fonts

// Borrows its data.
class CDwFontFileStream final : public fonts::ComObject<CDwFontFileStream, IDWriteFontFileStream> {
 public:
  explicit CDwFontFileStream(std::span<const uint8_t> data) : data_(data) {}

  HRESULT STDMETHODCALLTYPE ReadFileFragment(const void** start, UINT64 offset, UINT64 size,
                                             void** context) override;
  void STDMETHODCALLTYPE ReleaseFileFragment(void* /*context*/) override {}
  HRESULT STDMETHODCALLTYPE GetFileSize(UINT64* size) override;
  HRESULT STDMETHODCALLTYPE GetLastWriteTime(UINT64* time) override;

 private:
  const std::span<const uint8_t> data_;
};

class CDwFontFileLoader final : public fonts::ComObject<CDwFontFileLoader, IDWriteFontFileLoader> {
 public:
  // The process's one loader, made when there is none; null without memory. Adds no reference.
  static CDwFontFileLoader* GetInstance();
  ~CDwFontFileLoader();

  // The key is the font data itself.
  HRESULT STDMETHODCALLTYPE CreateStreamFromKey(const void* key, UINT32 key_size,
                                                IDWriteFontFileStream** stream) override;

 private:
  CDwFontFileLoader() = default;
};

// The outcome of registering the loader with a factory, to which it holds a reference.
struct KV_DirectWriteRegistration : CKV_Object {
  HRESULT status = S_OK;
  IDWriteFactory* factory = nullptr;
};

struct KV_DirectWriteContext {
  IDWriteFactory* factory = nullptr;
  std::unique_ptr<KV_DirectWriteRegistration> registration;
};

// Unregisters the loader if it was registered, releases both factory references and leaves the
// context empty.
void KV_DestroyDirectWriteContext(KV_DirectWriteContext* context);
