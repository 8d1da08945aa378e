// The last error message of a codec module.

#pragma once

#include <array>
#include <string_view>

namespace codec {

class ErrorText {
 public:
  void Set(std::string_view message) { text_[message.copy(text_.data(), kMaxLength)] = '\0'; }
  const char* c_str() const { return text_.data(); }

 private:
  static constexpr size_t kMaxLength = 255;

  std::array<char, kMaxLength + 1> text_ = {};
};

}  // namespace codec
