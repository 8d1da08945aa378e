/*
 * Encodes a bitmap as JPEG into a stream or a memory buffer. Each Encode wraps its sink in a
 * callback, which Destination calls with blocks of compressed bytes. Compress checks the bitmap
 * and the sampling factors and expands a palette, then Compressor drives the library through its
 * fixed order of calls. A refused block or an absent scanline is raised as a library error inside
 * the recovery run. Blocks already handed over stay in the sink when a later step fails.
 */
#include "codec/jpeg/jpeg_encoder.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

#include "codec/jpeg/jpeg_library.h"
#include "codec/jpeg/jpeg_markers.h"
#include "core/numeric.h"
#include "core/streams/stream.h"
#include "graphics/dib/dib_bitmap.h"

namespace jpeg {
namespace {

constexpr size_t kBlockSize = 4096;
constexpr int kCmykComponents = 4;

// Passes the output to `write` in blocks.
template <typename Write>
class Destination : public jpeg_destination_mgr {
 public:
  // The library takes plain function pointers, so the lambdas capture nothing and Emit finds the
  // object again through the record's dest. The first call writes nothing and only sets up the
  // empty block.
  explicit Destination(Write write) : jpeg_destination_mgr(), write_(write) {
    init_destination = [](j_compress_ptr record) { Emit(record, 0); };
    empty_output_buffer = [](j_compress_ptr record) -> boolean {
      // The library calls this when the block is full and expects all of it to go out, whatever
      // free_in_buffer says.
      Emit(record, kBlockSize);
      return TRUE;
    };
    term_destination = [](j_compress_ptr record) {
      // The last block is usually partly filled: with 96 bytes still free, 4000 of the 4096 are
      // written.
      Emit(record, kBlockSize - record->dest->free_in_buffer);
    };
  }

 private:
  static void Emit(j_compress_ptr record, size_t size) {
    auto& self = *static_cast<Destination*>(record->dest);
    if (size > 0 && !self.write_(std::span(self.block_).first(size)))
      Raise(record, JERR_FILE_WRITE);
    self.next_output_byte = self.block_.data();
    self.free_in_buffer = kBlockSize;
  }

  Write write_;
  std::array<uint8_t, kBlockSize> block_;
};

std::span<const int32_t> SamplingFactors(const CCodec_JpegEncodeOptions& options) {
  // An empty result leaves the factors to SetSampling's defaults. Otherwise each pair is
  // horizontal, then vertical, so three pairs make six values.
  if (!options.sampling || options.sampling_pairs <= 0) return {};
  return {options.sampling, size_t{2} * options.sampling_pairs};
}

UINT16 Density(int32_t resolution, ResolutionUnit unit) {
  // Dots per metre become dots per centimetre, rounded to nearest: 11811 gives 11861 / 100 = 118.
  // The sum is 64-bit so that adding 50 cannot overflow.
  return SaturatingCast<UINT16>(unit == ResolutionUnit::kMeter ? (int64_t{resolution} + 50) / 100
                                                               : resolution);
}

class Compressor : jpeg_compress_struct {
 public:
  Compressor(const CKV_DIBSource& bitmap, const CCodec_JpegEncodeOptions& options)
      : jpeg_compress_struct(), bitmap_(bitmap), options_(options) {
    // Zeroing the base lets the destructor run even if Write returns before the library record is
    // created. The error manager has to be in place before the first library call.
    err = &errors_;
  }
  ~Compressor() { jpeg_destroy_compress(this); }

  bool Write(jpeg_destination_mgr& destination) {
    if (IsCmyk() && !inverted_row_.Allocate(size_t{kCmykComponents} * bitmap_.width()))
      return false;
    return errors_.recovery.Run([&] {
      // Creating the record clears all but a few fields, err among those kept, so dest is set
      // after it. The defaults depend on the input's colour space and overwrite density, sampling
      // and scan script, so those are set later still.
      jpeg_create_compress(this);
      dest = &destination;
      DescribeInput();
      jpeg_set_defaults(this);
      SetDensity();
      SetSampling();
      if (options_.quality != options_.kDefaultQuality)
        jpeg_set_quality(this, options_.quality, /*force_baseline=*/TRUE);
      SetMode();
      jpeg_start_compress(this, /*write_all_tables=*/TRUE);
      // Metadata markers must come after the start of compression and before the first row.
      if (options_.icc_data) WriteIccProfile(this, {options_.icc_data, options_.icc_size});
      if (options_.attributes) WriteAttributes(this, *options_.attributes);
      for (int y = 0; y < bitmap_.height(); ++y) WriteRow(bitmap_.GetScanline(y));
      jpeg_finish_compress(this);
    });
  }

 private:
  // The longest script is kFivePasses with four components: four bands for each make 16 scans, and
  // two DC scans bring it to 18. A longer script needs a larger array.
  static constexpr int kMaxScans = 4 * kCmykComponents + 2;

  bool IsCmyk() const { return bitmap_.IsCmyk() && bitmap_.bpp() == 32; }

  void DescribeInput() {
    image_width = bitmap_.width();
    image_height = bitmap_.height();
    input_components = bitmap_.bpp() / 8;
    in_color_space = input_components == 1   ? JCS_GRAYSCALE
                     : input_components == 3 ? JCS_EXT_BGR
                     : IsCmyk()              ? JCS_CMYK
                                             : JCS_EXT_BGRX;
  }

  // JFIF has no unit for metres.
  void SetDensity() {
    const CCodec_ImageAttributes* attributes = options_.attributes;
    if (!attributes || !attributes->HasResolution()) return;
    const ResolutionUnit unit = attributes->resolution_unit;
    X_density = Density(attributes->x_resolution, unit);
    Y_density = Density(attributes->y_resolution, unit);
    // The enum's values for none, inch and centimetre are the ones JFIF uses, so they can be
    // stored directly.
    density_unit =
        static_cast<UINT8>(unit == ResolutionUnit::kMeter ? ResolutionUnit::kCentimeter : unit);
  }

  void SetSampling() {
    // Without factors from the caller, 1 x 1 for the first component replaces the library's 2 x 2
    // for luminance, so chrominance keeps full resolution. Pairs beyond the component count are
    // ignored, and components without a pair keep their defaults.
    if (!options_.sampling) comp_info[0].h_samp_factor = comp_info[0].v_samp_factor = 1;
    const std::span<const int32_t> factors = SamplingFactors(options_);
    for (int i = 0; i < num_components && 2 * i < std::ssize(factors); ++i) {
      comp_info[i].h_samp_factor = factors[2 * i];
      comp_info[i].v_samp_factor = factors[2 * i + 1];
    }
  }

  void SetMode() {
    switch (options_.mode) {
      case JpegMode::kOptimized: optimize_coding = TRUE; break;
      case JpegMode::kProgressive: jpeg_simple_progression(this); break;
      case JpegMode::kThreePasses:
        AddDcScan(0, 0);
        AddAcScans({15, 63});
        break;
      case JpegMode::kFourPasses:
        AddDcScan(0, 0);
        AddAcScans({10, 15, 63});
        break;
      case JpegMode::kFivePasses:
        // The first scan sends the DC values without their lowest bit, and the last one adds it.
        AddDcScan(0, 1);
        AddAcScans({5, 10, 15, 63});
        AddDcScan(1, 0);
        break;
      default: break;
    }
  }

  void AddScan(const jpeg_scan_info& scan) {
    // The library keeps only this pointer, so the script lives in a member that lasts as long as
    // the record.
    scan_info = scans_.data();
    scans_[num_scans++] = scan;
  }

  // The bit positions of successive approximation (T.81 G.1.1.1.2).
  void AddDcScan(int high_bit, int low_bit) {
    AddScan({num_components, {0, 1, 2, 3}, 0, 0, high_bit, low_bit});
  }

  // Each number ends a band of coefficients and the next band starts one later: 5, 10, 15, 63
  // gives 1-5, 6-10, 11-15 and 16-63. Ends must rise, and the last must be 63 to cover the block.
  // An AC scan may hold just one component, hence the inner loop.
  void AddAcScans(std::initializer_list<int> band_ends) {
    int start = 1;
    for (const int end : band_ends) {
      for (int component = 0; component < num_components; ++component)
        AddScan({1, {component}, start, end, 0, 0});
      start = end + 1;
    }
  }

  void WriteRow(const uint8_t* pixels) {
    if (!pixels) Raise(static_cast<j_compress_ptr>(this), JERR_TOO_LITTLE_DATA);
    JSAMPROW row = const_cast<uint8_t*>(pixels);
    if (IsCmyk()) {
      row = inverted_row_.data();
      // Ink values are stored inverted, 0 as 255, in a separate row because the bitmap is the
      // caller's and must not change.
      std::transform(pixels, pixels + inverted_row_.size(), row,
                     [](uint8_t ink) { return static_cast<uint8_t>(~ink); });
    }
    jpeg_write_scanlines(this, &row, 1);
  }

  const CKV_DIBSource& bitmap_;
  const CCodec_JpegEncodeOptions& options_;
  ErrorManager errors_;
  HeapArray<uint8_t> inverted_row_;
  std::array<jpeg_scan_info, kMaxScans> scans_ = {};
};

bool Compress(const CKV_DIBSource& bitmap, const CCodec_JpegEncodeOptions& options,
              jpeg_destination_mgr&& destination) {
  const auto is_factor = [](int32_t factor) { return factor >= 1 && factor <= MAX_SAMP_FACTOR; };
  if (bitmap.bpp() < 8 || !std::ranges::all_of(SamplingFactors(options), is_factor)) return false;
  if (!bitmap.palette()) return Compressor(bitmap, options).Write(destination);
  // Palette indices are not colours, so they are expanded to RGB first. The expanded bitmap must
  // outlive the Compressor, which holds a reference to it.
  if (bitmap.format() != KV_DIBFormat::k8bppRgb) return false;
  const std::unique_ptr<CKV_DIBitmap> expanded = bitmap.CloneToFormat(KV_DIBFormat::kRgb);
  return expanded && Compressor(*expanded, options).Write(destination);
}

}  // namespace

bool Encode(const CKV_DIBSource& bitmap, const CCodec_JpegEncodeOptions& options,
            IKV_StreamWrite& stream) {
  const auto write = [&](std::span<const uint8_t> block) {
    return stream.WriteBlock(block.data(), block.size());
  };
  return Compress(bitmap, options, Destination(write)) && stream.Flush();
}

bool Encode(const CKV_DIBSource& bitmap, const CCodec_JpegEncodeOptions& options,
            codec::OutputBuffer& buffer) {
  const auto write = [&](std::span<const uint8_t> block) {
    // Reserving first turns a lack of memory into a refused block.
    if (!buffer.Reserve(block.size())) return false;
    buffer.Append(block);
    return true;
  };
  return Compress(bitmap, options, Destination(write));
}

}  // namespace jpeg
