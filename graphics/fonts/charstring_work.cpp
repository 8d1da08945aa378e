/*
 * Estimates the work a font engine does to run a font's glyph programs, so that costly glyphs and
 * fonts can be told from the rest. MeasureCharstrings chooses a reader by format; the CFF, CFF2
 * and Type 1 readers parse the font, run each glyph through a counter under a scan budget, and let
 * TotalWork add seac components and sum the font. TrueType glyphs are measured from their records
 * instead, and admitted cheapest first. A reader that fails or exhausts its budget returns a
 * result marked beyond_reach, which TooCostly reports whatever the other figures are.
 */
#include "graphics/fonts/charstring_work.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/byte_reader.h"
#include "graphics/fonts/glyf_work.h"
#include "graphics/fonts/type1_counter.h"
#include "graphics/fonts/type2_counter.h"

namespace fonts {
namespace {

using namespace charstrings;

// CFF standard strings 1 to 149, which are also the glyphs of the standard encoding.
constexpr std::string_view kStandardNames[] = {"space",
                                               "exclam",
                                               "quotedbl",
                                               "numbersign",
                                               "dollar",
                                               "percent",
                                               "ampersand",
                                               "quoteright",
                                               "parenleft",
                                               "parenright",
                                               "asterisk",
                                               "plus",
                                               "comma",
                                               "hyphen",
                                               "period",
                                               "slash",
                                               "zero",
                                               "one",
                                               "two",
                                               "three",
                                               "four",
                                               "five",
                                               "six",
                                               "seven",
                                               "eight",
                                               "nine",
                                               "colon",
                                               "semicolon",
                                               "less",
                                               "equal",
                                               "greater",
                                               "question",
                                               "at",
                                               "A",
                                               "B",
                                               "C",
                                               "D",
                                               "E",
                                               "F",
                                               "G",
                                               "H",
                                               "I",
                                               "J",
                                               "K",
                                               "L",
                                               "M",
                                               "N",
                                               "O",
                                               "P",
                                               "Q",
                                               "R",
                                               "S",
                                               "T",
                                               "U",
                                               "V",
                                               "W",
                                               "X",
                                               "Y",
                                               "Z",
                                               "bracketleft",
                                               "backslash",
                                               "bracketright",
                                               "asciicircum",
                                               "underscore",
                                               "quoteleft",
                                               "a",
                                               "b",
                                               "c",
                                               "d",
                                               "e",
                                               "f",
                                               "g",
                                               "h",
                                               "i",
                                               "j",
                                               "k",
                                               "l",
                                               "m",
                                               "n",
                                               "o",
                                               "p",
                                               "q",
                                               "r",
                                               "s",
                                               "t",
                                               "u",
                                               "v",
                                               "w",
                                               "x",
                                               "y",
                                               "z",
                                               "braceleft",
                                               "bar",
                                               "braceright",
                                               "asciitilde",
                                               "exclamdown",
                                               "cent",
                                               "sterling",
                                               "fraction",
                                               "yen",
                                               "florin",
                                               "section",
                                               "currency",
                                               "quotesingle",
                                               "quotedblleft",
                                               "guillemotleft",
                                               "guilsinglleft",
                                               "guilsinglright",
                                               "fi",
                                               "fl",
                                               "endash",
                                               "dagger",
                                               "daggerdbl",
                                               "periodcentered",
                                               "paragraph",
                                               "bullet",
                                               "quotesinglbase",
                                               "quotedblbase",
                                               "quotedblright",
                                               "guillemotright",
                                               "ellipsis",
                                               "perthousand",
                                               "questiondown",
                                               "grave",
                                               "acute",
                                               "circumflex",
                                               "tilde",
                                               "macron",
                                               "breve",
                                               "dotaccent",
                                               "dieresis",
                                               "ring",
                                               "cedilla",
                                               "hungarumlaut",
                                               "ogonek",
                                               "caron",
                                               "emdash",
                                               "AE",
                                               "ordfeminine",
                                               "Lslash",
                                               "Oslash",
                                               "OE",
                                               "ordmasculine",
                                               "ae",
                                               "dotlessi",
                                               "lslash",
                                               "oslash",
                                               "oe",
                                               "germandbls"};

// The codes of the standard encoding above 126, in the order of their strings.
constexpr uint8_t kStandardUpperCodes[] = {
    161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 177, 178, 179,
    180, 182, 183, 184, 185, 186, 187, 188, 189, 191, 193, 194, 195, 196, 197, 198, 199, 200,
    202, 203, 205, 206, 207, 208, 225, 227, 232, 233, 234, 235, 241, 245, 248, 249, 250, 251};
// The 95 codes from 32 to 126 and the 54 upper codes must account for all 149 names, or the string
// numbers computed below would name the wrong glyph.
static_assert(95 + std::size(kStandardUpperCodes) == std::size(kStandardNames));

// The string of a code in the standard encoding; 0 (.notdef) for a code it leaves out.
int32_t StandardEncodingSid(int64_t code) {
  // Codes in this range follow the strings without a gap: 32 gives 1 (space) and 65 gives 34 (A).
  if (code >= 32 && code <= 126) return static_cast<int32_t>(code - 31);
  // The position in the table is the offset from string 96: 161 gives 96 (exclamdown) and 251, at
  // index 53, gives 149 (germandbls). Code 176 is not listed and gives 0.
  const auto* found = std::ranges::find(kStandardUpperCodes, code);
  if (found == std::end(kStandardUpperCodes)) return 0;
  return static_cast<int32_t>(96 + (found - std::begin(kStandardUpperCodes)));
}
// Glyph work from each glyph's own run and its seac components, which are found by standard
// code: `component` answers the work of a code's glyph, or nothing when it cannot tell.
template <typename Lookup>
bool TotalWork(CharstringWork& work, std::span<const Run> runs, Lookup&& component) {
  uint64_t largest_base = 0;
  for (const Run& run : runs) largest_base = std::max(largest_base, run.work);
  HeapArray<uint64_t> by_code;
  if (!by_code.Allocate(256)) return false;
  // kUnbounded marks a code not looked up yet. Otherwise the lookup, which may search all glyphs,
  // runs once per code however many glyphs use it. A component whose work really is unbounded is
  // simply looked up again, with the same answer.
  std::ranges::fill(by_code, kUnbounded);
  auto component_work = [&](int32_t code) {
    // Codes outside the encoding cost nothing, except kUnknownSeac, which says that there are
    // components but not which ones.
    if (code < 0 || code > 255) return code == kUnknownSeac ? largest_base : 0;
    uint64_t& known = by_code[static_cast<size_t>(code)];
    if (known == kUnbounded) known = component(code).value_or(largest_base);
    return known;
  };
  for (size_t glyph = 0; glyph < runs.size(); ++glyph) {
    const Run& run = runs[glyph];
    uint64_t total = run.work;
    // Only a glyph that reached endchar gets its components; one that stopped early never draws
    // them. What is added is each component's own run, so a seac inside a component is not
    // followed. A run of 100 with a base of 40 and an accent of 10 totals 150.
    if (run.ending == Ending::kEnded && run.base != kNoSeac)
      total = Add(total, Add(component_work(run.base), component_work(run.accent)));
    // The caller must have allocated glyph_work with one entry per run; this function only writes
    // into it.
    work.glyph_work[glyph] = total;
    // A glyph past its own bound is never run, so it costs the font nothing.
    if (total <= kGlyphWorkLimit) work.font_work = Add(work.font_work, total);
    // Glyphs past the limit still count here, though the font's sum leaves them out.
    work.largest_glyph_work = std::max(work.largest_glyph_work, total);
  }
  return true;
}

uint64_t FontAllowance(std::span<const uint8_t> font) {
  // The floor leaves even a tiny font a usable allowance, and above it the allowance grows with
  // the file size.
  return Add(kFontWorkFloor, font.size() * kFontWorkPerByte);
}

// A font of the kind that the count cannot read, or that passes its budget.
std::optional<CharstringWork> Refused(CharstringWork& work) {
  // The result is moved out of the caller's object, which must not be read afterwards. The format
  // and any scan_work recorded so far go with it.
  work.beyond_reach = true;
  return std::move(work);
}

// Runs each glyph under the subroutines of its Font DICT; false when the count passes its budget.
bool RunGlyphs(Type2Counter& counter, const Charstrings& glyphs, std::span<const CffSubrs> fonts,
               std::span<const uint8_t> fd_of_glyph, CharstringWork& work, HeapArray<Run>& runs) {
  // Expects fd_of_glyph to hold an entry for each glyph. A false return means either a failed
  // allocation or a spent budget, and callers refuse the font in both cases.
  if (!runs.Allocate(glyphs.size())) return false;
  for (size_t glyph = 0; glyph < glyphs.size(); ++glyph) {
    const uint8_t fd = fd_of_glyph[glyph];
    // A glyph that names a Font DICT the font does not have is given unbounded work, so it is
    // priced out by itself while the other glyphs are still counted.
    runs[glyph] = fd < fonts.size() ? counter.RunGlyph(glyphs[glyph], fonts[fd], fd)
                                    : Run{.work = kUnbounded, .ending = Ending::kStopped};
    // Recorded before the budget check, so that a refused font also reports how much scanning it
    // took.
    work.scan_work = counter.spent();
    if (counter.over_budget()) return false;
  }
  return true;
}

std::optional<CharstringWork> MeasureCff(std::span<const uint8_t> cff, uint64_t budget) {
  CharstringWork work;
  work.format = CharstringFormat::kCff;
  auto refuse = [&] { return Refused(work); };
  ByteReader in(cff);
  // The third header byte is the header's own length. Seeking by it, not by a fixed size, keeps
  // the reader right for a header with extra bytes.
  const auto header_size = in.BytesAt(2, 1);
  Charstrings names, top_dicts, strings, global;
  // The four INDEXes lie one after another, and the end of one is known only by reading it. Names
  // and strings are therefore read just to reach the global subroutines, and the order of these
  // calls must not change.
  if (!header_size || !in.Seek((*header_size)[0]) || !ReadIndex(in, names) ||
      !ReadIndex(in, top_dicts) || top_dicts.empty() || !ReadIndex(in, strings) ||
      !ReadIndex(in, global)) {
    return refuse();
  }
  TopDict top;
  Charstrings glyphs;
  ByteReader at(cff);
  // Only the first Top DICT is measured. A negative offset has to be turned away before the cast
  // to size_t, which would make it a huge position.
  if (!ReadTopDict(top_dicts[0], top) || top.charstring_type != 2 || top.charstrings < 0 ||
      !at.Seek(static_cast<size_t>(top.charstrings)) || !ReadIndex(at, glyphs)) {
    return refuse();
  }
  HeapArray<int32_t> charset;
  // The charset gives each glyph's string number, or its CID in a CID-keyed font. It serves twice
  // below: for the engine index and for finding seac components.
  if (!ReadCharset(cff, top.charset, glyphs.size(), charset) ||
      !work.glyph_work.Allocate(glyphs.size()) || !work.engine_index.Allocate(glyphs.size())) {
    return refuse();
  }

  // The local subroutines of each Font DICT, and which one each glyph takes.
  HeapArray<CffSubrs> fonts;
  // Holds indexes into fonts. They are bytes, which is why more than 256 Font DICTs are refused
  // below.
  HeapArray<uint8_t> fd_of_glyph;
  if (top.cid_keyed) {
    Charstrings font_dicts;
    ByteReader fd_array(cff);
    if (top.fd_array < 0 || !fd_array.Seek(static_cast<size_t>(top.fd_array)) ||
        !ReadIndex(fd_array, font_dicts) || font_dicts.empty() || font_dicts.size() > 256 ||
        !ReadFdSelect(cff, top.fd_select, glyphs.size(), fd_of_glyph) ||
        !fonts.Allocate(font_dicts.size())) {
      return refuse();
    }
    // Every Font DICT brings its own Private DICT and so its own local subroutines, while the
    // global ones are the same for all. One unreadable Font DICT refuses the whole font.
    for (size_t i = 0; i < font_dicts.size(); ++i) {
      fonts[i].global = global;
      TopDict font_dict;
      if (!ReadTopDict(font_dicts[i], font_dict) ||
          !ReadPrivateSubrs(cff, font_dict.private_size, font_dict.private_offset,
                            fonts[i].local)) {
        return refuse();
      }
    }
  } else {
    // A font that is not CID-keyed has a single set of subroutines, at index 0. Nothing fills
    // fd_of_glyph after this, so the branch depends on Allocate leaving its elements zero.
    if (!fonts.Allocate(1) ||
        !ReadPrivateSubrs(cff, top.private_size, top.private_offset, fonts[0].local) ||
        !fd_of_glyph.Allocate(glyphs.size())) {
      return refuse();
    }
    fonts[0].global = global;
  }

  // One counter serves all glyphs, so the budget bounds the font as a whole and not each glyph.
  Type2Counter counter(budget);
  HeapArray<Run> runs;
  if (!RunGlyphs(counter, glyphs, fonts, fd_of_glyph, work, runs)) return refuse();
  for (size_t glyph = 0; glyph < glyphs.size(); ++glyph) {
    // CID-keyed glyphs are addressed by CID: if glyph 5 has charset entry 1200, its index is 1200.
    // A negative entry becomes 0 instead of a huge unsigned number.
    work.engine_index[glyph] = top.cid_keyed ? static_cast<uint32_t>(std::max(charset[glyph], 0))
                                             : static_cast<uint32_t>(glyph);
  }
  // A seac component is found by the string of its standard code; CID-keyed fonts have none.
  const bool totalled = TotalWork(work, runs, [&](int32_t code) -> std::optional<uint64_t> {
    if (top.cid_keyed) return 0;
    // The expert charsets are not searched here. An empty answer makes TotalWork charge the
    // dearest run instead.
    if (top.charset == 1 || top.charset == 2) return std::nullopt;  // expert charsets
    const int32_t sid = StandardEncodingSid(code);
    // The position of the string in the charset is the glyph's index, and so the index of its run.
    // Code 65 asks for string 34, and if glyph 34 carries it, the answer is runs[34].work. A
    // string that no glyph carries costs 0.
    const auto* found = std::ranges::find(charset, sid);
    return found == charset.end() ? 0 : runs[static_cast<size_t>(found - charset.begin())].work;
  });
  if (!totalled) return refuse();
  return work;
}
// CFF2 (OpenType): a header that gives the Top DICT's length, INDEXes with 32-bit counts, every
// glyph under a Font DICT, and charstrings that blend their operands, without seac.
std::optional<CharstringWork> MeasureCff2(std::span<const uint8_t> cff2, uint64_t budget) {
  CharstringWork work;
  work.format = CharstringFormat::kCff2;
  auto refuse = [&] { return Refused(work); };
  ByteReader in(cff2);
  uint8_t major = 0, minor = 0, header_size = 0;
  uint16_t top_size = 0;
  // The major version is checked before any offset is used, since a version 1 header has other
  // fields in these places.
  if (!in.ReadBE(major, minor, header_size, top_size) || major != 2) return refuse();
  // The Top DICT follows the header directly, without an INDEX around it, and the global
  // subroutines follow the Top DICT. With a header of 5 bytes and a length of 20, it takes bytes 5
  // to 24 and the INDEX starts at 25.
  const auto top_dict = in.BytesAt(header_size, top_size);
  TopDict top;
  Charstrings global, glyphs, font_dicts;
  if (!top_dict || !in.Seek(size_t{header_size} + top_size) || !ReadIndex(in, global, true) ||
      !ReadTopDict(*top_dict, top, true) || top.charstrings < 0 || top.fd_array < 0) {
    return refuse();
  }
  ByteReader at(cff2), fd_array(cff2);
  // The number of operands that a blend consumes depends on how many variation regions apply, so
  // the counter needs these counts to keep track of the stack.
  HeapArray<uint16_t> region_counts;
  HeapArray<CffSubrs> fonts;
  HeapArray<uint8_t> fd_of_glyph;
  if (!at.Seek(static_cast<size_t>(top.charstrings)) || !ReadIndex(at, glyphs, true) ||
      !fd_array.Seek(static_cast<size_t>(top.fd_array)) || !ReadIndex(fd_array, font_dicts, true) ||
      font_dicts.empty() || font_dicts.size() > 256 || !fonts.Allocate(font_dicts.size()) ||
      !ReadRegionCounts(cff2, top.vstore, region_counts) ||
      !work.glyph_work.Allocate(glyphs.size()) || !work.engine_index.Allocate(glyphs.size())) {
    return refuse();
  }
  // Without an FDSelect, every glyph takes the first Font DICT.
  if (top.fd_select < 0 ? !fd_of_glyph.Allocate(glyphs.size())
                        : !ReadFdSelect(cff2, top.fd_select, glyphs.size(), fd_of_glyph)) {
    return refuse();
  }
  for (size_t i = 0; i < font_dicts.size(); ++i) {
    fonts[i].global = global;
    TopDict font_dict;
    // A Private DICT may also set the default vsindex for its glyphs, so it is kept beside the
    // local subroutines.
    if (!ReadTopDict(font_dicts[i], font_dict, true) ||
        !ReadPrivateSubrs(cff2, font_dict.private_size, font_dict.private_offset, fonts[i].local,
                          true, &fonts[i].vsindex)) {
      return refuse();
    }
  }

  Type2Counter counter(budget, region_counts);
  HeapArray<Run> runs;
  if (!RunGlyphs(counter, glyphs, fonts, fd_of_glyph, work, runs)) return refuse();
  // CFF2 has no charset, so the engine's index is the glyph index even though every glyph belongs
  // to a Font DICT.
  for (size_t glyph = 0; glyph < glyphs.size(); ++glyph)
    work.engine_index[glyph] = static_cast<uint32_t>(glyph);
  // There are no components to look up, but this call is still what fills glyph_work and sums the
  // font.
  if (!TotalWork(work, runs, [](int32_t) -> std::optional<uint64_t> { return 0; })) return refuse();
  return work;
}

// TrueType: the work of each glyph, a composite's components expanded. A glyph past the glyph
// bound fails alone, and so do the dearest glyphs when the font as a whole would pass its own
// bound: the cheaper glyphs spend the font's allowance first. A font whose glyph records nest
// parts for many glyphs may cost more than others for its size.
std::optional<CharstringWork> MeasureTrueType(std::span<const uint8_t> font, int32_t face_index) {
  CharstringWork work;
  work.format = CharstringFormat::kTrueType;
  uint64_t largest_own = 0;
  // There are three outcomes: no value means that this reader has nothing to report, and the
  // caller goes on without it; false refuses the font; true means that glyph_work and largest_own
  // are filled.
  const std::optional<bool> measured = MeasureGlyf(font, face_index, work.glyph_work, largest_own);
  if (!measured) return std::nullopt;
  HeapArray<uint64_t> sorted;
  // The sort below works on a copy, because glyph_work must stay in glyph order to match
  // engine_index.
  if (!*measured || !work.engine_index.Allocate(work.glyph_work.size()) ||
      !sorted.Assign(work.glyph_work)) {
    return Refused(work);
  }
  for (size_t glyph = 0; glyph < work.glyph_work.size(); ++glyph) {
    work.engine_index[glyph] = static_cast<uint32_t>(glyph);
    work.largest_glyph_work = std::max(work.largest_glyph_work, work.glyph_work[glyph]);
  }
  // A glyph's own outline costs what its bytes say, however large; a composite may cost some
  // times the largest.
  work.glyph_limit = std::max(kGlyphWorkLimit, largest_own * kComponentsWorth);
  // Ascending order is what lets the cheap glyphs spend the allowance first, and makes the cut a
  // single limit value.
  std::ranges::sort(sorted);
  const uint64_t allowance = Add(kFontWorkFloor, font.size() * kTrueTypeWorkPerByte);
  // With an allowance of 100 and works of 10, 20, 20 and 60, the sum goes to 10 and then 50; 60
  // more would make 110, so the limit drops to 20 and font_work stays at 50. Glyphs already past
  // the limit end the loop without being summed.
  for (size_t i = 0; i < sorted.size() && sorted[i] <= work.glyph_limit;) {
    // Glyphs of equal work are admitted together, or none of them.
    size_t next = i;
    // The limit is a value of work, so it could not tell apart two glyphs of equal work if only
    // one of them fitted.
    uint64_t equal = 0;
    while (next < sorted.size() && sorted[next] == sorted[i]) equal = Add(equal, sorted[next++]);
    if (Add(work.font_work, equal) > allowance) {
      // Here i is the start of a group, so the entry before it is the dearest work admitted. If
      // the first group does not fit, its work is above zero, and a limit of 0 shuts out all of
      // its glyphs.
      work.glyph_limit = i == 0 ? 0 : sorted[i - 1];
      break;
    }
    work.font_work = Add(work.font_work, equal);
    i = next;
  }
  return work;
}

// A font with both tables is counted through each: a glyph costs what the dearer says.
CharstringWork Combine(CharstringWork first, CharstringWork second) {
  CharstringWork both;
  // The first format decides how TooCostly judges the pair. MeasureCharstrings adds TrueType last,
  // so a combined result never carries the TrueType format and its summed work is checked against
  // the allowance.
  both.format = first.format;
  both.beyond_reach = first.beyond_reach || second.beyond_reach;
  both.font_work = Add(first.font_work, second.font_work);
  both.largest_glyph_work = std::max(first.largest_glyph_work, second.largest_glyph_work);
  // The stricter limit holds for the glyphs of both tables.
  both.glyph_limit = std::min(first.glyph_limit, second.glyph_limit);
  both.scan_work = Add(first.scan_work, second.scan_work);
  // The lists are joined end to end, not merged, so one engine index can occur twice and a reader
  // has to take the dearer entry. Names are not carried over, because a Type 1 result never comes
  // here.
  const size_t glyphs = first.glyph_work.size() + second.glyph_work.size();
  if (!both.glyph_work.Allocate(glyphs) || !both.engine_index.Allocate(glyphs)) {
    both.beyond_reach = true;
    return both;
  }
  // The inner copy runs first and returns where it stopped, which is where the second list begins:
  // after 3 entries from the first, the second starts at index 3.
  std::ranges::copy(second.glyph_work,
                    std::ranges::copy(first.glyph_work, both.glyph_work.begin()).out);
  std::ranges::copy(second.engine_index,
                    std::ranges::copy(first.engine_index, both.engine_index.begin()).out);
  return both;
}

std::optional<CharstringWork> MeasureType1(std::span<const uint8_t> font, uint64_t budget) {
  CharstringWork work;
  work.format = CharstringFormat::kType1;
  auto refuse = [&] { return Refused(work); };
  HeapArray<uint8_t> program, text;
  if (!JoinSegments(font, program) || !DecryptPrivate(program, text)) return refuse();
  // Four is the Type 1 default for the number of leading filler bytes in a charstring; ReadPrivate
  // receives the variable so that the font's own value can replace it.
  int64_t len_iv = 4;
  HeapArray<Type1Charstring> subrs, glyphs;
  if (!ReadPrivate(text, subrs, glyphs, len_iv)) return refuse();

  // Charstrings are decrypted in place: each has bytes of its own.
  auto decrypt = [&](Type1Charstring& charstring) {
    auto bytes =
        std::span<uint8_t>(const_cast<uint8_t*>(charstring.data.data()), charstring.data.size());
    // A negative lenIV means that the charstrings are not encrypted, so they have no filler bytes
    // to drop either.
    if (len_iv < 0) return;
    // The whole charstring is decrypted before the filler is cut off, since the cipher's state at
    // each byte depends on the bytes before it.
    Decrypt(bytes, kCharstringKey);
    // Clamped because subspan may not start past the end. With a lenIV of 4, a charstring of 10
    // bytes keeps 6 and one of 3 bytes becomes empty.
    charstring.data = charstring.data.subspan(
        std::min<size_t>(static_cast<size_t>(len_iv), charstring.data.size()));
  };
  // Each charstring must pass through here exactly once, and before the counter sees it; a second
  // pass would scramble the bytes again.
  for (Type1Charstring& subr : subrs) decrypt(subr);
  for (Type1Charstring& glyph : glyphs) decrypt(glyph);

  // Type 1 glyphs are identified by name, so this result carries names and leaves engine_index
  // unset. The names are packed without separators, and name i runs from offset i to offset i + 1:
  // "A" and "space" give offsets 0, 1 and 6.
  size_t name_bytes = 0;
  for (const Type1Charstring& glyph : glyphs) name_bytes += glyph.name.size();
  if (!work.glyph_work.Allocate(glyphs.size()) || !work.names.Allocate(name_bytes) ||
      !work.name_offsets.Allocate(glyphs.size() + 1)) {
    return refuse();
  }
  size_t at = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    work.name_offsets[i] = static_cast<uint32_t>(at);
    std::ranges::copy(glyphs[i].name, work.names.begin() + at);
    at += glyphs[i].name.size();
  }
  // The extra entry gives the last name its end.
  work.name_offsets[glyphs.size()] = static_cast<uint32_t>(at);

  Type1Counter counter(budget, subrs);
  HeapArray<Run> runs;
  if (!runs.Allocate(glyphs.size())) return refuse();
  for (size_t glyph = 0; glyph < glyphs.size(); ++glyph) {
    runs[glyph] = counter.RunGlyph(glyphs[glyph].data);
    work.scan_work = counter.spent();
    if (counter.over_budget()) return refuse();
  }
  // A seac component is found by the name of its standard code; the dearest of equal names.
  const bool totalled = TotalWork(work, runs, [&](int32_t code) -> std::optional<uint64_t> {
    const int32_t sid = StandardEncodingSid(code);
    // The table starts at string 1, hence the subtraction: code 65 gives string 34 and entry 33,
    // "A". String 0 has no entry and must be handled apart.
    const std::string_view name = sid == 0 ? ".notdef" : kStandardNames[sid - 1];
    uint64_t dearest = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      // The scan does not stop at the first match, because a font may define a name more than
      // once. A name that no glyph has costs 0.
      if (std::ranges::equal(glyphs[i].name, name)) dearest = std::max(dearest, runs[i].work);
    }
    return dearest;
  });
  if (!totalled) return refuse();
  return work;
}

}  // namespace

// The argument must be the font that was measured, since its size sets the allowance. A glyph over
// its own limit does not condemn the font here, as its work was left out of font_work.
bool CharstringWork::TooCostly(std::span<const uint8_t> font) const {
  // A TrueType font has spent its allowance on its cheapest glyphs already.
  return beyond_reach || (format != CharstringFormat::kTrueType && font_work > FontAllowance(font));
}

std::optional<CharstringWork> MeasureCharstrings(std::span<const uint8_t> font,
                                                 int32_t face_index) {
  // The budget is 1,048,576 plus a share for each byte of the whole file. CFF and CFF2 tables in
  // one font each get all of it.
  const uint64_t budget = Add(uint64_t{1} << 20, font.size() * kScanWorkPerByte);
  if (IsType1(font)) return MeasureType1(font, budget);
  // A bare CFF starts with its major version, 1. An sfnt font cannot be mistaken for it: version
  // 1.0 there begins with a zero byte, and the other tags begin with letters.
  if (font.size() >= 4 && font[0] == 1) return MeasureCff(font, budget);  // a bare CFF font
  std::optional<CharstringWork> counted;
  auto add = [&](std::optional<CharstringWork> more) {
    if (!more) return;
    // The first result is taken as it is and later ones are folded into it, so the order of the
    // calls below decides which format the outcome keeps.
    counted = counted ? Combine(std::move(*counted), std::move(*more)) : std::move(more);
  };
  // The CFF readers get only their table, because offsets inside it count from its start.
  // MeasureTrueType takes the whole font and finds the face itself.
  if (const auto cff = FindSfntTable(font, face_index, kCffTag)) add(MeasureCff(*cff, budget));
  if (const auto cff2 = FindSfntTable(font, face_index, kCff2Tag)) add(MeasureCff2(*cff2, budget));
  add(MeasureTrueType(font, face_index));
  // Empty when no reader found anything to count, which is different from a result marked
  // beyond_reach.
  return counted;
}

}  // namespace fonts
