#include "codec/module_manager.h"

#include <memory>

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

// Owns a new module, and enters it in the manager's field for its interface.
template <typename Module>
class Installed {
 public:
  template <typename Interface, typename... Arguments>
  explicit Installed(Interface*& field, Arguments... arguments)
      : module_(std::make_unique<Module>(arguments...)) {
    field = module_.get();
  }

 private:
  const std::unique_ptr<Module> module_;
};

// The TIFF module uses the ICC module, and so comes after it; otherwise the order is free.
class OwningModuleManager final : public CCodec_ModuleManager {
  Installed<CCodec_BasicModule> basic_module_{basic_};
  Installed<CCodec_ASCIIHexModule> ascii_hex_module_{ascii_hex_};
  Installed<CCodec_ASCII85Module> ascii85_module_{ascii85_};
  Installed<CCodec_FaxModule> fax_module_{fax_};
  Installed<CCodec_IccModule> icc_module_{icc_};
  Installed<CCodec_FlateModule> flate_module_{flate_};
  Installed<CCodec_Jbig2Module> jbig2_module_{jbig2_};
  Installed<CCodec_JpxModule> jpx_module_{jpx_};
  Installed<CCodec_JpegModule> jpeg_module_{jpeg_};
  Installed<CCodec_PngModule> png_module_{png_};
  Installed<CCodec_GifModule> gif_module_{gif_};
  Installed<CCodec_BmpModule> bmp_module_{bmp_};
  Installed<CCodec_TiffModule> tiff_module_{tiff_, icc_};
  Installed<CCodec_WebpModule> webp_module_{webp_};
};

}  // namespace

CCodec_ModuleManager* Codec_CreateModuleManager() { return new OwningModuleManager; }

void Codec_DestroyModuleManager(CCodec_ModuleManager* manager) { delete manager; }
