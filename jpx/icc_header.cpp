/*
 * Checks the fixed header of an ICC profile and derives its channel count from its colour space
 * signature. For input profiles with one or three channels it also searches the tag table, to tell
 * whether the profile is of the restricted kind. JpxLib_IsUsableIccProfile wraps this parser for
 * callers with a plain pointer and adds a verdict on usability.
 */
#include "jpx/icc_header.h"

#include <algorithm>
#include <initializer_list>

#include "core/byte_reader.h"
#include "jpx/jpx_lib.h"

namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kTagEntrySize = 12;

// Offsets in the header (ICC.1 7.2).
constexpr size_t kSizeField = 0;
constexpr size_t kClassField = 12;
constexpr size_t kColourSpaceField = 16;
constexpr size_t kConnectionSpaceField = 20;
constexpr size_t kSignatureField = 36;

bool IsOneOf(uint32_t signature, std::initializer_list<uint32_t> signatures) {
  return std::find(signatures.begin(), signatures.end(), signature) != signatures.end();
}

// 0 for an unknown colour space.
uint32_t ChannelsOf(uint32_t space) {
  if (space == FourCC("GRAY")) return 1;
  if (space == FourCC("CMYK")) return 4;
  if (IsOneOf(space,
              {FourCC("RGB "), FourCC("Lab "), FourCC("XYZ "), FourCC("YCbr"), FourCC("Luv "),
               FourCC("Yxy "), FourCC("HSV "), FourCC("HLS "), FourCC("CMY ")})) {
    return 3;
  }
  // "2CLR" to "FCLR" begin with the count as a hexadecimal digit.
  if (space << 8 != FourCC("nCLR") << 8) return 0;
  // 'B' gives 11 channels. '0' and '1' pass neither test and give 0, as an unknown space does.
  const uint32_t digit = space >> 24;
  if (digit >= '2' && digit <= '9') return digit - '0';
  return digit >= 'A' && digit <= 'F' ? digit - 'A' + 10 : 0;
}

bool HasTags(std::span<const uint8_t> table, std::initializer_list<uint32_t> signatures) {
  return std::all_of(signatures.begin(), signatures.end(), [table](uint32_t signature) {
    // The table must be a whole number of entries, as the caller ensures, so that each load stays
    // inside it. An empty table has none of the tags.
    for (size_t at = 0; at < table.size(); at += kTagEntrySize) {
      if (LoadBE<uint32_t>(&table[at]) == signature) return true;
    }
    return false;
  });
}

}  // namespace

int32_t JpxLib_ParseIccHeader(std::span<const uint8_t> profile, jpx::IccHeader& header) {
  // Resetting first means that a failure leaves the defaults, with 0 channels.
  header = {};
  ByteReader in(profile);
  // The skip proves that 128 bytes exist, which the loads by offset rely on, and leaves the reader
  // at the tag count.
  if (!in.Skip(kHeaderSize)) return kJpxBadIccProfile;
  const auto field = [profile](size_t offset) { return LoadBE<uint32_t>(&profile[offset]); };
  const uint32_t channels = ChannelsOf(field(kColourSpaceField));
  // The stated size may be less than the data given, but not more.
  if (field(kSizeField) > profile.size() || channels == 0 ||
      field(kSignatureField) != FourCC("acsp") ||
      !IsOneOf(field(kConnectionSpaceField), {FourCC("XYZ "), FourCC("Lab ")})) {
    return kJpxBadIccProfile;
  }
  // Other profiles skip the tag table altogether and stay unrestricted.
  if ((channels == 1 || channels == 3) && field(kClassField) == FourCC("scnr") &&
      field(kConnectionSpaceField) == FourCC("XYZ ")) {
    const std::optional<uint32_t> count = in.U32BE();
    // A count that promises more entries than there are bytes makes the profile bad.
    const auto tags = count ? in.Bytes(*count * kTagEntrySize) : std::nullopt;
    if (!tags) return kJpxBadIccProfile;
    header.restricted = channels == 1
                            ? HasTags(*tags, {FourCC("kTRC")})
                            : HasTags(*tags, {FourCC("rTRC"), FourCC("gTRC"), FourCC("bTRC"),
                                              FourCC("rXYZ"), FourCC("gXYZ"), FourCC("bXYZ")});
  }
  header.colour_space = field(kColourSpaceField);
  header.channels = channels;
  return kJpxOk;
}

int32_t JpxLib_IsUsableIccProfile(const uint8_t* profile, int32_t size, int32_t* usable,
                                  int32_t* restricted, uint32_t* channels) {
  if (!profile || !usable || !restricted || !channels) return kJpxNullPointer;
  jpx::IccHeader header;
  // A negative size is treated as 0 and so fails as too short. The outputs are written even on
  // failure, and are then all 0. A valid CMYK profile returns kJpxOk with 4 channels but is not
  // usable.
  const int32_t result =
      JpxLib_ParseIccHeader({profile, static_cast<size_t>(std::max(size, 0))}, header);
  *usable = header.restricted ||
            IsOneOf(header.colour_space, {FourCC("GRAY"), FourCC("RGB "), FourCC("YCbr")});
  *restricted = header.restricted;
  *channels = header.channels;
  return result;
}
