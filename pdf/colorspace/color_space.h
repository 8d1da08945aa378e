// The colour spaces (ISO 32000-1, 8.6): their common interface, the stock spaces and the loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/containers/byte_string_array.h"
#include "core/locks/mutex.h"
#include "core/memory/heap_array.h"
#include "core/memory/memory.h"
#include "pdf/colorspace/color_components.h"
#include "pdf/colorspace/render_intent.h"
#include "pdf/objects/object.h"

class CPDF_Document;

enum class PDF_ColorSpaceFamily : uint32_t {
  kDeviceGray = 1,
  kDeviceRgb,
  kDeviceCmyk,
  kCalGray,
  kCalRgb,
  kLab,
  kIccBased,
  kSeparation,
  kDeviceN,
  kIndexed,
  kPattern,
};

// The most components that the colour of an uncoloured pattern can have.
inline constexpr size_t kMaxPatternComponents = 16;

// `values` are component_count() floats; for a Pattern space, those of its base. Where they are not
// const, a conversion may clamp them in place. Channels run from 0 to 1, and a conversion that
// answers false may have written some. Rows have one byte for each component and each channel.
class CPDF_ColorSpace : public CKV_LockObject, public CKV_Object {
 public:
  virtual ~CPDF_ColorSpace() = default;

  PDF_ColorSpaceFamily family() const { return family_; }
  bool IsPattern() const { return family_ == PDF_ColorSpaceFamily::kPattern; }
  size_t component_count() const { return component_count_; }

  // Where the space was loaded from, which is also its key in the cache. Null for a stock space.
  CPDF_Document* document() const { return document_; }
  const CPDF_Object* source_object() const { return source_object_; }

  virtual void GetComponentRange(size_t index, float& default_value, float& min, float& max) const;

  // Room for one colour, in bytes and as zeroed floats.
  size_t GetValueBufferSize() const;
  [[nodiscard]] bool NewValueBuffer(PDF_ColorComponents& buffer) const;

  // The initial colour. A Pattern space has none, and a null `values` is ignored.
  void FillDefaultValues(float* values) const;

  virtual bool ToRgb(float* values, float& r, float& g, float& b, PDF_RenderIntent intent) = 0;
  virtual bool FromRgb(float* values, float r, float g, float b) const;

  // Without `convert_gray_alternate`, a Separation space takes its DeviceGray alternate as black
  // ink.
  virtual bool ToCmyk(float* values, float& c, float& m, float& y, float& k,
                      PDF_RenderIntent intent, bool convert_gray_alternate);
  virtual bool FromCmyk(float* values, float c, float m, float y, float k) const;

  // ToCmyk or, when that fails, the way through RGB.
  bool ToCmykWithFallback(float* values, float& c, float& m, float& y, float& k,
                          PDF_RenderIntent intent, bool convert_gray_alternate = true);

  // The size of the whole image lets a space decide whether a table pays off. With `unmanaged`,
  // CalRGB is taken as device colour, and DeviceCMYK is multiplied out into R, G, B order. A pixel
  // that cannot be converted becomes zeros.
  virtual void RowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t image_width,
                        int32_t image_height, PDF_RenderIntent intent, bool unmanaged);

  // Only DeviceRGB heeds `source_is_bgr`.
  virtual void RowToCmyk(uint8_t* dest, const uint8_t* src, int32_t pixels, int32_t image_width,
                         int32_t image_height, bool source_is_bgr, PDF_RenderIntent intent,
                         bool unmanaged);

  // Of a Pattern or Indexed space.
  virtual CPDF_ColorSpace* GetBaseSpace() const { return nullptr; }

  // The base or the alternate space, if there is one.
  virtual CPDF_ColorSpace* GetUnderlyingSpace() const { return GetBaseSpace(); }

  // An entry of an Indexed space, as components of its base.
  virtual bool IndexToBaseValues(int32_t /*index*/, float* /*values*/) const { return false; }
  virtual bool IndexToBaseBytes(int32_t /*index*/, uint8_t* /*bytes*/) const { return false; }

  // Of a Separation or DeviceN space.
  virtual const CKV_ByteStringArray* GetColorantNames() const { return nullptr; }

  // The space that a DeviceN space's attributes give for a colorant. It lives as long as this one.
  virtual CPDF_ColorSpace* GetColorantSpace(const CKV_ByteString& /*name*/) { return nullptr; }

  // While there were more enables than disables, the DeviceCMYK space at the bottom of this one
  // subtracts its inks from white, and does not use the model of process inks.
  virtual void EnableSimpleCmyk(bool enable);

  virtual bool IsAdditive() const;
  virtual bool HasSpotColorants() const;

 protected:
  CPDF_ColorSpace(PDF_ColorSpaceFamily family, size_t component_count)
      : component_count_(component_count), family_(family) {}

  // Reads an array of at least two elements.
  virtual bool Load(CPDF_Document* /*document*/, const CPDF_Array& /*array*/) { return true; }

  // The components that the bytes of a pixel stand for.
  virtual void DecodePixel(const uint8_t* pixel, float* values) const;

  // The row loop behind every conversion that goes colour by colour; see color_rows.h.
  template <size_t kChannels, typename Convert>
  void ConvertRow(uint8_t* dest, const uint8_t* src, int32_t pixels, float rounding,
                  Convert convert) const;
  void ConvertRowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels, PDF_RenderIntent intent,
                       float rounding);

  void CountSimpleCmyk(bool enable);
  bool IsSimpleCmykEnabled() const;

  size_t component_count_;

 private:
  friend CPDF_ColorSpace* PDF_LoadColorSpace(CPDF_Document*, const CPDF_Object*);

  const PDF_ColorSpaceFamily family_;
  CPDF_Document* document_ = nullptr;
  const CPDF_Object* source_object_ = nullptr;
  int32_t simple_cmyk_count_ = 0;
};

// The page module's DeviceGray, DeviceRGB, DeviceCMYK or Pattern space; null for any other, and
// without the module. The names include the abbreviations of inline images.
CPDF_ColorSpace* PDF_GetStockColorSpace(PDF_ColorSpaceFamily family);
CPDF_ColorSpace* PDF_GetStockColorSpaceByName(CKV_ByteStringView name);

// A stock space, or a new one that bypasses the document's cache; null for an invalid one. The
// caller gives either to PDF_ReleaseColorSpace before the document or the object dies.
CPDF_ColorSpace* PDF_LoadColorSpace(CPDF_Document* document, const CPDF_Object* object);

// Destroys a space that was loaded, and leaves a stock space alone.
void PDF_ReleaseColorSpace(CPDF_ColorSpace* space);

struct PDF_ColorSpaceReleaser {
  void operator()(CPDF_ColorSpace* space) const { PDF_ReleaseColorSpace(space); }
};
using PDF_OwnedColorSpace = std::unique_ptr<CPDF_ColorSpace, PDF_ColorSpaceReleaser>;

// With full black generation and undercolour removal. Nothing is clamped.
void PDF_RGBToCMYK(float r, float g, float b, float& c, float& m, float& y, float& k);

// `dest` may be `src`.
void PDF_RgbRowToBgr(uint8_t* dest, const uint8_t* src, int32_t pixels);
