/*
 * Owns the single manager of the process and works out where a module's data files lie.
 * PDF_CreateModuleManager installs plain definitions through Init, and InitPageModule and
 * InitRenderModule then replace them with the real modules. A module pointer taken before such a
 * replacement dangles after it, so callers should ask the manager again.
 */
#include "pdf/module_manager.h"

#include "pdf/executable_path.h"
#include "pdf/page_module.h"
#include "pdf/render_module.h"

namespace {

CPDF_ModuleManager* g_manager = nullptr;

// An operation on a string that fails leaves it empty, and a part of a path must not pass for one.
CKV_ByteString SeparatedPath(CKV_ByteStringView folder, CKV_ByteStringView file_name) {
  // A prefix that was built holds at least the separator, even for an empty folder, so an empty
  // one means failure.
  const CKV_ByteString prefix(folder, CKV_ByteStringView(&pdf::kPathSeparator, 1));
  return prefix.IsEmpty() ? prefix : CKV_ByteString(prefix, file_name);
}

}  // namespace

// What dies with a module may still ask this manager for the codecs, or for a module that is gone.
CPDF_ModuleManager::~CPDF_ModuleManager() {
  // Left to the members' own destructors, the render module would go first, as members die in
  // reverse order of declaration. A reset pointer is already null while its module is being
  // destroyed.
  page_module_.reset();
  render_module_.reset();
}

// The module folders and the default folder are kept.
void CPDF_ModuleManager::Init() {
  CreateDefaultModuleDefs();
  on_module_missing_ = nullptr;
  on_error_ = nullptr;
}

void CPDF_ModuleManager::CreateDefaultModuleDefs() {
  page_module_ = std::make_unique<CPDF_PageModuleDef>();
  render_module_ = std::make_unique<CPDF_RenderModuleDef>();
  debug_module_ = std::make_unique<CPDF_DebugModuleDef>();
  codecs_ = nullptr;
}

void CPDF_ModuleManager::InitPageModule() {
  // Ends the old module before the new one is constructed; the assignment alone would let the two
  // overlap.
  page_module_.reset();
  page_module_ = std::make_unique<CPDF_PageModule>();
}

void CPDF_ModuleManager::InitRenderModule() {
  render_module_.reset();
  render_module_ = std::make_unique<CPDF_RenderModule>();
}

bool CPDF_ModuleManager::NotifyModuleMissing(const char* module_name) const {
  return on_module_missing_ && on_module_missing_(module_name);
}

void CPDF_ModuleManager::ReportError(int32_t code, const char* text) const {
  if (on_error_) on_error_(code, text);
}

bool CPDF_ModuleManager::SetModuleFolder(CKV_ByteStringView module_name,
                                         const CKV_ByteString& folder) {
  return module_folders_.SetAt(module_name, folder);
}

CKV_ByteString CPDF_ModuleManager::GetModulePath(CKV_ByteStringView module_name,
                                                 CKV_ByteStringView file_name) const {
  // The first folder that is set decides. Whether the file exists there is not checked, so a
  // missing file does not lead on to the next folder.
  if (const CKV_ByteString* folder = module_folders_.Find(module_name))
    return PDF_JoinPath(*folder, file_name);
  if (!default_folder_.IsEmpty()) return PDF_JoinPath(default_folder_, file_name);
  return SeparatedPath(pdf::ExecutableFolder(), file_name);
}

void PDF_CreateModuleManager() {
  PDF_DestroyModuleManager();
  g_manager = new CPDF_ModuleManager;
  if (g_manager) g_manager->Init();
}

void PDF_DestroyModuleManager() {
  // The pointer is cleared only afterwards, so that modules being destroyed can still reach the
  // manager through PDF_GetModuleManager.
  delete g_manager;
  g_manager = nullptr;
}

CPDF_ModuleManager* PDF_GetModuleManager() { return g_manager; }

CPDF_PageModuleDef* PDF_GetPageModule() { return g_manager ? g_manager->page_module() : nullptr; }

CPDF_RenderModuleDef* PDF_GetRenderModule() {
  return g_manager ? g_manager->render_module() : nullptr;
}

CKV_ByteString PDF_JoinPath(CKV_ByteStringView folder, CKV_ByteStringView file_name) {
  if (folder.AsStd().ends_with(pdf::kPathSeparator)) return {folder, file_name};
  return SeparatedPath(folder, file_name);
}
