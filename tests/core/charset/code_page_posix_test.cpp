// Holds every entry of the generated tables against the C library's converters.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <utility>

#include "core/charset/code_page_table.h"
#include "core/numeric.h"

namespace {

class Iconv {
 public:
  Iconv(const char* from, const char* to) : handle_(iconv_open(to, from)) {}
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  ~Iconv() { iconv_close(handle_); }

  // A code of one or two bytes, the high one first, to another.
  uint16_t Convert(uint16_t code, size_t length) {
    char input[2], output[2];
    StoreBE<uint16_t>(input, code);
    char *in = input + sizeof input - length, *out = output;
    size_t room = sizeof output;
    const bool converted = iconv(handle_, &in, &length, &out, &room) == 0;
    iconv(handle_, nullptr, nullptr, &out, &room);  // 1255 holds back a letter for its accents.
    if (!converted || room == sizeof output) return kUnmappedCharacter;
    return room == 0 ? LoadBE<uint16_t>(output) : static_cast<uint8_t>(output[0]);
  }

 private:
  iconv_t handle_;
};

// The lead bytes of the Windows code pages: 0x80 and 0xFF stand alone.
bool IsLeadByte(int code_page, int byte) {
  switch (code_page) {
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950: return byte >= 0x81 && byte <= 0xFE;
    default: return false;
  }
}

class CodePageTableTest : public testing::TestWithParam<int> {
 protected:
  // 932 and 949 map 0x80 to U+0080 and back in Windows, and not in iconv.
  static constexpr uint16_t kWindowsOnly = 0x80;
  bool HasWindowsOnly() const { return GetParam() == 932 || GetParam() == 949; }

  // The code that Windows writes for a unit, where it differs from iconv's: four box-drawing
  // characters of 950 have two codes each, and Windows writes the later one.
  uint16_t WindowsCode(int unit) {
    if (HasWindowsOnly() && unit == kWindowsOnly) return kWindowsOnly;
    static constexpr std::pair<uint16_t, uint16_t> kLaterCodes[] = {
        {0x2550, 0xF9F9}, {0x255E, 0xF9E9}, {0x2561, 0xF9EB}, {0x256A, 0xF9EA}};
    for (const auto& [written, code] : kLaterCodes) {
      if (GetParam() == 950 && unit == written) return code;
    }
    return encoder_.Convert(unit, 2);
  }

  // Of one character with as many bytes as its first calls for, and without private use.
  uint16_t ExpectedUnit(uint16_t code) {
    const bool pair = code > 0xFF;
    if (pair != IsLeadByte(GetParam(), pair ? code >> 8 : code)) return kUnmappedCharacter;
    if (HasWindowsOnly() && code == kWindowsOnly) return kWindowsOnly;
    const uint16_t unit = decoder_.Convert(code, pair ? 2 : 1);
    return unit >= 0xE000 && unit <= 0xF8FF ? kUnmappedCharacter : unit;
  }

  const KV_CodePageInfo& page_ = *KV_GetCodePageInfo(GetParam());
  const std::string name_ = "CP" + std::to_string(GetParam());
  Iconv decoder_{name_.c_str(), "UTF-16BE"};
  Iconv encoder_{"UTF-16BE", name_.c_str()};
};

TEST_P(CodePageTableTest, DecodesAsIconvDoes) {
  for (int first = 0; first <= 0xFF; ++first) {
    ASSERT_EQ(page_.IsLeadByte(first), IsLeadByte(GetParam(), first)) << std::hex << first;
    if (!IsLeadByte(GetParam(), first)) {
      ASSERT_EQ(page_.DecodeSingle(first), ExpectedUnit(first)) << std::hex << first;
      continue;
    }
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const int code = first << 8 | trail;
      ASSERT_EQ(page_.DecodePair(first, trail), ExpectedUnit(code)) << std::hex << code;
    }
  }
}

TEST_P(CodePageTableTest, EncodesTheRoundTripMappingsOfIconv) {
  for (int unit = 0; unit <= 0xFFFF; ++unit) {
    const uint16_t code = WindowsCode(unit);
    const bool round_trip = code != kUnmappedCharacter && ExpectedUnit(code) == unit;
    ASSERT_EQ(page_.Encode(unit), round_trip ? code : kUnmappedCharacter) << std::hex << unit;
  }
}

INSTANTIATE_TEST_SUITE_P(All, CodePageTableTest,
                         testing::Values(874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254,
                                         1255, 1256, 1257),
                         testing::PrintToStringParamName());

}  // namespace
