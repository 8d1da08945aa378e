#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "core/charset/code_page.h"
#include "core/streams/native_file.h"
#include "core/strings/string_view.h"

namespace {

using Access = core::NativeFile::Access;

// A wide path as UTF-8. One that is too long becomes the empty path, which names no file.
class Utf8Path {
 public:
  explicit Utf8Path(const char16_t* path) {
    const int32_t units = KV_WideStringLength(path);
    int32_t consumed = units, size = PATH_MAX - 1;
    KV_WideToUTF8(path, &consumed, reinterpret_cast<uint8_t*>(text_), &size);
    if (consumed != units) text_[0] = 0;
  }

  const char* c_str() const { return text_; }

 private:
  char text_[PATH_MAX] = {};
};

int OpenFlags(Access access) {
  if (access == Access::kRead) return O_RDONLY;
  return O_RDWR | O_CREAT | (access == Access::kTruncate ? O_TRUNC : 0);
}

// The closed handle, -1, is a descriptor that every call refuses.
int Descriptor(intptr_t handle) { return static_cast<int>(handle); }

template <typename Call>
std::optional<size_t> Uninterrupted(Call call) {
  for (;;) {
    if (const ssize_t count = call(); count >= 0) return static_cast<size_t>(count);
    if (errno != EINTR) return std::nullopt;
  }
}

}  // namespace

size_t KV_GetPageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

namespace core {

void NativeFile::Remove(const char16_t* path) { unlink(Utf8Path(path).c_str()); }

bool NativeFile::Open(const char* path, Access access) {
  handle_ = open(path, OpenFlags(access) | O_CLOEXEC, 0666);
  // As on Windows, a folder is not a file.
  struct stat status;
  if (fstat(Descriptor(handle_), &status) != 0 || S_ISDIR(status.st_mode)) Close();
  return IsOpen();
}

bool NativeFile::Open(const char16_t* path, Access access) {
  return Open(Utf8Path(path).c_str(), access);
}

void NativeFile::Close() {
  if (IsOpen()) close(Descriptor(handle_));
  handle_ = kClosed;
}

int64_t NativeFile::Size() const {
  struct stat status;
  return fstat(Descriptor(handle_), &status) == 0 ? status.st_size : 0;
}

int64_t NativeFile::Tell() const { return lseek(Descriptor(handle_), 0, SEEK_CUR); }

bool NativeFile::Seek(int64_t position) {
  return lseek(Descriptor(handle_), position, SEEK_SET) >= 0;
}

bool NativeFile::SetEnd(int64_t size) {
  return Seek(size) && ftruncate(Descriptor(handle_), size) == 0;
}

bool NativeFile::Flush() { return fsync(Descriptor(handle_)) == 0; }

std::optional<size_t> NativeFile::Read(void* buffer, uint32_t size) {
  return Uninterrupted([&] { return read(Descriptor(handle_), buffer, size); });
}

std::optional<size_t> NativeFile::Write(const void* data, uint32_t size) {
  return Uninterrupted([&] { return write(Descriptor(handle_), data, size); });
}

NativeFile::MapResult NativeFile::Map(int64_t offset, size_t size, std::span<uint8_t>& view) {
  void* start =
      mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, Descriptor(handle_), offset);
  if (start == MAP_FAILED) return errno == ENOMEM ? MapResult::kOutOfMemory : MapResult::kFailed;
  view = {static_cast<uint8_t*>(start), size};
  return MapResult::kMapped;
}

void NativeFile::Unmap(std::span<uint8_t> view) { munmap(view.data(), view.size()); }

bool NativeFile::FlushView(std::span<uint8_t> view) {
  return msync(view.data(), view.size(), MS_ASYNC) == 0;
}

}  // namespace core
