// The base of the progressive filters, which take their input in pieces of any size and hand their
// output to the next filter of a chain.
//
// No step makes much more than kBlockSize bytes, however far the data expands: a filter pauses with
// the rest of its input held, and goes on once the filters behind it have drained. So a driver
// repeats, while it wants output:
//
//   if (!chain.IsInputDrained()) chain.ResumeChain(output);
//   else if (there is more input) chain.FeedChain(input, output);
//   else if (chain.FinishChain(output)) break;
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "core/buffers/binary_buffer.h"
#include "core/memory/memory.h"

class CKV_DataFilter : public CKV_Object {
 public:
  static constexpr int32_t kBlockSize = 20480;

  virtual ~CKV_DataFilter() = default;

  // Puts a filter behind the last one.
  void AppendFilter(std::unique_ptr<CKV_DataFilter> filter);

  // Whether no filter from this one on has work left from earlier input.
  bool IsInputDrained() const { return !paused_ && (!next_ || next_->IsInputDrained()); }

  // Whether a filter from this one on has given up, so that the output is incomplete.
  bool IsStopped() const { return stopped_ || (next_ && next_->IsStopped()); }

  // Whether a filter from this one on has ended its data at the limit of LimitOutput, short of
  // where it would end.
  bool IsCut() const { return cut_ || (next_ && next_->IsCut()); }

  // Whether further input is ignored, because the data has ended here or behind this filter.
  bool IsEOF() const { return ended_; }

  // The bytes that this filter was fed, less those behind its end marker.
  uint64_t consumed() const { return consumed_; }

  // Tells every filter that the next input is a new chunk of the raw data.
  void NotifyNewChunk();

  // Has each filter of the chain end its data, as if it ended, once it has made `size` bytes.
  void LimitOutput(uint64_t size);

  // Gives input to a drained chain, which borrows it until it has drained again.
  void FeedChain(std::span<const uint8_t> input, CKV_BinaryBuffer& output);
  void ResumeChain(CKV_BinaryBuffer& output);

  // Has the next filter of a drained chain give up what it still keeps. True when all have.
  [[nodiscard]] bool FinishChain(CKV_BinaryBuffer& output);

 protected:
  // Both append to `output`. After a Pause the same one is called again; neither is called after
  // the end.
  virtual void FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) = 0;
  virtual void FilterFinish(CKV_BinaryBuffer& /*output*/) {}
  virtual void OnNewChunk() {}

  // Whether this step has made enough output to pause.
  bool IsBlockFull(const CKV_BinaryBuffer& output) const {
    return output.GetSize() - step_start_ >= kBlockSize;
  }

  // Asks for another step, with the given rest of the input.
  void Pause(std::span<const uint8_t> rest = {});

  // Ends the data, with `unread` bytes of the input so far behind the end.
  void ReportEOF(size_t unread);

  // Ends the data short of its real end.
  void Stop();

  // Appends to `buffer`, or stops when memory runs out.
  bool Append(CKV_BinaryBuffer& buffer, std::span<const uint8_t> bytes) {
    if (buffer.Append(bytes)) return true;
    Stop();
    return false;
  }

 private:
  void Step(std::span<const uint8_t> input, CKV_BinaryBuffer& output);
  void KeepToLimit(CKV_BinaryBuffer& sink);
  void EndWithSuccessor();

  std::unique_ptr<CKV_DataFilter> next_;
  CKV_BinaryBuffer own_output_;  // the input of the next filter
  std::span<const uint8_t> held_input_;
  uint64_t consumed_ = 0;
  uint64_t output_left_ = UINT64_MAX;
  int32_t step_start_ = 0;
  bool paused_ = false;
  bool finishing_ = false;
  bool ended_ = false;
  bool stopped_ = false;
  bool cut_ = false;
};
