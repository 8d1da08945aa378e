#include "pdf/filters/stream_filter.h"

#include <algorithm>

#include "pdf/filters/decode_bound.h"
#include "pdf/filters/decrypt_filter.h"
#include "pdf/filters/filter_factory.h"
#include "pdf/objects/stream.h"

namespace {

constexpr uint64_t kPlainChunkSize = CKV_DataFilter::kBlockSize;
constexpr uint64_t kEncryptedChunkSize = 0x104000;

}  // namespace

CPDF_StreamFilter::CPDF_StreamFilter(const CPDF_Stream& stream, bool raw) : stream_(stream) {
  if (!BuildChain(raw)) Fail();
}

bool CPDF_StreamFilter::BuildChain(bool raw) {
  CPDF_CryptoHandler* handler = stream_.crypto_handler();
  if (handler) {
    chain_ = std::make_unique<CPDF_DecryptFilter>(*handler, stream_.object_number(),
                                                  stream_.generation());
    if (!chain_) return false;
  }
  if (!raw && stream_.GetDict() && !PDF_CreateDecodeFilters(*stream_.GetDict(), chain_))
    return false;
  if (chain_) chain_->LimitOutput(pdf::DecodeBound(stream_.raw_size()));
  const uint64_t chunk_size = handler ? kEncryptedChunkSize : kPlainChunkSize;
  return !chain_ || chunk_.AllocateUninitialized(std::min(chunk_size, stream_.raw_size()));
}

size_t CPDF_StreamFilter::ReadBlock(std::span<uint8_t> buffer) {
  if (!chain_) return finished_ ? 0 : ReadRaw(buffer).size();
  size_t delivered = 0;
  while (delivered < buffer.size() && !(pending_.empty() && finished_)) {
    if (pending_.empty() && !DecodeMore()) return 0;
    const size_t count = std::min(pending_.size(), buffer.size() - delivered);
    std::copy_n(pending_.begin(), count, buffer.begin() + delivered);
    pending_ = pending_.subspan(count);
    delivered += count;
  }
  return delivered;
}

// The next raw bytes, in `buffer`; none at the end and on failure.
std::span<const uint8_t> CPDF_StreamFilter::ReadRaw(std::span<uint8_t> buffer) {
  buffer = buffer.first(std::min<uint64_t>(buffer.size(), stream_.raw_size() - source_position_));
  if (!stream_.ReadRawData(source_position_, buffer)) {
    Fail();
    return {};
  }
  source_position_ += buffer.size();
  return buffer;
}

// Takes one step of the chain, which may well make no output. False when the stream cannot be read.
bool CPDF_StreamFilter::DecodeMore() {
  decoded_.Clear();
  if (!chain_->IsInputDrained()) {
    chain_->ResumeChain(decoded_);
  } else if (chain_->IsEOF() || source_position_ == stream_.raw_size()) {
    finished_ = chain_->FinishChain(decoded_);
  } else {
    const std::span<const uint8_t> chunk = ReadRaw(chunk_);
    if (chunk.empty()) return false;
    chain_->NotifyNewChunk();
    chain_->FeedChain(chunk, decoded_);
  }
  error_ = chain_->IsStopped();
  pending_ = decoded_.span();
  return true;
}

std::unique_ptr<CPDF_StreamFilter> PDF_CreateFilterChain(const CPDF_Stream* stream, bool raw) {
  return stream ? std::make_unique<CPDF_StreamFilter>(*stream, raw) : nullptr;
}
