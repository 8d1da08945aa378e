// Loads the whole data of a stream: read, decrypted and decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/memory/heap_array.h"
#include "core/memory/memory.h"
#include "pdf/filters/stream_decoding.h"
#include "pdf/objects/object.h"

// Data that needs no work is borrowed from the stream, which must therefore outlive the accessor.
class CPDF_StreamAccessor : public CKV_Object {
 public:
  // Replaces what was loaded before. With `raw`, the data is decrypted but not decoded.
  // `estimated_size` is a hint for the last filter, and `image_only` leaves a last Flate, ASCIIHex
  // or RunLength filter to the caller, as image filters always are.
  //
  // False with no data for an object that is no stream or cannot be read; false with the undecoded
  // data when a filter fails.
  bool LoadAllData(const CPDF_Object* object, bool raw = false, uint32_t estimated_size = 0,
                   bool image_only = false);

  // The same for a caller that reads no more than the first `size` bytes: the data ends there, and
  // no filter decodes further than those bytes need. A stream that holds less gives what it holds.
  bool LoadFirst(const CPDF_Object* object, uint64_t size);

  std::span<const uint8_t> span() const { return data_; }
  const uint8_t* GetData() const { return data_.data(); }
  size_t GetSize() const { return data_.size(); }
  const CPDF_Stream* stream() const { return stream_; }

  // The filter at which decoding stopped; its name is empty when all were applied.
  const PDF_ImageDecoder& image_decoder() const { return image_decoder_; }

  // Whether the data ends at pdf::DecodeBound of the stream's bytes, short of its end.
  bool is_cut() const { return cut_; }

  // The accessor's own buffer, which leaves it empty, or else a copy of the stream's. Empty when
  // there is no memory for the copy.
  HeapArray<uint8_t> DetachData();

 private:
  void Own(HeapArray<uint8_t> buffer);
  bool ReadRaw();
  bool Decrypt();
  bool Decode(uint32_t estimated_size, bool image_only);
  bool LoadFirstInPieces(const CPDF_Stream& stream, uint64_t size);

  const CPDF_Stream* stream_ = nullptr;
  std::span<const uint8_t> data_;  // in `buffer_`, or the stream's memory
  HeapArray<uint8_t> buffer_;
  PDF_ImageDecoder image_decoder_;
  bool cut_ = false;
  uint64_t wanted_size_ = UINT64_MAX;
};
