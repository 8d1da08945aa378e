// The resumable reader of a GIF file's records and frames.

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "codec/gif/gif_lzw.h"
#include "codec/gif/gif_module.h"
#include "codec/gif/gif_records.h"
#include "codec/gif/gif_rows.h"
#include "core/memory/heap_vector.h"

class CCodec_GifDecodeContext final : public CCodec_DecodeHandle {
 public:
  CCodec_GifDecodeContext(const ICodec_GifModule::Callbacks& callbacks, void* user_data,
                          codec::ErrorText& error)
      : CCodec_DecodeHandle(user_data, error), callbacks_(callbacks) {}

  PushResult ReadHeader();
  PushResult ReadRecords();
  PushResult DecodeFrame(int32_t index);

  const gif::Screen& screen() const { return screen_; }
  int32_t frame_count() const { return static_cast<int32_t>(frames_.size()); }
  const CCodec_GifFrame* FindFrame(int32_t index) const;
  void Describe(int32_t index, CCodec_ImageAttributes& attributes) const;

 private:
  // What the record walk expects next.
  enum class State {
    kIntroducer,
    kExtensionLabel,
    kComment,
    kGraphicControl,
    kPlainText,
    kImageDescriptor,
    kSkippedSubBlocks,
    kNothing,
  };

  PushResult Proceed(State next);
  // Empty for the block terminator.
  std::optional<std::span<const uint8_t>> TakeSubBlock();

  PushResult ReadNextPiece();
  PushResult ReadIntroducer();
  PushResult ReadExtensionLabel();
  PushResult ReadCommentBlock();
  PushResult ReadGraphicControl();
  PushResult SkipPlainTextHeader();
  PushResult SkipSubBlock();
  PushResult ReadImageDescriptor();
  PushResult ListFrame(CCodec_GifFrame frame, std::span<const uint8_t> color_table);

  PushResult StartFrame(int32_t index);
  PushResult DecodeSubBlocks();

  const ICodec_GifModule::Callbacks& callbacks_;
  State state_ = State::kIntroducer;
  gif::Screen screen_;
  HeapVector<CCodec_GifFrame> frames_;
  CCodec_GifControl pending_control_;
  // The last comment's sub-blocks, each with its size byte.
  HeapVector<uint8_t> comment_;

  std::unique_ptr<CCodec_GifLzwDecoder> lzw_;
  // Present while a frame is being decoded.
  std::optional<gif::RowWriter> rows_;
  int32_t current_frame_ = 0;
  bool frame_has_data_ = false;
};
