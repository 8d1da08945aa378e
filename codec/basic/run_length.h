// The RunLength coding (ISO 32000-1, 7.4.5). A length byte L below 128 is followed by L + 1
// literal bytes, one above 128 by a byte that is repeated 257 - L times, and 128 ends the data.

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "codec/output_buffer.h"
#include "codec/scanline_decoder.h"
#include "core/memory/heap_array.h"

class IKV_FileRead;

namespace codec {

// The length byte that opens a run.
struct RunLengthCode {
  static constexpr uint8_t kEnd = 128;
  static constexpr size_t kMaxRun = 128;

  static constexpr RunLengthCode Literal(size_t size) { return {static_cast<uint8_t>(size - 1)}; }
  static constexpr RunLengthCode Repeat(size_t size) { return {static_cast<uint8_t>(257 - size)}; }

  bool IsEnd() const { return byte == kEnd; }

  // A literal run is followed by its bytes, and a repeat by the one byte to repeat.
  bool IsLiteral() const { return byte < kEnd; }
  bool IsRepeat() const { return byte > kEnd; }
  size_t DecodedSize() const { return IsLiteral() ? byte + 1 : 257 - byte; }

  uint8_t byte = 0;
};

}  // namespace codec

void Codec_RunLengthEncode(std::span<const uint8_t> data, codec::OutputBuffer& out);

// Reads a buffer, or a stream block by block. Runs may cross rows and blocks.
class CCodec_RLScanlineDecoder final : public CCodec_ScanlineDecoder {
 public:
  explicit CCodec_RLScanlineDecoder(std::span<const uint8_t> data) : input_(data) {}
  explicit CCodec_RLScanlineDecoder(IKV_FileRead* stream) : stream_(stream) {}

  [[nodiscard]] bool Init(int32_t width, int32_t height, int32_t components, int32_t bits);

  // For a stream, the offset within the current block.
  int32_t GetInputBytesConsumed() const override;

 private:
  bool RestartDecoding() override;
  const uint8_t* DecodeNextLine() override;

  bool CheckDestSize() const;
  size_t DecodeRun(std::span<uint8_t> out);
  void GetNextOperator();
  void UpdateOperator(size_t used);
  bool HasInput() { return offset_ < input_.size() || ReadNextBlock(); }
  bool ReadNextBlock();

  IKV_FileRead* const stream_ = nullptr;
  int64_t stream_position_ = 0;
  HeapArray<uint8_t> block_;
  // The caller's buffer, or the filled part of the block.
  std::span<const uint8_t> input_;
  size_t offset_ = 0;
  // The current run. Nothing is left of it only at the end of the data.
  bool repeating_ = false;
  size_t run_left_ = 0;
  bool ended_ = false;
  size_t row_bytes_ = 0;
  HeapArray<uint8_t> row_;
};
