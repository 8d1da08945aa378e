/*
 * Runs a parsed program on a stack of floats. PDF_PSExecute walks the flat list, handles
 * procedures and conditionals itself by calling itself on parts of the list, and leaves the other
 * instructions to Apply. The operators pop their operands and push their results through small
 * helpers, which convert to integers where an operator needs them. Too few operands read as zeros
 * and values beyond the capacity are dropped, so no plain operator can stop a program; only a
 * conditional without its procedures does.
 */
#include "pdf/function/calculator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "core/numeric.h"
#include "pdf/function/float_math.h"

namespace {

using enum PDF_PSOperator;
using Procedure = std::span<const PDF_PSInstruction>;

constexpr float kPi = std::numbers::pi_v<float>;

// What ToInteger makes of NaN and of a number that does not fit.
constexpr int32_t kNoInteger = std::numeric_limits<int32_t>::min();

// The fraction is cut off, so -3.7 gives -3. The test comes before the cast because casting a
// float that does not fit is undefined, and NaN fails the comparison.
int32_t ToInteger(float value) {
  return std::abs(value) < 0x1p31f ? static_cast<int32_t>(value) : kNoInteger;
}

int32_t PopInteger(PDF_PSStack& stack) { return ToInteger(PDF_PSPop(stack)); }

template <typename Operation>
void Unary(PDF_PSStack& stack, Operation operation) {
  // The cast to float turns the bool of a comparison into 1 or 0.
  PDF_PSPush(stack, static_cast<float>(operation(PDF_PSPop(stack))));
}

template <typename Operation>
void Binary(PDF_PSStack& stack, Operation operation) {
  // The top of the stack is the second operand, so 7 2 sub gives 5. With a lone 5, the first
  // operand is 0 and sub gives -5.
  const float b = PDF_PSPop(stack);
  Unary(stack, [&](float a) { return operation(a, b); });
}

template <typename Operation>
void BinaryOnIntegers(PDF_PSStack& stack, Operation operation) {
  Binary(stack, [&](float a, float b) { return operation(ToInteger(a), ToInteger(b)); });
}

// In 64 bits, the smallest integer can be divided by -1.
int64_t Quotient(int64_t a, int64_t b) { return b != 0 ? a / b : 0; }
// The result has the sign of the dividend: -5 and 3 give -2.
int64_t Remainder(int64_t a, int64_t b) { return b != 0 ? a % b : 0; }

int32_t Shift(int32_t value, int64_t count) {
  // The remainder keeps the shift below the width of the value, so a count of 33 shifts by 1. The
  // count has 64 bits so that the smallest 32-bit integer can be negated. A shift to the right
  // keeps the sign: -8 by -1 gives -4.
  return count > 0 ? value << count % 32 : value >> -count % 32;
}

// The arithmetic is in float, so the sine and cosine are taken in double of an angle already
// rounded to float.
double Radians(float degrees) { return degrees * kPi / 180; }

float Angle(double y, double x) {
  const double radians = static_cast<float>(std::atan2(y, x));
  const auto degrees = static_cast<float>(radians * 180 / kPi);
  // Brings the range of atan2, -180 to 180, to that of the operator: -1 0 atan gives 270 instead
  // of -90.
  return degrees < 0 ? degrees + 360 : degrees;
}

void Exchange(PDF_PSStack& stack) {
  // The declarators run from left to right, so b is the top. A lone 5 becomes 5 with a 0 above it.
  const float b = PDF_PSPop(stack), a = PDF_PSPop(stack);
  PDF_PSPush(stack, b);
  PDF_PSPush(stack, a);
}

void Duplicate(PDF_PSStack& stack) {
  const float a = PDF_PSPop(stack);
  PDF_PSPush(stack, a);
  PDF_PSPush(stack, a);
}

// The top `count` values; empty when there are fewer, or the count is negative.
std::span<float> Top(PDF_PSStack& stack, int64_t count) {
  // The signed count is compared with an unsigned one, which an ordinary > would convert first.
  if (count < 0 || std::cmp_greater(count, stack.count)) return {};
  return std::span(stack.values).first(stack.count).last(count);
}

void Copy(PDF_PSStack& stack) {
  // The count is popped before Top looks at the stack, so it is not among the values copied.
  const std::span<float> top = Top(stack, PopInteger(stack));
  // Copies the whole group or nothing, where the pushes alone would keep a part of it.
  if (stack.count + top.size() > PDF_PSStack::kCapacity) return;
  // The span views the stack's own array, but the pushes write behind its end and leave the values
  // still to be read alone.
  for (const float value : top) PDF_PSPush(stack, value);
}

void Index(PDF_PSStack& stack) {
  // Index 0 means the top value, hence one more, in 64 bits so that the largest index does not
  // overflow. With 10 20 30 and index 1, the top two are 20 and 30, and the front one, 20, is
  // pushed. An index of -1 gives an empty span and pushes nothing.
  const std::span<float> top = Top(stack, int64_t{PopInteger(stack)} + 1);
  if (!top.empty()) PDF_PSPush(stack, top.front());
}

void Roll(PDF_PSStack& stack) {
  const int32_t steps = PopInteger(stack);
  const int32_t count = PopInteger(stack);
  const std::span<float> top = Top(stack, count);
  // An empty span covers a count of 0, by which the next line could not divide.
  if (top.empty() || steps == kNoInteger) return;
  // Adding the count makes a negative remainder positive. For 1 2 3, one step rotates by 1 to 3 1
  // 2, and -1 step rotates by 2 to 2 3 1.
  std::rotate(top.begin(), top.end() - (steps % count + count) % count, top.end());
}

// Runs an instruction that takes no procedure.
void Apply(const PDF_PSInstruction& instruction, PDF_PSStack& stack) {
  switch (instruction.code) {
    case kNumber: return PDF_PSPush(stack, instruction.number);
    case kAdd: return Binary(stack, std::plus());
    case kSub: return Binary(stack, std::minus());
    case kMul: return Binary(stack, std::multiplies());
    case kDiv: return Binary(stack, std::divides());
    case kIdiv: return BinaryOnIntegers(stack, Quotient);
    case kMod: return BinaryOnIntegers(stack, Remainder);
    case kNeg: return Unary(stack, std::negate());
    case kAbs: return Unary(stack, [](float a) { return std::abs(a); });
    case kCeiling: return Unary(stack, [](float a) { return std::ceil(a); });
    case kFloor: return Unary(stack, [](float a) { return std::floor(a); });
    case kRound: return Unary(stack, KV_RoundToInt);
    case kTruncate: return Unary(stack, [](float a) { return std::trunc(a); });
    case kSqrt: return Unary(stack, [](float a) { return std::sqrt(a); });
    case kSin: return Unary(stack, [](float a) { return std::sin(Radians(a)); });
    case kCos: return Unary(stack, [](float a) { return std::cos(Radians(a)); });
    case kAtan: return Binary(stack, Angle);
    case kExp: return Binary(stack, pdf::Power);
    // The parameter is a double, so the logarithm is taken in double and rounded to float once.
    case kLn: return Unary(stack, [](double a) { return std::log(a); });
    case kLog: return Unary(stack, [](double a) { return std::log10(a); });
    case kCvi: return Unary(stack, ToInteger);
    case kEq: return Binary(stack, std::equal_to());
    case kNe: return Binary(stack, std::not_equal_to());
    case kGt: return Binary(stack, std::greater());
    case kGe: return Binary(stack, std::greater_equal());
    case kLt: return Binary(stack, std::less());
    case kLe: return Binary(stack, std::less_equal());
    case kAnd: return BinaryOnIntegers(stack, std::bit_and());
    case kOr: return BinaryOnIntegers(stack, std::bit_or());
    case kXor: return BinaryOnIntegers(stack, std::bit_xor());
    case kNot: return Unary(stack, [](float a) { return ToInteger(a) == 0; });
    case kBitshift: return BinaryOnIntegers(stack, Shift);
    case kTrue: return PDF_PSPush(stack, 1);
    case kFalse: return PDF_PSPush(stack, 0);
    case kPop: PDF_PSPop(stack); return;
    case kExch: return Exchange(stack);
    case kDup: return Duplicate(stack);
    case kCopy: return Copy(stack);
    case kIndex: return Index(stack);
    case kRoll: return Roll(stack);
    // Values are floats already, so kCvr has nothing to do. The other three are handled by
    // PDF_PSExecute before it gets here.
    case kCvr:
    case kIf:
    case kIfElse:
    case kProcedure: return;
  }
}

}  // namespace

bool PDF_PSExecute(Procedure procedure, PDF_PSStack& stack) {
  // The last two of the `offered` procedures that stand directly before the instruction.
  Procedure previous, last;
  size_t offered = 0;
  for (size_t i = 0; i < procedure.size(); ++i) {
    const PDF_PSInstruction& instruction = procedure[i];
    switch (instruction.code) {
      case kProcedure:
        // Views the body in place, nested procedures included. The one before moves to `previous`,
        // so of three in a row the first is forgotten.
        previous = std::exchange(last, procedure.subspan(i + 1, instruction.body_size));
        // Goes to the end of the body, and the loop's own step then leaves it: a kProcedure at 4
        // with a body of 3 goes on at 8.
        i += instruction.body_size;
        ++offered;
        // Skips the reset below, so that a second procedure can add to the count.
        continue;
      case kIf:
        if (offered < 1) return false;
        // The condition is cut to an integer, so 0.5 counts as false. The answer of the inner run
        // is dropped, and this procedure goes on after it.
        if (PopInteger(stack) != 0) PDF_PSExecute(last, stack);
        break;
      case kIfElse:
        if (offered < 2) return false;
        // The procedure written first is for true, the second for false.
        PDF_PSExecute(PopInteger(stack) != 0 ? previous : last, stack);
        break;
      default: Apply(instruction, stack);
    }
    offered = 0;
  }
  return true;
}
