/*
 * Turns a bitmap into one TIFF directory. WriteFrame first maps the pixel format to a Layout,
 * which then decides the tags, the compression and the conversion of each row. Tags must all be
 * set before the first row is written, since libtiff fixes the directory's form at that point.
 * TIFFWriteDirectory then closes the directory, so that the next call starts on a fresh one. The
 * context carries the page count from call to call.
 */
#include "codec/tiff/tiff_writer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "codec/pixel_packing.h"
#include "core/memory/heap_array.h"

namespace tiff_io {
namespace {

// How a pixel format is stored in the file. The defaults describe 8-bit gray, so FindLayout names
// only what differs: {PHOTOMETRIC_SEPARATED, 4} means four samples of 8 bits, copied without
// conversion.
struct Layout {
  int photometric = PHOTOMETRIC_MINISBLACK;
  int samples = 1;
  int bits = 8;
  // Null when the bitmap's rows have the file's form.
  void (*convert)(const uint8_t* in, size_t pixels, uint8_t* out) = nullptr;
};

// A format without a layout makes WriteFrame fail before it has set a tag.
std::optional<Layout> FindLayout(const CKV_DIBSource& bitmap) {
  switch (bitmap.format()) {
    case KV_DIBFormat::k1bppRgb: {
      // One bit per pixel is written without a color map, so the first palette entry only decides
      // whether a 0 bit means black or white. Without a palette, 0 is black.
      const uint32_t first = bitmap.palette() ? bitmap.palette()[0] : 0;
      const bool black = first == 0 || first == KV_MakeArgb(0xFF, 0, 0, 0);
      return Layout{black ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE, 1, 1};
    }
    case KV_DIBFormat::k8bppRgb:
    case KV_DIBFormat::k8bppRgba:
      return Layout{bitmap.palette() ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_MINISBLACK};
    case KV_DIBFormat::k8bppGray: return Layout{PHOTOMETRIC_MINISBLACK};
    case KV_DIBFormat::kRgb:
    case KV_DIBFormat::kRgba: return Layout{PHOTOMETRIC_RGB, 3, 8, codec::SwapRedAndBlue<3, 3>};
    // The fourth byte of each pixel is dropped: 100 pixels shrink from 400 bytes to 300.
    case KV_DIBFormat::kRgb32: return Layout{PHOTOMETRIC_RGB, 3, 8, codec::SwapRedAndBlue<4, 3>};
    case KV_DIBFormat::kArgb: return Layout{PHOTOMETRIC_RGB, 4, 8, codec::SwapRedAndBlue<4, 4>};
    case KV_DIBFormat::kCmyk:
    case KV_DIBFormat::kCmyka: return Layout{PHOTOMETRIC_SEPARATED, 4};
    default: return std::nullopt;
  }
}

// Needs a bitmap with a palette, which FindLayout ensures by choosing PHOTOMETRIC_PALETTE only for
// one. The bit depth must already be set, because libtiff derives from it how many entries to read
// from each array.
bool SetColorMap(TIFF* file, const CKV_DIBSource& bitmap) {
  std::array<uint16_t, CKV_DIBSource::kMaxPaletteSize> red, green, blue;
  for (int i = 0; i < CKV_DIBSource::kMaxPaletteSize; ++i) {
    const KV_ArgbParts color = KV_SplitArgb(bitmap.palette()[i]);
    // Color map entries are 16 bits wide, so the 8-bit value goes into the high byte: 0x80 becomes
    // 0x8000.
    red[i] = static_cast<uint16_t>(color.red << 8);
    green[i] = static_cast<uint16_t>(color.green << 8);
    blue[i] = static_cast<uint16_t>(color.blue << 8);
  }
  return TIFFSetField(file, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
}

bool DescribeImage(TIFF* file, const CKV_DIBSource& bitmap, const Layout& layout) {
  TIFFSetField(file, TIFFTAG_IMAGEWIDTH, bitmap.width());
  TIFFSetField(file, TIFFTAG_IMAGELENGTH, bitmap.height());
  TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
  TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, layout.bits);
  TIFFSetField(file, TIFFTAG_PHOTOMETRIC, layout.photometric);
  TIFFSetField(file, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(file, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  // libtiff works out the default strip height from the size of a row, so width, samples, bits and
  // planar configuration have to be set before this.
  TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(file, 0));
  if (layout.photometric == PHOTOMETRIC_PALETTE) return SetColorMap(file, bitmap);
  if (layout.photometric == PHOTOMETRIC_SEPARATED)
    return TIFFSetField(file, TIFFTAG_INKSET, INKSET_CMYK);
  // RGB accounts for three samples, so the fourth one of kArgb must be declared. It is marked as
  // alpha by which the colors have not been multiplied.
  const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
  return bitmap.format() != KV_DIBFormat::kArgb ||
         TIFFSetField(file, TIFFTAG_EXTRASAMPLES, 1, &alpha);
}

// Pages count from 1.
void NumberPage(CCodec_TiffContext& context) {
  // With three frames announced, successive calls number the pages 1, 2 and 3 of 3. A fourth frame
  // gets neither tag, and a single frame is marked as an ordinary image without a page number.
  if (context.frames_announced == 1) {
    TIFFSetField(context.file(), TIFFTAG_SUBFILETYPE, 0);
  } else if (context.frames_written < context.frames_announced) {
    TIFFSetField(context.file(), TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(context.file(), TIFFTAG_PAGENUMBER, ++context.frames_written,
                 context.frames_announced);
  }
}

struct Resolution {
  ResolutionUnit unit = ResolutionUnit::kInch;
  double x = 72;
  double y = 72;
};

// The attributes' own resolution wins over Exif, and Exif over 72 per inch. Within Exif each
// missing value is replaced on its own: if only a horizontal 300 is present, the result is 300 by
// 72 per inch.
Resolution FindResolution(const CCodec_ImageAttributes& attributes) {
  if (attributes.HasResolution())
    return {attributes.resolution_unit, static_cast<double>(attributes.x_resolution),
            static_cast<double>(attributes.y_resolution)};
  const Resolution usual;
  CCodec_ExifData* exif = attributes.exif;
  if (!exif) return usual;
  return {exif->Find<ResolutionUnit>(kExifResolutionUnit).value_or(usual.unit),
          exif->Find<float>(kExifXResolution).value_or(usual.x),
          exif->Find<float>(kExifYResolution).value_or(usual.y)};
}

// libtiff leaves out a value that TIFF cannot hold.
void SetAttributes(TIFF* file, const CCodec_ImageAttributes& attributes) {
  Resolution resolution = FindResolution(attributes);
  // TIFF has no unit for meters, so 7874 per meter is written as 78.74 per centimeter.
  if (resolution.unit == ResolutionUnit::kMeter)
    resolution = {ResolutionUnit::kCentimeter, resolution.x / 100, resolution.y / 100};
  // Reverses the shift that ReadAttributes applies to the unit.
  TIFFSetField(file, TIFFTAG_RESOLUTIONUNIT, RESUNIT_NONE + static_cast<int>(resolution.unit));
  TIFFSetField(file, TIFFTAG_XRESOLUTION, resolution.x);
  TIFFSetField(file, TIFFTAG_YRESOLUTION, resolution.y);

  // Not the Artist tag: this is where our files have always had it.
  if (!attributes.author.IsEmpty()) TIFFSetField(file, TIFFTAG_SOFTWARE, attributes.author.c_str());
  TIFFSetField(file, TIFFTAG_DATETIME, attributes.TimeText().data());
}

// Answers the wanted scheme where it suits the pixels, else a lossless substitute. Fax schemes
// take only bilevel images and JPEG only the others: a wanted COMPRESSION_CCITTFAX3 becomes LZW
// for a color bitmap, and JPEG becomes COMPRESSION_CCITTFAX4 for a bilevel one.
// COMPRESSION_CCITTFAX4 itself has no case, because the default already gives it to bilevel
// images.
int ChooseCompression(const CCodec_ImageAttributes* attributes, bool bilevel) {
  if (!attributes) return bilevel ? COMPRESSION_PACKBITS : COMPRESSION_LZW;
  const auto wanted = static_cast<uint16_t>(attributes->tiff_compression);
  switch (wanted) {
    case COMPRESSION_NONE:
    case COMPRESSION_LZW:
    case COMPRESSION_DEFLATE: return wanted;
    case COMPRESSION_CCITTFAX3: return bilevel ? wanted : COMPRESSION_LZW;
    case COMPRESSION_JPEG: return bilevel ? COMPRESSION_CCITTFAX4 : wanted;
    default: return bilevel ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW;
  }
}

bool SetCompression(TIFF* file, const CCodec_ImageAttributes* attributes, bool bilevel) {
  constexpr int kJpegRowsPerStrip = 16;
  const int compression = ChooseCompression(attributes, bilevel);
  // This comes before the tags below because predictor and JPEG settings belong to a codec, and
  // libtiff accepts them only once that codec is chosen.
  if (!TIFFSetField(file, TIFFTAG_COMPRESSION, compression)) return false;
  // Horizontal prediction takes differences between whole samples, which libtiff does not offer
  // for 1-bit ones.
  if (compression == COMPRESSION_LZW || compression == COMPRESSION_DEFLATE)
    TIFFSetField(file, TIFFTAG_PREDICTOR, bilevel ? PREDICTOR_NONE : PREDICTOR_HORIZONTAL);
  if (compression == COMPRESSION_JPEG) {
    // `attributes` cannot be null here, since ChooseCompression answers JPEG only when it is given
    // them.
    TIFFSetField(file, TIFFTAG_JPEGQUALITY, attributes->tiff_jpeg_quality);
    TIFFSetField(file, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    // Replaces the strip height set by DescribeImage, so SetCompression has to run after it.
    TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, kJpegRowsPerStrip);
  }
  return true;
}

// Always from a copy, because the predictor alters the row that it is given.
bool WriteRows(TIFF* file, const CKV_DIBSource& bitmap, const Layout& layout) {
  HeapArray<uint8_t> row;
  // Sized for the row as the file holds it, which for kRgb32 is shorter than the bitmap's.
  if (!row.Allocate(KV_RowBytes(bitmap.width(), layout.samples * layout.bits))) return false;
  for (int y = 0; y < bitmap.height(); ++y) {
    const uint8_t* pixels = bitmap.GetScanline(y);
    if (!pixels) return false;
    if (layout.convert) {
      layout.convert(pixels, bitmap.width(), row.data());
    } else {
      std::copy_n(pixels, row.size(), row.data());
    }
    // Rows go in ascending order, because libtiff cannot write compressed strips at random.
    if (TIFFWriteScanline(file, row.data(), y, 0) <= 0) return false;
  }
  return true;
}

}  // namespace

bool WriteFrame(CCodec_TiffContext& context, const CKV_DIBSource& bitmap,
                const CCodec_ImageAttributes* attributes, std::span<const uint8_t> icc_profile) {
  TIFF* file = context.file();
  const std::optional<Layout> layout = FindLayout(bitmap);
  // The order matters: SetCompression overrides a tag of DescribeImage, and neither is tried
  // without a layout.
  if (!layout || !DescribeImage(file, bitmap, *layout) ||
      !SetCompression(file, attributes, layout->bits == 1))
    return false;
  NumberPage(context);
  if (attributes) SetAttributes(file, *attributes);
  if (!icc_profile.empty() &&
      !TIFFSetField(file, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(icc_profile.size()),
                    icc_profile.data()))
    return false;
  return WriteRows(file, bitmap, *layout) && TIFFWriteDirectory(file);
}

}  // namespace tiff_io
