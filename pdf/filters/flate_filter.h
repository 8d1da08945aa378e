// Progressive FlateDecode. Damaged data ends with what was decoded.
#pragma once

#include "codec/flate/zlib_stream.h"
#include "pdf/filters/data_filter.h"

class CPDF_FlateFilter final : public CKV_DataFilter {
 private:
  void FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) override;

  Codec_InflateStreamPtr stream_;
};
