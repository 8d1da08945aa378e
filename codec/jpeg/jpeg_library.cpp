#include "codec/jpeg/jpeg_library.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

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

ScanBudget::ScanBudget() : jpeg_progress_mgr() {
  progress_monitor = CountScan;
  for (auto& coefficients : bits_) coefficients.fill(-1);
}

bool ScanBudget::FollowsProgression(const jpeg_decompress_struct& in) {
  // A sequential scan holds every bit of every coefficient, whatever its header says.
  const int first = in.progressive_mode ? in.Ss : 0;
  const int last = in.progressive_mode ? std::min(in.Se, DCTSIZE2 - 1) : DCTSIZE2 - 1;
  const int high = in.progressive_mode ? in.Ah : 0, low = in.progressive_mode ? in.Al : 0;
  bool follows = true;
  for (int i = 0; i < in.comps_in_scan; ++i) {
    auto& bits = bits_[in.cur_comp_info[i]->component_index];
    for (int k = first; k <= last; ++k) {
      follows &= bits[k] < 0 ? high == 0 : high == bits[k] && low == high - 1;
      bits[k] = static_cast<int8_t>(low);
    }
  }
  return follows;
}

uint64_t ScanBudget::StepsOfScan(const jpeg_decompress_struct& in) {
  const bool refines_ac = in.Ah != 0 && in.Ss != 0 && in.Se >= in.Ss;
  const uint64_t steps = kStepsPerBlock + (refines_ac ? in.Se - in.Ss + 1 : 0);
  uint64_t blocks = 0;
  for (int i = 0; i < in.comps_in_scan; ++i)
    blocks +=
        uint64_t{in.cur_comp_info[i]->width_in_blocks} * in.cur_comp_info[i]->height_in_blocks;
  return blocks * steps;
}

// The library calls it before each row of blocks that it takes in, and before each row it puts
// out.
void ScanBudget::CountScan(j_common_ptr record) {
  auto* in = reinterpret_cast<j_decompress_ptr>(record);
  auto& self = *static_cast<ScanBudget*>(in->progress);
  if (in->input_scan_number != self.counted_scan_) {
    self.counted_scan_ = in->input_scan_number;
    for (int i = 0; i < in->comps_in_scan; ++i) {
      if (++self.scans_[in->cur_comp_info[i]->component_index] > kMaxScansPerComponent)
        Raise(in, JERR_BAD_PROGRESSION);
    }
    const uint64_t steps = self.FollowsProgression(*in) ? 0 : StepsOfScan(*in);
    self.steps_before_scan_ += std::exchange(self.steps_of_scan_, steps);
  }
  // A scan is charged row by row, as its data comes.
  const uint64_t rows = std::max<JDIMENSION>(in->total_iMCU_rows, 1);
  const uint64_t done = std::min<uint64_t>(in->input_iMCU_row, rows);
  const uint64_t steps = self.steps_before_scan_ + self.steps_of_scan_ * done / rows;
  uint64_t blocks = 0;
  for (int i = 0; i < in->num_components; ++i)
    blocks += uint64_t{in->comp_info[i].width_in_blocks} * in->comp_info[i].height_in_blocks;
  const auto& source = *static_cast<const CountedSource*>(in->src);
  if (steps > kFreeStepsPerBlock * blocks + kStepsPerByte * source.BytesTaken())
    Raise(in, JERR_BAD_PROGRESSION);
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

bool Decompressor::Open(CountedSource* source) {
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
