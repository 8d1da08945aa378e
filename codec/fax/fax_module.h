// CCITT Group 3 and Group 4 images (ITU-T T.4 and T.6). Rows are packed most significant bit
// first, with 1 for white.

#pragma once

#include <cstdint>
#include <memory>

#include "codec/scanline_decoder.h"
#include "core/memory/memory.h"

enum class FaxMode : int32_t { kGroup3OneDimensional = 0, kGroup3Mixed = 1, kGroup4 = 2 };

class ICodec_FaxModule : public CKV_Object {
 public:
  virtual ~ICodec_FaxModule() = default;

  // Takes the parameters of PDF's CCITTFaxDecode filter; `width` and `height` stand in for
  // `columns` and `rows` that are 0. Damaged rows are tolerated, and rows beyond the data are null.
  virtual std::unique_ptr<ICodec_ScanlineDecoder> CreateDecoder(
      const uint8_t* src, uint32_t size, int32_t width, int32_t height, int32_t k, bool end_of_line,
      bool encoded_byte_align, bool black_is_1, int32_t columns, int32_t rows,
      int32_t bits_per_component) = 0;

  // Group 3 rows start on byte boundaries. `end_of_line` applies to the one-dimensional mode; in
  // the mixed mode every `k`th row is one-dimensional. The caller frees `*out` with KV_Free.
  virtual bool Encode(const uint8_t* src, int32_t columns, int32_t rows, int32_t pitch,
                      uint8_t** out, uint32_t* out_size, FaxMode mode, bool end_of_line,
                      int32_t k) = 0;
};

class CCodec_FaxModule final : public ICodec_FaxModule {
 public:
  std::unique_ptr<ICodec_ScanlineDecoder> CreateDecoder(const uint8_t* src, uint32_t size,
                                                        int32_t width, int32_t height, int32_t k,
                                                        bool end_of_line, bool encoded_byte_align,
                                                        bool black_is_1, int32_t columns,
                                                        int32_t rows,
                                                        int32_t bits_per_component) override;
  bool Encode(const uint8_t* src, int32_t columns, int32_t rows, int32_t pitch, uint8_t** out,
              uint32_t* out_size, FaxMode mode, bool end_of_line, int32_t k) override;
};
