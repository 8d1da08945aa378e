#include "pdf/page/interpreter/flate_end_check.h"

#include <algorithm>
#include <array>

#include "core/numeric.h"
#include "pdf/filters/filter_parameters.h"
#include "pdf/filters/stream_decoding.h"

namespace pdf {
namespace {

constexpr float kPlausibleCompression = 0.1f;
constexpr size_t kLookAhead = 10;

bool LooksLikeContent(std::span<const uint8_t> bytes) {
  return std::ranges::all_of(bytes.first(std::min(bytes.size(), kLookAhead)),
                             [](uint8_t byte) { return byte >= '\n' && byte <= 0x7F; });
}

}  // namespace

FlateEndCheck::FlateEndCheck(int32_t expected_size, const CPDF_Dictionary* parameters)
    : expected_size_(static_cast<uint64_t>(expected_size)),
      parameters_(parameters),
      predictor_(PDF_ReadPredictor(parameters)) {}

bool FlateEndCheck::IsEnd(std::span<const uint8_t> data, std::span<const uint8_t> following) {
  const int32_t plausible_size =
      KV_RoundToInt(static_cast<float>(expected_size_) * kPlausibleCompression);
  if (std::ssize(data) >= plausible_size && LooksLikeContent(following)) return true;
  return DecodesToExpectedSize(data);
}

// Empty data passes, as there is nothing that could be cut short.
bool FlateEndCheck::DecodesToExpectedSize(std::span<const uint8_t> data) {
  Inflate(data);
  if ((!data.empty() && DecodedSize() != expected_size_) || refused_at_ == inflated_) return false;
  // Only a predictor can still fail.
  HeapArray<uint8_t> decoded;
  if (!parameters_ ||
      PDF_DecodeInlineImage(data, 0, 0, "FlateDecode", parameters_, decoded) != kDecodeFailed)
    return true;
  refused_at_ = inflated_;
  return false;
}

void FlateEndCheck::Inflate(std::span<const uint8_t> data) {
  if (!inflater_) inflater_.reset(Codec_CreateInflateStream());
  if (!inflater_ || ended_ || fed_ == data.size()) return;
  Codec_SetStreamInput(inflater_.get(), data.data() + fed_,
                       static_cast<uint32_t>(data.size() - fed_));
  fed_ = data.size();
  std::array<uint8_t, 4096> discarded;
  do {
    inflater_->next_out = discarded.data();
    inflater_->avail_out = discarded.size();
    const int status = inflate(inflater_.get(), Z_SYNC_FLUSH);
    inflated_ += discarded.size() - inflater_->avail_out;
    ended_ = (status != Z_OK && status != Z_BUF_ERROR) || DecodedSize() > expected_size_;
  } while (!ended_ && inflater_->avail_out == 0);
}

// A PNG predictor takes one byte from each row, whole or not.
uint64_t FlateEndCheck::DecodedSize() const {
  if (!predictor_.IsPng()) return inflated_;
  const uint64_t row_bytes = predictor_.RowBytes();
  // Without a row the predictor fails whatever comes, which any size above the expected one says.
  if (row_bytes == 0) return expected_size_ + 1;
  return inflated_ - CeilDiv(inflated_, row_bytes + 1);
}

}  // namespace pdf
