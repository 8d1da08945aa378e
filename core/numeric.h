// Arithmetic that is defined for every input: saturating and checked operations, and integers in a
// fixed byte order.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

// Truncates toward zero and clamps to the range of To. NaN gives 0.
template <std::integral To, std::floating_point From>
constexpr To SaturatingCast(From value) {
  using Limits = std::numeric_limits<To>;
  if (value != value) return 0;
  // The maximum may round up to a power of two as a From, which is why equality clamps too.
  if (value >= static_cast<From>(Limits::max())) return Limits::max();
  if (value <= static_cast<From>(Limits::min())) return Limits::min();
  return static_cast<To>(value);
}

template <std::integral To, std::integral From>
constexpr To SaturatingCast(From value) {
  using Limits = std::numeric_limits<To>;
  if (std::cmp_greater(value, Limits::max())) return Limits::max();
  if (std::cmp_less(value, Limits::min())) return Limits::min();
  return static_cast<To>(value);
}

// Halves round away from zero. Saturates, and NaN gives 0.
constexpr int32_t KV_RoundToInt(float value) {
  return SaturatingCast<int32_t>(double{value} + (value < 0 ? -0.5 : 0.5));
}

// The exact result, or nothing when it does not fit T.

template <std::integral T>
constexpr std::optional<T> CheckedAdd(T a, std::type_identity_t<T> b) {
  T sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
  return sum;
}

template <std::integral T>
constexpr std::optional<T> CheckedMultiply(T a, std::type_identity_t<T> b) {
  T product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

// The exact result, or the limit of T that is nearest to it.

template <std::integral T>
constexpr T SaturatingAdd(T a, std::type_identity_t<T> b) {
  using Limits = std::numeric_limits<T>;
  return CheckedAdd(a, b).value_or(b > 0 ? Limits::max() : Limits::min());
}

template <std::integral T>
constexpr T SaturatingSubtract(T a, std::type_identity_t<T> b) {
  using Limits = std::numeric_limits<T>;
  T difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b > 0 ? Limits::min() : Limits::max();
}

template <std::integral T>
constexpr T SaturatingMultiply(T a, std::type_identity_t<T> b) {
  using Limits = std::numeric_limits<T>;
  return CheckedMultiply(a, b).value_or((a > 0) == (b > 0) ? Limits::max() : Limits::min());
}

// The quotient rounded up, for a dividend of at least 0 and a divisor above 0. It cannot overflow.
template <std::integral T>
constexpr T CeilDiv(T dividend, std::type_identity_t<T> divisor) {
  return static_cast<T>(dividend / divisor + (dividend % divisor != 0));
}

template <std::integral T>
constexpr T ByteSwap(T value) {
  if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(value));
  if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(value));
  if constexpr (sizeof(T) == 8) return static_cast<T>(__builtin_bswap64(value));
  return value;
}

// Loads and stores at any alignment. The caller has checked the bounds; untrusted data whose size
// is still in doubt is read with a ByteReader.

static_assert(std::endian::native == std::endian::little);

template <std::integral T>
T LoadLE(const void* source) {
  T value;
  std::memcpy(&value, source, sizeof value);
  return value;
}

template <std::integral T>
T LoadBE(const void* source) {
  return ByteSwap(LoadLE<T>(source));
}

template <std::integral T>
void StoreLE(void* destination, std::type_identity_t<T> value) {
  std::memcpy(destination, &value, sizeof value);
}

template <std::integral T>
void StoreBE(void* destination, std::type_identity_t<T> value) {
  StoreLE<T>(destination, ByteSwap(value));
}

// A four-character tag as LoadBE<uint32_t> reads it: FourCC("glyf").
constexpr uint32_t FourCC(const char (&tag)[5]) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(tag[i]);
  return value;
}
