// The dialog of redaction protection: issuers in a combo box above the named templates, both
// sorted.
#pragma once

#include "rights/plugin/template_dialog.h"

class CRMSRedactionTemplatesDlg final : public TemplateDialog {
 public:
  CRMSRedactionTemplatesDlg();

  bool IsForRedaction() const override { return true; }
  win::ItemList Issuers() const override;
  win::ItemList Templates() const override;
  void Layout(int width, int height) override;

 private:
  bool OnInitDialog() override;
  void OnCommand(int control_id, int notification) override;
};
