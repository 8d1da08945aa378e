/*
 * Feeds a whole image file to a codec module and collects what comes out, so that decodings can be
 * compared. For the push decoders an Owner holds the file, the feeding position and the image;
 * callbacks reach it through the user data pointer. Repeat runs a decoding step and supplies
 * further pieces while the step asks for input. The module's handle is finished before the result
 * is moved out. TIFF differs: the module reads from a stream, and the pixels land in a bitmap.
 */
#include "tests/support/codec/image_decoding.h"

#include <algorithm>
#include <utility>

#include "core/streams/memory_stream.h"

namespace codec_test {
namespace {

// What the callbacks of one decoding share.
struct Owner {
  static Owner& From(void* user_data) { return *static_cast<Owner*>(user_data); }

  Owner(std::span<const uint8_t> file, const Feeding& feeding) : file(file), feeding(feeding) {}

  // Width, height and components must be set first. The 64-bit product keeps large dimensions from
  // overflowing, and a single negative one wraps to a huge count that the limit turns down.
  bool Allocate() {
    if (uint64_t{1} * image.width * image.height > feeding.max_pixels) return false;
    image.pixels.assign(image.row_size() * image.height, kUnwritten);
    return true;
  }

  // Copies width * components bytes, so the module's row must hold that many. Row() uses at(), so
  // a row that starts past the pixels throws instead of being written.
  void Store(int32_t y, const uint8_t* row) {
    std::copy_n(row, image.row_size(), image.Row(y));
    image.rows.push_back(y);
  }

  // An offset equal to the file size is accepted and leaves nothing to feed. The clamp keeps `fed`
  // within the file even on failure, which NextPiece relies on for its subtraction.
  bool Seek(size_t offset) {
    fed = std::min(offset, file.size());
    return offset <= file.size();
  }

  // The unread bytes and the next piece. Each piece has a block of its own, so that the sanitizers
  // catch a decoder that keeps or overruns one.
  std::span<const uint8_t> NextPiece(size_t unread) {
    // The window starts at the unread tail. In a 10-byte file with pieces of 4, fed = 4 and unread
    // = 1 give the 5 bytes from offset 3, and fed becomes 8.
    const size_t added = std::min(feeding.piece_size, file.size() - fed);
    const std::span<const uint8_t> bytes = file.subspan(fed - unread, unread + added);
    fed += added;
    if (feeding.piece_size == SIZE_MAX) return bytes;
    // Replacing the block ends the life of the previous one, so a module may use an earlier span
    // only until the next piece is made.
    piece = Bytes(bytes.begin(), bytes.end());
    return piece;
  }

  // Repeats `step` with more input for as long as it asks for some.
  template <typename Module, typename Handle, typename Step>
  bool Repeat(Module& module, Handle* handle, Step step) {
    // The step runs before the check for remaining bytes, so it gets one more try after the last
    // piece. If it still wants input then, kNeedsInput stays as the result and marks a file that
    // ended too soon.
    while ((image.result = step()) == PushResult::kNeedsInput && fed < file.size()) {
      const std::span<const uint8_t> bytes = NextPiece(module.GetAvailableInput(handle));
      module.Input(handle, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    return image.result == PushResult::kDone;
  }

  // Needed because a preceding Repeat has left kDone in the result, which would otherwise hide the
  // failure.
  bool Check(bool condition) {
    if (!condition) image.result = PushResult::kError;
    return condition;
  }

  const std::span<const uint8_t> file;
  const Feeding feeding;
  // Offset just past the bytes handed over so far, including those the module has not read yet. It
  // never exceeds the file size.
  size_t fed = 0;
  Bytes piece;
  DecodedImage image;
};

// A plain false is read as a wish for input, so a step that keeps failing this way uses up the
// file and ends as kNeedsInput, not kError.
PushResult DoneOrWaiting(bool done) { return done ? PushResult::kDone : PushResult::kNeedsInput; }

// With no entries the pointer is not read, so it may then be null.
std::vector<uint32_t> FromTriples(const uint8_t* rgb, int32_t entries) {
  std::vector<uint32_t> palette;
  for (; entries > 0; --entries, rgb += 3)
    palette.push_back(KV_MakeArgb(0xFF, rgb[0], rgb[1], rgb[2]));
  return palette;
}

struct GifOwner : Owner {
  // Start gets a GifOwner pointer as void*, so the callbacks must cast back to this same type.
  static GifOwner& From(void* user_data) { return *static_cast<GifOwner*>(user_data); }
  using Owner::Owner;

  DecodedGif gif;
  ICodec_GifModule* module = nullptr;
  CCodec_DecodeHandle* handle = nullptr;
};

// Takes the frame's geometry before Allocate, which sizes the pixels from it; one component means
// that they are palette indices. A local palette replaces the global one that PushGif stored, and
// a null one keeps it. Seek moves the feeding to the frame's data, and a position past the end of
// the file refuses the frame.
bool StartGifFrame(void* user_data, uint32_t position, const CKV_Rect* rect, int32_t entries,
                   const uint8_t* palette, int32_t delay, bool, int32_t transparent_index,
                   int32_t disposal_method, bool) {
  GifOwner& owner = GifOwner::From(user_data);
  owner.gif.rect = *rect;
  owner.gif.delay = delay;
  owner.gif.transparent_index = transparent_index;
  owner.gif.disposal_method = disposal_method;
  owner.image.width = rect->Width();
  owner.image.height = rect->Height();
  owner.image.components = 1;
  if (palette) owner.image.palette = FromTriples(palette, entries);
  return owner.Seek(position) && owner.Allocate();
}

}  // namespace

DecodedImage PushJpeg(ICodec_JpegModule& module, std::span<const uint8_t> file,
                      const Feeding& feeding, int32_t down_scale,
                      std::optional<bool> color_transform) {
  Owner owner(file, feeding);
  DecodedImage& image = owner.image;
  void* context = module.Start();
  // `going` carries the first failure through the later steps, which are then skipped. Without a
  // context no step runs, and the result keeps its initial kError.
  bool going = context && owner.Repeat(module, context, [&] {
    const int32_t status = module.ReadHeader(context, &image.width, &image.height,
                                             &image.components, feeding.attributes);
    return status == kJpegHeaderError ? PushResult::kError
                                      : DoneOrWaiting(status == kJpegHeaderRead);
  });
  // Applies the limit to the full size, before scaling, and records a breach as an error, which
  // Allocate alone would not do.
  going = going && owner.Check(uint64_t{1} * image.width * image.height <= feeding.max_pixels);
  if (color_transform)
    going = going && owner.Check(module.SetColorTransform(context, *color_transform));
  // Must come before Allocate, since the buffer holds the scaled image.
  image.width = CeilDiv(image.width, down_scale);
  image.height = CeilDiv(image.height, down_scale);
  going = going && owner.Allocate() && owner.Repeat(module, context, [&] {
    return DoneOrWaiting(module.StartScanline(context, down_scale));
  });
  // Rows are decoded straight into their place, so `rows` stays empty for JPEG. If input runs out,
  // the loop stops and the later rows keep kUnwritten.
  for (int32_t y = 0; going && y < image.height; ++y) {
    going = owner.Repeat(module, context,
                         [&] { return DoneOrWaiting(module.ReadScanline(context, image.Row(y))); });
  }
  module.Finish(context);
  // `image` is a reference, so without the move the pixels would be copied.
  return std::move(image);
}

DecodedImage PushPng(ICodec_PngModule& module, std::span<const uint8_t> file, int32_t color_type,
                     const Feeding& feeding) {
  module.SetCallbacks({
      .header =
          [](void* user_data, int32_t width, int32_t height, int32_t, int32_t, int32_t* type,
             double* gamma, const png_color* palette, int32_t entries) {
            Owner& owner = Owner::From(user_data);
            owner.image.width = width;
            owner.image.height = height;
            // Set from `color_type` before Start. The requested type is rebuilt from the count: 1
            // gives gray, 2 gray with alpha, 3 RGB and 4 RGBA. The palette flag is dropped, so a
            // palette type, whose bits include the colour mask, counts 3 components and asks for
            // RGB.
            const int32_t components = owner.image.components;
            *type = (components > 2 ? PNG_COLOR_MASK_COLOR : 0) |
                    (components % 2 ? 0 : PNG_COLOR_MASK_ALPHA);
            *gamma = 2.2;
            owner.image.palette = FromTriples(reinterpret_cast<const uint8_t*>(palette), entries);
            return owner.Allocate();
          },
      .scanline_buffer =
          [](void* user_data, int32_t row, uint8_t** buffer) {
            *buffer = Owner::From(user_data).image.Row(row);
            return true;
          },
      .scanline_done = [](void* user_data, int32_t,
                          int32_t row) { Owner::From(user_data).image.rows.push_back(row); },
  });
  Owner owner(file, feeding);
  owner.image.components =
      (color_type & PNG_COLOR_MASK_COLOR ? 3 : 1) + (color_type & PNG_COLOR_MASK_ALPHA ? 1 : 0);
  CCodec_PngProgressiveContext* context = module.Start(&owner);
  bool going = context != nullptr;
  while (going && owner.fed < file.size()) {
    // Passes zero unread bytes: unlike in Repeat, nothing is offered twice, so Input has to take
    // in the whole piece.
    const std::span<const uint8_t> piece = owner.NextPiece(0);
    going = module.Input(context, piece.data(), static_cast<uint32_t>(piece.size()),
                         feeding.attributes);
  }
  module.Finish(context);
  // kDone means here that every Input call succeeded; this path does not report kNeedsInput.
  owner.image.result = going ? PushResult::kDone : PushResult::kError;
  if (!going) owner.image.error = module.GetLastError();
  return std::move(owner.image);
}

DecodedImage PushBmp(ICodec_BmpModule& module, std::span<const uint8_t> file,
                     const Feeding& feeding) {
  module.SetCallbacks({
      .data_offset = [](void* owner, uint32_t offset) { return Owner::From(owner).Seek(offset); },
      .scanline_ready = [](void* owner, int32_t row, const uint8_t* bytes,
                           int32_t) { Owner::From(owner).Store(row, bytes); },
  });
  Owner owner(file, feeding);
  DecodedImage& image = owner.image;
  CCodec_DecodeHandle* handle = module.Start(&owner);
  bool top_down = false;
  int32_t entries = 0;
  const uint32_t* palette = nullptr;
  const auto read_header = [&] {
    return module.ReadHeader(handle, &image.width, &image.height, &top_down, &image.components,
                             &entries, &palette, feeding.attributes);
  };
  // The header sets the dimensions that Allocate needs, and the pixels must exist before LoadImage
  // delivers rows to Store.
  if (handle && owner.Repeat(module, handle, read_header) && owner.Check(owner.Allocate())) {
    // The palette is the module's memory, so it is copied before Finish. The OR makes the entries
    // opaque.
    for (int32_t i = 0; i < entries; ++i) image.palette.push_back(palette[i] | 0xFF000000);
    owner.Repeat(module, handle, [&] { return module.LoadImage(handle); });
  }
  module.Finish(handle);
  if (image.result == PushResult::kError) image.error = module.GetLastError();
  return std::move(image);
}

DecodedGif PushGif(ICodec_GifModule& module, std::span<const uint8_t> file, const Feeding& feeding,
                   int32_t frame) {
  module.SetCallbacks({
      .input_position =
          [](void* user_data, uint32_t* position) {
            // The position of the module's next byte: with 100 bytes fed and 20 of them unread, it
            // is 80.
            const GifOwner& owner = GifOwner::From(user_data);
            *position =
                static_cast<uint32_t>(owner.fed) - owner.module->GetAvailableInput(owner.handle);
          },
      .local_palette_buffer = [](void*, int32_t,
                                 int32_t size) { return static_cast<uint8_t*>(KV_Alloc(size)); },
      .frame_start = StartGifFrame,
      .scanline_ready = [](void* owner, int32_t row,
                           const uint8_t* indices) { GifOwner::From(owner).Store(row, indices); },
  });
  GifOwner owner(file, feeding);
  DecodedGif& gif = owner.gif;
  owner.module = &module;
  // The input_position callback uses owner.handle, so it can work only once Start has returned.
  CCodec_DecodeHandle* handle = owner.handle = module.Start(&owner);
  int32_t entries = 0, background = 0;
  const uint8_t* palette = nullptr;
  const auto read_header = [&] {
    return module.ReadHeader(handle, &gif.screen_width, &gif.screen_height, &entries, &palette,
                             &background);
  };
  if (handle && owner.Repeat(module, handle, read_header)) {
    owner.image.palette = FromTriples(palette, entries);
    // From the first unread byte to the end of the file, whatever the piece size. Setting `fed` to
    // the file size afterwards keeps input_position right and stops Repeat from feeding more
    // during the record walk. Once StartGifFrame has moved `fed` back, LoadFrame can be fed in
    // pieces again.
    const std::span<const uint8_t> rest =
        file.subspan(owner.fed - module.GetAvailableInput(handle));
    module.Input(handle, rest.data(), static_cast<uint32_t>(rest.size()));
    owner.fed = file.size();
    if (owner.Repeat(module, handle,
                     [&] { return module.LoadFrameInfo(handle, &gif.frame_count); }))
      owner.Repeat(module, handle,
                   [&] { return module.LoadFrame(handle, frame, feeding.attributes); });
  }
  module.Finish(handle);
  if (owner.image.result == PushResult::kError) owner.image.error = module.GetLastError();
  gif.frame = std::move(owner.image);
  return std::move(gif);
}

// `stream_` is declared before `context_`, so it is already set when the decoder is created from
// it, and it is still alive when the destructor destroys the context.
TiffFile::TiffFile(ICodec_TiffModule& module, KV_StreamPtr<IKV_FileRead> file)
    : module_(module), stream_(std::move(file)), context_(module.CreateDecoder(stream_.get())) {}

TiffFile::TiffFile(ICodec_TiffModule& module, std::span<const uint8_t> file)
    : TiffFile(module, KV_CreateMemoryRead(file)) {}

std::unique_ptr<CKV_DIBitmap> TiffFile::Decode(KV_DIBFormat format, uint16_t frame,
                                               const Feeding& feeding) const {
  int32_t width = 0, height = 0, components = 0, bits = 0;
  // LoadFrameInfo supplies the size, which is held against the limit before a bitmap is allocated.
  if (!context_ ||
      !module_.LoadFrameInfo(context_, frame, &width, &height, &components, &bits,
                             feeding.attributes) ||
      uint64_t{1} * width * height > feeding.max_pixels)
    return nullptr;
  auto bitmap = KV_NewBitmap(width, height, format);
  return module_.Decode(context_, bitmap.get()) ? std::move(bitmap) : nullptr;
}

// `value` must have room for a ResolutionUnit or a float, depending on the tag. An unset answer
// returns false and leaves `value` untouched.
bool FixedExif::GetTagValue(uint16_t tag, void* value) {
  const auto answer = [value](const auto& known) {
    if (known) KV_MemCopy(value, &*known, sizeof *known);
    return known.has_value();
  };
  return tag == kExifResolutionUnit ? answer(unit) : answer(tag == kExifXResolution ? x : y);
}

}  // namespace codec_test
