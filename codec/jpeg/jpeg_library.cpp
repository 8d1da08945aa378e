#include "codec/jpeg/jpeg_library.h"

#include <cstdint>
#include <limits>

namespace jpeg {
namespace {

// The library keeps all coefficients of a file of several scans, in memory of its own.
constexpr int32_t kMaxLibraryMemory = std::numeric_limits<int32_t>::max();

[[noreturn]] void Codec_JpegErrorExit(j_common_ptr record) {
  static_cast<ErrorManager*>(record->err)->recovery.Abandon();
}

}  // namespace

ErrorManager::ErrorManager() : jpeg_error_mgr() {
  error_exit = Codec_JpegErrorExit;
  emit_message = [](j_common_ptr, int) {};
  output_message = [](j_common_ptr) {};
  format_message = [](j_common_ptr, char*) {};
  reset_error_mgr = [](j_common_ptr) {};
}

ScanBudget::ScanBudget() : jpeg_progress_mgr() { progress_monitor = CountScan; }

void ScanBudget::CountScan(j_common_ptr record) {
  auto* in = reinterpret_cast<j_decompress_ptr>(record);
  auto& self = *static_cast<ScanBudget*>(in->progress);
  if (in->input_scan_number == self.counted_scan_) return;
  self.counted_scan_ = in->input_scan_number;
  for (int i = 0; i < in->comps_in_scan; ++i) {
    if (++self.scans_[in->cur_comp_info[i]->component_index] > kMaxScansPerComponent)
      Raise(in, JERR_BAD_PROGRESSION);
  }
}

// An error leaves the library's state half changed, so none of it is used again. A call made out of
// turn is the exception: it is refused before anything changes.
template <typename Call>
bool Decompressor::Run(Call call) {
  if (!usable_) return false;
  if (errors_.recovery.Run(call)) return true;
  usable_ = last_error() == JERR_BAD_STATE;
  return false;
}

bool Decompressor::Open(jpeg_source_mgr* source) {
  jpeg_destroy_decompress(this);
  usable_ = true;
  return Run([&] {
    jpeg_create_decompress(this);
    mem->max_memory_to_use = kMaxLibraryMemory;
    src = source;
    scans_ = ScanBudget();
    progress = &scans_;
  });
}

bool Decompressor::SaveMarkers(int marker) {
  return Run([&] { jpeg_save_markers(this, marker, std::numeric_limits<uint16_t>::max()); });
}

Decompressor::Header Decompressor::ReadHeader() {
  int result = JPEG_SUSPENDED;
  if (!Run([&] { result = jpeg_read_header(this, TRUE); })) return Header::kFailed;
  return result == JPEG_SUSPENDED ? Header::kSuspended : Header::kRead;
}

bool Decompressor::ApplyColorTransform(bool color_transform) {
  if (saw_Adobe_marker) color_transform = Adobe_transform != 0;
  if (num_components == 3) jpeg_color_space = color_transform ? JCS_YCbCr : JCS_RGB;
  if (num_components == 4) jpeg_color_space = color_transform ? JCS_YCCK : JCS_CMYK;
  return color_transform;
}

bool Decompressor::Start() {
  bool started = false;
  return Run([&] { started = jpeg_start_decompress(this); }) && started;
}

bool Decompressor::ReadRow(JSAMPROW row) {
  JDIMENSION rows = 0;
  return Run([&] { rows = jpeg_read_scanlines(this, &row, 1); }) && rows == 1;
}

}  // namespace jpeg
