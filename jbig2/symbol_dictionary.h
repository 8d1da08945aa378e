// The symbol dictionary decoding procedure (T.88 6.5).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "jbig2/dictionaries.h"
#include "jbig2/generic_region.h"
#include "jbig2/huffman_table.h"
#include "jbig2/refinement_region.h"
#include "jbig2/work_budget.h"

namespace jbig2 {

// In the order of a dictionary's table selection; the export runs have no table to select.
enum SymbolField { kDH, kDW, kBitmapSize, kAggregateCount, kExportRun, kSymbolFieldCount };

using SymbolTables = std::array<const CJBig2_HuffmanCodeTable*, kExportRun>;

}  // namespace jbig2

struct CJBig2_SymbolDictionaryDecoder {
  std::optional<CJBig2_SymbolDictionary> DecodeArith(CJBig2_MQDecoder& mq,
                                                     jbig2::SymbolContexts& contexts) const;
  // The table of aggregate counts is needed only with SDREFAGG.
  std::optional<CJBig2_SymbolDictionary> DecodeHuffman(CJBig2_DataReader& reader,
                                                       const jbig2::SymbolTables& tables,
                                                       jbig2::SymbolContexts& contexts) const;

  CJBig2_Module* module;
  // Pays for the symbols, which are not drawn as they are decoded. Never null.
  jbig2::WorkBudget* budget = nullptr;
  bool SDREFAGG = false;
  std::span<const CJBig2_Bitmap* const> SDINSYMS = {};
  uint32_t SDNUMNEWSYMS = 0;
  uint32_t SDNUMEXSYMS = 0;
  uint32_t SDTEMPLATE = 0;
  jbig2::GenericAtPixels SDAT = {};
  jbig2::RefinementTemplate SDRTEMPLATE = {};
};
