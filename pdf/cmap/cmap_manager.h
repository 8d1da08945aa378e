// The process's predefined CMaps and CID-to-Unicode tables, each loaded on first use.
#pragma once

#include <array>
#include <memory>

#include "core/containers/byte_string_map.h"
#include "core/locks/mutex.h"
#include "pdf/cmap/cid_unicode_table.h"
#include "pdf/cmap/cjk_package.h"
#include "pdf/cmap/cmap_table.h"
#include "pdf/cmap/collections.h"

// Tables live as long as the manager, also those that failed to load, and are read without its
// lock. With `prompt`, a missing CJK data package is reported to the host, once in the manager's
// life.
class CPDF_CMapManager {
 public:
  static constexpr const char* kPackageModuleName = "CJK Language Data";
  static constexpr const char* kPackageFileName = "KVPDFCJK.BIN";

  // The tables go before the package that they may have been read from.
  ~CPDF_CMapManager() { ReloadOrFree(/*reload=*/false); }

  // Both are null only when memory runs out.
  const CPDF_CMapTable* FindCMapByName(CKV_ByteStringView name, bool prompt);
  const CPDF_CIDUnicodeTable* GetCIDUnicodeTable(PDF_CharacterCollection collection, bool prompt);

  // Null while the package is missing. It is for the tables' loaders, which run under the lock.
  PDF_CJKPackage* OpenCJKPackage(bool prompt);

  // Loads every table again in its place, so no other thread may be using a font.
  void ReloadAll();

 private:
  // Loads every table again in its place, or frees them all, which no font may hold then.
  void ReloadOrFree(bool reload);

  KV_Mutex mutex_;
  bool host_asked_ = false;
  std::unique_ptr<PDF_CJKPackage> package_;
  CKV_MapByteStringTemplate<std::unique_ptr<CPDF_CMapTable>> cmaps_;
  std::array<std::unique_ptr<CPDF_CIDUnicodeTable>, kCollectionCount> unicode_tables_;
};
