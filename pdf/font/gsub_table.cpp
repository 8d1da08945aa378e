#include "pdf/font/gsub_table.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "core/byte_reader.h"
#include "core/memory/heap_array.h"
#include "graphics/fonts/font.h"

namespace {

constexpr uint32_t kVersion1 = 0x00010000;
constexpr uint16_t kSingleSubstitution = 1;

// A structure reaches from its offset to the end of the table. One beyond the end is empty.
ByteReader StructureAt(const ByteReader& parent, size_t offset) {
  return ByteReader(parent.data().subspan(std::min(offset, parent.size())));
}

// A record of a script list, a script or a feature list.
struct TaggedOffset {
  static constexpr size_t kSize = 6;
  explicit TaggedOffset(const uint8_t* bytes)
      : tag(LoadBE<uint32_t>(bytes)), offset(LoadBE<uint16_t>(bytes + 4)) {}

  uint32_t tag;
  uint16_t offset;
};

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
    if (uint16_t count = 0; in.Seek(position) && in.ReadBE(count))
      bytes_ = in.Bytes(count * Record::kSize).value_or(bytes_);
  }

  size_t size() const { return bytes_.size() / Record::kSize; }
  Record operator[](size_t index) const { return Record(&bytes_[index * Record::kSize]); }

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace

// Follows the vertical features down to their glyphs, in the order in which they take precedence.
class CKV_CTTGSUBTable::Reader {
 public:
  Reader(ByteReader feature_list, ByteReader lookup_list, HeapVector<Substitution>& output)
      : feature_list_(feature_list),
        features_(feature_list, 0),
        lookup_list_(lookup_list),
        lookups_(lookup_list, 0),
        output_(output) {}

  void Read(ByteReader script_list) {
    if (!used_features_.Allocate(features_.size()) || !read_lookups_.Allocate(lookups_.size()))
      return;
    ForEach(List<TaggedOffset>(script_list, 0),
            [&](TaggedOffset script) { ReadScript(StructureAt(script_list, script.offset)); });

    // Features that only a default language system has are found by taking them all.
    const bool take_all = std::count(used_features_.begin(), used_features_.end(), true) == 0;
    budget_ = kBudget;
    for (size_t i = 0; i < features_.size(); ++i) {
      if (take_all ? IsVerticalFeature(i) : used_features_[i])
        ReadFeature(StructureAt(feature_list_, features_[i].offset));
    }
  }

 private:
  // Of list elements and glyphs: once for the scripts, and once for the features.
  static constexpr uint32_t kBudget = 1 << 18;

  bool Spend() { return budget_ > 0 && --budget_ > 0; }

  template <typename Record, typename Visitor>
  void ForEach(const List<Record>& list, Visitor visit) {
    for (size_t i = 0; i < list.size() && Spend(); ++i) visit(list[i]);
  }

  bool IsVerticalFeature(size_t index) const {
    return index < features_.size() &&
           (features_[index].tag == FourCC("vert") || features_[index].tag == FourCC("vrt2"));
  }

  void ReadScript(ByteReader script) {
    constexpr size_t kLanguagesPosition = 2, kFeaturesPosition = 4;
    ForEach(List<TaggedOffset>(script, kLanguagesPosition), [&](TaggedOffset language) {
      ForEach(List<Number>(StructureAt(script, language.offset), kFeaturesPosition),
              [&](Number feature) {
                if (IsVerticalFeature(feature.value)) used_features_[feature.value] = true;
              });
    });
  }

  void ReadFeature(ByteReader feature) {
    constexpr size_t kLookupsPosition = 2;
    ForEach(List<Number>(feature, kLookupsPosition), [&](Number index) {
      if (index.value < lookups_.size() && !std::exchange(read_lookups_[index.value], true))
        ReadLookup(StructureAt(lookup_list_, lookups_[index.value].value));
    });
  }

  void ReadLookup(ByteReader lookup) {
    constexpr size_t kSubtablesPosition = 4;
    if (lookup.U16BE() != kSingleSubstitution) return;
    ForEach(List<Number>(lookup, kSubtablesPosition),
            [&](Number offset) { ReadSingleSubstitution(StructureAt(lookup, offset.value)); });
  }

  void ReadSingleSubstitution(ByteReader subtable) {
    uint16_t format = 0, coverage_offset = 0;
    if (!subtable.ReadBE(format, coverage_offset)) return;
    const ByteReader coverage = StructureAt(subtable, coverage_offset);
    if (uint16_t delta = 0; format == 1 && subtable.ReadBE(delta)) {
      ForEachCovered(coverage, [&](uint16_t glyph, size_t /*index*/) {
        Add(glyph, static_cast<uint16_t>(glyph + delta));
      });
    } else if (format == 2) {
      const List<Number> substitutes(subtable, subtable.position());
      ForEachCovered(coverage, [&](uint16_t glyph, size_t index) {
        if (index < substitutes.size()) Add(glyph, substitutes[index].value);
      });
    }
  }

  // Gives each glyph with its coverage index. It goes backward, since of two entries for one glyph
  // the later counts.
  template <typename Visitor>
  void ForEachCovered(ByteReader coverage, Visitor visit) {
    const std::optional<uint16_t> format = coverage.U16BE();
    if (format == 1) {
      const List<Number> glyphs(coverage, coverage.position());
      for (size_t i = glyphs.size(); i-- > 0 && Spend();) visit(glyphs[i].value, i);
    } else if (format == 2) {
      const List<GlyphRange> ranges(coverage, coverage.position());
      for (size_t i = ranges.size(); i-- > 0 && Spend();) {
        const GlyphRange range = ranges[i];
        for (size_t glyph = range.first; glyph <= range.last && Spend(); ++glyph)
          visit(static_cast<uint16_t>(glyph), range.first_index + (glyph - range.first));
      }
    }
  }

  void Add(uint16_t glyph, uint16_t substitute) {
    if (!output_.Append({glyph, substitute, static_cast<uint32_t>(output_.size())})) budget_ = 0;
  }

  const ByteReader feature_list_;
  const List<TaggedOffset> features_;
  const ByteReader lookup_list_;
  const List<Number> lookups_;
  HeapArray<bool> used_features_;
  HeapArray<bool> read_lookups_;
  uint32_t budget_ = kBudget;
  HeapVector<Substitution>& output_;
};

bool CKV_CTTGSUBTable::LoadTable(std::span<const uint8_t> table) {
  substitutions_.Clear();
  ByteReader header(table);
  uint16_t scripts = 0, features = 0, lookups = 0;
  if (header.U32BE() != kVersion1 || !header.ReadBE(scripts, features, lookups)) return false;
  Reader(StructureAt(header, features), StructureAt(header, lookups), substitutions_)
      .Read(StructureAt(header, scripts));
  std::sort(substitutions_.begin(), substitutions_.end(), [](const auto& a, const auto& b) {
    return std::tie(a.glyph, a.rank) < std::tie(b.glyph, b.rank);
  });
  return true;
}

bool CKV_CTTGSUBTable::GetVerticalGlyph(uint32_t glyph, uint32_t& substitute) const {
  const Substitution* first =
      std::partition_point(substitutions_.begin(), substitutions_.end(),
                           [glyph](const Substitution& entry) { return entry.glyph < glyph; });
  if (first == substitutions_.end() || first->glyph != glyph) return false;
  substitute = first->substitute;
  return true;
}

std::unique_ptr<CKV_CTTGSUBTable> PDF_LoadGsubTable(CKV_Font& font) {
  HeapArray<uint8_t>& table = font.gsub_data();
  if (table.empty()) table = fonts::LoadSfntTable(font.face(), FourCC("GSUB"));
  if (table.empty()) return nullptr;
  auto gsub = std::make_unique<CKV_CTTGSUBTable>();
  if (gsub) gsub->LoadTable(table);
  return gsub;
}
