// The intermediate image of a stretch, which grows a band of rows at a time.

#pragma once

#include <cstdint>

#include "core/memory/heap_array.h"
#include "core/memory/heap_vector.h"

struct CKV_RowBand {
  int64_t first_row = 0;
  int pitch = 0;
  int alpha_pitch = 0;
  HeapArray<uint8_t> rows;
  HeapArray<uint8_t> alpha_rows;  // Empty without alpha.
};

// Rows start zero-filled, and stay where they are for the life of the list.
class CKV_RowBandList {
 public:
  // A list that is not `forward` grows towards lower rows. A band has one row at least.
  CKV_RowBandList(int rows_per_band, bool has_alpha, bool forward);

  // Bands that are appended later take the same pitches.
  bool AddBand(int64_t first_row, int pitch, int alpha_pitch);

  // With `create`, bands are appended until one holds the row. Null for a row behind the first
  // band.
  uint8_t* GetRow(int row, bool create);
  uint8_t* GetAlphaRow(int row, bool create);

 private:
  CKV_RowBand* FindBand(int row, bool create);

  const int rows_per_band_;
  const bool has_alpha_;
  const bool forward_;
  HeapVector<CKV_RowBand> bands_;  // Oldest first.
};
