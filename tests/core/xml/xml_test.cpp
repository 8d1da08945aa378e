/*
 * Parses short XML documents and compares a text dump of the resulting tree with an expected
 * string. Rows of input and expected tree go through ExpectTrees, which parses the source whole
 * and, if a tree is expected, a second time in blocks. In a dump, attributes follow the element
 * name and children stand in parentheses, with text in double quotes. Other tests call the parser
 * and the tree directly to check nesting, accessors, consumed length and memory use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/xml/xml_data_buffer.h"
#include "core/xml/xml_element.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/string_printers.h"
#include "tests/support/core/xml_dump.h"

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kDocument =
    R"(<p:root a:id="1" b:id="2" a:n="3" n="4" n="5">text<child x="y">more</child></p:root> rest)";

CXML_ElementPtr Parse(std::string_view xml, CXML_Parser::Options options = {}) {
  return CXML_Element::Parse(xml.data(), xml.size(), options.save_space_chars, nullptr, nullptr,
                             options.keep_entity_refs, options.keep_line_breaks);
}

struct Case {
  std::string_view xml;
  std::string_view tree;
};

// A tree must not depend on how its source is cut into blocks.
void ExpectTrees(std::initializer_list<Case> cases, CXML_Parser::Options options = {}) {
  for (const auto& [xml, tree] : cases) {
    SCOPED_TRACE(xml);
    EXPECT_EQ(DumpXml(Parse(xml, options).get()), tree);
    // A refused source is dumped as "null" and is checked in one piece only.
    if (tree == "null") continue;
    EXPECT_EQ(DumpXml(ParseXmlInBlocks(xml, 1, options).get()), tree);
  }
}

TEST(Xml, FindsTheRootBehindAProlog) {
  // The UTF-16 row needs the sv suffix, because without it the string would end at its first zero
  // byte. White space may come before the root, but not between a byte order mark and the root.
  ExpectTrees({
      {" \r\n<a/><b/>", "a"},
      {"\xEF\xBB\xBF<?xml version='1.0'?>junk<a/>", "a"},
      {"<!DOCTYPE a><!-- <x> --><a/><!-- -->", "a"},
      {"<?p ?\?><!-- ---><a/>", "a"},
      {{}, "null"},
      {"x<a/>", "null"},
      {"\xEF\xBB\xBF <a/>", "null"},
      {"\xFF\xFE<\0a\0/\0>\0"sv, "null"},
      {"</a><a/>", "null"},
      {"<!-- <a/>", "null"},
  });
}

TEST(Xml, ReadsNamesAndAttributes) {
  // Of several prefixes the last one counts, so x:y:a-1._ becomes y:a-1._ in the dump. A tag that
  // breaks off refuses the document at the root, but inside a parent the child is dropped and
  // reading goes on as text from the point of failure, here at ='1'/>.
  ExpectTrees({
      {"<x:y:a-1._ b = \"'\" c='\"\n&lt;\xC3\xA9'/>", R"(y:a-1._ b=''' c='"{A}<{E9}')"},
      {kDocument, R"(p:root a:id='1' b:id='2' a:n='3' n='5'("text" child x='y'("more")))"},
      {"<a z='1' y='2' z='3' x>t</a>", R"(a z='3' y='2'("t"))"},
      {"<a b=>t</a>", R"(a b=''("t"))"},
      {"<a b>t</a>", R"(a("t"))"},
      {"<a b c='1'/>", "null"},
      {"<a:/>", "null"},
      {"<r><a b c='1'/></r>", R"(r("='1'/>"))"},
  });
}

TEST(Xml, RepeatedAttributesKeepTheFirstPlaceAndTheLastValueAmongVeryMany) {
  constexpr int kNames = 20000;
  std::string xml = "<a", tree = "a";
  for (const char value : {'1', '2', '3'}) {
    for (int i = kNames; i > 0; --i) {
      const std::string attribute = " n" + std::to_string(i) + "='" + value + "'";
      xml += attribute;
      // All three passes add the names in the same order, so the last pass alone gives the
      // expected order and values.
      if (value == '3') tree += attribute;
    }
  }
  // EXPECT_EQ would print both strings on failure, and each has over 200,000 characters.
  EXPECT_TRUE(DumpXml(Parse(xml).get()) == tree);
}

TEST(Xml, TextRunsOnAcrossWhatIsSkipped) {
  // Instructions, comments, CDATA and declarations do not split a text, while a child element or a
  // stray < does. A closing tag ends the current element whatever name it carries.
  ExpectTrees({
      {"<a> x <b> </b> y \r\n</a>", R"(a("x" b "y"))"},
      {"<a>1<?p?> 2<!-- > --> 3<![CDATA[>]]> 4<!x> 5</a>", R"(a("12345"))"},
      {"<a><![CDATA[x]]]>1<?p?\?>2<!--x--->3</a>", R"(a("123"))"},
      {"<a><b>1</wrong junk>2</>3", R"(a(b("1") "2"))"},
      {"<a>1 < 2</a>", R"(a("1" " 2"))"},
  });
}

TEST(Xml, DecodesReferences) {
  // 4294967361 is 2^32 + 65 and wraps round to A. An upper-case X does not start a hexadecimal
  // number, so &#X41; is read as decimal 41, a closing parenthesis. Unknown names give a zero
  // character, and an open reference runs on to the next semicolon, even across </a>.
  ExpectTrees({
      {"<a>&gt;&lt;&amp;&apos;&quot;</a>", R"(a("><&'""))"},
      {"<a>&#65;&#x4a;&#x4B;&#X41;&#4294967361;</a>", R"(a("AJK)A"))"},
      {"<a>&#x1F600;&#x110000;</a>", R"(a("{D83D}{DE00}"))"},
      {"<a>&GT;&;&quote;&x</a>;y</a>", R"(a("{0}{0}{0}{0}y"))"},
      {"<a>\xC3&amp;\xA9</a>", R"(a("&"))"},
  });
}

TEST(Xml, KeepsWhatWasReadWhenTheInputEnds) {
  ExpectTrees({
      {"<a", "a"},
      {"<a b='c", "a b='c'"},
      {"<a><b>t<", R"(a(b("t")))"},
      {"<a>&#65", R"(a("A"))"},
      {"<a>&amp", R"(a("{0}"))"},
      {"<a>t<!-- </a>", R"(a("t"))"},
  });
}

TEST(Xml, OptionsKeepSpacesReferencesAndLineBreaks) {
  ExpectTrees({{"<a> x <b/> y </a>", R"(a(" x " b "y "))"}}, {.save_space_chars = true});
  ExpectTrees({{"<a b='&lt;'>&lt;</a>", R"(a b='<'("&lt;"))"}}, {.keep_entity_refs = true});
  // The option keeps the breaks in front of x and y, yet a text made of nothing but a line break
  // is still dropped, as after <b/> in the second row.
  ExpectTrees({{"<a>\n \tx <b/>\r\ny \n</a>", R"(a("{A}{9}x " b "{D}{A}y"))"},
               {"<a>x <b/>\n</a>", R"(a("x" b))"}},
              {.keep_line_breaks = true});
}

TEST(Xml, NestingStopsAt512) {
  std::string xml;
  for (int i = 0; i < 512; ++i) xml += "<a>";
  // The 512 open elements use up the depth, so <b> is refused as a child and what follows its <
  // ends up as text in the deepest element.
  const CXML_ElementPtr root = Parse(xml + "<b>t</b>");
  const CXML_Element* deepest = root.get();
  // The assignment inside the assertion is intended: it steps down one level and stops the test if
  // there is no child.
  for (int i = 1; i < 512; ++i) ASSERT_TRUE(deepest = deepest->GetElement(0));
  EXPECT_EQ(DumpXml(deepest), R"(a("b>t"))");
}

TEST(Xml, AccessorsWalkTheTree) {
  size_t parsed = 0;
  const auto root = CXML_Element::Parse(kDocument.data(), kDocument.size(), false, &parsed);
  EXPECT_EQ(kDocument.substr(parsed), " rest");
  EXPECT_EQ(root->GetTagName(), "root");
  EXPECT_EQ(root->GetElement(1)->GetParent(), root.get());
  // Index 0 exists but holds the text, so GetElement gives null for it just as for an index out of
  // range.
  for (const int32_t index : {-1, 0, 2}) EXPECT_EQ(root->GetElement(index), nullptr);

  // A name without a prefix finds a:id, the first id, but for n the attribute without a prefix
  // wins over the earlier a:n.
  EXPECT_EQ(root->GetAttrValueOrEmpty("id"), u"1");
  EXPECT_EQ(root->GetAttrValueOrEmpty("b:id"), u"2");
  EXPECT_EQ(root->GetAttrValueOrEmpty("n"), u"5");
  EXPECT_TRUE(root->HasAttr("a:n"));
  CKV_WideString value = u"untouched";
  EXPECT_FALSE(root->GetAttrValue("b:n", value));
  EXPECT_EQ(value, u"untouched");
}

TEST(Xml, ShortMemoryLeaksNothing) {
  ForEachAllocationFailure([](const AllocationScope& scope) {
    // The returned tree is a temporary that dies at the end of this statement, so the count below
    // must be zero on success as well.
    Parse(kDocument);
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

TEST(Xml, AllMemoryComesFromTheGivenAllocator) {
  struct : IKV_Allocator {
    void* Alloc(size_t size) override { return Realloc(nullptr, size); }
    void* Realloc(void* block, size_t size) override {
      // Growing an existing block leaves the count alone; a null block makes this a new
      // allocation.
      live += !block;
      return std::realloc(block, size);
    }
    void Free(void* block) override {
      live -= !!block;
      std::free(block);
    }
    int live = 0;
  } allocator;

  const AllocationScope scope;
  auto root = CXML_Element::Parse(kDocument.data(), kDocument.size(), false, nullptr, &allocator);
  EXPECT_EQ(root->CountChildren(), 2);
  // The tree has to go before the counts are read, as its blocks would still be live.
  root.reset();
  EXPECT_EQ(scope.requests(), 0u);
  EXPECT_EQ(allocator.live, 0);
}

TEST(XmlDataBuffer, IsOneBlockThatCanBeReadAgain) {
  const uint8_t bytes[3] = {};
  CXML_DataBufAcc source(bytes, nullptr);
  EXPECT_TRUE(source.ReadNextBlock(/*restart=*/false));
  EXPECT_FALSE(source.ReadNextBlock(/*restart=*/false));
  EXPECT_TRUE(source.ReadNextBlock(/*restart=*/true));
  EXPECT_EQ(source.SetPosition(4), -1);
  EXPECT_EQ(source.SetPosition(2), 2);
  EXPECT_FALSE(source.IsEOF());
}

}  // namespace
