/*
 * Encodes bytes as literal and repeat runs, and decodes such runs into image rows. GetNextOperator
 * loads the next length byte, DecodeRun spends the run on the row at hand, and UpdateOperator
 * moves on once nothing is left of it. HasInput fetches the next block of a stream when the
 * current one is used up, so it has to be asked before a byte is read.
 */
#include "codec/basic/run_length.h"

#include <algorithm>
#include <limits>

#include "codec/row_size.h"
#include "core/numeric.h"
#include "core/streams/stream.h"

namespace {

using codec::RunLengthCode;

constexpr size_t kBlockSize = 20480;

// Writes a repeat, or a literal that stops before the first pair. Answers the bytes it took.
size_t EncodeRun(std::span<const uint8_t> data, codec::OutputBuffer& out) {
  const auto pair = std::adjacent_find(data.begin(), data.end());
  // For 1 2 3 3 the literal takes two bytes, and the next call starts on the repeat. Without a
  // pair, the whole slice is one literal.
  if (const size_t length = pair - data.begin(); length > 0) {
    out.Append(RunLengthCode::Literal(length).byte);
    out.Append(data.first(length));
    return length;
  }
  // The pair is at the start here, so the distance from it is the length of the run. It is at
  // least 2, which keeps the code between 129 and 255 and apart from the end code.
  const size_t length =
      std::find_if(data.begin(), data.end(), [&](uint8_t byte) { return byte != data[0]; }) - pair;
  out.Append(RunLengthCode::Repeat(length).byte);
  out.Append(data[0]);
  return length;
}

}  // namespace

void Codec_RunLengthEncode(std::span<const uint8_t> data, codec::OutputBuffer& out) {
  // Slices of at most 128 bytes keep each length codable: 200 equal bytes become repeats of 128
  // and 72, with codes 129 and 185.
  while (!data.empty())
    data = data.subspan(EncodeRun(data.first(std::min(data.size(), RunLengthCode::kMaxRun)), out));
  out.Append(RunLengthCode::kEnd);
}

bool CCodec_RLScanlineDecoder::Init(int32_t width, int32_t height, int32_t components,
                                    int32_t bits) {
  down_scale_ = 1;
  row_bytes_ = Codec_RowBytes(width, components, bits);
  return SetGeometry(width, height, components, bits, Codec_RowPitch(width, components, bits)) &&
         (stream_ ? block_.AllocateUninitialized(kBlockSize) : CheckDestSize()) &&
         row_.AllocateUninitialized(pitch_);
}

int32_t CCodec_RLScanlineDecoder::GetInputBytesConsumed() const {
  return SaturatingCast<int32_t>(offset_);
}

// Whether the length bytes promise enough data for the image.
bool CCodec_RLScanlineDecoder::CheckDestSize() const {
  uint64_t decoded = 0;
  for (size_t at = 0; at < input_.size();) {
    const RunLengthCode code{input_[at]};
    if (code.IsEnd()) break;
    decoded += code.DecodedSize();
    // Steps over the length byte and what follows it. For 2 a b c 254 d 128 the position goes 0,
    // 4, 6, and the total is 3 + 3 = 6 bytes.
    at += 1 + (code.IsLiteral() ? code.DecodedSize() : 1);
  }
  const uint64_t row_bits = source_width_ * components_ * bits_per_component_;
  return decoded <= std::numeric_limits<uint32_t>::max() &&
         decoded >= CeilDiv(row_bits * source_height_, 8);
}

bool CCodec_RLScanlineDecoder::RestartDecoding() {
  // Dropping the old block makes GetNextOperator, which must come last, load the first one again.
  if (stream_) input_ = {};
  stream_position_ = 0;
  offset_ = 0;
  ended_ = false;
  GetNextOperator();
  return true;
}

const uint8_t* CCodec_RLScanlineDecoder::DecodeNextLine() {
  if (ended_ && !stream_) return nullptr;
  size_t filled = 0;
  while (filled < row_bytes_ && !ended_ && HasInput())
    filled += DecodeRun(row_.span().subspan(filled, row_bytes_ - filled));
  std::fill(row_.begin() + filled, row_.end(), 0);
  return row_.data();
}

// Writes as much of the current run as `out` and the input allow, and answers the count.
size_t CCodec_RLScanlineDecoder::DecodeRun(std::span<uint8_t> out) {
  // Nothing is left of a run only after the end code or when the input ran out.
  if (run_left_ == 0) {
    ended_ = true;
    return 0;
  }
  size_t count = std::min(run_left_, out.size());
  if (repeating_) {
    // The offset stays on the repeated byte until the run is spent, so the next row can read it
    // again.
    std::fill_n(out.data(), count, input_[offset_]);
  } else {
    // A literal may go on in the next block. This call takes what the current block holds, and the
    // caller's loop comes back for the rest.
    count = std::min(count, input_.size() - offset_);
    std::copy_n(&input_[offset_], count, out.data());
    offset_ += count;
    ended_ = !HasInput();
  }
  UpdateOperator(count);
  return count;
}

void CCodec_RLScanlineDecoder::UpdateOperator(size_t used) {
  run_left_ -= used;
  if (run_left_ > 0) return;
  if (repeating_) ++offset_;
  GetNextOperator();
}

void CCodec_RLScanlineDecoder::GetNextOperator() {
  // Input that runs out counts as an end code.
  const RunLengthCode code{HasInput() ? input_[offset_++] : RunLengthCode::kEnd};
  repeating_ = code.IsRepeat();
  run_left_ = code.IsEnd() ? 0 : code.DecodedSize();
}

bool CCodec_RLScanlineDecoder::ReadNextBlock() {
  if (!stream_) return false;
  const int64_t size = std::min<int64_t>(kBlockSize, stream_->GetSize() - stream_position_);
  if (size <= 0 || !stream_->ReadBlock(block_.data(), stream_position_, size)) return false;
  stream_position_ += size;
  input_ = block_.span().first(size);
  offset_ = 0;
  return true;
}
