// The PostScript subset of calculator functions (ISO 32000-1, 7.10.5). Every value is a float, so
// true is 1 and false is 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/memory/heap_vector.h"

enum class PDF_PSOperator : uint8_t {
  // clang-format off
  kAdd, kSub, kMul, kDiv, kIdiv, kMod, kNeg, kAbs, kCeiling, kFloor, kRound, kTruncate, kSqrt,
  kSin, kCos, kAtan, kExp, kLn, kLog, kCvi, kCvr,
  kEq, kNe, kGt, kGe, kLt, kLe, kAnd, kOr, kXor, kNot, kBitshift, kTrue, kFalse,
  kIf, kIfElse,
  kPop, kExch, kDup, kCopy, kIndex, kRoll,
  kProcedure, kNumber,
  // clang-format on
};

// A program is one flat list, in which the body of a procedure follows its kProcedure.
struct PDF_PSInstruction {
  PDF_PSOperator code;
  float number = 0;        // of a kNumber
  uint32_t body_size = 0;  // of a kProcedure
};

using PDF_PSProgram = HeapVector<PDF_PSInstruction>;

struct PDF_PSStack {
  static constexpr size_t kCapacity = 100;

  std::array<float, kCapacity> values;
  size_t count = 0;
};

// A full stack drops the value.
inline void PDF_PSPush(PDF_PSStack& stack, float value) {
  if (stack.count < PDF_PSStack::kCapacity) stack.values[stack.count++] = value;
}

// An empty stack answers 0.
inline float PDF_PSPop(PDF_PSStack& stack) {
  return stack.count > 0 ? stack.values[--stack.count] : 0;
}

inline constexpr int kMaxPSProcedureDepth = 256;

// The text of a program, whose every word costs each evaluation: tint transforms and shading
// functions that producers write take a few hundred bytes to a few KB.
inline constexpr size_t kMaxPSProgramBytes = size_t{256} << 10;

// Appends the body of the procedure with which `text` begins. False when there is none, or it is
// left open or nested too deeply. A word that is no operator is read as a number.
bool PDF_PSParse(std::span<const uint8_t> text, PDF_PSProgram& program);

// False when a conditional lacks its procedures, which ends only the procedure that holds it.
bool PDF_PSExecute(std::span<const PDF_PSInstruction> procedure, PDF_PSStack& stack);
