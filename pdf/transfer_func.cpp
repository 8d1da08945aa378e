/*
 * Samples transfer functions into one 256-step table per channel, so that applying them needs no
 * function call. Load takes either an array with an entry per channel or a single function whose
 * table every channel shares.
 */
#include "pdf/transfer_func.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "core/numeric.h"
#include "pdf/function/function.h"
#include "pdf/objects/objects.h"

namespace {

using Table = CPDF_TransferFunc::Table;

// Sizes the result buffer in Tabulate, so a function with more outputs must not be called.
constexpr size_t kMaxOutputs = 16;

constexpr Table kIdentity = [] {
  Table table = {};
  std::iota(table.begin(), table.end(), 0);
  return table;
}();

// The first output of the function, and 0 where it fails. One with too many outputs is not
// evaluated, and gives `substitute`.
std::optional<Table> Tabulate(CPDF_Document* document, const CPDF_Object* object,
                              const Table& substitute) {
  const PDF_SharedFunction function = PDF_LoadFunction(document, object);
  if (!function) return std::nullopt;
  if (function->output_count() > kMaxOutputs) return substitute;

  Table table = {};
  for (size_t i = 0; i < table.size(); ++i) {
    float input = static_cast<float>(i) / 255;
    std::array<float, kMaxOutputs> results = {};
    // For 1 - x, step 51 gives input 0.2, result 0.8 and entry 204. A result of 1.2 would be 306
    // and saturates to 255.
    if (size_t count = 0; function->Call({&input, 1}, results, count))
      table[i] = SaturatingCast<uint8_t>(KV_RoundToInt(results[0] * 255));
  }
  return table;
}

std::optional<Table> TabulateChannel(CPDF_Document* document, const CPDF_Object* object) {
  const auto* name = PDF_Cast<CPDF_Name>(object);
  if (name && name->value() == "Identity") return kIdentity;
  return Tabulate(document, object, kIdentity);
}

}  // namespace

std::unique_ptr<CPDF_TransferFunc> CPDF_TransferFunc::Load(CPDF_Document* document,
                                                           const CPDF_Object* object) {
  Tables tables;
  if (const auto* array = PDF_Cast<CPDF_Array>(object)) {
    for (size_t i = 0; i < kChannelCount; ++i) {
      const std::optional<Table> table = TabulateChannel(document, array->GetDirectAt(i));
      // One channel without a usable function fails the whole load.
      if (!table) return nullptr;
      tables[i] = *table;
    }
  } else {
    // With too many outputs a lone function gives all zeros, while one in an array gives the
    // identity.
    const std::optional<Table> table = Tabulate(document, object, /*substitute=*/{});
    if (!table) return nullptr;
    tables.fill(*table);
  }
  return std::make_unique<CPDF_TransferFunc>(document, tables);
}

CPDF_TransferFunc::CPDF_TransferFunc(CPDF_Document* document, const Tables& tables)
    : document_(document),
      tables_(tables),
      identity_(std::ranges::count(tables, kIdentity) == kChannelCount) {}
