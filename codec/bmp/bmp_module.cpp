/*
 * Puts the decoding context behind the module's interface. Start creates the context that serves
 * as the handle, ReadHeader copies its header out, and LoadImage delivers the rows through the
 * callbacks. Both casts are unchecked, so a handle must come from Start.
 */
#include "codec/bmp/bmp_module.h"

#include "codec/bmp/bmp_decoder.h"
#include "codec/image_attributes.h"

CCodec_DecodeHandle* CCodec_BmpModule::Start(void* user_data) {
  return new CCodec_BmpDecodeContext(callbacks_, user_data, error_);
}

PushResult CCodec_BmpModule::ReadHeader(CCodec_DecodeHandle* handle, int32_t* width,
                                        int32_t* height, bool* top_down, int32_t* components,
                                        int32_t* palette_entries, const uint32_t** palette,
                                        CCodec_ImageAttributes* attributes) {
  auto& context = *static_cast<CCodec_BmpDecodeContext*>(handle);
  const PushResult result = context.ReadHeader();
  // Until the header is complete, no output is written.
  if (result != PushResult::kDone) return result;

  // The palette is lent, not copied: its pointer is valid only as long as the context. Above 8
  // bits it has no entries.
  const bmp::Header& header = context.header();
  *width = header.width;
  *height = header.rows();
  *top_down = header.top_down();
  *components = header.components();
  *palette_entries = static_cast<int32_t>(context.palette().size());
  *palette = context.palette().data();
  if (attributes) {
    attributes->resolution_unit = ResolutionUnit::kMeter;
    attributes->x_resolution = header.x_pixels_per_meter;
    attributes->y_resolution = header.y_pixels_per_meter;
    attributes->bmp_compression = static_cast<int32_t>(header.compression);
  }
  return result;
}

PushResult CCodec_BmpModule::LoadImage(CCodec_DecodeHandle* handle) {
  return static_cast<CCodec_BmpDecodeContext*>(handle)->DecodeRows();
}
