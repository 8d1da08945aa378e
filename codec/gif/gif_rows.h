// Cuts the pixels of one frame into rows, and delivers them in the order of the file.

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "codec/gif/gif_lzw.h"
#include "codec/gif/gif_module.h"
#include "codec/gif/gif_records.h"
#include "core/memory/heap_array.h"

namespace gif {

class RowWriter {
 public:
  RowWriter(const CCodec_GifImageDescriptor& descriptor,
            ICodec_GifModule::ScanlineReadyCallback deliver, void* user_data)
      : descriptor_(descriptor), deliver_(deliver), user_data_(user_data) {}

  // False for a frame without a width too.
  bool Allocate();

  // Answers kGoalReached once the last row is delivered, and leaves the codes after it unread,
  // since no pixel can come of them.
  CCodec_GifLzwDecoder::Result Decode(CCodec_GifLzwDecoder& lzw, std::span<const uint8_t> data);

  // For data that ends early: the missing pixels are 0.
  void FinishRow();
  void FinishFrame();

 private:
  bool IsComplete() const { return row_ >= descriptor_.height; }
  void Deliver(const uint8_t* indices);

  const CCodec_GifImageDescriptor descriptor_;
  const ICodec_GifModule::ScanlineReadyCallback deliver_;
  void* const user_data_;
  HeapArray<uint8_t> pixels_;
  uint8_t* pixels_end_ = nullptr;
  int32_t row_ = 0;
  size_t pass_ = 0;
};

}  // namespace gif
