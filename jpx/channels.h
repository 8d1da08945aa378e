// Which codestream component is delivered as which channel, and what each channel means
// (T.800 I.5.3.4 to I.5.3.6). Colours come first, then opacities, then the rest.
#pragma once

#include <cstdint>

#include "jpx/image_info.h"
#include "jpx/jpx_lib.h"
#include "jpx/memory.h"

namespace jpx {

struct ChannelMap {
  // The component at each output position. With a palette, the first is the one that indexes it.
  Array<uint16_t> order;
  // With a palette, its columns stand in the place of that first position.
  Array<JpxLib_Channel> channels;

  // The palette with its columns in the order of the channels, and the arrays that it points to.
  JpxLib_Palette palette;
  Array<uint8_t> depths;
  Array<uint8_t> signs;
  Array<const int32_t*> columns;
};

}  // namespace jpx

// Completes the mapping and tidies the definitions in `info`, whose palette `map` goes on to use.
int32_t JpxLib_MapChannels(JpxLib_Allocator& allocator, JpxLib_ImageInfo& info, size_t components,
                           jpx::ChannelMap& map);
