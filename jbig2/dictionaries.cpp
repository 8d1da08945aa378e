/*
 * Copies a symbol dictionary bitmap by bitmap, giving up the whole copy when one fails.
 */
#include "jbig2/dictionaries.h"

std::optional<CJBig2_SymbolDictionary> CJBig2_SymbolDictionary::Copy() const {
  CJBig2_SymbolDictionary copy(symbols.module());
  for (const auto& symbol : symbols) {
    if (!copy.AppendCopy(symbol ? &*symbol : nullptr)) return std::nullopt;
  }
  return copy;
}

bool CJBig2_SymbolDictionary::AppendCopy(const CJBig2_Bitmap* symbol) {
  // The empty entry keeps later symbols at their index.
  if (!symbol) return symbols.Append(std::nullopt);
  auto copy = symbol->Copy();
  return copy && symbols.Append(std::move(copy));
}
