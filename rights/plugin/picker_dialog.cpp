/*
 * Runs the dialog in which a user picks an issuer from one list and a template from the other.
 * Layout turns a requested size into a difference from the current one and moves the controls by
 * it, so it depends on where they stand at that moment. Commands from the issuer list and the
 * refresh button lead to the filling functions of the base class, which work on the lists that
 * this class supplies.
 */
#include "rights/plugin/picker_dialog.h"

#include <algorithm>

#include "rights/lang/dialog_font.h"
#include "rights/lang/dialog_translation.h"
#include "rights/resources/ids.h"
#include "rights/win/window.h"

namespace {

constexpr int kMinWidth = 250;
constexpr int kMinHeight = 100;
constexpr int kIssuerListInset = 5;

// `by` holds changes to the control's place and size, not a new place. Redrawing is left out while
// controls move one after another.
void Shift(HWND control, const win::Bounds& by) {
  const win::Bounds old = win::BoundsInParent(control);
  win::Place(control, {old.x + by.x, old.y + by.y, old.width + by.width, old.height + by.height},
             SWP_NOREDRAW);
}

}  // namespace

CRMSEncryptDlg::CRMSEncryptDlg() : TemplateDialog(IDD_PICKER) {}

win::ItemList CRMSEncryptDlg::Issuers() const { return win::ListBox(Control(IDC_PICKER_ISSUERS)); }

CIHListBox CRMSEncryptDlg::TemplateBox() const { return CIHListBox(Control(IDC_PICKER_TEMPLATES)); }

void CRMSEncryptDlg::Layout(int width, int height) {
  width = std::max(width, kMinWidth);
  height = std::max(height, kMinHeight);
  // Measured before the resize; afterwards the difference would be 0 and the controls would stay
  // put.
  const win::Bounds old = win::BoundsOnScreen(window());
  LayoutPickerControls(width - old.width, height - old.height);
  win::Resize(window(), width, height, SWP_NOREDRAW);
}

// The two lists share the dialog's growth in width equally.
void CRMSEncryptDlg::LayoutPickerControls(int dx, int dy) {
  // Growing from 400 to 500 gives dx 100: both lists widen by 50, the templates and their label
  // move right by 50, and the refresh button by 100. An odd pixel is left over at the right.
  const int half = dx / 2;
  Shift(Control(IDC_PICKER_ISSUERS), {.width = half, .height = dy - kIssuerListInset});
  Shift(Control(IDC_PICKER_TEMPLATES), {.x = half, .width = half, .height = dy});
  Shift(Control(IDC_PICKER_TEMPLATES_LABEL), {.x = half});
  Shift(Control(IDC_PICKER_REFRESH), {.x = dx});
}

// The window between the host's main window and the dialog may not pass the direction on.
void CRMSEncryptDlg::OnNcCreate() {
  if (!win::IsRightToLeft(MainWindow())) return;
  const LONG_PTR style = GetWindowLongPtrW(window(), GWL_EXSTYLE);
  // Added to the styles already set. Child windows inherit the direction when they are created, so
  // it has to be there before the controls.
  SetWindowLongPtrW(window(), GWL_EXSTYLE, style | WS_EX_LAYOUTRTL);
}

bool CRMSEncryptDlg::OnInitDialog() {
  LangTranslateDialog({}, window(), MAKEINTRESOURCEW(IDD_PICKER), /*scale=*/true);
  LangApplyDialogFont(window());
  // Hidden but not destroyed: Layout keeps moving it, so it is in place if it is shown again.
  ShowWindow(Control(IDC_PICKER_REFRESH), SW_HIDE);
  return true;
}

void CRMSEncryptDlg::OnCommand(int control_id, int notification) {
  // The notification is compared too, since a list box also reports events such as double clicks.
  if (control_id == IDC_PICKER_ISSUERS && notification == LBN_SELCHANGE) OnIssuerSelChange();
  if (control_id == IDC_PICKER_REFRESH && notification == BN_CLICKED) OnRefresh();
}

// Reached only where the host has shown the button again.
void CRMSEncryptDlg::OnRefresh() {
  // Emptied first, so that no old template stays on show while the lists are filled again.
  ClearTemplates();
  win::ItemList issuers = Issuers();
  // Without a selection the issuers themselves are listed afresh; with one, the issuer list is
  // kept and only that issuer's templates are filled again.
  if (issuers.Selection() == win::ItemList::kNone) {
    issuers.ResetContent();
    FillIssuerList(/*refresh=*/1, window());
  } else {
    // Takes the issuer's item data, not its position in the list.
    SelectIssuer(issuers.SelectedData(), window());
    FillSelectedIssuer(window());
  }
}
