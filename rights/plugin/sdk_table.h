// The entry points of the rights-management SDK, a DLL that is bound by name.
#pragma once

#include <windows.h>

#include <cstdint>

#include "rights/plugin/rights_result.h"

// The SDK's opaque objects.
struct SdkProtector;
struct SdkTemplate;

// An entry point that the DLL lacks is null, and so are all of them without a DLL.
class SdkTable {
  using Text = const wchar_t*;
  using Reserved = void*;

  // Becomes whichever function pointer it initialises.
  struct Address {
    // Function is deduced from the member being initialised, so the entries below need no cast of
    // their own. Nothing checks the declared signature against the DLL's, so a wrong parameter
    // list compiles and fails only when called.
    template <typename Function>
    operator Function*() const {
      return reinterpret_cast<Function*>(value);
    }
    void* value;
  };

  // GetProcAddress gives null for a name that the DLL does not export, and that null is what Bound
  // looks for.
  Address Find(const char* name) const {
    return {module_ ? reinterpret_cast<void*>(GetProcAddress(module_, name)) : nullptr};
  }

  // Has to stay declared before the entry points. Members are initialised in the order of their
  // declaration, and each Find below reads module_.
  HMODULE module_;

 public:
  // The table neither loads nor frees the module, so its pointers are good only while the DLL
  // stays loaded. The default argument gives a table of nulls.
  explicit SdkTable(HMODULE module = nullptr) : module_(module) {}

  RightsResult (*get_error_message)(RightsResult code, int32_t language, wchar_t* text,
                                    int32_t* length) = Find("KVRMS_GetErrorMessage");
  RightsResult (*initialize)(int32_t mode) = Find("KVRMS_Initialize");
  RightsResult (*initialize_with_sign_in)(Text client_id,
                                          Text redirect_uri) = Find("KVRMS_InitializeADAL");
  RightsResult (*create_protector)(SdkProtector** created) = Find("KVRMSProtector_Create");
  // Listing issuers calls this right after creating the protector, with 0 for silent and a null
  // owner.
  RightsResult (*get_issuer_count)(SdkProtector*, int32_t silent, HWND owner,
                                   int32_t* count) = Find("KVRMSProtector_GetIssuerCountII");
  RightsResult (*get_issuer)(SdkProtector*, int32_t index, Reserved,
                             wchar_t** name) = Find("KVRMSProtector_GetIssuerII");
  // A refresh of 1 asks the SDK to reload the issuer's templates, and 0 accepts what it has. The
  // issuer is given by both name and index.
  RightsResult (*get_template_count)(SdkProtector*, int32_t reserved, Text issuer,
                                     int32_t issuer_index, int32_t refresh, Reserved,
                                     int32_t* count) = Find("KVRMSProtector_GetTemplateCountII");
  RightsResult (*get_template_name)(SdkProtector*, int32_t index, Text issuer, int32_t issuer_index,
                                    Reserved,
                                    wchar_t** name) = Find("KVRMSProtector_GetTemplateNameIII");
  // Frees the strings that the SDK returns through wchar_t** parameters. SdkString calls it.
  RightsResult (*release_buffer)(wchar_t*) = Find("KVRMS_ReleaseBuffer");
  RightsResult (*get_custom_count)(int32_t reserved,
                                   int32_t* count) = Find("KVRMSCusTemplate_GetCount");
  // The index counts from 0 up to the number from get_custom_count, without the offset that the
  // dialogs add to an item's data.
  RightsResult (*load_custom)(int32_t index, SdkTemplate** loaded,
                              Reserved) = Find("KVRMSCusTemplate_Load");
  RightsResult (*get_identification_count)(SdkTemplate*, int32_t* count) =
      Find("KVRMSCusTemplate_GetIdentificationCount");
  // Each index is one language of the template. Both strings belong to the caller afterwards.
  RightsResult (*get_identification)(SdkTemplate*, int32_t index, int32_t* language, wchar_t** name,
                                     wchar_t** description) =
      Find("KVRMSCusTemplate_GetIdentification");
  // The result tells whether the check could be made, and invalid tells what it found; both have
  // to be looked at.
  RightsResult (*check_custom)(SdkTemplate*,
                               int32_t* invalid) = Find("KVRMSCusTemplate_CheckTemplate");
  RightsResult (*get_watermark)(SdkTemplate*, wchar_t** first,
                                wchar_t** second) = Find("KVRMSCusTemplate_GetWatermark");
  RightsResult (*release_custom)(SdkTemplate*) = Find("KVRMSCusTemplate_Release");
  RightsResult (*release_protector)(SdkProtector*) = Find("KVRMSProtector_Release");
  RightsResult (*set_strong_algorithm)(SdkProtector*, int32_t on) =
      Find("KVRMSProtector_SetHighStrengthAlgorithm");
  RightsResult (*set_source)(SdkProtector*, Text path) = Find("KVRMSProtector_SetSource");
  // Protecting requires it to be there, though it is never called.
  RightsResult (*set_dynamic_revoked)() = Find("KVRMSProtector_SetDynamicRevoked");
  RightsResult (*get_dynamic_revoked)(SdkProtector*, Text issuer, Text name,
                                      int32_t* revoked) = Find("KVRMSProtector_GetDynamicRevoked");
  // Takes the number of a ProtectionVersion, not the number found in the policy.
  RightsResult (*set_version)(SdkProtector*,
                              int32_t version) = Find("KVRMSProtector_SetMicrosoftIRMVersion");
  // Takes the template as a loaded object, which has to outlive the call to protect, whereas
  // set_named_template takes only its name.
  RightsResult (*set_custom_template)(SdkProtector*, Text issuer, int32_t issuer_index,
                                      SdkTemplate*,
                                      Reserved) = Find("KVRMSProtector_SetTemplateIIII");
  RightsResult (*set_named_template)(SdkProtector*, Text issuer, int32_t issuer_index, Text name,
                                     Reserved) = Find("KVRMSProtector_SetTemplateIII");
  RightsResult (*protect)(SdkProtector*, Reserved, Reserved) = Find("KVRMSProtector_Protect");
  // A nonzero answer makes RMSEncrypt stop before protect, even though the call succeeded.
  RightsResult (*needs_web_service)(SdkProtector*, int32_t* needed) =
      Find("KVRMSProtector_IfTemplateNeedWebService");
  RightsResult (*check_named)(SdkProtector*, Text issuer, Text name, int32_t* first_flag,
                              int32_t* second_flag) = Find("KVRMSProtector_CheckTemplate");
  RightsResult (*set_redaction)(SdkProtector*) = Find("KVRMSProtector_SetRedactionProtection");
  // Called directly after set_redaction, and only in redaction mode.
  RightsResult (*set_wrapper_path)(SdkProtector*,
                                   Text path) = Find("KVRMSProtector_SetWrapperPath");
};

// The table that BindRightsSdk fills.
const SdkTable& Sdk();

// Whether every one of the given entry points is there.
bool Bound(auto... entry_points) { return (... && entry_points); }
