/*
 * Creates one object of each codec module and enters it in the fields of the manager's base class,
 * through which callers reach it by its interface; destroying the manager deletes them all.
 */
#include "codec/module_manager.h"

#include "codec/ascii/ascii85_module.h"
#include "codec/ascii/ascii_hex_module.h"
#include "codec/basic/basic_module.h"
#include "codec/bmp/bmp_module.h"
#include "codec/fax/fax_module.h"
#include "codec/flate/flate_module.h"
#include "codec/gif/gif_module.h"
#include "codec/icc/icc_module.h"
#include "codec/jpeg/jpeg_module.h"
#include "codec/jpx/jpx_module.h"
#include "codec/png/png_module.h"
#include "codec/tiff/tiff_module.h"
#include "codec/webp/webp_module.h"
#include "jbig2/codec_module.h"

namespace {

template <typename Module, typename Interface, typename... Arguments>
void Make(Interface*& field, Arguments... arguments) {
  field = new Module(arguments...);
}

// Clearing the field means that a destructor still to run finds null in the manager, not a deleted
// module.
template <typename Interface>
void Unmake(Interface*& field) {
  delete field;
  field = nullptr;
}

// The modules are made and unmade in fixed orders, which differ from each other and from that of
// the fields. The TIFF module keeps the ICC module, but does not use it in its destructor.
class OwningModuleManager final : public CCodec_ModuleManager {
 public:
  // The ICC module must come before the TIFF module, whose constructor gets the pointer held in
  // `icc_` at that moment, null if that allocation failed.
  OwningModuleManager() {
    Make<CCodec_WebpModule>(webp_);
    Make<CCodec_BasicModule>(basic_);
    Make<CCodec_ASCIIHexModule>(ascii_hex_);
    Make<CCodec_ASCII85Module>(ascii85_);
    Make<CCodec_FaxModule>(fax_);
    Make<CCodec_JpegModule>(jpeg_);
    Make<CCodec_JpxModule>(jpx_);
    Make<CCodec_Jbig2Module>(jbig2_);
    Make<CCodec_IccModule>(icc_);
    Make<CCodec_PngModule>(png_);
    Make<CCodec_GifModule>(gif_);
    Make<CCodec_BmpModule>(bmp_);
    Make<CCodec_TiffModule>(tiff_, icc_);
    Make<CCodec_FlateModule>(flate_);
  }

  // The base class does not delete the modules, so one added to the constructor needs a line here
  // too.
  ~OwningModuleManager() override {
    Unmake(basic_);
    Unmake(ascii_hex_);
    Unmake(ascii85_);
    Unmake(fax_);
    Unmake(jpeg_);
    Unmake(flate_);
    Unmake(icc_);
    Unmake(jpx_);
    Unmake(jbig2_);
    Unmake(tiff_);
    Unmake(png_);
    Unmake(webp_);
    Unmake(gif_);
    Unmake(bmp_);
  }
};

}  // namespace

CCodec_ModuleManager* Codec_CreateModuleManager() { return new OwningModuleManager; }

void Codec_DestroyModuleManager(CCodec_ModuleManager* manager) { delete manager; }
