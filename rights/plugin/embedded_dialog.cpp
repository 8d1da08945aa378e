// The exports that embed a dialog in the host and read the user's choice from it.
#include <algorithm>
#include <climits>
#include <new>

#include "core/memory/heap_array.h"
#include "rights/plugin/app.h"
#include "rights/plugin/messages.h"
#include "rights/plugin/picker_dialog.h"
#include "rights/plugin/redaction_dialog.h"
#include "rights/tindervane.h"
#include "rights/win/text.h"

namespace {

// Null when memory is short: no exception may reach the host.
std::shared_ptr<TemplateDialog> MakeDialog(bool redaction) {
  try {
    if (redaction) return std::make_shared<CRMSRedactionTemplatesDlg>();
    return std::make_shared<CRMSEncryptDlg>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Sizes the dialog, within what a window can have, and makes it the current one of its mode.
bool LayoutPickerDialog(const std::shared_ptr<TemplateDialog>& dialog, int width, int height) {
  // A width of 40000 becomes 32767, and -5 becomes 0, which the picker's own Layout then raises to
  // its minimum of 250.
  dialog->Layout(std::clamp(width, 0, SHRT_MAX), std::clamp(height, 0, SHRT_MAX));
  return TheApp().AdoptDialog(dialog);
}

}  // namespace

// Any nonzero `custom` is stored as true, but the host gets its own number back: 2 stores true and
// returns 2.
int InitPreviousDlgSetting(const wchar_t* issuer, int issuer_index, const wchar_t* template_name,
                           int template_index, int custom) {
  TheApp().previous = {win::Text(issuer), issuer_index, win::Text(template_name), template_index,
                       custom != 0};
  return custom;
}

// The host gives the height first, while LayoutPickerDialog takes the width first. Until
// AdoptDialog has stored the dialog, a failure drops the reference held here and returns null.
HWND CreateKestrelockDlg(int height, int width, HWND parent, int refresh) {
  const std::shared_ptr<TemplateDialog> dialog = MakeDialog(TheApp().redaction_mode);
  if (!dialog || !dialog->Create(parent) || !LayoutPickerDialog(dialog, width, height)) {
    return nullptr;
  }
  // Filled last, when the dialog has its size and CurrentDialog can already find it.
  dialog->Fill(refresh, parent);
  return dialog->window();
}

BOOL RMSPreTranslateMessage(MSG* message) {
  const std::shared_ptr<TemplateDialog> dialog = TheApp().CurrentDialog();
  return dialog && message && dialog->PreTranslateMessage(*message);
}

BOOL GetCurIssuerAndTemplate(wchar_t** issuer, int* issuer_index, wchar_t** template_name,
                             int* template_index, int* custom) {
  if (!issuer || !issuer_index || !template_name || !template_index || !custom) return FALSE;
  const std::shared_ptr<TemplateDialog> dialog = TheApp().CurrentDialog();
  if (!dialog) {
    ShowInternalError();
    return FALSE;
  }
  const win::ItemList issuers = dialog->Issuers();
  const win::ItemList templates = dialog->Templates();
  // An empty template list fails without a message, unlike a missing dialog or text.
  if (templates.Count() <= 0) return FALSE;

  HeapArray<wchar_t> issuer_copy = issuers.CopyTextAt(issuers.Selection());
  HeapArray<wchar_t> template_copy = templates.CopyTextAt(templates.Selection());
  // Both copies are checked before either is released to the host, so a failure leaves the out
  // parameters untouched and the copies still owned here.
  if (issuer_copy.empty() || template_copy.empty()) {
    ShowInternalError();
    return FALSE;
  }
  // The item data holds the index, offset by kFirstCustomItemData for custom templates: that
  // constant plus 2 gives custom 1 and index 2, while a plain 2 gives custom 0 and index 2.
  const int data = templates.SelectedData();
  *issuer = issuer_copy.Release();
  *issuer_index = issuers.SelectedData();
  *template_name = template_copy.Release();
  *custom = data >= kFirstCustomItemData;
  *template_index = *custom ? data - kFirstCustomItemData : data;
  return TRUE;
}

// Memory from this library's allocator must go back to it, not to the host's own free.
void ReleaseBuffer(void* buffer) { KV_Free(buffer); }
