// Binary search in tables whose rows each hold a range of keys.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pdf {

// Where the range from `first` to `last` lies from the key: equal when it holds it.
constexpr std::strong_ordering CompareRange(int64_t first, int64_t last, int64_t key) {
  if (last < key) return std::strong_ordering::less;
  return first > key ? std::strong_ordering::greater : std::strong_ordering::equal;
}

// The row for which `compare(row, key)` is equal, or null. Rows that are out of order or overlap,
// as those from a file may, can only be missed.
template <typename Row, typename Compare>
const Row* FindRange(std::span<const Row> rows, uint32_t key, Compare compare) {
  while (!rows.empty()) {
    const size_t middle = rows.size() / 2;
    const std::strong_ordering order = compare(rows[middle], key);
    if (std::is_eq(order)) return &rows[middle];
    rows = std::is_lt(order) ? rows.subspan(middle + 1) : rows.first(middle);
  }
  return nullptr;
}

}  // namespace pdf
