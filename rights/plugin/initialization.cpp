// The exports that load and initialise the SDK.
#include <windows.h>
// These need <windows.h> first.
#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>
#include <iterator>
#include <string_view>

#include "core/memory/heap_array.h"
#include "rights/lang/lang_module.h"
#include "rights/lang/text_tools.h"
#include "rights/plugin/app.h"
#include "rights/plugin/messages.h"
#include "rights/settings.h"
#include "rights/tindervane.h"
#include "rights/win/module.h"
#include "rights/win/text.h"

namespace {

SdkTable sdk_table;

// The file name of a full path.
std::u16string_view NameOf(const CKV_WideString& path) {
  const std::u16string_view text = path.view().AsStd();
  return text.substr(text.find_last_of(u'\\') + 1);
}

// Windows drops the dots and spaces that end a path, so such a path could name a file other than
// the one it shows, as could a folder.
bool NamesAFileAsItStands(const CKV_WideString& path) {
  const std::u16string_view name = NameOf(path);
  if (name.empty() || name.back() == u'.' || name.back() == u' ') return false;
  const DWORD attributes = GetFileAttributesW(win::Chars(path));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The loader gives ".dll" to a name without an extension unless the name ends in a dot, which it
// then drops.
CKV_WideString AsTheLoaderTakesIt(CKV_WideString path) {
  if (NameOf(path).find(u'.') == std::u16string_view::npos) path += u'.';
  return path;
}

// The first SDK that loads stays, whatever path later calls give. A relative path, or the default
// search order for the SDK's own imports, would let a file in the current folder or the host's
// folder take its place: the SDK comes only from the file that the host names, and its imports
// from that file's folder or the system folder. Loading with that search order wants backslashes,
// which a host need not have written. The process's own search order stays the host's.
void BindRightsSdk(const wchar_t* path) {
  win::Library& module = TheApp().sdk_module;
  if (module || !path) return;
  CKV_WideString full = win::Text(path);
  for (int32_t i = 0; i < full.GetLength(); ++i) {
    if (full[i] == u'/') full.SetAt(i, u'\\');
  }
  if (!lang::IsFullPath(full) || !NamesAFileAsItStands(full)) return;
  const CKV_WideString file = AsTheLoaderTakesIt(full);
  module.reset(LoadLibraryExW(win::Chars(file), nullptr,
                              LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
  sdk_table = SdkTable(module.get());
}

// Where the Windows rights-management client is when it is installed. Empty when the Program Files
// folder is not known as a full path, which would name a file in the current folder.
CKV_WideString ClientPath() {
  wchar_t program_files[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, program_files, CSIDL_PROGRAM_FILES, FALSE)) return {};
  CKV_WideString path = win::Text(program_files);
  if (!lang::IsFullPath(path)) return {};
  path += uR"(\Active Directory Rights Management Services Client 2.1\msipc.dll)";
  return path;
}

// All zero when the file or its version resource is missing.
VS_FIXEDFILEINFO ReadFixedFileInfo(const wchar_t* path) {
  const DWORD size = PathFileExistsW(path) ? GetFileVersionInfoSizeW(path, nullptr) : 0;
  HeapArray<uint8_t> block;
  void* info = nullptr;
  UINT info_size = 0;
  if (size == 0 || !block.Allocate(size_t{size} + 1) ||
      !GetFileVersionInfoW(path, 0, size, block.data()) ||
      !VerQueryValueW(block.data(), L"\\", &info, &info_size) ||
      info_size < sizeof(VS_FIXEDFILEINFO)) {
    return {};
  }
  return *static_cast<const VS_FIXEDFILEINFO*>(info);
}

CKV_WideString GetFileVersionText(const CKV_WideString& path) {
  const VS_FIXEDFILEINFO info = ReadFixedFileInfo(win::Chars(path));
  wchar_t text[std::size(L"65535.65535.65535.65535")];
  std::swprintf(text, std::size(text), L"%d.%d.%d.%d", HIWORD(info.dwFileVersionMS),
                LOWORD(info.dwFileVersionMS), HIWORD(info.dwFileVersionLS),
                LOWORD(info.dwFileVersionLS));
  return win::Text(text);
}

bool ClientPredatesSignIn() {
  constexpr int kFirstBuildWithSignIn = 2191;
  int major = 0, minor = 0, build = 0;
  std::swscanf(win::Chars(GetFileVersionText(ClientPath())), L"%d.%d.%d", &major, &minor, &build);
  return major == 1 && minor == 0 && build < kFirstBuildWithSignIn;
}

RightsResult InitializeWithSignIn() {
  const rights::DirectoryIdentity& identity =
      TheApp().edition == HostEdition::kEditor ? rights::kEditorIdentity : rights::kReaderIdentity;
  return Sdk().initialize_with_sign_in(identity.client_id, identity.redirect_uri);
}

}  // namespace

const SdkTable& Sdk() { return sdk_table; }

BOOL Kestrelock_Initialize(const wchar_t* sdk_path, HWND owner, int silent) {
  LangSetResourceModule(win::ThisModule());
  BindRightsSdk(sdk_path);
  const bool plain = ClientPredatesSignIn();
  if (!Bound(Sdk().initialize_with_sign_in) || (plain && !Bound(Sdk().initialize))) {
    ShowInternalError();
    return FALSE;
  }
  const RightsResult result = plain ? Sdk().initialize(1) : InitializeWithSignIn();
  if (!Failed(result) || result == RightsResult::kAlreadyInitialized) return TRUE;
  if (!silent) ShowRightsError(result, owner);
  return FALSE;
}

BOOL CheckRMSIsAvailable(const wchar_t* sdk_path, int edition, HWND owner, int silent) {
  if (edition == kTindervaneEditor) TheApp().edition = HostEdition::kEditor;
  if (edition == kTindervaneReader) TheApp().edition = HostEdition::kReader;
  if (!Kestrelock_Initialize(sdk_path, owner, silent)) return FALSE;
  if (Bound(Sdk().create_protector, Sdk().get_issuer_count)) return TRUE;
  ShowInternalError();
  return FALSE;
}
