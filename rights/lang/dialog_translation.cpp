#include "rights/lang/dialog_translation.h"

#include "rights/lang/dialog_font.h"
#include "rights/lang/lang_module.h"
#include "rights/lang/lookup.h"
#include "rights/lang/text_tools.h"
#include "rights/win/handles.h"
#include "rights/win/text.h"
#include "rights/win/window.h"

namespace {

constexpr double kUntranslatedFactor = 1.175;

int ScreenDpi() { return GetDeviceCaps(win::DeviceContext(nullptr).get(), LOGPIXELSX); }

win::Bounds Scaled(const win::Bounds& bounds, double factor) {
  return {win::ScalePixels(bounds.x, factor), win::ScalePixels(bounds.y, factor),
          win::ScalePixels(bounds.width, factor), win::ScalePixels(bounds.height, factor)};
}

struct TranslationContext {
  CKV_ByteStringView group;
  CKV_WideString dialog_id;
};

// The dialog's own control id is 0, which selects the dialog's item.
BOOL CALLBACK LangTranslateWindow(HWND window, LPARAM context_address) {
  const auto& context = *reinterpret_cast<const TranslationContext*>(context_address);
  const LangAttributes item = LangParseAllAttrib(LangLookupItem(
      lang::CurrentTranslation().tree.get(), context.group, "Dialogs", context.dialog_id,
      lang::DecimalText(static_cast<uint32_t>(GetDlgCtrlID(window))), kLangAllAttributes));

  if (!item.text.IsEmpty()) SetWindowTextW(window, win::Chars(item.text));
  if (item.HasPlace()) {
    const float factor = static_cast<float>(ScreenDpi()) / USER_DEFAULT_SCREEN_DPI;
    const win::Bounds bounds = Scaled({item.left, item.top, item.width, item.height}, factor);
    win::Place(window, bounds, bounds.x == 0 && bounds.y == 0 ? SWP_NOMOVE : 0);
  }
  return TRUE;
}

// Positions are scaled on the screen and then moved back by `drift`, which is how far the scaling
// would carry the dialog's own corner.
win::Bounds ScaledInParent(HWND window, double factor, POINT drift) {
  const HWND parent = GetParent(window);
  // A mirrored window measures from the right, which the screen's coordinates cannot express.
  if (win::IsRightToLeft(parent)) return Scaled(win::BoundsInParent(window), factor);
  const win::Bounds scaled = Scaled(win::BoundsOnScreen(window), factor);
  POINT corner = {scaled.x, scaled.y};
  ScreenToClient(parent, &corner);
  return {corner.x - drift.x, corner.y - drift.y, scaled.width, scaled.height};
}

// Each window is measured before its parent or its children change.
void ScaleChildren(HWND parent, double factor, POINT drift) {
  win::ForEachChild(parent, [&](HWND child) {
    win::Bounds bounds = ScaledInParent(child, factor, drift);
    bounds.height = win::ScaledHeight(child, factor);
    ScaleChildren(child, factor, drift);
    win::Place(child, bounds);
  });
}

LONG Drift(LONG coordinate, double factor) {
  const auto drift = static_cast<LONG>(static_cast<float>(coordinate * factor) - coordinate);
  return factor < 1 ? -drift : drift;
}

}  // namespace

void LangTranslateDialog(CKV_ByteStringView group, HWND dialog, const wchar_t* dialog_id,
                         bool scale) {
  LangApplyDialogFont(dialog);
  if (!lang::CurrentTranslation().tree) {
    if (scale && ScreenDpi() != USER_DEFAULT_SCREEN_DPI) {
      LangScaleWindowTree(dialog, kUntranslatedFactor);
    }
    return;
  }
  const TranslationContext context = {group, IS_INTRESOURCE(dialog_id)
                                                 ? lang::DecimalText(LOWORD(dialog_id))
                                                 : win::Text(dialog_id)};
  LangTranslateWindow(dialog, reinterpret_cast<LPARAM>(&context));
  EnumChildWindows(dialog, LangTranslateWindow, reinterpret_cast<LPARAM>(&context));
}

void LangScaleWindowTree(HWND window, double factor) {
  if (!IsWindow(window)) return;
  const win::Bounds scaled = Scaled(win::BoundsOnScreen(window), factor);
  POINT origin = {};
  ClientToScreen(window, &origin);
  ScaleChildren(window, factor, {Drift(origin.x, factor), Drift(origin.y, factor)});
  win::Resize(window, scaled.width, scaled.height);
}
