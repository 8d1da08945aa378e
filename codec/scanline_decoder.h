// Decoders that hand out an image one row at a time, and their common bookkeeping.

#pragma once

#include <cstdint>
#include <optional>

#include "core/memory/heap_array.h"
#include "core/memory/memory.h"
#include "core/pause.h"

// Borrows its source, which must outlive it. For one thread at a time.
class ICodec_ScanlineDecoder : public CKV_Object {
 public:
  virtual ~ICodec_ScanlineDecoder() = default;

  // -1 when the decoder cannot tell.
  virtual int32_t GetInputBytesConsumed() const { return -1; }

  // Announces the size at which the image will be drawn, to which the decoder may reduce its
  // output, and starts keeping the decoded rows. Ignored unless the source size is the decoder's.
  virtual void SetTargetSize(int32_t dest_width, int32_t dest_height, int32_t source_width,
                             int32_t source_height) = 0;
  virtual int32_t GetDownScaleFactor() const = 0;

  // The row is valid until the next call; null when there is none. It never pauses.
  virtual const uint8_t* ReadScanline(int32_t line, IKV_Pause* pause = nullptr) = 0;

  // Decodes the rows before `line`. True when it has paused and must be called again.
  virtual bool AdvanceToScanline(int32_t line, IKV_Pause* pause) = 0;

  virtual int32_t GetOutputWidth() const = 0;
  virtual int32_t GetOutputHeight() const = 0;
  virtual int32_t GetComponentCount() const = 0;
  virtual int32_t GetBitsPerComponent() const = 0;
  virtual bool IsColorConverted() const = 0;
  virtual void FreeLineCache() = 0;
  virtual bool ApplyDecodeOption() { return false; }
};

// The leading rows of an image of one output size.
struct CCodec_ScanlineLineCache {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t pitch = 0;
  int32_t lines_cached = 0;
  HeapArray<uint8_t> rows;

  uint8_t* Row(int32_t line) { return rows.data() + size_t{pitch} * line; }
};

// Gives random access to the rows of a decoder that can only start over and go forward.
class CCodec_ScanlineDecoder : public ICodec_ScanlineDecoder {
 public:
  void SetTargetSize(int32_t dest_width, int32_t dest_height, int32_t source_width,
                     int32_t source_height) override;
  const uint8_t* ReadScanline(int32_t line, IKV_Pause* pause = nullptr) override;
  bool AdvanceToScanline(int32_t line, IKV_Pause* pause) override;
  void FreeLineCache() override { line_cache_.reset(); }

  int32_t GetDownScaleFactor() const override { return down_scale_; }
  int32_t GetOutputWidth() const override { return output_width_; }
  int32_t GetOutputHeight() const override { return output_height_; }
  int32_t GetComponentCount() const override { return components_; }
  int32_t GetBitsPerComponent() const override { return bits_per_component_; }
  bool IsColorConverted() const override { return color_converted_; }

 protected:
  // Makes row 0 the next. It is called before the first row too.
  virtual bool RestartDecoding() = 0;
  // `pitch_` bytes, or null at the end of the data or on an error.
  virtual const uint8_t* DecodeNextLine() = 0;
  // May change the output width, height and pitch.
  virtual void OnTargetSizeChanged(int32_t /*width*/, int32_t /*height*/) {}

  // Sets the source and output size alike. False for a negative value or a pitch of 0.
  [[nodiscard]] bool SetGeometry(int32_t width, int32_t height, int32_t components,
                                 int32_t bits_per_component, uint32_t pitch);

  static constexpr int64_t kRestartNeeded = -1;

  int32_t source_width_ = 0;
  int32_t source_height_ = 0;
  int32_t down_scale_ = 0;
  int32_t output_width_ = 0;
  int32_t output_height_ = 0;
  int32_t components_ = 0;
  int32_t bits_per_component_ = 0;
  uint32_t pitch_ = 0;
  bool color_converted_ = false;
  // The row that DecodeNextLine produces next.
  int64_t next_line_ = kRestartNeeded;

 private:
  bool IsCached(int32_t line) const { return line_cache_ && line < line_cache_->lines_cached; }
  bool RestartIfPast(int32_t line);
  void ReadNextLine();

  const uint8_t* last_line_ = nullptr;
  std::optional<CCodec_ScanlineLineCache> line_cache_;
};
