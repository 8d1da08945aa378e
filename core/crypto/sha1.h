// SHA-1 (FIPS 180-4). It tells cached data apart; it no longer resists a deliberate collision.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr size_t kSHA1DigestSize = 20;
inline constexpr size_t kSHA1BlockSize = 64;

struct KV_SHA1Context {
  std::array<uint32_t, 5> state;
  std::array<uint8_t, kSHA1BlockSize> block;  // The input behind the last whole block.
  uint64_t length;                            // Of all the input, in bytes.
};

void KV_SHA1Init(KV_SHA1Context& context);
void KV_SHA1Update(KV_SHA1Context& context, std::span<const uint8_t> data);
void KV_SHA1Final(KV_SHA1Context& context, std::span<uint8_t, kSHA1DigestSize> digest);

void KV_SHA1Digest(std::span<const uint8_t> data, std::span<uint8_t, kSHA1DigestSize> digest);
