// An owner for the TrueType subset writers: it numbers glyphs in the order they are met.
#pragma once

#include <cstdint>
#include <optional>

#include "graphics/fonts/sfnt/truetype_subset.h"
#include "tests/support/graphics/test_font.h"

struct Subsetter : KV_TrueTypeSubsetContext {
  // List glyph 0 first.
  bool Add(uint16_t source_index, int32_t unicode = 0) {
    if (source_index < new_indices.size()) {
      new_indices[source_index] = static_cast<uint16_t>(glyphs.size());
    }
    return glyphs.Append({source_index, unicode});
  }

  std::optional<uint16_t> Renumber(uint16_t source_index) override {
    if (source_index != 0 && new_indices[source_index] == 0 && !Add(source_index)) return {};
    return new_indices[source_index];
  }

  // Nothing when a writer fails.
  std::optional<test_font::Tables> WriteTables() {
    test_font::Tables tables;
    for (const auto& [tag, write] : KV_TrueTypeSubsetTableWriters) {
      const uint32_t start = output.size();
      const KV_SubsetResult result = write(*this);
      if (result == KV_SubsetResult::kFailed) return std::nullopt;
      if (result == KV_SubsetResult::kAbsent) continue;
      tables[tag].assign(output.bytes().begin() + start, output.bytes().end());
    }
    return tables;
  }
};
