#include "pdf/filters/jpeg_filter.h"

#include "codec/jpeg/jpeg_module.h"
#include "codec/row_size.h"
#include "pdf/module_manager.h"

CPDF_JpegFilter::~CPDF_JpegFilter() {
  if (context_) module_->Finish(context_);
}

void CPDF_JpegFilter::FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) {
  if (!context_ && !StartContext()) return Stop();
  if (Append(input_, input) && input_.GetSize() >= wanted_size_) Decode(output);
}

void CPDF_JpegFilter::FilterFinish(CKV_BinaryBuffer& output) {
  if (context_) Decode(output);
}

bool CPDF_JpegFilter::StartContext() {
  const CPDF_ModuleManager* manager = PDF_GetModuleManager();
  module_ = manager ? manager->GetJpegModule() : nullptr;
  context_ = module_ ? module_->Start() : nullptr;
  return context_ != nullptr;
}

void CPDF_JpegFilter::Decode(CKV_BinaryBuffer& output) {
  module_->Input(context_, input_.GetBuffer() + read_size_, input_.GetSize() - read_size_);
  if (StartRows()) {
    while (!IsEOF() && !IsBlockFull(output) && module_->ReadScanline(context_, row_.data())) {
      Append(output, row_);
      if (--rows_left_ == 0) ReportEOF(module_->GetAvailableInput(context_));
    }
  }
  read_size_ = input_.GetSize() - static_cast<int32_t>(module_->GetAvailableInput(context_));
  if (IsBlockFull(output)) return Pause();
  WaitForInput();
}

// An image of several scans gets past this only when all of them have arrived.
bool CPDF_JpegFilter::StartRows() {
  if (row_.empty() && !ReadHeader()) return false;
  if (!rows_started_) rows_started_ = module_->StartScanline(context_, /*down_scale=*/1);
  return rows_started_;
}

bool CPDF_JpegFilter::ReadHeader() {
  int32_t width = 0, components = 0;
  const int32_t status = module_->ReadHeader(context_, &width, &rows_left_, &components);
  if (status == kJpegHeaderError) ReportEOF(module_->GetAvailableInput(context_));
  if (status != kJpegHeaderRead) return false;
  // Rows in other colours than the whole-buffer decoder's would be wrong data.
  if (!module_->SetColorTransform(context_, parameters_.ColorTransform(components))) {
    Stop();
    return false;
  }
  if (!row_.Allocate(Codec_RowBytes(width, components, 8)) || row_.empty()) Stop();
  return !row_.empty();
}

// The module reads its unread input again. Waiting for twice as much keeps that linear.
void CPDF_JpegFilter::WaitForInput() {
  input_.Delete(0, read_size_);
  read_size_ = 0;
  wanted_size_ = int64_t{input_.GetSize()} * 2;
}
