#include "codec/pixel_packing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/codec/stream_fixtures.h"

namespace {

using codec_test::Bytes;

// Every length around the block sizes of the fast paths, apart and in place, with the row starting
// at every offset from a 16-byte boundary. The bytes around the row stay as they were.
template <size_t kSize>
void ExpectFastSwapEqualsPlain(void (*fast)(const uint8_t*, size_t, uint8_t*)) {
  constexpr size_t kMargin = 16;
  for (size_t offset = 0; offset < 16; ++offset) {
    for (size_t pixels = 0; pixels <= 40; ++pixels) {
      SCOPED_TRACE(testing::Message() << "offset " << offset << ", pixels " << pixels);
      const size_t size = offset + kSize * pixels + kMargin;
      const Bytes in = codec_test::Noise(size, static_cast<uint32_t>(pixels * 16 + offset));
      Bytes plain(size, 0xA5), apart(size, 0xA5), in_place = in;
      codec::SwapRedAndBluePlain<kSize, kSize>(in.data() + offset, pixels, plain.data() + offset);
      fast(in.data() + offset, pixels, apart.data() + offset);
      fast(in_place.data() + offset, pixels, in_place.data() + offset);
      ASSERT_EQ(apart, plain);
      std::copy_n(in.begin(), offset, plain.begin());
      std::copy_n(in.end() - kMargin, kMargin, plain.end() - kMargin);
      ASSERT_EQ(in_place, plain);
    }
  }
}

TEST(PixelPacking, FastRedBlueSwapsEqualThePlainLoop) {
  ExpectFastSwapEqualsPlain<3>(codec::SwapRedAndBlue24);
  ExpectFastSwapEqualsPlain<4>(codec::SwapRedAndBlue32);
}

}  // namespace
