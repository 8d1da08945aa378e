// What must come out the same however a content is read.
#include <bit>
#include <cmath>
#include <optional>

#include "core/pause.h"
#include "pdf/colorspace/pattern.h"
#include "pdf/doc_page_data.h"
#include "tests/pdf/page/content_fixture.h"
#include "tests/support/pdf/glyph_list.h"
#include "tests/support/pdf/stream_encoders.h"

namespace {

using testing::Each;
using testing::ElementsAreArray;
using testing::Gt;
using testing::SizeIs;

std::string Bytes(std::span<const uint8_t> bytes) {
  return std::string(CKV_ByteStringView(bytes).AsStd());
}
std::string Flate(std::string_view data) {
  return Bytes(EncodeFlate(CKV_ByteStringView(data).span()));
}

// Resources of every kind, and forms that draw forms.
std::string RichObjects() {
  // Resources and tests refer to these objects by number, so the numbers have to stay as they are.
  // Object 3 ends by drawing object 7, which gives two levels of forms. Object 7 uses /F but has
  // no resources of its own, so the font must be found outside it.
  return "1 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n" +
         StreamObject(2,
                      "/Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 "
                      "/ColorSpace /DeviceGray",
                      "ABCD") +
         StreamObject(3,
                      "/Subtype /Form /BBox [0 0 50 40] /Matrix [2 0 0 1.5 5 7] "
                      "/Resources << /Font << /F 1 0 R >> /XObject << /Inner 7 0 R >> >>",
                      "BT /F 10 Tf 3 4 Td (Fo) Tj T* (x) Tj ET 0 0 m 10 5 l S /Inner Do") +
         "4 0 obj << /Type /ExtGState /ca 0.5 /BM /Screen >> endobj\n"
         "5 0 obj [/Indexed /DeviceRGB 1 <000000FF0000>] endobj\n"
         "6 0 obj << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function "
         "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >> >> endobj\n" +
         StreamObject(7, "/Subtype /Form /BBox [0 0 20 20] /Matrix [1 0 0 1 1 1]",
                      "BT /F 5 Tf 0 1 Td (in) Tj ET 1 1 4 4 re f") +
         StreamObject(8,
                      "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 4 4] "
                      "/XStep 4 /YStep 4 /Resources << >>",
                      "0 0 2 2 re f") +
         "9 0 obj << /MCID 7 >> endobj\n"
         "10 0 obj << /ShadingType 2 /Coords [0 0 1 0] >> endobj\n";  // no colour space
}

// /Bad is the shading without a colour space. RichContent does not draw it; the test of the cache
// uses appends "/Bad sh" itself.
constexpr std::string_view kRichResources =
    "<< /Font << /F 1 0 R >> /XObject << /Im 2 0 R /Fm 3 0 R >> /ExtGState << /GS 4 0 R >> "
    "/ColorSpace << /CS0 5 0 R >> /Shading << /Sh 6 0 R /Bad 10 0 R >> /Pattern << /P 8 0 R >> "
    "/Properties << /MC0 9 0 R >> >>";

// Every kind of token and inline image.
std::string RichContent() {
  // The first inline image takes 2 x 2 samples of 8 bits, 4 bytes, and these are E, I, 1 and 2, so
  // the first EI in the data is not its end. The second holds nine hex pairs, unevenly spaced, for
  // 3 pixels of 3 components. The filtered ones come from the encoders, with the closing > and ~>
  // added here. Near the end cm gets 18 operands where it takes 6, and tokens such as 12abc and
  // 1-2.5 run together. Adding or removing an object here changes the 26 lines that
  // AnyChunkingGivesTheSameObjects expects.
  return "% a comment\r"
         "q 1 0 0 1 10 20 cm /GS gs 2 w [3 1] 0 d 0.2 0.4 0.6 rg 1 0 0 RG\n"
         "10 10 m 20 20 l 30 10 40 40 50 10 c h S 0 0 100 50 re W n\n"
         "/CS0 cs 1 sc 5 5 20 20 re f* /Pattern cs /P scn 1 1 3 3 re B\n"
         "BT /F 12 Tf 1 0 0 1 50 60 Tm 14 TL 80 Tz (Hello\\050world\\051\\101\\\n!) Tj T*\n"
         "[(A) -250 (V) 120 (e)] TJ <48 65 6C> Tj 0.5 Tw 1 Tc (a b) ' 3 1 (q\"x) \" ET\n"
         "/Span <</MCID 3 /K#41 [/N#42]>> BDC /Im Do /Im Do EMC /MC0 BMC EMC /Fm Do\n"
         "BI /W 2 /H 2 /BPC 8 /CS /G ID EI\x01\x02 EI\n"
         "BI /W 3 /H 1 /BPC 8 /CS /RGB /F /AHx ID 01 02 03 0405060708 09 > EI\n"
         "BI /W 2 /H 1 /BPC 8 /CS /G /F [/AHx /Fl] ID " +
         Bytes(EncodeHex(CKV_ByteStringView(Flate("\x10\x20")).span())) +
         "> EI\n"
         "BI /W 2 /H 1 /BPC 8 /CS /G /F /A85 ID " +
         Bytes(EncodeAscii85(CKV_ByteStringView("\x30\x40").span())) +
         "~> EI\n"
         "BI /W 4 /H 1 /BPC 8 /CS /G /F /Fl ID " +
         Flate("wxyz") +
         " EI\n"
         "/Sh sh 7 Tr BT /F 9 Tf (clip) Tj ET Q\n"
         "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 cm 10 10 m 12abc 20 20 l S\n"
         "[1 [2 3] 4] 0 d true null <</A [1 [2]]>> 1-2.5 -1.5 1.-5 truex BX Unknown EX 1 1 m 1 2 l "
         "S";
}

class ContentIdentity : public ContentTest {
 protected:
  // Objects replaces the document in pdf_, so the resources have to be parsed after it; a
  // dictionary from before would belong to the document just destroyed.
  void SetUp() override {
    Objects(RichObjects());
    resources_ = Dict(kRichResources);
  }

  CPDF_Dictionary* resources_ = nullptr;
};

TEST_F(ContentIdentity, AnyChunkingGivesTheSameObjects) {
  const CPDF_Stream* content = Content(RichContent());
  // With no sizes the interpreter gets everything in one last piece, and this reading is the
  // reference for all the others.
  const std::vector<std::string> whole = Describe(*ParseInPieces(content, resources_, {}));
  // The 26 lines are 3 paths, 5 texts, 2 image XObjects, the form and the 6 lines inside it, 5
  // inline images, the shading, the clip text and 2 paths after Q. The check also keeps the
  // comparisons below from passing on two empty lists.
  ASSERT_THAT(whole, SizeIs(26));
  EXPECT_THAT(Describe(*Parse(content, resources_)), ElementsAreArray(whole));

  const size_t size = content->memory().size();
  // Both pieces hold at least one byte, and every inner position is a cut once, so each token,
  // string and image is split at each of its bytes. ASSERT stops at the first cut that differs,
  // with its position in the trace.
  for (size_t cut = 1; cut < size; ++cut) {
    SCOPED_TRACE(cut);
    ASSERT_THAT(Describe(*ParseInPieces(content, resources_, {cut})), ElementsAreArray(whole));
  }
  // As many pieces as there are bytes, each of one byte; the closing piece is then empty.
  EXPECT_THAT(Describe(*ParseInPieces(content, resources_, std::vector<size_t>(size, 1))),
              ElementsAreArray(whole));
  // The steps are 2, 9, 16, 23, 30 and 37 bytes.
  for (size_t step = 2; step < 40; step += 7) {
    SCOPED_TRACE(step);
    // One piece more than size / step covers the remainder: 100 bytes in steps of 9 need 12
    // pieces, the last clamped to 1 byte.
    EXPECT_THAT(
        Describe(*ParseInPieces(content, resources_, std::vector<size_t>(size / step + 1, step))),
        ElementsAreArray(whole));
  }
}

// The decoded content is read a chunk at a time, and the last chunk may be empty.
TEST_F(ContentIdentity, PausingGivesTheSameObjects) {
  class CountingPause final : public IKV_Pause {
   public:
    // Counts the question and answers yes to it, so the parse stops wherever it is able to.
    bool NeedToPauseNow() override { return ++pauses > 0; }
    int pauses = 0;
  };
  std::string repeated;
  while (repeated.size() < 3 * 20480) repeated += RichContent() + "\n";
  // The first text is at least three chunks long. The second is exactly two, 40960 bytes, and is
  // cut wherever that falls in the content, possibly inside a token.
  for (const std::string& data : {repeated, repeated.substr(0, 2 * 20480)}) {
    SCOPED_TRACE(data.size());
    const CPDF_Stream* plain = Content(data);
    const CPDF_Stream* packed = Content(Flate(data), "/Filter /FlateDecode");
    // The reference is read from the unfiltered stream without a pause, so the packed readings are
    // checked against another source as well as another rhythm.
    const std::vector<std::string> whole = Describe(*Parse(plain, resources_));
    CountingPause pause;
    EXPECT_THAT(Describe(*Parse(packed, resources_, {}, &pause)), ElementsAreArray(whole));
    // One question is expected for each full chunk of 20480 bytes. The text of 40960 bytes
    // therefore gives 2, although its end is reached only with the empty chunk after them.
    EXPECT_EQ(pause.pauses, static_cast<int>(data.size() / 20480));
    EXPECT_THAT(Describe(*Parse(packed, resources_)), ElementsAreArray(whole));
  }
}

// The same content ends with a keyword or an unterminated image wherever the chunks end.
TEST_F(ContentIdentity, TheEndOfTheDataFinishesWhatItCuts) {
  // 64 samples in rows of 8, the size that /W 8 /H 8 states in the ending below.
  const std::string jpeg = Bytes(EncodeJpeg(std::vector<uint8_t>(64, 0x40), 8));
  // The three end in an operator with no byte after it, in image data that no EI follows, and in
  // an EI that touches both the JPEG data and the end of the content. Each has to give exactly one
  // object.
  const std::string endings[] = {
      " 0 0 5 5 re f",
      " BI /W 2 /H 1 /CS /G /BPC 8 /F /Fl ID x",
      " BI /W 8 /H 8 /CS /G /BPC 8 /F /DCT ID " + jpeg + "EI",
  };
  // One byte less than a chunk, a full chunk, one byte more, and two full chunks.
  for (const size_t size : {20479u, 20480u, 20481u, 40960u}) {
    for (const std::string& ending : endings) {
      SCOPED_TRACE(std::to_string(size) + ending.substr(0, 30));
      // Spaces in front move the ending so that its last byte is the last byte of the data. The
      // first ending has 13 bytes, so for 20481 there are 20468 spaces and the final f falls alone
      // into the second chunk. An ending must not be longer than the smallest size, or the
      // subtraction wraps around.
      std::string data(size - ending.size(), ' ');
      data += ending;
      const auto content = Parse(Content(Flate(data), "/Filter /FlateDecode"));
      EXPECT_EQ(content->status(), PDF_ParseStatus::kDone);
      ASSERT_EQ(content->GetObjectCount(), 1u);
      const auto* image = First<CPDF_ImageObject>(*content);
      // Just the JPEG ending is compared by its bytes: the EI behind it must not be counted as
      // data. The path ending has no image, and for the unterminated one it is enough that an
      // object exists.
      if (image && ending.ends_with("EI")) {
        EXPECT_EQ(ImageData(*image), jpeg);
      }
    }
  }
}

// Takes the first path of the content and gives two entries for each point, x before y. Comparing
// bits tells -0 from 0 and shows a difference in the last place, both of which the three decimals
// or a float comparison could hide. Without a path the result is empty, and the size checks of the
// callers fail.
std::vector<uint32_t> PointBits(const CPDF_FormContent& content) {
  std::vector<uint32_t> bits;
  const auto* path = First<CPDF_PathObject>(content);
  for (const KV_PathPoint& point : path ? path->path->points() : std::span<const KV_PathPoint>()) {
    bits.insert(bits.end(), {std::bit_cast<uint32_t>(point.x), std::bit_cast<uint32_t>(point.y)});
  }
  return bits;
}

// Numbers that a chunk holds whole are read in one pass, and those cut by its end by the general
// reader; byte by byte, every number is cut.
TEST_F(ContentIdentity, NumbersReadInOnePassEqualTheirGeneralReading) {
  std::string data = "0 0 m";
  // Among these are signs, a missing digit before or after the point, leading zeros, negative zero
  // and more digits than a float can keep. 16777217 is 2^24 + 1, the first whole number that a
  // float cannot hold.
  const char* const numbers[] = {
      "392.87",
      "-0.5",
      ".25",
      "-.75",
      "+3",
      "7.",
      "1234567",
      "999999999",
      "1234567.89",
      "0.1234567891",
      "-0.12345678912",
      "12345678.5",
      "1234567890",
      "-0",
      "-0.0",
      "3.14159",
      "0000001.5",
      "16777217",
  };
  for (const char* x : numbers) {
    for (const char* y : {"1.5", "-20.05"}) data += std::string(" ") + x + " " + y + " l";
  }
  data += " S";
  const CPDF_Stream* content = Content(data);
  const std::vector<uint32_t> whole = PointBits(*ParseInPieces(content, resources_, {}));
  // 18 numbers with two y values each make 36 line points, and with the starting point 37, so 74
  // entries. A number that was lost or split in two would tend to shift the points or change this
  // count.
  ASSERT_THAT(whole, SizeIs(2 * (1 + 2 * std::size(numbers))));
  EXPECT_THAT(PointBits(*ParseInPieces(content, resources_, std::vector<size_t>(data.size(), 1))),
              ElementsAreArray(whole));
  // Entries 0 and 1 belong to the m, so 2 is the x of the first line. This ties the result to a
  // known value, since the comparison above would also pass if both readings were wrong in the
  // same way.
  EXPECT_EQ(std::bit_cast<float>(whole[2]), 392.87f);
}

// A number ends at the first byte that is not a number byte, whatever that byte is: white space of
// every kind, a comment, a delimiter that opens nothing, or the operator itself. Read whole, cut at
// every byte and byte by byte, the points are the same, and none is lost.
TEST_F(ContentIdentity, NumbersEndAtTheFirstByteThatIsNoNumberByte) {
  using namespace std::string_literals;
  // The s suffix keeps the length, without which "\0" would become an empty string. The comment
  // brings its own line end, as it would otherwise swallow the rest of the data.
  const std::string followers[] = {
      " "s,    "\t"s,   "\n"s, "\f"s, "\r"s, "\r\n"s, "\0"s, "\x80"s,
      "\xFF"s, "%c\n"s, ")"s,  "]"s,  "}"s,  "{"s,    ">"s,
  };
  const char* const numbers[][2] = {
      {"12", "-3.5"},
      {".5", "-.5"},
      {"5.", "-5."},
      {"+7", "0.0000000001"},
      {"999999999", "1234567.5"},
  };
  std::string data = "0 0 m ";
  size_t points = 1;
  for (const std::string& follower : followers) {
    for (const auto& [x, y] : numbers) {
      // The follower ends x, while y is ended by the operator with nothing between them. For ")"
      // and the first pair this gives "12)-3.5l)".
      data += x + follower + y + "l" + follower;
      ++points;
    }
  }
  data += " S";
  const CPDF_Stream* content = Content(data);
  const std::vector<uint32_t> whole = PointBits(*ParseInPieces(content, resources_, {}));
  // 15 followers with 5 pairs each and the starting point make 76 points, 152 entries.
  ASSERT_THAT(whole, SizeIs(2 * points));
  // Each follower owns 5 points, 10 entries, after the 2 of the m. Offset 1 is the y of the first
  // pair, 3 the y of the second and 8 the x of the fifth.
  for (size_t i = 0; i < std::size(followers); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::bit_cast<float>(whole[2 + 10 * i + 1]), -3.5f);
    EXPECT_EQ(std::bit_cast<float>(whole[2 + 10 * i + 3]), -0.5f);
    EXPECT_EQ(std::bit_cast<float>(whole[2 + 10 * i + 8]), 999999999.0f);
  }
  for (size_t cut = 1; cut < data.size(); ++cut) {
    SCOPED_TRACE(cut);
    ASSERT_THAT(PointBits(*ParseInPieces(content, resources_, {cut})), ElementsAreArray(whole));
  }
  EXPECT_THAT(PointBits(*ParseInPieces(content, resources_, std::vector<size_t>(data.size(), 1))),
              ElementsAreArray(whole));
}

// The points of all paths stand in one list, but clips holds one box for each path, so the two are
// not indexed alike.
struct PagePoints {
  std::vector<PDF_Point> points;
  std::vector<CKV_FloatRect> clips;
};

// Walks nested forms and brings everything into page space, so that a content with form objects
// and a flattened one can be compared. outer_clip is already in page space, and no value means
// that nothing clips so far.
void CollectPoints(const CPDF_FormContent& content, const CKV_Matrix& to_page,
                   const std::optional<CKV_FloatRect>& outer_clip, PagePoints& found) {
  for (const auto& object : content.objects()) {
    std::optional<CKV_FloatRect> clip = outer_clip;
    if (object->clip_path) {
      // The box is in the space of this content, so it is transformed before it is intersected
      // with the outer one.
      CKV_FloatRect box = object->clip_path.GetClipBox();
      to_page.TransformRect(box);
      if (clip) box.Intersect(*clip);
      clip = box;
    }
    if (const auto* form = PDF_PageObjectAs<CPDF_FormObject>(*object)) {
      CKV_Matrix matrix = form->matrix;
      // Concat applies the form's own matrix first and then the way to the page. The product
      // becomes to_page for the content of the form.
      matrix.Concat(to_page);
      CollectPoints(*form->content, matrix, clip, found);
    } else if (const auto* path = PDF_PageObjectAs<CPDF_PathObject>(*object)) {
      CKV_Matrix matrix = path->matrix;
      matrix.Concat(to_page);
      // Each point is copied, so the transform leaves the parsed path as it was.
      for (KV_PathPoint point : path->path->points()) {
        matrix.TransformPoint(point.x, point.y);
        found.points.push_back({point.x, point.y});
      }
      // A path without a clip still adds an entry, a default box, so that the lists of two
      // contents stay aligned.
      found.clips.push_back(clip.value_or(CKV_FloatRect()));
    }
  }
}

// The two readings may combine the same matrices in a different order, and the tolerance takes up
// the float rounding that follows from it.
MATCHER_P(IsNear, expected, "") {
  return std::abs(arg.x - expected.x) < 1e-3 && std::abs(arg.y - expected.y) < 1e-3;
}
MATCHER_P(RectNear, expected, "") {
  return std::abs(arg.left - expected.left) < 1e-3 && std::abs(arg.right - expected.right) < 1e-3 &&
         std::abs(arg.bottom - expected.bottom) < 1e-3 && std::abs(arg.top - expected.top) < 1e-3;
}

// The form inherits the text parameters that BT does not reset, and a base matrix applies to both.
TEST_F(ContentIdentity, FlattenedFormsPlaceWhatFormObjectsPlace) {
  const CPDF_Stream* content =
      Content("2 0 0 3 10 20 cm BT 12 TL 3 Ts 50 Tz ET /Fm Do 1 0 0 1 4 4 cm /Fm Do");
  // Different scales and offsets for x and y make a swapped axis or a matrix applied in the wrong
  // order visible.
  const CKV_Matrix base{1.5, 0, 0, 0.5, 7, 9};
  const auto as_objects = Parse(content, resources_, {}, nullptr, &base);
  const auto flattened = Parse(content, resources_, {.forms_as_objects = false}, nullptr, &base);
  ASSERT_EQ(CountOf<CPDF_FormObject>(*as_objects), 2u);
  ASSERT_EQ(CountOf<CPDF_FormObject>(*flattened), 0u);

  const std::vector<PlacedGlyph> object_glyphs = CollectGlyphs(*as_objects);
  const std::vector<PlacedGlyph> flat_glyphs = CollectGlyphs(*flattened);
  // Each drawing of the form gives F, o and x and, from the inner form, i and n: 5 glyphs, drawn
  // twice.
  ASSERT_THAT(object_glyphs, SizeIs(10));
  ASSERT_THAT(flat_glyphs, SizeIs(object_glyphs.size()));
  for (size_t i = 0; i < object_glyphs.size(); ++i) {
    EXPECT_EQ(flat_glyphs[i].code, object_glyphs[i].code);
    EXPECT_THAT(flat_glyphs[i].origin, IsNear(object_glyphs[i].origin)) << i;
  }

  PagePoints object_points, flat_points;
  // The start is the identity, because the parse has already put the base matrix into what it
  // returns.
  CollectPoints(*as_objects, {}, std::nullopt, object_points);
  CollectPoints(*flattened, {}, std::nullopt, flat_points);
  // Each drawing gives 2 points for the line and 5 for the rectangle of the inner form, 7 in all,
  // and there are two drawings.
  ASSERT_THAT(object_points.points, SizeIs(14));
  ASSERT_THAT(flat_points.points, SizeIs(object_points.points.size()));
  for (size_t i = 0; i < object_points.points.size(); ++i)
    EXPECT_THAT(flat_points.points[i], IsNear(object_points.points[i])) << i;
  ASSERT_THAT(flat_points.clips, SizeIs(object_points.clips.size()));
  for (size_t i = 0; i < object_points.clips.size(); ++i)
    EXPECT_THAT(flat_points.clips[i], RectNear(object_points.clips[i])) << i;
  // The form's BBox in page space: [0 0 50 40] by its matrix, the CTM and the base matrix.
  EXPECT_THAT(flat_points.clips[0], RectNear(CKV_FloatRect(37, 337, 29.5, 119.5)));
}

// Each operator gives what its long form in ISO 32000-1, 8.5.2, 8.5.3 and 9.4.2 gives.
TEST_F(ContentIdentity, ShortOperatorsEqualTheirLongForms) {
  // The second case closes a path that already ends at its start. The two v cases take the first
  // control point from an m and from an l, since v uses the current point whichever operator set
  // it.
  const std::pair<std::string_view, std::string_view> kCases[] = {
      {"0 0 m 10 0 l 10 10 l b", "0 0 m 10 0 l 10 10 l h B"},
      {"0 0 m 10 0 l 10 10 l 0 0 l b", "0 0 m 10 0 l 10 10 l 0 0 l h B"},
      {"0 0 m 10 0 l 10 10 l s", "0 0 m 10 0 l 10 10 l h S"},
      {"0 0 m 10 0 l 10 10 l b*", "0 0 m 10 0 l 10 10 l h B*"},
      {"2 3 m 1 2 3 4 v S", "2 3 m 2 3 1 2 3 4 c S"},
      {"2 3 m 5 5 l 1 2 3 4 v S", "2 3 m 5 5 l 5 5 1 2 3 4 c S"},
      {"2 3 m 1 2 3 4 y S", "2 3 m 1 2 3 4 3 4 c S"},
      {"BT /F 10 Tf 10 20 TD (a) Tj T* (b) Tj ET",
       "BT /F 10 Tf -20 TL 10 20 Td (a) Tj T* (b) Tj ET"},
      {"BT /F 10 Tf 3 -14 TD (a) ' ET", "BT /F 10 Tf 14 TL 3 -14 Td (a) ' ET"},
  };
  for (const auto& [short_form, long_form] : kCases) {
    SCOPED_TRACE(short_form);
    const std::vector<std::string> expected = Describe(*Parse(long_form, resources_));
    // Two contents that both draw nothing would compare equal, so an empty description fails here.
    ASSERT_THAT(expected, SizeIs(Gt(0u)));
    EXPECT_THAT(Describe(*Parse(short_form, resources_)), ElementsAreArray(expected));
  }
  // B* fills by the even-odd rule and strokes.
  const auto both = Parse("0 0 m 10 0 l 10 10 l B*", resources_);
  const auto* path = First<CPDF_PathObject>(*both);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->fill_type, PDF_FillType::kEvenOdd);
  EXPECT_TRUE(path->stroke);
  // TD sets the leading to minus its y, which the next line then goes down by.
  const std::vector<PlacedGlyph> glyphs =
      CollectGlyphs(*Parse("BT /F 10 Tf 10 20 TD (a) Tj T* (b) Tj ET", resources_));
  ASSERT_THAT(glyphs, SizeIs(2));
  EXPECT_THAT(glyphs[0].origin, IsNear(PDF_Point{10, 20}));
  // TD with y 20 sets the leading to -20, and T* moves down by the leading, which here is up by
  // 20: from 20 to 40.
  EXPECT_THAT(glyphs[1].origin, IsNear(PDF_Point{10, 40}));
}

// Patterns in a flattened form lie in the form's space.
TEST_F(ContentIdentity, AFlattenedFormIsTheParentOfItsPatterns) {
  const CPDF_Stream* form = pdf_->AddStream(
      "<< /Subtype /Form /Matrix [1 0 0 1 5 5] /Resources << /Pattern << /P 8 0 R "
      ">> >> >>",
      "/Pattern cs /P scn 0 0 1 1 re f");
  // These resources name the form but no pattern, so /P can be found only in the resources of the
  // form.
  CPDF_Dictionary* resources =
      Dict("<< /XObject << /Fm " + std::to_string(form->object_number()) + " 0 R >> >>");
  const auto content =
      Parse(Content("2 0 0 2 0 0 cm /Fm Do"), resources, {.forms_as_objects = false});
  const auto* path = First<CPDF_PathObject>(*content);
  ASSERT_NE(path, nullptr);
  const CPDF_Pattern* pattern = path->color_state->fill.color.pattern();
  ASSERT_NE(pattern, nullptr);
  const CKV_Matrix& parent = pattern->parent_matrix();
  // The form's matrix comes first and the CTM after it, so the offset 5, 5 is doubled to 10, 10.
  EXPECT_THAT(std::vector<float>({parent.a, parent.b, parent.c, parent.d, parent.e, parent.f}),
              testing::ElementsAre(2, 0, 0, 2, 10, 10));
}

// Objects, their copies, text clips, inline images and nested contents all give their uses back.
TEST_F(ContentIdentity, ADestroyedContentHasGivenBackEveryCacheUse) {
  CPDF_DocPageData* page_data = PDF_GetPageData(pdf_->get());
  ASSERT_NE(page_data, nullptr);
  // The uses of the objects that are still cached.
  const auto uses = [&] {
    // One count each for the font, the indexed colour space, the shading and the tiling pattern.
    // An entry that is gone, or that has lost its object, counts as 0.
    std::vector<int32_t> counts;
    const auto add = [&](const auto* entry) {
      counts.push_back(entry && entry->object ? entry->use_count : 0);
    };
    add(page_data->FindFontEntry(pdf_->Dict(1)));
    add(page_data->FindColorSpaceEntry(pdf_->Object(5)));
    add(page_data->FindPatternEntry(pdf_->Object(6)));
    add(page_data->FindPatternEntry(pdf_->Object(8)));
    return counts;
  };
  // The added image takes its colour space from the resources by name, and /Bad brings in the
  // shading that cannot be drawn.
  const std::string data = RichContent() + " BI /W 1 /H 1 /BPC 8 /CS /CS0 ID x EI /Bad sh";
  for (const bool forms_as_objects : {true, false}) {
    SCOPED_TRACE(forms_as_objects);
    {
      // The content and its copy live in this inner block, so both are destroyed before the cache
      // is cleared below.
      auto content = Parse(Content(data), resources_, {.forms_as_objects = forms_as_objects});
      const auto copy = content->Clone(/*with_marks=*/true);
      ASSERT_NE(copy, nullptr);
      for (const auto& object : content->objects()) {
        // Copying a clone back onto its source replaces states that are in use, which has to take
        // and return uses in equal number.
        if (const auto clone = object->Clone(false)) object->Copy(*clone, false);
      }
      // The cache holds one use of its own, so more than 1 means that the objects hold the entry
      // too.
      EXPECT_THAT(uses(), Each(Gt(1)));
      // A shading that draws nothing is held by nothing.
      const auto* bad = page_data->FindPatternEntry(pdf_->Object(10));
      ASSERT_NE(bad, nullptr);
      EXPECT_EQ(bad->use_count, 1);
    }
    // Without force, an entry that somebody still uses stays in the cache. A use that was not
    // given back would therefore show below as a count above 0. The next round also starts from an
    // emptied cache.
    page_data->Clear(/*force=*/false);
    EXPECT_THAT(uses(), Each(0));
  }
}

// A form drawn again on a page replays what its first reading met, and draws what a fresh reading
// draws: the rich content; an inline image whose colour space is a resource, which reads
// differently with other resources; an array left open, which keeps the form from being
// recorded; and a content that stops, which skips the text check.
TEST_F(ContentIdentity, AFormDrawnAgainDrawsWhatAFreshReadingDraws) {
  const std::string kForms[] = {
      RichContent(),
      "BI /W 1 /H 1 /BPC 8 /CS /CS0 ID abc EI 0 0 1 1 re f",
      "BT [/F 12 Tf (ab) Tj ET 0 0 1 1 re f",
      "BT /F 12 Tf (kvtextmark) Tj ET 1 m 2 2 m",
  };
  const CPDF_ParseOptions kOptions[] = {
      {}, {.forms_as_objects = false}, {.skip_graphics = true}, {.marked_content = false}};
  for (const std::string& text : kForms) {
    // The outer forms choose the resources of the inner one, which has none of its own.
    const auto inner = [&] { return Content(text, "/Subtype /Form /BBox [0 0 90 90]"); };
    // Draws the inner form twice, first moved by 3, 4 and then in place, and gives /CS0 the
    // meaning that the inner form will see.
    const auto outer = [&](const CPDF_Stream* form, std::string_view space) {
      return Content("q 1 0 0 1 3 4 cm /X Do Q /X Do",
                     "/Subtype /Form /Resources << /Font << /F 1 0 R >> /XObject << /X " +
                         std::to_string(form->object_number()) + " 0 R >> /ColorSpace << /CS0 " +
                         std::string(space) + " >> >>");
    };
    // Names the forms by their place in the list, /F0, /F1 and so on, which the drawing contents
    // below rely on.
    const auto page = [&](const std::vector<const CPDF_Stream*>& forms) {
      std::string names;
      for (size_t i = 0; i < forms.size(); ++i)
        names +=
            " /F" + std::to_string(i) + " " + std::to_string(forms[i]->object_number()) + " 0 R";
      return Dict("<< /XObject <<" + names + " >> >>");
    };
    const CPDF_Stream* once = inner();
    // Both outer forms draw the same inner stream, once with the indexed space and once with
    // /DeviceRGB, so what was read under one must not be drawn unchanged under the other.
    const std::vector<const CPDF_Stream*> again = {outer(once, "5 0 R"), outer(once, "/DeviceRGB")};
    // Four outer forms, each with an inner stream of its own. Their spaces alternate in the order
    // in which drawing_again uses /F0, /F1, /F0, /F1, so the drawings match one by one.
    std::vector<const CPDF_Stream*> fresh;
    for (const char* space : {"5 0 R", "/DeviceRGB", "5 0 R", "/DeviceRGB"})
      fresh.push_back(outer(inner(), space));
    // The CTM changes before the second drawing, and the grey fill holds for the third alone. A
    // replay has to take up the state at the time it is drawn, not the one of the first reading.
    const CPDF_Stream* drawing_again =
        Content("/F0 Do 2 0 0 2 5 5 cm /F1 Do q 0.5 g /F0 Do Q /F1 Do");
    const CPDF_Stream* drawing_fresh =
        Content("/F0 Do 2 0 0 2 5 5 cm /F1 Do q 0.5 g /F2 Do Q /F3 Do");
    for (const CPDF_ParseOptions& options : kOptions) {
      SCOPED_TRACE(text.substr(0, 20) + " " + std::to_string(options.forms_as_objects) +
                   std::to_string(options.skip_graphics) + std::to_string(options.marked_content));
      const std::vector<std::string> expected =
          Describe(*Parse(drawing_fresh, page(fresh), options));
      // When forms stay objects, the four outer ones alone give four lines, so more than four
      // shows that something inside them was drawn.
      ASSERT_THAT(expected, SizeIs(Gt(4)));
      EXPECT_THAT(Describe(*Parse(drawing_again, page(again), options)),
                  ElementsAreArray(expected));
    }
  }
}

}  // namespace
