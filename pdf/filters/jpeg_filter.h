// Progressive DCTDecode: the rows of a JPEG image, without padding.
#pragma once

#include <cstdint>

#include "core/memory/heap_array.h"
#include "pdf/filters/data_filter.h"
#include "pdf/filters/filter_parameters.h"

class ICodec_JpegModule;

// It stops without a JPEG module, and must not outlive the one that it has found.
class CPDF_JpegFilter final : public CKV_DataFilter {
 public:
  explicit CPDF_JpegFilter(const PDF_JpegParameters& parameters) : parameters_(parameters) {}
  ~CPDF_JpegFilter() override;

 private:
  void FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) override;
  void FilterFinish(CKV_BinaryBuffer& output) override;

  bool StartContext();
  void Decode(CKV_BinaryBuffer& output);
  bool ReadHeader();
  bool StartRows();
  void WaitForInput();

  const PDF_JpegParameters parameters_;
  ICodec_JpegModule* module_ = nullptr;
  void* context_ = nullptr;
  HeapArray<uint8_t> row_;  // empty until the header is read
  int32_t rows_left_ = 0;
  bool rows_started_ = false;

  CKV_BinaryBuffer input_;
  int32_t read_size_ = 0;    // of `input_`, which the module is done with
  int64_t wanted_size_ = 0;  // of `input_`, before the next attempt
};
