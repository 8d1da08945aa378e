#include "jbig2/generic_region.h"

#include <algorithm>

#include "codec/fax/fax_rows.h"

namespace {

using jbig2::AtPixel;

// A stretch of one row that a context takes its bits from, the rightmost pixel lowest.
struct Stretch {
  int count;
  int rightmost;  // relative to the pixel being decoded
};

// With the AT pixels in their nominal places, a context is three stretches: from its lowest bit up,
// of the current row, the row above and the row above that (Figures 3 to 6).
struct Template {
  constexpr int ContextBits() const { return current.count + above.count + above2.count; }

  Stretch current, above, above2;
  size_t at_count;
  jbig2::GenericAtPixels nominal_at;
  std::array<int, 4> at_bits;
  uint32_t sltp_context;  // Figures 8 to 11
};

constexpr Template kTemplates[] = {
    {{4, -1}, {7, 3}, {5, 2}, 4, {{{3, -1}, {-3, -1}, {2, -2}, {-2, -2}}}, {4, 10, 11, 15}, 0x9B25},
    {{3, -1}, {6, 3}, {4, 2}, 1, {{{3, -1}}}, {3}, 0x0795},
    {{2, -1}, {5, 2}, {3, 1}, 1, {{{2, -1}}}, {2}, 0x00E5},
    {{4, -1}, {6, 2}, {0, 0}, 1, {{{2, -1}}}, {4}, 0x0195},
};

constexpr uint32_t LowBits(int count) { return (1u << count) - 1; }

// Three bytes of an earlier row: the one over the byte being decoded and its two neighbours.
class RowWindow {
 public:
  RowWindow() = default;
  // Row -1 reads white. `first_byte` is the byte that the first CenterOn names.
  RowWindow(const CJBig2_Bitmap& region, int32_t y, int32_t first_byte = 0) {
    if (y >= 0) row_ = {region.Row(y), static_cast<size_t>(region.stride())};
    CenterOn(first_byte - 1);
  }

  void CenterOn(int32_t byte) {
    const size_t next = byte + 1;
    bits_ = bits_ << 8 | (next < row_.size() ? row_[next] : 0);
  }

  // The stretch for pixel 0 to 7 of the middle byte.
  uint32_t Take(Stretch stretch, int pixel) const {
    return bits_ >> (15 - pixel - stretch.rightmost) & LowBits(stretch.count);
  }

  // Whether the stretches of all eight pixels are white.
  bool IsWhite(Stretch stretch) const {
    return stretch.count == 0 || Take({stretch.count + 7, stretch.rightmost}, 7) == 0;
  }

 private:
  std::span<const uint8_t> row_;
  uint32_t bits_ = 0;
};

// An AT pixel placed anywhere: in a row above, read through a window of that row moved by whole
// bytes, eight pixels at a time; in the row being decoded, from the pixels just decoded, or from
// the bitmap when it lies further back than those hold. One that is not decoded yet reads white.
class AtReader {
 public:
  AtReader() = default;
  AtReader(const CJBig2_Bitmap& region, int32_t y, AtPixel at, int context_bit)
      : window_(region, at.y < 0 ? y + at.y : -1, at.x >> 3),
        byte_offset_(at.x >> 3),
        bit_offset_(at.x & 7),
        context_bit_(context_bit),
        in_row_(at.y == 0 && at.x < 0),
        back_(-at.x) {}

  bool in_row() const { return in_row_; }

  // A row above: moves on to byte `byte` and adds its bits for pixels 0 to 7 to `contexts`.
  // False when all are white.
  bool AddByte(int32_t byte, std::span<uint32_t, 8> contexts) {
    window_.CenterOn(byte + byte_offset_);
    const uint32_t bits = window_.Take({8, bit_offset_}, 7);
    if (bits == 0) return false;
    for (int pixel = 0; pixel < 8; ++pixel)
      contexts[pixel] |= (bits >> (7 - pixel) & 1) << context_bit_;
    return true;
  }

  // The row being decoded: the context bit for pixel x, with `decoded` as DecodeRow keeps it.
  uint32_t TakeInRow(const CJBig2_Bitmap& region, int64_t x, int64_t y, uint32_t decoded) const {
    const uint32_t pixel = back_ <= 32 ? decoded >> (back_ - 1) & 1 : region.GetPixel(x - back_, y);
    return pixel << context_bit_;
  }

  // Whether, in the row being decoded, it reads white for all eight pixels of the next byte if
  // they decode white.
  bool IsWhiteInRow(uint32_t decoded) const {
    return back_ <= 32 && (decoded >> std::max(back_ - 8, 0) & LowBits(std::min(back_, 8))) == 0;
  }

 private:
  RowWindow window_;
  int32_t byte_offset_ = 0;
  int bit_offset_ = 0;
  int context_bit_ = 0;
  bool in_row_ = false;
  int back_ = 0;  // pixels back along the row being decoded
};

// How often a row asks whether its decoder has run far past its data.
constexpr int32_t kBytesBetweenChecks = 256;

// Decodes row `y`, which is still white, or the part of it before the decoder ran far past its
// data, telling the decoder its work: a unit for a white byte skipped, `pixel_work` for each pixel
// decoded. Only the general form honours moved AT pixels and SKIP; it keeps each AT pixel in a
// window of its own row, so that it reads no pixel twice.
template <uint32_t kNumber, bool kGeneral>
void DecodeRow(const CJBig2_GenericRegionDecoder& parameters, CJBig2_Bitmap& region, int32_t y,
               int64_t pixel_work, CJBig2_MQDecoder& shared_mq, JBig2_MQContext* contexts) {
  static constexpr const Template& kShape = kTemplates[kNumber];
  CJBig2_MQDecoder mq = shared_mq;
  RowWindow above(region, y - 1), above2(region, y - 2);
  uint8_t* const out = region.Row(y);
  const int32_t width = region.width();
  uint32_t decoded = 0;  // the row so far, its last pixel lowest

  // The AT pixels of rows above, then those of this row.
  std::array<AtReader, 4> at;
  size_t above_count = 0, at_count = 0;
  uint32_t at_mask = 0;  // the bits of the nominal AT pixels, which the general form replaces
  if constexpr (kGeneral) {
    for (const bool in_row : {false, true}) {
      for (size_t i = 0; i < kShape.at_count; ++i) {
        const AtReader reader(region, y, parameters.GBAT[i], kShape.at_bits[i]);
        if (reader.in_row() == in_row) at[at_count++] = reader;
      }
      if (!in_row) above_count = at_count;
    }
    for (size_t i = 0; i < kShape.at_count; ++i) at_mask |= 1u << kShape.at_bits[i];
  }

  // A row may be as wide as a page is tall, so it asks in stretches.
  const int32_t row_bytes = CeilDiv(width, 8);
  for (int32_t stretch = 0; stretch < row_bytes && !mq.IsFarPastData();
       stretch += kBytesBetweenChecks) {
    const int32_t end = std::min(stretch + kBytesBetweenChecks, row_bytes);
    int32_t decoded_bytes = 0;  // pixel by pixel
    for (int32_t byte = stretch; byte < end; ++byte) {
      above.CenterOn(byte);
      above2.CenterOn(byte);
      std::array<uint32_t, 8> from_above = {};
      bool at_white = true;
      if constexpr (kGeneral) {
        for (size_t i = 0; i < above_count; ++i) at_white &= !at[i].AddByte(byte, from_above);
        for (size_t i = above_count; i < at_count; ++i) at_white &= at[i].IsWhiteInRow(decoded);
      }
      const int pixels = std::min(width - byte * 8, 8);
      if ((decoded & LowBits(kShape.current.count)) == 0 && above.IsWhite(kShape.above) &&
          above2.IsWhite(kShape.above2) && at_white && !parameters.SKIP &&
          mq.SkipZeros(contexts[0], pixels)) {
        decoded <<= pixels;
        continue;
      }
      ++decoded_bytes;

      for (int pixel = 0; pixel < pixels; ++pixel) {
        uint32_t context = (decoded & LowBits(kShape.current.count)) |
                           above.Take(kShape.above, pixel) << kShape.current.count |
                           above2.Take(kShape.above2, pixel)
                               << (kShape.current.count + kShape.above.count);
        if constexpr (kGeneral) {
          const int64_t x = byte * 8 + pixel;
          context = (context & ~at_mask) | from_above[pixel];
          for (size_t i = above_count; i < at_count; ++i)
            context |= at[i].TakeInRow(region, x, y, decoded);
          decoded <<= 1;
          if (parameters.SKIP && parameters.SKIP->GetPixel(x, y)) continue;
        } else {
          decoded <<= 1;
        }
        decoded |= JBig2_MQDecode(mq, contexts[context]);
      }
      out[byte] = static_cast<uint8_t>(decoded << (8 - pixels));
    }
    mq.NoteWork(end - stretch - decoded_bytes + int64_t{decoded_bytes} * 8 * pixel_work);
  }
  shared_mq = mq;
}

// By template; the nominal form first.
constexpr decltype(&DecodeRow<0, false>) kRowDecoders[][2] = {
    {DecodeRow<0, false>, DecodeRow<0, true>},
    {DecodeRow<1, false>, DecodeRow<1, true>},
    {DecodeRow<2, false>, DecodeRow<2, true>},
    {DecodeRow<3, false>, DecodeRow<3, true>},
};

}  // namespace

namespace jbig2 {

bool IsNominal(uint32_t template_number, const GenericAtPixels& at, bool skip);

size_t GenericContextCount(uint32_t template_number) {
  return size_t{1} << kTemplates[template_number].ContextBits();
}

size_t GenericAtPixelCount(uint32_t template_number) {
  return kTemplates[template_number].at_count;
}

GenericAtPixels NominalAtPixels(uint32_t template_number) {
  return kTemplates[template_number].nominal_at;
}

bool IsNominal(uint32_t template_number, const GenericAtPixels& at, bool skip) {
  const Template& shape = kTemplates[template_number];
  return !skip && std::equal(at.begin(), at.begin() + shape.at_count, shape.nominal_at.begin());
}

// The general routine, which serves moved AT pixels and a SKIP bitmap, takes 2.3 to 3.2 times the
// instructions of the nominal one for a pixel of template 0 (117 against 52 on data past its end,
// 86 against 27 on a random picture), so that at three units it costs no more a unit than the
// nominal routine does.
int64_t PixelWork(uint32_t template_number, const GenericAtPixels& at, bool skip) {
  return IsNominal(template_number, at, skip) ? 1 : 3;
}

}  // namespace jbig2

std::optional<CJBig2_Bitmap> CJBig2_GenericRegionDecoder::DecodeArith(
    CJBig2_MQDecoder& mq, std::span<JBig2_MQContext> contexts) {
  if (GBW == 0 || GBH == 0) return CJBig2_Bitmap::Create(module_, GBW, GBH);
  std::optional<CJBig2_Bitmap> region;
  if (StartDecodeArith(region, mq, contexts, nullptr) != JBig2_DecodeStatus::kFinished)
    return std::nullopt;
  return region;
}

JBig2_DecodeStatus CJBig2_GenericRegionDecoder::StartDecodeArith(
    std::optional<CJBig2_Bitmap>& region, CJBig2_MQDecoder& mq, std::span<JBig2_MQContext> contexts,
    IKV_Pause* pause) {
  if (GBW == 0 || GBH == 0) return status_ = JBig2_DecodeStatus::kFinished;
  if (contexts.size() < jbig2::GenericContextCount(GBTEMPLATE))
    return status_ = JBig2_DecodeStatus::kFailed;
  if (!region) region = CJBig2_Bitmap::Create(module_, GBW, GBH);
  if (!region) return FailToCreate(region);

  region_ = &*region;
  mq_ = &mq;
  contexts_ = contexts;
  next_row_ = 0;
  LTP_ = false;
  return DecodeTemplateProgressive(pause);
}

JBig2_DecodeStatus CJBig2_GenericRegionDecoder::ResumeDecode(IKV_Pause* pause) {
  return status_ == JBig2_DecodeStatus::kPaused ? DecodeTemplateProgressive(pause) : status_;
}

JBig2_DecodeStatus CJBig2_GenericRegionDecoder::DecodeTemplateProgressive(IKV_Pause* pause) {
  const Template& shape = kTemplates[GBTEMPLATE];
  const auto decode_row = kRowDecoders[GBTEMPLATE][!jbig2::IsNominal(GBTEMPLATE, GBAT, SKIP)];
  const int64_t pixel_work = jbig2::PixelWork(GBTEMPLATE, GBAT, SKIP);

  const int32_t first_row = next_row_;
  status_ = JBig2_DecodeStatus::kFinished;
  while (next_row_ < GBH && status_ == JBig2_DecodeStatus::kFinished) {
    if (TPGDON) LTP_ ^= JBig2_MQDecode(*mq_, contexts_[shape.sltp_context]);
    if (LTP_) {
      region_->CopyRow(next_row_, next_row_ - 1);
      mq_->NoteWork(region_->stride());
    } else {
      decode_row(*this, *region_, next_row_, pixel_work, *mq_, contexts_.data());
    }
    ++next_row_;
    if (mq_->IsFarPastData()) {
      status_ = JBig2_DecodeStatus::kFailed;
      module_->ReportError(
          "Generic region decoding procedure: the data ends long before the region.");
    } else if (pause && pause->NeedToPauseNow()) {
      status_ = JBig2_DecodeStatus::kPaused;
    }
  }
  replace_rect_ = {.top = first_row, .right = GBW, .bottom = next_row_};
  return status_;
}

JBig2_DecodeStatus CJBig2_GenericRegionDecoder::StartDecodeMMR(std::optional<CJBig2_Bitmap>& region,
                                                               CJBig2_DataReader& reader) {
  if (!region) region = CJBig2_Bitmap::Create(module_, GBW, GBH);
  if (!region || !region->HasPixels()) return FailToCreate(region);

  const auto first_bit = static_cast<int32_t>(reader.bit_position());
  int32_t bit = first_bit;
  // The fax decoder counts bits in 32 bits.
  const auto size = static_cast<uint32_t>(std::min<size_t>(reader.BytesLeft(), INT32_MAX / 8));
  if (!Codec_FaxG4DecodeImage(module_, reader.Rest().data(), size, &bit, region->Row(0), GBW, GBH,
                              region->stride())) {
    return FailToCreate(region);
  }
  reader.SkipBits(bit - first_bit);
  region->Invert();  // the fax decoder writes 1 for white
  replace_rect_ = {.right = GBW, .bottom = GBH};
  return status_ = JBig2_DecodeStatus::kFinished;
}

JBig2_DecodeStatus CJBig2_GenericRegionDecoder::FailToCreate(std::optional<CJBig2_Bitmap>& region) {
  region.reset();
  module_->ReportError(
      "Generic region decoding procedure: Create Image Failed with width = %d, height = %d\n", GBW,
      GBH);
  return status_ = JBig2_DecodeStatus::kFailed;
}
