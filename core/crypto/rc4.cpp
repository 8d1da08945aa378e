#include "core/crypto/rc4.h"

#include <numeric>
#include <utility>

void KV_RC4Setup(KV_RC4Context& context, std::span<const uint8_t> key) {
  auto& s = context.permutation;
  context.x = context.y = 0;
  std::iota(s.begin(), s.end(), uint8_t{0});
  uint8_t j = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    j = static_cast<uint8_t>(j + s[i] + (key.empty() ? 0 : key[i % key.size()]));
    std::swap(s[i], s[j]);
  }
}

void KV_RC4Process(KV_RC4Context& context, std::span<uint8_t> data) {
  auto& s = context.permutation;
  uint8_t x = context.x, y = context.y;
  for (uint8_t& byte : data) {
    y = static_cast<uint8_t>(y + s[++x]);
    std::swap(s[x], s[y]);
    byte ^= s[static_cast<uint8_t>(s[x] + s[y])];
  }
  context.x = x;
  context.y = y;
}

void KV_RC4Crypt(std::span<uint8_t> data, std::span<const uint8_t> key) {
  KV_RC4Context context;
  KV_RC4Setup(context, key);
  KV_RC4Process(context, data);
}
