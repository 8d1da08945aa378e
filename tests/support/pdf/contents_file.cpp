/*
 * Produces the zlib stream block by block as it is read. Both reads go through Deliver, which
 * copies from block_ and has WrapNextBlock refill it; that gets its data from TakeData, which runs
 * through the parts' decoders, and adds it to the checksum. The bytes come out in one direction
 * only, so going back means Restart and decoding again.
 */
#include "tests/support/pdf/contents_file.h"

#include <algorithm>
#include <cstring>

#include "core/numeric.h"
#include "pdf/filters/decode_bound.h"

namespace {

constexpr size_t kBlockSize = 1 << 16;
// The data of a stored block of Deflate, after its three header bits (in a byte of its own), its
// length and the length's complement.
constexpr size_t kMaxStored = 65535;
constexpr size_t kStoredHeader = 5;
constexpr size_t kZlibHeader = 2;
constexpr size_t kZlibTrailer = 4;
constexpr uint32_t kAdlerBase = 65521;
// With n bytes of 255 on top of reduced sums, the high sum reaches 255 * n(n + 1) / 2 + (n + 1) *
// 65520, which for 5552 is 4294690200, just below 2^32.
constexpr size_t kAdlerRun = 5552;

// The most that the parts' data and their line feeds take wrapped.
uint64_t BoundOfWrapped(std::span<const CPDF_Stream* const> parts) {
  uint64_t data = 0;
  for (const CPDF_Stream* part : parts)
    data = SaturatingAdd(data, SaturatingAdd(pdf::DecodeBound(part->raw_size()), uint64_t{1}));
  // TakeData fills each data block but the last, so 70000 bytes take 2 block headers. With the
  // zlib header, the empty end block and the checksum that makes 70000 + 10 + 11 = 70021.
  const uint64_t blocks = data / kMaxStored + 1;
  return SaturatingAdd(SaturatingAdd(data, SaturatingMultiply<uint64_t>(blocks, kStoredHeader)),
                       uint64_t{kZlibHeader + kStoredHeader + kZlibTrailer});
}

}  // namespace

ContentsFile::ContentsFile(std::span<const CPDF_Stream* const> parts) {
  for (const CPDF_Stream* stream : parts) {
    if (stream) parts_.push_back(stream);
  }
  // Takes parts_ and not `parts`, since the bound reads every stream it is given and nulls are
  // gone only here.
  size_ = BoundOfWrapped(parts_);
}

size_t ContentsFile::ReadBlock(void* buffer, size_t size) {
  const auto count = static_cast<size_t>(std::min<uint64_t>(size, size_ - position_));
  return Deliver({static_cast<uint8_t*>(buffer), count}) ? count : 0;
}

bool ContentsFile::ReadBlock(void* buffer, int64_t offset, size_t size) {
  // The offset is checked first, so that size_ - offset cannot wrap.
  if (offset < 0 || static_cast<uint64_t>(offset) > size_ || size > size_ - offset) return false;
  if (static_cast<uint64_t>(offset) < position_) Restart();
  return Skip(offset - position_) && Deliver({static_cast<uint8_t*>(buffer), size});
}

// The checksum starts over too, because the data goes through it again.
void ContentsFile::Restart() {
  reader_.reset();
  block_.clear();
  position_ = block_offset_ = next_part_ = 0;
  started_ = ended_ = part_delivered_ = line_feed_due_ = false;
  sum_low_ = 1;
  sum_high_ = 0;
}

bool ContentsFile::Deliver(std::span<uint8_t> buffer) {
  while (!buffer.empty()) {
    if (block_offset_ == block_.size()) {
      WrapNextBlock();
      if (block_.empty()) {
        // Past the end of the zlib stream.
        std::fill(buffer.begin(), buffer.end(), 0);
        position_ += buffer.size();
        return true;
      }
    }
    const size_t count = std::min(buffer.size(), block_.size() - block_offset_);
    std::memcpy(buffer.data(), block_.data() + block_offset_, count);
    block_offset_ += count;
    position_ += count;
    buffer = buffer.subspan(count);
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

void ContentsFile::WrapNextBlock() {
  block_offset_ = 0;
  block_.clear();
  if (!started_) {
    started_ = true;
    block_ = {0x78, 0x01};
    return;
  }
  if (ended_) return;
  block_.resize(kStoredHeader + kMaxStored);
  // The data goes in behind room for its header, which needs the length. TakeData answers 0 only
  // once the parts have ended, so 0 marks the last block.
  const size_t length = TakeData(std::span(block_).subspan(kStoredHeader));
  block_.resize(kStoredHeader + length);
  // The last block is an empty one, followed by the checksum.
  const bool last = length == 0;
  block_[0] = last ? 1 : 0;
  // Length and complement go low byte first: 300 gives 2C 01 D3 FE. The checksum below goes high
  // byte first.
  block_[1] = static_cast<uint8_t>(length);
  block_[2] = static_cast<uint8_t>(length >> 8);
  block_[3] = static_cast<uint8_t>(~length);
  block_[4] = static_cast<uint8_t>(~length >> 8);
  if (!last) return AddToChecksum(std::span(block_).subspan(kStoredHeader));
  ended_ = true;
  const uint32_t sum = sum_high_ << 16 | sum_low_;
  for (const int shift : {24, 16, 8, 0}) block_.push_back(static_cast<uint8_t>(sum >> shift));
}

// Fills `room` unless the parts end first.
size_t ContentsFile::TakeData(std::span<uint8_t> room) {
  size_t taken = 0;
  while (taken < room.size()) {
    if (reader_) {
      const size_t count = reader_->ReadBlock(room.subspan(taken));
      taken += count;
      part_delivered_ |= count > 0;
      // A short read means the part is over. One that ends exactly with the room is found out by
      // the next call, whose read gives 0; part_delivered_ remembers until then that it had data.
      if (taken < room.size()) {
        // An empty part without an error still gets its line feed; one that failed before its
        // first byte does not.
        line_feed_due_ = part_delivered_ || !reader_->HasError();
        reader_.reset();
      }
    } else if (line_feed_due_) {
      room[taken++] = '\n';
      line_feed_due_ = false;
    } else if (next_part_ < parts_.size()) {
      reader_ = PDF_CreateFilterChain(parts_[next_part_++]);
      part_delivered_ = false;
    } else {
      break;
    }
  }
  return taken;
}

// The sums are reduced once for each run of bytes that cannot overflow them.
void ContentsFile::AddToChecksum(std::span<const uint8_t> data) {
  while (!data.empty()) {
    const size_t run = std::min<size_t>(data.size(), kAdlerRun);
    for (const uint8_t byte : data.first(run)) {
      sum_low_ += byte;
      sum_high_ += sum_low_;
    }
    sum_low_ %= kAdlerBase;
    sum_high_ %= kAdlerBase;
    data = data.subspan(run);
  }
}
