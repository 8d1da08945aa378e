// The SDK's 29 entry points, answered from the state.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/stand_in_sdk/bookkeeping.h"

namespace stand_in {
namespace {

using Text = const wchar_t*;

constexpr Result kOk = 0;
constexpr Result kInvalidPath = 0x80050219;
constexpr Result kTemplateNotFound = 0x8005021B;
constexpr Result kNoTemplateName = 0x8005021C;
constexpr Result kCannotOpenFile = 0x80050220;
constexpr Result kCannotAccessFile = 0x80050225;
constexpr Result kBadArgument = 0x8005023D;
constexpr Result kAlreadyInitialized = 0x800704DF;

struct Protector {
  std::wstring source, issuer, template_name, wrapper;
  int32_t version = 0;
  bool strong = false;
  bool redaction = false;
  bool needs_web_service = false;
};

Ledger<Protector> protectors(&State::protectors);
Ledger<CustomTemplate> templates(&State::templates);
Ledger<std::wstring> strings(&State::strings);
bool initialized = false;

// Records the call. Gives its planned failure, or the refusal of an unknown handle.
Result Enter(const char* name, Protector* handle, std::initializer_list<Argument> arguments = {}) {
  const Result planned = Record(name, arguments);
  return protectors.Holds(handle) ? planned : kBadArgument;
}

Result Enter(const char* name, CustomTemplate* handle,
             std::initializer_list<Argument> arguments = {}) {
  const Result planned = Record(name, arguments);
  return templates.Holds(handle) ? planned : kBadArgument;
}

wchar_t* HandOut(const std::wstring& text) {
  auto copy = std::make_unique<std::wstring>(text);
  wchar_t* chars = copy->data();
  strings.HandOut(std::move(copy), chars);
  return chars;
}

template <typename T>
T* At(std::vector<T>& items, int32_t index) {
  return index >= 0 && index < std::ssize(items) ? &items[index] : nullptr;
}

template <typename T>
T* Named(std::vector<T>& items, Text name) {
  if (!name) return nullptr;
  const auto found = std::ranges::find(items, std::wstring_view(name), &T::name);
  return found == items.end() ? nullptr : &*found;
}

// Null unless the name and the index agree.
Issuer* FindIssuer(Text name, int32_t index) {
  Issuer* issuer = At(state().issuers, index);
  return issuer && name && issuer->name == name ? issuer : nullptr;
}

NamedTemplate* FindTemplate(Issuer* issuer, Text name) {
  return issuer ? Named(issuer->templates, name) : nullptr;
}

Result Initialize() { return std::exchange(initialized, true) ? kAlreadyInitialized : kOk; }

bool WriteRecord(const Protector& protector) {
  std::ofstream record(std::filesystem::path(protector.source + kRecordSuffix), std::ios::binary);
  record << "Written by the stand-in SDK. NOTHING WAS ENCRYPTED; the source is unchanged.\n"
         << "source: " << Utf8(protector.source) << "\n"
         << "issuer: " << Utf8(protector.issuer) << "\n"
         << "template: " << Utf8(protector.template_name) << "\n"
         << "version: " << protector.version << "\n"
         << "algorithm: " << (protector.strong ? "strong" : "ordinary") << "\n";
  if (protector.redaction) record << "redaction wrapper: " << Utf8(protector.wrapper) << "\n";
  return record.flush().good();
}

}  // namespace

#define ENTRY_POINT extern "C" __declspec(dllexport) Result

ENTRY_POINT KVRMS_Initialize(int32_t mode) {
  if (const Result failure = Record(__func__, {mode})) return failure;
  return Initialize();
}

ENTRY_POINT KVRMS_InitializeADAL(Text client_id, Text redirect_uri) {
  if (const Result failure = Record(__func__, {client_id, redirect_uri})) return failure;
  return Initialize();
}

ENTRY_POINT KVRMS_GetErrorMessage(Result code, int32_t, wchar_t* buffer, int32_t* length) {
  if (const Result failure = PlannedFailure(__func__)) return failure;
  const std::wstring& text = state().error_texts[code];
  *length = static_cast<int32_t>(buffer ? text.copy(buffer, *length) : text.size());
  return kOk;
}

ENTRY_POINT KVRMS_ReleaseBuffer(wchar_t* buffer) {
  return strings.Release(buffer) ? PlannedFailure(__func__) : kBadArgument;
}

// Protectors: listing

ENTRY_POINT KVRMSProtector_Create(Protector** created) {
  Spoil(created);
  if (const Result failure = Record(__func__)) return failure;
  *created = protectors.HandOut({});
  return kOk;
}

ENTRY_POINT KVRMSProtector_Release(Protector* protector) {
  const Result planned = Record(__func__);
  return protectors.Release(protector) ? planned : kBadArgument;
}

ENTRY_POINT KVRMSProtector_GetIssuerCountII(Protector* protector, int32_t silent, HWND owner,
                                            int32_t* count) {
  SpoilCount(count);
  if (const Result failure = Enter(__func__, protector, {silent, owner})) return failure;
  *count = static_cast<int32_t>(state().issuers.size());
  return kOk;
}

ENTRY_POINT KVRMSProtector_GetIssuerII(Protector* protector, int32_t index, void* reserved,
                                       wchar_t** name) {
  Spoil(name);
  if (const Result failure = Enter(__func__, protector, {index, reserved})) return failure;
  const Issuer* issuer = At(state().issuers, index);
  if (!issuer) return kBadArgument;
  *name = HandOut(issuer->name);
  return kOk;
}

ENTRY_POINT KVRMSProtector_GetTemplateCountII(Protector* protector, int32_t reserved_flag,
                                              Text issuer_name, int32_t issuer_index,
                                              int32_t refresh, void* reserved, int32_t* count) {
  SpoilCount(count);
  if (const Result failure = Enter(__func__, protector,
                                   {reserved_flag, issuer_name, issuer_index, refresh, reserved})) {
    return failure;
  }
  Issuer* issuer = FindIssuer(issuer_name, issuer_index);
  if (!issuer) return kBadArgument;
  if (refresh) issuer->stale = false;
  *count = issuer->stale ? 0 : static_cast<int32_t>(issuer->templates.size());
  return kOk;
}

ENTRY_POINT KVRMSProtector_GetTemplateNameIII(Protector* protector, int32_t index, Text issuer_name,
                                              int32_t issuer_index, void* reserved,
                                              wchar_t** name) {
  Spoil(name);
  if (const Result failure =
          Enter(__func__, protector, {index, issuer_name, issuer_index, reserved})) {
    return failure;
  }
  Issuer* issuer = FindIssuer(issuer_name, issuer_index);
  const NamedTemplate* found = issuer ? At(issuer->templates, index) : nullptr;
  if (!found) return kTemplateNotFound;
  *name = HandOut(found->name);
  return kOk;
}

ENTRY_POINT KVRMSProtector_GetDynamicRevoked(Protector* protector, Text issuer, Text name,
                                             int32_t* revocable) {
  if (const Result failure = Enter(__func__, protector, {issuer, name})) return failure;
  const NamedTemplate* found = FindTemplate(Named(state().issuers, issuer), name);
  if (!found) return kTemplateNotFound;
  *revocable = found->revocable;
  return kOk;
}

ENTRY_POINT KVRMSProtector_CheckTemplate(Protector* protector, Text issuer, Text name,
                                         int32_t* first_flag, int32_t* second_flag) {
  if (const Result failure = Enter(__func__, protector, {issuer, name})) return failure;
  const NamedTemplate* found = FindTemplate(Named(state().issuers, issuer), name);
  if (!found) return kTemplateNotFound;
  *first_flag = found->check_flags[0];
  *second_flag = found->check_flags[1];
  return kOk;
}

// Protectors: protecting

ENTRY_POINT KVRMSProtector_SetHighStrengthAlgorithm(Protector* protector, int32_t on) {
  if (const Result failure = Enter(__func__, protector, {on})) return failure;
  protector->strong = on;
  return kOk;
}

ENTRY_POINT KVRMSProtector_SetMicrosoftIRMVersion(Protector* protector, int32_t version) {
  if (const Result failure = Enter(__func__, protector, {version})) return failure;
  protector->version = version;
  return kOk;
}

ENTRY_POINT KVRMSProtector_SetRedactionProtection(Protector* protector) {
  if (const Result failure = Enter(__func__, protector)) return failure;
  protector->redaction = true;
  return kOk;
}

ENTRY_POINT KVRMSProtector_SetWrapperPath(Protector* protector, Text path) {
  if (const Result failure = Enter(__func__, protector, {path})) return failure;
  if (!path) return kBadArgument;
  protector->wrapper = path;
  return kOk;
}

ENTRY_POINT KVRMSProtector_SetDynamicRevoked(Protector* protector) {
  return Enter(__func__, protector);
}

ENTRY_POINT KVRMSProtector_SetSource(Protector* protector, Text path) {
  if (const Result failure = Enter(__func__, protector, {path})) return failure;
  if (!path || !*path) return kInvalidPath;
  if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return kCannotOpenFile;
  protector->source = path;
  return kOk;
}

ENTRY_POINT KVRMSProtector_SetTemplateIII(Protector* protector, Text issuer, int32_t issuer_index,
                                          Text name, void* reserved) {
  if (const Result failure = Enter(__func__, protector, {issuer, issuer_index, name, reserved})) {
    return failure;
  }
  const NamedTemplate* found = FindTemplate(FindIssuer(issuer, issuer_index), name);
  if (!found) return kTemplateNotFound;
  protector->issuer = issuer;
  protector->template_name = name;
  protector->needs_web_service = found->needs_web_service;
  return kOk;
}

ENTRY_POINT KVRMSProtector_SetTemplateIIII(Protector* protector, Text issuer, int32_t issuer_index,
                                           CustomTemplate* custom, void* reserved) {
  if (const Result failure = Enter(__func__, protector, {issuer, issuer_index, reserved})) {
    return failure;
  }
  if (!templates.Holds(custom) || !FindIssuer(issuer, issuer_index)) return kBadArgument;
  if (custom->identifications.empty()) return kNoTemplateName;
  protector->issuer = issuer;
  protector->template_name = custom->identifications.front().name;
  return kOk;
}

ENTRY_POINT KVRMSProtector_IfTemplateNeedWebService(Protector* protector, int32_t* needed) {
  if (const Result failure = Enter(__func__, protector)) return failure;
  *needed = protector->needs_web_service;
  return kOk;
}

ENTRY_POINT KVRMSProtector_Protect(Protector* protector, void* reserved, void* also_reserved) {
  if (const Result failure = Enter(__func__, protector, {reserved, also_reserved})) return failure;
  if (protector->source.empty()) return kInvalidPath;
  if (protector->template_name.empty()) return kNoTemplateName;
  return WriteRecord(*protector) ? kOk : kCannotAccessFile;
}

// Custom templates

ENTRY_POINT KVRMSCusTemplate_GetCount(int32_t reserved, int32_t* count) {
  SpoilCount(count);
  if (const Result failure = Record(__func__, {reserved})) return failure;
  *count = static_cast<int32_t>(state().custom_templates.size());
  return kOk;
}

ENTRY_POINT KVRMSCusTemplate_Load(int32_t index, CustomTemplate** loaded, void* reserved) {
  Spoil(loaded);
  if (const Result failure = Record(__func__, {index, reserved})) return failure;
  const CustomTemplate* found = At(state().custom_templates, index);
  if (!found) return kTemplateNotFound;
  *loaded = templates.HandOut(*found);
  return kOk;
}

ENTRY_POINT KVRMSCusTemplate_Release(CustomTemplate* custom) {
  const Result planned = Record(__func__);
  return templates.Release(custom) ? planned : kBadArgument;
}

ENTRY_POINT KVRMSCusTemplate_GetIdentificationCount(CustomTemplate* custom, int32_t* count) {
  SpoilCount(count);
  if (const Result failure = Enter(__func__, custom)) return failure;
  *count = static_cast<int32_t>(custom->identifications.size());
  return kOk;
}

ENTRY_POINT KVRMSCusTemplate_GetIdentification(CustomTemplate* custom, int32_t index,
                                               int32_t* language, wchar_t** name,
                                               wchar_t** description) {
  Spoil(name, description);
  if (const Result failure = Enter(__func__, custom, {index})) return failure;
  const Identification* found = At(custom->identifications, index);
  if (!found) return kBadArgument;
  *language = found->language;
  *name = HandOut(found->name);
  *description = HandOut(found->description);
  return kOk;
}

ENTRY_POINT KVRMSCusTemplate_CheckTemplate(CustomTemplate* custom, int32_t* invalid) {
  if (const Result failure = Enter(__func__, custom)) return failure;
  *invalid = custom->invalid;
  return kOk;
}

ENTRY_POINT KVRMSCusTemplate_GetWatermark(CustomTemplate* custom, wchar_t** first,
                                          wchar_t** second) {
  Spoil(first, second);
  if (const Result failure = Enter(__func__, custom)) return failure;
  if (!custom->watermarked) return kBadArgument;
  *first = HandOut(L"Review copy");
  *second = HandOut(L"Do not pass on");
  return kOk;
}

}  // namespace stand_in
