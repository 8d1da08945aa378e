#include "pdf/font/font_program.h"

#include <array>
#include <set>
#include <string>
#include <vector>

#include "graphics/fonts/builtin_fonts.h"
#include "graphics/fonts/font_engine.h"
#include "pdf/doc_page_data.h"
#include "pdf/font/cid_font.h"
#include "tests/pdf/font/font_test_fixture.h"

namespace {

class FontProgram : public PdfFontTest {
 protected:
  static std::string TrueType(const std::string& file) {
    return "/Subtype /TrueType /FontDescriptor << /Flags 32 /FontFile2" + file + ">>";
  }
  static std::string Type0(const std::string& file) { return Type0("/Identity-H", file); }
  static std::string Type0(const std::string& encoding, const std::string& file) {
    return "/Subtype /Type0 /Encoding " + encoding +
           " /DescendantFonts [<< /Subtype /CIDFontType2 /FontDescriptor << /FontFile2" + file +
           ">> >>]";
  }
  CPDF_CIDFont& AsCID(const std::unique_ptr<CPDF_Font>& font) { return *PDF_AsCIDFont(font.get()); }
};

TEST_F(FontProgram, FontsThatNameOneProgramShareItsFaceAndItsMeasures) {
  const test_font::Bytes program = TrueTypeProgram({{3, 1, {{'A', 1}}}});
  const std::string file = Stream(program);
  const auto kind = [](size_t i) {
    return i % 2 ? TrueType : static_cast<std::string (*)(const std::string&)>(Type0);
  };
  std::vector<std::unique_ptr<CPDF_Font>> fonts, alone;
  for (size_t i = 0; i < 200; ++i) fonts.push_back(Load(kind(i)(file)));
  for (size_t i = 0; i < 2; ++i) alone.push_back(Load(kind(i)(Stream(program))));

  for (size_t i = 0; i < fonts.size(); ++i) {
    ASSERT_EQ(fonts[i]->graphics_font().face(), fonts[0]->graphics_font().face());
    const uint32_t code = i % 2 ? 'A' : 1;
    ASSERT_EQ(Box(*fonts[i], code), Box(*alone[i % 2], code)) << i;
    ASSERT_EQ(fonts[i]->CharWidth(code), alone[i % 2]->CharWidth(code)) << i;
  }
  // Once for each way in which the two kinds of font load a glyph.
  EXPECT_EQ(fonts[0]->shared_face()->glyph_loads(), 2u);
}

// Each font maps the codes of its own differences, and takes the rest from the first font of its
// program that mapped the same base encoding in the same way, with the same ToUnicode map: what a
// font over a program of its own maps.
TEST_F(FontProgram, FontsOfOneProgramMapTheirBaseEncodingOnce) {
  const test_font::Bytes truetype =
      TrueTypeProgram({{3, 1, {{'A', 1}, {'B', 2}, {u'é', 3}, {u'€', 4}}}, {1, 0, {{'C', 5}}}});
  const test_font::Bytes symbol = BuiltinProgram(kSymbolFont);
  const test_font::Bytes text = BuiltinProgram(kHelveticaFont);
  const std::string to_unicode = "/ToUnicode" + Stream("beginbfchar <43> <0416> <44> <0417>");
  const std::vector<std::string> encodings = {
      "",
      "/Encoding /WinAnsiEncoding",
      "/Encoding /MacRomanEncoding",
      "/Encoding << /Differences [65 /B /C /eacute 200 /A /nothing /g7] >>",
      "/Encoding << /Differences [70 /A /Euro] >>",
      "/Encoding << /BaseEncoding /MacRomanEncoding /Differences [66 /nothing 128 /Euro] >>",
      to_unicode,
      to_unicode + "/Encoding << /Differences [1 /alpha /beta /.notdef /space] >>",
      to_unicode + "/Encoding << /Differences [67 /gamma] >>",
  };
  struct Program {
    const test_font::Bytes& bytes;
    std::string subtype, flags, file_key;
    size_t code_maps;
  };
  const std::vector<Program> programs = {
      {truetype, "/TrueType", "32", "/FontFile2", 7},
      {truetype, "/TrueType", "4", "/FontFile2", 3},
      {text, "/Type1", "32", "/FontFile3", 3},
      {symbol, "/Type1", "4", "/FontFile3", 4},
  };
  for (const Program& program : programs) {
    const std::string file = Stream(program.bytes);
    const auto dictionary = [&](const std::string& encoding, const std::string& program_file) {
      return "/Subtype " + program.subtype + " /FontDescriptor << /Flags " + program.flags + " " +
             program.file_key + program_file + ">> " + encoding;
    };
    std::vector<std::unique_ptr<CPDF_Font>> fonts;
    for (int turn = 0; turn < 2; ++turn) {
      for (size_t i = 0; i < encodings.size(); ++i)
        fonts.push_back(Load(dictionary(encodings[turn ? encodings.size() - 1 - i : i], file)));
    }
    for (size_t i = 0; i < encodings.size(); ++i) {
      const auto alone = Load(dictionary(encodings[i], Stream(program.bytes)));
      for (CPDF_Font* font : {fonts[i].get(), fonts[2 * encodings.size() - 1 - i].get()}) {
        for (uint32_t code = 0; code < 256; ++code) {
          ASSERT_EQ(font->GlyphOfCharCode(code), alone->GlyphOfCharCode(code)) << code << font;
          ASSERT_EQ(font->UnicodeOfCharCode(code), alone->UnicodeOfCharCode(code)) << code;
          ASSERT_EQ(font->GetCharText(code), alone->GetCharText(code)) << code;
        }
      }
    }
    EXPECT_EQ(fonts[0]->shared_face()->code_maps(), program.code_maps) << program.subtype;
  }
}

// Fonts that name one Encoding object map its differences once, with the base encoding, as a font
// over a program of its own maps the same differences held in its own object. The first font to
// name the Encoding maps them as its own, each font taking what its base encoding makes from the
// map of fonts with no differences; the second maps them for all that follow.
TEST_F(FontProgram, FontsThatNameOneEncodingMapItsDifferencesOnce) {
  const test_font::Bytes truetype =
      TrueTypeProgram({{3, 1, {{'A', 1}, {'B', 2}, {u'é', 3}}}, {1, 0, {{'C', 4}}}});
  const test_font::Bytes symbol = BuiltinProgram(kSymbolFont);
  const test_font::Bytes symbol_charmap = TrueTypeProgram({{3, 0, {{0xF041, 1}, {0xF0C8, 2}}}});
  const std::string differences = "/Differences [65 /B /C /eacute 200 /A /nothing /g3 /alpha]";
  const std::string base = "/BaseEncoding /MacRomanEncoding ";
  const std::vector<std::string> encodings = {
      "/Encoding << " + differences + " >>",
      "/Encoding 1 0 R",
      "/Encoding 2 0 R",
      "/ToUnicode 3 0 R /Encoding 1 0 R",
  };
  // The same in the font's own object.
  const std::vector<std::string> own = {
      encodings[0],
      encodings[0],
      "/Encoding << " + base + differences + " >>",
      "/ToUnicode 3 0 R " + encodings[0],
  };
  struct Program {
    const test_font::Bytes& bytes;
    std::string subtype, flags, file_key;
    std::vector<size_t> code_maps;  // after each font, in turn
  };
  const std::vector<Program> programs = {
      {truetype, "/TrueType", "32", "/FontFile2", {1, 1, 1, 1, 2, 2, 3, 4, 4, 5, 5, 5}},
      {symbol, "/Type1", "4", "/FontFile3", {2, 2, 2, 2, 3, 3, 4, 5, 5, 5, 5, 5}},
      {symbol_charmap, "/TrueType", "4", "/FontFile2", {2, 2, 2, 2, 3, 3, 4, 5, 5, 5, 5, 5}},
  };
  for (const Program& program : programs) {
    std::string text = "1 0 obj << " + differences + " >> endobj\n" + "2 0 obj << " + base +
                       differences + " >> endobj\n" +
                       StreamObject(3, "", "beginbfchar <43> <0416> endbfchar");
    for (uint32_t number = 4; number < 4 + 1 + encodings.size(); ++number)
      text += StreamObject(number, "", program.bytes);
    TestDocument pdf(text);
    const auto load = [&](const std::string& encoding, uint32_t file) {
      return PDF_LoadFont(
          pdf.get(),
          pdf.ParseDict("<< /Subtype " + program.subtype + " /FontDescriptor << /Flags " +
                        program.flags + " " + program.file_key + " " + std::to_string(file) +
                        " 0 R >> " + encoding + " >>"));
    };
    std::vector<size_t> code_maps;
    for (uint32_t i = 0; i < encodings.size(); ++i) {
      const auto alone = load(own[i], 5 + i);
      for (int turn = 0; turn < 3; ++turn) {
        const auto font = load(encodings[i], 4);
        for (uint32_t code = 0; code < 256; ++code) {
          ASSERT_EQ(font->GlyphOfCharCode(code), alone->GlyphOfCharCode(code)) << code;
          ASSERT_EQ(font->UnicodeOfCharCode(code), alone->UnicodeOfCharCode(code)) << code;
          ASSERT_EQ(font->GetCharText(code), alone->GetCharText(code)) << code;
        }
        code_maps.push_back(font->shared_face()->code_maps());
      }
    }
    EXPECT_EQ(code_maps, program.code_maps) << program.subtype;
  }
}

// Each search is made once for all the fonts of the face, and then selects as the engine's own
// search does from whatever charmap is current.
TEST_F(FontProgram, FindsEachCharmapOnceAndSelectsItAsTheEngineDoes) {
  const std::vector<test_font::Charmap> charmaps = {{1, 0, {{'A', 1}}}, {3, 0, {{0xF041, 2}}},
                                                    {3, 1, {{'A', 3}}}, {1, 0, {{'B', 4}}},
                                                    {0, 3, {{'B', 5}}}, {3, 2, {{0x82A0, 6}}}};
  const std::string file = Stream(TrueTypeProgram(charmaps));
  const auto font = Load(TrueType(file));
  PDF_SharedFace& shared = *font->shared_face();
  const FT_Face face = shared.face();
  ASSERT_EQ(face->num_charmaps, 6);

  std::vector<FT_CharMap> starts(face->charmaps, face->charmaps + face->num_charmaps);
  starts.push_back(nullptr);
  const auto compare = [&](const auto& memo, const auto& engine, const char* what) {
    for (int turn = 0; turn < 2; ++turn) {
      for (const FT_CharMap start : starts) {
        face->charmap = start;
        const bool expected = engine();
        const FT_CharMap selected = face->charmap;
        face->charmap = start;
        ASSERT_EQ(memo(), expected) << what;
        ASSERT_EQ(face->charmap, selected) << what;
      }
    }
  };
  for (const PDF_CharmapId id : {kWindowsUnicodeCharmap, kMacRomanCharmap, kWindowsSymbolCharmap,
                                 PDF_CharmapId{0, 3}, PDF_CharmapId{7, 7}}) {
    compare([&] { return shared.SelectCharmap(id); }, [&] { return PDF_SelectCharmap(face, id); },
            "id");
  }
  for (const FT_Encoding encoding : {FT_ENCODING_UNICODE, FT_ENCODING_APPLE_ROMAN,
                                     FT_ENCODING_MS_SYMBOL, FT_ENCODING_SJIS, FT_ENCODING_BIG5}) {
    compare([&] { return shared.SelectCharmap(encoding); },
            [&] { return FT_Select_Charmap(face, encoding) == 0; }, "encoding");
  }
  compare([&] { return shared.SelectNonUnicodeCharmap(); },
          [&] { return PDF_SelectNonUnicodeCharmap(face); }, "non-Unicode");
  for (const uint16_t platform : {0, 1, 2, 3})
    EXPECT_EQ(shared.HasCharmapOfPlatform(platform), platform != 2) << platform;
  for (const FT_CharMap charmap : fonts::Charmaps(face))
    EXPECT_EQ(shared.CharmapIndex(charmap), static_cast<uint32_t>(FT_Get_Charmap_Index(charmap)));
  EXPECT_EQ(shared.charmap_searches(), 15u);
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(Load(TrueType(file)));
    EXPECT_TRUE(Load(Type0(file)));
  }
  // The fonts add one search in all, the CID fonts' by the coding of their CMap.
  EXPECT_EQ(shared.charmap_searches(), 16u);
}

TEST_F(FontProgram, EachFontFindsGlyphsInTheCharmapThatItChose) {
  const std::string file = Stream(TrueTypeProgram({{3, 1, {{u'あ', 1}}}, {3, 2, {{0x82A0, 2}}}}));
  const auto shift_jis = Load(Type0("/90ms-RKSJ-H", file));
  const auto unicode = Load(Type0("/UniJIS-UCS2-H", file));
  for (int turn = 0; turn < 2; ++turn) {
    EXPECT_EQ(shift_jis->GlyphOfCharCode(0x82A0), 2);
    EXPECT_EQ(unicode->GlyphOfCharCode(u'あ'), 1);
  }
}

TEST_F(FontProgram, FindsGlyphsByNameAsTheEngineDoes) {
  const auto font = Load("/Subtype /Type1" + Embedding(BuiltinProgram(kSymbolFont)));
  const FT_Face face = font->shared_face()->face();
  ASSERT_TRUE(FT_HAS_GLYPH_NAMES(face));
  std::array<char, 256> name{};
  for (FT_UInt glyph = 0; glyph < static_cast<FT_UInt>(face->num_glyphs); ++glyph) {
    ASSERT_EQ(FT_Get_Glyph_Name(face, glyph, name.data(), name.size()), 0);
    ASSERT_EQ(KV_GlyphNamed(face, name.data()), FT_Get_Name_Index(face, name.data()))
        << name.data();
  }
  EXPECT_EQ(KV_GlyphNamed(face, "nothing"), 0u);
}

// FreeType knows a tricky face by its name, and hints every glyph that it loads, the first after
// a program of the face. The ascender, 800 of 2000 units, limits a hinted box; an unhinted one is a
// little taller than the glyph. The program's 2,108 bytes earn 8 runs beyond the 24 of any
// document, and the first glyph takes two.
TEST_F(FontProgram, ADocumentHasOnlySoManyGlyphsHinted) {
  test_font::Font tricky = {.family = "MingLiU", .units_per_em = 2000, .glyphs = {{}}};
  for (int i = 0; i < 40; ++i) tricky.glyphs.push_back({0, 0, test_font::Triangle(1000)});
  const std::string file = Stream(tricky.Build());
  const auto font = Load(Type0("/Identity-H", file));
  const auto other = Load(Type0("/Identity-V", file));
  for (uint32_t glyph = 1; glyph <= 40; ++glyph) {
    const bool hinted = glyph <= 31;
    EXPECT_THAT(Box(*font, glyph), testing::ElementsAre(0, hinted ? 400 : 507, 500, 0)) << glyph;
    EXPECT_EQ(Box(*other, glyph), Box(*font, glyph)) << glyph;
  }
  const PDF_HintingRuns& runs = PDF_GetPageData(pdf_.get())->hinting_runs();
  EXPECT_EQ(runs.earned, 8);
  EXPECT_EQ(runs.run, 32);
}

}  // namespace

// Fonts that embed no program share what the face that the font manager serves them decides,
// whatever they asked for, each mapping and measuring its codes as a font with no page data does.
TEST_F(FontProgram, SubstitutesShareWhatTheirFaceDecides) {
  const std::string differences =
      "/Differences [1 /bullet 65 /B /C /eacute /zz1 /g7 /uni0416 /.notdef /space /a.sc /alpha]";
  TestDocument pdf("1 0 obj << " + differences + " >> endobj\n2 0 obj << /BaseEncoding " +
                   "/MacRomanEncoding " + differences + " >> endobj\n");
  const std::vector<std::string> encodings = {
      "",
      "/Encoding /WinAnsiEncoding",
      "/Encoding /MacRomanEncoding",
      "/Encoding /MacExpertEncoding",
      "/Encoding /StandardEncoding",
      "/Encoding /PDFDocEncoding",
      "/Encoding << " + differences + " >>",
      "/Encoding 1 0 R",
      "/Encoding 2 0 R",
  };
  struct Request {
    std::string subtype, name, descriptor;
  };
  const std::vector<Request> requests = {
      {"/Type1", "/Helvetica", ""},
      {"/Type1", "/Helvetica", "/Flags 4"},
      {"/Type1", "/Helvetica", "/Flags 32 /StemV 160 /ItalicAngle -12 /FontBBox [0 0 0 0]"},
      {"/Type1", "/Times-BoldItalic", "/Flags 34"},
      {"/Type1", "/Symbol", ""},
      {"/Type1", "/ZapfDingbats", "/Flags 4"},
      {"/Type1", "/Unheard", "/Flags 32"},
      {"/MMType1", "/Unheard", "/Flags 32"},
      {"/TrueType", "/Arial,Bold", ""},
      {"/TrueType", "/Arial,Bold", "/Flags 32"},
      {"/TrueType", "/CourierNew", "/Flags 4"},
      {"/TrueType", "/Symbol", "/Flags 4"},
  };
  const auto dictionary = [&](const Request& request, const std::string& encoding) {
    std::string entries = "/Subtype " + request.subtype + " /BaseFont " + request.name + " " +
                          encoding + " /FirstChar 60 /LastChar 61 /Widths [300 0]";
    if (!request.descriptor.empty()) entries += " /FontDescriptor << " + request.descriptor + " >>";
    return pdf.ParseDict("<< " + entries + " >>");
  };
  std::vector<std::unique_ptr<CPDF_Font>> fonts;
  for (int turn = 0; turn < 2; ++turn) {
    for (const Request& request : requests) {
      for (size_t i = 0; i < encodings.size(); ++i) {
        const std::string& encoding = encodings[turn ? encodings.size() - 1 - i : i];
        fonts.push_back(PDF_LoadFont(pdf.get(), dictionary(request, encoding)));
        const auto alone = PDF_LoadFont(nullptr, dictionary(request, encoding));
        CPDF_Font& font = *fonts.back();
        ASSERT_TRUE(font.shared_face()) << request.name;
        ASSERT_FALSE(alone->shared_face());
        for (uint32_t code = 0; code < 256; ++code) {
          ASSERT_EQ(font.GlyphOfCharCode(code), alone->GlyphOfCharCode(code)) << code << encoding;
          ASSERT_EQ(font.GetCharText(code), alone->GetCharText(code)) << code << encoding;
          ASSERT_EQ(font.CharWidth(code), alone->CharWidth(code)) << code << request.name;
          ASSERT_EQ(Box(font, code), Box(*alone, code)) << code << request.name;
        }
        ASSERT_EQ(font.font_box(), alone->font_box()) << request.name;
      }
    }
  }
  std::set<FT_Face> faces;
  for (const auto& font : fonts) {
    faces.insert(font->graphics_font().face());
    for (const auto& other : fonts) {
      ASSERT_EQ(font->shared_face() == other->shared_face(),
                font->graphics_font().face() == other->graphics_font().face());
    }
  }
  // Twelve requests, seven faces: Helvetica asked for in three ways, the generic face as Type 1
  // and as MMType1, bold Arial with and without flags, and Symbol as Type 1 and as TrueType.
  EXPECT_EQ(faces.size(), 7u);
}

// Of 300 fonts without a program that the base Helvetica serves, each asking in its own way, a
// third plain, a third naming one Encoding of 256 unknown names and a third with those names in
// their own object, the first of the second third maps the names as its own, and the second maps
// them for all that follow: two code maps in all, and the glyph of each code measured once.
TEST_F(FontProgram, SubstitutesOfOneFaceMapTheirCodesOnce) {
  std::string names;
  for (int code = 0; code < 256; ++code) names += " /zz" + std::to_string(code);
  const std::string differences = "/Differences [0" + names + "]";
  TestDocument pdf("1 0 obj << " + differences + " >> endobj\n");
  const std::vector<std::string> encodings = {"/StandardEncoding", "1 0 R",
                                              "<< " + differences + " >>"};
  std::vector<std::unique_ptr<CPDF_Font>> fonts;
  for (int i = 0; i < 300; ++i) {
    fonts.push_back(PDF_LoadFont(
        pdf.get(),
        pdf.ParseDict("<< /Subtype /Type1 /BaseFont /Helvetica /Encoding " + encodings[i % 3] +
                      " /FontDescriptor << /Flags 32 /StemV " + std::to_string(i) + " >> >>")));
    for (const uint32_t code : {'A', 'B'}) fonts.back()->CharWidth(code);
  }
  PDF_SharedFace* face = fonts[0]->shared_face();
  for (const auto& font : fonts) ASSERT_EQ(font->shared_face(), face);
  EXPECT_EQ(face->code_maps(), 2u);
  // A and B in the Standard encoding, and the .notdef glyph that the unknown names come to.
  EXPECT_EQ(face->glyph_loads(), 3u);
}

// A font source may serve any face: these have charmaps that send simple fonts down every path of
// their glyph maps, and glyph names, which the glyph maps of symbolic fonts look up.
TEST_F(FontProgram, SubstitutesMapTheirCodesAsFontsAloneWhateverTheCharmaps) {
  const test_font::Charmap unicode = {3, 1, {{' ', 1}, {'A', 2}, {0xC4, 3}, {0x416, 4}}};
  const test_font::Charmap few = {3, 1, {{0x3B1, 5}}};
  const test_font::Charmap symbol = {3, 0, {{0xF041, 6}, {0xF180, 7}, {0xF020, 8}}};
  const test_font::Charmap mac = {1, 0, {{'A', 9}, {0x80, 10}}};
  const test_font::Charmap other = {0, 3, {{'B', 11}, {0x416, 12}}};
  const test_font::Charmap cyrillic = {3, 1, {{0x416, 4}}}, umlaut = {3, 1, {{0xC4, 3}}};
  const std::vector<std::vector<test_font::Charmap>> faces = {
      {unicode},         {few, symbol},      {few, mac},           {few}, {mac}, {other},
      {symbol, unicode}, {cyrillic, symbol}, {umlaut, {1, 0, {}}}, {}};
  TestDocument pdf("1 0 obj << /Differences [65 /B /alpha 200 /A /zz /g9 /.notdef] >> endobj\n");
  const std::vector<std::string> dictionaries = {
      "/Subtype /Type1 /BaseFont /Helvetica",
      "/Subtype /Type1 /BaseFont /Helvetica /Encoding 1 0 R",
      "/Subtype /Type1 /BaseFont /Courier /Encoding /MacRomanEncoding",
      "/Subtype /Type1 /BaseFont /Unheard /FontDescriptor << /Flags 4 >> /Encoding 1 0 R",
      "/Subtype /TrueType /BaseFont /Unheard",
      "/Subtype /TrueType /BaseFont /Unheard /Encoding 1 0 R",
      "/Subtype /TrueType /BaseFont /Unheard /Encoding << /Differences [66 /uni0416] >>",
      "/Subtype /TrueType /BaseFont /Unheard /Encoding /WinAnsiEncoding",
      "/Subtype /TrueType /BaseFont /Symbol /FontDescriptor << /Flags 4 >>",
      "/Subtype /TrueType /BaseFont /Unheard /FontDescriptor << /Flags 32 >> /Encoding 1 0 R",
      "/Subtype /TrueType /BaseFont /Unheard /Encoding << /BaseEncoding /MacRomanEncoding >>",
      "/Subtype /TrueType /BaseFont /Unheard /FontDescriptor << /Flags 4 >> /Encoding /Unheard",
  };
  for (size_t i = 0; i < faces.size(); ++i) {
    const ScopedSubstitute substitute(TrueTypeProgram(faces[i]));
    std::vector<std::unique_ptr<CPDF_Font>> fonts;
    for (int turn = 0; turn < 2; ++turn) {
      for (const std::string& entries : dictionaries) {
        fonts.push_back(PDF_LoadFont(pdf.get(), pdf.ParseDict("<< " + entries + " >>")));
        const auto alone = PDF_LoadFont(nullptr, pdf.ParseDict("<< " + entries + " >>"));
        ASSERT_TRUE(fonts.back()->shared_face());
        for (uint32_t code = 0; code < 256; ++code) {
          ASSERT_EQ(fonts.back()->GlyphOfCharCode(code), alone->GlyphOfCharCode(code))
              << i << entries << code;
          ASSERT_EQ(fonts.back()->GetCharText(code), alone->GetCharText(code))
              << i << entries << code;
        }
      }
    }
  }
}

// CID fonts without a program measure each glyph of their substitute face once for all.
TEST_F(FontProgram, CIDSubstitutesMeasureEachGlyphOnce) {
  const ScopedSubstitute substitute(TrueTypeProgram({{3, 1, {{u'中', 1}, {'A', 2}}}}));
  std::vector<std::unique_ptr<CPDF_Font>> fonts;
  for (int i = 0; i < 100; ++i) {
    fonts.push_back(Load(
        "/Subtype /Type0 /Encoding /UniGB-UCS2-H /DescendantFonts [<< /Subtype /CIDFontType2 "
        "/BaseFont /SimSun /CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 0 >> "
        "/FontDescriptor << /Flags 4 >> >>]"));
    for (const uint32_t code : {0x4E2Du, 0x41u})
      EXPECT_EQ(Box(*fonts.back(), code), Box(*fonts[0], code));
  }
  EXPECT_EQ(fonts.back()->shared_face(), fonts[0]->shared_face());
  EXPECT_EQ(fonts[0]->shared_face()->glyph_loads(), 2u);
}
