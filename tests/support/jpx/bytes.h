// Builders of marker segments, boxes and whole files for JPEG 2000 fixtures.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace jpx_test {

using Bytes = std::vector<uint8_t>;

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

inline void Append(Bytes& bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// Each value as `size` bytes, most significant first.
template <typename... Values>
Bytes BigEndian(int size, Values... values) {
  Bytes bytes;
  for (const uint64_t value : {static_cast<uint64_t>(values)...}) {
    for (int i = size - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(value >> 8 * i));
  }
  return bytes;
}
Bytes U8(auto... values) { return BigEndian(1, values...); }
Bytes U16(auto... values) { return BigEndian(2, values...); }
Bytes U32(auto... values) { return BigEndian(4, values...); }

inline Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

inline Bytes Segment(uint16_t marker, const Bytes& body) {
  return Join({U16(marker, body.size() + 2), body});
}

inline Bytes Box(std::string_view type, const Bytes& body) {
  return Join({U32(body.size() + 8), Text(type), body});
}

inline Bytes EnumeratedColour(uint32_t code, int precedence = 0) {
  return Box("colr", Join({U8(1, precedence, 0), U32(code)}));
}

inline Bytes IccColour(const Bytes& profile, int precedence = 0) {
  return Box("colr", Join({U8(2, precedence, 0), profile}));
}

// A header and a table of empty tags, which is all that the decoder looks at.
inline Bytes IccProfile(std::string_view space, std::string_view device_class = "mntr",
                        std::initializer_list<std::string_view> tags = {}) {
  Bytes profile = Join({Bytes(12), Text(device_class), Text(space), Text("XYZ "), Bytes(12),
                        Text("acsp"), Bytes(88), U32(tags.size())});
  for (const std::string_view tag : tags) Append(profile, Join({Text(tag), Bytes(8)}));
  return profile;
}

// `header` goes into the header box behind the image header, `others` behind that box.
inline Bytes Jp2File(const Bytes& codestream, const Bytes& header, const Bytes& others = {}) {
  const Bytes components(codestream.begin() + 40, codestream.begin() + 42);
  return Join({Box("jP  ", U32(0x0D0A870A)),
               Box("ftyp", Join({Text("jp2 "), U32(0), Text("jp2 ")})),
               Box("jp2h", Join({Box("ihdr", Join({U32(0, 0), components, U32(0)})), header})),
               others, Box("jp2c", codestream)});
}

}  // namespace jpx_test
