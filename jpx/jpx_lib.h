// The JPEG 2000 decoder (ITU-T T.800) for raw codestreams and JP2 and JPX files: plain functions
// over a handle, which gets its memory and its input from callbacks and delivers samples row by
// row.
//
// Every function answers 0, a JpxLib_Error, or the non-zero result of the free or output callback.
// A handle is used by one thread at a time; handles share nothing.
#pragma once

#include <cstdint>

struct JpxLib_Handle;

enum JpxLib_Error : int32_t {
  kJpxOk = 0,
  kJpxOutOfMemory = -1,
  kJpxShortField = -2,
  kJpxBadHandle = -4,
  kJpxNullPointer = -5,
  kJpxBadComponentCount = -6,
  kJpxBadComponentIndex = -7,
  kJpxBadValue = -8,
  kJpxUnknownProperty = -9,
  kJpxUnequalDepths = -12,
  kJpxBadTileGeometry = -13,
  kJpxBadColorSpace = -14,
  kJpxUnequalSubsampling = -15,
  kJpxBadTileIndex = -16,
  kJpxBadMarker = -19,
  kJpxReadOnlyProperty = -22,
  kJpxUnsupportedProperty = -26,
  kJpxNoReadCallback = -30,
  kJpxUnsupportedFeature = -35,
  kJpxBadScale = -40,
  kJpxBadResolutionUnit = -42,
  kJpxBadResolutionSelector = -43,
  kJpxUnreadable = -50,
  kJpxPaused = -51,
  kJpxBadIccProfile = -56,
  kJpxMappingWithoutPalette = -59,
  kJpxBadMapping = -62,
  kJpxUndefinedColour = -63,
  kJpxEmptyRegion = -67,
  kJpxBadBox = -71,
  kJpxUnknownBrand = -72,
  kJpxBadImageGeometry = -73,
  kJpxIndexOutOfRange = -75,
  kJpxInconsistent = -100,
  kJpxBadResolutionBox = -999,
};

using JpxLib_AllocFn = void* (*)(uint64_t size, void* user);
using JpxLib_FreeFn = int32_t (*)(void* block, void* user);
// Answers the bytes delivered; fewer than `size` means that the data ends there.
using JpxLib_ReadFn = uint32_t (*)(uint8_t* buffer, uint32_t offset, uint32_t size, void* user);
// `row` and `column` are relative to the region. A sample has 1 byte up to a depth of 8, 2 bytes up
// to 16, and else 4. A non-zero result ends the decode with that result.
using JpxLib_OutputFn = int32_t (*)(const uint8_t* samples, uint16_t channel, uint32_t row,
                                    uint32_t column, uint32_t count, void* user);
// Asked before every row that is made. A non-zero result ends the decode with kJpxPaused.
using JpxLib_PauseFn = int32_t (*)(void* user, JpxLib_Handle* handle, int32_t tile,
                                   int32_t component);

enum class JpxLib_PropertyId : uint32_t {
  // Of a channel; sizes are at the current scale.
  kWidth = 1,
  kHeight = 2,
  kDepth = 4,
  kSigned = 5,
  // Of the image.
  kComponents = 3,
  kTileWidth = 6,
  kTileHeight = 7,
  kTiles = 8,
  kFileKind = 9,
  kGridWidth = 10,
  kGridHeight = 11,
  kImageOffsetX = 12,
  kImageOffsetY = 13,
  kTileOffsetX = 14,
  kTileOffsetY = 15,
  kColorSpace = 20,  // a JpxLib_ColorSpace, plus kJpxPaletteOffset with a palette
  // Options.
  kWideSamples = 16,  // 32-bit arithmetic even where 16 bits would do
  kBigEndianOutput = 21,
  kDownScale = 23,     // write-only; a power of two
  kUpScale = 24,       // write-only; a power of two up to 32
  kCacheInput = 25,    // write-only
  kExpandOneBit = 26,  // deliver 1-bit samples as 0 and 255
  kOutputFn = 50,
  kOutputUser = 51,
  kPauseFn = 52,
  kPauseUser = 53,
  // Of a tile.
  kPacketMarkers = 60,  // bit 0: SOP may occur; bit 1: EPH is used
  kProgression = 61,
  kLayers = 62,
  // Of a tile's channel.
  kGuardBits = 70,
  kReversible = 71,
  kLevels = 72,
  kCodeBlockWidth = 73,
  kCodeBlockHeight = 74,
  kCodeBlockStyle = 75,
  kQuantisationStyle = 76,
};

enum class JpxLib_FileKind { kCodestream = 0, kJp2 = 1, kJpx = 2 };

enum class JpxLib_ColorSpace {
  kNone = 0,  // a file without a colour specification
  kGrey = 10,
  kSrgb = 20,
  kSycc = 30,
  kIcc = 40,
  kCmyk = 50,
  kLab = 60,
};
inline constexpr int kJpxPaletteOffset = 1;

// Samples of component 0 at the current scale, counted from its origin; the ends are exclusive.
struct JpxLib_Rect {
  uint32_t x0 = 0;
  uint32_t x1 = 0;
  uint32_t y0 = 0;
  uint32_t y1 = 0;

  bool operator==(const JpxLib_Rect&) const = default;
};

// The arrays have one element per column, in the order of the channels that they give.
struct JpxLib_Palette {
  int32_t entries = 0;
  int32_t columns = 0;
  const uint8_t* depths = nullptr;
  const uint8_t* is_signed = nullptr;
  const int32_t* const* values = nullptr;  // as stored: the sign is not extended
};

struct JpxLib_Channel {
  enum Type : int32_t {
    kColour = 0,
    kOpacity = 1,
    kPremultipliedOpacity = 2,
    kUnspecified = 65535
  };

  int32_t type = kUnspecified;
  int32_t association = 0;  // the colour's number from 1, or 0 for the whole image

  bool IsOpacity() const { return type == kOpacity || type == kPremultipliedOpacity; }
  bool operator==(const JpxLib_Channel&) const = default;
};

struct JpxLib_ResolutionRecord {
  // numerator / denominator * 10^exponent grid points per metre.
  struct Fraction {
    uint16_t numerator = 0;
    uint16_t denominator = 1;
    int8_t exponent = 0;
  };

  Fraction vertical;
  Fraction horizontal;
};

enum class JpxLib_ResolutionUnit { kPerInch = 0, kPerHundredMetres = 1, kPerMetre = 2 };
enum class JpxLib_ResolutionKind { kCapture = 0, kDisplay = 1 };

// Reads the boxes and the main header. A failure leaves `*out` null and nothing allocated.
int32_t JpxLib_StartDecompress(JpxLib_Handle** out, JpxLib_AllocFn alloc, void* alloc_user,
                               JpxLib_FreeFn free, void* free_user, JpxLib_ReadFn read,
                               void* read_user);
int32_t JpxLib_EndDecompress(JpxLib_Handle* handle);

// Tiles are delivered in the order of their indices, each from top to bottom. A region without
// width and height stands for the whole image and is overwritten with it. The handle survives a
// failure.
int32_t JpxLib_DecompressRegion(JpxLib_Handle* handle, JpxLib_Rect* region);
int32_t JpxLib_Decompress(JpxLib_Handle* handle);

int32_t JpxLib_GetProperty(JpxLib_Handle* handle, JpxLib_PropertyId id, uint64_t* value,
                           int32_t tile = 0, int16_t channel = 0);
int32_t JpxLib_SetProperty(JpxLib_Handle* handle, JpxLib_PropertyId id, uint64_t value);

// In the samples of `component`, a codestream component and not a channel, at the current scale.
int32_t JpxLib_GetTileComponentRect(JpxLib_Handle* handle, uint32_t tile, JpxLib_Rect* rect,
                                    int16_t component);

// An unknown resolution, or one too large to express, is 0. `record` may be null.
int32_t JpxLib_GetResolution(JpxLib_Handle* handle, uint32_t* vertical, uint32_t* horizontal,
                             JpxLib_ResolutionRecord* record, JpxLib_ResolutionUnit unit,
                             JpxLib_ResolutionKind kind);

// What these three hand out belongs to the handle. The palette is null when there is none; the
// profile is a copy that the caller may alter and that every call makes afresh.
int32_t JpxLib_GetPalette(JpxLib_Handle* handle, const JpxLib_Palette** palette);
int32_t JpxLib_GetIccProfile(JpxLib_Handle* handle, uint8_t** profile, uint32_t* size);
int32_t JpxLib_GetChannelInfo(JpxLib_Handle* handle, const JpxLib_Channel** channels,
                              int32_t* count);

// `restricted`: a monochrome or three-component matrix input profile (T.800 I.3.2).
int32_t JpxLib_IsUsableIccProfile(const uint8_t* profile, int32_t size, int32_t* usable,
                                  int32_t* restricted, uint32_t* channels);
