#include "tests/support/rights/sandbox_win.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

void Redirect(HKEY root, const std::wstring& path) {
  HKEY key = nullptr;
  if (RegCreateKeyW(HKEY_CURRENT_USER, path.c_str(), &key) != ERROR_SUCCESS ||
      RegOverridePredefKey(root, key) != ERROR_SUCCESS) {
    std::abort();  // Going on would change the real registry.
  }
  RegCloseKey(key);
}

}  // namespace

Sandbox::Sandbox() {
  const std::wstring name = L"TindervaneTest" + std::to_wstring(GetCurrentProcessId());
  key_ = L"Software\\" + name;
  folder_ = std::filesystem::temp_directory_path() / name;
  RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  Redirect(HKEY_LOCAL_MACHINE, key_ + L"\\Machine");
  Redirect(HKEY_CURRENT_USER, key_ + L"\\User");
}

Sandbox::~Sandbox() {
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path Sandbox::Write(const std::filesystem::path& relative,
                                     std::string_view bytes) const {
  const std::filesystem::path path = folder_ / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

void Sandbox::InstallGermanFile(std::string_view xml) const {
  SetValue(HKEY_LOCAL_MACHINE, kEditorMachineKey, L"InstallPath", folder_);
  SetValue(HKEY_LOCAL_MACHINE, kEditorMachineKey, L"installLangid", L"49016");
  Write(LR"(lang\de-DE\Tindervanelang_de-DE.xml)", xml);
}

void SetValue(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& text) {
  RegSetKeyValueW(root, key, name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

void SetValue(HKEY root, const wchar_t* key, const wchar_t* name, int number) {
  RegSetKeyValueW(root, key, name, REG_DWORD, &number, sizeof number);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::filesystem::path BuiltFile(const wchar_t* name) {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  return std::filesystem::path(program).replace_filename(name);
}
