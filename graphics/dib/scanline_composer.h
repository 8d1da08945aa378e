// Sinks for the rows that the stretcher finishes.

#pragma once

#include <cstdint>
#include <memory>

#include "graphics/dib/dib_bitmap.h"

class IKV_ScanlineComposer {
 public:
  virtual ~IKV_ScanlineComposer() = default;

  // Called once, before any row. `palette` is null or has 256 entries. False fails the job.
  virtual bool SetInfo(int width, int height, KV_DIBFormat format, const uint32_t* palette) = 0;

  // Rows may come in any order. `alpha` is null unless the format has a separate mask.
  virtual void ComposeScanline(int row, const uint8_t* colors, const uint8_t* alpha) = 0;

  // 0 lets the producer choose.
  virtual int GetRowsBetweenPauses() { return 0; }
};

// Builds a bitmap from the rows.
class CKV_BitmapStorer final : public IKV_ScanlineComposer, public CKV_Object {
 public:
  bool SetInfo(int width, int height, KV_DIBFormat format, const uint32_t* palette) override;
  void ComposeScanline(int row, const uint8_t* colors, const uint8_t* alpha) override;

  // Null unless SetInfo has succeeded.
  std::unique_ptr<CKV_DIBitmap> Detach() { return std::move(bitmap_); }

 private:
  std::unique_ptr<CKV_DIBitmap> bitmap_;
};
