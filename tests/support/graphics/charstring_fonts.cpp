/*
 * Builds CFF, CFF2 and Type 1 font files in memory from charstrings that the caller writes with
 * Number, Op, Join and the call helpers. The CFF builders size each section first, since the DICTs
 * hold offsets to sections that come after them, and then join the sections in the order the
 * offsets assumed. The Type 1 builder writes text and encrypts it in two layers, charstrings first
 * and then the whole private part. The FanOut functions make font descriptions for those builders
 * whose nested subroutine calls cost far more to run than to store.
 */
#include "tests/support/graphics/charstring_fonts.h"

#include <algorithm>
#include <string_view>

#include "core/numeric.h"
#include "tests/support/graphics/test_font.h"

namespace charstring_fonts {
namespace {

// These five codes mean the same in Type 1 and Type 2 charstrings, so both FanOut functions use
// them.
constexpr int kCallSubr = 10, kReturn = 11, kEndChar = 14, kRLineTo = 5, kRMoveTo = 21;
// The first of these belongs to Type 1 charstrings and the second to Type 2.
constexpr int kHsbw = 13, kCallGSubr = 29;

void Append(Bytes& bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

void Append(Bytes& bytes, std::string_view text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// Highest byte first, as CFF stores its numbers: 258 becomes 0, 0, 1, 2.
void AppendLong(Bytes& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// CFF INDEX with four-byte offsets.
Bytes Index(const std::vector<Bytes>& objects) {
  Bytes bytes = {static_cast<uint8_t>(objects.size() >> 8), static_cast<uint8_t>(objects.size())};
  // An empty INDEX is its count alone, without offset size or offsets.
  if (objects.empty()) return bytes;
  bytes.push_back(4);
  // Offsets count from the byte before the object data, so the first is 1, and one more than the
  // objects is written to mark the end. Objects of 3 and 2 bytes give 1, 4, 6.
  uint32_t offset = 1;
  AppendLong(bytes, offset);
  for (const Bytes& object : objects)
    AppendLong(bytes, offset += static_cast<uint32_t>(object.size()));
  for (const Bytes& object : objects) Append(bytes, object);
  return bytes;
}

// A DICT operand in the five-byte form, so that offsets can be written before they are known.
Bytes LongOperand(uint32_t value) {
  // The prefix 29 announces a four-byte integer. The length stays five whatever the value, so a
  // DICT measured with zeros keeps its size once the real offsets are in.
  Bytes bytes = {29};
  AppendLong(bytes, value);
  return bytes;
}

// Type 2 readers add this to the operand of a call, choosing it by the number of subroutines in
// the INDEX.
int Bias(size_t count) { return count < 1240 ? 107 : count < 33900 ? 1131 : 32768; }

void Encrypt(Bytes& bytes, uint16_t key) {
  for (uint8_t& byte : bytes) {
    byte ^= static_cast<uint8_t>(key >> 8);
    // The next key depends on the encrypted byte, not the plain one, so a reader can follow the
    // key from what it reads. Encrypting two pieces apart would restart the key and differ from
    // encrypting them joined.
    key = static_cast<uint16_t>((byte + key) * 52845u + 22719u);
  }
}

Bytes EncryptCharstring(const Bytes& charstring) {
  // A reader drops these lead bytes after decrypting; their number has to agree with the /lenIV
  // that BuildType1 writes.
  Bytes bytes = {0, 0, 0, 0};  // lenIV
  Append(bytes, charstring);
  Encrypt(bytes, 4330);
  return bytes;
}

void AppendBinary(Bytes& text, const Bytes& binary) {
  // The count covers the four lead bytes too. Exactly one space may follow RD, because the binary
  // data begins right after it.
  Append(text, std::to_string(binary.size()) + " RD ");
  Append(text, binary);
}

}  // namespace

Bytes Number(int value) {
  // One byte from 32 (-107) to 246 (107).
  if (value >= -107 && value <= 107) return {static_cast<uint8_t>(value + 139)};
  // The first byte carries sign and high part, the second the rest. 500 leaves 392, which gives
  // 248 and 136; -500 gives 252 and 136. Beyond 1131 the first byte would run into the negative
  // prefixes, so larger values must not be passed.
  const int magnitude = (value < 0 ? -value : value) - 108;
  return {static_cast<uint8_t>((value < 0 ? 251 : 247) + magnitude / 256),
          static_cast<uint8_t>(magnitude % 256)};
}

Bytes Op(int op) {
  // Escaped operators take two bytes, which counts when DICT sizes are added up: 1236 becomes 12,
  // 36.
  if (op >= 1200) return {12, static_cast<uint8_t>(op - 1200)};
  return {static_cast<uint8_t>(op)};
}

Bytes Join(const std::vector<Bytes>& parts) {
  Bytes bytes;
  for (const Bytes& part : parts) Append(bytes, part);
  return bytes;
}

// `subr_count` has to equal the size of the finished font's local INDEX, or the reader adds
// another bias and reaches another subroutine. Subroutine 0 of 3 is stored as -107. The difference
// must also fit Number's range.
Bytes CallLocal(int index, size_t subr_count) {
  return Join({Number(index - Bias(subr_count)), Op(kCallSubr)});
}

Bytes CallGlobal(int index, size_t subr_count) {
  return Join({Number(index - Bias(subr_count)), Op(kCallGSubr)});
}

namespace {

// Subrs, then defaultWidthX and nominalWidthX; the local subroutines follow it.
Bytes PrivateDict() {
  // Zeros take one byte each, so this part is four bytes long.
  const Bytes widths = Join({Number(0), Op(20), Number(0), Op(21)});
  // The Subrs offset counts from the start of the Private DICT. Its own operand and operator take
  // 6 bytes, and with the widths that makes 10, the size of the whole DICT, so the local INDEX
  // must be placed directly behind it.
  return Join({LongOperand(static_cast<uint32_t>(6 + widths.size())), Op(19), widths});
}

Bytes BuildCidKeyedCff(const CffFont& font) {
  const Bytes header = {1, 0, 4, 4};
  const Bytes names = Index({{'S', 'a', 'm', 'p', 'l', 'e'}});
  // CFF has 391 standard strings, numbered from 0, so these two get the numbers 391 and 392 that
  // the top DICT uses.
  const Bytes strings =
      Index({{'A', 'd', 'o', 'b', 'e'}, {'I', 'd', 'e', 'n', 't', 'i', 't', 'y'}});
  const Bytes global = Index(font.global_subrs);
  // Format 0, a CID for each glyph but the first, whose CID is implied. `cids[0]` is therefore not
  // read, while every later glyph needs an entry.
  Bytes charset = {0};
  for (size_t i = 1; i < font.glyphs.size(); ++i)
    charset.insert(charset.end(), {uint8_t(font.cids[i] >> 8), uint8_t(font.cids[i])});
  Bytes fd_select = {0};
  for (size_t i = 0; i < font.glyphs.size(); ++i)
    fd_select.push_back(i < font.font_dicts.size() ? font.font_dicts[i] : 0);
  const Bytes charstrings = Index(font.glyphs);
  // One list for each Font DICT, in the order that FDSelect numbers them.
  std::vector<std::vector<Bytes>> locals = {font.local_subrs};
  locals.insert(locals.end(), font.more_local_subrs.begin(), font.more_local_subrs.end());

  // ROS, charset, CharStrings, FDArray, FDSelect.
  auto top_dict = [](size_t charset, size_t charstrings, size_t fd_array, size_t fd_select) {
    // ROS comes first because it marks the font as CID-keyed. The operands that vary are all in
    // the long form, so the DICT's length does not depend on the offsets.
    return Join({LongOperand(391), LongOperand(392), Number(0), Op(1230),
                 LongOperand(static_cast<uint32_t>(charset)), Op(15),
                 LongOperand(static_cast<uint32_t>(charstrings)), Op(17),
                 LongOperand(static_cast<uint32_t>(fd_array)), Op(1236),
                 LongOperand(static_cast<uint32_t>(fd_select)), Op(1237)});
  };
  // Measured with zero offsets, since the real ones depend on this very size.
  const size_t top_index_size = Index({top_dict(0, 0, 0, 0)}).size();
  const size_t charset_at =
      header.size() + names.size() + top_index_size + strings.size() + global.size();
  const size_t fd_select_at = charset_at + charset.size();
  const size_t charstrings_at = fd_select_at + fd_select.size();
  const size_t fd_array_at = charstrings_at + charstrings.size();
  // Two long operands and a one-byte operator: 5 + 5 + 1.
  constexpr size_t kFontDictSize = 11;
  // Count, offset size, offsets and DICTs. Two Font DICTs take 2 + 1 + 12 + 22 = 37 bytes. This is
  // worked out beforehand because the Font DICTs hold offsets to what lies behind them.
  const size_t fd_array_size = 2 + 1 + 4 * (locals.size() + 1) + kFontDictSize * locals.size();
  const Bytes private_dict = PrivateDict();
  std::vector<Bytes> font_dicts, tail;
  size_t at = fd_array_at + fd_array_size;
  for (const std::vector<Bytes>& subrs : locals) {
    // The Private operator takes the size first, then the offset from the start of the file.
    font_dicts.push_back(Join({LongOperand(static_cast<uint32_t>(private_dict.size())),
                               LongOperand(static_cast<uint32_t>(at)), Op(18)}));
    const Bytes local = Index(subrs);
    tail.push_back(Join({private_dict, local}));
    // Each Private DICT is followed by its own local INDEX, so the next pair starts after both.
    at += private_dict.size() + local.size();
  }
  // The arguments follow the lambda's order, which is not the order in the file: there FDSelect
  // comes before CharStrings.
  const Bytes top = top_dict(charset_at, charstrings_at, fd_array_at, fd_select_at);
  Bytes bytes = Join({header, names, Index({top}), strings, global, charset, fd_select, charstrings,
                      Index(font_dicts)});
  for (const Bytes& part : tail) Append(bytes, part);
  return bytes;
}

}  // namespace

Bytes BuildCff(const CffFont& font) {
  // Giving any CIDs selects the other layout; without them, `font_dicts` and `more_local_subrs`
  // are ignored.
  if (!font.cids.empty()) return BuildCidKeyedCff(font);
  const Bytes header = {1, 0, 4, 4};
  const Bytes names = Index({{'S', 'a', 'm', 'p', 'l', 'e'}});
  const Bytes strings = Index({});
  const Bytes global = Index(font.global_subrs);
  const Bytes charstrings = Index(font.glyphs);
  const Bytes local = Index(font.local_subrs);
  const Bytes private_dict = PrivateDict();
  // CharStrings with its operator, then the size and offset of the Private DICT with theirs: 17
  // bytes.
  constexpr size_t kTopDictSize = 5 + 1 + 5 + 5 + 1;
  // Count, offset size, two offsets and the single DICT make 28 bytes. Changing what `top` holds
  // means changing this sum, or every later offset is wrong.
  const size_t top_index_size = 2 + 1 + 8 + kTopDictSize;
  const size_t charstrings_at =
      header.size() + names.size() + top_index_size + strings.size() + global.size();
  const size_t private_at = charstrings_at + charstrings.size();
  const Bytes top = Join({LongOperand(static_cast<uint32_t>(charstrings_at)), Op(17),
                          LongOperand(static_cast<uint32_t>(private_dict.size())),
                          LongOperand(static_cast<uint32_t>(private_at)), Op(18)});
  // The offsets above are sums over exactly this order.
  return Join({header, names, Index({top}), strings, global, charstrings, private_dict, local});
}

namespace {

// CFF2 INDEX: a 32-bit count, then four-byte offsets.
Bytes Index2(const std::vector<Bytes>& objects) {
  Bytes bytes;
  AppendLong(bytes, static_cast<uint32_t>(objects.size()));
  if (objects.empty()) return bytes;
  const Bytes index = Index(objects);
  bytes.insert(bytes.end(), index.begin() + 2, index.end());  // after the CFF form's count
  return bytes;
}

// An item variation store of one axis whose data each take `region_counts` regions, after its
// 16-bit length.
Bytes VariationStore(const std::vector<int>& region_counts) {
  // The data share one region list, so it needs as many regions as the largest of them uses.
  int regions = 0;
  for (const int count : region_counts) regions = std::max(regions, count);
  Bytes list = {0, 1, static_cast<uint8_t>(regions >> 8), static_cast<uint8_t>(regions)};
  // Start 0, peak 1 and end 1 in 2.14 fixed point, so each region has full effect at the end of
  // the axis.
  for (int i = 0; i < regions; ++i) Append(list, {0, 0, 0x40, 0, 0x40, 0});
  Bytes data;
  std::vector<uint32_t> offsets;
  // Format, offset of the region list, number of data, and a four-byte offset for each. For counts
  // {1, 2} the header is 16 bytes and the list 16, so the data start at 32 and 40.
  const size_t header = 2 + 4 + 2 + 4 * region_counts.size();
  for (const int count : region_counts) {
    offsets.push_back(static_cast<uint32_t>(header + list.size() + data.size()));
    // No items and no word deltas: charstrings carry their own deltas, and a blend needs just the
    // region indices that follow.
    Append(data, {0, 0, 0, 0, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)});
    for (int i = 0; i < count; ++i) Append(data, {static_cast<uint8_t>(i >> 8), uint8_t(i)});
  }
  Bytes store = {0, 1};
  AppendLong(store, static_cast<uint32_t>(header));
  Append(store, {static_cast<uint8_t>(region_counts.size() >> 8),
                 static_cast<uint8_t>(region_counts.size())});
  for (const uint32_t offset : offsets) AppendLong(store, offset);
  Append(store, list);
  Append(store, data);
  // The length leaves out its own two bytes, while the offsets inside count from the byte after
  // it.
  Bytes bytes = {static_cast<uint8_t>(store.size() >> 8), static_cast<uint8_t>(store.size())};
  Append(bytes, store);
  return bytes;
}

}  // namespace

Bytes BuildCff2(const Cff2Font& font) {
  constexpr int kVstore = 24, kVsindex = 22, kFdArray = 1236;
  constexpr uint8_t kHeaderSize = 5;
  // Top DICT: CharStrings, FDArray (an escaped operator) and the variation store, with offsets of
  // five bytes each.
  const bool varied = !font.region_counts.empty();
  // Without a store, 6 bytes for CharStrings and 7 for FDArray with its escaped operator; the
  // store adds 6. The real DICT below must match.
  const size_t top_size = varied ? 19 : 13;
  const Bytes global = Index2(font.global_subrs);
  const Bytes charstrings = Index2(font.glyphs);
  const Bytes store = varied ? VariationStore(font.region_counts) : Bytes();
  const size_t store_at = kHeaderSize + top_size + global.size();
  const size_t charstrings_at = store_at + store.size();
  const size_t fd_array_at = charstrings_at + charstrings.size();
  // The offset 8 assumes that `vsindex` takes one byte, so it must be at most 107; the local INDEX
  // then starts right behind the DICT.
  const Bytes private_dict = Join({LongOperand(6 + 2), Op(19), Number(font.vsindex), Op(kVsindex)});
  const Bytes local = Index2(font.local_subrs);
  // Measured with a blank of the same 11 bytes as the Font DICT below, which itself needs this
  // size for its offset.
  const size_t fd_array_size = Index2({Bytes(11)}).size();
  const Bytes font_dict =
      Join({LongOperand(static_cast<uint32_t>(private_dict.size())),
            LongOperand(static_cast<uint32_t>(fd_array_at + fd_array_size)), Op(18)});
  Bytes top = Join({LongOperand(static_cast<uint32_t>(charstrings_at)), Op(17),
                    LongOperand(static_cast<uint32_t>(fd_array_at)), Op(kFdArray)});
  if (varied) top = Join({top, LongOperand(static_cast<uint32_t>(store_at)), Op(kVstore)});
  // CFF2 keeps its single top DICT outside any INDEX, so the header ends with the DICT's length in
  // 16 bits.
  const Bytes header = {2, 0, kHeaderSize, 0, static_cast<uint8_t>(top.size())};
  const Bytes cff2 =
      Join({header, top, global, store, charstrings, Index2({font_dict}), private_dict, local});

  test_font::Font sfnt;
  sfnt.glyphs.assign(font.glyphs.size(), test_font::Glyph{});
  // Maps the letter to glyph 1, or to glyph 0 when that is the sole glyph. The size is a divisor,
  // so there must be at least one glyph.
  sfnt.charmaps = {{3, 1, {{'A', 1 % static_cast<int>(font.glyphs.size())}}}};
  test_font::Tables tables = sfnt.BuildTables();
  // The outlines must come from CFF2 alone; Assemble picks the file's signature by finding that
  // table.
  tables.erase(FourCC("glyf"));
  tables.erase(FourCC("loca"));
  tables[FourCC("CFF2")] = cff2;
  return test_font::Assemble(tables);
}

Bytes BuildType1(const Type1Font& font) {
  Bytes text;
  Append(text,
         "%!PS-AdobeFont-1.0: Sample 001.000\n11 dict begin\n/FontName /Sample def\n"
         "/PaintType 0 def\n/FontType 1 def\n/FontMatrix [0.001 0 0 0.001 0 0] readonly def\n"
         "/Encoding StandardEncoding def\n/FontBBox {0 0 1000 1000} readonly def\n"
         "currentdict end\ncurrentfile eexec\n");
  // Lead bytes that a reader drops. The first one encrypts to 0xD9, which is no hexadecimal digit,
  // so the binary form can be told from the hexadecimal one.
  Bytes secret = {0, 0, 0, 0};
  Append(secret,
         "dup /Private 8 dict dup begin\n/RD{string currentfile exch readstring pop}executeonly "
         "def\n/ND{noaccess def}executeonly def\n/NP{noaccess put}executeonly def\n"
         "/lenIV 4 def\n/MinFeature{16 16} def\n/password 5839 def\n");
  Append(secret, "/Subrs " + std::to_string(font.subrs.size()) + " array\n");
  for (size_t i = 0; i < font.subrs.size(); ++i) {
    Append(secret, "dup " + std::to_string(i) + " ");
    AppendBinary(secret, EncryptCharstring(font.subrs[i]));
    Append(secret, " NP\n");
  }
  Append(secret,
         "ND\n2 index /CharStrings " + std::to_string(font.glyphs.size()) + " dict dup begin\n");
  for (const Type1Glyph& glyph : font.glyphs) {
    Append(secret, "/" + glyph.name + " ");
    AppendBinary(secret, EncryptCharstring(glyph.charstring));
    Append(secret, " ND\n");
  }
  Append(secret,
         "end\nend\nreadonly put\nnoaccess put\ndup/FontName get exch definefont pop\n"
         "mark currentfile closefile\n");
  // Runs once over the complete private part, as the key passes from byte to byte. The charstrings
  // inside are thereby encrypted a second time.
  Encrypt(secret, 55665);
  if (font.hex) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < secret.size(); ++i) {
      text.push_back(static_cast<uint8_t>(kDigits[secret[i] >> 4]));
      text.push_back(static_cast<uint8_t>(kDigits[secret[i] & 15]));
      // Breaks the line after 64 digits, which is 32 bytes.
      if (i % 32 == 31) text.push_back('\n');
    }
  } else {
    Append(text, secret);
  }
  Append(text, "\n");
  // The 512 zeros that end a Type 1 font, before the operator that clears the mark.
  for (int line = 0; line < 8; ++line) Append(text, std::string(64, '0') + "\n");
  Append(text, "cleartomark\n");
  return text;
}

// Storage grows with `fanout * levels`, the bytes read with `fanout` to the power of `levels`. At
// least one level is needed. All glyphs, the first included, are the same, so the total for the
// font is `*work` times `glyphs`.
CffFont FanOutCff(size_t glyphs, int fanout, int levels, uint64_t* work) {
  CffFont font;
  const auto count = static_cast<size_t>(levels);
  for (int level = 0; level + 1 < levels; ++level) {
    Bytes subr;
    for (int i = 0; i < fanout; ++i) Append(subr, CallLocal(level + 1, count));
    Append(subr, Op(kReturn));
    font.local_subrs.push_back(subr);
  }
  font.local_subrs.push_back(Join({Number(0), Number(10), Op(kRLineTo), Op(kReturn)}));
  Bytes glyph = Join({Number(0), Number(0), Op(kRMoveTo)});
  for (int i = 0; i < fanout; ++i) Append(glyph, CallLocal(0, count));
  Append(glyph, Op(kEndChar));
  font.glyphs.assign(glyphs, glyph);

  // Works upwards from the last level: a subroutine costs its own bytes plus `fanout` times the
  // cost of one below. With fanout 2 and 2 levels: 4, then 5 + 2 * 4 = 13, and the glyph makes 8 +
  // 2 * 13 = 34.
  uint64_t below = font.local_subrs.back().size();
  for (int level = levels - 2; level >= 0; --level)
    below = font.local_subrs[static_cast<size_t>(level)].size() + fanout * below;
  *work = glyph.size() + fanout * below;
  return font;
}

Type1Font FanOutType1(size_t glyphs, int fanout, int levels, uint64_t* work) {
  Type1Font font;
  for (int level = 0; level + 1 < levels; ++level) {
    Bytes subr;
    // Type 1 has no bias, so the subroutine's number is written as it is.
    for (int i = 0; i < fanout; ++i) Append(subr, Join({Number(level + 1), Op(kCallSubr)}));
    Append(subr, Op(kReturn));
    font.subrs.push_back(subr);
  }
  font.subrs.push_back(Join({Number(0), Number(10), Op(kRLineTo), Op(kReturn)}));
  Bytes glyph = Join({Number(0), Number(500), Op(kHsbw), Number(0), Number(0), Op(kRMoveTo)});
  for (int i = 0; i < fanout; ++i) Append(glyph, Join({Number(0), Op(kCallSubr)}));
  Append(glyph, Op(kEndChar));
  // This glyph makes no calls, so `*work` holds for the others, from index 1 on.
  font.glyphs.push_back({".notdef", Join({Number(0), Number(500), Op(kHsbw), Op(kEndChar)})});
  for (size_t i = 1; i < glyphs; ++i) font.glyphs.push_back({"g" + std::to_string(i), glyph});

  uint64_t below = font.subrs.back().size();
  for (int level = levels - 2; level >= 0; --level)
    below = font.subrs[static_cast<size_t>(level)].size() + fanout * below;
  *work = glyph.size() + fanout * below;
  return font;
}

}  // namespace charstring_fonts
