#include "pdf/filters/data_filter.h"

#include <cassert>
#include <utility>

void CKV_DataFilter::AppendFilter(std::unique_ptr<CKV_DataFilter> filter) {
  if (next_) return next_->AppendFilter(std::move(filter));
  next_ = std::move(filter);
}

void CKV_DataFilter::NotifyNewChunk() {
  OnNewChunk();
  if (next_) next_->NotifyNewChunk();
}

void CKV_DataFilter::LimitOutput(uint64_t size) {
  output_left_ = size;
  if (next_) next_->LimitOutput(size);
}

void CKV_DataFilter::FeedChain(std::span<const uint8_t> input, CKV_BinaryBuffer& output) {
  assert(IsInputDrained());
  if (ended_ || input.empty()) return;
  consumed_ += input.size();
  Step(input, output);
}

void CKV_DataFilter::ResumeChain(CKV_BinaryBuffer& output) {
  if (next_ && !next_->IsInputDrained()) {
    next_->ResumeChain(output);
    EndWithSuccessor();
  } else if (paused_) {
    Step(held_input_, output);
  }
}

bool CKV_DataFilter::FinishChain(CKV_BinaryBuffer& output) {
  assert(IsInputDrained());
  if (ended_) return !next_ || next_->FinishChain(output);
  finishing_ = true;
  Step({}, output);
  return false;
}

void CKV_DataFilter::Step(std::span<const uint8_t> input, CKV_BinaryBuffer& output) {
  own_output_.Clear();
  CKV_BinaryBuffer& sink = next_ ? own_output_ : output;
  step_start_ = sink.GetSize();
  paused_ = false;
  held_input_ = {};
  if (finishing_) {
    FilterFinish(sink);
    if (!paused_) ReportEOF(0);
  } else {
    FilterIn(input, sink);
  }
  KeepToLimit(sink);
  if (next_) next_->FeedChain(own_output_.span(), output);
  EndWithSuccessor();
}

void CKV_DataFilter::KeepToLimit(CKV_BinaryBuffer& sink) {
  const auto made = static_cast<uint64_t>(sink.GetSize() - step_start_);
  if (made <= output_left_) {
    output_left_ -= made;
    return;
  }
  sink.Delete(step_start_ + static_cast<int64_t>(output_left_),
              static_cast<int64_t>(made - output_left_));
  output_left_ = 0;
  cut_ = true;
  ReportEOF(held_input_.size());
}

// What is decoded for a filter that has ended is lost, and a file can make that work endless.
void CKV_DataFilter::EndWithSuccessor() {
  if (next_ && next_->ended_) ReportEOF(held_input_.size());
}

void CKV_DataFilter::Pause(std::span<const uint8_t> rest) {
  if (ended_) return;
  paused_ = true;
  held_input_ = rest;
}

void CKV_DataFilter::ReportEOF(size_t unread) {
  if (std::exchange(ended_, true)) return;
  consumed_ -= unread;
  paused_ = false;
  held_input_ = {};
}

void CKV_DataFilter::Stop() {
  stopped_ = true;
  ReportEOF(0);
}
