// The results of the dictionary segments.
#pragma once

#include <optional>

#include "jbig2/bitmap.h"
#include "jbig2/memory.h"
#include "jbig2/mq_decoder.h"

namespace jbig2 {

// Symbols borrowed from dictionaries, by symbol ID; null for a symbol that has no bitmap.
using SymbolList = Array<const CJBig2_Bitmap*>;

// The arithmetic contexts of a symbol dictionary. Those that it does not use are empty.
struct SymbolContexts {
  explicit SymbolContexts(CJBig2_Module* module) : generic(module), refinement(module) {}

  Contexts generic;
  Contexts refinement;
};

}  // namespace jbig2

struct CJBig2_SymbolDictionary {
  explicit CJBig2_SymbolDictionary(CJBig2_Module* module) : symbols(module) {}

  // Of the symbols alone.
  std::optional<CJBig2_SymbolDictionary> Copy() const;

  // False when memory runs out.
  [[nodiscard]] bool AppendCopy(const CJBig2_Bitmap* symbol);

  // An aggregate of no instances is a symbol without a bitmap.
  jbig2::Array<std::optional<CJBig2_Bitmap>> symbols;
  std::optional<jbig2::SymbolContexts> retained_contexts;
};

// Never empty, and all patterns have one size.
struct CJBig2_PatternDictionary {
  jbig2::Array<CJBig2_Bitmap> patterns;
};
