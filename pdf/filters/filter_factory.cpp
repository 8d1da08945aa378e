/*
 * Turns filter names into progressive filters and links them in the order of the dictionary's
 * list. PDF_CreateDecodeFilters walks that list and hands each name with its parameters to
 * PDF_CreateFilterByName, which picks the type and appends it through Add. Flate and LZW may gain
 * a predictor behind them, so one name can add two links.
 */
#include "pdf/filters/filter_factory.h"

#include <utility>

#include "core/numeric.h"
#include "pdf/filters/ascii_filters.h"
#include "pdf/filters/fax_filter.h"
#include "pdf/filters/filter_list.h"
#include "pdf/filters/filter_parameters.h"
#include "pdf/filters/flate_filter.h"
#include "pdf/filters/jpeg_filter.h"
#include "pdf/filters/lzw_filter.h"
#include "pdf/filters/predictor_filter.h"
#include "pdf/filters/run_length_filter.h"

namespace {

using Chain = std::unique_ptr<CKV_DataFilter>;

template <typename Filter, typename... Arguments>
bool Add(Chain& chain, const Arguments&... arguments) {
  auto filter = std::make_unique<Filter>(arguments...);
  if (!filter) return false;
  if (chain) {
    chain->AppendFilter(std::move(filter));
  } else {
    chain = std::move(filter);
  }
  return true;
}

bool AddPredictor(Chain& chain, const CPDF_Dictionary* parameters) {
  const Codec_Predictor layout = PDF_ReadPredictor(parameters);
  if (layout.predictor < Codec_Predictor::kTiff) return true;
  // A PNG row still has its tag byte when it has no columns or colours, but a TIFF row would then
  // be empty, so only the TIFF layout must have bytes.
  return PDF_CheckPredictorParams(layout.colors, layout.bits_per_component, layout.columns) &&
         (layout.IsPng() || layout.RowBytes() > 0) && Add<CPDF_PredictorFilter>(chain, layout);
}

bool AddFax(Chain& chain, const CPDF_Dictionary* parameters, int32_t width, int32_t height) {
  PDF_FaxParameters fax = PDF_FaxParameters::Read(parameters);
  // An absent Columns reads as 1728, so the width steps in only for an explicit 0, while an absent
  // Rows reads as 0 and takes the height. IsValid comes last because the substitutes may be
  // unusable too, such as a width of 0 or a negative height.
  if (fax.columns == 0) fax.columns = width;
  if (fax.rows == 0) fax.rows = height;
  return fax.IsValid() && Add<CPDF_FaxFilter>(chain, fax);
}

}  // namespace

bool PDF_CreateFilterByName(CKV_ByteStringView name, const CPDF_Dictionary* parameters,
                            int32_t width, int32_t height, Chain& chain) {
  // Needs the whole name, and must come before the switch: "ASCIIHexDecode" and "ASCII85Decode"
  // share their first four bytes, which select Ascii85 below.
  if (name == "ASCIIHexDecode") return Add<CPDF_AsciiHexFilter>(chain);
  switch (name.GetID()) {
    case FourCC("AHx\0"): return Add<CPDF_AsciiHexFilter>(chain);
    case FourCC("A85\0"):
    case FourCC("ASCI"): return Add<CPDF_Ascii85Filter>(chain);
    case FourCC("Fl\0\0"):
    case FourCC("Flat"): return Add<CPDF_FlateFilter>(chain) && AddPredictor(chain, parameters);
    case FourCC("LZW\0"):
    case FourCC("LZWD"):
      return Add<CPDF_LzwFilter>(chain, PDF_ReadEarlyChange(parameters)) &&
             AddPredictor(chain, parameters);
    case FourCC("RunL"): return Add<CPDF_RunLenFilter>(chain);
    case FourCC("CCIT"): return AddFax(chain, parameters, width, height);
    case FourCC("DCTD"): return Add<CPDF_JpegFilter>(chain, PDF_JpegParameters::Read(parameters));
    default: return true;
  }
}

bool PDF_CreateDecodeFilters(const CPDF_Dictionary& dictionary, Chain& chain) {
  const pdf::FilterList filters(dictionary);
  // A chain also works by recursion.
  if (filters.size() > pdf::kMaxFilters) return false;
  const int32_t width = dictionary.GetInteger("Width");
  const int32_t height = dictionary.GetInteger("Height");
  for (size_t i = 0; i < filters.size(); ++i) {
    if (!PDF_CreateFilterByName(filters.NameAt(i), filters.ParametersAt(i), width, height, chain))
      return false;
  }
  return true;
}
