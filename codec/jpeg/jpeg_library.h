// libjpeg-turbo's records, with errors that become results and messages that go nowhere.

#pragma once

// jpeglib.h takes FILE and size_t for granted.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <array>
#include <cstdint>

#include "codec/recovery_point.h"

namespace jpeg {

struct ErrorManager : jpeg_error_mgr {
  ErrorManager();

  codec::RecoveryPoint recovery;
};

// Makes the library's own error `code` out of a failure in one of our callbacks.
template <typename Record>
[[noreturn]] void Raise(Record* record, J_MESSAGE_CODE code) {
  record->err->msg_code = code;
  static_cast<ErrorManager*>(record->err)->recovery.Abandon();
}

// A source of compressed data that knows how much of it the library has taken.
class CountedSource : public jpeg_source_mgr {
 public:
  CountedSource() : jpeg_source_mgr() {}

  uint64_t BytesTaken() const { return buffer_start_ + (buffer_size_ - bytes_in_buffer); }

 protected:
  // Hands the library `size` bytes at `data`, which lie `start` bytes into the input.
  void SetBuffer(const uint8_t* data, size_t size, uint64_t start) {
    next_input_byte = data;
    bytes_in_buffer = buffer_size_ = size;
    buffer_start_ = start;
  }

 private:
  uint64_t buffer_start_ = 0;
  size_t buffer_size_ = 0;
};

// Refuses a file whose scans would cost more than its samples and its data can account for.
// libjpeg visits every block of a scan's components, whatever the scan holds, and in a refinement
// of AC coefficients every coefficient of the band; so a short scan repeated can cost without end.
// A scan that takes each coefficient of its band one bit further, as T.81 G.1.1.1.1 has a
// progression do, is never charged: each coefficient has at most 14 such scans, so their work is
// bounded by the samples alone, and a smooth picture may hold next to no data in hundreds of them.
class ScanBudget : public jpeg_progress_mgr {
 public:
  ScanBudget();

  // T.81 Annex G: a scan sets the first bits of a band of coefficients, or refines them by one
  // bit, down from a point transform of at most 13. Any later scan of the same bits adds nothing.
  static constexpr int kMaxScansPerComponent = DCTSIZE2 * (1 + 13);

  // The work of a scan, in steps of about seven instructions of the library: a visit of a block
  // costs as much as 16 coefficients of a refinement.
  static constexpr uint64_t kStepsPerBlock = 16;
  // What scans outside the progression, repeats among them, cost free for each block of the
  // image: a hundred visits of every block.
  static constexpr uint64_t kFreeStepsPerBlock = 2560;
  // What each byte of compressed data pays for beyond that: a refinement of all 63 AC
  // coefficients of 13 blocks, or a visit of 64 blocks, for 8 bits.
  static constexpr uint64_t kStepsPerByte = 1024;

  // Of a scan whose header the library has read.
  static uint64_t StepsOfScan(const jpeg_decompress_struct& in);

 private:
  static void CountScan(j_common_ptr record);

  // Whether the scan whose header the library has read takes each coefficient of its band one
  // bit further; remembers the bits it leaves.
  bool FollowsProgression(const jpeg_decompress_struct& in);

  int counted_scan_ = 0;
  std::array<int, MAX_COMPONENTS> scans_ = {};
  // For each component and coefficient, the point transform of the last scan that set it; -1
  // before any.
  std::array<std::array<int8_t, DCTSIZE2>, MAX_COMPONENTS> bits_;
  uint64_t steps_before_scan_ = 0;  // of the scans before the current one
  uint64_t steps_of_scan_ = 0;
};

class Decompressor : public jpeg_decompress_struct {
 public:
  Decompressor() : jpeg_decompress_struct() { err = &errors_; }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
  ~Decompressor() { jpeg_destroy_decompress(this); }

  // Starts afresh, whatever went before.
  bool Open(CountedSource* source);
  bool SaveMarkers(int marker);

  enum class Header { kRead, kSuspended, kFailed };
  Header ReadHeader();

  // After the header: whether three components are stored as YCbCr and four as YCCK, rather than
  // RGB and CMYK. An Adobe marker has the last word; the answer is the choice that holds.
  bool ApplyColorTransform(bool color_transform);

  // These are false both after an error and for want of data.
  bool Start();
  bool ReadRow(JSAMPROW row);

  int last_error() const { return errors_.msg_code; }

 private:
  template <typename Call>
  bool Run(Call call);

  ErrorManager errors_;
  ScanBudget scans_;
  bool usable_ = false;
};

}  // namespace jpeg
