// The dialog of ordinary protection: issuers on the left, named and custom templates on the right.
#pragma once

#include "rights/plugin/scrolling_list_box.h"
#include "rights/plugin/template_dialog.h"

class CRMSEncryptDlg final : public TemplateDialog {
 public:
  CRMSEncryptDlg();

  bool IsForRedaction() const override { return false; }
  win::ItemList Issuers() const override;
  win::ItemList Templates() const override { return TemplateBox(); }
  void Layout(int width, int height) override;

 private:
  CIHListBox TemplateBox() const;
  void LayoutPickerControls(int dx, int dy);

  void OnNcCreate() override;
  bool OnInitDialog() override;
  void OnCommand(int control_id, int notification) override;
  void OnRefresh();
  void ClearTemplates() override { TemplateBox().ResetContent(); }
  void OnTemplatesAdded() override { TemplateBox().UpdateHorizontalExtent(); }
};
