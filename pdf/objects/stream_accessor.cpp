/*
 * Turns a stream into one span of bytes by reading, decrypting and decoding it in that order. Each
 * step takes its input from `data_` and leaves its result there, either borrowed from the stream's
 * memory or backed by `buffer_`. A load that wants only the first bytes goes through a chain of
 * block filters where the dictionary allows it, and otherwise through the whole-buffer path with
 * `wanted_size_` set for the length of the call.
 */
#include "pdf/objects/stream_accessor.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/buffers/binary_buffer.h"
#include "core/numeric.h"
#include "pdf/crypto_handler.h"
#include "pdf/filters/stream_filter.h"
#include "pdf/objects/stream.h"

namespace {

// Of the data that a first part is read in: a few blocks of each filter.
constexpr uint64_t kPieceBytes = 64 << 10;

}  // namespace

bool CPDF_StreamAccessor::LoadAllData(const CPDF_Object* object, bool raw, uint32_t estimated_size,
                                      bool image_only) {
  // Everything from the previous load goes first, so that an early return leaves no stale data,
  // decoder or cut flag behind.
  Own({});
  image_decoder_ = {};
  cut_ = false;
  stream_ = PDF_Cast<CPDF_Stream>(object);
  if (!stream_) return false;
  if (stream_->raw_size() == 0) return true;
  if (!ReadRaw() || !Decrypt()) {
    Own({});
    return false;
  }
  if (!raw && !Decode(estimated_size, image_only)) return false;
  // `wanted_size_` is UINT64_MAX except during LoadFirst, so a plain load keeps its full size
  // here.
  const auto size = static_cast<size_t>(std::min<uint64_t>(data_.size(), wanted_size_));
  if (buffer_.empty()) {
    data_ = data_.first(size);
  } else {
    // The span is taken again after the truncation, since the old one still has the former length.
    buffer_.Truncate(size);
    data_ = buffer_.span();
  }
  return true;
}

bool CPDF_StreamAccessor::LoadFirst(const CPDF_Object* object, uint64_t size) {
  const auto* stream = PDF_Cast<CPDF_Stream>(object);
  // The last filter of a whole-buffer decoding stops at the size, but the ones before it run to
  // their end.
  if (size > 0 && stream && stream->GetDict() && PDF_HasChainOfByteFilters(*stream->GetDict()))
    return LoadFirstInPieces(*stream, size);
  // Nothing is read for a size of zero: the call with null only clears the old state, and the
  // answer tells whether the object is a stream.
  if (size == 0) {
    LoadAllData(nullptr);
    stream_ = PDF_Cast<CPDF_Stream>(object);
    return stream_ != nullptr;
  }
  wanted_size_ = size;
  const bool loaded = LoadAllData(object);
  // Put back so that a later LoadAllData on this accessor is not cut short.
  wanted_size_ = UINT64_MAX;
  return loaded;
}

bool CPDF_StreamAccessor::LoadFirstInPieces(const CPDF_Stream& stream, uint64_t size) {
  Own({});
  image_decoder_ = {};
  cut_ = false;
  stream_ = &stream;
  // Each filter decodes a block at a time, as the one after it asks, and so no further than the
  // first `size` bytes need.
  const std::unique_ptr<CPDF_StreamFilter> reader = PDF_CreateFilterChain(stream_);
  HeapArray<uint8_t> data;
  size_t filled = 0;
  while (reader && filled < size) {
    const auto room = static_cast<size_t>(std::min<uint64_t>(size - filled, kPieceBytes));
    // Doubles the buffer but never passes `size`. For 200 KB it grows to 64, 128 and then 200 KB,
    // where doubling would have given 256; the last piece of 8 KB fits without growing.
    const uint64_t grown = std::min<uint64_t>(size, std::max(filled + room, 2 * data.size()));
    if (filled + room > data.size() && !data.ResizeUninitialized(static_cast<size_t>(grown)))
      return false;
    const size_t delivered = reader->ReadBlock(data.span().subspan(filled, room));
    filled += delivered;
    // A short block ends the loop for the end of the data and for a failure alike; HasError tells
    // them apart below.
    if (delivered < room) break;
  }
  if (!reader || reader->HasError()) return false;
  data.Truncate(filled);
  Own(std::move(data));
  cut_ = reader->IsCut();
  return true;
}

HeapArray<uint8_t> CPDF_StreamAccessor::DetachData() {
  if (!buffer_.empty()) {
    // The view points into `buffer_`, so it is emptied before the buffer leaves.
    data_ = {};
    return std::move(buffer_);
  }
  HeapArray<uint8_t> copy;
  return copy.Assign(data_) ? std::move(copy) : HeapArray<uint8_t>();
}

void CPDF_StreamAccessor::Own(HeapArray<uint8_t> buffer) {
  buffer_ = std::move(buffer);
  data_ = buffer_.span();
}

bool CPDF_StreamAccessor::ReadRaw() {
  if (stream_->IsInMemory()) {
    data_ = stream_->memory();
    return true;
  }
  HeapArray<uint8_t> raw;
  if (!raw.AllocateUninitialized(stream_->raw_size()) || !stream_->ReadRawData(0, raw.span()))
    return false;
  Own(std::move(raw));
  return true;
}

// The plain bytes go into a buffer of their own because `data_` may be the stream's memory, which
// is only borrowed. The object number and generation are passed to the handler for each stream.
bool CPDF_StreamAccessor::Decrypt() {
  CPDF_CryptoHandler* handler = stream_->crypto_handler();
  if (!handler) return true;
  CKV_BinaryBuffer plain;
  const uint32_t room = handler->DecryptGetSize(SaturatingCast<uint32_t>(data_.size()));
  if (!plain.EstimateSize(room)) return false;
  void* context = handler->DecryptStart(stream_->object_number(), stream_->generation());
  handler->DecryptStream(context, data_, plain);
  handler->DecryptFinish(context, plain);
  Own(plain.DetachArray());
  return true;
}

bool CPDF_StreamAccessor::Decode(uint32_t estimated_size, bool image_only) {
  const CPDF_Dictionary* dictionary = stream_->GetDict();
  if (!dictionary) return true;
  PDF_DecodedStream decoded;
  const PDF_DecodeOptions options = {
      .estimated_size = estimated_size, .image_only = image_only, .wanted_size = wanted_size_};
  if (!PDF_DecodeStreamData(data_, *dictionary, options, decoded)) return false;
  // The input may lie in `buffer_`, so it is replaced only after decoding has returned. Without
  // new data, `data_` stays as it was.
  if (decoded.data) Own(std::move(*decoded.data));
  image_decoder_ = std::move(decoded.image_decoder);
  cut_ = decoded.cut;
  return true;
}
