// 32-bit integers that remember an overflow, so that a chain of size arithmetic is checked once, at
// its end. No operation traps: the value wraps and the state records it.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

// State bits. For an unsigned integer, "below" means that a negative operand took part.
inline constexpr uint32_t kCheckedBelowRange = 1;
inline constexpr uint32_t kCheckedAboveRange = 2;

namespace core {

template <typename T, typename Wide>
constexpr T WrapExact(Wide exact, uint32_t* state) {
  *state = 0;
  if (exact < Wide{std::numeric_limits<T>::min()}) *state = kCheckedBelowRange;
  if (exact > Wide{std::numeric_limits<T>::max()}) *state = kCheckedAboveRange;
  return static_cast<T>(exact);
}

}  // namespace core

// The raw operations answer the wrapped result and store its state.

constexpr int32_t KV_AddInt32Overflow(int32_t a, int32_t b, uint32_t* state) {
  return core::WrapExact<int32_t>(int64_t{a} + b, state);
}

constexpr int32_t KV_MultiplyInt32Overflow(int32_t a, int32_t b, uint32_t* state) {
  return core::WrapExact<int32_t>(int64_t{a} * b, state);
}

// Division by zero gives 0 with both state bits.
constexpr int32_t KV_DivideInt32Overflow(int32_t a, int32_t b, uint32_t* state) {
  if (b != 0) return core::WrapExact<int32_t>(int64_t{a} / b, state);
  *state = kCheckedBelowRange | kCheckedAboveRange;
  return 0;
}

constexpr uint32_t KV_AddUint32Overflow(uint32_t a, uint32_t b, uint32_t* state) {
  return core::WrapExact<uint32_t>(uint64_t{a} + b, state);
}

constexpr uint32_t KV_MultiplyUint32Overflow(uint32_t a, uint32_t b, uint32_t* state) {
  return core::WrapExact<uint32_t>(uint64_t{a} * b, state);
}

//   const CKV_CheckedInt32 pitch = (CKV_CheckedInt32(width) * bpp + 31) / 32 * 4;
//   if (!pitch.IsValid()) return false;
template <typename T>
class CheckedInt {
  static constexpr bool kSigned = std::is_signed_v<T>;

 public:
  constexpr CheckedInt() = default;
  constexpr CheckedInt(T value, uint32_t state) : value_(value), state_(state) {}

  // Any integer converts, and one that T cannot hold sets the state.
  template <std::integral U>
  constexpr CheckedInt(U value) : value_(static_cast<T>(value)) {
    if constexpr (std::is_signed_v<U>) {
      core::WrapExact<T>(int64_t{value}, &state_);
    } else if (uint64_t{value} > uint64_t{std::numeric_limits<T>::max()}) {
      state_ = kCheckedAboveRange;
    }
  }

  // A signed operand of unsigned arithmetic brings its own state along.
  template <std::signed_integral U>
  constexpr CheckedInt(CheckedInt<U> other) : CheckedInt(other.value()) {
    state_ |= other.state();
  }

  constexpr T value() const { return value_; }
  constexpr uint32_t state() const { return state_; }
  constexpr bool IsValid() const { return state_ == 0; }
  constexpr std::optional<T> Exact() const {
    return IsValid() ? std::optional<T>(value_) : std::nullopt;
  }

  constexpr CheckedInt Add(CheckedInt other) const {
    if constexpr (kSigned)
      return Apply(KV_AddInt32Overflow, other);
    else
      return Apply(KV_AddUint32Overflow, other);
  }
  constexpr CheckedInt Multiply(CheckedInt other) const {
    if constexpr (kSigned)
      return Apply(KV_MultiplyInt32Overflow, other);
    else
      return Apply(KV_MultiplyUint32Overflow, other);
  }
  constexpr CheckedInt Divide(CheckedInt other) const {
    static_assert(kSigned);
    return Apply(KV_DivideInt32Overflow, other);
  }

  constexpr CheckedInt AddInt(CheckedInt<int32_t> other) const { return Add(other); }
  constexpr CheckedInt MultiplyInt(int32_t other) const { return Multiply(other); }
  constexpr CheckedInt MultiplyUint(uint32_t other) const { return Multiply(other); }
  constexpr CheckedInt MultiplyCheckedInt(CheckedInt<int32_t> other) const {
    return Multiply(other);
  }
  constexpr CheckedInt DivideInt(int32_t other) const { return Divide(other); }
  constexpr CheckedInt& AddAssign(CheckedInt other) { return *this = Add(other); }
  constexpr CheckedInt& MultiplyAssign(CheckedInt other) { return *this = Multiply(other); }

  constexpr CheckedInt operator+(CheckedInt other) const { return Add(other); }
  constexpr CheckedInt operator*(CheckedInt other) const { return Multiply(other); }
  constexpr CheckedInt operator/(CheckedInt other) const { return Divide(other); }
  constexpr CheckedInt& operator+=(CheckedInt other) { return AddAssign(other); }
  constexpr CheckedInt& operator*=(CheckedInt other) { return MultiplyAssign(other); }

 private:
  constexpr CheckedInt Apply(T (*operation)(T, T, uint32_t*), CheckedInt other) const {
    uint32_t state = 0;
    const T value = operation(value_, other.value_, &state);
    return {value, state_ | other.state_ | state};
  }

  T value_ = 0;
  uint32_t state_ = 0;
};

using CKV_CheckedInt32 = CheckedInt<int32_t>;
using CKV_CheckedUint32 = CheckedInt<uint32_t>;
