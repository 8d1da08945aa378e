#include "core/crypto/pkcs7.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "core/crypto/crypto_api_win.h"
#include "core/crypto/library_win.h"
#include "core/memory/heap_array.h"

namespace {

using core::Library;

// Empty on failure.
CKV_WideString ExecutableFolder() {
  constexpr DWORD kLongestPath = 32768;
  HeapArray<char16_t> path;
  if (!path.Allocate(kLongestPath)) return {};
  const DWORD length =
      GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(path.data()), kLongestPath);
  const std::u16string_view text(path.data(), length);
  const size_t slash = text.rfind(u'\\');
  if (slash == text.npos || length == kLongestPath) return {};
  return CKV_WideStringView(text.substr(0, slash));
}

Library LoadVendorLibrary(const char16_t* name) {
  const CKV_WideString& chosen = KV_PKCS7VendorFolder();
  const CKV_WideString folder = chosen.IsEmpty() ? ExecutableFolder() : chosen;
  if (folder.IsEmpty()) return {};
  const CKV_WideString path(folder.view(), name);
  return Library::FromAbsolutePath(reinterpret_cast<const wchar_t*>(path.c_str()));
}

// Nothing when the vendor's libraries are not both there.
std::optional<bool> DecryptWithVendor(std::span<const uint8_t> message, KV_PKCS7Content content,
                                      uint32_t& content_size) {
  const Library base = LoadVendorLibrary(u"\\VendorCryptoDll.dll");
  const Library decoder = LoadVendorLibrary(u"\\VendorMSCryptoDll.dll");
  if (!base || !decoder) return std::nullopt;

  int32_t (*decode)(const uint8_t* message, int32_t size, uint8_t** result, uint32_t* result_size);
  void (*free_result)(void* result);
  if (!decoder.Bind("DecodeEnvelopedData", decode) || !decoder.Bind("CryptoFree", free_result) ||
      !std::in_range<int32_t>(message.size())) {
    return false;
  }

  uint8_t* result = nullptr;
  uint32_t size = 0;
  if (decode(message.data(), static_cast<int32_t>(message.size()), &result, &size) != 0) {
    return false;
  }
  const std::unique_ptr<uint8_t, decltype(free_result)> owner(result, free_result);
  if (!result || size == 0 || size > content.size()) return false;
  std::copy_n(result, size, content.begin());
  content_size = size;
  return true;
}

// The UTF-16 form of a password, wiped when it goes.
class WidePassword {
 public:
  ~WidePassword() { SecureZeroMemory(text_.data(), text_.span().size_bytes()); }

  bool Convert(const char* password) {
    const int length = MultiByteToWideChar(CP_ACP, 0, password, -1, nullptr, 0);
    return length > 0 && text_.Allocate(static_cast<size_t>(length)) &&
           MultiByteToWideChar(CP_ACP, 0, password, -1, text_.data(), length) == length;
  }

  const wchar_t* c_str() const { return text_.data(); }

 private:
  HeapArray<wchar_t> text_;
};

bool ReadWholeFile(IKV_FileRead& file, HeapArray<uint8_t>& bytes) {
  const int64_t size = file.GetSize();
  return std::in_range<DWORD>(size) && bytes.AllocateUninitialized(static_cast<size_t>(size)) &&
         file.ReadBlock(bytes.data(), 0, bytes.size());
}

}  // namespace

CKV_WideString& KV_PKCS7VendorFolder() {
  static CKV_WideString folder;
  return folder;
}

bool KV_PKCS7DecryptWithSystemStore(std::span<const uint8_t> message, KV_PKCS7Content content,
                                    uint32_t* content_size) {
  if (!content_size) return false;
  if (const std::optional<bool> done = DecryptWithVendor(message, content, *content_size)) {
    return *done;
  }
  core::CryptoApi api;
  return api.Load() && core::DecryptWithPersonalStore(api, message, content, *content_size);
}

bool KV_PKCS7DecryptWithPfx(IKV_FileRead* pfx, const char* password,
                            std::span<const uint8_t> message, KV_PKCS7Content content,
                            uint32_t* content_size) {
  core::CryptoApi api;
  HeapArray<uint8_t> bytes;
  WidePassword wide_password;
  return pfx && content_size && api.Load() && ReadWholeFile(*pfx, bytes) &&
         wide_password.Convert(password ? password : "") &&
         core::DecryptWithPfxStore(api, bytes, wide_password.c_str(), message, content,
                                   *content_size);
}
