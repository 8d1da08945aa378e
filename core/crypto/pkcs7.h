// Opens a PKCS #7 enveloped-data message (RFC 2315) that carries a short secret. Windows only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/streams/stream.h"
#include "core/strings/wide_string.h"

// Longer content is a failure.
inline constexpr size_t kPKCS7MaxContentSize = 24;
using KV_PKCS7Content = std::span<uint8_t, kPKCS7MaxContentSize>;

// The absolute path of the folder with the vendor's two cryptography libraries. While it is empty,
// the folder of the host's executable is meant.
CKV_WideString& KV_PKCS7VendorFolder();

// Decrypts with the vendor's libraries when both are there, and otherwise with a certificate from
// the user's personal store.
bool KV_PKCS7DecryptWithSystemStore(std::span<const uint8_t> message, KV_PKCS7Content content,
                                    uint32_t* content_size);

// Decrypts with a certificate from a PKCS #12 file, whose keys do not outlive the call. The
// password is in the system code page.
bool KV_PKCS7DecryptWithPfx(IKV_FileRead* pfx, const char* password,
                            std::span<const uint8_t> message, KV_PKCS7Content content,
                            uint32_t* content_size);
