#include "graphics/dib/filter_weights.h"

#include <algorithm>
#include <cmath>

#include "core/numeric.h"
#include "graphics/dib/dib_source.h"

namespace {

constexpr size_t kMaxTableBytes = 0x3FFFFFFC;

int32_t ToWeight(double share) { return static_cast<int32_t>(share * kWeightOne + 0.5); }

// Collects the taps of one entry, in rising order, into zeroed weights. A tap outside the source
// range, or beyond the room for weights, adds to the nearest one inside.
class Taps {
 public:
  Taps(std::span<int32_t> weights, int source_begin, int source_end)
      : weights_(weights), lowest_(source_begin), highest_(source_end - 1) {}

  int first() const { return first_; }
  int count() const { return count_; }

  // The pixel of the range that is nearest to the whole number `position`.
  int Clamp(double position) const {
    return std::clamp(SaturatingCast<int>(position), lowest_, highest_);
  }

  void Add(double position, int32_t weight) {
    const int index = Clamp(position);
    if (count_ == 0) first_ = index;
    count_ = std::min(index - first_ + 1, static_cast<int>(weights_.size()));
    weights_[count_ - 1] += weight;
  }

 private:
  const std::span<int32_t> weights_;
  const int lowest_;
  const int highest_;
  int first_ = 0;
  int count_ = 0;
};

// Each source pixel weighs its share of [start, start + length]. Rounding the running total makes
// the weights add up to exactly one.
void AddBoxTaps(double start, double length, Taps& taps) {
  const int first = taps.Clamp(std::floor(start));
  const int last = taps.Clamp(std::ceil(start + length) - 1);
  int32_t total = 0;
  for (int index = first; index < last; ++index) {
    const int32_t covered = ToWeight((index + 1 - start) / length);
    taps.Add(index, covered - total);
    total = covered;
  }
  taps.Add(last, kWeightOne - total);
}

void AddBilinearTaps(double center, Taps& taps) {
  const double before = std::floor(center - 0.5);
  const int32_t weight_after = ToWeight(center - before - 0.5);
  taps.Add(before, kWeightOne - weight_after);
  taps.Add(before + 1, weight_after);
}

void AddBicubicTaps(double center, Taps& taps) {
  const double before = std::floor(center - 0.5);
  const int fraction = std::clamp(static_cast<int>((center - before - 0.5) * 256 + 0.5), 0, 256);
  for (int tap = -1; tap <= 2; ++tap) {
    taps.Add(before + tap, KV_BicubicKernel[std::abs(tap * 256 - fraction)] * (kWeightOne / 256));
  }
}

// The destination pixel starts at the source position `edge` and is `scale` source pixels long.
void AddTaps(double edge, double scale, int flags, Taps& taps) {
  const double center = edge + scale / 2;
  if (!(flags & kStretchNoSmoothing)) {
    if (std::abs(scale) >= 1)
      return AddBoxTaps(std::min(edge, edge + scale), std::abs(scale), taps);
    if (flags & kStretchBilinear) return AddBilinearTaps(center, taps);
    if (flags & kStretchBicubic) return AddBicubicTaps(center, taps);
  }
  taps.Add(std::floor(center), kWeightOne);
}

size_t MaxTaps(double scale, int flags) {
  if (flags & kStretchNoSmoothing) return 1;
  return static_cast<size_t>(std::ceil(std::abs(scale))) + (flags & kStretchBicubic ? 3 : 1);
}

}  // namespace

void CKV_FilterWeights::Build(int dest_size, int dest_begin, int dest_end, int source_size,
                              int source_begin, int source_end, int flags) {
  words_.Reset();
  if (dest_size == 0 || dest_begin >= dest_end) return;
  if (source_begin < 0 || source_begin >= source_end || source_end > source_size) return;
  const double scale = static_cast<float>(source_size) / static_cast<float>(dest_size);
  const double origin = dest_size < 0 ? source_size : 0;
  const auto entries = static_cast<size_t>(int64_t{dest_end} - dest_begin);
  dest_begin_ = dest_begin;
  entry_words_ = kHeaderWords + MaxTaps(scale, flags);
  if (entries > kMaxTableBytes / sizeof(int32_t) / entry_words_) return;
  if (!words_.Allocate(entries * entry_words_, KV_MemFlagNonLeaving)) return;

  std::span<int32_t> rest = words_.span();
  for (int i = dest_begin; i < dest_end; ++i, rest = rest.subspan(entry_words_)) {
    Taps taps(rest.first(entry_words_).subspan(kHeaderWords), source_begin, source_end);
    AddTaps(i * scale + origin, scale, flags, taps);
    rest[0] = taps.first();
    rest[1] = taps.count();
  }
}
