// The RC4 stream cipher, for files whose format demands it. Enciphering is deciphering.
#pragma once

#include <array>
#include <cstdint>
#include <span>

struct KV_RC4Context {
  uint8_t x = 0;
  uint8_t y = 0;
  std::array<uint8_t, 256> permutation = {};
};

// An empty key counts as one zero byte.
void KV_RC4Setup(KV_RC4Context& context, std::span<const uint8_t> key);

// Works in place; a further call continues the keystream.
void KV_RC4Process(KV_RC4Context& context, std::span<uint8_t> data);

void KV_RC4Crypt(std::span<uint8_t> data, std::span<const uint8_t> key);
