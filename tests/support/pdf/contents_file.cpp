#include "tests/support/pdf/contents_file.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

constexpr size_t kBlockSize = 1 << 16;

// The decoded size, or nothing when the data cannot be read to its end.
std::optional<uint64_t> MeasurePart(const CPDF_Stream& stream) {
  const std::unique_ptr<CPDF_StreamFilter> reader = PDF_CreateFilterChain(&stream);
  if (!reader) return std::nullopt;
  std::vector<uint8_t> block(kBlockSize);
  uint64_t size = 0;
  for (size_t count = kBlockSize; count == kBlockSize;) {
    count = reader->ReadBlock(block);
    size += count;
  }
  if (reader->HasError()) return std::nullopt;
  return size;
}

}  // namespace

ContentsFile::ContentsFile(std::span<const CPDF_Stream* const> parts) {
  // A page may name one part many times, which is measured once.
  std::map<const CPDF_Stream*, std::optional<uint64_t>> sizes;
  for (const CPDF_Stream* stream : parts) {
    if (!stream) continue;
    auto [known, added] = sizes.try_emplace(stream);
    if (added) known->second = MeasurePart(*stream);
    if (!known->second) continue;
    parts_.push_back({stream, *known->second});
    size_ += *known->second + 1;
  }
}

size_t ContentsFile::ReadBlock(void* buffer, size_t size) {
  const auto count = static_cast<size_t>(std::min<uint64_t>(size, size_ - position_));
  return Deliver({static_cast<uint8_t*>(buffer), count}) ? count : 0;
}

bool ContentsFile::ReadBlock(void* buffer, int64_t offset, size_t size) {
  if (offset < 0 || static_cast<uint64_t>(offset) > size_ || size > size_ - offset) return false;
  if (static_cast<uint64_t>(offset) < position_) {
    reader_.reset();
    position_ = left_in_part_ = next_part_ = 0;
    line_feed_due_ = false;
  }
  return Skip(offset - position_) && Deliver({static_cast<uint8_t*>(buffer), size});
}

bool ContentsFile::Deliver(std::span<uint8_t> buffer) {
  while (!buffer.empty()) {
    if (left_in_part_ > 0) {
      const auto count = static_cast<size_t>(std::min<uint64_t>(buffer.size(), left_in_part_));
      if (reader_->ReadBlock(buffer.first(count)) != count) return false;
      buffer = buffer.subspan(count);
      position_ += count;
      if ((left_in_part_ -= count) == 0) reader_.reset();
    } else if (line_feed_due_) {
      buffer[0] = '\n';
      buffer = buffer.subspan(1);
      ++position_;
      line_feed_due_ = false;
    } else {
      if (next_part_ == parts_.size()) return false;
      const Part& part = parts_[next_part_++];
      reader_ = PDF_CreateFilterChain(part.stream);
      if (!reader_) return false;
      left_in_part_ = part.size;
      line_feed_due_ = true;
    }
  }
  return true;
}

bool ContentsFile::Skip(uint64_t count) {
  std::vector<uint8_t> scratch(static_cast<size_t>(std::min<uint64_t>(count, kBlockSize)));
  for (; count > 0; count -= std::min<uint64_t>(count, kBlockSize)) {
    const auto piece = static_cast<size_t>(std::min<uint64_t>(count, kBlockSize));
    if (!Deliver(std::span(scratch).first(piece))) return false;
  }
  return true;
}
