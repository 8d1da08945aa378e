// The interfaces through which the PDF modules are reached. Each is also the plain definition that
// stands in until a module is installed: it answers null and does nothing.
#pragma once

#include <array>
#include <cstdint>

#include "core/memory/memory.h"

class CPDF_ColorSpace;
class CPDF_DocPageData;
class CPDF_DocRenderData;
class CPDF_Document;
class CPDF_FontGlobals;
class CPDF_RenderCache;
enum class PDF_ColorSpaceFamily : uint32_t;

class CPDF_PageModuleDef : public CKV_Object {
 public:
  virtual ~CPDF_PageModuleDef() = default;

  virtual CPDF_DocPageData* CreateDocPageData(CPDF_Document*) { return nullptr; }

  // For the document's teardown, which then forgets its page data.
  virtual void DestroyDocPageData(CPDF_Document*) {}

  // Drops the page data that nobody uses.
  virtual void ClearDocPageData(CPDF_Document*) {}

  virtual CPDF_FontGlobals* GetFontGlobals() { return nullptr; }
  virtual void ClearStockFonts(CPDF_Document*) {}

  // The CJK data package has arrived: what was loaded without it is loaded again.
  virtual void NotifyCJKAvailable() {}

  // Null for a family other than DeviceGray, DeviceRGB, DeviceCMYK and Pattern.
  virtual CPDF_ColorSpace* GetStockColorSpace(PDF_ColorSpaceFamily) { return nullptr; }
};

class CPDF_RenderModuleDef : public CKV_Object {
 public:
  using ValuePair = std::array<int32_t, 2>;

  virtual ~CPDF_RenderModuleDef() = default;

  // The operations that take render data or a render cache ignore null.
  virtual CPDF_DocRenderData* CreateDocRenderData(CPDF_Document*) { return nullptr; }
  virtual void DestroyDocRenderData(CPDF_DocRenderData*) {}
  virtual void ClearDocRenderData(CPDF_DocRenderData*) {}

  // The render data of what belongs to no document.
  virtual CPDF_DocRenderData* GetRenderGlobals() { return nullptr; }

  virtual CPDF_RenderCache* CreateRenderCache(void* /*key*/) { return nullptr; }
  virtual void DestroyRenderCache(CPDF_RenderCache*) {}
  virtual void ReservedHook() {}
  virtual ValuePair* GetValuePair() { return nullptr; }
};

class CPDF_DebugModuleDef : public CKV_Object {
 public:
  virtual ~CPDF_DebugModuleDef() = default;

  virtual void DebugHook() {}
};
