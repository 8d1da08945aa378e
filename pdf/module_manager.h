// The process-wide entry to the PDF layer: its modules, the codecs, the place of its data files and
// the host's callbacks. It is set up before other threads use it, and takes no lock.
#pragma once

#include <cstdint>
#include <memory>

#include "codec/module_manager.h"
#include "core/containers/byte_string_map.h"
#include "core/memory/memory.h"
#include "core/strings/byte_string.h"
#include "pdf/module_defs.h"

class CPDF_ModuleManager : public CKV_Object {
 public:
  using ModuleMissingCallback = bool (*)(const char* module_name);
  using ErrorCallback = void (*)(int32_t code, const char* text);

  ~CPDF_ModuleManager();

  // Installs the plain definitions, and forgets the codecs and the callbacks.
  void Init();

  // Each puts the real module in the place of the current definition.
  void InitPageModule();
  void InitRenderModule();

  // Null when memory ran out.
  CPDF_PageModuleDef* page_module() const { return page_module_.get(); }
  CPDF_RenderModuleDef* render_module() const { return render_module_.get(); }
  CPDF_DebugModuleDef* debug_module() const { return debug_module_.get(); }

  // The codecs are borrowed, and must outlive this manager. Without them each module is null.
  void SetCodecModuleManager(CCodec_ModuleManager* codecs) { codecs_ = codecs; }
  CCodec_ModuleManager* codec_module_manager() const { return codecs_; }
  ICodec_FaxModule* GetFaxModule() const { return codecs_ ? codecs_->GetFaxModule() : nullptr; }
  ICodec_FlateModule* GetFlateModule() const {
    return codecs_ ? codecs_->GetFlateModule() : nullptr;
  }
  ICodec_IccModule* GetIccModule() const { return codecs_ ? codecs_->GetIccModule() : nullptr; }
  ICodec_JpegModule* GetJpegModule() const { return codecs_ ? codecs_->GetJpegModule() : nullptr; }

  void SetModuleMissingCallback(ModuleMissingCallback callback) { on_module_missing_ = callback; }
  void SetErrorCallback(ErrorCallback callback) { on_error_ = callback; }

  // The host's answer; false without a callback.
  bool NotifyModuleMissing(const char* module_name) const;
  void ReportError(int32_t code, const char* text) const;

  // Paths are in the system code page.
  bool SetModuleFolder(CKV_ByteStringView module_name, const CKV_ByteString& folder);
  void SetDefaultModuleFolder(const CKV_ByteString& folder) { default_folder_ = folder; }

  // A data file in the module's folder, else in the default folder, else beside the executable.
  CKV_ByteString GetModulePath(CKV_ByteStringView module_name, CKV_ByteStringView file_name) const;

  // Whether CID fonts may look glyphs up in the system's CJK fonts.
  bool IsCJKFallbackEnabled() const { return true; }

 private:
  void CreateDefaultModuleDefs();

  CKV_ByteString default_folder_;
  CKV_MapByteStringTemplate<CKV_ByteString> module_folders_;
  ModuleMissingCallback on_module_missing_ = nullptr;
  ErrorCallback on_error_ = nullptr;
  CCodec_ModuleManager* codecs_ = nullptr;
  std::unique_ptr<CPDF_PageModuleDef> page_module_;
  std::unique_ptr<CPDF_RenderModuleDef> render_module_;
  std::unique_ptr<CPDF_DebugModuleDef> debug_module_;
};

// Creation replaces an earlier manager; destruction ignores a missing one.
void PDF_CreateModuleManager();
void PDF_DestroyModuleManager();

// Null before creation, after destruction, and when memory ran out.
CPDF_ModuleManager* PDF_GetModuleManager();

// The manager's current definitions; null without a manager, too.
CPDF_PageModuleDef* PDF_GetPageModule();
CPDF_RenderModuleDef* PDF_GetRenderModule();

// Puts the platform's separator between the two, unless the folder ends in one.
CKV_ByteString PDF_JoinPath(CKV_ByteStringView folder, CKV_ByteStringView file_name);
