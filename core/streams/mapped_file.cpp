#include "core/streams/mapped_file.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/numeric.h"

namespace {

using core::NativeFile;

constexpr int64_t kGranularity = NativeFile::kMapGranularity;

int64_t RoundUp(int64_t value, int64_t unit) { return CeilDiv(value, unit) * unit; }

// Whether the range lies between 0 and `limit`.
bool FitsIn(int64_t offset, size_t size, int64_t limit) {
  return offset >= 0 && offset <= limit && size <= static_cast<size_t>(limit - offset);
}

// Whether the end of the range can still be stated once it is rounded up.
bool IsMappable(int64_t offset, size_t size) {
  return FitsIn(offset, size, std::numeric_limits<int64_t>::max() - kGranularity);
}

// Writing the zeros claims the disk space now, rather than failing later in a store to the view.
bool FillWithZeros(NativeFile& file, int64_t start, int64_t end) {
  static constexpr uint8_t kZeros[4096] = {};
  if (!file.Seek(start)) return false;
  for (int64_t at = start; at < end; at += sizeof kZeros) {
    const auto count = static_cast<uint32_t>(std::min<int64_t>(sizeof kZeros, end - at));
    if (file.Write(kZeros, count) != count) return false;
  }
  return true;
}

}  // namespace

CKV_MMapedFile::CKV_MMapedFile(const CKV_WideString& path, int64_t offset, size_t size)
    : path_(path) {
  if (!file_.Open(path_.c_str(), NativeFile::Access::kScratch)) return;
  file_size_ = file_.Size();
  Extend(RoundUp(std::max<int64_t>(file_size_, 1), static_cast<int64_t>(KV_GetPageSize())));
  if (offset % kGranularity == 0 && FitsIn(offset, size, file_size_)) Map(offset, size);
}

CKV_MMapedFile::~CKV_MMapedFile() {
  if (!file_.IsOpen()) return;
  Unmap();
  file_.Close();
  NativeFile::Remove(path_.c_str());
}

bool CKV_MMapedFile::MapWindow(int64_t offset, size_t size) {
  if (!IsMappable(offset, size)) return false;
  const std::span<uint8_t> mapped = ViewFrom(offset);
  if (!mapped.empty() && size <= mapped.size()) return true;
  return MoveWindow(offset, size) == MapResult::kMapped;
}

template <typename Copy>
bool CKV_MMapedFile::Transfer(int64_t offset, size_t size, Copy copy) {
  if (!IsMappable(offset, size)) return false;
  for (size_t done = 0; done < size;) {
    const std::span<uint8_t> mapped = MapSomeOf(offset, size - done);
    if (mapped.empty()) return false;
    const size_t count = std::min(mapped.size(), size - done);
    copy(mapped.first(count), done);
    done += count;
    position_ = offset += static_cast<int64_t>(count);
  }
  return true;
}

size_t CKV_MMapedFile::ReadBlock(void* buffer, size_t size) {
  return ReadBlock(buffer, position_, size) ? size : 0;
}

bool CKV_MMapedFile::ReadBlock(void* buffer, int64_t offset, size_t size) {
  return Transfer(offset, size, [buffer](std::span<uint8_t> piece, size_t done) {
    KV_MemCopy(static_cast<uint8_t*>(buffer) + done, piece.data(), piece.size());
  });
}

bool CKV_MMapedFile::WriteBlock(const void* data, size_t size) {
  return WriteBlock(data, position_, size);
}

bool CKV_MMapedFile::WriteBlock(const void* data, int64_t offset, size_t size) {
  return Transfer(offset, size, [data](std::span<uint8_t> piece, size_t done) {
    KV_MemCopy(piece.data(), static_cast<const uint8_t*>(data) + done, piece.size());
  });
}

bool CKV_MMapedFile::Flush() { return !view_.empty() && NativeFile::FlushView(view_); }

bool CKV_MMapedFile::Extend(int64_t size) {
  if (!file_.SetEnd(size) || !FillWithZeros(file_, file_size_, size)) {
    file_.SetEnd(file_size_);
    return false;
  }
  file_size_ = size;
  return true;
}

void CKV_MMapedFile::Unmap() {
  if (!view_.empty()) NativeFile::Unmap(std::exchange(view_, {}));
  view_offset_ = 0;
}

CKV_MMapedFile::MapResult CKV_MMapedFile::Map(int64_t offset, size_t size) {
  const MapResult result = size > 0 ? file_.Map(offset, size, view_) : MapResult::kFailed;
  if (result == MapResult::kMapped) view_offset_ = offset;
  return result;
}

CKV_MMapedFile::MapResult CKV_MMapedFile::MoveWindow(int64_t offset, size_t size) {
  Unmap();
  const int64_t end = offset + static_cast<int64_t>(size);
  const int64_t window_start = offset - offset % kGranularity;
  const int64_t window_end = RoundUp(end, kGranularity);
  if (end > file_size_ && !Extend(window_end)) return MapResult::kFailed;
  return Map(window_start, static_cast<size_t>(std::min(window_end, file_size_) - window_start));
}

// What the window holds from `offset` on.
std::span<uint8_t> CKV_MMapedFile::ViewFrom(int64_t offset) const {
  if (offset < view_offset_ || offset - view_offset_ >= std::ssize(view_)) return {};
  return view_.subspan(static_cast<size_t>(offset - view_offset_));
}

// The mapped bytes from `offset` on, after moving the window if it holds none. When address space
// is short, a smaller window will do.
std::span<uint8_t> CKV_MMapedFile::MapSomeOf(int64_t offset, size_t size) {
  if (ViewFrom(offset).empty()) {
    while (MoveWindow(offset, size) == MapResult::kOutOfMemory && size / 2 > kGranularity) {
      size /= 2;
    }
  }
  return ViewFrom(offset);
}

KV_StreamPtr<CKV_MMapedFile> KV_CreateMMapedFile(const CKV_WideString& path, int64_t offset,
                                                 size_t size) {
  return KV_StreamPtr<CKV_MMapedFile>(new CKV_MMapedFile(path, offset, size));
}
