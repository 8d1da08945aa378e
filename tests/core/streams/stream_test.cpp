/*
 * Checks file, memory and mapped-file streams through their read and write interfaces. The
 * StreamTest fixture runs its tests on a temporary file and on two forms of memory stream that
 * start with the same ten digits, so behaviour that must not depend on the storage is stated once.
 * The other tests cover what belongs to one kind: buffer ownership and growth, open modes, the
 * closed state and the mapped view. Read continues from the current position, while ReadAt names
 * its offset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>

#include "core/streams/file_access.h"
#include "core/streams/file_stream.h"
#include "core/streams/mapped_file.h"
#include "core/streams/memory_stream.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The string is cut to the count that was read, so a short read gives a shorter string. A '?' left
// in it marks a byte that was counted but not filled in.
std::string Read(IKV_StreamRead& stream, size_t size) {
  std::string bytes(size, '?');
  bytes.resize(stream.ReadBlock(bytes.data(), size));
  return bytes;
}

std::string ReadAt(IKV_FileRead& stream, int64_t offset, size_t size) {
  std::string bytes(size, '?');
  return stream.ReadBlock(bytes.data(), offset, size) ? bytes : "failed";
}

enum class Kind { kFile, kConsecutive, kBlocks };

// What holds for every kind of shared stream. Each starts with ten digits.
class StreamTest : public testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::kFile) {
      stream_ = KV_CreateFileStream((folder_.path() / "data").string().c_str(), kFileModeTruncate);
    } else {
      auto memory = KV_CreateMemoryStream(GetParam() == Kind::kConsecutive);
      memory->EstimateSize(0, 0);
      stream_ = std::move(memory);
    }
    // Leaves the position at 10, behind the digits. A fatal failure here keeps the test body from
    // running, so the tests can use stream_ without a null check.
    ASSERT_TRUE(stream_ && stream_->WriteBlock("0123456789", 10) && stream_->Flush());
  }

  // Declared before stream_ so that it outlives it: members are destroyed in reverse order, and
  // the file kind has its data in this folder.
  TempFolder folder_;
  KV_StreamPtr<IKV_FileStream> stream_;
};

std::string KindName(const testing::TestParamInfo<Kind>& info) {
  // Indexed by the enumerator's value, so the order has to follow Kind.
  constexpr const char* kNames[] = {"File", "Consecutive", "Blocks"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(, StreamTest,
                         testing::Values(Kind::kFile, Kind::kConsecutive, Kind::kBlocks), KindName);

TEST_P(StreamTest, FollowsAStringThroughRandomReadsAndWrites) {
  std::mt19937 random(1);
  std::string model = "0123456789";
  for (int step = 0; step < 300; ++step) {
    // The offset can lie up to 4999 bytes past the end. A write there leaves a gap that must read
    // as zeros, and a read there must fail.
    const size_t offset = random() % (model.size() + 5000), size = 1 + random() % 9000;
    if (step % 3 == 0) {
      std::string bytes(size, 0);
      std::ranges::generate(bytes, [&] { return static_cast<char>(random()); });
      ASSERT_TRUE(stream_->WriteBlock(bytes.data(), offset, size));
      ASSERT_EQ(stream_->GetPosition(), static_cast<int64_t>(offset + size));
      // Resizing comes first because replace throws when the offset is past the end; it also fills
      // the gap with zeros.
      model.resize(std::max(model.size(), offset + size));
      model.replace(offset, size, bytes);
    } else {
      // A read at an offset is all or nothing: with 10 bytes, 3 bytes from offset 8 must fail
      // instead of giving two.
      ASSERT_EQ(ReadAt(*stream_, offset, size),
                offset + size <= model.size() ? model.substr(offset, size) : "failed");
    }
  }
  ASSERT_EQ(stream_->SetPosition(0), 0);
  EXPECT_EQ(Read(*stream_, model.size() + 1), model);
  EXPECT_TRUE(stream_->IsEOF());
  EXPECT_EQ(Read(*stream_, 1), "");
}

TEST_P(StreamTest, ARangeIsAStreamOfItsOwn) {
  // The range covers bytes 2 to 6 and moves the position to its start. From here on size,
  // positions and offsets count from there, so offset 1 is the digit 3.
  ASSERT_TRUE(stream_->SetRange(2, 5));
  EXPECT_EQ(stream_->GetSize(), 5);
  EXPECT_EQ(Read(*stream_, 2), "23");
  EXPECT_EQ(stream_->GetPosition(), 2);
  EXPECT_FALSE(stream_->IsEOF());
  EXPECT_EQ(Read(*stream_, 100), "456");
  EXPECT_TRUE(stream_->IsEOF());
  EXPECT_EQ(stream_->SetPosition(6), -1);
  EXPECT_EQ(ReadAt(*stream_, 1, 4), "3456");
  // Five bytes from offset 1 need byte 7 of the stream, one past the range. The file refuses,
  // while the memory streams go on into the data behind the range.
  EXPECT_EQ(ReadAt(*stream_, 1, 5), GetParam() == Kind::kFile ? "failed" : "34567");

  // Appending writes at the end of the range, and leaves the position beyond it.
  ASSERT_TRUE(stream_->WriteBlock("x", 1));
  EXPECT_EQ(Read(*stream_, 1), "");
  stream_->ClearRange();
  // The range ended before byte 7, so the x replaced the digit 7, and without the range the
  // position is 8.
  EXPECT_EQ(stream_->GetPosition(), 8);
  EXPECT_EQ(ReadAt(*stream_, 0, 10), "0123456x89");
}

TEST_P(StreamTest, NegativeEmptyAndWrappingArgumentsChangeNothing) {
  char byte = 'x';
  EXPECT_FALSE(stream_->SetRange(-1, 2));
  EXPECT_FALSE(stream_->SetRange(2, -1));
  EXPECT_FALSE(stream_->SetRange(2, 9));
  // The sum of the two wraps to -2 in 64 bits, which a plain comparison of the end with the size
  // would accept.
  EXPECT_FALSE(stream_->SetRange(INT64_MAX, INT64_MAX));
  ASSERT_TRUE(stream_->SetRange(2, 5));
  EXPECT_EQ(stream_->SetPosition(-1), -1);
  // 1 + SIZE_MAX wraps to 0. INT64_MAX - 1 plus a size of 1 still fits, but overflows once the
  // range start of 2 is added.
  for (const auto& [offset, size] :
       {std::pair<int64_t, size_t>{-1, 1}, {0, 0}, {1, SIZE_MAX}, {INT64_MAX - 1, 1}}) {
    EXPECT_FALSE(stream_->ReadBlock(&byte, offset, size));
    EXPECT_FALSE(stream_->WriteBlock(&byte, offset, size));
  }
  EXPECT_FALSE(stream_->WriteBlock(nullptr, 1));
  // The position is still at the start of the range, so the refused calls moved nothing.
  EXPECT_EQ(Read(*stream_, 100), "23456");
}

TEST_P(StreamTest, ThreadsShareItAndTheirAppendsStayWhole) {
  const auto append = [](KV_StreamPtr<IKV_FileWrite> stream) {
    for (int i = 0; i < 500; ++i) stream->WriteBlock("0123456789", 10);
  };
  // Each thread gets a retained pointer of its own, which it gives up when its append function
  // ends.
  std::thread other(append, KV_StreamPtr<IKV_FileWrite>(stream_->Retain()));
  append(KV_StreamPtr<IKV_FileWrite>(stream_->Retain()));
  other.join();
  // 10 bytes from SetUp and 2 * 500 appends of 10 make 10010. Appends that overlapped or were
  // split would lose bytes or break the digits at a multiple of ten.
  ASSERT_EQ(stream_->GetSize(), 10010);
  for (int at = 0; at < 10010; at += 10) ASSERT_EQ(ReadAt(*stream_, at, 10), "0123456789");
}

TEST(MemoryStream, OutgrowsABorrowedBufferWithoutTouchingIt) {
  uint8_t buffer[] = {'a', 'b', 'c'};
  const auto stream = KV_CreateMemoryStream(buffer, sizeof buffer, /*take_over=*/false);
  ASSERT_TRUE(stream->WriteBlock("X", 0, 1));
  // The first write fits and goes into the borrowed array. This one ends at 4, past its 3 bytes,
  // so the stream moves to storage of its own and the array keeps its 'c'.
  ASSERT_TRUE(stream->WriteBlock("YZ", 2, 2));
  EXPECT_EQ(ReadAt(*stream, 0, 4), "XbYZ");
  EXPECT_EQ(std::string(buffer, buffer + 3), "Xbc");
}

TEST(MemoryStream, ABufferCanBeEstimatedReplacedAndTaken) {
  const AllocationScope scope;
  auto stream = KV_CreateMemoryStream(/*consecutive=*/true);
  // The bytes of the empty stream itself, subtracted below to leave those of its data.
  const size_t own_size = scope.live_bytes();
  stream->EstimateSize(10000, 0);
  EXPECT_EQ(scope.live_bytes() - own_size, 10000u);
  ASSERT_TRUE(stream->WriteBlock("x", 11999, 1));
  EXPECT_EQ(scope.live_bytes() - own_size, 12288u);

  // Attaching a buffer drops this range: the size afterwards is 7, not 1.
  ASSERT_TRUE(stream->SetRange(1, 1));
  const HeapPtr<uint8_t> taken(static_cast<uint8_t*>(KV_Alloc(7)));
  stream->AttachBuffer(taken.get(), 7, /*take_over=*/true);
  EXPECT_EQ(stream->GetSize(), 7);
  EXPECT_EQ(stream->GetBuffer(), taken.get());

  // Detaching gives up the buffer without freeing it, so taken remains its one owner. The stream
  // stays usable and takes new storage at the next write.
  stream->DetachBuffer();
  EXPECT_FALSE(stream->IsConsecutive());
  EXPECT_EQ(stream->GetBuffer(), nullptr);
  ASSERT_TRUE(stream->WriteBlock("new", 3));
  EXPECT_EQ(ReadAt(*stream, 0, 3), "new");
  stream.reset();
  EXPECT_EQ(scope.live_bytes(), 7u);
}

TEST(MemoryStream, AFailedWriteLeavesDataSizeAndPosition) {
  for (const bool consecutive : {true, false}) {
    ForEachAllocationFailure([&](const AllocationScope& scope) {
      auto stream = KV_CreateMemoryStream(consecutive);
      if (stream && stream->WriteBlock("abc", 3)) {
        const size_t blocks = scope.live_blocks();
        // The far write may get part of its memory before a request is refused, so a failed one
        // must bring the block count back to this.
        const bool written = stream->WriteBlock("z", 200000, 1);
        EXPECT_EQ(written, !scope.failed());
        EXPECT_TRUE(written || scope.live_blocks() == blocks);
        EXPECT_EQ(stream->GetSize(), written ? 200001 : 3);
        // Holds in both outcomes: 200001 after the write, 3 without it.
        EXPECT_EQ(stream->GetPosition(), stream->GetSize());
        EXPECT_EQ(ReadAt(*stream, 0, 3), "abc");
      }
      stream.reset();
      EXPECT_EQ(scope.live_blocks(), 0u);
    });
  }
}

TEST(FileStream, OpensOnlyWhatIsThereAndOnlyAsAsked) {
  const TempFolder folder;
  // The last character needs a surrogate pair in UTF-16, so the name tests more than one unit per
  // character.
  const fs::path path = folder.path() / u"\u00E9\u6587\U0001F600";
  const std::u16string wide = path.u16string();
  EXPECT_FALSE(KV_CreateFileRead(wide.c_str()));
  EXPECT_FALSE(KV_CreateFileRead(folder.path().string().c_str()));

  ASSERT_TRUE(KV_CreateFileWrite(wide.c_str())->WriteBlock("abc", 3));
  EXPECT_EQ(fs::file_size(path), 3u);
  EXPECT_FALSE(KV_CreateFileStream(wide.c_str(), kFileModeRead)->WriteBlock("x", 1));
  EXPECT_EQ(Read(*KV_CreateFileStream(wide.c_str(), kFileModeUpdate), 9), "abc");
  EXPECT_EQ(KV_CreateFileWrite(wide.c_str())->GetSize(), 0);

  ForEachAllocationFailure([&](const AllocationScope& scope) {
    // The temporary stream is gone at the end of this statement, so no block may be left even when
    // the opening succeeds.
    const bool opened = KV_CreateFileRead(wide.c_str()) != nullptr;
    EXPECT_EQ(opened, !scope.failed());
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

TEST(FileAccess, FailsWhileClosedAndReadsALargeFileInPieces) {
  const TempFolder folder;
  const std::string path = (folder.path() / "large").string();
  const KV_FileAccessPtr file = KV_CreateFileAccess();
  // One MiB larger than the file written below, so the read has to end at the end of the file and
  // leave the rest as '?'.
  std::string bytes(34 << 20, '?');
  EXPECT_EQ(file->GetSize(), 0);
  EXPECT_EQ(file->GetPosition(), -1);
  EXPECT_EQ(file->SetPosition(0), -1);
  EXPECT_EQ(file->Read(bytes.data(), 1), 0u);
  EXPECT_FALSE(file->Flush());

  constexpr size_t kSize = 33 << 20;
  ASSERT_TRUE(file->Open(path.c_str(), kFileModeUpdate));
  EXPECT_FALSE(file->Open(path.c_str(), kFileModeUpdate));
  ASSERT_EQ(file->WritePos("end", 3, kSize - 3), 3u);
  EXPECT_EQ(file->ReadPos(bytes.data(), bytes.size(), 0), kSize);
  // The four bytes before the end are one zero of the gap and the text, followed by an untouched
  // '?'. The s suffix keeps the leading zero in the literal.
  EXPECT_EQ(bytes.substr(kSize - 4, 5), "\0end?"s);
  EXPECT_EQ(file->ReadPos(bytes.data(), 1, kSize), 0u);
  EXPECT_TRUE(file->Truncate(5));
  EXPECT_EQ(file->GetSize(), 5);

  file->Close();
  EXPECT_EQ(file->GetSize(), 0);
  EXPECT_EQ(file->GetPosition(), -1);
  EXPECT_EQ(file->WritePos("x", 1, 0), 0u);
  ASSERT_TRUE(file->Open(path.c_str(), kFileModeRead));
  EXPECT_EQ(file->GetSize(), 5);
}

// Keeps its bytes in a string and has only the writes at an offset.
class StringWrite : public IKV_FileWrite {
 public:
  // Does nothing because the test keeps the object on its stack.
  void Release() override {}
  int64_t GetSize() override { return std::ssize(bytes); }
  bool WriteBlock(const void* data, int64_t offset, size_t size) override {
    if (offset > GetSize()) bytes.resize(offset, '\0');
    bytes.replace(offset, size, static_cast<const char*>(data), size);
    return true;
  }
  using IKV_FileWrite::WriteBlock;

  std::string bytes;
};

TEST(FileWrite, AWriteWithoutAnOffsetAppends) {
  StringWrite file;
  IKV_StreamWrite& stream = file;
  ASSERT_TRUE(stream.WriteBlock("abc", 3) && file.WriteBlock("X", 1, 1));
  // Must land at 3, the size, and not at 2, where the write of X ended.
  ASSERT_TRUE(stream.WriteBlock("de", 2));
  EXPECT_EQ(file.bytes, "aXcde");
}

TEST(MappedFile, GrowsAsItIsUsedAndGoesWithItsObject) {
  const TempFolder folder;
  const fs::path path = folder.path() / "scratch";
  const size_t page = KV_GetPageSize();
  auto file = KV_CreateMMapedFile(path.u16string().c_str(), 0, page);
  ASSERT_NE(file->GetViewBuffer(), nullptr);
  EXPECT_EQ(fs::file_size(path), page);

  ASSERT_TRUE(file->WriteBlock("across", page - 3, 6));
  // Without an offset a mapped file writes at its position, right behind "across", and not at the
  // end of the file.
  ASSERT_TRUE(file->WriteBlock("!", 1));
  ASSERT_TRUE(file->WriteBlock("0123456789", 100000, 10));
  EXPECT_EQ(file->GetPosition(), 100010);
  // The file grows in steps: 100010 bytes are held by 2 * 65536 = 131072. The read of two bytes at
  // 131071 below needs one more and grows it to 3 * 65536.
  EXPECT_EQ(file->GetSize(), 131072);
  EXPECT_TRUE(file->Flush());
  // Reading at an offset moves the position too: it ends at page, where the next Read finds the
  // rest of "across".
  EXPECT_EQ(ReadAt(*file, page - 4, 4), "\0acr"s);
  EXPECT_EQ(Read(*file, 5), "oss!\0"s);
  EXPECT_EQ(ReadAt(*file, 131071, 2), "\0\0"s);
  EXPECT_EQ(file->GetSize(), 196608);
  EXPECT_EQ(ReadAt(*file, -1, 2), "failed");
  EXPECT_EQ(ReadAt(*file, INT64_MAX - 1, 1), "failed");
  file.reset();
  EXPECT_FALSE(fs::exists(path));
}

TEST(MappedFile, AWindowCoversTheRangeAndStaysInsideTheFile) {
  const TempFolder folder;
  const fs::path path = folder.Write("scratch", std::vector<uint8_t>(70000, 'x'));
  const auto file = KV_CreateMMapedFile(path.u16string().c_str(), 0, 1 << 20);
  EXPECT_EQ(file->GetViewBuffer(), nullptr);

  ASSERT_TRUE(file->MapWindow(65530, 10));
  EXPECT_EQ(file->GetViewOffset(), 0);
  EXPECT_EQ(file->GetViewSize(), fs::file_size(path));
  EXPECT_EQ(file->GetViewBuffer()[69999], 'x');
  // The data ends at 70000, and the view reads as zero behind it.
  EXPECT_EQ(file->GetViewBuffer()[70000], 0);
  // Creating the object succeeds even for a path that cannot exist; the failure shows when a
  // window is mapped.
  EXPECT_FALSE(
      KV_CreateMMapedFile((path / "below a file").u16string().c_str(), 0, 1)->MapWindow(0, 1));
}

}  // namespace
