// What a content costs when its state keeps growing: the clip path and the marked-content list are
// shared between the objects that carry them, so each change costs the same however many came
// before, and the objects read back as if each had a list of its own.
#include <string>
#include <vector>

#include "pdf/page/content_marks.h"
#include "pdf/page/shared_list.h"
#include "tests/pdf/page/content_fixture.h"
#include "tests/support/core/allocation.h"

namespace {

std::string Repeat(const std::string& piece, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// The bytes that the objects of a content hold, for `count` repeats of `piece`.
class ContentCost : public ContentTest {
 protected:
  size_t BytesHeld(const std::string& piece, size_t count, const std::string& prefix = "") {
    const CPDF_Stream* stream = Content(prefix + Repeat(piece, count));
    const AllocationScope scope;
    const auto content = Parse(stream);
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

}  // namespace
