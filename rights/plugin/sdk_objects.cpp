/*
 * Wraps the SDK's calls so that the objects and strings they return through raw pointers are
 * released by owners. Creating and loading report a RightsResult, while the Fetch and Count
 * functions give nullopt on failure and show no message. The owners release through the same table
 * of entry points that the calls use.
 */
#include "rights/plugin/sdk_objects.h"

#include "rights/win/text.h"

namespace {

// The owner is touched only after a success. A success that delivers a null object becomes
// kUnknownError, so kOk guarantees callers an owner that is not empty.
template <typename Object>
RightsResult Adopt(RightsResult result, Object* object,
                   std::unique_ptr<Object, SdkRelease>& owner) {
  if (Failed(result)) return result;
  owner.reset(object);
  return owner ? RightsResult::kOk : RightsResult::kUnknownError;
}

// The temporary owner lives until the end of the full expression, so the buffer is released only
// after win::Text has read it.
CKV_WideString CopyAndRelease(wchar_t* text) { return win::Text(SdkString(text).get()); }

}  // namespace

void SdkRelease::operator()(SdkProtector* protector) const {
  // The list queries keep a protector without requiring this entry point.
  if (Bound(Sdk().release_protector)) Sdk().release_protector(protector);
}

// Called without a check, unlike release_protector, so whoever loads a custom template must have
// made sure that release_custom is bound. A unique_ptr does not call its deleter for null.
void SdkRelease::operator()(SdkTemplate* custom) const { Sdk().release_custom(custom); }

void SdkRelease::operator()(wchar_t* text) const { Sdk().release_buffer(text); }

RightsResult CreateProtector(Protector& protector) {
  SdkProtector* created = nullptr;
  const RightsResult result = Sdk().create_protector(&created);
  return Adopt(result, created, protector);
}

RightsResult LoadCustomTemplate(int index, CustomTemplate& custom, void* reserved) {
  SdkTemplate* loaded = nullptr;
  const RightsResult result = Sdk().load_custom(index, &loaded, reserved);
  return Adopt(result, loaded, custom);
}

std::optional<CKV_WideString> FetchIssuerName(const Protector& protector, int index) {
  wchar_t* name = nullptr;
  if (Failed(Sdk().get_issuer(protector.get(), index, nullptr, &name))) return std::nullopt;
  return CopyAndRelease(name);
}

std::optional<CKV_WideString> FetchTemplateName(const Protector& protector, int index,
                                                const CKV_WideString& issuer, int issuer_index) {
  wchar_t* name = nullptr;
  if (Failed(Sdk().get_template_name(protector.get(), index, win::Chars(issuer), issuer_index,
                                     nullptr, &name))) {
    return std::nullopt;
  }
  return CopyAndRelease(name);
}

std::optional<int> CountIdentifications(const CustomTemplate& custom) {
  int32_t count = 0;
  if (Failed(Sdk().get_identification_count(custom.get(), &count))) return std::nullopt;
  return count;
}

std::optional<Identification> FetchIdentification(const CustomTemplate& custom, int index) {
  int32_t language = 0;
  wchar_t* name = nullptr;
  wchar_t* description = nullptr;
  if (Failed(Sdk().get_identification(custom.get(), index, &language, &name, &description))) {
    return std::nullopt;
  }
  // Both strings get owners at once, so the description is released even when a caller reads only
  // the name.
  return Identification{language, SdkString(name), SdkString(description)};
}

// The SDK reports the lack of a watermark as a failure.
bool HasWatermark(const CustomTemplate& custom) {
  wchar_t* first = nullptr;
  wchar_t* second = nullptr;
  if (Failed(Sdk().get_watermark(custom.get(), &first, &second))) return false;
  // The watermark texts themselves are not needed; the array exists to release both buffers on
  // return.
  const SdkString released[] = {SdkString(first), SdkString(second)};
  return true;
}
