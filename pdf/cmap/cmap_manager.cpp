#include "pdf/cmap/cmap_manager.h"

#include <utility>

#include "pdf/module_manager.h"

const CPDF_CMapTable* CPDF_CMapManager::FindCMapByName(CKV_ByteStringView name, bool prompt) {
  const CKV_ScopedLock lock(&mutex_);
  std::unique_ptr<CPDF_CMapTable>* cmap = cmaps_.FindOrInsert(name);
  if (!cmap) return nullptr;
  if (!*cmap) *cmap = CPDF_CMapTable::CreateByName(*this, name, prompt);
  return cmap->get();
}

const CPDF_CIDUnicodeTable* CPDF_CMapManager::GetCIDUnicodeTable(PDF_CharacterCollection collection,
                                                                 bool prompt) {
  const CKV_ScopedLock lock(&mutex_);
  std::unique_ptr<CPDF_CIDUnicodeTable>& table = unicode_tables_[static_cast<size_t>(collection)];
  if (!table) table = CPDF_CIDUnicodeTable::Create(*this, collection, prompt);
  return table.get();
}

PDF_CJKPackage* CPDF_CMapManager::OpenCJKPackage(bool prompt) {
  const CKV_ScopedLock lock(&mutex_);
  const CPDF_ModuleManager* modules = PDF_GetModuleManager();
  if (package_ || !modules) return package_.get();

  const CKV_ByteString path = modules->GetModulePath(kPackageModuleName, kPackageFileName);
  package_ = PDF_CJKPackage::Open(path.c_str());
  if (!package_ && prompt && !std::exchange(host_asked_, true) &&
      modules->NotifyModuleMissing(kPackageModuleName)) {
    package_ = PDF_CJKPackage::Open(path.c_str());
  }
  return package_.get();
}

void CPDF_CMapManager::ReloadAll() {
  const CKV_ScopedLock lock(&mutex_);
  ReloadOrFree(/*reload=*/true);
}

void CPDF_CMapManager::ReloadOrFree(bool reload) {
  for (auto& [key, cmap] : cmaps_) {
    if (!cmap) continue;
    if (reload)
      cmap->LoadByName(*this, cmap->name(), /*prompt=*/false);
    else
      cmap.reset();
  }
  for (size_t i = 0; i < kCollectionCount; ++i) {
    std::unique_ptr<CPDF_CIDUnicodeTable>& table = unicode_tables_[i];
    if (table && reload)
      table->LoadCollection(*this, static_cast<PDF_CharacterCollection>(i), /*prompt=*/false);
    else
      table.reset();
  }
}
