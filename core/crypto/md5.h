// MD5 (RFC 1321). It tells data apart, such as ICC profiles; it protects nothing.

#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace core {

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest Md5(std::span<const uint8_t> data);

}  // namespace core
