// The one object through which the other layers reach the codecs. This header needs only core,
// so a layer below the codecs can hold the manager without linking them.

#pragma once

#include "core/memory/memory.h"

class ICodec_ASCII85Module;
class ICodec_ASCIIHexModule;
class ICodec_BasicModule;
class ICodec_BmpModule;
class ICodec_FaxModule;
class ICodec_FlateModule;
class ICodec_GifModule;
class ICodec_IccModule;
class ICodec_Jbig2Module;
class ICodec_JpegModule;
class ICodec_JpxModule;
class ICodec_PngModule;
class ICodec_TiffModule;
class ICodec_WebpModule;

// A module that could not be allocated is null. The modules live as long as the manager.
class CCodec_ModuleManager : public CKV_Object {
 public:
  CCodec_ModuleManager(const CCodec_ModuleManager&) = delete;
  CCodec_ModuleManager& operator=(const CCodec_ModuleManager&) = delete;
  virtual ~CCodec_ModuleManager() = default;

  ICodec_BasicModule* GetBasicModule() const { return basic_; }
  ICodec_ASCIIHexModule* GetASCIIHexModule() const { return ascii_hex_; }
  ICodec_ASCII85Module* GetASCII85Module() const { return ascii85_; }
  ICodec_FaxModule* GetFaxModule() const { return fax_; }
  ICodec_JpegModule* GetJpegModule() const { return jpeg_; }
  ICodec_JpxModule* GetJpxModule() const { return jpx_; }
  ICodec_Jbig2Module* GetJbig2Module() const { return jbig2_; }
  ICodec_IccModule* GetIccModule() const { return icc_; }
  ICodec_FlateModule* GetFlateModule() const { return flate_; }
  ICodec_PngModule* GetPngModule() const { return png_; }
  ICodec_GifModule* GetGifModule() const { return gif_; }
  ICodec_BmpModule* GetBmpModule() const { return bmp_; }
  ICodec_TiffModule* GetTiffModule() const { return tiff_; }
  ICodec_WebpModule* GetWebpModule() const { return webp_; }

 protected:
  // The derived class owns the modules and enters them here.
  CCodec_ModuleManager() = default;

  ICodec_BasicModule* basic_ = nullptr;
  ICodec_ASCIIHexModule* ascii_hex_ = nullptr;
  ICodec_ASCII85Module* ascii85_ = nullptr;
  ICodec_FaxModule* fax_ = nullptr;
  ICodec_JpegModule* jpeg_ = nullptr;
  ICodec_JpxModule* jpx_ = nullptr;
  ICodec_Jbig2Module* jbig2_ = nullptr;
  ICodec_IccModule* icc_ = nullptr;
  ICodec_FlateModule* flate_ = nullptr;
  ICodec_PngModule* png_ = nullptr;
  ICodec_GifModule* gif_ = nullptr;
  ICodec_BmpModule* bmp_ = nullptr;
  ICodec_TiffModule* tiff_ = nullptr;
  ICodec_WebpModule* webp_ = nullptr;
};

// Null only when the manager itself cannot be allocated.
CCodec_ModuleManager* Codec_CreateModuleManager();

// Ignores null.
void Codec_DestroyModuleManager(CCodec_ModuleManager* manager);
