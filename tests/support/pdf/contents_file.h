// The parts of a page's Contents read as one file, each part decoded once, as it is reached, and
// followed by a line feed, so that a page of many parts costs no more memory than one of few, and
// a page cut short decodes no part that it does not reach.
//
// The size of a part is known only once it is decoded, so the file holds the parts' data as the
// stored blocks of a zlib stream, whose last block marks where it ends; the file's size is a bound
// on that, and past the end it holds zeros. A stream over it reads the parts with FlateDecode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/streams/stream.h"
#include "pdf/filters/stream_filter.h"
#include "pdf/objects/objects.h"

// Reads best from start to end; a read elsewhere starts again from the first part. The parts must
// outlive it.
class ContentsFile final : public IKV_FileRead {
 public:
  // A part that is null, or whose data cannot be read at all, is left out, line feed and all; one
  // whose data fails part way ends there.
  explicit ContentsFile(std::span<const CPDF_Stream* const> parts);

  uint64_t size() const { return size_; }

  void Release() override { delete this; }
  bool IsEOF() override { return position_ == size_; }
  int64_t GetPosition() override { return static_cast<int64_t>(position_); }
  int64_t GetSize() override { return static_cast<int64_t>(size_); }
  size_t ReadBlock(void* buffer, size_t size) override;
  bool ReadBlock(void* buffer, int64_t offset, size_t size) override;

 private:
  void Restart();
  bool Deliver(std::span<uint8_t> buffer);
  bool Skip(uint64_t count);
  // The next stored block of the parts' data, the last block, or none past the end.
  void WrapNextBlock();
  size_t TakeData(std::span<uint8_t> room);
  void AddToChecksum(std::span<const uint8_t> data);

  std::vector<const CPDF_Stream*> parts_;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
  std::vector<uint8_t> block_;  // the wrapped bytes in hand
  size_t block_offset_ = 0;
  bool started_ = false;
  bool ended_ = false;
  size_t next_part_ = 0;
  std::unique_ptr<CPDF_StreamFilter> reader_;  // of the part before the next
  bool part_delivered_ = false;
  bool line_feed_due_ = false;
  uint32_t sum_low_ = 1;  // Adler-32 of the data
  uint32_t sum_high_ = 0;
};
