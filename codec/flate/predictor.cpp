#include "codec/flate/predictor.h"

#include <algorithm>
#include <cstring>

#include "core/numeric.h"

namespace {

// The factor with which a prediction is added to a sample.
enum Direction { kDecode = 1, kEncode = -1 };

enum PngFilter : uint8_t { kNone, kSub, kUp, kAverage, kPaeth };

// Visits [first, end) so that a sample's left neighbours hold their plain values when it is
// reached: they are restored before it, or encoded after it.
template <Direction kDirection, typename Visit>
void Walk(size_t first, size_t end, Visit visit) {
  if constexpr (kDirection == kDecode) {
    for (size_t i = first; i < end; ++i) visit(i);
  } else {
    for (size_t i = end; i-- > first;) visit(i);
  }
}

// `predict` takes the bytes to the left, above and to the upper left; missing ones are 0.
template <Direction kDirection, typename Predict>
void ApplyPrediction(std::span<uint8_t> row, const uint8_t* previous, size_t step, size_t first,
                     Predict predict) {
  const auto run = [&](auto above) {
    Walk<kDirection>(first, row.size(), [=, bytes = row.data()](size_t i) {
      bytes[i] += kDirection * (i < step ? predict(0, above(i), 0)
                                         : predict(bytes[i - step], above(i), above(i - step)));
    });
  };
  if (previous)
    run([=](size_t i) { return previous[i]; });
  else
    run([](size_t) { return 0; });
}

template <Direction kDirection>
void FilterPngRow(uint8_t filter, std::span<uint8_t> row, const uint8_t* previous, size_t step,
                  size_t first = 0) {
  const auto apply = [&](auto predict) {
    ApplyPrediction<kDirection>(row, previous, step, first, predict);
  };
  switch (filter) {
    case kSub: return apply([](int left, int, int) { return left; });
    case kUp: return apply([](int, int above, int) { return above; });
    case kAverage: return apply([](int left, int above, int) { return (left + above) / 2; });
    case kPaeth: return apply([](int a, int b, int c) { return PDF_PaethPredictor(a, b, c); });
  }
}

// Samples of 1, 2 or 4 bits. The padding behind the last one is left alone.
template <Direction kDirection>
void DifferencePackedRow(std::span<uint8_t> row, const Codec_Predictor& params, size_t first) {
  const size_t bits = params.bits_per_component;
  const size_t colors = params.colors;
  const int mask = (1 << bits) - 1;
  const auto shift = [=](size_t i) { return 8 - bits - i * bits % 8; };
  const auto sample = [=](size_t i) { return row[i * bits / 8] >> shift(i) & mask; };
  const size_t end = std::min(colors * params.columns, row.size() * 8 / bits);
  Walk<kDirection>(std::max(colors, first * 8 / bits), end, [&](size_t i) {
    const int changed_bits = sample(i) ^ ((sample(i) + kDirection * sample(i - colors)) & mask);
    row[i * bits / 8] ^= changed_bits << shift(i);
  });
}

template <Direction kDirection, typename Sample>
void DifferenceSamples(std::span<uint8_t> row, size_t step, size_t first) {
  if (step == 0) return;
  const size_t first_sample = std::max(step, first / sizeof(Sample));
  Walk<kDirection>(first_sample, row.size() / sizeof(Sample), [=, bytes = row.data()](size_t i) {
    uint8_t* sample = bytes + i * sizeof(Sample);
    const Sample left = LoadBE<Sample>(sample - step * sizeof(Sample));
    StoreBE<Sample>(sample, static_cast<Sample>(LoadBE<Sample>(sample) + kDirection * left));
  });
}

template <Direction kDirection>
void DifferenceTiffRow(std::span<uint8_t> row, const Codec_Predictor& params, size_t first = 0) {
  const size_t bits = params.bits_per_component;
  if (bits == 1 || bits == 2 || bits == 4)
    DifferencePackedRow<kDirection>(row, params, first);
  else if (bits == 16)
    DifferenceSamples<kDirection, uint16_t>(row, params.colors, first);
  else
    DifferenceSamples<kDirection, uint8_t>(row, params.colors * bits / 8, first);
}

template <Direction kDirection>
bool DifferenceTiffRows(std::span<uint8_t> data, const Codec_Predictor& params) {
  const size_t row_bytes = params.RowBytes();
  if (row_bytes == 0) return false;
  for (size_t at = 0; at < data.size(); at += row_bytes)
    DifferenceTiffRow<kDirection>(data.subspan(at, std::min(row_bytes, data.size() - at)), params);
  return true;
}

}  // namespace

void Codec_PngPredictRow(uint8_t filter_type, std::span<uint8_t> row, const uint8_t* previous,
                         size_t pixel_bytes, size_t first) {
  FilterPngRow<kDecode>(filter_type, row, previous, pixel_bytes, first);
}

void Codec_TiffPredictRow(std::span<uint8_t> row, const Codec_Predictor& params, size_t first) {
  DifferenceTiffRow<kDecode>(row, params, first);
}

bool Codec_PngPredictorDecode(codec::OutputBuffer& data, const Codec_Predictor& params) {
  const size_t row_bytes = params.RowBytes();
  const std::span<uint8_t> bytes = data.bytes();
  if (row_bytes == 0 || bytes.empty()) return false;

  // Each row moves down over the filter-type bytes so far, and is restored there.
  const uint8_t* previous = nullptr;
  size_t restored = 0;
  for (size_t at = 0; at < bytes.size(); at += row_bytes + 1) {
    const uint8_t filter_type = bytes[at];
    const auto row = bytes.subspan(restored, std::min(row_bytes, bytes.size() - at - 1));
    std::memmove(row.data(), bytes.data() + at + 1, row.size());
    Codec_PngPredictRow(filter_type, row, previous, params.PixelBytes());
    previous = row.data();
    restored += row.size();
  }
  data.Resize(restored);
  return true;
}

bool Codec_PngPredictorEncode(std::span<const uint8_t> data, const Codec_Predictor& params,
                              codec::OutputBuffer& out) {
  const size_t row_bytes = params.RowBytes();
  if (row_bytes == 0 || data.empty() || !out.Reserve(data.size() + CeilDiv(data.size(), row_bytes)))
    return false;

  const int64_t chosen = int64_t{params.predictor} - Codec_Predictor::kFirstPng;
  const auto filter_type = static_cast<uint8_t>(chosen > 0 && chosen <= kPaeth ? chosen : 0);
  const uint8_t* previous = nullptr;
  for (size_t at = 0; at < data.size(); at += row_bytes) {
    const auto row = data.subspan(at, std::min(row_bytes, data.size() - at));
    out.Append(filter_type);
    out.Append(row);
    FilterPngRow<kEncode>(filter_type, out.bytes().last(row.size()), previous, params.PixelBytes());
    previous = row.data();
  }
  return true;
}

bool Codec_TiffPredictorDecode(std::span<uint8_t> data, const Codec_Predictor& params) {
  return DifferenceTiffRows<kDecode>(data, params);
}

bool Codec_TiffPredictorEncode(std::span<uint8_t> data, const Codec_Predictor& params) {
  return DifferenceTiffRows<kEncode>(data, params);
}
