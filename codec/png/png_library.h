// libpng's structures, in the core's memory and with errors that become results.

#pragma once

#include <png.h>

#include "codec/error_text.h"
#include "codec/recovery_point.h"

struct CCodec_ImageAttributes;

namespace png {

class Library {
 public:
  enum class Direction { kRead, kWrite };

  Library(Direction direction, codec::ErrorText& error) : direction_(direction), error_(error) {}
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library() { Close(); }

  // Starts afresh, whatever went before.
  bool Open();
  void Close();

  // False when the structures are closed, or when `call` raises an error.
  template <typename Call>
  [[nodiscard]] bool Run(Call call) {
    return png_ && recovery_.Run(call);
  }

  // Ends the call that is running, as an error would, but leaves the error text alone.
  [[noreturn]] void Stop() { recovery_.Abandon(); }

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  [[noreturn]] static void Codec_PngErrorHandler(png_structp png, png_const_charp message);

  const Direction direction_;
  codec::ErrorText& error_;
  codec::RecoveryPoint recovery_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// A file that does not tell its gamma is taken to be sRGB.
void SetGamma(const Library& library, double screen_gamma);

void Codec_PngReadAttributes(const Library& library, CCodec_ImageAttributes& attributes);

}  // namespace png
