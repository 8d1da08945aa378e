#include "rights/lang/language_file.h"

#include "core/crypto/rc4.h"
#include "core/memory/heap_array.h"
#include "rights/lang/text_tools.h"
#include "rights/settings.h"
#include "rights/win/handles.h"
#include "rights/win/text.h"

namespace {

// The offset behind the last backslash.
int32_t FileNameOffset(const CKV_WideString& path) { return path.ReverseFind(u'\\') + 1; }

CKV_WideString ProgramFolder() {
  constexpr int kLongestPath = 32767;
  const CKV_WideString program = win::ReadText(
      kLongestPath, [](wchar_t* path) { GetModuleFileNameW(nullptr, path, kLongestPath); });
  return program.Left(FileNameOffset(program));
}

// Empty on any failure. The host may have the file open for writing.
HeapArray<uint8_t> ReadWholeFile(const CKV_WideString& path) {
  const HANDLE handle =
      CreateFileW(win::Chars(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const win::Owner<HANDLE, CloseHandle> file(handle);

  const DWORD size = GetFileSize(handle, nullptr);
  HeapArray<uint8_t> bytes;
  DWORD read = 0;
  if (size == INVALID_FILE_SIZE || !bytes.AllocateUninitialized(size) ||
      !ReadFile(handle, bytes.data(), size, &read, nullptr)) {
    return {};
  }
  bytes.Truncate(read);
  return bytes;
}

bool Contains(CKV_WideStringView text, CKV_WideStringView part) {
  return lang::SplitAt(text, part).has_value();
}

}  // namespace

CKV_WideString LangFindFile(HostKind host, HostLanguage language, CKV_WideStringView section,
                            bool use_install_folder) {
  const CKV_WideString name = lang::FileNameOf(language);
  if (name.IsEmpty()) return {};
  const CKV_WideString base = use_install_folder ? LangGetInstallFolder(host) : ProgramFolder();
  const CKV_WideString folder = base + u"lang\\" + lang::LocaleOf(language) + u"\\";
  // Hosts ship these files with nothing between the section and the name.
  return section.GetLength() > 1 ? folder + section + name : folder + name;
}

CXML_ElementPtr LangReadFile(HostKind host, const CKV_WideString& path, bool decipher) {
  // A relative path, as an unknown install folder gives, would read from the current folder.
  if (!lang::IsFullPath(path)) return nullptr;
  HeapArray<uint8_t> bytes = ReadWholeFile(path);
  const CKV_WideStringView name = path.view().Mid(FileNameOffset(path));
  if (decipher && !Contains(name, u"mts_")) {
    KV_RC4Crypt(bytes, CKV_ByteStringView(rights::kLanguageFileKey).span());
  }
  CXML_ElementPtr root = CXML_Element::Parse(bytes.data(), bytes.size());

  const bool editor = host == HostKind::kEditor || host == HostKind::kEditorCompanion;
  if (root && editor && decipher && name.AsStd().starts_with(u"lang_") &&
      !Contains(name, root->GetAttrValueOrEmpty("language"))) {
    return nullptr;
  }
  return root;
}
