#include "codec/gif/gif_module.h"

#include "codec/gif/gif_decoder.h"

namespace {

CCodec_GifDecodeContext& Context(CCodec_DecodeHandle* handle) {
  return *static_cast<CCodec_GifDecodeContext*>(handle);
}

}  // namespace

CCodec_DecodeHandle* CCodec_GifModule::Start(void* user_data) {
  return new CCodec_GifDecodeContext(callbacks_, user_data, error_);
}

PushResult CCodec_GifModule::ReadHeader(CCodec_DecodeHandle* handle, int32_t* width,
                                        int32_t* height, int32_t* palette_entries,
                                        const uint8_t** palette, int32_t* background_index) {
  const PushResult result = Context(handle).ReadHeader();
  if (result != PushResult::kDone) return result;
  const gif::Screen& screen = Context(handle).screen();
  *width = screen.width;
  *height = screen.height;
  *palette_entries = screen.color_table.entries();
  *palette = screen.palette.data();
  *background_index = screen.background_index;
  return result;
}

PushResult CCodec_GifModule::LoadFrameInfo(CCodec_DecodeHandle* handle, int32_t* frame_count) {
  const PushResult result = Context(handle).ReadRecords();
  if (result == PushResult::kDone) *frame_count = Context(handle).frame_count();
  return result;
}

PushResult CCodec_GifModule::LoadFrame(CCodec_DecodeHandle* handle, int32_t frame,
                                       CCodec_ImageAttributes* attributes) {
  const PushResult result = Context(handle).DecodeFrame(frame);
  if (result == PushResult::kDone && attributes) Context(handle).Describe(frame, *attributes);
  return result;
}

bool CCodec_GifModule::IsFrameTransparent(CCodec_DecodeHandle* handle, int32_t frame) {
  const CCodec_GifFrame* found = Context(handle).FindFrame(frame);
  return found && found->control.has_transparency();
}
