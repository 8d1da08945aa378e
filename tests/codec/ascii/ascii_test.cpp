/*
 * Checks the ASCII85 and ASCIIHex codecs on short literal inputs. Through runs a one-shot member
 * function on a fresh module and folds success and failure into one string, so a single table can
 * hold both. Hex data is read back in rows through a scanline decoder instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "codec/ascii/ascii85_module.h"
#include "codec/ascii/ascii_hex_module.h"
#include "codec/basic/basic_module.h"
#include "tests/support/codec/stream_fixtures.h"

namespace codec_test {
namespace {

using namespace std::string_literals;

// Runs a one-shot operation on a text; "failed" when it fails.
template <typename Module>
std::string Through(bool (Module::*operation)(const uint8_t*, uint32_t, uint8_t**, uint32_t*),
                    const std::string& text) {
  const Bytes in = ToBytes(text);
  const auto result =
      Output([&](auto... out) { return (Module().*operation)(in.data(), in.size(), out...); });
  return result ? std::string(result->begin(), result->end()) : "failed";
}

TEST(Ascii85, Decodes) {
  // A last group of n characters gives n - 1 bytes if the marker closes it, so 9jqo gives three
  // bytes and a lone 9 none; the unclosed 9jq is dropped. A z inside a group, a character past u
  // and a ~ without its > fail the whole call.
  const std::pair<std::string, std::string> cases[] = {
      {"9jqo^~>", "Man "},  {" 9j\r\nq\x80o\xFF^\0z~\t>x"s, "Man \0\0\0\0"s},
      {"9jqo~>", "Man"},    {"9jn~>", "Ma"},
      {"9`~>", "M"},        {"9jqo^9~>", "Man "},
      {"9jqo^9jq", "Man "}, {"s8W-!", "\xFF\xFF\xFF\xFF"},
      {"~>", "failed"},     {"", "failed"},
      {"z9z", "failed"},    {"zv", "failed"},
      {"z~x", "failed"}};
  for (const auto& [text, plain] : cases)
    EXPECT_EQ(Through(&CCodec_ASCII85Module::Decode, text), plain) << text;
}

TEST(Ascii85, TheEncodersDifferInTheLastGroupAndInLineBreaks) {
  std::string sixteen_groups, fifteen_coded;
  for (int i = 0; i < 16; ++i) sixteen_groups += "Man ";
  for (int i = 0; i < 15; ++i) fifteen_coded += "9jqo^";
  // The first encoder refuses empty input and spells out a last group of zeros; the second writes
  // a bare marker, keeps the z and breaks the line after 15 groups, which is 75 characters.
  const struct {
    std::string plain, one_line, in_lines;
  } cases[] = {{"", "failed", "~>"},
               {"Ma", "9jn~>", "9jn~>"},
               {"\0"s, "!!~>", "!!~>"},
               {std::string(8, 0), "z!!!!!~>", "zz~>"},
               {sixteen_groups, fifteen_coded + "9jqo^~>", fifteen_coded + "\r\n9jqo^~>"}};
  for (const auto& [plain, one_line, in_lines] : cases) {
    EXPECT_EQ(Through(&CCodec_ASCII85Module::Encode, plain), one_line);
    EXPECT_EQ(Through(&CCodec_BasicModule::EncodeAscii85, plain), in_lines);
  }
}

TEST(AsciiHex, DecodesRowsUpToTheEndMarker) {
  // Three 4-bit units make rows of two bytes. A last odd digit is the high half of its byte, so
  // 01024 ends in 0x40, and the missing byte of that row reads 0xFF.
  const std::pair<std::string, Bytes> cases[] = {{"0a F\r\n1 x9f0B>77", {0x0A, 0xF1, 0x9F, 0x0B}},
                                                 {"010203", {1, 2, 3, 0xFF}},
                                                 {"4>1", {0x40, 0xFF}},
                                                 {"01024", {1, 2, 0x40, 0xFF}},
                                                 {">01", {}}};
  for (const auto& [text, rows] : cases) {
    const Bytes data = ToBytes(text);
    const auto decoder =
        CCodec_ASCIIHexModule().CreateDecoder(data.data(), data.size(), 3, 2, 1, 4, false);
    for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(ReadRows(*decoder, 5, 2), rows) << text;
    EXPECT_EQ(decoder->GetInputBytesConsumed(), 0);
  }
}

TEST(AsciiHex, EncodesTheWholeUnitsOfEachRow) {
  const uint8_t data[] = {0x01, 0xAB, 0xEE, 0xF0, 0x9C, 0xEE};
  char* text = nullptr;
  uint32_t size = 0;
  CCodec_ASCIIHexModule module;
  EXPECT_FALSE(module.EncodeRows(data, 0, 2, 3, &text, &size));
  // 0x10000 times 0x8000 is 2^31, one more than an int32_t can hold.
  EXPECT_FALSE(module.EncodeRows(data, 1, 0x10000, 0x8000, &text, &size));
  ASSERT_TRUE(module.EncodeRows(data, 2, 2, 3, &text, &size));
  EXPECT_EQ(std::string(text, size), "01ABF09C>");
  KV_Free(text);
}

}  // namespace
}  // namespace codec_test
