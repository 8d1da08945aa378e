/*
 * Supplies the redaction dialog's own controls to the shared filling code in TemplateDialog,
 * scales them with the window, and passes a change of issuer on to OnIssuerSelChange.
 */
#include "rights/plugin/redaction_dialog.h"

#include <algorithm>

#include "rights/lang/dialog_font.h"
#include "rights/lang/dialog_translation.h"
#include "rights/resources/ids.h"
#include "rights/win/window.h"

CRMSRedactionTemplatesDlg::CRMSRedactionTemplatesDlg() : TemplateDialog(IDD_REDACTION) {}

win::ItemList CRMSRedactionTemplatesDlg::Issuers() const {
  return win::ComboBox(Control(IDC_REDACTION_ISSUERS));
}

win::ItemList CRMSRedactionTemplatesDlg::Templates() const {
  return win::ListBox(Control(IDC_REDACTION_TEMPLATES));
}

// The controls grow with the dialog, but stay where they are.
void CRMSRedactionTemplatesDlg::Layout(int width, int height) {
  // The old size has to be read before the window is resized, or both ratios would come out as 1.
  // From 400 to 600 pixels wide the ratio is 1.5, so a control 100 wide becomes about 150. The
  // lower bound of 1 prevents a division by zero.
  const win::Bounds old = win::BoundsOnScreen(window());
  const double horizontal = static_cast<double>(width) / std::max(old.width, 1);
  const double vertical = static_cast<double>(height) / std::max(old.height, 1);
  win::Resize(window(), width, height);
  win::ForEachChild(window(), [&](HWND control) {
    win::Resize(control, win::ScalePixels(win::BoundsOnScreen(control).width, horizontal),
                win::ScaledHeight(control, vertical));
  });
}

bool CRMSRedactionTemplatesDlg::OnInitDialog() {
  LangTranslateDialog("Tindervane", window(), MAKEINTRESOURCEW(IDD_REDACTION), /*scale=*/true);
  LangApplyDialogFont(window());
  return true;
}

void CRMSRedactionTemplatesDlg::OnCommand(int control_id, int notification) {
  // Other controls and notifications are ignored here.
  if (control_id == IDC_REDACTION_ISSUERS && notification == CBN_SELCHANGE) OnIssuerSelChange();
}
