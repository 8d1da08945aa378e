// libjpeg-turbo's records, with errors that become results and messages that go nowhere.

#pragma once

// jpeglib.h takes FILE and size_t for granted.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <array>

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

// Refuses a file once a component appears in more scans than a sound progression can hold. Each
// scan decodes every block of its components, so the bound keeps the work a multiple of the
// samples.
class ScanBudget : public jpeg_progress_mgr {
 public:
  ScanBudget();

  // T.81 Annex G: a scan sets the first bits of a band of coefficients, or refines them by one
  // bit, down from a point transform of at most 13. Any later scan of the same bits adds nothing.
  static constexpr int kMaxScansPerComponent = DCTSIZE2 * (1 + 13);

 private:
  static void CountScan(j_common_ptr record);

  int counted_scan_ = 0;
  std::array<int, MAX_COMPONENTS> scans_ = {};
};

class Decompressor : public jpeg_decompress_struct {
 public:
  Decompressor() : jpeg_decompress_struct() { err = &errors_; }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
  ~Decompressor() { jpeg_destroy_decompress(this); }

  // Starts afresh, whatever went before.
  bool Open(jpeg_source_mgr* source);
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
