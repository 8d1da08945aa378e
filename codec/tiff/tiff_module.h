// TIFF files of one or many pages, through libtiff. A frame is a directory, counted from 0.

#pragma once

#include <cstdint>
#include <span>

#include "core/memory/memory.h"

class CCodec_TiffContext;
class CKV_DIBitmap;
class CKV_DIBSource;
class ICodec_IccModule;
class IKV_FileRead;
class IKV_FileStream;
struct CCodec_ImageAttributes;

// Files and streams are borrowed until their context is destroyed. A context serves one thread at
// a time.
class ICodec_TiffModule : public CKV_Object {
 public:
  virtual ~ICodec_TiffModule() = default;

  virtual CCodec_TiffContext* CreateDecoder(IKV_FileRead* file) = 0;
  virtual void DestroyDecoder(CCodec_TiffContext* context) = 0;
  virtual int32_t GetFrameCount(CCodec_TiffContext* context, int32_t* count = nullptr) = 0;

  // The resolution is read only into attributes that have an Exif holder.
  virtual bool LoadFrameInfo(CCodec_TiffContext* context, uint16_t frame, int32_t* width,
                             int32_t* height, int32_t* components, int32_t* bits_per_component,
                             CCodec_ImageAttributes* attributes = nullptr) = 0;
  // Reads the frame named last into a bitmap of its size, rows as stored. A 32-bit bitmap takes
  // nearly any frame; one of 1, 8 or 24 bits takes an untiled frame of that depth.
  virtual bool Decode(CCodec_TiffContext* context, CKV_DIBitmap* bitmap) = 0;

  // A frame's strips or tiles, still compressed: back to back, or as their places in the file. The
  // caller frees the results with KV_Free; arrays that ReadRawStrips finds there it frees itself.
  virtual bool ReadRawData(CCodec_TiffContext* context, uint16_t frame, uint8_t** data,
                           uint32_t* size) = 0;
  virtual bool ReadRawStrips(CCodec_TiffContext* context, uint16_t frame, uint32_t* count,
                             uint32_t** offsets, uint32_t** byte_counts) = 0;

  // As TIFFGetField and TIFFGetFieldDefaulted. An absent tag leaves the outputs alone and is no
  // failure; a tag that needs more outputs is. Arrays and texts are lent until a frame is next
  // named.
  virtual bool GetTagValue(CCodec_TiffContext* context, uint16_t frame, uint32_t tag,
                           void* value) = 0;
  virtual bool GetTagValue2(CCodec_TiffContext* context, uint16_t frame, uint32_t tag, void* first,
                            void* second) = 0;

  // Frames are appended when the stream holds a TIFF file already.
  virtual CCodec_TiffContext* CreateEncoder(IKV_FileStream* stream, int32_t frame_count) = 0;
  virtual void DestroyEncoder(CCodec_TiffContext* context) = 0;
  // A failure destroys the context.
  virtual bool EncodeFrame(CCodec_TiffContext* context, const CKV_DIBSource* bitmap,
                           const CCodec_ImageAttributes* attributes = nullptr) = 0;
  // `attributes` is null, or has a pointer for each bitmap.
  virtual bool EncodeFrames(IKV_FileStream* stream, const CKV_DIBSource* const* bitmaps,
                            int32_t count,
                            const CCodec_ImageAttributes* const* attributes = nullptr) = 0;
  // Borrowed for the first frame of the next EncodeFrames.
  virtual bool SetIccProfile(const uint8_t* data, uint32_t size) = 0;
};

class CCodec_TiffModule final : public ICodec_TiffModule {
 public:
  // Without an ICC module, the profiles of CMYK frames are ignored.
  explicit CCodec_TiffModule(ICodec_IccModule* icc = nullptr) : icc_(icc) {}

  CCodec_TiffContext* CreateDecoder(IKV_FileRead* file) override;
  void DestroyDecoder(CCodec_TiffContext* context) override;
  int32_t GetFrameCount(CCodec_TiffContext* context, int32_t* count = nullptr) override;
  bool LoadFrameInfo(CCodec_TiffContext* context, uint16_t frame, int32_t* width, int32_t* height,
                     int32_t* components, int32_t* bits_per_component,
                     CCodec_ImageAttributes* attributes = nullptr) override;
  bool Decode(CCodec_TiffContext* context, CKV_DIBitmap* bitmap) override;
  bool ReadRawData(CCodec_TiffContext* context, uint16_t frame, uint8_t** data,
                   uint32_t* size) override;
  bool ReadRawStrips(CCodec_TiffContext* context, uint16_t frame, uint32_t* count,
                     uint32_t** offsets, uint32_t** byte_counts) override;
  bool GetTagValue(CCodec_TiffContext* context, uint16_t frame, uint32_t tag, void* value) override;
  bool GetTagValue2(CCodec_TiffContext* context, uint16_t frame, uint32_t tag, void* first,
                    void* second) override;

  CCodec_TiffContext* CreateEncoder(IKV_FileStream* stream, int32_t frame_count) override;
  void DestroyEncoder(CCodec_TiffContext* context) override;
  bool EncodeFrame(CCodec_TiffContext* context, const CKV_DIBSource* bitmap,
                   const CCodec_ImageAttributes* attributes = nullptr) override;
  bool EncodeFrames(IKV_FileStream* stream, const CKV_DIBSource* const* bitmaps, int32_t count,
                    const CCodec_ImageAttributes* const* attributes = nullptr) override;
  bool SetIccProfile(const uint8_t* data, uint32_t size) override;

 private:
  ICodec_IccModule* const icc_;
  std::span<const uint8_t> icc_profile_;
};
