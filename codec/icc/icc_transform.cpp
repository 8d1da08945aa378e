/*
 * Runs colours through a Little CMS transform, or past it when source and destination are the same
 * profile. Create fixes the formats and picks a shortcut once, and the translating methods then
 * only read that state. TranslateRow hands packed rows to the engine, while TranslateColor packs
 * one float colour into a Pixel, converts that and unpacks the result. Both must heed the
 * shortcut, so a new kind of shortcut needs a case in each.
 */
#include "codec/icc/icc_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace icc {
namespace {

constexpr float kByteOne = 0xFF;
constexpr float kWordOne = 0xFFFF;
// ICC.1 encodes XYZ values with one integer bit.
constexpr float kXyzWordOne = 0x8000;

constexpr bool IsRgbOrBgr(uint32_t format) { return format == TYPE_RGB_8 || format == TYPE_BGR_8; }

// One pixel of any format.
class Pixel {
 public:
  explicit Pixel(uint32_t format) : format_(format) {}

  void* data() { return bytes_.data(); }

  // Float formats get the value itself, made finite, while integer formats get it clamped to 0 to
  // 1, since converting an out-of-range float to an integer is undefined. The cast truncates: 0.5
  // becomes 127 as a byte, and 16384 as a word whose one is 0x8000.
  void SetSample(size_t channel, float value, float word_one) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    value = std::isnan(value) ? 0 : std::clamp(value, -kLargest, kLargest);
    const float unit = std::clamp(value, 0.0f, 1.0f);
    // Eight does not fit the three-bit byte count of a format word, so a double is marked by 0.
    if (T_FLOAT(format_) && T_BYTES(format_) == 0)
      Store<double>(channel, value);
    else if (T_FLOAT(format_))
      Store<float>(channel, value);
    else if (T_BYTES(format_) == 2)
      Store(channel, static_cast<uint16_t>(unit * word_one));
    else
      Store(channel, static_cast<uint8_t>(unit * kByteOne));
  }

  // No destination has samples of double precision.
  float Sample(size_t channel) const {
    if (T_FLOAT(format_)) return Load<float>(channel);
    if (T_BYTES(format_) == 2) return Load<uint16_t>(channel) / kWordOne;
    return Load<uint8_t>(channel) / kByteOne;
  }

 private:
  // A format word has room for seven extra channels.
  static constexpr size_t kMaxSamples = cmsMAXCHANNELS + 7;

  template <typename T>
  void Store(size_t channel, T sample) {
    // Copying bytes avoids reading or writing the buffer through a pointer of another type.
    std::memcpy(&bytes_[channel * sizeof sample], &sample, sizeof sample);
  }

  template <typename T>
  T Load(size_t channel) const {
    T sample;
    std::memcpy(&sample, &bytes_[channel * sizeof sample], sizeof sample);
    return sample;
  }

  const uint32_t format_;
  // Aligned and sized for the widest sample, 23 doubles or 184 bytes, because the engine accesses
  // it directly. Samples that are not set stay 0.
  alignas(double) std::array<uint8_t, kMaxSamples * sizeof(double)> bytes_ = {};
};

}  // namespace

std::unique_ptr<Transform> Transform::Create(TransformEnd source, TransformEnd destination,
                                             const TransformOptions& options, cmsHPROFILE proof,
                                             bool same_profile) {
  if (source.format == 0 || destination.format == 0) return nullptr;
  std::unique_ptr<Transform> transform(new Transform);
  if (!transform) return nullptr;
  // With a proof the engine gets the proofing intent and proofing flags, and options.flags plays
  // no part.
  transform->handle_.reset(
      proof ? cmsCreateProofingTransform(source.profile, source.format, destination.profile,
                                         destination.format, proof, options.intent,
                                         options.proofing_intent, options.proofing_flags)
            : cmsCreateTransform(source.profile, source.format, destination.profile,
                                 destination.format, options.intent, options.flags));
  if (!transform->handle_) return nullptr;
  transform->source_format_ = source.format;
  transform->destination_format_ = destination.format;
  transform->source_is_xyz_ = cmsGetColorSpace(source.profile) == cmsSigXYZData;
  // A proof can change colours even between equal profiles, so it rules out a shortcut.
  if (same_profile && !proof)
    transform->shortcut_ = ShortcutBetween(source.format, destination.format);
  return transform;
}

Transform::Shortcut Transform::ShortcutBetween(uint32_t source_format,
                                               uint32_t destination_format) {
  // TranslateRow copies one byte for each channel, so equal formats with wider samples still go
  // through the engine.
  if (source_format == destination_format)
    return T_BYTES(source_format) == 1 ? Shortcut::kCopy : Shortcut::kNone;
  return IsRgbOrBgr(source_format) && IsRgbOrBgr(destination_format) ? Shortcut::kSwapRedAndBlue
                                                                     : Shortcut::kNone;
}

void Transform::TranslateColor(const float* in, float* out) const {
  if (shortcut_ != Shortcut::kNone) return CopyColor(in, out);

  Pixel source(source_format_), destination(destination_format_);
  for (size_t i = 0; i < T_CHANNELS(source_format_); ++i)
    source.SetSample(i, in[i], source_is_xyz_ ? kXyzWordOne : kWordOne);
  cmsDoTransform(handle_.get(), source.data(), destination.data(), 1);

  const size_t channels = T_CHANNELS(destination_format_);
  // For other channel counts `out` is left as it was.
  if (channels != 1 && channels != 3 && channels != 4) return;
  // Three channels are read backwards: from a pixel stored as B, G, R, sample 2 is red and lands
  // in out[0].
  for (size_t i = 0; i < channels; ++i) out[i] = destination.Sample(channels == 3 ? 2 - i : i);
}

void Transform::CopyColor(const float* in, float* out) const {
  KV_MemMove(out, in, T_CHANNELS(source_format_) * sizeof(float));
  // Colours come out reversed, which a swap of the channels undoes.
  if (shortcut_ == Shortcut::kCopy && IsRgbOrBgr(source_format_)) std::swap(out[0], out[2]);
}

void Transform::TranslateRow(uint8_t* destination, const uint8_t* source, uint32_t pixels) const {
  switch (shortcut_) {
    case Shortcut::kNone: cmsDoTransform(handle_.get(), source, destination, pixels); break;
    case Shortcut::kCopy:
      // Widened before multiplying, so that a long row cannot overflow 32 bits.
      KV_MemMove(destination, source, size_t{pixels} * T_CHANNELS(source_format_));
      break;
    case Shortcut::kSwapRedAndBlue:
      for (; pixels > 0; --pixels, source += 3, destination += 3) {
        // All three bytes are read before any is written, so a row can be swapped in place.
        const uint8_t swapped[] = {source[2], source[1], source[0]};
        std::memcpy(destination, swapped, sizeof swapped);
      }
      break;
  }
}

}  // namespace icc
