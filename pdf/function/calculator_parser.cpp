/*
 * Compiles the text of a calculator program into the flat list that PDF_PSExecute runs.
 * PDF_PSParse takes the opening brace, and PDF_PSParseProc reads words up to the matching one,
 * calling itself for a brace inside. Words other than braces go through Compile, which looks them
 * up in the table of operators. When parsing fails, the list keeps what was appended so far, so a
 * caller must not run it.
 */
#include <algorithm>
#include <string_view>

#include "core/strings/number_text.h"
#include "pdf/function/calculator.h"
#include "pdf/objects/word_reader.h"

namespace {

using enum PDF_PSOperator;

struct NamedOperator {
  std::string_view name;
  PDF_PSOperator code;
};

constexpr NamedOperator PDF_PSOperatorTable[] = {
    {"add", kAdd},         {"sub", kSub},     {"mul", kMul},     {"div", kDiv},
    {"idiv", kIdiv},       {"mod", kMod},     {"neg", kNeg},     {"abs", kAbs},
    {"ceiling", kCeiling}, {"floor", kFloor}, {"round", kRound}, {"truncate", kTruncate},
    {"sqrt", kSqrt},       {"sin", kSin},     {"cos", kCos},     {"atan", kAtan},
    {"exp", kExp},         {"ln", kLn},       {"log", kLog},     {"cvi", kCvi},
    {"cvr", kCvr},         {"eq", kEq},       {"ne", kNe},       {"gt", kGt},
    {"ge", kGe},           {"lt", kLt},       {"le", kLe},       {"and", kAnd},
    {"or", kOr},           {"xor", kXor},     {"not", kNot},     {"bitshift", kBitshift},
    {"true", kTrue},       {"false", kFalse}, {"if", kIf},       {"ifelse", kIfElse},
    {"pop", kPop},         {"exch", kExch},   {"dup", kDup},     {"copy", kCopy},
    {"index", kIndex},     {"roll", kRoll},
};

PDF_PSInstruction Compile(CKV_ByteStringView word) {
  // Compares whole words with their case, so "Add" is not found and is read as a number.
  const auto* found = std::ranges::find(PDF_PSOperatorTable, word.AsStd(), &NamedOperator::name);
  if (found != std::end(PDF_PSOperatorTable)) return {.code = found->code};
  return {.code = kNumber, .number = KV_StringToFloat(word)};
}

// Reads up to and including the closing brace.
bool PDF_PSParseProc(PDF_SyntaxWordReader& reader, PDF_PSProgram& program, int depth) {
  // Bounds the recursion here and also that of PDF_PSExecute, which goes as deep as the procedures
  // are nested.
  if (depth > kMaxPSProcedureDepth) return false;
  for (;;) {
    const CKV_ByteStringView word = reader.GetWord();
    // The text ended before the closing brace.
    if (word.IsEmpty()) return false;
    if (word == "}") return true;
    if (word != "{") {
      if (!program.Append(Compile(word))) return false;
      continue;
    }
    // An index and not a pointer, as the list may move while the body is appended.
    const size_t head = program.size();
    if (!program.Append({.code = kProcedure}) || !PDF_PSParseProc(reader, program, depth + 1))
      return false;
    // For { 1 { 2 3 add } if }, the head is at 1 and the list has 5 instructions after the inner
    // brace, which gives a body of 3. The size counts nested bodies with their heads, so a run can
    // skip them in one step.
    program[head].body_size = static_cast<uint32_t>(program.size() - head - 1);
  }
}

}  // namespace

bool PDF_PSParse(std::span<const uint8_t> text, PDF_PSProgram& program) {
  PDF_SyntaxWordReader reader(text);
  // The outermost procedure gets no kProcedure of its own, and text after its closing brace is not
  // read.
  return reader.GetWord() == "{" && PDF_PSParseProc(reader, program, 1);
}
