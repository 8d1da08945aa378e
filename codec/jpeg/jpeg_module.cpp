/*
 * Carries out the JPEG operations, handing them to an outside provider when one is set and
 * otherwise to the library's wrappers. Calls on a whole buffer set up what they need and are done
 * with it, or answer a decoder that the caller owns. Decoding in pieces keeps its source and
 * decompressor in a context on the heap, which the caller holds as a bare pointer from Start to
 * Finish. Each step looks at the provider anew, so the provider must not change while a context is
 * open: one side would be given the other's context.
 */
#include "codec/jpeg/jpeg_module.h"

#include <algorithm>
#include <span>

#include "codec/jpeg/jpeg_decoder.h"
#include "codec/jpeg/jpeg_encoder.h"
#include "codec/jpeg/jpeg_markers.h"
#include "codec/jpeg/jpeg_source.h"
#include "codec/row_size.h"

namespace {

using Header = jpeg::Decompressor::Header;

struct CCodec_JpegProgressiveContext : CKV_Object {
  // Declared before the decompressor, which keeps a pointer to it, and so destroyed after it.
  jpeg::PushSource source;
  jpeg::Decompressor decompressor;
  // Whether the header has been read and decompression not yet begun.
  bool before_start = false;
};

// The cast checks nothing: the context must be one that our own Start answered and Finish has not
// yet deleted.
CCodec_JpegProgressiveContext& Progressive(void* context) {
  return *static_cast<CCodec_JpegProgressiveContext*>(context);
}

// Gives the rows of a provider's decoder the bookkeeping of any other.
class ProvidedDecoder final : public CCodec_ScanlineDecoder {
 public:
  // The provider is held by reference and called even from the destructor, so it must outlive the
  // decoder.
  explicit ProvidedDecoder(ICodec_JpegProvider& provider) : provider_(provider) {}
  ~ProvidedDecoder() override {
    if (handle_) provider_.DestroyDecoder(handle_);
  }

  // The base class gets the caller's figures as they stand; they are not compared with the file
  // here. On failure the handle stays null, and the destructor then has nothing to give back.
  bool Create(std::span<const uint8_t> data, int32_t width, int32_t height, int32_t components,
              bool color_transform) {
    source_width_ = output_width_ = width;
    source_height_ = output_height_ = height;
    components_ = components;
    bits_per_component_ = BITS_IN_JSAMPLE;
    pitch_ = Codec_RowPitch(width, components, bits_per_component_);
    down_scale_ = 1;
    handle_ = provider_.CreateDecoder(data.data(), static_cast<uint32_t>(data.size()), width,
                                      height, components, color_transform);
    return handle_ != nullptr;
  }

  int32_t GetInputBytesConsumed() const override {
    return provider_.GetInputBytesConsumed(handle_);
  }

 private:
  bool RestartDecoding() override { return provider_.Rewind(handle_); }
  const uint8_t* DecodeNextLine() override { return provider_.GetNextLine(handle_); }
  // The pitch stays as Create set it, since the provider's rows keep their full width whatever the
  // target size.
  void OnTargetSizeChanged(int32_t width, int32_t height) override {
    provider_.SetTargetSize(handle_, width, height);
  }

  ICodec_JpegProvider& provider_;
  void* handle_ = nullptr;
};

// The size is that of the stored image, before any down_scale. JPEG keeps each side in 16 bits, so
// the casts lose nothing.
void ReportSize(const jpeg::Decompressor& decompressor, int32_t* width, int32_t* height,
                int32_t* components) {
  *width = static_cast<int32_t>(decompressor.image_width);
  *height = static_cast<int32_t>(decompressor.image_height);
  *components = decompressor.num_components;
}

// The horizontal factor of component i goes to 2i and the vertical one to 2i + 1: an image with
// its chroma halved both ways gives 2, 2, 1, 1, 1, 1. The caller's pointer is set only on success.
bool ReportSampling(const jpeg::Decompressor& decompressor, int32_t** sampling) {
  HeapArray<int32_t> factors;
  if (!factors.Allocate(size_t{2} * decompressor.num_components)) return false;
  for (int i = 0; i < decompressor.num_components; ++i) {
    factors[2 * i] = decompressor.comp_info[i].h_samp_factor;
    factors[2 * i + 1] = decompressor.comp_info[i].v_samp_factor;
  }
  *sampling = factors.Release();
  return true;
}

}  // namespace

std::unique_ptr<ICodec_ScanlineDecoder> CCodec_JpegModule::CreateDecoder(
    const uint8_t* data, uint32_t size, int32_t width, int32_t height, int32_t components,
    bool color_transform) {
  if (!data || size == 0) return nullptr;
  const std::span file(data, size);
  if (provider_) {
    auto decoder = std::make_unique<ProvidedDecoder>(*provider_);
    if (!decoder || !decoder->Create(file, width, height, components, color_transform))
      return nullptr;
    return decoder;
  }
  auto decoder = std::make_unique<CCodec_JpegDecoder>(file, color_transform);
  if (!decoder || !decoder->Create(width, height, components)) return nullptr;
  return decoder;
}

bool CCodec_JpegModule::ReadInfo(const uint8_t* data, uint32_t size, int32_t* width,
                                 int32_t* height, int32_t* components, int32_t* bits_per_component,
                                 bool* color_transform, int32_t** sampling, uint8_t** icc_data,
                                 uint32_t* icc_size, CCodec_ImageAttributes* attributes) {
  if (provider_)
    return provider_->ReadInfo(data, size, width, height, components, bits_per_component,
                               color_transform, sampling, icc_data, icc_size, attributes);
  if (!data) return false;
  const bool wants_profile = icc_data && icc_size;
  jpeg::BufferSource source({data, size});
  jpeg::Decompressor decompressor;
  // The order matters: markers are kept only if asked for before the header is read. The source
  // holds all the data there is, so a header that wants more is a failure. The sampling comes last
  // because it gives memory to the caller, and no later step returns false.
  if (!decompressor.Open(&source) || (wants_profile && !SaveIccMarkers(decompressor)) ||
      (attributes && !SaveAttributeMarkers(decompressor)) ||
      decompressor.ReadHeader() != Header::kRead ||
      (sampling && !ReportSampling(decompressor, sampling)))
    return false;

  ReportSize(decompressor, width, height, components);
  *bits_per_component = decompressor.data_precision;
  *color_transform =
      decompressor.jpeg_color_space == JCS_YCbCr || decompressor.jpeg_color_space == JCS_YCCK;
  if (attributes) {
    // An author is loaded only when the file has one, so one left from earlier use would otherwise
    // remain.
    attributes->author.Empty();
    ReadAttributes(decompressor, *attributes);
  }
  if (wants_profile) {
    // A missing or broken profile does not fail the call; the size is then 0.
    HeapArray<uint8_t> profile = Codec_JpegReadIccProfile(decompressor);
    *icc_size = static_cast<uint32_t>(profile.size());
    *icc_data = profile.Release();
  }
  return true;
}

bool CCodec_JpegModule::EncodeToStream(const CKV_DIBSource* bitmap, IKV_StreamWrite* stream,
                                       const CCodec_JpegEncodeOptions& options) {
  return bitmap && stream && jpeg::Encode(*bitmap, options, *stream);
}

bool CCodec_JpegModule::EncodeToBuffer(const CKV_DIBSource* bitmap, uint8_t** buffer,
                                       uint32_t* size, const CCodec_JpegEncodeOptions& options) {
  if (provider_) return provider_->EncodeToBuffer(bitmap, buffer, size, options);
  codec::OutputBuffer output;
  // The caller's outputs are touched only once the whole image has been encoded.
  return bitmap && jpeg::Encode(*bitmap, options, output) && output.HandOver(buffer, size);
}

void* CCodec_JpegModule::Start() {
  if (provider_) return provider_->Start();
  auto context = std::make_unique<CCodec_JpegProgressiveContext>();
  // Open stores the address of the source, so the context must stay where it is. Ownership passes
  // to the caller only on success; otherwise the context is freed here.
  return context && context->decompressor.Open(&context->source) ? context.release() : nullptr;
}

void CCodec_JpegModule::Finish(void* context) {
  if (provider_) return provider_->Finish(context);
  // The cast back is what makes the destructors run, and with them the release of the library's
  // memory. Null is accepted here.
  delete static_cast<CCodec_JpegProgressiveContext*>(context);
}

void CCodec_JpegModule::Input(void* context, const uint8_t* data, uint32_t size) {
  if (provider_) return provider_->Input(context, data, size);
  Progressive(context).source.Input({data, size});
}

int32_t CCodec_JpegModule::ReadHeader(void* context, int32_t* width, int32_t* height,
                                      int32_t* components, CCodec_ImageAttributes* attributes) {
  if (provider_) return provider_->ReadHeader(context, width, height, components, attributes);
  jpeg::Decompressor& decompressor = Progressive(context).decompressor;
  // Repeated with each try, which does no harm. Markers that an earlier try has already passed are
  // not recovered, so a caller who wants attributes should ask from the first try on.
  if (attributes && !SaveAttributeMarkers(decompressor)) return kJpegHeaderError;
  if (const Header header = decompressor.ReadHeader(); header != Header::kRead)
    return header == Header::kSuspended ? kJpegHeaderNeedsInput : kJpegHeaderError;
  ReportSize(decompressor, width, height, components);
  if (attributes) ReadAttributes(decompressor, *attributes);
  // Set only now, so a try that failed or ran out of data does not open the way for
  // SetColorTransform.
  Progressive(context).before_start = true;
  return kJpegHeaderRead;
}

bool CCodec_JpegModule::SetColorTransform(void* context, bool color_transform) {
  if (provider_) return provider_->SetColorTransform(context, color_transform);
  CCodec_JpegProgressiveContext& progressive = Progressive(context);
  // The library picks its color conversion when decompression starts, so a later change would not
  // match the conversion in use.
  if (!progressive.before_start) return false;
  progressive.decompressor.ApplyColorTransform(color_transform);
  return true;
}

bool CCodec_JpegModule::StartScanline(void* context, int32_t down_scale) {
  if (provider_) return provider_->StartScanline(context, down_scale);
  // The library would take 0 as a request to enlarge.
  if (down_scale < 1) return false;
  CCodec_JpegProgressiveContext& progressive = Progressive(context);
  // Cleared before the try, not after a success: a start that runs out of data has already set up
  // the conversion.
  progressive.before_start = false;
  // The smallest scale asked for is one eighth, so a down_scale of 20 counts as 8.
  progressive.decompressor.scale_denom = std::min(down_scale, DCTSIZE);
  return progressive.decompressor.Start();
}

bool CCodec_JpegModule::ReadScanline(void* context, uint8_t* row) {
  if (provider_) return provider_->ReadScanline(context, row);
  // The library writes straight into the row, which must have room for the scaled width times the
  // output components.
  return Progressive(context).decompressor.ReadRow(row);
}

uint32_t CCodec_JpegModule::GetAvailableInput(void* context, const uint8_t** unread) {
  if (provider_) return provider_->GetAvailableInput(context, unread);
  const jpeg::PushSource& source = Progressive(context).source;
  // If 200 of 1000 bytes are left, the next Input must begin with those 200. The count is answered
  // even when the caller passes no pointer.
  if (unread) *unread = source.bytes_in_buffer > 0 ? source.next_input_byte : nullptr;
  return static_cast<uint32_t>(source.bytes_in_buffer);
}
