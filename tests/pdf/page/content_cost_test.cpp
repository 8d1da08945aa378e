// What a content costs when its state keeps growing: the clip path and the marked-content list are
// shared between the objects that carry them, so each change costs the same however many came
// before, and the objects read back as if each had a list of its own.
#include <set>
#include <string>
#include <vector>

#include "pdf/page/content_marks.h"
#include "pdf/page/form_object.h"
#include "pdf/page/form_recursion_set.h"
#include "pdf/page/image_object.h"
#include "pdf/page/path_object.h"
#include "pdf/page/shared_list.h"
#include "pdf/page/text_object.h"
#include "tests/pdf/page/content_fixture.h"
#include "tests/support/core/allocation.h"
#include "tests/support/pdf/glyph_list.h"
#include "tests/support/pdf/stream_encoders.h"

namespace {

std::string Repeat(const std::string& piece, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// The bytes that the objects of a content hold, for `count` repeats of `piece`.
class ContentCost : public ContentTest {
 protected:
  size_t BytesHeld(const std::string& piece, size_t count, const std::string& prefix = "",
                   CPDF_Dictionary* resources = nullptr) {
    const CPDF_Stream* stream = Content(prefix + Repeat(piece, count));
    const AllocationScope scope;
    const auto content = Parse(stream, resources);
    EXPECT_EQ(content->GetObjectCount(), count);
    return scope.live_bytes();
  }

  // Twice the content may hold little more than twice the bytes; a list copied for each object
  // holds four times as much.
  void ExpectLinear(const std::string& piece) {
    const size_t once = BytesHeld(piece, 1000), twice = BytesHeld(piece, 2000);
    EXPECT_LT(static_cast<double>(twice) / static_cast<double>(once), 2.2) << piece;
  }
};

TEST_F(ContentCost, ClipsAndMarksAddedAfterEachObjectCostTheSameEachTime) {
  ExpectLinear("0 0 1000 1000 re W n 0 0 1 1 re f\n");
  ExpectLinear("/A BMC 0 0 1 1 re f\n");
  ExpectLinear("q 0 0 1000 1000 re W n /A BMC 0 0 1 1 re f Q 0 0 999 999 re W n /B BMC\n");
}

// A line width set after each object costs the same, however long the dash array is: the objects
// share one.
TEST_F(ContentCost, DashesAreHeldOnceWhateverElseChanges) {
  const auto dashes = [](size_t count) { return "[" + Repeat("1 ", count) + "] 0 d\n"; };
  const std::string piece = "2 w 0 0 1 1 re S 1 w\n";
  const size_t short_dashes = BytesHeld(piece, 1000, dashes(100));
  const size_t long_dashes = BytesHeld(piece, 1000, dashes(4100));
  EXPECT_LT(long_dashes - short_dashes, 2 * 4000 * sizeof(float));
}

// Object `number` of a document: a DeviceN space of `count` colorants whose tint transform keeps
// the first tint times `scale`.
std::string DeviceN(uint32_t number, size_t count, const std::string& scale) {
  std::string names, domain;
  for (size_t i = 0; i < count; ++i) {
    names += "/c" + std::to_string(i) + " ";
    domain += "0 1 ";
  }
  const std::string function = std::to_string(number + 1) + " 0 R";
  return std::to_string(number) + " 0 obj [/DeviceN [" + names + "] /DeviceGray " + function +
         "] endobj\n" +
         StreamObject(number + 1, "/FunctionType 4 /Domain [" + domain + "] /Range [0 1]",
                      "{ " + Repeat("pop ", count - 1) + scale + " mul }");
}

// Selecting a space of many colorants before each object, with the other side holding one or in
// turn with a second, costs the same however many colorants they have: the objects share the
// colour instead of a copy each.
TEST_F(ContentCost, ColoursOfManyComponentsAreHeldOnce) {
  const std::string kPieces[] = {"/A cs 0 0 1 1 re f\n", "/DeviceGray cs 0 0 1 1 re f\n",
                                 "/A cs /B CS 0 0 1 1 re B /B cs /A CS\n"};
  for (const std::string& piece : kPieces) {
    const auto held = [&](size_t count) {
      Objects(DeviceN(1, count, "1") + DeviceN(3, count, "1"));
      CPDF_Dictionary* resources = Dict("<< /ColorSpace << /A 1 0 R /B 3 0 R >> >>");
      BytesHeld(piece, 1, "/A CS ", resources);  // loads the spaces
      return BytesHeld(piece, 1000, "/A CS ", resources);
    };
    const size_t few = held(20), many = held(2020);
    EXPECT_LT(many - few, 8 * 2000 * sizeof(float)) << piece;
  }
}

// Each object sees the colours in force when it was made, compared with a plain record of the
// spaces and values that the content set, for spaces that share their colours and those that do
// not.
TEST_F(ContentCost, SharedColoursReadBackAsTheirOwn) {
  struct Colour {
    std::vector<float> values;
    uint32_t rgb;
  };
  const std::vector<float> kOnes20(20, 1), kOnes17(17, 1);
  const Colour kA = {kOnes20, 0x808080}, kB = {kOnes17, 0x404040};
  struct Step {
    std::string operators;
    bool stroke;
    Colour colour;
  };
  const Step kSteps[] = {
      {"/A cs", false, kA},
      {"/A CS", true, kA},
      {"/B cs", false, kB},
      {"/S cs 0.2 scn", false, {{0.2f}, 0xCCCCCC}},
      {"0.6 scn", false, {{0.6f}, 0x666666}},
      {"/B CS", true, kB},
      {"/A cs", false, kA},
      {"/S CS 1 SC", true, {{1}, 0}},
      {"/A cs", false, kA},
      {"/B CS", true, kB},
      {"/B cs", false, kB},
      {"0.5 G", true, {{0.5f}, 0x808080}},
      {"/A CS", true, kA},
  };
  Objects(DeviceN(1, 20, "0.5") + DeviceN(3, 17, "0.25"));
  CPDF_Dictionary* resources = Dict(
      "<< /ColorSpace << /A 1 0 R /B 3 0 R /S [/Separation /s /DeviceGray << /FunctionType 2 "
      "/Domain [0 1] /C0 [1] /C1 [0] /N 1 >>] >> >>");
  std::string text;
  Colour fill = {{}, 0}, stroke = fill;  // until the first operator sets them
  std::vector<std::pair<Colour, Colour>> expected;
  for (int round = 0; round < 3; ++round) {
    for (const Step& step : kSteps) {
      text += step.operators + " 0 0 1 1 re B\n";
      (step.stroke ? stroke : fill) = step.colour;
      expected.emplace_back(fill, stroke);
    }
  }
  const auto content = Parse(text, resources);
  ASSERT_EQ(content->GetObjectCount(), expected.size());
  size_t index = 0;
  for (const auto& object : content->objects()) {
    SCOPED_TRACE(index);
    const auto& [expected_fill, expected_stroke] = expected[index++];
    for (const auto& [paint, colour] :
         {std::pair{&object->color_state->fill, &expected_fill},
          std::pair{&object->color_state->stroke, &expected_stroke}}) {
      const std::span<const float> values = paint->color.values();
      EXPECT_EQ(std::vector<float>(values.begin(), values.end()), colour->values);
      EXPECT_EQ(paint->rgb, colour->rgb);
      if (paint->color.HasValue()) {
        EXPECT_EQ(paint->color.color_space()->component_count(), colour->values.size());
      }
    }
  }
}

// Each object sees the clips and marks in force when it was made, in order, whatever came after:
// compared with plain lists kept beside the content.
TEST_F(ContentCost, SharedClipsAndMarksReadBackAsTheirOwn) {
  std::string text;
  std::vector<std::vector<float>> clips_of_object;
  std::vector<std::string> marks_of_object;
  std::vector<float> clips;
  std::string marks;
  for (int i = 0; i < 40; ++i) {
    if (i % 3 != 2) {
      text += "0 0 " + std::to_string(100 - i) + " 100 re W n ";
      clips.push_back(static_cast<float>(100 - i));
    }
    if (i % 4 == 3) {
      text += "EMC ";
      marks.pop_back();
    } else {
      const char tag = static_cast<char>('A' + i % 26);
      text += "/" + std::string(1, tag) + " BMC ";
      marks += tag;
    }
    if (i % 5 == 4) {
      text += "q 0 0 1 1 re W n Q ";  // a clip no object carries
    }
    text += "0 0 1 1 re f\n";
    clips_of_object.push_back(clips);
    marks_of_object.push_back(marks);
  }
  const auto content = Parse(text);
  ASSERT_EQ(content->GetObjectCount(), clips_of_object.size());
  size_t index = 0;
  for (const auto& object : content->objects()) {
    SCOPED_TRACE(index);
    const std::vector<float>& expected_clips = clips_of_object[index];
    ASSERT_TRUE(object->clip_path);
    const CPDF_ClipPathData& clip = *object->clip_path;
    ASSERT_EQ(clip.path_count(), expected_clips.size());
    for (size_t i = 0; i < expected_clips.size(); ++i) {
      EXPECT_EQ(clip.GetPath(i)->GetBoundingBox().right, expected_clips[i]);
      EXPECT_EQ(clip.GetFillType(i), PDF_FillType::kNonZero);
    }
    EXPECT_EQ(object->clip_path.GetClipBox().right, expected_clips.back());

    std::string tags;
    for (size_t i = 0; object->marks && i < object->marks->size(); ++i)
      tags += std::string(CKV_ByteStringView((*object->marks)[i]->tag()).AsStd());
    EXPECT_EQ(tags, marks_of_object[index]);
    ++index;
  }
}

// Lists grown, shortened and forked from one another, against plain copies of each.
TEST(SharedList, EveryListKeepsItsOwnEntries) {
  std::vector<CPDF_SharedList<int>> lists(1);
  std::vector<std::vector<int>> expected(1);
  uint32_t random = 12345;
  for (int step = 0; step < 3000; ++step) {
    random = random * 1103515245 + 12345;
    const size_t which = (random >> 8) % lists.size();
    CPDF_SharedList<int>& list = lists[which];
    std::vector<int>& plain = expected[which];
    switch ((random >> 20) % 8) {
      case 0:
        lists.push_back(list);
        expected.push_back(plain);
        break;
      case 1:
        list.RemoveLast();
        if (!plain.empty()) plain.pop_back();
        break;
      case 2:
        if (!plain.empty()) {
          const size_t index = (random >> 4) % plain.size();
          list.RemoveAt(index);
          plain.erase(plain.begin() + static_cast<ptrdiff_t>(index));
        }
        break;
      default: ASSERT_TRUE(list.Append(step)); plain.push_back(step);
    }
  }
  for (size_t i = 0; i < lists.size(); ++i) {
    ASSERT_EQ(lists[i].size(), expected[i].size());
    std::vector<int> walked;
    EXPECT_TRUE(lists[i].ForEach([&](int value) { return walked.push_back(value), true; }));
    EXPECT_EQ(walked, expected[i]);
    for (size_t j = 0; j < expected[i].size(); ++j) ASSERT_EQ(lists[i][j], expected[i][j]);
  }
}

// A list far longer than the stack is deep goes away without recursing.
TEST(SharedList, LongListsAreDestroyed) {
  CPDF_SharedList<int> list;
  for (int i = 0; i < 1000000; ++i) ASSERT_TRUE(list.Append(i));
  EXPECT_EQ(list[0], 0);
  EXPECT_EQ(list[999999], 999999);
}

// The path points of a content and of the forms it draws.
size_t CountPoints(const CPDF_FormContent& content) {
  size_t count = 0;
  for (const auto& object : content.objects()) {
    if (const auto* form = PDF_PageObjectAs<CPDF_FormObject>(*object)) {
      count += CountPoints(*form->content);
    } else if (const auto* path = PDF_PageObjectAs<CPDF_PathObject>(*object)) {
      count += path->path->points().size();
    }
  }
  return count;
}

// What the operators that make no object, or only an empty one, hold while the content is read and
// after: a q that changes nothing shares the state saved before, q nests only so deep, marks with
// the same properties share one entry, and a form that draws nothing leaves nothing.
TEST_F(ContentCost, OperatorsThatMakeLittleHoldLittle) {
  Objects("1 0 obj << /Subtype /Form /BBox [0 0 1 1] /Length 0 >> stream\n\nendstream endobj\n");
  CPDF_Dictionary* resources = Dict("<< /XObject << /E 1 0 R >> >>");
  const auto peak = [&](const std::string& piece, size_t count) {
    const CPDF_Stream* stream = Content(Repeat(piece, count));
    const AllocationScope scope;
    const auto content = Parse(stream, resources);
    return scope.peak_bytes();
  };
  const struct {
    const char* piece;
    size_t count;  // and twice as many
    size_t bytes;  // at most, for each more piece, besides its text
  } kCases[] = {
      {"q ", 2000, 16},                        // a shared record and room to grow
      {"q 1 0 0 1 5 5 cm ", 5000, 0},          // past 4,096 saved states
      {"/P <</MCID 0>> BDC EMC ", 2000, 200},  // an empty object with its marks
      {"/E Do ", 2000, 0},
  };
  for (const auto& [piece, count, bytes] : kCases) {
    SCOPED_TRACE(piece);
    EXPECT_LE(peak(piece, 2 * count), peak(piece, count) + count * bytes);
  }
}

// Past the deepest q, a q saves nothing and its Q restores nothing, and the q within stay whole.
TEST_F(ContentCost, SavedStatesNestOnlySoDeep) {
  const auto matrix_of_path = [&](size_t depth) {
    const auto content = Parse(Repeat("q ", depth) + "2 0 0 2 5 5 cm " + Repeat("Q ", depth) +
                               "0 0 m 1 1 l S q 3 0 0 3 0 0 cm 0 0 m 1 1 l S Q 0 0 m 1 1 l S");
    std::vector<float> scales;
    for (const auto& object : content->objects())
      scales.push_back(PDF_PageObjectAs<CPDF_PathObject>(*object)->matrix.a);
    return scales;
  };
  EXPECT_EQ(matrix_of_path(100), (std::vector<float>{1, 3, 1}));
  EXPECT_EQ(matrix_of_path(5000), (std::vector<float>{1, 3, 1}));
}

// What a page reads and spends when it draws forms again, seen through the page's own record.
class FormCost : public ContentTest {
 protected:
  // An allowance far smaller than a page's, which tests reach in little time.
  static constexpr uint64_t kSmallBase = 1 << 20;

  static constexpr std::string_view kForm = "/Subtype /Form /BBox [0 0 100 100] ";

  void SetUp() override {
    Objects("1 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n");
  }

  // A form of `data`, packed with Flate, that may draw the forms of `xobjects`.
  const CPDF_Stream* Form(const std::string& data, const std::string& xobjects = "") {
    const std::vector<uint8_t> packed = EncodeFlate(CKV_ByteStringView(data).span());
    const std::string resources =
        "/Resources << /Font << /F 1 0 R >> /XObject << " + xobjects + " >> >>";
    return pdf_->AddStream("<< " + std::string(kForm) + resources + " /Filter /FlateDecode >>",
                           packed);
  }
  static std::string Name(const char* name, const CPDF_Stream* form) {
    return "/" + std::string(name) + " " + std::to_string(form->object_number()) + " 0 R";
  }

  // Names /A, /B and /C of forms that draw one form of `image_content`, whose inline image takes
  // its colour space /CS0 from the resources of the form that draws it: an Indexed space under /A,
  // DeviceGray under /B and /C, each from resources of its own.
  std::string WrappersOfAnImage(const std::string& image_content) {
    Objects("5 0 obj [/Indexed /DeviceRGB 1 <000000FF0000>] endobj\n");
    const CPDF_Stream* image = pdf_->AddStream("<< " + std::string(kForm) + ">>", image_content);
    std::string wrappers;
    for (const char* name : {"A", "B", "C"}) {
      const CPDF_Stream* wrapper =
          pdf_->AddStream("<< " + std::string(kForm) + "/Resources << /ColorSpace << /CS0 " +
                              (wrappers.empty() ? "5 0 R" : "/DeviceGray") + " >> /XObject << " +
                              Name("X", image) + " >> >> >>",
                          "/X Do");
      wrappers += Name(name, wrapper);
    }
    return wrappers;
  }

  // Parses a page that draws `form` under the name /X.
  std::unique_ptr<CPDF_FormContent> ParsePage(const std::string& data, const CPDF_Stream* form,
                                              PDF_FormRecursionSet& page,
                                              const CPDF_ParseOptions& options = {}) {
    const CPDF_Stream* content = Content(data);
    auto holder = std::make_unique<CPDF_FormContent>(
        pdf_->get(), Dict("<< /Font << /F 1 0 R >> /XObject << " + Name("X", form) + " >> >>"),
        content);
    holder->ParseContent(nullptr, nullptr, nullptr, &options, 0, &page);
    EXPECT_EQ(holder->status(), PDF_ParseStatus::kDone);
    return holder;
  }
};

// A form's content is inflated and read once a page, however often it is drawn, directly or by
// forms that are drawn again themselves; and it is held once.
TEST_F(FormCost, AFormIsReadAndHeldOnceAPage) {
  const std::string nothing = Repeat("0 0 m 1 1 l n\n", 200);
  const std::string d_data = Repeat("0 0 m n\n", 500);
  const CPDF_Stream* d = Form(d_data);
  const std::string c_data = Repeat("/X Do\n", 16);
  const CPDF_Stream* c = Form(c_data, Name("X", d));
  const CPDF_Stream* b = Form(c_data, Name("X", c));
  const CPDF_Stream* a = Form(c_data, Name("X", b));
  const CPDF_Stream* flat = Form(nothing);
  for (const bool forms_as_objects : {true, false}) {
    for (const size_t draws : {1, 4, 1000}) {
      SCOPED_TRACE(std::to_string(forms_as_objects) + " " + std::to_string(draws));
      const std::string drawing = Repeat("/X Do\n", draws);
      PDF_FormRecursionSet flat_page;
      ParsePage(drawing, flat, flat_page, {.forms_as_objects = forms_as_objects});
      EXPECT_EQ(flat_page.readings().bytes_read(), drawing.size() + nothing.size());
      EXPECT_GT(flat_page.readings().recorded_bytes(), 0u);
      EXPECT_LT(flat_page.readings().recorded_bytes(), 16 * nothing.size());
      if (draws == 1000) continue;
      PDF_FormRecursionSet nested_page;
      ParsePage(drawing, a, nested_page, {.forms_as_objects = forms_as_objects});
      EXPECT_EQ(nested_page.readings().bytes_read(),
                drawing.size() + 3 * c_data.size() + d_data.size());
    }
  }
}

// Operands that take many times the bytes they are written in fill only the room that the page's
// bytes give the recordings. Past it, the form is read again each time, and what it makes pays for
// that.
TEST_F(FormCost, RecordingsHoldWhatThePageBytesAllow) {
  for (const size_t count : {2000, 20000}) {
    const std::string marks = Repeat("/T <</A 1>> BDC EMC\n", count);
    PDF_FormRecursionSet page;
    const auto content = ParsePage(Repeat("/X Do\n", 10), Form(marks + "0 0 1 1 re f"), page);
    EXPECT_EQ(CountPoints(*content), 10u * 5);
    EXPECT_EQ(Describe(*content).size(), 10 * (1 + count + 1));
    EXPECT_LE(page.readings().recorded_bytes(),
              PDF_PageReadings::kFreeRecordedBytes +
                  PDF_PageReadings::kRecordedBytesPerByte * page.readings().bytes_read());
  }
}

// Drawing a form that makes nothing twice as often costs little more: flattened, its replays
// share an allowance that follows the bytes the page has read, here in one form and in forms
// within forms; as objects, its draws share one empty content and leave no object.
TEST_F(FormCost, FormsThatMakeNothingAreReplayedWithinTheAllowance) {
  const CPDF_Stream* flat = Form(Repeat("0 0 m 1 1 l n\n", 20000));
  const CPDF_Stream* d = Form(Repeat("0 0 m n\n", 500));
  const CPDF_Stream* c = Form(Repeat("/X Do\n", 16), Name("X", d));
  const CPDF_Stream* b = Form(Repeat("/X Do\n", 16), Name("X", c));
  const CPDF_Stream* a = Form(Repeat("/X Do\n", 16), Name("X", b));
  for (const auto& [form, draws] : {std::pair{flat, size_t{500}}, std::pair{a, size_t{4}}}) {
    const auto work = [&](size_t count, bool forms_as_objects) {
      PDF_FormRecursionSet page(kSmallBase);
      const auto content =
          ParsePage(Repeat("/X Do\n", count), form, page, {.forms_as_objects = forms_as_objects});
      EXPECT_EQ(content->GetObjectCount(), 0u);
      return page.readings().units_spent() + page.readings().bytes_read();
    };
    const uint64_t once = work(draws, false), twice = work(2 * draws, false);
    EXPECT_LT(static_cast<double>(twice) / static_cast<double>(once), 1.25) << draws;
    // Each draw of the page costs 32 units for its operator, 3 for its name, 16 for the draw, its
    // form object 16 more, and its bytes 6.
    EXPECT_EQ(work(2 * draws, true) - work(draws, true), draws * (32 + 3 + 16 + 16 + 6));
  }
}

// A content earns for what the file stores of it, not for what its filter makes: stored as it
// reads, a form of operators that make nothing is read whole; packed with Flate, which stores it
// in a small part of its bytes, it earns for 32 bytes of each it stores, and the rest pays as bytes
// read again, with its operators, until the work's base ends it: 786,432 units at this base and
// 16 for the two operators of each line of 41 bytes.
TEST_F(FormCost, AContentEarnsForWhatTheFileStoresOfIt) {
  const std::string data = Repeat("0 0 m n" + std::string(33, ' ') + "\n", 200000);
  const CPDF_Stream* stored = pdf_->AddStream("<< " + std::string(kForm) + ">>", data);
  for (const CPDF_Stream* form : {stored, Form(data)}) {
    PDF_FormRecursionSet page(kSmallBase);
    const auto content = ParsePage("/X Do", form, page);
    const bool packed = form != stored;
    EXPECT_EQ(content->cut(), packed);
    // Packed, up to the end of a chunk of 20,480 bytes.
    if (packed) {
      EXPECT_GT(page.readings().bytes_read(), 1'650'000u);
      EXPECT_LT(page.readings().bytes_read(), 1'700'000u);
    } else {
      EXPECT_EQ(page.readings().bytes_read(), 5 + data.size());
    }
  }
}

// A page whose Contents a host joined from parts earns for what the parts store, which it says,
// not for the joined stream, which holds them decoded: told that 1,000 bytes store it, the plain
// page of 8 MB reads the 32,000 bytes that earn and as many as the base pays for, and is cut.
TEST_F(FormCost, AJoinedPageEarnsForWhatItsPartsStore) {
  const std::string data = Repeat("0 0 m n" + std::string(33, ' ') + "\n", 200000);
  for (const bool told : {false, true}) {
    PDF_FormRecursionSet page(kSmallBase);
    CPDF_FormContent content(pdf_->get(), nullptr, Content(data));
    if (told) content.SetStoredSize(1000);
    content.ParseContent(nullptr, nullptr, nullptr, nullptr, 0, &page);
    EXPECT_EQ(content.status(), PDF_ParseStatus::kDone);
    EXPECT_EQ(content.cut(), told);
    if (told) {
      EXPECT_LE(page.readings().bytes_read(), kSmallBase + 2 * 32000 + 20480);
    } else {
      EXPECT_EQ(page.readings().bytes_read(), data.size());
    }
  }
}

// A flattened draw that runs its form pays for its interpreter: at a new place each time, a draw of
// a form that makes nothing costs 8 units for the cm, 32 for the Do and 3 for its name, 16 for the
// draw, 256 for the interpreter and 18 for the replay of its two operators and their two operands;
// under the state of the last draw it copies what that left, here nothing, for the Do, its name
// and the draw.
TEST_F(FormCost, FlattenedDrawsPayForTheInterpreterTheyRun) {
  const CPDF_Stream* form = Form("0 0 m n");
  const auto spent = [&](const std::string& draw, size_t count) {
    PDF_FormRecursionSet page(kSmallBase);
    const auto content = ParsePage(Repeat(draw, count), form, page, {.forms_as_objects = false});
    EXPECT_FALSE(content->cut());
    return page.readings().units_spent();
  };
  for (const auto& [draw, units] :
       {std::pair{std::string("1 0 0 1 1 0 cm /X Do\n"), 8 + 32 + 3 + 16 + 256 + 18},
        std::pair{std::string("/X Do\n"), 32 + 3 + 16}}) {
    EXPECT_EQ(spent(draw, 2000) - spent(draw, 1000), 1000u * units) << draw;
  }
}

// The elements of an array pay as they are read, since each is held until its operator runs: one
// left open to the end stops at the allowance, while a text of a million glyphs and as many
// adjustments in one array is drawn whole.
TEST_F(FormCost, ElementsOfArraysPayAsTheyAreRead) {
  const CPDF_Stream* nothing = Form("");
  {
    const CPDF_Stream* content = Content("[ " + Repeat("0 ", 1000000));
    const AllocationScope scope;
    PDF_FormRecursionSet page(kSmallBase);
    auto holder = std::make_unique<CPDF_FormContent>(pdf_->get(), nullptr, content);
    holder->ParseContent(nullptr, nullptr, nullptr, nullptr, 0, &page);
    EXPECT_TRUE(holder->cut());
    // All million would hold 56 MB.
    EXPECT_LT(scope.peak_bytes(), size_t{16} << 20);
  }
  PDF_FormRecursionSet page;
  const auto content =
      ParsePage("BT /F 10 Tf [" + Repeat("(a) -10 ", 1000000) + "] TJ ET", nothing, page);
  EXPECT_FALSE(content->cut());
  EXPECT_EQ(CollectGlyphs(*content).size(), 1'000'000u);
}

// A flattened form that cannot be recorded is read again at each draw at a new place; once the
// allowance is spent it is not even inflated, so drawing it twice as often reads no more.
TEST_F(FormCost, FormsReadAgainStopAtTheAllowance) {
  const CPDF_Stream* open_array = Form("[ " + Repeat("0 0 m 1 1 l n\n", 30000));
  const std::string draw = "1 0 0 1 1 0 cm /X Do\n";
  const auto bytes_read = [&](size_t draws) {
    PDF_FormRecursionSet page(kSmallBase);
    ParsePage(Repeat(draw, draws), open_array, page, {.forms_as_objects = false});
    return page.readings().bytes_read() - draw.size() * draws;
  };
  EXPECT_GT(bytes_read(20), bytes_read(1));
  EXPECT_EQ(bytes_read(40), bytes_read(20));
}

// An operator spends on a replay what its operands hold: a flattened form whose one glyph follows a
// long array of adjustments, or a path that follows a long dash array, drawn at a new place each
// time, is not drawn past the allowance.
TEST_F(FormCost, ReplaysPayForTheObjectsTheirOperatorsRead) {
  const std::string adjustments = Repeat("-1 ", 20000);
  const CPDF_Stream* text = Form("BT /F 10 Tf [" + adjustments + "] TJ (x) Tj ET");
  const CPDF_Stream* dashes = Form("[" + adjustments + "] 0 d 0 0 m 1 1 l S");
  for (const CPDF_Stream* form : {text, dashes}) {
    PDF_FormRecursionSet page(kSmallBase);
    const auto content =
        ParsePage(Repeat("1 0 0 1 1 0 cm /X Do\n", 100), form, page, {.forms_as_objects = false});
    const size_t drawn = form == text ? CollectGlyphs(*content).size() : CountPoints(*content) / 2;
    EXPECT_GT(drawn, 1u);
    EXPECT_LT(drawn, 100u);
  }
}

size_t CountImages(const CPDF_FormContent& content) {
  size_t count = 0;
  for (const auto& object : content.objects()) {
    if (const auto* form = PDF_PageObjectAs<CPDF_FormObject>(*object)) {
      count += CountImages(*form->content);
    } else {
      count += PDF_PageObjectAs<CPDF_ImageObject>(*object) != nullptr;
    }
  }
  return count;
}

// An inline image whose colour space is a resource reads as the resources of the form say, which
// it takes from the form that draws it here. Drawn under either, it is replayed and kept.
TEST_F(FormCost, FormsThatReadAsTheirResourcesSayAreRecordedForEach) {
  const std::string wrappers =
      WrappersOfAnImage("BI /W 3000 /H 1 /BPC 8 /CS /CS0 ID " + std::string(3000, 'a') + " EI");
  for (const bool forms_as_objects : {true, false}) {
    SCOPED_TRACE(forms_as_objects);
    PDF_FormRecursionSet page;
    auto content = std::make_unique<CPDF_FormContent>(pdf_->get(),
                                                      Dict("<< /XObject << " + wrappers + " >> >>"),
                                                      Content(Repeat("/A Do /B Do /C Do\n", 1000)));
    const CPDF_ParseOptions options = {.forms_as_objects = forms_as_objects};
    content->ParseContent(nullptr, nullptr, nullptr, &options, 0, &page);
    EXPECT_EQ(CountImages(*content), 3000u);
  }
}

// A reading again that the allowance cuts short ends the page there, which says that it was cut:
// what follows is not drawn, though it would cost little.
TEST_F(FormCost, AReadingCutShortEndsThePage) {
  // Read again under B, the image's form costs about all that is left; under C it is cut.
  const std::string wrappers =
      WrappersOfAnImage(Repeat("0 0 m n\n", 17000) + "BI /W 1 /H 1 /BPC 8 /CS /CS0 ID a EI");
  for (const bool forms_as_objects : {true, false}) {
    SCOPED_TRACE(forms_as_objects);
    PDF_FormRecursionSet page(kSmallBase);
    auto content = std::make_unique<CPDF_FormContent>(
        pdf_->get(), Dict("<< /XObject << " + wrappers + " >> >>"),
        Content("/A Do /B Do /C Do /A Do 0 0 1 1 re f"));
    const CPDF_ParseOptions options = {.forms_as_objects = forms_as_objects};
    content->ParseContent(nullptr, nullptr, nullptr, &options, 0, &page);
    EXPECT_TRUE(content->cut());
    EXPECT_EQ(CountImages(*content), 2u);
    EXPECT_EQ(CountPoints(*content), 0u);
  }
}

size_t CountForms(const CPDF_FormContent& content) {
  size_t count = 0;
  for (const auto& object : content.objects()) {
    if (const auto* form = PDF_PageObjectAs<CPDF_FormObject>(*object))
      count += 1 + CountForms(*form->content);
  }
  return count;
}

// Forty forms that each draw the next one twice hold no loop, and yet stand for 2^40 paths. The
// page's allowance ends them, and the page says that it was cut, however its forms are drawn.
TEST_F(FormCost, FormsThatDrawFormsEndAtTheAllowanceAndSaySo) {
  const CPDF_Stream* form = Form("0 0 m 1 1 l S");
  for (int level = 0; level < 40; ++level) form = Form("/X Do /X Do", Name("X", form));
  for (const auto& [forms_as_objects, base] :
       {std::pair{true, PDF_PageReadings::kBaseUnits}, std::pair{false, kSmallBase}}) {
    SCOPED_TRACE(forms_as_objects);
    PDF_FormRecursionSet page(base);
    const auto content = ParsePage("/X Do", form, page, {.forms_as_objects = forms_as_objects});
    EXPECT_TRUE(content->cut());
    EXPECT_TRUE(page.readings().IsSpent());
    // As objects, a path shown costs 16 units and 4 for each point, and a form 16; flattened, a
    // path costs at least what a copy of its object holds, 120 bytes at 4 a unit.
    EXPECT_LT(CountPoints(*content), 2 * (base + page.readings().bytes_read()) / 30);
  }
}

// A form that draws a form 20 times in 3 levels, with one glyph at the bottom, holds less than the
// same 8,000 glyphs as text objects of one content, flattened too: the draws of a form under one
// state share their records.
TEST_F(FormCost, FormsDrawnAgainHoldLittleMoreThanTheirObjects) {
  const std::string glyph = "BT /F 10 Tf 1 2 Td (a) Tj ET\n";
  const auto held = [&](const std::string& data, const CPDF_Stream* form, bool as_objects) {
    const AllocationScope scope;
    PDF_FormRecursionSet page;
    const auto content = ParsePage(data, form, page, {.forms_as_objects = as_objects});
    EXPECT_EQ(CollectGlyphs(*content).size(), 8000u);
    EXPECT_FALSE(content->cut());
    return scope.live_bytes();
  };
  const CPDF_Stream* flat = Form(Repeat(glyph, 8000));
  const size_t flat_bytes = held("/X Do", flat, true);
  const CPDF_Stream* form = Form(glyph);
  for (int level = 0; level < 3; ++level) form = Form(Repeat("/X Do\n", 20), Name("X", form));
  EXPECT_LT(held("/X Do", form, true), flat_bytes);
  EXPECT_LT(held("/X Do", form, false), flat_bytes);
}

// Valid pages far denser than real ones are drawn whole: a form that draws a form 100 times in 3
// levels, with one glyph at the bottom, is a million glyphs. Flattened, each holds little more
// than its text object, which its draw shares the records of the last one with.
TEST_F(FormCost, AMillionGlyphsDrawnByFormsAreAllKept) {
  const CPDF_Stream* form = Form("BT /F 10 Tf 1 2 Td (a) Tj ET");
  for (int level = 0; level < 3; ++level) form = Form(Repeat("/X Do\n", 100), Name("X", form));
  for (const bool forms_as_objects : {true, false}) {
    SCOPED_TRACE(forms_as_objects);
    const AllocationScope scope;
    PDF_FormRecursionSet page;
    const auto content = ParsePage("/X Do", form, page, {.forms_as_objects = forms_as_objects});
    EXPECT_FALSE(content->cut());
    EXPECT_LT(scope.live_bytes(), 1'000'000u * (forms_as_objects ? 40 : 200));
    EXPECT_EQ(CollectGlyphs(*content).size(), 1'000'000u);
  }
}

// Draws of a form under one state share what the last left; under states whose records differ
// but not their values, each makes its own. Both read the same, object by object.
TEST_F(FormCost, FormsDrawnAgainUnderOneStateLeaveWhatEachDrawWould) {
  const CPDF_Stream* inner = Form(
      "q 1 0 0 rg 0 0 50 50 re W n /Span BMC BT /F 10 Tf 3 4 Td (ab) Tj ET EMC "
      "0 0 m 9 9 l S Q BT /F 12 Tf 12 TL (c) ' ET 1 0 0 1 2 2 cm 0 0 1 1 re f");
  const std::string same = "/X Do\n", moved = "0.5 g 0 g /X Do\n";
  for (const bool forms_as_objects : {false, true}) {
    const auto describe = [&](const std::string& draw) {
      const CPDF_Stream* outer =
          Form(Repeat(draw, 3) + "2 0 0 2 5 5 cm\n" + Repeat(draw, 3), Name("X", inner));
      PDF_FormRecursionSet page;
      return Describe(*ParsePage("0 g " + Repeat(draw, 4), outer, page,
                                 {.forms_as_objects = forms_as_objects}));
    };
    const std::vector<std::string> lines = describe(same);
    EXPECT_EQ(lines.size(), forms_as_objects ? 4u * (1 + 6 * 5) : 4u * 6 * 4);
    EXPECT_EQ(lines, describe(moved));
  }
}

// A text or colour record equal to the last one that an object took is shared, not kept again:
// forms drawn at moving places set their font and colour again at each draw, and a content sets
// them again after each Q. Each object then holds little more than itself.
TEST_F(FormCost, ObjectsShareTextAndColourRecordsEqualToTheLast) {
  const std::string glyph = "BT /F 10 Tf 0 0 1 rg 0 0 1 RG 1 Tr (a) Tj ET\n";
  const CPDF_Stream* form = Form(glyph);
  const struct {
    std::string piece;
    CPDF_ParseOptions options;
    size_t bytes;  // at most, for each more piece, besides its text
  } kCases[] = {
      {"1 0 0 1 1 0 cm /X Do\n", {.forms_as_objects = false}, 360},  // and a clip of its own
      {"q " + glyph + "Q\n", {}, sizeof(CPDF_TextObject) + 16},
  };
  for (const auto& [piece, options, bytes] : kCases) {
    SCOPED_TRACE(piece);
    const auto held = [&](size_t count) {
      const AllocationScope scope;
      PDF_FormRecursionSet page;
      const auto content = ParsePage(Repeat(piece, count), form, page, options);
      std::set<const void*> records;
      for (const auto& object : content->objects()) {
        records.insert(object->text_state.get());
        records.insert(object->color_state.get());
      }
      EXPECT_EQ(content->GetObjectCount(), count);
      EXPECT_EQ(records.size(), 2u);
      return scope.live_bytes();
    };
    EXPECT_LE(held(2000), held(1000) + 1000 * (piece.size() + bytes));
  }
}

// Forms whose objects are far denser in state than real ones keep every object however often
// they are drawn: each object pays for the operators that prepare it.
TEST_F(FormCost, FormsThatMakeObjectsKeepThemAllWhateverTheirDraws) {
  const std::string setup = "q 1 0 0 1 0 0 cm 0.5 g 0.2 G 1 w 0 J 0 j 10 M [] 0 d 0.5 0.5 0.5 rg ";
  const std::string text =
      setup + "BT /F 10 Tf 2 2 Td 12 TL (abcdefghij) Tj T* [(ab) 5 (c)] TJ ET Q\n";
  const std::string path = setup + "0 0 m 1 1 l 2 0 l 3 1 l 4 0 l S Q\n";
  const CPDF_Stream* inner = Form(Repeat(text, 10) + Repeat(path, 10));
  const CPDF_Stream* wrapper = Form("q 1 0 0 1 1 1 cm /X Do Q", Name("X", inner));
  for (const bool forms_as_objects : {true, false}) {
    SCOPED_TRACE(forms_as_objects);
    PDF_FormRecursionSet page;
    const auto content =
        ParsePage(Repeat("/X Do\n", 1000), wrapper, page, {.forms_as_objects = forms_as_objects});
    EXPECT_EQ(CollectGlyphs(*content).size(), 1000u * 10 * 13);
    EXPECT_EQ(CountPoints(*content), 1000u * 10 * 5);
    EXPECT_GT(page.readings().recorded_bytes(), 0u);
  }
}

// An ExtGState is read once a page, however many gs use it, in the page and in forms drawn again.
TEST_F(FormCost, AnExtGStateIsReadOnceAPage) {
  std::string keys;
  for (int i = 0; i < 1000; ++i) keys += " /K" + std::to_string(i) + " " + std::to_string(i);
  Objects(
      "1 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
      "2 0 obj << /Type /ExtGState" +
      keys +
      " /LW 3 /CA 0.5 >> endobj\n"
      "3 0 obj << /LW 4 >> endobj\n");
  const std::string use = Repeat("/G gs 0 0 1 1 re S ", 50) + "/H gs 0 0 1 1 re S\n";
  const CPDF_Stream* form = pdf_->AddStream(
      "<< " + std::string(kForm) + "/Resources << /ExtGState << /G 2 0 R /H 3 0 R >> >> >>", use);
  for (const bool forms_as_objects : {true, false}) {
    PDF_FormRecursionSet page;
    const auto content =
        ParsePage(Repeat("/X Do\n", 10), form, page, {.forms_as_objects = forms_as_objects});
    EXPECT_EQ(page.readings().ext_gstates_read(), 2u);
    EXPECT_EQ(CountPoints(*content), 10u * 51 * 5);
  }
}

// A text that only clips is kept in the clip alone, and spends there as a text shown would: its
// operator's work, 40 units and 12 for its string, and as an object 16 units and 4 for each of its
// 2 codes; and it holds
// as much, 144 bytes and 8 for each code, at 4 bytes a unit, for each of 1,000 more.
TEST_F(FormCost, TextThatOnlyClipsSpendsAsTextShown) {
  const CPDF_Stream* nothing = Form("");
  for (const char* mode : {"0 Tr", "7 Tr"}) {
    const auto spent = [&](size_t count) {
      PDF_FormRecursionSet page(kSmallBase);
      ParsePage("BT /F 10 Tf " + std::string(mode) + Repeat(" (ab) Tj", count) + " ET", nothing,
                page);
      return std::tuple{page.readings().units_spent(), page.readings().drawn(),
                        page.readings().units_held()};
    };
    const auto [spent_once, drawn_once, held_once] = spent(1000);
    const auto [spent_twice, drawn_twice, held_twice] = spent(2000);
    EXPECT_EQ(spent_twice - spent_once, 1000u * (40 + 12)) << mode;
    EXPECT_EQ(drawn_twice - drawn_once, 1000u * (16 + 2 * 4)) << mode;
    EXPECT_EQ(held_twice - held_once, 1000u * 40) << mode;
  }
}

// What a content makes pays for the work of making it: text objects packed with Flate far past
// what their content earns, whose work is three times the work's base, are all kept, since each
// earns 1,024 units and 16 for its glyph. Each takes 176 units: 41 bytes read again, and 8 for
// BT, 56 for Tf and 3 for its name, 8 for Tm, 40 for Tj and 12 for its string, and 8 for ET. What
// they hold, 144 bytes each at 4 a unit, and
// what they cost to show, 16 units and 4 for the glyph, are bounded apart.
TEST_F(FormCost, ObjectsPayForTheWorkThatMakesThem) {
  constexpr size_t kCount = 16000;
  const std::string piece = "BT /F 10 Tf 1 0 0 1 100 200 Tm (a) Tj ET\n";
  const CPDF_Stream* form = Form(Repeat(piece, kCount));
  PDF_FormRecursionSet page(kSmallBase);
  const auto content = ParsePage("/X Do", form, page);
  EXPECT_FALSE(content->cut());
  EXPECT_EQ(CollectGlyphs(*content).size(), kCount);
  const PDF_PageReadings& readings = page.readings();
  // Less the 32 bytes earned for each stored; besides the Do, the draw of the form, its object and
  // its content, 32 + 3 + 16 + 16 + 512.
  EXPECT_EQ(readings.units_spent(), kCount * 176 - 32 * form->raw_size() + 32 + 3 + 16 + 16 + 512);
  EXPECT_GT(readings.units_spent(), 3 * 786'432u);
  EXPECT_EQ(readings.units_earned(), kCount * (1024 + 16));
  // Besides the records that the first object takes, and the form object.
  EXPECT_GE(readings.units_held(), kCount * 144 / 4);
  EXPECT_LT(readings.units_held(), kCount * 144 / 4 + 256);
  EXPECT_EQ(readings.drawn(), kCount * (16 + 4) + 16);
}

// A glyph that sets a whole state of its own, in a marked-content span of its own, takes 29
// operators and 676 units, three times a glyph of the densest real page; such glyphs are all kept
// (at 256 units earned for each object, they were cut within the first 5,500).
TEST_F(FormCost, GlyphsThatEachSetAStateOfTheirOwnAreKept) {
  Objects("2 0 obj << /CA 1 >> endobj\n");
  constexpr size_t kCount = 50000;
  std::string data;
  for (size_t i = 0; i < kCount; ++i) {
    data += "/Span << /MCID " + std::to_string(i) +
            " >> BDC q /G gs /C cs 0.5 scn /C CS 0.2 SCN 0.5 w 0 J 0 j 10 M [] 0 d 1 0 0 1 " +
            std::to_string(i % 600) +
            " 5 cm 0 0 9 9 re W n BT /F 9.96 Tf 0 Tc 0 Tw 100 Tz 12 TL 0 Ts 0 Tr 1 0 0 1 0 0 Tm "
            "[(a)] TJ ET Q EMC\n";
  }
  const std::vector<uint8_t> packed = EncodeFlate(CKV_ByteStringView(data).span());
  const CPDF_Stream* form = pdf_->AddStream(
      "<< " + std::string(kForm) +
          "/Resources << /Font << /F 1 0 R >> /ExtGState << /G 2 0 R >> /ColorSpace << /C "
          "/DeviceGray >> >> /Filter /FlateDecode >>",
      packed);
  PDF_FormRecursionSet page(kSmallBase);
  const auto content = ParsePage("/X Do", form, page);
  EXPECT_FALSE(content->cut());
  EXPECT_EQ(CollectGlyphs(*content).size(), kCount);
}

// An inline image dictionary longer than a real one pays for the bytes it scans: 100,000 bytes
// with no ID spend a unit for each two, and BI its 224 (without that, 224 alone).
TEST_F(FormCost, AnInlineDictionaryPaysForWhatItScans) {
  PDF_FormRecursionSet page(kSmallBase);
  CPDF_FormContent holder(pdf_->get(), nullptr, Content("BI " + Repeat("/a 1 ", 20000)));
  holder.ParseContent(nullptr, nullptr, nullptr, nullptr, 0, &page);
  EXPECT_EQ(holder.GetObjectCount(), 0u);
  EXPECT_EQ(page.readings().units_spent(), 224 + 100000 / 2);
}

// Work that makes nothing pays for each operator, which costs what it does besides its bytes: a
// colour set by value 8 units or 24, an ExtGState applied 32, a font set 56, a named colour space
// 64, a keyword that names no operator 3; a name among the operands 3 more, and a string or an
// array that no operator takes 12, an array's elements 16 each. Stored as it reads, a content of
// each reads whole, and
// as much again costs that much more for each; packed with Flate, a million of the cheapest ends
// at the work's base, 786,432 units at this base, with none of the base of the objects spent.
TEST_F(FormCost, OperatorsThatMakeNothingPayForWhatTheyDo) {
  Objects("2 0 obj << /LW 2 >> endobj\n3 0 obj [/Indexed /DeviceRGB 1 <000000FFFFFF>] endobj\n");
  const auto spent = [&](const std::string& data) {
    PDF_FormRecursionSet page(kSmallBase);
    auto holder = std::make_unique<CPDF_FormContent>(
        pdf_->get(),
        Dict("<< /Font << /F 1 0 R >> /ExtGState << /G 2 0 R >> /ColorSpace << /C 3 0 R >> >>"),
        Content(data));
    holder->ParseContent(nullptr, nullptr, nullptr, nullptr, 0, &page);
    EXPECT_EQ(holder->GetObjectCount(), 0u);
    return std::pair{page.readings().units_spent(), holder->cut()};
  };
  for (const auto& [unit, units] :
       {std::pair{"0 g ", 8}, std::pair{"1 0 0 rg ", 24}, std::pair{"/G gs ", 32 + 3},
        std::pair{"/F 1 Tf ", 56 + 3}, std::pair{"/C cs ", 64 + 3}, std::pair{"x ", 3},
        std::pair{"/a ", 3}, std::pair{"(a) ", 12}, std::pair{"[1 2] ", 12 + 2 * 16}}) {
    const auto [once, cut_once] = spent(Repeat(unit, 1000));
    const auto [twice, cut_twice] = spent(Repeat(unit, 2000));
    EXPECT_FALSE(cut_twice);
    EXPECT_EQ(twice - once, 1000u * units) << unit;
  }
  const std::string packed = Repeat("0 g ", 1'000'000);
  const CPDF_Stream* form =
      pdf_->AddStream("<< /Filter /FlateDecode >>", EncodeFlate(CKV_ByteStringView(packed).span()));
  PDF_FormRecursionSet page(kSmallBase);
  CPDF_FormContent holder(pdf_->get(), nullptr, form);
  holder.ParseContent(nullptr, nullptr, nullptr, nullptr, 0, &page);
  EXPECT_TRUE(holder.cut());
  const PDF_PageReadings& readings = page.readings();
  EXPECT_LE(readings.units_spent(), 786'432u + 32 * form->raw_size());
  EXPECT_GT(readings.units_spent(), 786'432u);
  EXPECT_EQ(readings.drawn(), 0u);
  // Each 0 g costs 8 units and its 4 bytes, which past the 32 bytes that earn for each stored
  // byte are paid as bytes read again.
  EXPECT_LT(readings.bytes_read(), 4 * (786'432 + 32 * 2 * form->raw_size()) / 12 + 20480);
}

// A form drawn again at a new place replays its operators, and the objects that a replay makes
// earn at most what it has spent: drawing it ten times more widens the work by what those replays
// spent, less than what the draws cost in all, so forms that draw forms never pay for themselves.
TEST_F(FormCost, AReplayEarnsNoMoreThanItSpends) {
  const CPDF_Stream* form = Form(Repeat("BT /F 10 Tf 1 2 Td (a) Tj ET\n", 100));
  for (const bool forms_as_objects : {true, false}) {
    SCOPED_TRACE(forms_as_objects);
    const auto readings_of = [&](size_t draws) {
      PDF_FormRecursionSet page(kSmallBase);
      std::string data;
      for (size_t i = 0; i < draws; ++i) data += std::to_string(i % 2) + " g /X Do\n";
      const auto content = ParsePage(data, form, page, {.forms_as_objects = forms_as_objects});
      EXPECT_FALSE(content->cut());
      EXPECT_EQ(CollectGlyphs(*content).size(), 100 * draws);
      return std::pair{page.readings().units_spent(), page.readings().units_earned()};
    };
    const auto [spent_10, earned_10] = readings_of(10);
    const auto [spent_20, earned_20] = readings_of(20);
    EXPECT_GT(earned_20 - earned_10, 0u);
    EXPECT_LT(earned_20 - earned_10, spent_20 - spent_10);
    // The first draw earned in full, 272 units for each of its 100 objects.
    EXPECT_GE(earned_10, 100u * 272);
  }
}

// The objects that the base allowance admits hold at most 4 bytes for each of its units, however
// they are made: text objects of one content, flattened forms drawn at new places, each with a
// clip of its own, copies of the draws of forms that draw forms, and inline images, which hold
// their data, stream and dictionary.
TEST_F(FormCost, TheAllowanceAdmitsObjectsForWhatTheyHold) {
  const CPDF_Stream* glyph = Form("BT /F 10 Tf (a) Tj ET");
  const CPDF_Stream* path = Form("0 0 m 9 9 l 5 0 l S");
  const CPDF_Stream* moved_glyph = Form(Repeat("1 0 0 1 1 0 cm /X Do\n", 100), Name("X", glyph));
  const CPDF_Stream* moved_path = Form(Repeat("1 0 0 1 1 0 cm /X Do\n", 100), Name("X", path));
  const CPDF_Stream* nested = glyph;
  for (int level = 0; level < 4; ++level) nested = Form(Repeat("/X Do\n", 100), Name("X", nested));
  const struct {
    std::string data;
    const CPDF_Stream* form;
  } kCases[] = {
      {"BT /F 10 Tf " + Repeat("(a) Tj ", 200000) + "ET", glyph},
      {Repeat("/X Do\n", 1000), moved_glyph},
      {Repeat("/X Do\n", 1000), moved_path},
      {"/X Do", nested},
      {Repeat("BI /W 0 /H 2 /BPC 8 /CS /G ID abcd EI\n", 20000), glyph},
  };
  PDF_FormRecursionSet first;
  ParsePage("/X Do", glyph, first);  // loads the font
  for (const auto& [data, form] : kCases) {
    SCOPED_TRACE(data.substr(0, 20));
    const CPDF_Stream* content = Content(data);
    const AllocationScope scope;
    PDF_FormRecursionSet page(kSmallBase);
    auto holder = std::make_unique<CPDF_FormContent>(
        pdf_->get(), Dict("<< /Font << /F 1 0 R >> /XObject << " + Name("X", form) + " >> >>"),
        content);
    const CPDF_ParseOptions options = {.forms_as_objects = false};
    holder->ParseContent(nullptr, nullptr, nullptr, &options, 0, &page);
    EXPECT_TRUE(holder->cut());
    EXPECT_GT(holder->GetObjectCount(), 1000u);
    // The list of objects takes 8 bytes for each, and up to as many again as it grows.
    EXPECT_LT(scope.live_bytes(),
              4 * (kSmallBase + page.readings().bytes_read()) + 16 * holder->GetObjectCount());
  }
}

}  // namespace
