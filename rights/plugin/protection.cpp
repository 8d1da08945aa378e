// The exports that protect a file, and that tell beforehand what form the result will have.
#include "rights/plugin/app.h"
#include "rights/plugin/messages.h"
#include "rights/resources/ids.h"
#include "rights/tindervane.h"
#include "rights/win/text.h"

namespace {

// RMSEncrypt and IsEncryptToPPDF ask this before they call into the SDK, because an entry point
// that the DLL lacks is a null pointer.
bool CanProtect(const SdkTable& sdk) {
  return Bound(sdk.create_protector, sdk.release_protector, sdk.release_buffer, sdk.set_redaction,
               sdk.set_wrapper_path, sdk.set_strong_algorithm, sdk.set_version,
               sdk.set_dynamic_revoked, sdk.set_source, sdk.set_named_template,
               sdk.set_custom_template, sdk.get_custom_count, sdk.load_custom, sdk.release_custom,
               sdk.get_identification_count, sdk.get_identification, sdk.needs_web_service,
               sdk.protect);
}

// RMSEncrypt calls none of these, so a DLL without them can still protect files, while
// IsEncryptToPPDF then shows an error and answers 0.
bool CanCheckTemplates(const SdkTable& sdk) {
  return Bound(sdk.get_dynamic_revoked, sdk.check_named, sdk.check_custom, sdk.get_watermark);
}

// Runs the steps in order and gives the first failure.
RightsResult UntilFailure(auto... steps) {
  RightsResult result = RightsResult::kOk;
  // The fold over || stops at the first step that fails, so the later steps never run and result
  // keeps that failure's code.
  static_cast<void>((... || Failed(result = steps())));
  return result;
}

ProtectionVersion CurrentVersion() {
  return PolicyProtectionVersion(TheApp().edition, TheApp().redaction_mode);
}

RightsResult SetRedaction(SdkProtector* protector) {
  return UntilFailure(
      [&] { return Sdk().set_redaction(protector); },
      [&] { return Sdk().set_wrapper_path(protector, win::Chars(TheApp().wrapper_path)); });
}

RightsResult Prepare(Protector& protector, const wchar_t* source_path) {
  const auto version = static_cast<int32_t>(CurrentVersion());
  // Each step is a lambda so that protector.get() is read when the step runs, after
  // CreateProtector has filled the owner. Plain arguments would be evaluated beforehand and pass
  // null.
  return UntilFailure(
      [&] { return CreateProtector(protector); },
      [&] { return TheApp().redaction_mode ? SetRedaction(protector.get()) : RightsResult::kOk; },
      [&] { return Sdk().set_strong_algorithm(protector.get(), 1); },
      [&] { return Sdk().set_version(protector.get(), version); },
      [&] { return Sdk().set_source(protector.get(), source_path); });
}

// The custom templates may have changed since the user chose one by its index.
RightsResult FindCustomTemplateIdentification(const CustomTemplate& custom,
                                              const CKV_WideString& wanted) {
  // A count that cannot be fetched is taken as zero and so ends in kTemplateNotFound. A match in
  // one of the template's languages is enough, and an identification that cannot be fetched is
  // passed over.
  const int count = CountIdentifications(custom).value_or(0);
  for (int i = 0; i < count; ++i) {
    const std::optional<Identification> identification = FetchIdentification(custom, i);
    if (identification && win::EqualsIgnoringCase(win::Text(identification->name.get()), wanted)) {
      return RightsResult::kOk;
    }
  }
  return RightsResult::kTemplateNotFound;
}

RightsResult LoadChosenTemplate(int index, const wchar_t* name, CustomTemplate& custom) {
  int32_t count = 0;
  // With no custom templates the loader is not called at all. The name is compared last, on the
  // loaded template, so an index that now leads to another template fails instead of protecting
  // with the wrong one. In that case custom is filled all the same, and only the result tells of
  // the failure.
  return UntilFailure(
      [&] { return Sdk().get_custom_count(0, &count); },
      [&] { return count ? LoadCustomTemplate(index, custom) : RightsResult::kTemplateNotFound; },
      [&] { return FindCustomTemplateIdentification(custom, win::Text(name)); });
}

// The query is made for custom templates too, so its failure only means "not revocable".
bool MayBeRevocable(const wchar_t* issuer, const wchar_t* template_name) {
  Protector protector;
  // Without a protector the question cannot be put to the SDK, and answering true makes
  // IsEncryptToPPDF return 0.
  if (Failed(CreateProtector(protector))) return true;
  int32_t revocable = 0;
  Sdk().get_dynamic_revoked(protector.get(), issuer, template_name, &revocable);
  return revocable != 0;
}

bool CustomTemplateSuitsPpdf(int index) {
  int32_t count = 0;
  int32_t invalid = 0;
  CustomTemplate custom;
  // The calls run from left to right and stop at the first failure, so the checks get a template
  // that was really loaded. A nonzero invalid or a watermark rules PPDF out.
  return !Failed(Sdk().get_custom_count(0, &count)) && !Failed(LoadCustomTemplate(index, custom)) &&
         !Failed(Sdk().check_custom(custom.get(), &invalid)) && !invalid && !HasWatermark(custom);
}

bool NamedTemplateSuitsPpdf(const wchar_t* issuer, const wchar_t* name) {
  int32_t first_flag = 0;
  int32_t second_flag = 0;
  Protector protector;
  // Both flags have to stay zero. A failure of the SDK answers false as well, without a message.
  return !Failed(CreateProtector(protector)) &&
         !Failed(Sdk().check_named(protector.get(), issuer, name, &first_flag, &second_flag)) &&
         !first_flag && !second_flag;
}

}  // namespace

void SetProtectionMode(int mode) { TheApp().redaction_mode = mode != 0; }

void SetWrapperPath(const wchar_t* path) {
  // A null path leaves the earlier one in place. Prepare hands the path to the SDK only in
  // redaction mode.
  if (path) TheApp().wrapper_path = win::Text(path);
}

BOOL RMSEncrypt(const wchar_t* issuer, int issuer_index, const wchar_t* template_name,
                int template_index, int custom, const wchar_t* source_path, HWND owner) {
  const SdkTable& sdk = Sdk();
  if (!CanProtect(sdk)) {
    ShowInternalError(owner);
    return FALSE;
  }
  Protector protector;
  if (!SucceededOrShow(Prepare(protector, source_path), owner)) return FALSE;

  CustomTemplate loaded;  // The protector refers to it until the file is protected.
  // A custom template is only loaded and compared by name here, and reaches the protector in the
  // next step. A named one is set on the protector at once.
  RightsResult result = custom ? LoadChosenTemplate(template_index, template_name, loaded)
                               : sdk.set_named_template(protector.get(), issuer, issuer_index,
                                                        template_name, nullptr);
  if (custom && !Failed(result)) {
    result = sdk.set_custom_template(protector.get(), issuer, issuer_index, loaded.get(), nullptr);
  }
  // The user gets the same message whether the SDK refuses the template or it cannot be found.
  if (result == RightsResult::kTemplateRefused) result = RightsResult::kTemplateNotFound;
  if (!SucceededOrShow(result, owner)) return FALSE;

  int32_t needs_web_service = 0;
  if (!SucceededOrShow(sdk.needs_web_service(protector.get(), &needs_web_service), owner)) {
    return FALSE;
  }
  // The query itself succeeded, so SucceededOrShow has nothing to report. The reason needs its own
  // message before the file is left unprotected.
  if (needs_web_service) {
    ShowRightsMessageBox(LoadMessage(IDS_EXTENDED_POLICY), owner);
    return FALSE;
  }
  return SucceededOrShow(sdk.protect(protector.get(), nullptr, nullptr), owner);
}

int IsEncryptToPPDF(const wchar_t* issuer, const wchar_t* template_name, int template_index,
                    int custom) {
  // The answer 0 covers both "not PPDF" and "cannot tell", so a caller cannot tell them apart by
  // the result.
  if (!CanProtect(Sdk()) || !CanCheckTemplates(Sdk())) {
    ShowInternalError();
    return 0;
  }
  // Only version 2 writes PPDF, and redaction protection never uses it.
  if (MayBeRevocable(issuer, template_name) || CurrentVersion() != ProtectionVersion::kV2) return 0;
  return custom ? CustomTemplateSuitsPpdf(template_index)
                : NamedTemplateSuitsPpdf(issuer, template_name);
}
