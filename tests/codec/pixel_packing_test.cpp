#include "codec/pixel_packing.h"

#include <gtest/gtest.h>

#include "tests/support/codec/stream_fixtures.h"

namespace {

using codec_test::Bytes;

// Every length around the block sizes of the fast paths, apart and in place.
template <size_t kSize>
void ExpectFastSwapEqualsPlain(void (*fast)(const uint8_t*, size_t, uint8_t*)) {
  for (size_t pixels = 0; pixels <= 40; ++pixels) {
    const Bytes in = codec_test::Noise(kSize * pixels + 1, static_cast<uint32_t>(pixels));
    Bytes plain(in.size(), 0xA5), apart(in.size(), 0xA5), in_place = in;
    codec::SwapRedAndBluePlain<kSize, kSize>(in.data(), pixels, plain.data());
    fast(in.data(), pixels, apart.data());
    fast(in_place.data(), pixels, in_place.data());
    EXPECT_EQ(apart, plain) << pixels;
    plain.back() = in.back();
    EXPECT_EQ(in_place, plain) << pixels;
  }
}

TEST(PixelPacking, FastRedBlueSwapsEqualThePlainLoop) {
  ExpectFastSwapEqualsPlain<3>(codec::SwapRedAndBlue24);
  ExpectFastSwapEqualsPlain<4>(codec::SwapRedAndBlue32);
}

}  // namespace
