/*
 * Inflates at most one block per call, so input that expands enormously is handed on piece by
 * piece.
 */
#include "pdf/filters/flate_filter.h"

#include "core/numeric.h"

void CPDF_FlateFilter::FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) {
  if (!stream_) stream_.reset(Codec_CreateInflateStream());
  if (!stream_ || !output.ExpandBuf(kBlockSize)) return Stop();

  const auto offered = SaturatingCast<uint32_t>(input.size());
  Codec_SetStreamInput(stream_.get(), input.data(), offered);
  const int status =
      Codec_InflateStep(stream_.get(), output.GetBuffer() + output.GetSize(), kBlockSize);
  output.AppendBlock(nullptr, kBlockSize - stream_->avail_out);

  const auto rest = input.subspan(offered - stream_->avail_in);
  if (status == Z_MEM_ERROR) return Stop();
  // Z_BUF_ERROR only means that no progress was possible, so the stream stays open. Its regular
  // end and damaged data both finish here.
  if (status != Z_OK && status != Z_BUF_ERROR) return ReportEOF(rest.size());
  // After a full block, zlib may hold more output although it has taken all the input.
  if (stream_->avail_out == 0 || !rest.empty()) Pause(rest);
}
