/*
 * Fills the issuer control and the template list for both dialogs and restores the user's previous
 * choice. Fill lists the issuers, selects one and then lists its templates; a later change of
 * issuer clears the list and runs the same template filling again. Each filling makes its own
 * protector, which is released when the function returns. Items carry the SDK's index as their
 * data, because sorting and skipped names make positions unreliable as indexes.
 */
#include "rights/plugin/template_dialog.h"

#include <optional>

#include "rights/plugin/app.h"
#include "rights/plugin/messages.h"
#include "rights/resources/ids.h"
#include "rights/win/text.h"

namespace {

bool CanListIssuers(const SdkTable& sdk) {
  return Bound(sdk.create_protector, sdk.release_protector, sdk.release_buffer,
               sdk.get_issuer_count, sdk.get_issuer, sdk.get_template_count);
}

// The entry points for custom templates are required even where only named ones will be listed.
bool CanListTemplates(const SdkTable& sdk) {
  return Bound(sdk.create_protector, sdk.release_protector, sdk.release_buffer,
               sdk.get_template_count, sdk.get_template_name, sdk.get_custom_count, sdk.load_custom,
               sdk.release_custom, sdk.get_identification_count, sdk.get_identification);
}

// Makes the protector, and has it fetch and count the issuers. Shows any failure.
std::optional<int> OpenIssuers(Protector& protector, HWND owner) {
  if (!CanListIssuers(Sdk())) {
    ShowInternalError();
    return std::nullopt;
  }
  int32_t count = 0;
  if (!SucceededOrShow(CreateProtector(protector), owner) ||
      !SucceededOrShow(Sdk().get_issuer_count(protector.get(), 0, nullptr, &count), owner)) {
    return std::nullopt;
  }
  return count;
}

// Counting is also how the SDK is made to load an issuer's templates, or to reload them.
RightsResult CountTemplates(const Protector& protector, const CKV_WideString& issuer,
                            int issuer_index, int refresh, int32_t& count) {
  return Sdk().get_template_count(protector.get(), 0, win::Chars(issuer), issuer_index, refresh,
                                  nullptr, &count);
}

// The name in the system's language, the last of several, or else the first name.
std::optional<CKV_WideString> CustomTemplateName(const CustomTemplate& custom) {
  const std::optional<int> count = CountIdentifications(custom);
  if (!count) return std::nullopt;
  // A template without identifications gets an empty name and is still listed. Only nullopt makes
  // Add skip it.
  if (*count <= 0) return CKV_WideString();
  // Going backwards makes the last match win: with the system's language at 1 and 2, the name at 2
  // is taken. Reaching 0 accepts that name whatever its language, and if it cannot be fetched the
  // template has no name.
  for (int i = *count - 1; i >= 0; --i) {
    const std::optional<Identification> identification = FetchIdentification(custom, i);
    if (identification && (i == 0 || identification->language == GetSystemDefaultLangID())) {
      return win::Text(identification->name.get());
    }
  }
  return std::nullopt;
}

// An empty previous name means that there is no earlier choice, so it must not match an item whose
// name is empty.
bool IsPrevious(const CKV_WideString& previous, const CKV_WideString& name) {
  return !previous.IsEmpty() && win::EqualsIgnoringCase(previous, name);
}

int PositionOfPreviousIssuer(const win::ItemList& issuers) {
  for (int position = 0, count = issuers.Count(); position < count; ++position) {
    if (IsPrevious(TheApp().previous.issuer, issuers.TextAt(position))) return position;
  }
  // Without a match the first issuer is selected.
  return 0;
}

// Adds templates to a list and watches for the previous choice. The Add functions show a failure
// that ends the filling, and then answer false.
class TemplateFiller {
 public:
  TemplateFiller(win::ItemList list, HWND owner) : list_(list), owner_(owner) {}

  bool AddNamed(const Protector& protector, const CKV_WideString& issuer, int issuer_index) {
    int32_t count = 0;
    if (!SucceededOrShow(CountTemplates(protector, issuer, issuer_index, 0, count), owner_)) {
      return false;
    }
    // Seeming to have none may only mean that the SDK has not loaded them yet. Its failure to
    // reload them goes unmentioned, but leaves no count.
    if (count == 0 && Failed(CountTemplates(protector, issuer, issuer_index, 1, count))) count = 0;
    for (int i = 0; i < count; ++i) {
      Add(FetchTemplateName(protector, i, issuer, issuer_index), i, /*custom=*/false);
    }
    return true;
  }

  bool AddCustom() {
    int32_t count = 0;
    if (!SucceededOrShow(Sdk().get_custom_count(0, &count), owner_)) return false;
    for (int i = 0; i < count; ++i) {
      CustomTemplate custom;
      if (!SucceededOrShow(LoadCustomTemplate(i, custom), owner_)) return false;
      // The offset keeps the two kinds apart: named template 2 has data 2, custom template 2 has
      // 10002. FindData in Preselect relies on this.
      Add(CustomTemplateName(custom), kFirstCustomItemData + i, /*custom=*/true);
    }
    return true;
  }

  // Only now are the positions of a sorted list final.
  void Preselect() { list_.Select(previous_data_ ? list_.FindData(*previous_data_) : 0); }

 private:
  void Add(const std::optional<CKV_WideString>& name, int data, bool custom) {
    if (!name) return;
    list_.Add(*name, data);
    const TemplateChoice& previous = TheApp().previous;
    // A named and a custom template may share a name, so the kind has to agree too. If several
    // items match, the last one added is preselected.
    if (custom == previous.custom && IsPrevious(previous.template_name, *name)) {
      previous_data_ = data;
    }
  }

  win::ItemList list_;
  HWND owner_;
  std::optional<int> previous_data_;
};

}  // namespace

// The order matters: the templates listed last are those of the issuer selected just before. If
// listing the issuers fails, the selected name is empty and no templates are listed.
void TemplateDialog::Fill(int refresh, HWND owner) {
  FillIssuerList(refresh, owner);
  Issuers().Select(PositionOfPreviousIssuer(Issuers()));
  FillSelectedIssuer(owner);
}

void TemplateDialog::FillIssuerList(int refresh, HWND owner) {
  Protector protector;
  const std::optional<int> count = OpenIssuers(protector, owner);
  if (!count) return;
  for (int i = 0; i < *count; ++i) {
    const std::optional<CKV_WideString> name = FetchIssuerName(protector, i);
    if (!name) continue;
    Issuers().Add(*name, i);
    int32_t unused = 0;
    // Makes the SDK load this issuer's templates now; the count is not needed. A failure is shown,
    // but the issuer stays in the list and the loop goes on.
    SucceededOrShow(CountTemplates(protector, *name, i, refresh, unused), owner);
  }
  Issuers().Select(0);
}

void TemplateDialog::SelectIssuer(int issuer_index, HWND owner) {
  Protector protector;
  if (!OpenIssuers(protector, owner)) return;
  if (const std::optional<CKV_WideString> name = FetchIssuerName(protector, issuer_index)) {
    int32_t unused = 0;
    SucceededOrShow(CountTemplates(protector, *name, issuer_index, 1, unused), owner);
  }
  // Looks the item up by its data, since in a sorted control the SDK's index need not be the
  // position.
  Issuers().Select(Issuers().FindData(issuer_index));
}

void TemplateDialog::FillSelectedIssuer(HWND owner) {
  const CKV_WideString issuer = Issuers().SelectedText();
  if (!issuer.IsEmpty()) FillTemplateList(issuer, Issuers().SelectedData(), owner);
}

void TemplateDialog::FillTemplateList(const CKV_WideString& issuer, int issuer_index, HWND owner) {
  if (!CanListIssuers(Sdk()) || !CanListTemplates(Sdk())) {
    ShowInternalError();
    return;
  }
  Protector protector;
  if (!SucceededOrShow(CreateProtector(protector), owner)) return;

  // Redaction protection offers named templates only, whatever the policy says.
  const bool named_only = IsForRedaction() || PolicyHidesCustomTemplates(TheApp().edition);
  TemplateFiller filler(Templates(), owner);
  // After a failure, which the filler has already shown, the items added so far stay but none is
  // preselected.
  if (filler.AddNamed(protector, issuer, issuer_index) && (named_only || filler.AddCustom())) {
    filler.Preselect();
  }
  // Runs after a failed filling too, so that the picker's scroll range fits whatever was added.
  OnTemplatesAdded();
}

void TemplateDialog::OnIssuerSelChange() {
  // Checked before ClearTemplates, so the old list stays as it was when the SDK cannot supply a
  // new one.
  if (!CanListTemplates(Sdk())) {
    MessageBoxW(window(), win::Chars(LoadMessage(IDS_INTERNAL_ERROR)), L"Tindervane",
                MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const win::ItemList issuers = Issuers();
  if (issuers.Selection() == win::ItemList::kNone) return;
  // FillTemplateList only appends, so without this the previous issuer's templates would remain.
  ClearTemplates();
  FillTemplateList(issuers.SelectedText(), issuers.SelectedData(), window());
}
