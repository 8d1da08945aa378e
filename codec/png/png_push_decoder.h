// The PNG decoder that is fed a file in pieces, and reports to the module's callbacks.

#pragma once

#include <cstdint>
#include <span>

#include "codec/png/png_library.h"
#include "codec/png/png_module.h"

// Call Open once, then Input for each piece in file order; a false from Input means the library
// has been closed.
class CCodec_PngProgressiveContext : public CKV_Object {
 public:
  CCodec_PngProgressiveContext(const ICodec_PngModule::Callbacks& callbacks, void* user_data,
                               codec::ErrorText& error)
      : callbacks_(callbacks),
        user_data_(user_data),
        library_(png::Library::Direction::kRead, error) {}

  bool Open();
  bool Input(std::span<const uint8_t> data, CCodec_ImageAttributes* attributes);

 private:
  static void Codec_PngInfoCallback(png_structp png, png_infop info);
  static void Codec_PngRowCallback(png_structp png, png_bytep pixels, png_uint_32 row, int pass);

  // Held by reference, so the callbacks must outlive this object.
  const ICodec_PngModule::Callbacks& callbacks_;
  void* const user_data_;
  png::Library library_;
  // Lets Input tell a header refused by the callback from other failures.
  bool header_refused_ = false;
};
