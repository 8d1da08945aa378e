// Owners of what the SDK hands out. A call that fails hands out nothing, whatever it wrote.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/strings/wide_string.h"
#include "rights/plugin/sdk_table.h"

struct SdkRelease {
  void operator()(SdkProtector* protector) const;
  void operator()(SdkTemplate* custom) const;
  void operator()(wchar_t* text) const;
};

using Protector = std::unique_ptr<SdkProtector, SdkRelease>;
using CustomTemplate = std::unique_ptr<SdkTemplate, SdkRelease>;
using SdkString = std::unique_ptr<wchar_t, SdkRelease>;

// A custom template's name and description in one language.
struct Identification {
  int32_t language = 0;
  SdkString name;
  SdkString description;
};

// The caller of any of these has made sure that the entry points are bound.

RightsResult CreateProtector(Protector& protector);
RightsResult LoadCustomTemplate(int index, CustomTemplate& custom, void* reserved = nullptr);

std::optional<CKV_WideString> FetchIssuerName(const Protector& protector, int index);
std::optional<CKV_WideString> FetchTemplateName(const Protector& protector, int index,
                                                const CKV_WideString& issuer, int issuer_index);

std::optional<int> CountIdentifications(const CustomTemplate& custom);
std::optional<Identification> FetchIdentification(const CustomTemplate& custom, int index);

bool HasWatermark(const CustomTemplate& custom);
