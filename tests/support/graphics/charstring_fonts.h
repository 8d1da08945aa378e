// Small CFF and Type 1 fonts made to order, for the charstring count: their glyphs and
// subroutines are given as charstrings, which are written as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace charstring_fonts {

using Bytes = std::vector<uint8_t>;

// A charstring number in the one- and two-byte forms that both formats share (-1131 to 1131),
// and an operator, escaped ones as 1200 + code.
Bytes Number(int value);
Bytes Op(int op);
Bytes Join(const std::vector<Bytes>& parts);

// Calls of a subroutine by its number as the font stores it (the bias is taken off here for
// Type 2).
Bytes CallLocal(int index, size_t subr_count);
Bytes CallGlobal(int index, size_t subr_count);

struct CffFont {
  std::vector<Bytes> glyphs;  // the first is .notdef; strings of the ISOAdobe charset
  std::vector<Bytes> local_subrs = {};
  std::vector<Bytes> global_subrs = {};
  // A CID-keyed font: the CID of each glyph, the Font DICT of each glyph (0 when not given), and
  // the local subroutines of each Font DICT after the first, which has `local_subrs`.
  std::vector<uint16_t> cids = {};
  std::vector<uint8_t> font_dicts = {};
  std::vector<std::vector<Bytes>> more_local_subrs = {};
};
Bytes BuildCff(const CffFont& font);

// A CFF2 font in an OpenType file, whose charstrings have neither return nor endchar. Each
// glyph has the advance 500.
struct Cff2Font {
  std::vector<Bytes> glyphs;
  std::vector<Bytes> local_subrs = {};
  std::vector<Bytes> global_subrs = {};
  // The regions of each item variation data, which a blend takes deltas for; none is a font
  // without a variation store.
  std::vector<int> region_counts = {};
  int vsindex = 0;  // in the Private DICT
};
Bytes BuildCff2(const Cff2Font& font);

struct Type1Glyph {
  std::string name;
  Bytes charstring;
};

struct Type1Font {
  std::vector<Type1Glyph> glyphs;
  std::vector<Bytes> subrs;
  bool hex = false;  // the part after eexec in hexadecimal
};
Bytes BuildType1(const Type1Font& font);

// Each glyph calls `fanout` subroutines of the first level, each of those `fanout` of the next,
// and so on `levels` deep; the last level draws one line. Answers the charstring bytes that one
// glyph reads, its calls expanded, through `work`.
CffFont FanOutCff(size_t glyphs, int fanout, int levels, uint64_t* work);
Type1Font FanOutType1(size_t glyphs, int fanout, int levels, uint64_t* work);

}  // namespace charstring_fonts
