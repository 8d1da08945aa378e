// An open TIFF file: libtiff's handle over one of the core's streams.

#pragma once

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/memory/heap_array.h"
#include "core/memory/memory.h"
#include "core/streams/stream.h"

class ICodec_IccModule;

namespace tiff_io {

// T is the type in which libtiff hands out the tag's one value.
template <typename T>
std::optional<T> FindTag(TIFF* file, uint32_t tag) {
  T value{};
  return TIFFGetField(file, tag, &value) ? std::optional<T>(value) : std::nullopt;
}

template <typename T>
T TagOrDefault(TIFF* file, uint32_t tag) {
  T value{};
  TIFFGetFieldDefaulted(file, tag, &value);
  return value;
}

// An EXTRASAMPLE_* value for each.
std::span<const uint16_t> ExtraSamples(TIFF* file);

// Turns a frame's inks into colours, through its profile if it has one.
class InkConverter {
 public:
  InkConverter() = default;
  InkConverter(const InkConverter&) = delete;
  InkConverter& operator=(const InkConverter&) = delete;
  ~InkConverter() { UseProfile(nullptr, {}); }

  // Either may be missing, which brings back the built-in conversion.
  void UseProfile(ICodec_IccModule* icc, std::span<const uint8_t> profile);

  // In place, from C, M, Y, K to opaque B, G, R, A.
  void Codec_TiffCmykToRgb(std::span<uint8_t> pixels) const;

 private:
  ICodec_IccModule* icc_ = nullptr;
  void* transform_ = nullptr;
};

}  // namespace tiff_io

class CCodec_TiffContext : public CKV_Object {
 public:
  // `output` is null, or the write side of `input`. Null when the file cannot be opened.
  static std::unique_ptr<CCodec_TiffContext> Open(IKV_FileRead& input, IKV_FileWrite* output);

  CCodec_TiffContext(const CCodec_TiffContext&) = delete;
  CCodec_TiffContext& operator=(const CCodec_TiffContext&) = delete;
  ~CCodec_TiffContext();

  TIFF* file() const { return file_; }
  bool Select(uint16_t frame) { return TIFFSetDirectory(file_, frame); }

  // Whether the library failed to decode a strip of the frame named last, read whole. A reader
  // that needs all of them then refuses the frame at once, rather than decoding it again up to
  // the same strip.
  bool FrameIsDamaged() const { return damaged_frame_ == TIFFCurrentDirectory(file_); }
  void MarkFrameDamaged() { damaged_frame_ = TIFFCurrentDirectory(file_); }

  tiff_io::InkConverter inks;
  int32_t frames_announced = 0;
  int32_t frames_written = 0;

 private:
  // Small reads are served from a window of this size, so that a file of many small strips or
  // tags asks its stream for a block only now and then.
  static constexpr size_t kWindowSize = 64 * 1024;

  CCodec_TiffContext(IKV_FileRead& input, IKV_FileWrite* output)
      : input_(input), output_(output), size_(std::max<int64_t>(input.GetSize(), 0)) {}

  // All `size` bytes at the position, or nothing.
  bool ReadAtPosition(void* buffer, size_t size);

  static tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size);
  static tmsize_t Write(thandle_t handle, void* data, tmsize_t size);
  static toff_t Seek(thandle_t handle, toff_t offset, int whence);
  static toff_t Size(thandle_t handle);
  static int Map(thandle_t handle, void** base, toff_t* size);
  static void Unmap(thandle_t handle, void* base, toff_t size);

  IKV_FileRead& input_;
  IKV_FileWrite* const output_;
  // Taken once; only our own writes change it.
  int64_t size_ = 0;
  int64_t position_ = 0;
  HeapArray<uint8_t> window_;
  int64_t window_start_ = 0;
  size_t window_size_ = 0;
  std::optional<tdir_t> damaged_frame_;
  TIFF* file_ = nullptr;
};
