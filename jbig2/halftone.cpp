/*
 * Turns coded data into pattern dictionaries, grids of gray values and finished halftone regions.
 * A dictionary is one wide bitmap cut into equal patterns; a region decodes a gray value for each
 * grid cell and draws the pattern with that index there. The arithmetic and MMR entry points share
 * these steps and differ in how they obtain each bitmap. For a region, control goes from
 * RenderHalftone into the gray-scale decoder, through CombinePlanes once per bit plane, and back
 * to a second walk over the grid that draws.
 */
#include "jbig2/halftone.h"

#include <algorithm>

#include "jbig2/generic_region.h"
#include "jbig2/integer_decoder.h"

namespace {

// The end-of-facsimile-block code that closes each MMR-coded bit plane.
constexpr size_t kEofbBytes = 3;

// All patterns side by side (6.7.5).
CJBig2_GenericRegionDecoder CollectiveBitmapDecoder(const CJBig2_PatternDictionaryDecoder& p) {
  CJBig2_GenericRegionDecoder generic(p.module);
  // GRAYMAX is the largest index, not the count: GRAYMAX 3 with HDPW 8 gives four patterns and a
  // width of 32.
  generic.GBW = (p.GRAYMAX + 1) * p.HDPW;
  generic.GBH = p.HDPH;
  generic.GBTEMPLATE = p.HDTEMPLATE;
  generic.GBAT = jbig2::NominalAtPixels(p.HDTEMPLATE);
  // The first adaptive pixel looks one pattern width to the left, at the same column of the
  // previous pattern. PixelWork must price this changed position, so it builds its decoder here
  // too.
  generic.GBAT[0] = {-p.HDPW, 0};
  return generic;
}

std::optional<CJBig2_PatternDictionary> CutPatterns(
    const CJBig2_PatternDictionaryDecoder& p, const std::optional<CJBig2_Bitmap>& collective) {
  // A pattern width or height of 0 ends here; otherwise it would lead to a dictionary without
  // usable patterns, while halftone regions rely on HPATS not being empty.
  if (!collective || !collective->HasPixels()) return std::nullopt;
  CJBig2_PatternDictionary dictionary{jbig2::Array<CJBig2_Bitmap>(p.module)};
  // The width is a multiple of HDPW, so the last cut ends exactly at the right edge. With HDPW 8
  // and GRAYMAX 3, x takes 0, 8, 16 and 24, and a pattern's place in the dictionary is its gray
  // value.
  for (int32_t x = 0; x < collective->width(); x += p.HDPW) {
    auto pattern = collective->SubBitmap(x, 0, p.HDPW, p.HDPH);
    if (!pattern || !dictionary.patterns.Append(std::move(*pattern))) return std::nullopt;
  }
  return dictionary;
}

// C.5. The planes come most significant first, in a Gray code.
template <typename DecodePlane>
std::optional<CJBig2_GrayImageDecoder::Values> CombinePlanes(const CJBig2_GrayImageDecoder& p,
                                                             DecodePlane decode_plane) {
  // The first plane is combined with what the grid already holds, so the result depends on the
  // values starting at 0.
  CJBig2_GrayImageDecoder::Values values(p.module);
  if (p.GSW <= 0 || p.GSH <= 0 || !values.AllocateGrid(p.GSW, p.GSH)) return std::nullopt;

  // One set of parameters serves all planes. The place in the data is kept by the MQ decoder or
  // reader that decode_plane captures, so the planes must be decoded in order.
  CJBig2_GenericRegionDecoder generic(p.module);
  generic.GBW = p.GSW;
  generic.GBH = p.GSH;
  generic.GBTEMPLATE = p.GSTEMPLATE;
  generic.GBAT = jbig2::NominalAtPixels(p.GSTEMPLATE);
  generic.SKIP = p.GSKIP;
  for (uint32_t i = 0; i < p.GSBPP; ++i) {
    const std::optional<CJBig2_Bitmap> plane = decode_plane(generic);
    if (!plane) return std::nullopt;
    uint16_t* value = values.data();
    for (int32_t y = 0; y < p.GSH; ++y) {
      // Undoes the Gray code: each new bit is the plane's bit XORed with the value's lowest bit so
      // far. Plane bits 1, 1, 0 build 1, then 2, then 4. More than 16 planes would push bits out
      // of the value.
      for (int32_t x = 0; x < p.GSW; ++x, ++value)
        *value = static_cast<uint16_t>(*value << 1 | ((*value & 1) ^ plane->GetPixel(x, y)));
    }
  }
  return values;
}

struct GridCell {
  int32_t column, row;
  int32_t x, y;  // of its pattern in the region
};

// Row by row (6.6.5.2), while `visit` answers true. Positions wrap at 32 bits.
template <typename Visit>
bool ForEachCell(const CJBig2_HalftoneRegionDecoder& p, Visit visit) {
  for (int32_t row = 0; row < p.HGH; ++row) {
    // The products are formed in 64 bits because a row number times a 16-bit vector can exceed 32.
    // With HGX and HGY 0, HRX 2048 and HRY 256, row 1 starts at pixel (1, 8) and its column 1 lies
    // at (9, 7).
    int64_t x = p.HGX + int64_t{row} * p.HRY;
    int64_t y = p.HGY + int64_t{row} * p.HRX;
    for (int32_t column = 0; column < p.HGW; ++column, x += p.HRX, y -= p.HRY) {
      // The shift rounds down, also for negative positions: -1 becomes pixel -1, not 0.
      if (!visit(GridCell{column, row, static_cast<int32_t>(x) >> 8, static_cast<int32_t>(y) >> 8}))
        return false;
    }
  }
  return true;
}

// The length of [start, start + length) that lies within [0, limit).
int64_t Overlap(int64_t start, int64_t length, int64_t limit) {
  // A start of -3 and length of 8 within a large limit give 5. A stretch entirely past either end
  // gives a negative difference, which becomes 0.
  return std::max<int64_t>(std::min(start + length, limit) - std::max<int64_t>(start, 0), 0);
}

// 6.6.5.1: marks the cells whose pattern lies wholly outside the region.
std::optional<CJBig2_Bitmap> ComputeSkip(const CJBig2_HalftoneRegionDecoder& p) {
  auto skip = CJBig2_Bitmap::Create(p.module, p.HGW, p.HGH);
  if (!skip || !skip->HasPixels()) return std::nullopt;
  // The first pattern's size stands for all of them, as CutPatterns cuts every pattern to the same
  // size.
  const int32_t HPW = p.HPATS[0].width(), HPH = p.HPATS[0].height();
  ForEachCell(p, [&](const GridCell& cell) {
    // After the shift by 8 a position fits in 24 bits, so adding the pattern size cannot overflow.
    // With HPW 8, a cell at x = -8 is skipped and one at -7 still shows a column.
    skip->SetPixel(cell.column, cell.row,
                   cell.x + HPW <= 0 || cell.x >= p.HBW || cell.y + HPH <= 0 || cell.y >= p.HBH);
    return true;
  });
  return skip;
}

// 6.6.5.
template <typename DecodeGray>
std::optional<CJBig2_Bitmap> RenderHalftone(const CJBig2_HalftoneRegionDecoder& p, bool use_skip,
                                            DecodeGray decode_gray) {
  auto region = CJBig2_Bitmap::Create(p.module, p.HBW, p.HBH);
  if (!region) return std::nullopt;
  region->Fill(p.HDEFPIXEL);
  const auto skip = use_skip ? ComputeSkip(p) : std::nullopt;
  // Going on without the bitmap would leave GSKIP null, and the planes would be decoded as if no
  // cell were skipped.
  if (use_skip && !skip) return std::nullopt;

  // GSBPP is at least 1, so even a single pattern has a plane to read. GSKIP points at the local
  // bitmap, which outlives this call.
  const auto values =
      decode_gray(CJBig2_GrayImageDecoder{.module = p.module,
                                          .GSBPP = std::max(jbig2::CodeLength(p.HPATS.size()), 1u),
                                          .GSW = p.HGW,
                                          .GSH = p.HGH,
                                          .GSTEMPLATE = p.HTEMPLATE,
                                          .GSKIP = skip ? &*skip : nullptr});
  if (!values) return std::nullopt;
  // The values lie in the order in which ForEachCell visits the cells, so one advancing pointer
  // pairs them up.
  const uint16_t* value = values->data();
  const int32_t HPW = p.HPATS[0].width(), HPH = p.HPATS[0].height();
  const bool drawn = ForEachCell(p, [&](const GridCell& cell) {
    // Gray values past the last pattern use the last one: with 5 patterns, 7 draws pattern 4. The
    // pointer must advance before the early return below, or later cells would get the wrong
    // values.
    const size_t index = std::min<size_t>(*value++, p.HPATS.size() - 1);
    // A pattern wholly outside the region changes nothing.
    const int64_t visible = Overlap(cell.x, HPW, p.HBW) * Overlap(cell.y, HPH, p.HBH);
    if (visible == 0) return true;
    p.HPATS[index].Compose(*region, cell.x, cell.y, p.HCOMBOP);
    // Only visible pixels are paid for: an 8 x 8 pattern at (-3, 0) in a larger region costs 5 * 8
    // = 40. An exhausted budget stops the walk, and the region is dropped.
    return p.budget->Spend(visible);
  });
  if (!drawn) return std::nullopt;
  return region;
}

}  // namespace

std::optional<CJBig2_PatternDictionary> CJBig2_PatternDictionaryDecoder::DecodeArith(
    CJBig2_MQDecoder& mq, std::span<JBig2_MQContext> contexts) const {
  return CutPatterns(*this, CollectiveBitmapDecoder(*this).DecodeArith(mq, contexts));
}

int64_t CJBig2_PatternDictionaryDecoder::PixelWork() const {
  const CJBig2_GenericRegionDecoder generic = CollectiveBitmapDecoder(*this);
  return jbig2::PixelWork(generic.GBTEMPLATE, generic.GBAT, false);
}

std::optional<CJBig2_PatternDictionary> CJBig2_PatternDictionaryDecoder::DecodeMMR(
    CJBig2_DataReader& reader) const {
  std::optional<CJBig2_Bitmap> collective;
  CollectiveBitmapDecoder(*this).StartDecodeMMR(collective, reader);
  return CutPatterns(*this, collective);
}

std::optional<CJBig2_GrayImageDecoder::Values> CJBig2_GrayImageDecoder::DecodeArith(
    CJBig2_MQDecoder& mq, std::span<JBig2_MQContext> contexts) const {
  return CombinePlanes(*this, [&](CJBig2_GenericRegionDecoder& generic) {
    return generic.DecodeArith(mq, contexts);
  });
}

std::optional<CJBig2_GrayImageDecoder::Values> CJBig2_GrayImageDecoder::DecodeMMR(
    CJBig2_DataReader& reader) const {
  return CombinePlanes(*this, [&](CJBig2_GenericRegionDecoder& generic) {
    std::optional<CJBig2_Bitmap> plane;
    generic.StartDecodeMMR(plane, reader);
    // The order matters: the reader first moves to a byte boundary and then passes the closing
    // code. A plane that ends after 13 bits is aligned to byte 2, and the next plane starts at
    // byte 5.
    reader.Align();
    reader.Skip(kEofbBytes);
    return plane;
  });
}

std::optional<CJBig2_Bitmap> CJBig2_HalftoneRegionDecoder::DecodeArith(
    CJBig2_MQDecoder& mq, std::span<JBig2_MQContext> contexts) const {
  return RenderHalftone(*this, HENABLESKIP, [&](const CJBig2_GrayImageDecoder& gray) {
    return gray.DecodeArith(mq, contexts);
  });
}

int64_t CJBig2_HalftoneRegionDecoder::PlanePixelWork() const {
  return jbig2::PixelWork(HTEMPLATE, jbig2::NominalAtPixels(HTEMPLATE), HENABLESKIP);
}

std::optional<CJBig2_Bitmap> CJBig2_HalftoneRegionDecoder::DecodeMMR(
    CJBig2_DataReader& reader) const {
  // HENABLESKIP has no effect on this path: no skip bitmap is built, and every cell has its bits
  // in the planes.
  return RenderHalftone(
      *this, false, [&](const CJBig2_GrayImageDecoder& gray) { return gray.DecodeMMR(reader); });
}
