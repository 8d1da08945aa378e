// The parts of a page's Contents read as one file, each part decoded as it is reached and followed
// by a line feed, so that a page of many parts costs no more memory than one of few.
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
  // A part that is null, or whose data cannot be read to its end, is left out, line feed and all.
  explicit ContentsFile(std::span<const CPDF_Stream* const> parts);

  uint64_t size() const { return size_; }

  void Release() override { delete this; }
  bool IsEOF() override { return position_ == size_; }
  int64_t GetPosition() override { return static_cast<int64_t>(position_); }
  int64_t GetSize() override { return static_cast<int64_t>(size_); }
  size_t ReadBlock(void* buffer, size_t size) override;
  bool ReadBlock(void* buffer, int64_t offset, size_t size) override;

 private:
  struct Part {
    const CPDF_Stream* stream;
    uint64_t size;  // decoded, without the line feed
  };

  bool Deliver(std::span<uint8_t> buffer);
  bool Skip(uint64_t count);

  std::vector<Part> parts_;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
  size_t next_part_ = 0;
  std::unique_ptr<CPDF_StreamFilter> reader_;  // of the part before the next
  uint64_t left_in_part_ = 0;
  bool line_feed_due_ = false;
};
