// Keeps a test away from the machine's registry and folders.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

// The keys below are spelled out here, apart from the library's own constants.
inline constexpr wchar_t kEditorPolicyKey[] =
    LR"(Software\Policies\Quarn\Tarnwrite\RMS\Preferences)";
inline constexpr wchar_t kReaderPolicyKey[] = LR"(Software\Policies\Quarn\Reader\RMS\Preferences)";
inline constexpr wchar_t kEditorMachineKey[] = LR"(SOFTWARE\Wow6432Node\Quarn Software\Sorrelgate)";
inline constexpr wchar_t kEditorUserKey[] =
    LR"(SOFTWARE\Quarn Software\Sorrelgate 12.0\Preferences\Languages)";

// While it lives, this process sees an empty HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, and has a
// folder of its own.
class Sandbox {
 public:
  Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;
  ~Sandbox();

  const std::filesystem::path& folder() const { return folder_; }

  // Makes the folders on the way, and gives the full path.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;

  // Makes the folder the install folder of a German editor, with this language file for the
  // library.
  void InstallGermanFile(std::string_view xml) const;

 private:
  std::wstring key_;
  std::filesystem::path folder_;
};

// Makes a folder the current one while it lives.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder) {
    std::filesystem::current_path(folder);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;
  ~CurrentFolder() { std::filesystem::current_path(first_); }

 private:
  const std::filesystem::path first_ = std::filesystem::current_path();
};

void SetValue(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& text);
void SetValue(HKEY root, const wchar_t* key, const wchar_t* name, int number);

std::string ReadFileBytes(const std::filesystem::path& path);

// A file beside the running program.
std::filesystem::path BuiltFile(const wchar_t* name);
