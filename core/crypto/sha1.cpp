#include "core/crypto/sha1.h"

#include <algorithm>
#include <bit>

#include "core/numeric.h"

namespace {

constexpr int kSteps = 80;

// The function f plus the constant K of step t (FIPS 180-4, 4.1.1 and 4.2.1).
constexpr uint32_t Mix(int t, uint32_t b, uint32_t c, uint32_t d) {
  if (t < 20) return ((b & c) ^ (~b & d)) + 0x5A827999;
  if (t < 40) return (b ^ c ^ d) + 0x6ED9EBA1;
  if (t < 60) return ((b & c) ^ (b & d) ^ (c & d)) + 0x8F1BBCDC;
  return (b ^ c ^ d) + 0xCA62C1D6;
}

// FIPS 180-4, 6.1.3: the schedule is a ring of sixteen words.
void Compress(std::array<uint32_t, 5>& state, std::span<const uint8_t, kSHA1BlockSize> block) {
  uint32_t w[16];
  auto [a, b, c, d, e] = state;
#pragma GCC unroll 80
  for (int t = 0; t < kSteps; ++t) {
    uint32_t& word = w[t % 16];
    word = t < 16 ? LoadBE<uint32_t>(&block[4 * t])
                  : std::rotl(w[(t + 13) % 16] ^ w[(t + 8) % 16] ^ w[(t + 2) % 16] ^ word, 1);
    const uint32_t next = std::rotl(a, 5) + Mix(t, b, c, d) + e + word;
    e = d;
    d = c;
    c = std::rotl(b, 30);
    b = a;
    a = next;
  }
  state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d, state[4] + e};
}

}  // namespace

void KV_SHA1Init(KV_SHA1Context& context) {
  context = {.state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0},
             .block = {},
             .length = 0};
}

void KV_SHA1Update(KV_SHA1Context& context, std::span<const uint8_t> data) {
  while (!data.empty()) {
    const size_t fill = context.length % kSHA1BlockSize;
    const size_t count = std::min(data.size(), kSHA1BlockSize - fill);
    if (count == kSHA1BlockSize) {
      Compress(context.state, data.first<kSHA1BlockSize>());
    } else {
      std::ranges::copy(data.first(count), context.block.begin() + fill);
      if (fill + count == kSHA1BlockSize) Compress(context.state, context.block);
    }
    context.length += count;
    data = data.subspan(count);
  }
}

void KV_SHA1Final(KV_SHA1Context& context, std::span<uint8_t, kSHA1DigestSize> digest) {
  // FIPS 180-4, 5.1.1: a one bit, then zeros, so that the bit count ends a block.
  static constexpr uint8_t kPadding[kSHA1BlockSize] = {0x80};
  uint8_t bit_count[8];
  StoreBE<uint64_t>(bit_count, context.length * 8);
  const size_t padding = kSHA1BlockSize - (context.length + sizeof bit_count) % kSHA1BlockSize;
  KV_SHA1Update(context, std::span(kPadding, padding));
  KV_SHA1Update(context, bit_count);
  for (size_t i = 0; i < context.state.size(); ++i) {
    StoreBE<uint32_t>(&digest[4 * i], context.state[i]);
  }
}

void KV_SHA1Digest(std::span<const uint8_t> data, std::span<uint8_t, kSHA1DigestSize> digest) {
  KV_SHA1Context context;
  KV_SHA1Init(context);
  KV_SHA1Update(context, data);
  KV_SHA1Final(context, digest);
}
