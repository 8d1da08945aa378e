#include "core/crypto/crypto_api_win.h"

#include <memory>
#include <utility>

#include "core/memory/memory.h"

namespace core {
namespace {

// Owns a handle that may be null.
template <typename T, typename Close>
std::unique_ptr<T, Close> Own(T* handle, Close close) {
  return {handle, close};
}

class PrivateKey {
 public:
  PrivateKey(const CryptoApi& api, PCCERT_CONTEXT certificate, DWORD flags) : api_(api) {
    if (!api.acquire_key(certificate, flags, nullptr, &handle_, &spec_, &must_free_)) handle_ = 0;
  }
  PrivateKey(const PrivateKey&) = delete;
  PrivateKey& operator=(const PrivateKey&) = delete;

  ~PrivateKey() {
    if (!handle_ || !must_free_) return;
    if (spec_ == CERT_NCRYPT_KEY_SPEC) {
      api_.free_cng_key(handle_);
    } else {
      api_.release_provider(handle_, 0);
    }
  }

  bool Decrypt(HCRYPTMSG message, DWORD recipient) const {
    CMSG_CTRL_DECRYPT_PARA parameters = {};
    parameters.cbSize = sizeof parameters;
    parameters.hCryptProv = handle_;
    parameters.dwKeySpec = spec_;
    parameters.dwRecipientIndex = recipient;
    return handle_ && api_.control_message(message, 0, CMSG_CTRL_DECRYPT, &parameters);
  }

 private:
  const CryptoApi& api_;
  HCRYPTPROV_OR_NCRYPT_KEY_HANDLE handle_ = 0;
  DWORD spec_ = 0;
  BOOL must_free_ = FALSE;
};

// Owns a certificate store, which may be null.
class Keyring {
 public:
  Keyring(const CryptoApi& api, HCERTSTORE store, DWORD key_flags)
      : api_(api), store_(store), key_flags_(key_flags | CRYPT_ACQUIRE_ALLOW_NCRYPT_KEY_FLAG) {}
  Keyring(const Keyring&) = delete;
  Keyring& operator=(const Keyring&) = delete;

  ~Keyring() {
    if (store_) api_.close_store(store_, CERT_CLOSE_STORE_FORCE_FLAG);
  }

  bool Decrypt(std::span<const uint8_t> envelope, KV_PKCS7Content content,
               uint32_t& content_size) const {
    if (!store_ || !std::in_range<DWORD>(envelope.size())) return false;
    const auto message =
        Own(api_.open_message(PKCS_7_ASN_ENCODING, 0, 0, 0, nullptr, nullptr), api_.close_message);
    if (!message || !api_.update_message(message.get(), envelope.data(),
                                         static_cast<DWORD>(envelope.size()), /*final=*/TRUE)) {
      return false;
    }

    const DWORD recipients = CountRecipients(message.get());
    for (DWORD recipient = 0; recipient < recipients; ++recipient) {
      if (DecryptAs(message.get(), recipient, content, content_size)) return true;
    }
    return false;
  }

 private:
  DWORD CountRecipients(HCRYPTMSG message) const {
    DWORD count = 0, size = sizeof count;
    return api_.get_message_param(message, CMSG_RECIPIENT_COUNT_PARAM, 0, &count, &size) ? count
                                                                                         : 0;
  }

  PCCERT_CONTEXT FindCertificate(HCRYPTMSG message, DWORD recipient) const {
    DWORD size = 0;
    if (!api_.get_message_param(message, CMSG_RECIPIENT_INFO_PARAM, recipient, nullptr, &size)) {
      return nullptr;
    }
    const HeapPtr<CERT_INFO> info(static_cast<CERT_INFO*>(KV_AllocArray(size, 1)));
    if (!info ||
        !api_.get_message_param(message, CMSG_RECIPIENT_INFO_PARAM, recipient, info.get(), &size)) {
      return nullptr;
    }
    return api_.find_certificate(store_, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, info.get());
  }

  bool DecryptAs(HCRYPTMSG message, DWORD recipient, KV_PKCS7Content content,
                 uint32_t& content_size) const {
    const auto certificate = Own(FindCertificate(message, recipient), api_.free_certificate);
    if (!certificate) return false;
    const PrivateKey key(api_, certificate.get(), key_flags_);
    DWORD size = kPKCS7MaxContentSize;
    if (!key.Decrypt(message, recipient) ||
        !api_.get_message_param(message, CMSG_CONTENT_PARAM, 0, content.data(), &size)) {
      return false;
    }
    content_size = size;
    return true;
  }

  const CryptoApi& api_;
  const HCERTSTORE store_;
  const DWORD key_flags_;
};

}  // namespace

bool CryptoApi::Load() {
  crypt32 = Library::FromSystemFolder(L"crypt32.dll");
  advapi32 = Library::FromSystemFolder(L"advapi32.dll");
  ncrypt = Library::FromSystemFolder(L"ncrypt.dll");
  return crypt32.Bind("CertOpenSystemStoreA", open_system_store) &&
         crypt32.Bind("PFXImportCertStore", import_pfx) &&
         crypt32.Bind("CertCloseStore", close_store) &&
         crypt32.Bind("CertGetSubjectCertificateFromStore", find_certificate) &&
         crypt32.Bind("CertFreeCertificateContext", free_certificate) &&
         crypt32.Bind("CryptAcquireCertificatePrivateKey", acquire_key) &&
         advapi32.Bind("CryptReleaseContext", release_provider) &&
         ncrypt.Bind("NCryptFreeObject", free_cng_key) &&
         crypt32.Bind("CryptMsgOpenToDecode", open_message) &&
         crypt32.Bind("CryptMsgUpdate", update_message) &&
         crypt32.Bind("CryptMsgGetParam", get_message_param) &&
         crypt32.Bind("CryptMsgControl", control_message) &&
         crypt32.Bind("CryptMsgClose", close_message);
}

bool DecryptWithPersonalStore(const CryptoApi& api, std::span<const uint8_t> message,
                              KV_PKCS7Content content, uint32_t& content_size) {
  const Keyring keyring(api, api.open_system_store(0, "MY"), /*key_flags=*/0);
  return keyring.Decrypt(message, content, content_size);
}

bool DecryptWithPfxStore(const CryptoApi& api, std::span<const uint8_t> pfx,
                         const wchar_t* password, std::span<const uint8_t> message,
                         KV_PKCS7Content content, uint32_t& content_size) {
  if (!std::in_range<DWORD>(pfx.size())) return false;
  CRYPT_DATA_BLOB blob = {static_cast<DWORD>(pfx.size()), const_cast<BYTE*>(pfx.data())};
  // A key that is not persisted lives in its certificate, where only the cache flag looks.
  const Keyring keyring(api,
                        api.import_pfx(&blob, password, CRYPT_EXPORTABLE | PKCS12_NO_PERSIST_KEY),
                        CRYPT_ACQUIRE_CACHE_FLAG);
  return keyring.Decrypt(message, content, content_size);
}

}  // namespace core
