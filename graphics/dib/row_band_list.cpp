/*
 * Finds the memory of a row by its number, in bands of equal height. FindBand counts from the
 * first band that AddBand placed and, when asked, appends more in the list's direction; GetRow and
 * GetAlphaRow then index into the band. No row can be found before a first AddBand.
 */
#include "graphics/dib/row_band_list.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int64_t kMaxBandBytes = 1 << 30;

bool AllocateRows(HeapArray<uint8_t>& rows, int count, int pitch) {
  // The product is taken in 64 bits so that it cannot wrap; a negative pitch gives a negative
  // size, which is refused.
  const int64_t size = int64_t{count} * pitch;
  return size >= 0 && size <= kMaxBandBytes &&
         rows.Allocate(static_cast<size_t>(size), KV_MemFlagNonLeaving);
}

}  // namespace

CKV_RowBandList::CKV_RowBandList(int rows_per_band, bool has_alpha, bool forward)
    : rows_per_band_(std::max(rows_per_band, 1)), has_alpha_(has_alpha), forward_(forward) {}

bool CKV_RowBandList::AddBand(int64_t first_row, int pitch, int alpha_pitch) {
  CKV_RowBand band{first_row, pitch, has_alpha_ ? alpha_pitch : 0, {}, {}};
  return pitch != 0 && AllocateRows(band.rows, rows_per_band_, band.pitch) &&
         AllocateRows(band.alpha_rows, rows_per_band_, band.alpha_pitch) &&
         bands_.Append(std::move(band));
}

uint8_t* CKV_RowBandList::GetRow(int row, bool create) {
  CKV_RowBand* band = FindBand(row, create);
  return band ? &band->rows[(row - band->first_row) * band->pitch] : nullptr;
}

uint8_t* CKV_RowBandList::GetAlphaRow(int row, bool create) {
  CKV_RowBand* band = has_alpha_ ? FindBand(row, create) : nullptr;
  if (!band || band->alpha_rows.empty()) return nullptr;
  return &band->alpha_rows[(row - band->first_row) * band->alpha_pitch];
}

CKV_RowBand* CKV_RowBandList::FindBand(int row, bool create) {
  if (bands_.empty()) return nullptr;
  const int64_t offset = row - bands_[0].first_row;
  // Distance runs in the direction of growth. In a list that is not forward, with 4 rows a band
  // and the first band at row 8, row 7 gives 3 + 1 = 4, hence band 1 with rows 4 to 7; row 12
  // gives -1 and has no band.
  const int64_t distance = forward_ ? offset : rows_per_band_ - 1 - offset;
  if (distance < 0) return nullptr;
  const auto index = static_cast<size_t>(distance / rows_per_band_);
  while (index >= bands_.size()) {
    const CKV_RowBand& newest = bands_.back();
    const int64_t first_row = newest.first_row + (forward_ ? rows_per_band_ : -rows_per_band_);
    if (!create || !AddBand(first_row, newest.pitch, newest.alpha_pitch)) return nullptr;
  }
  CKV_RowBand& band = bands_[index];
  return row >= band.first_row && row < band.first_row + rows_per_band_ ? &band : nullptr;
}
