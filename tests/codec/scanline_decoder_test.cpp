/*
 * Runs the base class's row bookkeeping through a fake decoder whose hooks write a log, so the
 * tests check both the row handed out and the work done for it. Reads and advances end in
 * RestartDecoding and DecodeNextLine. TakeLog empties the log, so a comparison covers just the
 * calls since the last one.
 */
#include "codec/scanline_decoder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace {

// Its rows, without end, hold their own number. It logs "R" for a restart and each row's digit.
class CountingDecoder : public CCodec_ScanlineDecoder {
 public:
  explicit CountingDecoder(int32_t height = 6, uint32_t pitch = 1) {
    EXPECT_TRUE(SetGeometry(1, height, 1, 8, pitch));
  }

  int Read(int32_t line) {
    const uint8_t* row = ReadScanline(line);
    return row ? *row : -1;
  }
  std::string TakeLog() { return std::exchange(log_, ""); }

  bool can_restart = true;

 private:
  bool RestartDecoding() override {
    log_ += 'R';
    // The first increment wraps 0xFF to 0, the number of the first row.
    row_ = 0xFF;
    return can_restart;
  }
  const uint8_t* DecodeNextLine() override {
    log_ += std::to_string(++row_);
    return &row_;
  }
  void OnTargetSizeChanged(int32_t width, int32_t height) override {
    log_ += std::to_string(width) + "x" + std::to_string(height);
  }

  std::string log_;
  uint8_t row_ = 0;
};

TEST(ScanlineDecoder, RestartsOnlyToGoBack) {
  CountingDecoder decoder;
  for (const int line : {0, 0, 3, 3, 4, 2, -1}) EXPECT_EQ(decoder.Read(line), line);
  EXPECT_EQ(decoder.TakeLog(), "R01234R012");
}

TEST(ScanlineDecoder, KeepsTheRowsOfTheImageOnceItHasATargetSize) {
  CountingDecoder decoder;
  decoder.SetTargetSize(2, 2, 1, 7);
  decoder.SetTargetSize(0, 2, 1, 6);
  EXPECT_EQ(decoder.TakeLog(), "");

  // Negative sizes lose their sign; the lowest int32_t, whose magnitude does not fit, becomes
  // 2147483647.
  decoder.SetTargetSize(-2, std::numeric_limits<int32_t>::min(), 1, 6);
  EXPECT_EQ(decoder.TakeLog(), "2x2147483647");
  // Six rows are kept: 3 and 0 come back without decoding, while 6 lies past them and forces a
  // restart.
  for (const int line : {5, 3, 8, 0, -1, 6}) EXPECT_EQ(decoder.Read(line), line);
  EXPECT_EQ(decoder.TakeLog(), "R012345678R0123456");

  decoder.SetTargetSize(1, 1, 1, 6);
  EXPECT_FALSE(decoder.AdvanceToScanline(2, nullptr));
  EXPECT_EQ(decoder.Read(2), 2);
  EXPECT_EQ(decoder.TakeLog(), "1x1");
  decoder.FreeLineCache();
  EXPECT_EQ(decoder.Read(2), 2);
  EXPECT_EQ(decoder.TakeLog(), "R012");
}

TEST(ScanlineDecoder, GoesWithoutACacheThatWouldBeTooLarge) {
  // The rows need 0x10001 * 0x10000 = 0x100010000 bytes, which 32 bits would cut to 0x10000.
  CountingDecoder decoder(0x10001, 0x10000);
  decoder.SetTargetSize(1, 1, 1, 0x10001);
  for (const int line : {1, 0}) EXPECT_EQ(decoder.Read(line), line);
  EXPECT_EQ(decoder.TakeLog(), "1x1R01R0");
}

TEST(ScanlineDecoder, AdvancesOneRowBetweenPauses) {
  CountingDecoder decoder;
  CKV_Pause pause;
  for (const char* step : {"R0", "1", "2"}) {
    // Advancing to row 3 stops after row 2; the later Read decodes row 3 itself.
    EXPECT_TRUE(decoder.AdvanceToScanline(3, &pause));
    EXPECT_EQ(decoder.TakeLog(), step);
  }
  for (const int line : {3, 2, -1}) EXPECT_FALSE(decoder.AdvanceToScanline(line, &pause));
  for (const int line : {2, 3}) EXPECT_EQ(decoder.Read(line), line);
  EXPECT_EQ(decoder.TakeLog(), "3");
}

TEST(ScanlineDecoder, DecodesNothingAfterAFailedRestart) {
  CountingDecoder decoder;
  decoder.Read(2);
  decoder.can_restart = false;
  // A failed restart also gives up the old position, so Read(2) tries another restart.
  EXPECT_FALSE(decoder.AdvanceToScanline(1, nullptr));
  EXPECT_EQ(decoder.Read(2), -1);
  decoder.can_restart = true;
  EXPECT_EQ(decoder.Read(3), 3);
  EXPECT_EQ(decoder.TakeLog(), "R012RRR0123");
}

}  // namespace
