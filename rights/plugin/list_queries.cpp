// The exports that list issuers and templates without a dialog. The strings that they hand to the
// host are the SDK's own.
#include "rights/plugin/app.h"
#include "rights/plugin/messages.h"
#include "rights/tindervane.h"

namespace {

// Calls an entry point on the list protector, which the first query makes.
RightsResult Query(auto entry_point, auto... arguments) {
  Protector& protector = TheApp().list_protector;
  // A failed creation ends the query with its own result, before the entry point is called. A
  // later query tries again as long as the protector is still empty.
  if (!protector) {
    if (const RightsResult result = CreateProtector(protector); Failed(result)) return result;
  }
  return entry_point(protector.get(), arguments...);
}

bool QuerySilently(auto entry_point, auto... arguments) {
  // Query calls through both pointers unchecked, so they are tested first. The reason for a
  // failure is lost here; a caller that wants to show it uses Query itself, as GetIssuerCount
  // does.
  return Bound(Sdk().create_protector, entry_point) && !Failed(Query(entry_point, arguments...));
}

std::optional<Identification> IdentificationForSystem(const CustomTemplate& custom) {
  // An unknown count is taken as 0, which skips the search but still tries the first entry below.
  const int count = CountIdentifications(custom).value_or(0);
  for (int i = 0; i < count; ++i) {
    std::optional<Identification> identification = FetchIdentification(custom, i);
    // An entry that cannot be fetched is passed over. With a system language of 1031, the entries
    // 1033 and 1031 give the second, and 1033 and 1036 fall back to the first.
    if (identification && identification->language == GetSystemDefaultLangID()) {
      return identification;
    }
  }
  return FetchIdentification(custom, 0);
}

}  // namespace

bool GetIssuerCount(int silent, HWND owner, int* count) {
  // A missing entry point gives false without a message even when `silent` is 0; only a failed
  // query is shown.
  if (!count || !Bound(Sdk().create_protector, Sdk().get_issuer_count)) return false;
  const RightsResult result = Query(Sdk().get_issuer_count, silent, owner, count);
  return silent ? !Failed(result) : SucceededOrShow(result, owner);
}

bool GetIssuer(int index, void* reserved, wchar_t** name) {
  return name && QuerySilently(Sdk().get_issuer, index, reserved, name);
}

bool GetTemplateCount(int reserved_flag, const wchar_t* issuer, int issuer_index, int refresh,
                      void* reserved, int* count) {
  return count && QuerySilently(Sdk().get_template_count, reserved_flag, issuer, issuer_index,
                                refresh, reserved, count);
}

bool GetTemplateName(int index, const wchar_t* issuer, int issuer_index, void* reserved,
                     wchar_t** name) {
  return name &&
         QuerySilently(Sdk().get_template_name, index, issuer, issuer_index, reserved, name);
}

bool GetCustomTemplateCount(int* count) {
  if (!count) return false;
  // Hidden templates count as a successful 0, so the host sees an empty list and not an error.
  // GetCustomTemplateInfo refuses them instead.
  if (PolicyHidesCustomTemplates(TheApp().edition)) {
    *count = 0;
    return true;
  }
  return Bound(Sdk().get_custom_count) && !Failed(Sdk().get_custom_count(0, count));
}

bool GetCustomTemplateInfo(int index, int* language, wchar_t** name, wchar_t** description,
                           void* reserved) {
  const SdkTable& sdk = Sdk();
  // The release entry points are required as well, before anything is loaded that will need them.
  if (!language || !name || !description || PolicyHidesCustomTemplates(TheApp().edition) ||
      !Bound(sdk.load_custom, sdk.get_identification_count, sdk.get_identification,
             sdk.release_buffer, sdk.release_custom)) {
    return false;
  }
  CustomTemplate custom;
  if (Failed(LoadCustomTemplate(index, custom, reserved))) return false;
  std::optional<Identification> identification = IdentificationForSystem(custom);
  // The host's pointers are written only past this point. release() then gives up ownership of
  // both strings, which the host has to free.
  if (!identification) return false;
  *language = identification->language;
  *name = identification->name.release();
  *description = identification->description.release();
  return true;
}
