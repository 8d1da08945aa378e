#include "core/streams/file_access.h"

#include <algorithm>
#include <optional>

#include "core/memory/allocated_object.h"
#include "core/streams/native_file.h"
#include "core/strings/byte_string.h"
#include "core/strings/wide_string.h"

namespace {

using core::NativeFile;

// Windows fails larger transfers on some file systems, and counts in 32 bits.
constexpr size_t kLargestPiece = 32 << 20;

NativeFile::Access AccessOf(uint32_t mode) {
  if (mode & kFileModeRead) return NativeFile::Access::kRead;
  return mode & kFileModeTruncate ? NativeFile::Access::kTruncate : NativeFile::Access::kUpdate;
}

// Calls `move(done, count)` until all is moved or a piece comes back short. Any failure answers 0.
template <typename Move>
size_t InPieces(size_t size, Move move) {
  size_t done = 0;
  while (done < size) {
    const auto piece = static_cast<uint32_t>(std::min(size - done, kLargestPiece));
    const std::optional<size_t> count = move(done, piece);
    if (!count) return 0;
    done += *count;
    if (*count < piece) break;
  }
  return done;
}

// Named for the product's platform; through NativeFile it runs on Linux too.
class CKVCRT_FileAccess_Win64 final : public IKVCRT_FileAccess {
 public:
  bool Open(CKV_WideStringView path, uint32_t mode) override {
    return !file_.IsOpen() && file_.Open(CKV_WideString(path).c_str(), AccessOf(mode));
  }

  bool Open(CKV_ByteStringView path, uint32_t mode) override {
    return !file_.IsOpen() && file_.Open(CKV_ByteString(path).c_str(), AccessOf(mode));
  }

  void Close() override { file_.Close(); }
  void Release(IKV_Allocator* allocator) override { DeleteFromAllocator(allocator, this); }

  int64_t GetSize() override { return file_.Size(); }
  int64_t GetPosition() override { return file_.Tell(); }
  int64_t SetPosition(int64_t position) override { return file_.Seek(position) ? position : -1; }

  size_t Read(void* buffer, size_t size) override {
    return InPieces(size, [&](size_t done, uint32_t count) {
      return file_.Read(static_cast<uint8_t*>(buffer) + done, count);
    });
  }

  size_t Write(const void* data, size_t size) override {
    return InPieces(size, [&](size_t done, uint32_t count) {
      return file_.Write(static_cast<const uint8_t*>(data) + done, count);
    });
  }

  size_t ReadPos(void* buffer, size_t size, int64_t position) override {
    return position < GetSize() && file_.Seek(position) ? Read(buffer, size) : 0;
  }

  size_t WritePos(const void* data, size_t size, int64_t position) override {
    return file_.Seek(position) ? Write(data, size) : 0;
  }

  bool Flush() override { return file_.Flush(); }
  bool Truncate(int64_t size) override { return file_.SetEnd(size); }

 private:
  NativeFile file_;
};

}  // namespace

KV_FileAccessPtr KV_CreateFileAccess(IKV_Allocator* allocator) {
  return {NewInAllocator<CKVCRT_FileAccess_Win64>(allocator), KV_FileAccessReleaser{allocator}};
}
