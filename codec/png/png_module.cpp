/*
 * Opens streams and hands them to the decoder, the encoder or a progressive context. Every way to
 * create a decoder ends in CreateDecoder, and every way to encode ends in Encode, so ownership of
 * the file and use of the color profile are each settled in one place. The callbacks and the
 * profile are kept in the module between calls: they must be set before the Start or the encoding
 * that is to use them.
 */
#include "codec/png/png_module.h"

#include <limits>
#include <utility>

#include "codec/png/png_decoder.h"
#include "codec/png/png_encoder.h"
#include "codec/png/png_push_decoder.h"
#include "core/streams/file_stream.h"
#include "core/streams/memory_stream.h"

// Hands a null stream on as it is: CreateDecoder and Encode both take null as failure.
template <typename Stream>
Stream CCodec_PngModule::Opened(Stream stream) {
  if (!stream) error_.Set("File Open Failed!");
  return stream;
}

std::unique_ptr<ICodec_PngDecoder> CCodec_PngModule::CreateDecoder(
    IKV_FileRead* file, bool release_file, CCodec_ImageAttributes* attributes) {
  if (!file) return nullptr;
  // Takes ownership before anything can fail. The decoder then holds the file, so if its Open
  // fails, the file is released along with it.
  KV_StreamPtr<IKV_FileRead> owner(release_file ? file : nullptr);
  auto decoder = std::make_unique<CCodec_PngDecoder>(*file, std::move(owner), error_);
  if (!decoder || !decoder->Open(attributes)) return nullptr;
  return decoder;
}

std::unique_ptr<ICodec_PngDecoder> CCodec_PngModule::CreateDecoderFromMemory(
    const uint8_t* data, uint32_t size, CCodec_ImageAttributes* attributes) {
  return CreateDecoder(KV_CreateMemoryRead({data, size}).release(), true, attributes);
}

std::unique_ptr<ICodec_PngDecoder> CCodec_PngModule::CreateDecoderFromFile(
    const char16_t* path, CCodec_ImageAttributes* attributes) {
  return CreateDecoder(Opened(KV_CreateFileRead(path)).release(), true, attributes);
}

std::unique_ptr<ICodec_PngDecoder> CCodec_PngModule::CreateDecoderFromFile(
    const char* path, CCodec_ImageAttributes* attributes) {
  return CreateDecoder(Opened(KV_CreateFileRead(path)).release(), true, attributes);
}

bool CCodec_PngModule::Encode(const CKV_DIBSource& bitmap, IKV_StreamWrite* stream,
                              const CCodec_PngEncodeOptions& options) {
  // Taken before the stream is tested, so a profile cannot linger into a later encoding when
  // opening failed.
  const std::span<const uint8_t> profile = std::exchange(icc_profile_, {});
  return stream && Codec_PngEncode(bitmap, options, profile, *stream, error_);
}

bool CCodec_PngModule::EncodeToStream(const CKV_DIBSource* bitmap, IKV_StreamWrite* stream,
                                      bool release_stream, const CCodec_PngEncodeOptions& options) {
  // Releases the stream on every return, also when the bitmap is null. A null bitmap or stream
  // never reaches Encode, and the profile then stays set.
  const KV_StreamPtr<IKV_StreamWrite> owner(release_stream ? stream : nullptr);
  return bitmap && stream && Encode(*bitmap, stream, options);
}

bool CCodec_PngModule::EncodeToBuffer(const CKV_DIBSource* bitmap, uint8_t** buffer, int32_t* size,
                                      const CCodec_PngEncodeOptions& options) {
  // The caller gets one pointer to the whole result, hence a consecutive stream. On failure, which
  // includes a size above 2147483647 bytes, `*buffer` and `*size` are left untouched.
  const KV_StreamPtr<IKV_MemoryStream> stream = KV_CreateMemoryStream(/*consecutive=*/true);
  if (!bitmap || !Encode(*bitmap, stream.get(), options) ||
      stream->GetSize() > std::numeric_limits<int32_t>::max())
    return false;
  *size = static_cast<int32_t>(stream->GetSize());
  *buffer = stream->GetBuffer();
  // Comes last, once size and pointer are taken; the buffer now belongs to the caller and must
  // outlive the stream.
  stream->DetachBuffer();
  return true;
}

bool CCodec_PngModule::EncodeToFile(const CKV_DIBSource* bitmap, const char16_t* path,
                                    const CCodec_PngEncodeOptions& options) {
  // The bitmap is tested first, so a null one does not create a file. The temporary stream lives
  // until Encode has returned.
  return bitmap && Encode(*bitmap, Opened(KV_CreateFileWrite(path)).get(), options);
}

bool CCodec_PngModule::EncodeToFile(const CKV_DIBSource* bitmap, const char* path,
                                    const CCodec_PngEncodeOptions& options) {
  return bitmap && Encode(*bitmap, Opened(KV_CreateFileWrite(path)).get(), options);
}

// Keeps only pointer and size, so the bytes must stay valid until the next encoding. A refused
// call leaves an earlier profile in place.
bool CCodec_PngModule::SetIccProfile(const uint8_t* data, uint32_t size) {
  if (!data || size == 0) return false;
  icc_profile_ = {data, size};
  return true;
}

// The caller owns the result until it passes it to Finish. If Open fails, the context is deleted
// here.
CCodec_PngProgressiveContext* CCodec_PngModule::Start(void* user_data) {
  auto context = std::make_unique<CCodec_PngProgressiveContext>(callbacks_, user_data, error_);
  return context && context->Open() ? context.release() : nullptr;
}

void CCodec_PngModule::Finish(CCodec_PngProgressiveContext* context) { delete context; }

// Unlike Finish, this needs a context that is not null.
bool CCodec_PngModule::Input(CCodec_PngProgressiveContext* context, const uint8_t* data,
                             uint32_t size, CCodec_ImageAttributes* attributes) {
  return context->Input({data, size}, attributes);
}
