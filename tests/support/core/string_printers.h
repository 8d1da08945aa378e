// Lets GoogleTest show the core's strings as text. Include it wherever a test compares them.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/strings/byte_string.h"
#include "core/strings/wide_string.h"

template <typename Char>
void PrintTo(BasicStringView<Char> text, std::ostream* out) {
  *out << testing::PrintToString(std::basic_string<Char>(text.AsStd()));
}

inline void PrintTo(const CKV_ByteString& text, std::ostream* out) { PrintTo(text.view(), out); }
inline void PrintTo(const CKV_WideString& text, std::ostream* out) { PrintTo(text.view(), out); }
