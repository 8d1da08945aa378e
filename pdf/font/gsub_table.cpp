/*
 * Reads a font's GSUB table and reduces it to a map from glyphs to their vertical forms. LoadTable
 * reads the scripts and features, picks the vertical features, and then reads the subtables of the
 * lookups that those features name. The order matters, as each step chooses what the next one
 * reads. BuildVerticalGlyphs flattens the result into the sorted map that GetVerticalGlyph
 * searches. Offsets and counts come from the font, so reads are checked against the table's end
 * and a budget limits the work.
 */
#include "pdf/font/gsub_table.h"

#include <algorithm>
#include <tuple>

#include "core/byte_reader.h"
#include "core/memory/heap_vector.h"
#include "graphics/fonts/font.h"

namespace {

constexpr uint32_t kVersion1 = 0x00010000;
constexpr uint16_t kSingleSubstitution = 1;
// Glyphs are 16-bit numbers, so an array of this size can be indexed by one without a check.
constexpr size_t kGlyphCount = size_t{1} << 16;
constexpr size_t kLookupCount = size_t{1} << 16;  // as many as a 16-bit index tells

// A structure reaches from its offset to the end of the table. One beyond the end is empty.
ByteReader StructureAt(const ByteReader& parent, size_t offset) {
  // The offset is clamped because subspan must not start past the end. In a parent of 100 bytes,
  // offset 120 gives an empty reader, whose reads then fail.
  return ByteReader(parent.data().subspan(std::min(offset, parent.size())));
}

// A record of a script list, a script or a feature list.
struct TaggedOffset {
  // The size in the file, by which List steps. It is not sizeof, which padding may make 8.
  static constexpr size_t kSize = 6;
  explicit TaggedOffset(const uint8_t* bytes)
      : tag(LoadBE<uint32_t>(bytes)), offset(LoadBE<uint16_t>(bytes + 4)) {}

  uint32_t tag;
  uint16_t offset;
};

// A run of glyphs with `last` included; first_index is the coverage index of `first`, and the
// following glyphs count up from it.
struct GlyphRange {
  static constexpr size_t kSize = 6;
  explicit GlyphRange(const uint8_t* bytes)
      : first(LoadBE<uint16_t>(bytes)),
        last(LoadBE<uint16_t>(bytes + 2)),
        first_index(LoadBE<uint16_t>(bytes + 4)) {}

  uint16_t first, last, first_index;
};

// An offset, an index or a glyph.
struct Number {
  static constexpr size_t kSize = 2;
  explicit Number(const uint8_t* bytes) : value(LoadBE<uint16_t>(bytes)) {}

  uint16_t value;
};

// A 16-bit count and that many records. It is empty unless all of them are there.
template <typename Record>
class List {
 public:
  List(ByteReader in, size_t position) {
    // With a count of 3 and records of 6 bytes, 18 bytes must follow; if 17 do, the list has size
    // 0.
    if (uint16_t count = 0; in.Seek(position) && in.ReadBE(count))
      bytes_ = in.Bytes(count * Record::kSize).value_or(bytes_);
  }

  size_t size() const { return bytes_.size() / Record::kSize; }
  // The index must be below size(). The record is decoded from the bytes at each call.
  Record operator[](size_t index) const { return Record(&bytes_[index * Record::kSize]); }

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace

// Reads each of the three lists with a budget of its own, which its records, those of the
// structures below it and the glyphs of its coverages spend.
class CKV_CTTGSUBTable::Reader {
 public:
  HeapArray<GsubScriptEntry> ScriptList(ByteReader list) {
    budget_ = kBudget;
    return TaggedList<GsubScriptEntry>(list, 0, &Reader::ReadScript);
  }

  HeapArray<GsubFeatureEntry> FeatureList(ByteReader list) {
    budget_ = kBudget;
    return TaggedList<GsubFeatureEntry>(list, 0, &Reader::ReadFeature);
  }

  // Only the lookups marked in `named` have their subtables read.
  HeapArray<GsubLookup> LookupList(ByteReader list, std::span<const bool> named) {
    budget_ = kBudget;
    size_t index = 0;
    return ReadEach<GsubLookup>(List<Number>(list, 0), [&](Number offset, GsubLookup& entry) {
      // Lookups that are not named still get an entry, so that the indices in the features keep
      // pointing at the right one.
      ReadLookup(StructureAt(list, offset.value), index < named.size() && named[index], entry);
      ++index;
    });
  }

 private:
  // Structures may overlap, so the size of the table does not limit what it unfolds to: 65535
  // ranges take under 400 KB, yet could each cover 65536 glyphs.
  static constexpr size_t kBudget = size_t{1} << 18;

  // Grants what is left when more is asked for: with 10 left, a request for 25 gets 10 and later
  // ones get 0.
  size_t Take(size_t count) {
    count = std::min(count, budget_);
    budget_ -= count;
    return count;
  }

  // As many of the records as the budget allows, each read into an entry of its own.
  template <typename Entry, typename Record, typename Read>
  HeapArray<Entry> ReadEach(const List<Record>& list, Read read) {
    HeapArray<Entry> entries;
    // The entries are paid for before the structures below them are read. When memory runs out,
    // the budget is dropped to 0 so that the rest of the list is not attempted either.
    if (!entries.Allocate(Take(list.size()))) {
      budget_ = 0;
      return entries;
    }
    for (size_t i = 0; i < entries.size(); ++i) read(list[i], entries[i]);
    return entries;
  }

  // Records of a tag and an offset, each entry read from the structure at its offset.
  template <typename Entry>
  HeapArray<Entry> TaggedList(const ByteReader& parent, size_t position,
                              void (Reader::*read)(ByteReader, Entry&)) {
    return ReadEach<Entry>(List<TaggedOffset>(parent, position),
                           [&](TaggedOffset record, Entry& entry) {
                             entry.tag = record.tag;
                             (this->*read)(StructureAt(parent, record.offset), entry);
                           });
  }

  HeapArray<uint16_t> Numbers(const List<Number>& list) {
    return ReadEach<uint16_t>(list, [](Number number, uint16_t& value) { value = number.value; });
  }

  // The default language system is kept as an offset and its features are not read, which is why
  // BuildFeatureSet needs its second way of choosing.
  void ReadScript(ByteReader script, GsubScriptEntry& entry) {
    constexpr size_t kLangSysPosition = 2;
    entry.default_lang_sys = script.U16BE().value_or(0);
    entry.lang_sys = TaggedList<GsubLangSysEntry>(script, kLangSysPosition, &Reader::ReadLangSys);
  }

  void ReadFeature(ByteReader feature, GsubFeatureEntry& entry) {
    constexpr size_t kLookupsPosition = 2;
    entry.feature_params = feature.U16BE().value_or(0);
    entry.lookup_indices = Numbers(List<Number>(feature, kLookupsPosition));
  }

  void ReadLangSys(ByteReader lang_sys, GsubLangSysEntry& entry) {
    constexpr size_t kFeaturesPosition = 4;
    if (!lang_sys.ReadBE(entry.lookup_order, entry.required_feature_index)) return;
    entry.feature_indices = Numbers(List<Number>(lang_sys, kFeaturesPosition));
  }

  void ReadLookup(ByteReader lookup, bool named, GsubLookup& entry) {
    constexpr size_t kSubtablesPosition = 4;
    // The header is kept for every lookup read, but subtables just for named single substitutions.
    // The count at position 4 is read here and again by the List below, which starts at it.
    if (!lookup.ReadBE(entry.lookup_type, entry.lookup_flag, entry.subtable_count) ||
        entry.lookup_type != kSingleSubstitution || !named) {
      return;
    }
    entry.subtables = ReadEach<std::unique_ptr<TSubTableBase>>(
        List<Number>(lookup, kSubtablesPosition),
        [&](Number offset, std::unique_ptr<TSubTableBase>& subtable) {
          subtable = ReadSingleSubstitution(StructureAt(lookup, offset.value));
        });
  }

  std::unique_ptr<TSubTableBase> ReadSingleSubstitution(ByteReader subtable) {
    uint16_t format = 0, coverage_offset = 0;
    if (!subtable.ReadBE(format, coverage_offset)) return nullptr;
    const ByteReader coverage = StructureAt(subtable, coverage_offset);
    // The delta is read only for format 1. For format 2 the reader therefore still stands at
    // position 4, where the count of substitutes begins.
    if (uint16_t delta = 0; format == 1 && subtable.ReadBE(delta)) {
      auto single = std::make_unique<TSingleSubstFormat1>();
      if (!single) return nullptr;
      single->coverage = ReadCoverage(coverage);
      single->delta_glyph_id = delta;
      return single;
    }
    if (format == 2) {
      auto single = std::make_unique<TSingleSubstFormat2>();
      if (!single) return nullptr;
      single->coverage = ReadCoverage(coverage);
      single->substitutes = Numbers(List<Number>(subtable, subtable.position()));
      return single;
    }
    return nullptr;
  }

  struct Covered {
    uint16_t glyph;
    // For format 1 this is the coverage index itself. For format 2 it is what must be added to the
    // glyph, modulo 2^32: a range from glyph 100 with first index 5 stores 4294967201, and glyph
    // 103 plus that wraps to 8.
    uint32_t value;
    uint32_t position;  // in the coverage, where the later entry of a glyph counts
  };

  std::unique_ptr<TCoverageFormatBase> ReadCoverage(ByteReader coverage) {
    HeapVector<Covered> covered;
    const std::optional<uint16_t> format = coverage.U16BE();
    std::unique_ptr<TCoverageFormatBase> result;
    if (format == 1) {
      result = std::make_unique<TCoverageFormat1>();
      const List<Number> glyphs(coverage, coverage.position());
      for (size_t i = 0, count = Take(glyphs.size()); i < count; ++i)
        Cover(covered, glyphs[i].value, static_cast<uint32_t>(i));
    } else if (format == 2) {
      result = std::make_unique<TCoverageFormat2>();
      const List<GlyphRange> ranges(coverage, coverage.position());
      for (size_t i = 0, count = Take(ranges.size()); i < count; ++i) {
        const GlyphRange range = ranges[i];
        // A range whose last glyph comes before its first counts as empty.
        const size_t glyphs = range.last >= range.first ? range.last - range.first + 1 : 0;
        // The counter is wider than a glyph, so a range that ends at 0xFFFF stops at 65536 instead
        // of wrapping to 0.
        for (size_t glyph = range.first, end = glyph + Take(glyphs); glyph < end; ++glyph)
          Cover(covered, static_cast<uint16_t>(glyph), range.first_index - uint32_t{range.first});
      }
    }
    // An unknown format or a lack of memory gives no coverage, and BuildVerticalGlyphs passes over
    // such a subtable.
    if (!result || !Fill(result->glyphs, covered)) return nullptr;
    return result;
  }

  // The position is the number of entries gathered before this one, which lets Fill tell which
  // entry of a glyph is the later.
  void Cover(HeapVector<Covered>& covered, uint16_t glyph, uint32_t value) {
    if (!covered.Append({glyph, value, static_cast<uint32_t>(covered.size())})) budget_ = 0;
  }

  // In ascending order, so that each entry is appended.
  static bool Fill(CKV_MapDWordToDWord& map, HeapVector<Covered>& covered) {
    // Positions are compared the other way round, so the latest entry of a glyph sorts first and
    // is the one that unique keeps. Of glyph 7 at positions 2 and 9, the entry at 9 stays.
    std::sort(covered.begin(), covered.end(), [](const Covered& a, const Covered& b) {
      return std::tie(a.glyph, b.position) < std::tie(b.glyph, a.position);
    });
    const Covered* end =
        std::unique(covered.begin(), covered.end(),
                    [](const Covered& a, const Covered& b) { return a.glyph == b.glyph; });
    if (!map.EstimateSize(static_cast<int32_t>(end - covered.begin()), 0)) return false;
    for (const Covered* entry = covered.begin(); entry != end; ++entry) {
      if (!map.SetAt(entry->glyph, entry->value)) return false;
    }
    return true;
  }

  size_t budget_ = kBudget;
};

// False means that the header is short or has another version. Damaged lists or a lack of memory
// still give true, with fewer vertical glyphs or none.
bool CKV_CTTGSUBTable::LoadTable(std::span<const uint8_t> table) {
  *this = CKV_CTTGSUBTable();
  ByteReader header(table);
  uint32_t version = 0;
  if (!header.ReadBE(version) || version != kVersion1 ||
      !header.ReadBE(script_list_offset_, feature_list_offset_, lookup_list_offset_)) {
    return false;
  }
  version_ = version;
  Reader reader;
  scripts_ = reader.ScriptList(StructureAt(header, script_list_offset_));
  features_ = reader.FeatureList(StructureAt(header, feature_list_offset_));
  BuildFeatureSet();
  // The lookups that the set's features name.
  HeapArray<bool> named;
  // Without the marks no lookup is read, and the table has no vertical glyphs.
  if (!named.Allocate(kLookupCount)) return true;
  for (const CKV_MapDWordToDWord::Entry& feature : feature_set_) {
    // Any 16-bit index fits in `named`, even one beyond the font's lookups; such a mark is simply
    // not looked at.
    for (const uint16_t index : features_[feature.key].lookup_indices) named[index] = true;
  }
  lookups_ = reader.LookupList(StructureAt(header, lookup_list_offset_), named);
  BuildVerticalGlyphs();
  return true;
}

bool CKV_CTTGSUBTable::GetVerticalGlyph(uint32_t glyph, uint32_t& substitute) const {
  return vertical_glyphs_.Lookup(glyph, substitute);
}

// Takes indices as the font states them. One that passes is also within in_set, which has an entry
// for each feature.
bool CKV_CTTGSUBTable::IsVerticalFeature(size_t index) const {
  return index < features_.size() &&
         (features_[index].tag == FourCC("vert") || features_[index].tag == FourCC("vrt2"));
}

// The features that the languages name; failing those, features that only a default language
// system has are found by taking every vertical feature.
void CKV_CTTGSUBTable::BuildFeatureSet() {
  HeapArray<bool> in_set;
  if (!in_set.Allocate(features_.size())) return;
  bool named = false;
  for (const GsubScriptEntry& script : scripts_) {
    for (const GsubLangSysEntry& lang_sys : script.lang_sys) {
      for (const uint16_t index : lang_sys.feature_indices) {
        if (IsVerticalFeature(index)) named = in_set[index] = true;
      }
    }
  }
  // Say feature 1 is vert and feature 2 is vrt2. If a language names 1 alone, the set is {1}; if
  // no language names either, it is {1, 2}.
  for (size_t i = 0; i < features_.size(); ++i) {
    if ((named ? in_set[i] : IsVerticalFeature(i)) &&
        !feature_set_.SetAt(static_cast<uint32_t>(i), static_cast<uint32_t>(i)))
      return;
  }
}

void CKV_CTTGSUBTable::BuildVerticalGlyphs() {
  struct Vertical {
    uint16_t glyph;
    uint16_t substitute;
  };
  HeapVector<Vertical> found;
  HeapArray<bool> glyph_found, lookup_tried;
  if (!glyph_found.Allocate(kGlyphCount) || !lookup_tried.Allocate(lookups_.size())) return;

  // A lookup that a feature tried already answers nothing new.
  for (const CKV_MapDWordToDWord::Entry& feature : feature_set_) {
    for (const uint16_t index : features_[feature.key].lookup_indices) {
      // The bound is checked first, since lookup_tried has just as many entries as there are
      // lookups.
      if (index >= lookups_.size() || std::exchange(lookup_tried[index], true)) continue;
      for (const std::unique_ptr<TSubTableBase>& subtable : lookups_[index].subtables) {
        const TCoverageFormatBase* coverage = subtable ? subtable->Coverage() : nullptr;
        if (!coverage) continue;
        for (const auto& [glyph, value] : coverage->glyphs) {
          const std::optional<uint16_t> substitute =
              subtable->Substitute(glyph, coverage->CoverageIndex(glyph, value));
          // A glyph is marked only once a subtable has answered for it, so a later subtable may
          // still serve one that got no answer. After that the first answer stands.
          if (!substitute || std::exchange(glyph_found[glyph], true)) continue;
          if (!found.Append({static_cast<uint16_t>(glyph), *substitute})) return;
        }
      }
    }
  }
  // The glyphs were found in the order of the lookups. Each occurs once, so sorting by glyph alone
  // settles their order for the map.
  std::sort(found.begin(), found.end(),
            [](const Vertical& a, const Vertical& b) { return a.glyph < b.glyph; });
  if (!vertical_glyphs_.EstimateSize(static_cast<int32_t>(found.size()), 0)) return;
  for (const Vertical& vertical : found) {
    if (!vertical_glyphs_.SetAt(vertical.glyph, vertical.substitute)) return;
  }
}

// The raw table is kept in the font and fetched only while that copy is empty. Null means that
// there is no table or no memory, and PDF_SharedFace::GsubTable then asks again at its next call.
// A table that LoadTable refuses still gives an object, one without vertical glyphs.
std::unique_ptr<CKV_CTTGSUBTable> PDF_LoadGsubTable(CKV_Font& font) {
  HeapArray<uint8_t>& table = font.gsub_data();
  if (table.empty()) table = fonts::LoadSfntTable(font.face(), FourCC("GSUB"));
  if (table.empty()) return nullptr;
  auto gsub = std::make_unique<CKV_CTTGSUBTable>();
  if (gsub) gsub->LoadTable(table);
  return gsub;
}
