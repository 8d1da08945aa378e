// Reads the data of a stream in pieces, decrypting and decoding only as far as it is asked to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "core/buffers/binary_buffer.h"
#include "core/memory/heap_array.h"
#include "core/memory/memory.h"
#include "pdf/filters/data_filter.h"

class CPDF_Stream;

// The stream must outlive the reader. Each filter's data ends, as if it ended, at pdf::DecodeBound
// of the stream's raw size.
class CPDF_StreamFilter : public CKV_Object {
 public:
  // With `raw`, the data is decrypted but not decoded.
  CPDF_StreamFilter(const CPDF_Stream& stream, bool raw);

  // Answers the bytes delivered, which fill the buffer unless the data has ended.
  size_t ReadBlock(std::span<uint8_t> buffer);

  // Whether the data is cut short: the stream could not be read, a filter's parameters were
  // refused, a filter met its limit, or memory ran out.
  bool HasError() const { return error_; }

  // Whether the data ends at pdf::DecodeBound, short of where its filters would end it.
  bool IsCut() const { return chain_ && chain_->IsCut(); }

  const CPDF_Stream& stream() const { return stream_; }

  // The raw bytes read so far.
  uint64_t source_position() const { return source_position_; }

 private:
  bool BuildChain(bool raw);
  std::span<const uint8_t> ReadRaw(std::span<uint8_t> buffer);
  bool DecodeMore();
  void Fail() { error_ = finished_ = true; }

  const CPDF_Stream& stream_;
  std::unique_ptr<CKV_DataFilter> chain_;  // null when the raw data is the data
  HeapArray<uint8_t> chunk_;
  CKV_BinaryBuffer decoded_;
  std::span<const uint8_t> pending_;  // the part of `decoded_` not delivered yet
  uint64_t source_position_ = 0;
  bool finished_ = false;
  bool error_ = false;
};

// Null when the stream is null or memory runs out.
std::unique_ptr<CPDF_StreamFilter> PDF_CreateFilterChain(const CPDF_Stream* stream,
                                                         bool raw = false);
