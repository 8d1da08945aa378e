// Named resources (ISO 32000-1, 7.8.3).

#include "pdf/doc_page_data.h"
#include "pdf/font/type3_font.h"
#include "pdf/page/interpreter/stream_content_parser.h"

// The page's resources stand in for a class that is missing, but not for a name.
const CPDF_Dictionary* CPDF_StreamContentParser::FindResourceClass(
    CKV_ByteStringView resource_class) const {
  for (const CPDF_Dictionary* resources : {resources_, holder_.page_resources()}) {
    if (const CPDF_Dictionary* found = resources ? resources->GetDict(resource_class) : nullptr)
      return found;
  }
  return nullptr;
}

CPDF_Object* CPDF_StreamContentParser::FindResource(CKV_ByteStringView resource_class,
                                                    CKV_ByteStringView name) const {
  const CPDF_Dictionary* named = FindResourceClass(resource_class);
  return named ? named->GetElementValue(name) : nullptr;
}

CPDF_Font* CPDF_StreamContentParser::FindFont(CKV_ByteStringView name) {
  if (const auto* dictionary = PDF_Cast<CPDF_Dictionary>(FindResource("Font", name)))
    return LoadFont(*dictionary);
  // Text in a missing font is still shown, in a stock font, and the flag is what tells of the
  // loss.
  missing_resource_ = true;
  return CPDF_Font::GetStockFont(document(), "Helvetica");
}

CPDF_Font* CPDF_StreamContentParser::LoadFont(const CPDF_Dictionary& dictionary) {
  CPDF_Font* font = PDF_GetFont(document(), &dictionary);
  // The glyphs of a Type 3 font are content streams themselves, so the font is handed this
  // content's resources and its nesting level.
  if (CPDF_Type3Font* type3 = PDF_AsType3Font(font)) {
    type3->SetPageResources(resources_);
    type3->CheckMetrics(level_);
  }
  return font;
}

CPDF_ColorSpace* CPDF_StreamContentParser::FindColorSpace(CKV_ByteStringView name) {
  // Answered before any lookup, so a resource called Pattern is not consulted.
  if (name == "Pattern") return PDF_GetStockColorSpace(PDF_ColorSpaceFamily::kPattern);
  const bool device = pdf::IsDeviceSpaceName(name);
  // A device space can be overridden by a resource: DeviceRGB loses its first six letters and is
  // looked up as DefaultRGB.
  const CKV_ByteString resource_name =
      device ? CKV_ByteString("Default", name.Mid(CKV_ByteStringView("Device").GetLength()))
             : CKV_ByteString(name);
  if (const CPDF_Object* object = FindResource("ColorSpace", resource_name))
    return PDF_GetColorSpace(document(), object);
  // Having no override is normal for a device space, so this does not count as a missing resource.
  if (device) return PDF_GetStockColorSpaceByName(name);
  missing_resource_ = true;
  return nullptr;
}

CPDF_Pattern* CPDF_StreamContentParser::FindPattern(CKV_ByteStringView name, bool shading) {
  // Paid before the lookup, so names that lead nowhere also use up the allowance.
  if (!running_forms_.readings().Spend(PDF_PageReadings::kUnitsPerPatternFound)) {
    stopped_ = true;
    return nullptr;
  }
  const CPDF_Object* object = FindResource(shading ? "Shading" : "Pattern", name);
  // A pattern stream that is already running is refused, or a tile that paints with itself would
  // recurse without end. A shading stream is exempt from that test, and a plain dictionary will do
  // for either kind.
  const bool usable = PDF_Cast<CPDF_Stream>(object)
                          ? shading || !running_forms_.Contains(object->object_number())
                          : PDF_Cast<CPDF_Dictionary>(object) != nullptr;
  // The pattern is placed by the matrix that Init stored when the content began, not by the
  // current CTM, so a cm before it does not move it.
  if (usable) return PDF_GetPattern(document(), object, shading, &state_.parent_matrix);
  missing_resource_ = true;
  return nullptr;
}
