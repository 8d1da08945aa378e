/*
 * Hashes known messages in one call and compares the digests, written as lowercase hex, with
 * published values.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/crypto/md5.h"

namespace {

TEST(Md5, MatchesTheVectorsOfRfc1321) {
  std::string digits;
  // Eighty digits are more than one 64-byte block, so the state must carry over from one block to
  // the next.
  for (int i = 0; i < 8; ++i) digits += "1234567890";
  const std::pair<std::string, std::string> vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {digits, "57edf4a22be3c955ac49da2e2107b67a"}};
  for (const auto& [message, expected] : vectors) {
    const std::vector<uint8_t> data(message.begin(), message.end());
    std::string hex;
    // The high half of each byte comes first, as in the expected text.
    for (const uint8_t byte : core::Md5(data))
      hex += {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]};
    EXPECT_EQ(hex, expected);
  }
}

}  // namespace
