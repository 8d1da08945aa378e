/*
 * Tests the reference-counted byte and wide strings, their views, the ASCII helpers and the
 * allocated wide string. StringModelTest makes random edits to a few strings that share text and
 * holds each against a std::basic_string that got the same edit. The remaining tests pin what a
 * model cannot show: failed allocations, shared pointers, capacities, and searches around an inner
 * zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>

#include "core/strings/alloc_string.h"
#include "core/strings/ascii.h"
#include "core/strings/byte_string.h"
#include "core/strings/wide_string.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/string_printers.h"

namespace {

// A few strings that are copied into each other and edited at random, each beside a standard one.
template <typename String>
class StringModelTest : public testing::Test {
 protected:
  using Char = std::remove_cvref_t<decltype(*String().c_str())>;
  using Model = std::basic_string<Char>;
  static constexpr int kMaxLength = 60;

  struct Pair {
    String string;
    Model model;
  };

  int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
  // Two calls can return the same pair, which is how an edit comes to have its own target as
  // source.
  Pair& AnyPair() { return pairs_[Between(0, static_cast<int>(pairs_.size()) - 1)]; }

  // The source may be the target itself.
  void Edit(Pair& target, const Pair& source) {
    // The zero tests that lengths do not depend on a terminator, and 0xE9 is negative where char
    // is signed, which matters for the ordering.
    constexpr Char kUnits[] = {0, 'a', 'b', static_cast<Char>(0xE9)};
    const Char unit = kUnits[Between(0, 3)];
    const int index = Between(-2, 12), count = Between(-2, 12);
    // The strings take a negative index or count as 0. The standard string has no such rule, so
    // the model gets clamped values.
    const size_t first = std::max(index, 0), size = std::max(count, 0);
    const size_t source_size = source.model.size();
    // Copied before the edit, because changing the target may change the source.
    const Model piece = source.model.substr(std::min(first, source_size), size);
    auto& [string, model] = target;
    switch (Between(0, 11)) {
      case 0:
        string = source.string;
        model = source.model;
        break;
      case 1:
        // The view may point into the text of the string being assigned, which must therefore stay
        // alive until the copy is made.
        string = source.string.view().Mid(index, count);
        model = piece;
        break;
      case 2:
        string = source.string.Mid(index, count) + source.string.Right(count);
        model = piece + source.model.substr(source_size - std::min(size, source_size));
        break;
      case 3:
        // Appending a string to itself doubles it, so without this limit the lengths would run
        // away over thousands of steps.
        if (model.size() + source_size > kMaxLength) break;
        string += source.string;
        model += source.model;
        break;
      case 4:
      case 5:
        string += unit;
        model += unit;
        break;
      case 6:
        string.Insert(index, unit);
        model.insert(std::min(first, model.size()), 1, unit);
        break;
      case 7:
        string.Delete(index, count);
        model.erase(std::min(first, model.size()), size);
        break;
      case 8:
        string.Remove(unit);
        std::erase(model, unit);
        break;
      case 9:
        // An index outside the text changes nothing, as the condition on the model shows.
        string.SetAt(index, unit);
        if (index >= 0 && first < model.size()) model[first] = unit;
        break;
      // Making room must not alter the text, so the model is left alone.
      case 10: string.Reserve(count); break;
      default:
        // The buffer may be null when no room is asked for. The size is then 0, and releasing
        // leaves an empty string.
        if (Char* text = string.GetBuffer(count)) std::fill_n(text, size, unit);
        string.ReleaseBuffer(static_cast<int32_t>(size));
        model.assign(size, unit);
    }
  }

  // Seeded by default, so a failing step comes back on the next run.
  std::mt19937 random_;
  std::array<Pair, 4> pairs_;
};

using StringTypes = testing::Types<CKV_ByteString, CKV_WideString>;
TYPED_TEST_SUITE(StringModelTest, StringTypes);

TYPED_TEST(StringModelTest, EditsMatchTheStandardStringAndNeverReachACopy) {
  for (int step = 0; step < 20000; ++step) {
    auto& target = this->AnyPair();
    this->Edit(target, this->AnyPair());
    // The unedited pairs are checked as well: strings share their text, and an edit written into a
    // shared block would show up there.
    for (const auto& [string, model] : this->pairs_) {
      ASSERT_EQ(string.view().AsStd(), model) << "step " << step;
      ASSERT_EQ(string.c_str()[model.size()], 0);
      ASSERT_EQ(string == target.string, model == target.model);
      ASSERT_EQ(string < target.string, model < target.model);
    }
  }
}

TEST(StringTest, FailedAllocationEmptiesTheTargetAndSparesItsCopy) {
  const std::function<void(CKV_ByteString&)> edits[] = {
      [](auto& s) { s += 'x'; },
      [](auto& s) { s = "other"; },
      [](auto& s) { s = s.Left(2); },
      [](auto& s) { s.MakeLower(); },
      [](auto& s) { s.Format("%d", 1); },
      [](auto& s) { EXPECT_EQ(s.Insert(0, 'x'), 0); },
      [](auto& s) { EXPECT_EQ(s.Delete(0), 0); },
      [](auto& s) { EXPECT_EQ(s.Remove('e'), 0); },
      [](auto& s) { EXPECT_EQ(s.GetBuffer(9), nullptr); },
  };
  const CKV_ByteString original = "Text";
  for (const auto& edit : edits) {
    CKV_ByteString copy = original;
    // Placed after the copy, which shares the text of the original. The edit then needs a block of
    // its own and is refused it.
    const ScopedAllocationFailure failure;
    edit(copy);
    EXPECT_EQ(copy, "") << "edit " << &edit - edits;
    EXPECT_EQ(original, "Text");
  }
}

TEST(StringTest, LengthBeyondInt32FailsWithoutARequest) {
  // The view claims INT32_MAX units over a short literal. The length has to be refused before a
  // unit is read, since copying would run far past the literal.
  const CKV_WideStringView huge(u"never read", INT32_MAX);
  CKV_WideString text = u"ab";
  const AllocationScope scope;
  text += huge;
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_TRUE(CKV_WideString(huge, huge).IsEmpty());
  EXPECT_EQ(scope.requests(), 0u);
}

TEST(StringTest, CopiesAndWholePiecesShareTheText) {
  const CKV_ByteString text = "abcdef";
  // Counts and indexes beyond the text are clamped, so Right(99) and Mid(-5) are the whole text
  // and need no new block.
  for (const CKV_ByteString& same :
       {text, text.Left(6), text.Right(99), text.Mid(-5), text.Mid(0, 6)})
    EXPECT_EQ(static_cast<const void*>(same.c_str()), text.c_str());
}

TEST(StringTest, BytesGrowFromTheLengthAndUnitsFromTheRoom) {
  CKV_ByteString bytes(std::string(100, 'x').c_str());
  // A full string of 100 bytes grows by half its length, to 150.
  EXPECT_EQ((bytes += 'x').GetCapacity(), 150);
  CKV_WideString one(u'a'), four = u"abcd";
  EXPECT_EQ((one += u'b').GetCapacity(), 3);
  EXPECT_EQ((four += u"0123456789").GetCapacity(), 19);
  const CKV_WideString copy = four;
  // The copy shares the text, so this append needs a new block although the 15 units would fit in
  // the old one.
  EXPECT_EQ((four += u'x').GetCapacity(), 19);
}

TEST(StringTest, ConstructorsTellNullFromTerminatedFromCounted) {
  const uint8_t bytes[] = {'a', 0, 'z'};
  EXPECT_EQ(CKV_ByteString(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(CKV_ByteString("abc", 0), "");
  // A length of -1 means up to the terminator for a char pointer, but gives an empty string for a
  // uint8_t pointer. A count of 3 keeps the inner zero.
  EXPECT_EQ(CKV_ByteString("abc", -1), "abc");
  EXPECT_EQ(CKV_ByteString(bytes, -1), "");
  EXPECT_EQ(CKV_ByteString(bytes, 3).GetLength(), 3);
  EXPECT_EQ(CKV_WideString::FromUTF16LE(u"abc", 1), u"abc");
  EXPECT_EQ(CKV_WideString::FromUTF16LE(u"abc", 0), u"");
  EXPECT_EQ(CKV_WideString::FromUTF16LE(nullptr, 5), u"");
}

TEST(StringTest, OnlyTheSearchForACharacterStopsAtAnInnerZero) {
  const CKV_ByteString text("ab\0zab", 6);
  // The z at 3 is not found because the search ends at the zero at 2. Searching for the zero from
  // 3 finds the terminator, at 6.
  EXPECT_EQ(text.Find('z'), -1);
  EXPECT_EQ(text.Find('\0'), 2);
  EXPECT_EQ(text.Find('\0', 3), 6);
  EXPECT_EQ(text.ReverseFind('a'), 4);
  // The search for a string goes on past the inner zero.
  EXPECT_EQ(text.Find("ab", 1), 4);
  EXPECT_EQ(text.Find("ab", 7), -1);
}

TEST(StringTest, EmptyPatternIsFoundInWideTextOnly) {
  EXPECT_EQ(CKV_ByteString("abcd").Find("", 2), -1);
  // An empty pattern is found where the search starts, provided that this lies within a text that
  // is not empty.
  EXPECT_EQ(CKV_WideString(u"abcd").Find(u"", 2), 2);
  EXPECT_EQ(CKV_WideString(u"abcd").Find(u"", 5), -1);
  EXPECT_EQ(CKV_WideString().Find(u""), -1);
}

TEST(StringTest, CaseFoldingKnowsAsciiOnly) {
  // 0xC9 and 0xE9 are one letter in two cases in Latin-1 and must stay different. '[' follows 'Z',
  // so a range one too long would change it.
  CKV_ByteString text("A\xC9[\0B", 5);
  EXPECT_TRUE(text.EqualNoCase({"a\xC9[\0b", 5}));
  EXPECT_FALSE(text.EqualNoCase({"a\xE9[\0b", 5}));
  text.MakeLower();
  // MakeLower stops at the inner zero, so the B behind it keeps its case.
  EXPECT_EQ(text, CKV_ByteString("a\xC9[\0B", 5));
  EXPECT_EQ(CKV_WideString(u"Zb").CompareNoCase(u"zB"), 0);
  EXPECT_EQ(CKV_WideString(u"Z").CompareNoCase(u"a"), 1);
  EXPECT_EQ(CKV_WideString().CompareNoCase(u"a"), -1);
}

TEST(StringTest, HexDigitValueTakesEitherCaseAndNothingBesideTheRanges) {
  // The neighbours of each range are the bytes an off-by-one would let in.
  constexpr std::pair<char, int> kCases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10},
                                             {'F', 15}, {'/', -1}, {':', -1}, {'@', -1}, {'G', -1},
                                             {'`', -1}, {'g', -1}, {' ', -1}, {'\0', -1}};
  for (const auto& [c, value] : kCases) {
    EXPECT_EQ(HexDigitValue(c), value) << c;
    EXPECT_EQ(HexDigitValue(static_cast<char16_t>(c)), value) << c;
  }
  // A wide character whose low byte is a digit, and the end-of-input value of a reader.
  EXPECT_EQ(HexDigitValue(u'\u0141'), -1);
  EXPECT_EQ(HexDigitValue(-1), -1);
}

TEST(StringTest, ReleaseBufferFindsTheTerminatorAndKeepsTheRoom) {
  CKV_ByteString text;
  EXPECT_EQ(text.GetBuffer(0), nullptr);
  // Copies three bytes, the terminator included, because ReleaseBuffer without a length looks for
  // it.
  std::copy_n("hi", 3, text.GetBuffer(10));
  text.ReleaseBuffer();
  EXPECT_EQ(text, "hi");
  EXPECT_EQ(text.GetCapacity(), 10);
}

TEST(StringViewTest, IdIsLeftAlignedAndZeroOutsideTheText) {
  // The literal is split because b, c, d and e are hex digits and would otherwise be read as part
  // of the \xFF escape.
  const CKV_ByteStringView text =
      "\xFF"
      "bcde";
  EXPECT_EQ(text.GetID(0), 0xFF626364);
  // The first byte is the highest. From 3 only d and e are left, so the two low bytes are zero.
  EXPECT_EQ(text.GetID(3), 0x64650000u);
  EXPECT_EQ(text.GetID(5), 0u);
  EXPECT_EQ(text.GetID(-1), 0u);
}

TEST(StringViewTest, HashTakesBytesAsSigned) {
  // Each step multiplies by 31 and adds the next byte. With the flag set, A and B count as 97 and
  // 98, their lower-case values.
  EXPECT_EQ(KV_HashString("AB", 2, true), 97u * 31 + 98);
  // The byte 0xFF adds -1 and not 255, and the length -1 stands for the terminated text.
  EXPECT_EQ(KV_HashString("A\xFF", -1, false), 65u * 31 - 1);
}

TEST(AllocStringTest, HoldsOneTerminatedBlockUntilEmptied) {
  const ScopedAllocationFailure failure(3);
  CKV_AllocWideString text;
  ASSERT_TRUE(text.Set(u" a b \t "));
  // The source lies in the block that is being replaced, so it must be copied before that block is
  // freed.
  ASSERT_TRUE(text.Set(text.view().Mid(1)));
  text.TrimRight(u"\t ");
  EXPECT_EQ(CKV_WideStringView(text.GetText()), u"a b");
  // The argument is a set of characters, not a suffix, so "a b" is trimmed away completely.
  text.TrimRight(u"ab ");
  EXPECT_EQ(text.GetLength(), 0);
  EXPECT_FALSE(text.Set(u"lost"));
  EXPECT_EQ(text.GetText(), nullptr);
  // Checked while text still exists: an emptied string holds no block, not even one for a
  // terminator.
  EXPECT_EQ(failure.live_blocks(), 0u);
}

}  // namespace
