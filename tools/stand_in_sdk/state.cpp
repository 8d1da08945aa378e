// The stand-in's first state, which is what the demo shows.
#include <cstring>

#include "tools/stand_in_sdk/stand_in_sdk.h"

namespace stand_in {
namespace {

// An address in this DLL, by its offset from the start of the image.
template <typename T>
T* InImage(DWORD offset) {
  MEMORY_BASIC_INFORMATION image = {};
  VirtualQuery(kRecordSuffix, &image, sizeof image);
  return reinterpret_cast<T*>(static_cast<char*>(image.AllocationBase) + offset);
}

void RemoveEntryPoint(const char* name) {
  const auto* headers = InImage<IMAGE_NT_HEADERS>(InImage<IMAGE_DOS_HEADER>(0)->e_lfanew);
  const auto* exports = InImage<IMAGE_EXPORT_DIRECTORY>(
      headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    if (std::strcmp(InImage<char>(InImage<DWORD>(exports->AddressOfNames)[i]), name) != 0) continue;
    const WORD ordinal = InImage<WORD>(exports->AddressOfNameOrdinals)[i];
    DWORD& address = InImage<DWORD>(exports->AddressOfFunctions)[ordinal];
    DWORD protection = 0;
    VirtualProtect(&address, sizeof address, PAGE_READWRITE, &protection);
    address = 0;
    VirtualProtect(&address, sizeof address, protection, &protection);
  }
}

State FirstState() {
  State state;
  state.issuers = {
      {L"Head Office",
       {{L"Confidential"},
        {L"Confidential - View Only"},
        {L"All Employees"},
        {.name = L"Board Papers (extended policy)", .needs_web_service = true}}},
      {L"Research Lab", {{L"Unpublished Results"}, {.name = L"Patent Drafts", .revocable = true}}},
      {L"Legal", {{L"Privileged"}, {L"Contracts"}}},
  };
  state.custom_templates = {
      {{{kEnglish, L"Do Not Print", L"Recipients may read, but not print."},
        {kGerman, L"Nicht drucken", L"Empfänger dürfen lesen, aber nicht drucken."}}},
      {.identifications = {{kEnglish, L"Review Copy", L"Every page bears a watermark."},
                           {kGerman, L"Prüfexemplar", L"Jede Seite trägt ein Wasserzeichen."}},
       .watermarked = true},
  };
  state.remove_entry_point = RemoveEntryPoint;
  return state;
}

}  // namespace
}  // namespace stand_in

extern "C" __declspec(dllexport) stand_in::State* StandIn_GetState() {
  static stand_in::State state = stand_in::FirstState();
  return &state;
}
