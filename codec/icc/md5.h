// MD5 (RFC 1321), with which the ICC module tells profiles apart. It protects nothing.

#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace icc {

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest Md5(std::span<const uint8_t> data);

}  // namespace icc
