/*
 * Checks the PDF object model from single values up to whole documents: conversions, references,
 * containers, the table of indirect objects and cloning. Most tests parse a small document and
 * look at the same data directly and through references, since the typed getters resolve
 * references on the way. Pointer comparisons tell a shared or original object from a copy, and
 * container and modified marks show who owns an object after a change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "pdf/objects/objects.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/string_printers.h"
#include "tests/support/pdf/test_document.h"

namespace {

// Objects 1 to `length`, each holding `open`, a reference to the next and `close`; then a 7.
std::string Chain(int length, const std::string& open = "", const std::string& close = "") {
  // Chain(2, "[", "]") makes object 1 hold [2 0 R], object 2 hold [3 0 R] and object 3 hold 7.
  std::string text;
  for (int i = 1; i <= length; ++i)
    text +=
        std::to_string(i) + " 0 obj " + open + std::to_string(i + 1) + " 0 R" + close + " endobj\n";
  return text + std::to_string(length + 1) + " 0 obj 7 endobj";
}

TEST(Object, EachKindConvertsOrGivesTheDefault) {
  // In the reference rows, object 9 does not exist and object 1 refers to itself; both give the
  // defaults. 4294967298 is 2^32 + 2: as a 32-bit integer it keeps the low bits, 2, while a float
  // rounds it to 2^32.
  const struct {
    const char* text;
    const char* string;
    const char* view;
    int32_t integer;
    float number;
  } kCases[] = {
      {"true", "true", "", 1, 0},
      {"false", "false", "", 0, 0},
      {"-12", "-12", "", -12, -12},
      {"-2.75", "-2.75", "", -2, -2.75f},
      {"(12)", "12", "12", 0, 0},
      {"/A#20B", "A B", "A B", 0, 0},
      {"null", "", "", 0, 0},
      {"[1]", "", "", 0, 0},
      {"9 0 R", "", "", 0, 0},
      {"1 0 R", "", "", 0, 0},
      {"4294967298", "2", "", 2, 0x1p32f},
  };
  for (const auto& expected : kCases) {
    SCOPED_TRACE(expected.text);
    TestDocument pdf(std::string("1 0 obj ") + expected.text + " endobj");
    // Reads the value itself and then the same value through a reference, which must convert
    // alike.
    for (const CPDF_Object* object : {pdf.Parse(expected.text), pdf.Parse("1 0 R")}) {
      EXPECT_EQ(object->GetString(), expected.string);
      EXPECT_EQ(object->GetStringView(), expected.view);
      EXPECT_EQ(object->GetInteger(), expected.integer);
      EXPECT_EQ(object->GetNumber(), expected.number);
      EXPECT_EQ(object->GetDict(), nullptr);
    }
  }
}

TEST(Number, RealsSaturateAndWideIntegersSurvive) {
  // 3e9 is above the largest 32-bit integer, 2147483647, so it stops there instead of wrapping.
  EXPECT_EQ(CPDF_Number(3e9f).GetInteger(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(CPDF_Number(-1e30f).GetInteger64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(CPDF_Number(NAN).GetInteger(), 0);
  // This constructor takes raw bits and whether they are an integer: all ones read as -1, and
  // 0x3FC00000 is the float 1.5.
  EXPECT_EQ(CPDF_Number(true, 0xFFFFFFFF).GetInteger64(), -1);
  EXPECT_EQ(CPDF_Number(false, 0x3FC00000).GetNumber(), 1.5f);
  EXPECT_EQ(PDF_Cast<CPDF_Number>(CPDF_Number("4294967296").Clone())->GetInteger64(), 1LL << 32);
  // The forced fraction has to survive cloning, or the copy would lose the ".0".
  EXPECT_EQ(CPDF_Number(2.0f, /*force_fraction=*/true).Clone()->GetString(), "2.0");
}

TEST(Reference, ResolvesAChainOf64ButNoLongerOne) {
  TestDocument pdf(Chain(64));
  // The parsed reference and objects 2 to 64 make 64 references before the 7 in object 65.
  // Starting at object 1 makes 65, one too many, and resolves to null.
  EXPECT_EQ(pdf.Parse("2 0 R")->GetInteger(), 7);
  EXPECT_EQ(pdf.Parse("1 0 R")->GetDirect(), nullptr);
  EXPECT_EQ(CPDF_Reference(nullptr, 1).Resolve(), nullptr);
}

TEST(Containers, TypedGettersLookThroughReferences) {
  TestDocument pdf("1 0 obj [10 20 30 40] endobj 2 0 obj true endobj" + StreamObject(3, "", "x"));
  const CPDF_Dictionary* dict =
      pdf.ParseDict("<< /Box 1 0 R /Flag 2 0 R /Data 3 0 R /One 1 /Six [1 2 3 4 5 6] >>");
  // The rectangle takes elements 0, 2, 1 and 3 of the array. A rectangle needs four elements and a
  // matrix six; other lengths give the default value.
  EXPECT_EQ(dict->GetRect("Box"), CKV_FloatRect(10, 30, 20, 40));
  EXPECT_EQ(dict->GetRect("Six"), CKV_FloatRect());
  EXPECT_EQ(dict->GetMatrix("Six"), (CKV_Matrix{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(dict->GetMatrix("Box"), CKV_Matrix());
  EXPECT_TRUE(dict->GetBoolean("Flag"));
  EXPECT_FALSE(dict->GetBoolean("One"));
  EXPECT_EQ(dict->GetInteger("Absent", 5), 5);
  // The fallback 5 is for an absent key; a value of the wrong type gives 0.
  EXPECT_EQ(dict->GetInteger("Box", 5), 0);
  // A stream answers as its own dictionary, but not as an array.
  EXPECT_EQ(dict->GetDict("Data"), pdf.Stream(3)->GetDict());
  EXPECT_EQ(dict->GetArray("Data"), nullptr);

  const CPDF_Array* array = pdf.ParseArray("[1 0 R 3 0 R]");
  EXPECT_EQ(array->GetArrayAt(0), pdf.Array(1));
  EXPECT_EQ(array->GetStreamAt(1), pdf.Stream(3));
  EXPECT_EQ(array->GetDictAt(1), pdf.Stream(3)->GetDict());
  EXPECT_EQ(array->GetDictAt(0), nullptr);
  EXPECT_EQ(array->GetDirectAt(2), nullptr);
  EXPECT_EQ(array->GetIntegerAt(-1), 0);
}

TEST(Containers, ChangesMarkTheOutermostAndStoreIndirectObjectsAsReferences) {
  TestDocument pdf("1 0 obj << /Kids [1 2 3] >> endobj 12 0 obj (twelve) endobj");
  CPDF_IndirectObjects* holder = &pdf->objects();
  CPDF_Array* kids = pdf.Dict(1)->GetArray("Kids");
  // Putting an element back where it already is succeeds without counting as a change. Index 3 is
  // one past the end, and SetAt does not append.
  EXPECT_TRUE(kids->SetAt(0, PDF_Owned<>(kids->GetAt(0))));
  EXPECT_FALSE(kids->SetAt(3, PDF_New<CPDF_Null>()));
  EXPECT_FALSE(pdf.Dict(1)->IsModified());

  // Object 12 is indirect, so the array stores a reference and the holder keeps the object. The
  // change marks dictionary 1, which contains the array.
  EXPECT_TRUE(kids->SetAt(0, PDF_Owned<>(pdf.Object(12)), holder));
  EXPECT_TRUE(pdf.Dict(1)->IsModified());
  EXPECT_EQ(kids->GetAt(0)->type(), PDF_ObjectType::kReference);
  EXPECT_EQ(kids->GetAt(0)->container(), kids);
  EXPECT_EQ(kids->GetDirectAt(0), pdf.Object(12));

  // The removed element belongs to the caller and has no container; the later ones move down, so 3
  // is now at index 1.
  const PDF_Owned<> removed = kids->RemoveAt(1);
  EXPECT_EQ(removed->GetInteger(), 2);
  EXPECT_EQ(removed->container(), nullptr);
  EXPECT_EQ(kids->GetIntegerAt(1), 3);

  // This replaces the array, so `kids` is not used from here on.
  EXPECT_TRUE(pdf.Dict(1)->SetAt("Kids", PDF_Owned<>(pdf.Object(12)), holder));
  EXPECT_EQ(PDF_Cast<CPDF_Reference>(pdf.Dict(1)->GetElement("Kids"))->target_number(), 12u);
  // Setting null removes the key. Only the reference goes: object 12 can still be read below.
  EXPECT_TRUE(pdf.Dict(1)->SetAt("Kids", nullptr));
  EXPECT_FALSE(pdf.Dict(1)->KeyExist("Kids"));
  EXPECT_EQ(pdf.Object(12)->GetString(), "twelve");
}

TEST(Dictionary, ReplaceKeyDisplacesTheValueUnderTheNewKey) {
  TestDocument pdf;
  CPDF_Dictionary* dict = pdf.ParseDict("<< /W 1 /Width [2] /H 3 >>");
  // The value 1 moves to Width and displaces [2]. Renaming a key to itself keeps its value, and an
  // absent source leaves the target alone.
  EXPECT_TRUE(dict->ReplaceKey("W", "Width"));
  EXPECT_TRUE(dict->ReplaceKey("H", "H"));
  EXPECT_FALSE(dict->ReplaceKey("Absent", "H"));

  std::map<std::string, int> entries;
  CKV_ByteString key;
  // GetNextElement moves the position on and fills in the key; a sorted map makes the check
  // independent of the dictionary's order.
  for (KV_Position position = dict->GetStartPosition(); position;) {
    const int value = dict->GetNextElement(position, key)->GetInteger();
    entries[key.c_str()] = value;
  }
  EXPECT_EQ(entries, (std::map<std::string, int>{{"H", 3}, {"Width", 1}}));
}

TEST(IndirectObjects, LoadsOnceNumbersAdditionsAndHidesDeletions) {
  TestDocument pdf("5 0 obj (five) endobj");
  CPDF_IndirectObjects& holder = pdf->objects();
  CPDF_IndirectObjects::NumberSet recorded;
  holder.RecordNumbersIn(&recorded);

  CPDF_Object* five = holder.GetIndirectObject(5);
  // An object is new only until it is asked for a second time.
  EXPECT_TRUE(five->IsNew());
  EXPECT_EQ(holder.GetIndirectObject(5), five);
  EXPECT_FALSE(five->IsNew());
  // An object that already has a number keeps it; a fresh one takes the next after the highest,
  // here 6. The recorded set then holds 5 and 6.
  EXPECT_EQ(holder.AddIndirectObject(PDF_Owned<>(five)), 5u);
  EXPECT_EQ(holder.AddIndirectObject(PDF_NewDictionary()), 6u);
  EXPECT_TRUE(holder.GetIndirectObject(6)->IsModified());
  EXPECT_EQ(holder.AddIndirectObject(nullptr), kInvalidObjectNumber);
  EXPECT_EQ(recorded.GetCount(), 2);

  five->MarkDeleted();
  EXPECT_EQ(holder.GetIndirectObject(5), nullptr);

  // The last valid number is already taken, so there is none left to give and the addition fails.
  CPDF_IndirectObjects full(nullptr, kInvalidObjectNumber - 1);
  EXPECT_EQ(full.AddIndirectObject(PDF_NewDictionary()), kInvalidObjectNumber);
}

TEST(Clone, FollowsEachReferenceOnceAndKeepsPlaces) {
  TestDocument pdf("1 0 obj [9 0 R <41> 1 0 R << /Gone 8 0 R /Data 2 0 R >>] endobj" +
                   StreamObject(2, "/Filter /AHx", "4142>"));
  const auto shallow = PDF_Cast<CPDF_Array>(pdf.Object(1)->Clone());
  EXPECT_EQ(shallow->object_number(), 0u);
  // A shallow copy keeps its references, so this one still leads to the original array.
  EXPECT_EQ(shallow->GetDirectAt(2), pdf.Object(1));

  const auto deep = PDF_Cast<CPDF_Array>(pdf.Parse("1 0 R")->Clone(/*follow_references=*/true));
  ASSERT_EQ(deep->size(), 4u);
  // Object 9 does not exist. In an array a null keeps its place, so later indices stay right; in a
  // dictionary the key is dropped, as with /Gone.
  EXPECT_EQ(deep->GetAt(0)->type(), PDF_ObjectType::kNull);
  EXPECT_TRUE(PDF_Cast<CPDF_String>(deep->GetAt(1))->IsHex());
  // The array refers to itself; following that again would not end, so the reference stays.
  EXPECT_EQ(deep->GetAt(2)->type(), PDF_ObjectType::kReference);
  EXPECT_EQ(deep->GetAt(3)->container(), nullptr);
  EXPECT_FALSE(deep->GetDictAt(3)->KeyExist("Gone"));
  const auto* stream = PDF_Cast<CPDF_Stream>(deep->GetDictAt(3)->GetElement("Data"));
  // The stream is copied with its data still encoded, so its filter must be kept too.
  EXPECT_EQ(CKV_ByteStringView(stream->memory()), "4142>");
  EXPECT_EQ(stream->GetDict()->GetString("Filter"), "AHx");

  ForEachAllocationFailure([&](const AllocationScope& scope) {
    // A clone is whole or null. The copy dies within this statement, so the count below also
    // catches a partial copy left behind.
    const bool cloned = pdf.Object(1)->Clone() != nullptr;
    EXPECT_NE(cloned, scope.failed());
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

TEST(Clone, LeavesReferencesAtTheEndOfAVeryLongChain) {
  constexpr int kLength = 20000;
  TestDocument pdf(Chain(kLength, "[", "]"));
  const PDF_Owned<> copy = pdf.Object(1)->Clone(/*follow_references=*/true);
  const CPDF_Array* link = PDF_Cast<CPDF_Array>(copy.get());
  // GetArrayAt looks through references, so the walk passes from the copied arrays into the
  // original ones where copying stopped. That is why it ends at the document's own last array.
  for (int i = 1; i < kLength; ++i) link = link->GetArrayAt(0);
  EXPECT_EQ(link, pdf.Array(kLength));
}

}  // namespace
