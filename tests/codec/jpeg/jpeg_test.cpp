/*
 * Checks the JPEG module against libjpeg itself. Bitmaps go through the module's encoder, and the
 * resulting files are decoded both by Reference, with plain library calls, and by the module,
 * whose rows must match. The module decodes by two routes: a scanline decoder opened over a whole
 * file, and a push context that is fed pieces. Further tests damage files or build them byte by
 * byte, run long progressive scripts, fail allocations and put a mock provider behind the module.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ranges>

#include "codec/jpeg/jpeg_library.h"
#include "codec/jpeg/jpeg_module.h"
#include "core/streams/memory_stream.h"
#include "tests/support/codec/image_decoding.h"
#include "tests/support/codec/image_files.h"
#include "tests/support/codec/jpeg_encoder.h"
#include "tests/support/codec/jpeg_provider.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/string_printers.h"
#include "tests/support/graphics/bitmaps.h"

namespace {

using namespace codec_test;
using enum KV_DIBFormat;
using testing::_;
using testing::ElementsAre;
using testing::Return;

// What the library makes of a file by itself.
struct Reference {
  // The call order matters: markers to keep are registered before the header is read, and output
  // settings follow it, because jpeg_read_header resets them to defaults. Warnings are silenced,
  // but a fatal error still reaches the default handler, which exits the process, so pass files
  // that the library can decode.
  explicit Reference(const Bytes& file, J_COLOR_SPACE output = JCS_UNKNOWN, int down_scale = 1) {
    jpeg_error_mgr errors;
    jpeg_decompress_struct in;
    in.err = jpeg_std_error(&errors);
    errors.emit_message = [](j_common_ptr, int) {};
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, file.data(), file.size());
    // APP2 has to be among the saved markers, since jpeg_read_icc_profile puts the profile
    // together from them.
    for (int n = 1; n <= 3; ++n) jpeg_save_markers(&in, JPEG_APP0 + n, 0xFFFF);
    jpeg_read_header(&in, TRUE);
    for (auto* m = in.marker_list; m; m = m->next) marker_sizes.push_back(m->data_length);
    density = {in.density_unit, in.X_density, in.Y_density};
    JOCTET* icc = nullptr;
    unsigned icc_size = 0;
    if (jpeg_read_icc_profile(&in, &icc, &icc_size)) profile.assign(icc, icc + icc_size);
    free(icc);

    if (output != JCS_UNKNOWN) in.out_color_space = output;
    in.scale_denom = down_scale;
    jpeg_start_decompress(&in);
    // For a multi-scan file jpeg_start_decompress has read the input to its end by now, so this is
    // the number of scans.
    scans = in.input_scan_number;
    const size_t row_size = in.output_width * in.output_components;
    pixels.resize(row_size * in.output_height);
    for (JSAMPROW row = pixels.data(); in.output_scanline < in.output_height; row += row_size)
      jpeg_read_scanlines(&in, &row, 1);
    jpeg_destroy_decompress(&in);
  }

  std::vector<size_t> marker_sizes;
  std::array<int, 3> density;
  Bytes profile;
  int scans;
  Bytes pixels;
};

// The frame header of a file that a test made says 65500 x 65500.
Bytes ClaimLargestSize(Bytes file) {
  // SOF0 and SOF2, the baseline and progressive frame headers. Marker, length and precision take
  // five bytes, so the height is at i + 5 and the width at i + 7; i + 9 <= size keeps both writes
  // inside the file. 65500 is libjpeg's own limit for a dimension, so the header still reads.
  constexpr uint8_t kFrameMarkers[] = {0xC0, 0xC2};
  for (size_t i = 0; i + 9 <= file.size(); ++i) {
    if (file[i] != 0xFF || !std::ranges::count(kFrameMarkers, file[i + 1])) continue;
    StoreBE<uint16_t>(&file[i + 5], 65500);
    StoreBE<uint16_t>(&file[i + 7], 65500);
    break;
  }
  return file;
}

int PeakError(const Bytes& a, const Bytes& b) {
  // A size mismatch starts at 255, the largest difference two bytes can have, so it also fails a
  // comparison with a tolerance.
  int peak = a.size() == b.size() ? 0 : 255;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    peak = std::max(peak, std::abs(a[i] - b[i]));
  return peak;
}

// Encode and Sample make files; Open, Rows and ReadInfo read them back. The default 45 x 37 is no
// multiple of 8 in either direction, so blocks at the right and bottom edges are partly filled.
class Jpeg : public testing::Test {
 protected:
  std::optional<Bytes> Encode(const CKV_DIBSource& bitmap,
                              const CCodec_JpegEncodeOptions& options = {}) {
    return Output([&](auto... out) { return module.EncodeToBuffer(&bitmap, out..., options); });
  }
  Bytes Sample(const CCodec_JpegEncodeOptions& options = {}) {
    return Encode(*Photograph(45, 37, kRgb), options).value();
  }
  auto Open(const Bytes& file, int width = 45, int height = 37, bool transform = true) {
    return module.CreateDecoder(file.data(), file.size(), width, height, 1, transform);
  }
  static Bytes Rows(ICodec_ScanlineDecoder& decoder) {
    return ReadRows(decoder, decoder.GetOutputHeight(),
                    decoder.GetOutputWidth() * decoder.GetComponentCount());
  }
  // The profile, if the header is sound.
  std::optional<Bytes> ReadInfo(const Bytes& file, CCodec_ImageAttributes* attributes = nullptr,
                                int32_t** sampling = nullptr) {
    // The four numeric results share one variable because they are discarded. An array handed out
    // through `sampling` is the caller's to release with KV_Free.
    int32_t number = 0;
    bool transform = false;
    return Output([&](auto... profile) {
      return module.ReadInfo(file.data(), file.size(), &number, &number, &number, &number,
                             &transform, sampling, profile..., attributes);
    });
  }

  CCodec_JpegModule module;
};

TEST_F(Jpeg, EncodesEachFormatAsTheLibraryReadsIt) {
  for (const auto& [format, space] : {std::pair(k8bppRgb, JCS_GRAYSCALE),
                                      {kRgb, JCS_EXT_BGR},
                                      {kRgb32, JCS_EXT_BGRA},
                                      {kCmyk, JCS_CMYK}}) {
    const auto bitmap = Photograph(45, 37, format);
    Bytes expected = PixelsOf(*bitmap);
    for (size_t i = 0; i < expected.size(); ++i) {
      // CMYK is stored inverted, so a sample of 10 comes back from the library as 245. The file
      // has no alpha, and the library fills that byte with 255 for JCS_EXT_BGRA.
      if (format == kCmyk) expected[i] ^= 0xFF;
      if (format == kRgb32 && i % 4 == 3) expected[i] = 0xFF;
    }
    EXPECT_LE(PeakError(Reference(*Encode(*bitmap, {.quality = 100}), space).pixels, expected), 4);
  }
  // A palette bitmap gives the same file as its RGB copy. Indexed CMYK and 1-bit bitmaps are
  // refused, and so is a sampling factor of 5, since JPEG allows 1 to 4.
  const auto indexed = NoiseBitmap(9, 9, {k8bppRgb, true});
  EXPECT_EQ(Encode(*indexed).value(), Encode(*indexed->CloneToFormat(kRgb)));
  EXPECT_FALSE(Encode(*NoiseBitmap(9, 9, {k8bppCmyk, true})));
  EXPECT_FALSE(Encode(*NoiseBitmap(9, 9, {k1bppRgb})));
  const int32_t sampling[] = {5, 1};
  EXPECT_FALSE(Encode(*indexed, {.sampling = sampling, .sampling_pairs = 1}));
}

TEST_F(Jpeg, EveryModeHoldsTheSamePixelsHoweverTheInputIsCut) {
  const int32_t sampling[] = {2, 1};
  // One decoded picture serves for the six modes, as they differ in how the coefficients are
  // stored and not in their values. The quality of 75 in the loop has to equal the default used
  // here.
  const Bytes expected = Reference(Sample({.sampling = sampling, .sampling_pairs = 1})).pixels;
  // Travels as the ICC data. Being longer than the pieces of 1, 7 and 300 bytes below, it makes
  // the push decoder get past a marker that spans several inputs.
  const Bytes skipped = Noise(700);
  int mode = 0;
  // The scan count expected of each JpegMode. `mode` goes up by one per round, so this list has to
  // follow the enum's values.
  for (const int scans : {1, 1, 10, 7, 10, 14}) {
    SCOPED_TRACE(mode);
    const Bytes file = Sample({75, sampling, 1, skipped.data(), 700, nullptr, JpegMode(mode++)});
    EXPECT_EQ(Reference(file).scans, scans);
    EXPECT_EQ(Rows(*Open(file)), expected);
    for (const size_t piece : {1, 7, 300})
      EXPECT_EQ(PushJpeg(module, file, {piece}).pixels, expected);
    EXPECT_EQ(PushJpeg(module, file, {}, 4).pixels, Reference(file, JCS_RGB, 4).pixels);

    int32_t* factors = nullptr;
    ASSERT_TRUE(ReadInfo(file, nullptr, &factors));
    EXPECT_THAT(std::vector(factors, factors + 6), ElementsAre(2, 1, 1, 1, 1, 1));
    KV_Free(factors);
  }
}

TEST_F(Jpeg, LongProfilesAndExifDataSpanSeveralMarkers) {
  const Bytes profile = Noise(140000), exif = Noise(70000, 2);
  FullAttributes written;
  ASSERT_TRUE(written.holder.raw.Assign(exif));
  written.author = std::string(300, 'a').c_str();
  written.SetTime(ToBytes("2024: 2:29 12:30:59"));
  written.resolution_unit = ResolutionUnit::kMeter;
  written.x_resolution = 11851;
  written.y_resolution = 7000000;
  const Bytes file =
      Sample({.icc_data = profile.data(), .icc_size = 140000, .attributes = &written});
  const Reference reference(file);
  // Sizes exclude the two length bytes, so 65533 is the most a marker holds. An ICC chunk spends
  // 14 bytes on its header: 140000 - 2 * 65519 = 8962, plus 14 gives 8976. An Exif chunk spends 6:
  // 70000 - 65527 = 4473, plus 6 gives 4479.
  EXPECT_THAT(reference.marker_sizes, ElementsAre(65533, 65533, 8976, 65533, 4479, 277));
  // Dots per metre become dots per centimetre, which is unit 2: 11851 / 100 rounds to 119, and
  // 7000000 / 100 = 70000 exceeds the 16-bit field and is held at 65535.
  EXPECT_THAT(reference.density, ElementsAre(2, 119, 65535));
  EXPECT_EQ(reference.profile, profile);

  FullAttributes whole, pushed;
  // Float resolutions have to fit an int32_t: 1e30 is cut to INT32_MAX and NaN becomes 0. The unit
  // given here wins over the JFIF header's.
  whole.holder.x = 1e30f;
  whole.holder.y = std::numeric_limits<float>::quiet_NaN();
  whole.holder.unit = ResolutionUnit::kInch;
  EXPECT_EQ(ReadInfo(file, &whole), profile);
  EXPECT_EQ(whole.x_resolution, INT32_MAX);
  EXPECT_EQ(whole.y_resolution, 0);
  EXPECT_EQ(whole.resolution_unit, ResolutionUnit::kInch);
  PushJpeg(module, file, {1000, &pushed});
  // Without an Exif unit, the JFIF header's stands.
  EXPECT_EQ(pushed.resolution_unit, ResolutionUnit::kCentimeter);
  EXPECT_EQ(pushed.x_resolution, 119);
  for (const FullAttributes* read : {&whole, &pushed}) {
    EXPECT_TRUE(std::ranges::equal(read->holder.raw, exif));
    EXPECT_EQ(read->author, written.author.Left(255));
    EXPECT_STREQ(read->time, written.time);
  }

  Bytes repeated = file;
  const Bytes second = Join({ToBytes("PROFILE"), {0, 2}});
  // Index 8, after seven letters and a zero, is the chunk's sequence number. Changing 2 to 1
  // leaves two chunks numbered 1 and none numbered 2. The profile is dropped, but the header still
  // counts as sound, so the result is empty rather than nullopt.
  std::search(repeated.begin(), repeated.end(), second.begin(), second.end())[8] = 1;
  const Bytes xmp =
      Join({{0xFF, 0xE1, 0, 35}, ToBytes("http://ns.adobe.com/xap/1.0/"), {0}, ToBytes("<x/>")});
  repeated.insert(repeated.begin() + 2, xmp.begin(), xmp.end());
  CCodec_ImageAttributes without_holder;
  EXPECT_EQ(ReadInfo(repeated, &without_holder), Bytes());
  EXPECT_EQ(without_holder.xmp, "<x/>");
}

TEST_F(Jpeg, DecodesAsIfRepairedAndLeavesTheDataAlone) {
  // Where the height lies: 2 bytes of SOI, 18 of JFIF header, 69 for each quantization table, then
  // 5 into the frame header. One table gives 94, two give 163.
  for (const auto& [format, height_offset] : {std::pair(k8bppRgb, 94), {kRgb, 163}}) {
    const Bytes sound = Encode(*Photograph(45, 37, format)).value();
    const auto expected = Open(sound);
    Bytes damaged = sound;
    // The height becomes 65535, above libjpeg's limit of 65500, and the end marker is overwritten.
    // The rows must still equal those of the sound file, also after a rewind.
    damaged[height_offset] = damaged[height_offset + 1] = 0xFF;
    damaged.end()[-2] = damaged.end()[-1] = 'E';
    const Bytes file = Join({ToBytes("junk"), damaged}), before = file;
    const auto decoder = Open(file);
    ASSERT_TRUE(decoder);
    for (int round = 0; round < 2; ++round) EXPECT_EQ(Rows(*decoder), Rows(*expected));
    EXPECT_EQ(decoder->GetInputBytesConsumed(), expected->GetInputBytesConsumed());
    EXPECT_EQ(file, before);

    // Widths of 44 and 46 do not match the file's 45 and are refused. The extra 0xFF after SOI
    // moves the height one byte on, to 95 or 164, and that file is refused too.
    EXPECT_FALSE(Open(file, 44));
    damaged.insert(damaged.begin() + 2, 0xFF);
    EXPECT_FALSE(Open(damaged));
    EXPECT_FALSE(Open(sound, 46));
  }
}

TEST_F(Jpeg, AnAdobeMarkerOverridesTheColorTransform) {
  Bytes file = Sample({.mode = JpegMode::kProgressive});
  const Bytes transformed = Reference(file).pixels;
  EXPECT_EQ(Rows(*Open(file, 45, 37, false)), Reference(file, JCS_YCbCr).pixels);
  EXPECT_NE(Rows(*Open(file, 45, 37, false)), transformed);
  // Data in pieces takes the same choice, or by default the file's own.
  for (const size_t piece_size : {size_t{100}, SIZE_MAX}) {
    for (const bool transform : {false, true}) {
      const DecodedImage pushed = PushJpeg(module, file, {.piece_size = piece_size}, 1, transform);
      EXPECT_EQ(pushed.result, PushResult::kDone);
      EXPECT_EQ(pushed.pixels, Rows(*Open(file, 45, 37, transform)));
      if (transform) {
        EXPECT_EQ(pushed, PushJpeg(module, file, {.piece_size = piece_size}));
      }
    }
  }
  // An APP14 segment: length 14 = 2 + 5 letters + 7 bytes, the last being the transform code, 1
  // for YCbCr. With it in the file, a caller's `false` has no effect.
  const Bytes adobe = Join({{0xFF, 0xEE, 0, 14}, ToBytes("Adobe"), {0, 100, 0, 0, 0, 0, 1}});
  file.insert(file.begin() + 2, adobe.begin(), adobe.end());
  EXPECT_EQ(Rows(*Open(file, 45, 37, false)), Reference(file).pixels);
  EXPECT_EQ(PushJpeg(module, file, {}, 1, false).pixels, Reference(file).pixels);
}

TEST_F(Jpeg, TheColorTransformIsSetOnlyBetweenHeaderAndStart) {
  const Bytes file = Sample();
  void* context = module.Start();
  module.Input(context, file.data(), 10);
  EXPECT_FALSE(module.SetColorTransform(context, false));
  int32_t width = 0, height = 0, components = 0;
  EXPECT_EQ(module.ReadHeader(context, &width, &height, &components), kJpegHeaderNeedsInput);
  EXPECT_FALSE(module.SetColorTransform(context, false));
  // Unread input has to be passed again: if the context took n of the 10 bytes, the next input
  // begins at file offset n.
  const uint32_t read = 10 - module.GetAvailableInput(context);
  module.Input(context, file.data() + read, file.size() - read);
  EXPECT_EQ(module.ReadHeader(context, &width, &height, &components), kJpegHeaderRead);
  EXPECT_TRUE(module.SetColorTransform(context, false));
  EXPECT_TRUE(module.StartScanline(context, 1));
  EXPECT_FALSE(module.SetColorTransform(context, true));
  Bytes row(width * components);
  EXPECT_TRUE(module.ReadScanline(context, row.data()));
  EXPECT_TRUE(
      std::ranges::equal(row, Rows(*Open(file, 45, 37, false)) | std::views::take(row.size())));
  module.Finish(context);
}

TEST_F(Jpeg, ReducesLargeImagesAndStaysGrayAcrossRewinds) {
  const Bytes file = Encode(*Photograph(301, 300, kRgb)).value();
  const auto decoder = Open(file, 301, 300);
  // Reading a row first means that the new size has to restart decoding. 4 is the largest factor
  // of 1, 2, 4 and 8 that does not fall below the target: it gives 76 x 75 for 60 x 70, while 8
  // would give 38 x 38.
  decoder->ReadScanline(3);
  decoder->SetTargetSize(60, 70, 301, 300);
  EXPECT_EQ(Rows(*decoder), Reference(file, JCS_RGB, 4).pixels);
  ASSERT_TRUE(decoder->ApplyDecodeOption());
  for (int round = 0; round < 2; ++round)
    EXPECT_EQ(Rows(*decoder), Reference(file, JCS_GRAYSCALE, 4).pixels);

  // 65500 x 65500 pixels are more than 2^31.
  const auto claimed =
      Open(ClaimLargestSize(Encode(*Photograph(8, 8, kRgb)).value()), 65500, 65500);
  ASSERT_TRUE(claimed);
  claimed->SetTargetSize(100, 100, 65500, 65500);
  EXPECT_EQ(claimed->GetDownScaleFactor(), 8);

  const Bytes small = Encode(*Photograph(300, 300, kCmyk)).value();
  const auto kept = Open(small, 300, 300);
  kept->SetTargetSize(10, 10, 300, 300);
  EXPECT_EQ(kept->GetDownScaleFactor(), 1);
  EXPECT_FALSE(kept->ApplyDecodeOption());
}

TEST_F(Jpeg, DamageEndsInAResult) {
  Bytes file = Sample({.mode = JpegMode::kProgressive});
  // Ends inside the quantization tables, ahead of the frame header. Opening the data as a whole
  // file fails, while a push context cannot tell whether more will come and asks for input.
  const Bytes start(file.begin(), file.begin() + 100);
  EXPECT_FALSE(Open(start));
  EXPECT_FALSE(ReadInfo(start));
  EXPECT_EQ(PushJpeg(module, start).result, PushResult::kNeedsInput);
  EXPECT_EQ(PushJpeg(module, ToBytes("no image")).result, PushResult::kError);
  // Overwrites the height at 163 and the width at 165, so both read 0xF0F0 = 61680. That is within
  // the library's limit and opening succeeds; the failure appears as a null first row.
  std::fill_n(&file[163], 4, 0xF0);
  EXPECT_EQ(Open(file)->ReadScanline(0), nullptr);

  // The coefficients of all scans would need far more memory than the library may take.
  const Bytes huge = ClaimLargestSize(Sample({.mode = JpegMode::kProgressive}));
  void* context = module.Start();
  module.Input(context, huge.data(), huge.size());
  int32_t width = 0, height = 0, components = 0;
  EXPECT_EQ(module.ReadHeader(context, &width, &height, &components), kJpegHeaderRead);
  EXPECT_EQ(width, 65500);
  // Reading the header needs no such memory, so the refusal comes at this step. The context still
  // has to be released with Finish.
  EXPECT_FALSE(module.StartScanline(context, 1));
  module.Finish(context);
}

constexpr uint8_t kStartOfScan[] = {0xFF, 0xDA};

// A progressive gray file of 64 x 64 zero samples whose DC scan comes `scans` times, each repeat
// without data, so that it costs a pass over every block.
Bytes RepeatedDcScans(int scans) {
  // The length counts its own two bytes but not the marker. Its high byte is fixed at 0, so a body
  // may have at most 253 bytes.
  const auto segment = [](uint8_t marker, std::initializer_list<uint8_t> body) {
    Bytes bytes = {0xFF, marker, 0, static_cast<uint8_t>(body.size() + 2)};
    bytes.insert(bytes.end(), body);
    return bytes;
  };
  Bytes file = {0xFF, 0xD8};
  const auto append = [&](const Bytes& bytes) {
    file.insert(file.end(), bytes.begin(), bytes.end());
  };
  Bytes table(65, 1);
  table[0] = 0;
  file.insert(file.end(), {0xFF, 0xDB, 0, 67});
  append(table);
  append(segment(0xC2, {8, 0, 64, 0, 64, 1, 1, 0x11, 0}));
  // One code of one bit, for a DC difference of category 0.
  append(segment(0xC4, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const Bytes scan = segment(0xDA, {1, 1, 0, 0, 0, 0});
  append(scan);
  // One zero bit codes a difference of 0 for a block, so the 64 blocks take 8 bytes. In the
  // repeats the library meets the next marker at once and supplies zeros itself.
  append(Bytes(8, 0));
  for (int i = 1; i < scans; ++i) append(scan);
  append({0xFF, 0xD9});
  return file;
}

TEST_F(Jpeg, AComponentInMoreScansThanAProgressionHoldsIsRefused) {
  constexpr int kMost = jpeg::ScanBudget::kMaxScansPerComponent;
  const Bytes most = RepeatedDcScans(kMost);
  // Confirms that the builder yields the scans asked for, so the limit is tested at its edge. Zero
  // coefficients decode to 128, because JPEG shifts 8-bit samples by half their range.
  EXPECT_EQ(Reference(most).scans, kMost);
  const DecodedImage decoded = PushJpeg(module, most);
  EXPECT_EQ(decoded.result, PushResult::kDone);
  EXPECT_EQ(decoded.pixels, Bytes(64 * 64, 128));
  EXPECT_EQ(Rows(*Open(most, 64, 64)), decoded.pixels);

  const Bytes more = RepeatedDcScans(kMost + 1);
  EXPECT_NE(PushJpeg(module, more).result, PushResult::kDone);
  EXPECT_EQ(Open(more, 64, 64)->ReadScanline(0), nullptr);
}

jpeg_scan_info Scan(std::vector<int> components, int ss, int se, int ah, int al) {
  jpeg_scan_info scan = {static_cast<int>(components.size()), {}, ss, se, ah, al};
  std::ranges::copy(components, scan.component_index);
  return scan;
}

// Each band of `bands` first with point transform `shift`, then refined bit by bit, for each
// component; the DC of all components likewise.
std::vector<jpeg_scan_info> Script(int components, int shift,
                                   const std::vector<std::pair<int, int>>& bands) {
  std::vector<int> all(components);
  std::iota(all.begin(), all.end(), 0);
  // A DC scan may hold several components, an AC scan just one, hence the inner loops. The total
  // is (1 + shift) * (1 + components * bands) scans: a shift of 10 with one component and eight
  // bands gives 11 * 9 = 99.
  std::vector<jpeg_scan_info> scans = {Scan(all, 0, 0, 0, shift)};
  for (int c = 0; c < components; ++c) {
    for (const auto& [ss, se] : bands) scans.push_back(Scan({c}, ss, se, 0, shift));
  }
  // Refinement goes from `bit` to `bit - 1` and ends at 0, so the coefficients arrive in full
  // precision. A shift of 0 adds no scans here.
  for (int bit = shift; bit > 0; --bit) {
    scans.push_back(Scan(all, 0, 0, bit, bit - 1));
    for (int c = 0; c < components; ++c) {
      for (const auto& [ss, se] : bands) scans.push_back(Scan({c}, ss, se, bit, bit - 1));
    }
  }
  return scans;
}

Bytes PhotographSamples(int width, int height, int components) {
  const auto bitmap = Photograph(width, height, components == 1 ? k8bppGray : kRgb);
  Bytes samples = PixelsOf(*bitmap);
  // The bitmap stores blue first, while JCS_RGB input wants red first.
  for (size_t i = 0; components == 3 && i < samples.size(); i += 3)
    std::swap(samples[i], samples[i + 2]);
  return samples;
}

// The heaviest scripts that cjpeg and jpegtran take (100 scans, point transforms of 10), and
// valid files of hundreds of scans that carry data, decode as libjpeg decodes them.
TEST_F(Jpeg, ProgressionsOfManyScansDecodeAsTheLibraryDecodesThem) {
  // 8 bands of 8 coefficients or 7, each in 11 scans, with the DC: 99 scans of one component.
  std::vector<std::pair<int, int>> narrow;
  for (int ss = 1; ss < 64; ss += 8) narrow.emplace_back(ss, std::min(ss + 7, 63));
  // One band of all 63 in each of three components, first at a shift of 10 and then refined 10
  // times: 44 scans.
  const std::vector<jpeg_scan_info> wide = Script(3, 10, {{1, 63}});
  std::vector<std::pair<int, int>> each;
  for (int k = 1; k < 64; ++k) each.emplace_back(k, k);
  const struct {
    int components;
    std::vector<jpeg_scan_info> scans;
    int quality;
  } kCases[] = {
      {1, Script(1, 10, narrow), 75},
      {3, wide, 75},
      {1, Script(1, 10, {{1, 63}}), 20},
      {3, Script(3, 2, each), 90},  // 576 scans, each coefficient in its own three
  };
  ASSERT_EQ(kCases[0].scans.size(), 99u);
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.scans.size());
    constexpr int kWidth = 256, kHeight = 192;
    const Bytes file = EncodeJpeg(PhotographSamples(kWidth, kHeight, test.components), kWidth,
                                  {.space = test.components == 1 ? JCS_GRAYSCALE : JCS_RGB,
                                   .components = test.components,
                                   .scans = test.scans,
                                   .quality = test.quality});
    const Reference reference(file);
    // Without this check, an encoder that ignored the script would still give equal pixels and the
    // test would prove nothing.
    ASSERT_EQ(reference.scans, static_cast<int>(test.scans.size()));
    EXPECT_EQ(Rows(*Open(file, kWidth, kHeight)), reference.pixels);
    EXPECT_EQ(PushJpeg(module, file, {4096}).pixels, reference.pixels);
  }
}

// A smooth picture holds next to no data in each scan of a long progression, and costs no more
// for it than its samples allow.
TEST_F(Jpeg, ASmoothPictureInHundredsOfScansDecodesAsTheLibraryDecodesIt) {
  constexpr int kWidth = 1024, kHeight = 768;
  Bytes samples(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    // The largest value is (1023 + 767) / 8 = 223, so the cast does not wrap.
    for (int x = 0; x < kWidth; ++x) samples[y * kWidth + x] = static_cast<uint8_t>((x + y) / 8);
  }
  std::vector<std::pair<int, int>> each;
  for (int k = 1; k < 64; ++k) each.emplace_back(k, k);
  // Five bit levels of one DC and 63 AC scans: 5 * (1 + 63) = 320.
  const std::vector<jpeg_scan_info> script = Script(1, 4, each);
  const Bytes file = EncodeJpeg(samples, kWidth, {.scans = script});
  const Reference reference(file);
  ASSERT_EQ(reference.scans, 320);
  EXPECT_EQ(Rows(*Open(file, kWidth, kHeight)), reference.pixels);
  EXPECT_EQ(PushJpeg(module, file).pixels, reference.pixels);
}

// A smooth picture whose last scan, a refinement of every AC coefficient, holds a few bytes: its
// repeats add work over every block and bring no data to account for it.
TEST_F(Jpeg, RepeatedScansCostNoMoreThanTheSamplesAndTheDataAllow) {
  constexpr int kSide = 512;
  Bytes samples(kSide * kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) samples[y * kSide + x] = static_cast<uint8_t>((x + y) / 4);
  }
  // Four scans: DC, AC, then a refinement of each. The AC refinement comes last, and the copying
  // below depends on that.
  const std::vector<jpeg_scan_info> script = Script(1, 1, {{1, 63}});
  const Bytes file = EncodeJpeg(samples, kSide, {.scans = script, .quality = 30});
  // Entropy-coded data follows a 0xFF with a stuffed 0, so this search finds a real marker and not
  // data. The copy below stops two bytes before the end of the file to leave out the end-of-image
  // marker.
  const auto last_scan =
      std::find_end(file.begin(), file.end(), std::begin(kStartOfScan), std::end(kStartOfScan));
  const Bytes scan(last_scan, file.end() - 2);
  ASSERT_LT(scan.size(), 32u);
  const auto repeated = [&](int repeats) {
    Bytes more(file.begin(), file.end() - 2);
    for (int i = 0; i < repeats; ++i) more.insert(more.end(), scan.begin(), scan.end());
    return Join({more, {0xFF, 0xD9}});
  };

  // Within what the samples pay for: as the library decodes it.
  const Bytes few = repeated(16);
  EXPECT_EQ(Rows(*Open(few, kSide, kSide)), Reference(few).pixels);
  EXPECT_EQ(PushJpeg(module, few).result, PushResult::kDone);

  // The library would take each of these; each costs a pass over 63 coefficients of every block.
  const Bytes many = repeated(400);
  EXPECT_EQ(Reference(many).scans, 404);
  EXPECT_EQ(Open(many, kSide, kSide)->ReadScanline(0), nullptr);
  EXPECT_NE(PushJpeg(module, many).result, PushResult::kDone);
}

TEST_F(Jpeg, StreamsGetTheSameBytesAndFailuresLeakNothing) {
  const auto bitmap = NoiseBitmap(90, 90, {kCmyk});
  const Bytes expected = Encode(*bitmap).value();
  ForEachAllocationFailure([&](const AllocationScope& scope) {
    // The stream lives as long as the if statement, so it is gone before live blocks are counted.
    // A failed encode is accepted on condition that an allocation failed in this round.
    if (const auto stream = KV_CreateMemoryStream(true);
        module.EncodeToStream(bitmap.get(), stream.get())) {
      EXPECT_EQ(Bytes(stream->GetBuffer(), stream->GetBuffer() + stream->GetSize()), expected);
    } else {
      EXPECT_TRUE(scope.failed());
    }
    // Failure is let through by value_or, but bytes that do come back must be complete.
    EXPECT_EQ(Encode(*bitmap).value_or(expected), expected);
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

TEST_F(Jpeg, AProviderTakesOver) {
  // A strict mock fails the test on a call that was not announced, so the expectations below are
  // the full list of calls allowed.
  testing::StrictMock<MockJpegProvider> provider;
  module.SetExternalProvider(&provider);
  Bytes row = {1, 2, 3, 4};
  void* handle = &row;
  EXPECT_CALL(provider, CreateDecoder(_, 4, 4, 1, 1, true)).WillOnce(Return(handle));
  EXPECT_CALL(provider, Rewind(handle)).WillOnce(Return(true));
  EXPECT_CALL(provider, GetNextLine(handle)).WillOnce(Return(row.data()));
  EXPECT_CALL(provider, GetInputBytesConsumed(handle)).WillOnce(Return(77));
  EXPECT_CALL(provider, SetTargetSize(handle, 2, 1));
  EXPECT_CALL(provider, DestroyDecoder(handle));
  {
    const auto decoder = Open(row, 4, 1);
    EXPECT_EQ(Rows(*decoder), row);
    EXPECT_EQ(decoder->GetInputBytesConsumed(), 77);
    // The provider gets the magnitude of the negative width, (2, 1), without the original size.
    // Leaving the block destroys the decoder, which must call DestroyDecoder.
    decoder->SetTargetSize(-2, 1, 4, 1);
  }

  // Every argument reaches the provider as it is.
  int32_t numbers[4], *sampling = nullptr;
  bool transform = false;
  uint8_t* icc = nullptr;
  uint32_t icc_size = 0;
  CCodec_ImageAttributes attributes;
  EXPECT_CALL(provider, ReadInfo(row.data(), 4, &numbers[0], &numbers[1], &numbers[2], &numbers[3],
                                 &transform, &sampling, &icc, &icc_size, &attributes))
      .WillOnce(Return(true));
  EXPECT_TRUE(module.ReadInfo(row.data(), 4, &numbers[0], &numbers[1], &numbers[2], &numbers[3],
                              &transform, &sampling, &icc, &icc_size, &attributes));

  EXPECT_CALL(provider, Start()).WillOnce(Return(handle));
  // The first answer makes PushJpeg supply the input, and the second lets it go on to start. No
  // row call is announced, so none may be made.
  EXPECT_CALL(provider, ReadHeader).WillOnce(Return(kJpegHeaderNeedsInput)).WillOnce(Return(0));
  EXPECT_CALL(provider, GetAvailableInput).WillOnce(Return(0));
  EXPECT_CALL(provider, Input(handle, _, 4));
  EXPECT_CALL(provider, SetColorTransform(handle, false)).WillOnce(Return(true));
  EXPECT_CALL(provider, StartScanline(handle, 1)).WillOnce(Return(true));
  EXPECT_CALL(provider, Finish(handle));
  EXPECT_EQ(PushJpeg(module, row, {}, 1, false).result, PushResult::kDone);
}

}  // namespace
