// What the picker and the redaction-template dialog share: a control of issuers and a list of the
// selected issuer's templates.
#pragma once

#include "rights/win/dialog.h"
#include "rights/win/item_list.h"

// An item's data is the SDK's index of its issuer or template, whatever its position. Custom
// templates count from here.
inline constexpr int kFirstCustomItemData = 10000;

class TemplateDialog : public win::Dialog {
 public:
  virtual bool IsForRedaction() const = 0;
  virtual win::ItemList Issuers() const = 0;
  virtual win::ItemList Templates() const = 0;
  virtual void Layout(int width, int height) = 0;

  // Fills a new dialog and preselects the previous choice. `owner` owns the messages of failures.
  void Fill(int refresh, HWND owner);

 protected:
  using Dialog::Dialog;

  void FillIssuerList(int refresh, HWND owner);
  // Has the SDK reload the issuer's templates, and selects it.
  void SelectIssuer(int issuer_index, HWND owner);
  // Lists the templates of the selected issuer, unless it has no name.
  void FillSelectedIssuer(HWND owner);
  void OnIssuerSelChange();

  virtual void ClearTemplates() { Templates().ResetContent(); }
  virtual void OnTemplatesAdded() {}

 private:
  void FillTemplateList(const CKV_WideString& issuer, int issuer_index, HWND owner);
};
