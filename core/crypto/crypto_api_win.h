// The part of Windows' cryptography that opens an envelope, bound at run time.
#pragma once

#include <windows.h>

#include <ncrypt.h>
#include <wincrypt.h>

#include <cstdint>
#include <span>

#include "core/crypto/library_win.h"
#include "core/crypto/pkcs7.h"

namespace core {

struct CryptoApi {
  // False when a library or an entry point is missing.
  bool Load();

  Library crypt32;
  Library advapi32;
  Library ncrypt;

  decltype(&CertOpenSystemStoreA) open_system_store = nullptr;
  decltype(&PFXImportCertStore) import_pfx = nullptr;
  decltype(&CertCloseStore) close_store = nullptr;
  decltype(&CertGetSubjectCertificateFromStore) find_certificate = nullptr;
  decltype(&CertFreeCertificateContext) free_certificate = nullptr;
  decltype(&CryptAcquireCertificatePrivateKey) acquire_key = nullptr;
  decltype(&CryptReleaseContext) release_provider = nullptr;
  decltype(&NCryptFreeObject) free_cng_key = nullptr;
  decltype(&CryptMsgOpenToDecode) open_message = nullptr;
  decltype(&CryptMsgUpdate) update_message = nullptr;
  decltype(&CryptMsgGetParam) get_message_param = nullptr;
  decltype(&CryptMsgControl) control_message = nullptr;
  decltype(&CryptMsgClose) close_message = nullptr;
};

// Both use the first recipient whose certificate and private key are in the store.

bool DecryptWithPersonalStore(const CryptoApi& api, std::span<const uint8_t> message,
                              KV_PKCS7Content content, uint32_t& content_size);

bool DecryptWithPfxStore(const CryptoApi& api, std::span<const uint8_t> pfx,
                         const wchar_t* password, std::span<const uint8_t> message,
                         KV_PKCS7Content content, uint32_t& content_size);

}  // namespace core
