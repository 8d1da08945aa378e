/*
 * Checks SHA-1 digests and RC4 keystreams against known values, once through a single call and
 * once through a context fed in pieces. The context must be set up first and then receives the
 * pieces in order. Both ways must agree, which shows that the state kept between calls loses
 * nothing at a piece boundary.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "core/crypto/rc4.h"
#include "core/crypto/sha1.h"

namespace {

std::string Hex(std::span<const uint8_t> bytes) {
  std::string text;
  for (const uint8_t byte : bytes) {
    for (const int digit : {byte / 16, byte % 16}) text += "0123456789abcdef"[digit];
  }
  return text;
}

TEST(Sha1, GivesTheKnownDigestsWholeAndInPieces) {
  // FIPS 180-2, appendix A; the empty input; and, from sha1sum, the longest with one padded block.
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1'000'000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
  };
  for (const auto& [text, expected] : cases) {
    const std::vector<uint8_t> data(text.begin(), text.end());
    std::array<uint8_t, kSHA1DigestSize> digest;
    KV_SHA1Digest(data, digest);
    EXPECT_EQ(Hex(digest), expected);

    KV_SHA1Context context;
    KV_SHA1Init(context);
    for (size_t at = 0, piece = 0; at < data.size(); at += piece) {
      // Pieces grow from 1 to 150 bytes and start again at 1, so they end at many offsets within a
      // 64-byte block, and some hold more than two blocks. The last piece is cut to what remains.
      piece = std::min(piece % 150 + 1, data.size() - at);
      KV_SHA1Update(context, std::span(data).subspan(at, piece));
    }
    KV_SHA1Final(context, digest);
    EXPECT_EQ(Hex(digest), expected);
  }
}

TEST(Rc4, GivesTheKeystreamsOfRfc6229WholeAndInPieces) {
  const struct {
    size_t key_size;
    std::string at_0, at_4096;
  } cases[] = {
      {5, "b2396305f03dc027ccc3524a0a1118a8", "ff25b58995996707e51fbdf08b34d875"},
      {16, "9ac7cc9a609d1ef7b2932899cde41b97", "a36a4c301ae8ac13610ccbc12256cacc"},
  };
  for (const auto& [key_size, at_0, at_4096] : cases) {
    std::vector<uint8_t> key(key_size), data(4096 + 16);
    // The keys count up from 1: 01 02 03 04 05 for five bytes.
    std::iota(key.begin(), key.end(), 1);
    // The data is all zeros, so encrypting it leaves the bare keystream.
    KV_RC4Crypt(data, key);
    EXPECT_EQ(Hex(std::span(data).first(16)), at_0);
    EXPECT_EQ(Hex(std::span(data).last(16)), at_4096);

    KV_RC4Context context;
    KV_RC4Setup(context, key);
    // Applying the same keystream again must restore the zeros. The cut at 300 is no multiple of
    // 256, so the second call has to continue in the middle of RC4's index cycle.
    KV_RC4Process(context, std::span(data).first(300));
    KV_RC4Process(context, std::span(data).subspan(300));
    EXPECT_EQ(data, std::vector<uint8_t>(data.size()));
  }
}

}  // namespace
