// What a caller can ask about an opened image, and the options that it can set.
#include <algorithm>
#include <bit>
#include <optional>

#include "jpx/handle.h"

namespace {

using Id = JpxLib_PropertyId;

// Checked before SetScale, whose power of two test then leaves 1, 2, 4, 8, 16 and 32 as the
// factors that can pass.
constexpr uint32_t kMaxUpScale = 32;

// Both ends count, so 40 to 43 covers four numbers.
bool IsIn(Id id, uint32_t first, uint32_t last) {
  return static_cast<uint32_t>(id) >= first && static_cast<uint32_t>(id) <= last;
}

// Numbers that are reserved for properties which this decoder does not have.
bool IsUnsupported(Id id) { return IsIn(id, 40, 43) || id == Id{65} || id == Id{67}; }
// 63 and 64 count as unsupported only when they are read; JpxLib_SetProperty uses the narrower
// test.
bool IsUnsupportedQuery(Id id) { return IsUnsupported(id) || IsIn(id, 63, 64); }

// Asked only after JpxLib_SetProperty has dealt with the properties it can set, so a settable
// number inside these ranges does not get here. kTiles is left out and ends as kJpxUnknownProperty
// instead.
bool IsReadOnly(Id id) {
  return (IsIn(id, 1, 15) && id != Id::kTiles) || IsIn(id, 60, 62) || IsIn(id, 70, 76);
}

// Goes through uintptr_t so that function pointers and data pointers alike fit the one 64-bit
// property value. StorePointer is the way back.
template <typename Pointer>
uint64_t FromPointer(Pointer pointer) {
  return reinterpret_cast<uintptr_t>(pointer);
}

// Takes any value, 0 included. Clearing the output function this way makes JpxLib_DecompressRegion
// return kJpxNullPointer until a new one is set.
template <typename Pointer>
int32_t StorePointer(Pointer& pointer, uint64_t value) {
  pointer = reinterpret_cast<Pointer>(static_cast<uintptr_t>(value));
  return kJpxOk;
}

// The properties that ignore both indices.
std::optional<uint64_t> ImageProperty(const JpxLib_Handle& handle, Id id) {
  const JpxLib_Codestream& codestream = handle.codestream;
  // An empty answer from this and the two lookups below means that the id is not theirs, not that
  // the call failed; JpxLib_GetProperty then tries the next lookup.
  switch (id) {
    case Id::kComponents: return codestream.components.size();
    case Id::kTileWidth: return codestream.first_tile.x.size();
    case Id::kTileHeight: return codestream.first_tile.y.size();
    case Id::kTiles: return codestream.tiles.size();
    case Id::kFileKind: return static_cast<uint64_t>(handle.info.kind);
    // The end of the image on the reference grid, not its width: an image from 16 to 116 gives
    // 116, and the caller subtracts kImageOffsetX to get 100.
    case Id::kGridWidth: return codestream.image.x.end;
    case Id::kGridHeight: return codestream.image.y.end;
    case Id::kImageOffsetX: return codestream.image.x.begin;
    case Id::kImageOffsetY: return codestream.image.y.begin;
    case Id::kTileOffsetX: return codestream.first_tile.x.begin;
    case Id::kTileOffsetY: return codestream.first_tile.y.begin;
    // A palette adds a fixed offset to the code of the colour space, so one number tells both.
    // ConfirmColorSpace compares with the bare code.
    case Id::kColorSpace:
      return static_cast<int>(handle.info.colour.space) +
             (handle.info.palette.present() ? kJpxPaletteOffset : 0);
    case Id::kWideSamples: return handle.options.wide_samples;
    case Id::kBigEndianOutput: return handle.options.big_endian;
    case Id::kExpandOneBit: return handle.options.expand_one_bit;
    case Id::kOutputFn: return FromPointer(handle.options.output);
    case Id::kOutputUser: return FromPointer(handle.options.output_user);
    default: return std::nullopt;
  }
}

// Those that ignore the tile.
std::optional<uint64_t> ComponentProperty(const JpxLib_Handle& handle, Id id, size_t component) {
  // `component` indexes the codestream's components, not the output channels, and must already be
  // valid. Width and height follow the current scale, so they change with kDownScale and kUpScale.
  switch (id) {
    case Id::kWidth: return handle.ScaledArea(component).x.size();
    case Id::kHeight: return handle.ScaledArea(component).y.size();
    case Id::kDepth: return handle.codestream.components[component].depth;
    case Id::kSigned: return handle.codestream.components[component].is_signed;
    default: return std::nullopt;
  }
}

// Those for which both indices must be valid.
std::optional<uint64_t> TileProperty(const JpxLib_Handle& handle, Id id, const JpxLib_Tile& tile,
                                     size_t component) {
  // roi_shift is named only because a structured binding must name every member.
  const auto& [coding, quantization, roi_shift] = handle.codestream.StylesOf(tile)[component];
  switch (id) {
    // The pause callback belongs to the handle, yet it is looked up here, so reading it needs a
    // valid tile and channel although neither changes the answer.
    case Id::kPauseFn: return FromPointer(handle.options.pause);
    case Id::kPauseUser: return FromPointer(handle.options.pause_user);
    // Bit 0 tells of sop and bit 1 of eph, so a tile that uses both gives 3.
    case Id::kPacketMarkers: return int{tile.style.sop} | tile.style.eph << 1;
    case Id::kProgression: return static_cast<uint64_t>(tile.style.order);
    case Id::kLayers: return tile.style.layers;
    case Id::kGuardBits: return quantization.guard_bits;
    case Id::kReversible: return coding.reversible;
    case Id::kLevels: return coding.levels;
    // The block sizes are stored as exponents: 6 stands for 64 samples.
    case Id::kCodeBlockWidth: return 1 << coding.block_size.x;
    case Id::kCodeBlockHeight: return 1 << coding.block_size.y;
    case Id::kCodeBlockStyle: return coding.block_style;
    case Id::kQuantisationStyle: return static_cast<uint64_t>(quantization.style);
    default: return std::nullopt;
  }
}

// Changes nothing in the handle. A code that is no multiple of 10 between kGrey and kLab is a bad
// value; a known one passes only if the image already has that space.
int32_t ConfirmColorSpace(const JpxLib_Handle& handle, uint32_t code) {
  const bool known = code % 10 == 0 && code >= static_cast<uint32_t>(JpxLib_ColorSpace::kGrey) &&
                     code <= static_cast<uint32_t>(JpxLib_ColorSpace::kLab);
  if (!known) return kJpxBadValue;
  return code == static_cast<uint32_t>(handle.info.colour.space) ? kJpxOk : kJpxBadColorSpace;
}

// No component may vanish, or outgrow the 32 bits of a region.
int32_t SetScale(JpxLib_Handle& handle, JpxLib_ScaleState scale) {
  // 0 and numbers such as 3 fail here. std::has_single_bit takes unsigned types only, hence the
  // cast.
  if (!std::has_single_bit(static_cast<uint64_t>(scale.down * scale.up))) return kJpxBadValue;
  for (const jpx::Component& component : handle.codestream.components) {
    const jpx::Area area = scale.Apply(component.SamplesIn(handle.codestream.image));
    if (area.empty() || std::max(area.x.size(), area.y.size()) > UINT32_MAX) return kJpxBadScale;
  }
  // Written after all components have passed, so a refused scale leaves the earlier one in force.
  // Both factors are replaced together: setting kDownScale drops an earlier kUpScale, and the
  // reverse.
  handle.options.scale = scale;
  return kJpxOk;
}

int32_t SetCaching(JpxLib_Handle& handle, bool caching) {
  const auto mode = caching ? JpxLib_StreamMode::kMemoryBlocks : JpxLib_StreamMode::kDirect;
  // Asking for the mode in use must not rebuild the stream.
  if (mode == handle.stream.mode) return kJpxOk;
  return jpx::FinishCall(
      handle, JpxLib_StreamCreate(handle.stream, *handle.allocator, handle.stream.source, mode,
                                  kJpxInputBlockSize));
}

// Rounded; 0 when a term leaves 32 bits.
uint32_t ResolutionIn(JpxLib_ResolutionUnit unit, JpxLib_ResolutionRecord::Fraction fraction) {
  uint64_t numerator = fraction.numerator;
  uint64_t denominator = fraction.denominator;
  int exponent = fraction.exponent;
  if (unit == JpxLib_ResolutionUnit::kPerInch) {
    // Per inch is per metre times 0.0254, kept in whole numbers as 254 and four decimal places off
    // the exponent.
    numerator *= 254;
    exponent -= 4;
  } else if (unit == JpxLib_ResolutionUnit::kPerHundredMetres) {
    numerator *= 100;
  }
  // A negative exponent enlarges the denominator instead of dividing the numerator, so no digits
  // are lost before the final division.
  uint64_t& scaled = exponent < 0 ? denominator : numerator;
  for (int left = std::abs(exponent); left > 0; --left) {
    scaled *= 10;
    // Tested after every step, so that the 64-bit product cannot wrap. 1/1 with exponent 10 per
    // metre passes 32 bits at the tenth step and gives 0.
    if (scaled > UINT32_MAX) return 0;
  }
  // Adding half the denominator rounds to the nearest. 11811/1 per metre with exponent 0 becomes
  // 2999994/10000 per inch, and (2999994 + 5000) / 10000 gives 300.
  return static_cast<uint32_t>((numerator + denominator / 2) / denominator);
}

}  // namespace

// Goes from the lookup that needs no index to the one that needs both, and checks an index only
// when it is about to be used. Thus kComponents works with any tile and channel, while an unknown
// id with a bad channel reports the channel. On failure the value is 0.
int32_t JpxLib_GetProperty(JpxLib_Handle* handle, Id id, uint64_t* value, int32_t tile,
                           int16_t channel) {
  if (const int32_t error = JpxLib_CheckHandle(handle)) return error;
  if (!value) return kJpxNullPointer;
  *value = 0;
  std::optional<uint64_t> answer = ImageProperty(*handle, id);
  if (!answer) {
    if (channel < 0 || std::cmp_greater_equal(channel, handle->channels.order.size()))
      return kJpxBadComponentIndex;
    // The caller counts output channels; `order` turns a channel into the codestream component
    // that supplies it.
    answer = ComponentProperty(*handle, id, handle->channels.order[channel]);
  }
  if (!answer) {
    if (tile < 0 || std::cmp_greater_equal(tile, handle->codestream.tiles.size()))
      return kJpxBadTileIndex;
    answer =
        TileProperty(*handle, id, handle->codestream.tiles[tile], handle->channels.order[channel]);
  }
  if (!answer) return IsUnsupportedQuery(id) ? kJpxUnsupportedProperty : kJpxUnknownProperty;
  *value = *answer;
  return kJpxOk;
}

// Options set from a callback count from the next decode on, as the running one has its own copy.
int32_t JpxLib_SetProperty(JpxLib_Handle* handle, Id id, uint64_t value) {
  if (const int32_t error = JpxLib_CheckHandle(handle)) return error;
  jpx::Options& options = handle->options;
  // The pointer properties need all 64 bits and take `value` itself.
  const auto number = static_cast<uint32_t>(value);
  switch (id) {
    case Id::kWideSamples: options.wide_samples = number != 0; return kJpxOk;
    case Id::kExpandOneBit: options.expand_one_bit = number != 0; return kJpxOk;
    case Id::kBigEndianOutput:
      // Stricter than the other switches, which take any number but 0 as on.
      if (number > 1) return kJpxBadValue;
      options.big_endian = number == 1;
      return kJpxOk;
    case Id::kColorSpace: return ConfirmColorSpace(*handle, number);
    case Id::kDownScale: return SetScale(*handle, {.down = number});
    case Id::kUpScale:
      return number > kMaxUpScale ? kJpxBadScale : SetScale(*handle, {.up = number});
    case Id::kCacheInput: return SetCaching(*handle, number != 0);
    case Id::kOutputFn: return StorePointer(options.output, value);
    case Id::kOutputUser: return StorePointer(options.output_user, value);
    case Id::kPauseFn: return StorePointer(options.pause, value);
    case Id::kPauseUser: return StorePointer(options.pause_user, value);
    default:
      if (IsReadOnly(id)) return kJpxReadOnlyProperty;
      return IsUnsupported(id) ? kJpxUnsupportedProperty : kJpxUnknownProperty;
  }
}

// Unlike JpxLib_GetProperty, this takes a codestream component and not an output channel. The
// rectangle is empty on failure.
int32_t JpxLib_GetTileComponentRect(JpxLib_Handle* handle, uint32_t tile, JpxLib_Rect* rect,
                                    int16_t component) {
  if (const int32_t error = JpxLib_CheckHandle(handle)) return error;
  if (!rect) return kJpxNullPointer;
  *rect = {};
  const JpxLib_Codestream& codestream = handle->codestream;
  if (component < 0 || std::cmp_greater_equal(component, codestream.components.size()))
    return kJpxBadComponentIndex;
  // Must come before the cast of `tile` to int below.
  if (tile >= codestream.tiles.size()) return kJpxBadTileIndex;
  const jpx::Area whole = handle->ScaledArea(component);
  const jpx::Area area = handle->options.scale.Apply(
      codestream.components[component].SamplesIn(codestream.TileArea(static_cast<int>(tile))));
  // Counts from the component's own corner at the current scale: if the component begins at 10, a
  // tile from 10 to 138 is reported as 0 to 128.
  const jpx::Range x = area.x.Move(-whole.x.begin);
  const jpx::Range y = area.y.Move(-whole.y.begin);
  *rect = {static_cast<uint32_t>(x.begin), static_cast<uint32_t>(x.end),
           static_cast<uint32_t>(y.begin), static_cast<uint32_t>(y.end)};
  return kJpxOk;
}

int32_t JpxLib_GetResolution(JpxLib_Handle* handle, uint32_t* vertical, uint32_t* horizontal,
                             JpxLib_ResolutionRecord* record, JpxLib_ResolutionUnit unit,
                             JpxLib_ResolutionKind kind) {
  if (const int32_t error = JpxLib_CheckHandle(handle)) return error;
  if (!vertical || !horizontal) return kJpxNullPointer;
  const bool capture = kind == JpxLib_ResolutionKind::kCapture;
  if (!capture && kind != JpxLib_ResolutionKind::kDisplay) return kJpxBadResolutionSelector;
  const JpxLib_ResolutionRecord& stored =
      capture ? handle->info.capture_resolution : handle->info.display_resolution;
  // Filled even when the image defines no resolution or the unit turns out to be wrong.
  if (record) *record = stored;
  // A zero denominator marks a resolution as undefined. Returning early then also keeps
  // ResolutionIn from dividing by zero, and reports 0 for both directions as success.
  const bool defined = stored.vertical.denominator != 0 && stored.horizontal.denominator != 0;
  *vertical = defined ? stored.vertical.numerator : 0;
  *horizontal = defined ? stored.horizontal.numerator : 0;
  if (!defined) return kJpxOk;
  // This test needs kPerInch and kPerMetre to stay the lowest and highest units. When it fails,
  // the outputs keep the plain numerators stored above.
  if (unit < JpxLib_ResolutionUnit::kPerInch || unit > JpxLib_ResolutionUnit::kPerMetre)
    return kJpxBadResolutionUnit;
  *vertical = ResolutionIn(unit, stored.vertical);
  *horizontal = ResolutionIn(unit, stored.horizontal);
  return kJpxOk;
}

// The palette stays the handle's own. An image without one gives a null pointer and kJpxOk.
int32_t JpxLib_GetPalette(JpxLib_Handle* handle, const JpxLib_Palette** palette) {
  if (const int32_t error = JpxLib_CheckHandle(handle)) return error;
  if (!palette) return kJpxNullPointer;
  *palette = handle->info.palette.present() ? &handle->channels.palette : nullptr;
  return kJpxOk;
}

int32_t JpxLib_GetIccProfile(JpxLib_Handle* handle, uint8_t** profile, uint32_t* size) {
  // Cleared before the handle is checked, so that a caller with a bad handle still gets null and
  // 0.
  if (profile) *profile = nullptr;
  if (size) *size = 0;
  if (const int32_t error = JpxLib_CheckHandle(handle)) return error;
  if (!profile || !size) return kJpxNullPointer;
  jpx::ColourSpec& colour = handle->info.colour;
  if (colour.space != JpxLib_ColorSpace::kIcc) return kJpxBadColorSpace;
  // The caller gets a writable pointer, so it is given a second buffer, refilled on each call;
  // what it writes there does not reach `profile`. The buffer is not resized here and must already
  // be as long as the profile.
  std::copy(colour.profile.begin(), colour.profile.end(), colour.callers_profile.begin());
  *profile = colour.callers_profile.data();
  *size = static_cast<uint32_t>(colour.profile.size());
  return kJpxOk;
}

// Lends out the handle's own array; the caller must not free it.
int32_t JpxLib_GetChannelInfo(JpxLib_Handle* handle, const JpxLib_Channel** channels,
                              int32_t* count) {
  if (const int32_t error = JpxLib_CheckHandle(handle)) return error;
  if (!channels || !count) return kJpxNullPointer;
  *channels = handle->channels.channels.data();
  *count = static_cast<int32_t>(handle->channels.channels.size());
  return kJpxOk;
}
