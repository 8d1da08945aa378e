// What the JPEG 2000 module keeps for one image.
#pragma once

#include <cstdint>

#include "codec/jpx/jpx_image.h"
#include "codec/jpx/stripe_writer.h"
#include "core/memory/memory.h"

struct CCodec_JpxDecodeContext : CKV_Object {
  codec::JpxReport report;
  CCodec_JpxImage image;
  // Of the module's own decodes. A scanline decoder has its own, so the two do not disturb each
  // other.
  codec::JpxStripeWriter writer;
  uint64_t decoded_rows = 0;
};
