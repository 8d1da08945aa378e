// Input: a byte that picks the code page and the strictness, a byte of output room, then the text.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "core/byte_reader.h"
#include "core/charset/code_page.h"
#include "core/charset/utf8_decoder.h"
#include "tests/support/core/require.h"

namespace {

// Converts the input in both directions, as bytes of the chosen code page and as UTF-16 units, and
// requires that one pass reaches a form that further round trips leave unchanged. Each conversion
// is run three times, to measure, to fill and to fill too little. The UTF-8 decoder then gets the
// same bytes, whatever the code page.
constexpr uint32_t kCodePages[] = {874,  932,  936,  949,  950,  1200, 1201, 1250,
                                   1251, 1252, 1253, 1254, 1255, 1256, 1257, 65001};

template <typename From, typename To>
using Converter = int32_t (*)(uint32_t, const From*, int32_t*, To*, int32_t*, bool);

// Measuring agrees with converting, and too small an output gets a prefix of the whole.
template <typename From, typename To>
std::vector<To> Convert(Converter<From, To> convert, uint32_t code_page,
                        const std::vector<From>& input, bool strict, int32_t short_room) {
  const auto run = [&](To* output, int32_t room) {
    auto consumed = static_cast<int32_t>(input.size());
    // Both counts go in as capacities and come back as amounts used, hence the fresh copy of the
    // input size for each run.
    Require(convert(code_page, input.data(), &consumed, output, &room, strict) >= 0);
    Require(consumed <= std::ssize(input));
    return room;
  };
  const int32_t length = run(nullptr, 0);
  std::vector<To> whole(length), part(short_room);
  Require(run(whole.data(), length) == length);
  const int32_t produced = run(part.data(), short_room);
  // The short run may produce less than its room, so just what it reports is compared.
  Require(produced <= length && std::equal(part.begin(), part.begin() + produced, whole.begin()));
  return whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteReader in({data, size});
  uint8_t choice = 0, room = 0;
  if (!in.ReadLE(choice, room)) return 0;
  const uint32_t code_page = kCodePages[choice % std::size(kCodePages)];
  // With 16 pages the low four bits pick the page: 0x85 is index 5, page 1200, strict.
  const bool strict = choice & 0x80;
  const auto decode = [&](const std::vector<uint8_t>& bytes) {
    // Adding 1 gives 1 to 256 units, since a room of zero would not test a partial write.
    return Convert(KV_CodePageToWide, code_page, bytes, strict, room + 1);
  };
  const auto encode = [&](const std::vector<char16_t>& text) {
    return Convert(KV_WideToCodePage, code_page, text, strict, room + 1);
  };

  const std::vector<uint8_t> bytes(in.Rest().begin(), in.Rest().end());
  const std::vector<char16_t> decoded = decode(bytes);
  // Compared from the decoded text on, as malformed bytes need not come back as they were.
  Require(decode(encode(decoded)) == decoded);

  std::vector<char16_t> units;
  while (const auto unit = in.U16LE()) units.push_back(*unit);
  const std::vector<uint8_t> encoded = encode(units);
  Require(encode(decode(encoded)) == encoded);

  CKV_UTF8Decoder decoder;
  for (const uint8_t byte : bytes) decoder.Input(byte);
  Require(decoder.GetResult().size() <= bytes.size());
  return 0;
}
