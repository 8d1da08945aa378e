/*
 * Turns decoded samples into 8-bit pixels by way of rows of interleaved, unsigned samples. Init
 * must come first: it settles the type of the buffered samples, then a place for each channel,
 * then the lists of places that go to the destination and to the profile. Store normalises pieces
 * of a component and scatters them to their places. Convert takes a row through YCC to RGB,
 * reduction to bytes and the profile, in that order. The image is kept by pointer and must outlive
 * this use.
 */
#include "codec/jpx/pixel_converter.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/numeric.h"

namespace codec {
namespace {

using Space = JpxLib_ColorSpace;

constexpr uint32_t kRgbChannels = 3;

// Calls `body` with a pointer to the buffered samples of a type.
template <typename Body>
void WithSamples(JpxSampleType type, uint8_t* samples, Body body) {
  if (type.size() == 1) return body(samples);
  if (type.size() == 2) return body(reinterpret_cast<uint16_t*>(samples));
  body(reinterpret_cast<uint32_t*>(samples));
}

uint32_t LoadSample(const uint8_t* samples, size_t size, size_t index) {
  if (size == 1) return samples[index];
  return size == 2 ? LoadLE<uint16_t>(samples + 2 * index) : LoadLE<uint32_t>(samples + 4 * index);
}

// Needs 1 to 32 bits, as a shift by 32 would be undefined. Eight bits give 255.
constexpr uint32_t MaxValue(int bits) { return UINT32_MAX >> (32 - bits); }

// Makes a sample unsigned, and one of less than 8 bits a byte.
class Normaliser {
 public:
  // Adding half the range moves a signed sample's lowest value to 0. The factor spreads few bits
  // over a byte: 1 bit gives 0 or 255, and 4 bits are multiplied by 16, so 15 becomes 240.
  explicit Normaliser(JpxSampleType type)
      : shift_(type.is_signed ? uint32_t{1} << (type.bits - 1) : 0),
        mask_(MaxValue(type.bits)),
        factor_(type.bits == 1 ? UINT8_MAX : 1 << std::max(0, 8 - type.bits)) {}

  // The mask drops the carry and any sign extension: for a signed sample of 4 bits, -1 held as
  // 0xFF becomes 0x107, then 7, and with the factor 112.
  uint32_t operator()(uint32_t sample) const { return ((sample + shift_) & mask_) * factor_; }

 private:
  uint32_t shift_;
  uint32_t mask_;
  uint32_t factor_;
};

// From a buffered sample of `bits` bits to the range of Result.
template <typename Result, typename Sample>
Result Rescale(Sample sample, int bits) {
  // Bytes pass whatever `bits` says, since Normaliser has already spread them. The product of a
  // wider sample needs 64 bits, and the division rounds down: of 12 bits, 2048 becomes 127.
  if constexpr (sizeof(Sample) == 1) return sample;
  return static_cast<Result>(uint64_t{sample} * std::numeric_limits<Result>::max() /
                             MaxValue(bits));
}

// The decoder delivers an unsigned component of one bit as bytes, with shades when it is reduced.
JpxSampleType DeliveredType(JpxSampleType type) {
  return type == JpxSampleType{1, false} ? JpxSampleType{8, false} : type;
}

bool IsRgb(const CCodec_JpxImage& image) {
  return image.space == Space::kSrgb || image.space == Space::kSycc;
}

}  // namespace

int32_t JpxPixelConverter::Init(const CCodec_JpxImage& image, const uint8_t* channel_map,
                                int64_t pitch) {
  image_ = &image;
  palette_ = image.raw_components ? nullptr : image.palette;
  type_ = palette_ ? image.sample_type : DeliveredType(image.TypeOfComponent(0));
  // Raw palette indices keep their values.
  if (image.palette && !palette_) type_ = {std::max(type_.bits, 8), false};

  if (!places_.Allocate(image.raw_components ? image.components : image.channels.size()))
    return kJpxOutOfMemory;
  image.raw_components ? PlaceRawComponents(channel_map) : PlaceChannels();
  // Places serve as array indices from here on. With colours 1 and 3 and one opacity under a
  // palette, the opacity would get place 3 of 3 channels, which is refused.
  if (*std::max_element(places_.begin(), places_.end()) >= places_.size()) return kJpxInconsistent;
  if (!ChooseOutput(pitch)) return kJpxOutOfMemory;

  const size_t translated_pixels = image.icc_transform ? image.width : 0;
  return profile_input_.Allocate(translated_pixels * colour_places_.size()) &&
                 profile_output_.Allocate(translated_pixels * kRgbChannels)
             ? kJpxOk
             : kJpxOutOfMemory;
}

// A map must have an entry for each component. Without one the components keep their order, but
// three of RGB without a palette are stored blue first.
void JpxPixelConverter::PlaceRawComponents(const uint8_t* channel_map) {
  if (channel_map) {
    std::copy_n(channel_map, places_.size(), places_.begin());
    return;
  }
  std::iota(places_.begin(), places_.end(), 0);
  if (IsRgb(*image_) && !image_->palette && places_.size() == kRgbChannels)
    std::swap(places_[0], places_[2]);
}

// Colours take the place of their number, blue first unless a profile still has to read them. The
// rest keep their own, except that with a palette the opacities go in front of the unspecified.
void JpxPixelConverter::PlaceChannels() {
  const std::span<const JpxLib_Channel> channels = image_->channels;
  const bool blue_first = IsRgb(*image_) && !image_->icc_transform;
  uint32_t next = 0;
  for (uint32_t i = 0; i < channels.size(); ++i) {
    // An association of 0 wraps to the largest number and so fails the range test below, which
    // leaves the channel at its own index.
    const auto colour = static_cast<uint32_t>(channels[i].association - 1);
    places_[i] = i;
    if (channels[i].type != JpxLib_Channel::kColour || colour >= channels.size()) continue;
    places_[i] = blue_first && colour < kRgbChannels ? kRgbChannels - 1 - colour : colour;
    next = std::max(next, colour + 1);
  }
  if (!palette_) return;
  const auto number = [&](auto selected) {
    for (size_t i = 0; i < channels.size(); ++i) {
      if (selected(channels[i])) places_[i] = next++;
    }
  };
  // `last` is fixed before `next` grows. Association 0 comes first, then each colour's: three
  // colours, one opacity of association 0 and one unspecified channel get places 0 to 2, 3 and 4.
  for (int32_t association = 0, last = next; association <= last; ++association)
    number([=](JpxLib_Channel c) { return c.IsOpacity() && c.association == association; });
  number([](JpxLib_Channel c) { return c.type == JpxLib_Channel::kUnspecified; });
}

// The destination gets the colours and plain opacities, or whole pixels where the layouts are
// equal.
bool JpxPixelConverter::ChooseOutput(int64_t pitch) {
  const size_t bytes_per_pixel = image_->BytesPerPixel();
  // The pitch must match exactly, so padding or a negative pitch rules this out unless the
  // components are raw. For 100 pixels of 4 bytes, 400 passes, but 512 and -400 do not.
  const bool whole_pixels =
      image_->raw_components ||
      (buffered_pixel_size() == bytes_per_pixel && type_.size() == 1 && !image_->icc_transform &&
       std::cmp_equal(bytes_per_pixel * image_->width, pitch));
  HeapArray<JpxLib_Channel> by_place;
  if (!by_place.Allocate(places_.size())) return false;
  // Inverts the map. Running backwards lets the first channel win where several share a place.
  for (size_t i = places_.size(); i-- > 0;) by_place[places_[i]] = image_->channels[i];

  output_places_.Clear();
  colour_places_.Clear();
  for (uint32_t place = 0; place < by_place.size(); ++place) {
    const bool colour = by_place[place].type == JpxLib_Channel::kColour;
    const bool written = whole_pixels || colour || by_place[place].type == JpxLib_Channel::kOpacity;
    if ((colour && !colour_places_.Append(place)) || (written && !output_places_.Append(place)))
      return false;
  }
  // WriteBytes moves one byte on for each listed place, so a longer list would run into the next
  // pixel.
  output_places_.Truncate(bytes_per_pixel);
  return true;
}

// An applied palette turns component 0 into one channel per column, which moves the later ones up:
// with 3 columns, component 1 is channel 3.
uint32_t JpxPixelConverter::FirstChannelOf(uint32_t component) const {
  return palette_ && component > 0 ? component + palette_->columns - 1 : component;
}

// Must be true of a component before Store is called for it, since StoreChannel indexes `places_`
// unchecked.
bool JpxPixelConverter::Uses(uint32_t component) const {
  const uint32_t channel = FirstChannelOf(component);
  return channel < places_.size() &&
         (image_->raw_components || palette_ ||
          image_->channels[channel].type != JpxLib_Channel::kUnspecified);
}

void JpxPixelConverter::Store(uint32_t component, const uint8_t* samples, size_t count,
                              uint8_t* pixels) const {
  WithSamples(type_, pixels, [&](auto* out) {
    if (palette_ && component == 0) return StoreColumns(samples, count, out);
    StoreChannel(component, samples, count, out);
  });
}

template <typename Sample>
void JpxPixelConverter::StoreChannel(uint32_t component, const uint8_t* samples, size_t count,
                                     Sample* pixels) const {
  const JpxSampleType own = DeliveredType(image_->TypeOfComponent(component));
  const bool raw_indices = image_->palette && component == 0;
  // Raw indices go by `type_`, which is unsigned with at least 8 bits, so shift 0 and factor 1
  // leave them unchanged: a 4-bit index 5 stays 5, not 80.
  const Normaliser normalise(raw_indices ? type_ : own);
  const size_t size = own.size();
  const size_t stride = places_.size();
  Sample* out = pixels + places_[FirstChannelOf(component)];
  for (size_t i = 0; i < count; ++i)
    out[i * stride] = static_cast<Sample>(normalise(LoadSample(samples, size, i)));
}

template <typename Sample>
void JpxPixelConverter::StoreColumns(const uint8_t* indices, size_t count, Sample* pixels) const {
  const JpxSampleType index_type = image_->TypeOfComponent(0);
  // An index of one bit comes as 0 or 255.
  const uint32_t last = std::min<uint32_t>(palette_->entries - 1, MaxValue(index_type.bits));
  const Normaliser normalise(type_);
  const size_t stride = places_.size();
  for (size_t column = 0; column < std::min<size_t>(palette_->columns, stride); ++column) {
    const int32_t* values = palette_->values[column];
    Sample* out = pixels + places_[column];
    for (size_t i = 0; i < count; ++i) {
      // The limit keeps the lookup inside the column: of 16 entries, index 20 takes entry 15, and
      // a one-bit 255 takes entry 1.
      const uint32_t index = std::min(LoadSample(indices, index_type.size(), i), last);
      out[i * stride] = static_cast<Sample>(normalise(values[index]));
    }
  }
}

void JpxPixelConverter::Convert(uint8_t* pixels, uint8_t* destination) {
  const bool holds_colours = !image_->palette || palette_;
  WithSamples(type_, pixels, [&](auto* samples) {
    if (image_->space == Space::kSycc && holds_colours && places_.size() >= kRgbChannels)
      YccToRgb(samples);
    WriteBytes(samples, destination);
    // Comes last, as WriteBytes also writes the untranslated colours, which this replaces.
    if (image_->icc_transform) Translate(samples, destination);
  });
}

template <typename Sample>
void JpxPixelConverter::YccToRgb(Sample* pixels) const {
  const double top = MaxValue(std::max(type_.bits, 8));
  const double centre = (top + 1) / 2;
  const auto round = [top](double value) {
    return static_cast<Sample>(std::clamp(value + 0.5, 0.0, top));
  };
  const uint32_t first = places_[0], second = places_[1], third = places_[2];
  for (uint32_t left = image_->width; left > 0; --left, pixels += places_.size()) {
    const double y = pixels[first];
    const double cb = pixels[second] - centre;
    const double cr = pixels[third] - centre;
    // All three inputs are read before this overwrites the first. With 8 bits, Y 100, Cb 128 and
    // Cr 228 give 240, 29 and 100.
    pixels[first] = round(y + 1.402 * cr);
    pixels[second] = round(y - 0.34413 * cb - 0.71414 * cr);
    pixels[third] = round(y + 1.772 * cb);
  }
}

template <typename Sample>
void JpxPixelConverter::WriteBytes(const Sample* pixels, uint8_t* destination) const {
  const size_t width = image_->width;
  const size_t stride = places_.size();
  const size_t bytes_per_pixel = image_->BytesPerPixel();
  // The listed places are ascending and distinct, so a list as long as the pixel holds every place
  // in order and the row can be copied.
  if (sizeof(Sample) == 1 && stride == bytes_per_pixel && stride == output_places_.size()) {
    std::memcpy(destination, pixels, width * stride);
    return;
  }
  const int bits = type_.bits;
  for (const uint32_t place : output_places_) {
    for (size_t x = 0; x < width; ++x)
      destination[x * bytes_per_pixel] = Rescale<uint8_t>(pixels[x * stride + place], bits);
    ++destination;
  }
}

// Replaces the colours, which lead each pixel of the destination, by what the profile makes of
// them.
template <typename Sample>
void JpxPixelConverter::Translate(const Sample* pixels, uint8_t* destination) {
  using Input = std::conditional_t<sizeof(Sample) == 1, uint8_t, uint16_t>;
  const size_t width = image_->width;
  auto* input = reinterpret_cast<Input*>(profile_input_.data());
  for (size_t x = 0; x < width; ++x, pixels += places_.size()) {
    for (const uint32_t place : colour_places_)
      *input++ = Rescale<Input>(pixels[place], type_.bits);
  }
  image_->icc_module->TranslateScanline(image_->icc_transform, profile_output_.data(),
                                        reinterpret_cast<uint8_t*>(profile_input_.data()),
                                        static_cast<int32_t>(width));
  const size_t bytes_per_pixel = image_->BytesPerPixel();
  for (size_t x = 0; x < width; ++x) {
    // A destination pixel of one byte takes just the first of the three, and a fourth byte stays
    // as WriteBytes left it.
    std::copy_n(&profile_output_[x * kRgbChannels], std::min<size_t>(bytes_per_pixel, kRgbChannels),
                destination + x * bytes_per_pixel);
  }
}

}  // namespace codec
