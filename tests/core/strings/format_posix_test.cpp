/*
 * Runs CKV_ByteString::Format and the C library's snprintf on the same formats and values and
 * expects equal text. The formats are built from combinations of flags, width, precision and
 * conversion.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "core/strings/byte_string.h"

namespace {

template <typename T>
void ExpectSameAsSnprintf(const std::string& conversions, std::initializer_list<T> values,
                          std::initializer_list<const char*> precisions) {
  for (const char conversion : conversions) {
    for (const char* flags : {"", "-", "0", "+", " ", "#", "-0+", "#0 "}) {
      for (const char* width : {"", "3", "24"}) {
        for (const char* precision : precisions) {
          const std::string format =
              std::string("[%") + flags + width + precision + conversion + "]";
          for (const T value : values) {
            // The longest text is DBL_MAX with 1200 decimals: 309 digits, a point, the decimals, a
            // sign and the brackets stay well below 2000.
            char expected[2000];
            std::snprintf(expected, sizeof expected, format.c_str(), value);
            CKV_ByteString text;
            text.Format(format.c_str(), value);
            ASSERT_STREQ(text.c_str(), expected) << format;
          }
        }
      }
    }
  }
}

TEST(FormatTest, IntegersAndTextMatchSnprintf) {
  ExpectSameAsSnprintf("diouxX", {0, 1, -1, 255, INT32_MIN, INT32_MAX}, {"", ".", ".1", ".12"});
  ExpectSameAsSnprintf("s", {"", "some text"}, {"", ".0", ".4", ".40"});
  ExpectSameAsSnprintf("c", {'x'}, {""});
}

TEST(FormatTest, FloatsMatchSnprintf) {
  const auto values = {0.0,     -0.0,    1.0,      0.5,     -2.5,    0.0001,    0.00001234,
                       9.99999, 100000., 1234567., DBL_MAX, DBL_MIN, -HUGE_VAL, std::nan("")};
  ExpectSameAsSnprintf("feEgG", values, {"", ".0", ".3", ".17", ".1200"});
  // No empty precision here: snprintf may then write 1.5 as 0x1.8p+0, while Format writes 13 hex
  // digits.
  ExpectSameAsSnprintf("aA", values, {".0", ".3", ".13", ".1200"});
}

}  // namespace
