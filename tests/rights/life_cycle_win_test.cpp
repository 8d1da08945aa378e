// Loading, initialising and unloading.
#include <malloc.h>

#include <cstring>
#include <filesystem>

#include "rights/settings.h"
#include "tests/rights/plugin_fixture.h"

namespace {

using testing::ElementsAre;
using testing::StartsWith;

using LifeCycleTest = PluginTest;

std::string SignInCall(const rights::DirectoryIdentity& identity) {
  return "KVRMS_InitializeADAL(" + std::filesystem::path(identity.client_id).string() + ", " +
         std::filesystem::path(identity.redirect_uri).string() + ")";
}

// Installs a copy of the stand-in, with its version resource changed, as the Windows client.
void InstallClient(const Sandbox& sandbox, WORD major, WORD minor, WORD build) {
  std::string image = ReadFileBytes(BuiltFile(L"stand_in_sdk.dll"));
  const size_t signature = image.rfind("\xBD\x04\xEF\xFE");
  ASSERT_NE(signature, image.npos);
  const WORD version[] = {minor, major, 7, build};
  std::memcpy(&image[signature + offsetof(VS_FIXEDFILEINFO, dwFileVersionMS)], version,
              sizeof version);
  sandbox.Write(LR"(Active Directory Rights Management Services Client 2.1\msipc.dll)", image);
  SetValue(HKEY_LOCAL_MACHINE, LR"(Software\Microsoft\Windows\CurrentVersion)", L"ProgramFilesDir",
           sandbox.folder());
}

TEST_F(LifeCycleTest, TheDllHasSeventeenExportsAndNeedsOnlyWindows) {
  Load();
  const HMODULE module = plugin().module();
  EXPECT_EQ(
      Directory<IMAGE_EXPORT_DIRECTORY>(module, IMAGE_DIRECTORY_ENTRY_EXPORT)->NumberOfFunctions,
      17u);
  constexpr WORD kAslrAndDep =
      IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE | IMAGE_DLLCHARACTERISTICS_NX_COMPAT;
  EXPECT_EQ(HeadersOf(module).OptionalHeader.DllCharacteristics & kAslrAndDep, kAslrAndDep);

  for (auto* library = Directory<IMAGE_IMPORT_DESCRIPTOR>(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
       library->Name; ++library) {
    const char* name = InImage<char>(module, library->Name);
    EXPECT_TRUE(win::Library(LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))) << name;
    EXPECT_STRCASENE(name, "zlib1.dll") << "Wine has it, but Windows does not";
  }
}

TEST_F(LifeCycleTest, TheEditionPicksTheIdentityAndTheFirstSdkStays) {
  Load();
  const std::pair<int, rights::DirectoryIdentity> steps[] = {{0, rights::kEditorIdentity},
                                                             {2, rights::kReaderIdentity},
                                                             {3, rights::kReaderIdentity},
                                                             {1, rights::kEditorIdentity}};
  const std::filesystem::path other = sandbox_.folder() / "other_sdk.dll";
  std::filesystem::copy_file(BuiltFile(L"stand_in_sdk.dll"), other);
  const wchar_t* path = sdk_library().path();
  for (const auto& [edition, identity] : steps) {
    EXPECT_TRUE(plugin().CheckRMSIsAvailable(path, edition, host(), 0));
    EXPECT_THAT(TakeCalls(), ElementsAre(SignInCall(identity))) << edition;
    path = other.c_str();
  }
  EXPECT_EQ(GetModuleHandleW(L"other_sdk.dll"), nullptr);
}

TEST_F(LifeCycleTest, OnlyAnOldClientIsInitializedWithoutSignIn) {
  Start();
  const struct {
    WORD major, minor, build;
    const char* call;
  } cases[] = {{1, 0, 2190, "KVRMS_Initialize(1)"},
               {1, 0, 2191, "KVRMS_InitializeADAL("},
               {1, 1, 0, "KVRMS_InitializeADAL("},
               {2, 0, 0, "KVRMS_InitializeADAL("}};
  for (const auto& [major, minor, build, call] : cases) {
    InstallClient(sandbox_, major, minor, build);
    EXPECT_TRUE(plugin().Kestrelock_Initialize(nullptr, host(), 0));
    EXPECT_THAT(TakeCalls(), ElementsAre(StartsWith(call)))
        << major << "." << minor << "." << build;
  }
}

TEST_F(LifeCycleTest, AnSdkInTheCurrentFolderIsNeverLoadedByARelativePath) {
  Load();
  std::filesystem::copy_file(BuiltFile(L"stand_in_sdk.dll"), sandbox_.folder() / "planted.dll");
  {
    const CurrentFolder planted(sandbox_.folder());
    const std::wstring on_drive = sandbox_.folder().root_name().wstring() + L"planted.dll";
    for (const wchar_t* path :
         {L"planted.dll", LR"(.\planted.dll)", LR"(\planted.dll)", on_drive.c_str()}) {
      EXPECT_FALSE(plugin().Kestrelock_Initialize(path, host(), /*silent=*/1)) << path;
      EXPECT_EQ(TakeMessages(), Texts{kInternalError}) << path;
    }
    EXPECT_EQ(GetModuleHandleW(L"planted.dll"), nullptr);
  }
  // A full path still loads it, also one written with forward slashes.
  const std::wstring slashed = std::filesystem::path(sdk_library().path()).generic_wstring();
  EXPECT_TRUE(plugin().Kestrelock_Initialize(slashed.c_str(), host(), 0)) << slashed;
}

TEST_F(LifeCycleTest, OnlyAnExistingFileIsLoadedAndOnlyByItsExactName) {
  const std::filesystem::path folder = sandbox_.folder();
  std::filesystem::create_directories(folder / "folder.dll");
  for (const char* copy : {"sdk.dll", R"(sdk\sdk.dll)", R"(v1.2\sdk)"}) {
    std::filesystem::create_directories((folder / copy).parent_path());
    std::filesystem::copy_file(BuiltFile(L"stand_in_sdk.dll"), folder / copy);
  }
  // Beside the file without an extension lies one with it, which is no library.
  sandbox_.Write(R"(v1.2\sdk.dll)", "no library");
  const auto full = [&](const wchar_t* path) { return (folder / path).wstring(); };
  const std::wstring literally = LR"(\\?\)";

  // The loader would add ".dll" to the first two, Windows would drop what ends the next four. In
  // the literal form Windows keeps the dot that stops the loader from adding ".dll", so a name
  // without an extension cannot be loaded there.
  const CurrentFolder planted(folder);
  for (const std::wstring& path :
       {full(L"sdk"), full(LR"(sdk\sdk)"), full(LR"(sdk\sdk.dll )"), full(LR"(sdk\sdk.dll.)"),
        full(LR"(sdk\sdk.dll. .)"), full(LR"(sdk\sdk.dll\.)"), full(LR"(sdk\)"),
        full(L"folder.dll"), full(LR"(sdk\missing.dll)"), literally + full(LR"(v1.2\sdk)")}) {
    Load();
    EXPECT_FALSE(plugin().Kestrelock_Initialize(path.c_str(), host(), /*silent=*/1)) << path;
    EXPECT_EQ(TakeMessages(), Texts{kInternalError}) << path;
    EXPECT_EQ(GetModuleHandleW(L"sdk.dll"), nullptr) << path;
  }

  // A file without an extension is the one loaded, not the one beside it with the extension.
  for (const std::wstring& path :
       {full(LR"(sdk\sdk.dll)"), literally + full(LR"(sdk\sdk.dll)"), full(LR"(v1.2\sdk)")}) {
    Load();
    EXPECT_TRUE(plugin().Kestrelock_Initialize(path.c_str(), host(), 0)) << path;
  }
}

// A copy of a file for as long as it lives. One that a run left behind, when it was stopped or
// could not remove a copy that was still loaded, is replaced.
class PlantedFile {
 public:
  PlantedFile(const std::filesystem::path& from, std::filesystem::path to) : path_(std::move(to)) {
    std::filesystem::remove(path_);
    std::filesystem::copy_file(from, path_);
  }
  PlantedFile(const PlantedFile&) = delete;
  PlantedFile& operator=(const PlantedFile&) = delete;
  ~PlantedFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }

 private:
  std::filesystem::path path_;
};

TEST_F(LifeCycleTest, TheSdksImportsComeFromItsFolderThenTheSystemFolderOnly) {
  Load();
  const std::filesystem::path sdk_folder = BuiltFile(L"dependent_sdk");
  const std::filesystem::path helper = sdk_folder / "sdk_helper.dll";
  // Windows may keep this one open after failing to load it, so it is not a file of the sandbox.
  const std::filesystem::path lone_sdk = BuiltFile(LR"(lone_sdk\dependent_sdk.dll)");
  const PlantedFile in_current_folder(helper, sandbox_.folder() / "sdk_helper.dll");
  const PlantedFile in_hosts_folder(helper, BuiltFile(L"sdk_helper.dll"));
  {
    const CurrentFolder planted(sandbox_.folder());
    // Without its helper the SDK cannot load, whatever lies elsewhere.
    EXPECT_FALSE(plugin().Kestrelock_Initialize(lone_sdk.c_str(), host(), 1));
    EXPECT_EQ(TakeMessages(), Texts{kInternalError});
    EXPECT_EQ(GetModuleHandleW(L"sdk_helper.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(L"dependent_sdk.dll"), nullptr);
    EXPECT_TRUE(
        plugin().Kestrelock_Initialize((sdk_folder / "dependent_sdk.dll").c_str(), host(), 1));
  }
  EXPECT_EQ(TakeMessages(), Texts{});
  const HMODULE loaded = GetModuleHandleW(L"sdk_helper.dll");
  ASSERT_NE(loaded, nullptr);
  wchar_t loaded_path[MAX_PATH] = {};
  GetModuleFileNameW(loaded, loaded_path, MAX_PATH);
  EXPECT_TRUE(std::filesystem::equivalent(loaded_path, helper)) << loaded_path;
  Unload();
  EXPECT_EQ(GetModuleHandleW(L"sdk_helper.dll"), nullptr);

  // A library of that name that the process has loaded already is the one that serves.
  Load();
  const win::Library hosts_copy(LoadLibraryW((sandbox_.folder() / "sdk_helper.dll").c_str()));
  ASSERT_TRUE(hosts_copy);
  EXPECT_TRUE(plugin().Kestrelock_Initialize(lone_sdk.c_str(), host(), 1));
  Unload();
}

// What the SDK loads by name as it runs is found as the host's own loads are.
TEST_F(LifeCycleTest, TheProcesssSearchOrderStaysTheHosts) {
  const std::filesystem::path sdk = BuiltFile(LR"(dependent_sdk\dependent_sdk.dll)");
  const std::filesystem::path hosts_folder = sandbox_.folder() / "chosen";
  std::filesystem::create_directories(hosts_folder);
  std::filesystem::copy_file(BuiltFile(LR"(dependent_sdk\sdk_helper.dll)"),
                             sandbox_.folder() / "late_helper.dll");
  const CurrentFolder planted(sandbox_.folder());
  const auto loads_by_name = [] { return bool(win::Library(LoadLibraryW(L"late_helper.dll"))); };
  for (const wchar_t* dll_folder : {static_cast<const wchar_t*>(nullptr), hosts_folder.c_str()}) {
    Load();
    SetDllDirectoryW(dll_folder);
    const bool found_before = loads_by_name();
    EXPECT_EQ(found_before, !dll_folder) << "The host's own order has the current folder";
    EXPECT_TRUE(plugin().Kestrelock_Initialize(sdk.c_str(), host(), 1));
    EXPECT_EQ(loads_by_name(), found_before);
    wchar_t folder[MAX_PATH] = {};
    GetDllDirectoryW(MAX_PATH, folder);
    EXPECT_EQ(std::filesystem::path(folder), dll_folder ? hosts_folder : std::filesystem::path());
  }
  SetDllDirectoryW(nullptr);
}

TEST_F(LifeCycleTest, AClientFolderThatIsNotAFullPathCountsAsNoClient) {
  Start();
  InstallClient(sandbox_, 1, 0, 2190);
  const std::filesystem::path folder = LR"(Active Directory Rights Management Services Client 2.1)";
  std::filesystem::create_directories(sandbox_.folder() / "current" / folder);
  std::filesystem::rename(sandbox_.folder() / folder / "msipc.dll",
                          sandbox_.folder() / "current" / folder / "msipc.dll");
  const CurrentFolder planted(sandbox_.folder() / "current");
  SetValue(HKEY_LOCAL_MACHINE, LR"(Software\Microsoft\Windows\CurrentVersion)", L"ProgramFilesDir",
           L".");
  EXPECT_TRUE(plugin().Kestrelock_Initialize(nullptr, host(), 0));
  EXPECT_THAT(TakeCalls(), ElementsAre(StartsWith("KVRMS_InitializeADAL(")));
}

TEST_F(LifeCycleTest, SilenceKeepsBackOnlyTheRefusalOfTheSdk) {
  Load();
  for (const wchar_t* path : {L"no_such_sdk.dll", static_cast<const wchar_t*>(nullptr)}) {
    EXPECT_FALSE(plugin().CheckRMSIsAvailable(path, 1, host(), /*silent=*/1));
    EXPECT_THAT(TakeBoxes(), ElementsAre(testing::FieldsAre(L"RMS Protection", kInternalError,
                                                            L"&OK", nullptr)));
  }
  Fail("KVRMS_InitializeADAL");
  EXPECT_FALSE(plugin().CheckRMSIsAvailable(sdk_library().path(), 1, host(), /*silent=*/1));
  EXPECT_EQ(TakeMessages(), Texts{});
  EXPECT_FALSE(plugin().CheckRMSIsAvailable(sdk_library().path(), 1, host(), /*silent=*/0));
  EXPECT_THAT(TakeBoxes(),
              ElementsAre(testing::FieldsAre(L"RMS Protection", kFailureText, L"&OK", host())));
}

TEST_F(LifeCycleTest, ARefusedInitializationLeavesTheSdkToAnswerTheOtherCalls) {
  Load();
  Fail("KVRMS_InitializeADAL");
  EXPECT_FALSE(plugin().Kestrelock_Initialize(sdk_library().path(), host(), /*silent=*/1));
  int count = 0;
  EXPECT_TRUE(plugin().GetIssuerCount(1, host(), &count));
  EXPECT_EQ(count, 3);
  sdk().failures.clear();
  EXPECT_TRUE(plugin().Kestrelock_Initialize(L"version.dll", host(), 0)) << "tried again";
}

TEST_F(LifeCycleTest, AnIncompleteSdkIsNotAvailable) {
  InstallClient(sandbox_, 1, 0, 1);
  for (const char* missing : {"KVRMS_InitializeADAL", "KVRMS_Initialize", "KVRMSProtector_Create",
                              "KVRMSProtector_GetIssuerCountII"}) {
    Load();
    sdk().remove_entry_point(missing);
    EXPECT_FALSE(plugin().CheckRMSIsAvailable(sdk_library().path(), 1, host(), 1)) << missing;
    EXPECT_THAT(TakeBoxes(),
                ElementsAre(testing::FieldsAre(testing::_, kInternalError, testing::_, nullptr)))
        << missing;
  }
}

TEST_F(LifeCycleTest, WithoutAnSdkEveryExportFails) {
  Load();
  int number = 0;
  wchar_t* text = nullptr;
  MSG message = {};
  EXPECT_FALSE(plugin().GetIssuerCount(0, host(), &number));
  EXPECT_FALSE(plugin().GetIssuer(0, nullptr, &text));
  EXPECT_FALSE(plugin().GetTemplateCount(0, L"", 0, 0, nullptr, &number));
  EXPECT_FALSE(plugin().GetTemplateName(0, L"", 0, nullptr, &text));
  EXPECT_FALSE(plugin().GetCustomTemplateCount(&number));
  EXPECT_FALSE(plugin().GetCustomTemplateInfo(0, &number, &text, &text, nullptr));
  EXPECT_FALSE(plugin().RMSPreTranslateMessage(&message));
  plugin().ReleaseBuffer(nullptr);
  EXPECT_EQ(TakeMessages(), Texts{});

  // Each of the others shows one box.
  const auto one_box = [&](HWND owner) {
    EXPECT_THAT(TakeBoxes(),
                ElementsAre(testing::FieldsAre(L"RMS Protection", kInternalError, L"&OK", owner)));
  };
  EXPECT_EQ(CurrentChoice(), std::nullopt);
  one_box(nullptr);
  const HWND dialog = CreateEmbedded();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ItemsOf(dialog, kIssuerList), Texts{});
  EXPECT_EQ(ItemsOf(dialog, kTemplateList), Texts{});
  one_box(nullptr);
  EXPECT_EQ(plugin().IsEncryptToPPDF(L"", L"", 0, 0), 0);
  one_box(nullptr);
  EXPECT_FALSE(plugin().RMSEncrypt(L"", 0, L"", 0, 0, L"", host()));
  one_box(host());
}

TEST_F(LifeCycleTest, UnloadingDestroysEveryDialogAlsoReplacedOnes) {
  Start();
  std::vector<HWND> dialogs;
  for (const int mode : {0, 0, 1, 1}) {
    plugin().SetProtectionMode(mode);
    dialogs.push_back(CreateEmbedded());
  }
  for (const HWND dialog : dialogs) EXPECT_TRUE(IsWindow(dialog));
  Unload();
  for (const HWND dialog : dialogs) EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(LifeCycleTest, ADialogThatTheHostDestroyedCountsAsNone) {
  Start();
  CreateEmbedded();
  DestroyWindow(CreateEmbedded());
  EXPECT_EQ(CurrentChoice(), std::nullopt);
  EXPECT_EQ(TakeMessages(), Texts{kInternalError});
}

TEST_F(LifeCycleTest, TheHostMayReplaceADialogWhileItShowsAMessage) {
  Start();
  const HWND dialog = CreateEmbedded();
  Fail("KVRMSProtector_GetTemplateCountII", kFailure, 0);
  while_box_is_open_ = [&] {
    DestroyWindow(dialog);
    CreateEmbedded();
  };
  SendMessageW(dialog, WM_COMMAND, kRefreshButton, 0);
  EXPECT_EQ(TakeMessages(), Texts{kFailureText});
  EXPECT_EQ(CurrentChoice(), (Choice{L"Head Office", 0, L"Confidential", 0, 0}));
}

int calls_until_failure = 0;

void* FailingMalloc(size_t size) {
  return --calls_until_failure == 0 ? nullptr : std::malloc(size);
}

TEST_F(LifeCycleTest, AnyAllocationMayFailWhileADialogIsCreated) {
  sandbox_.InstallGermanFile(R"(<L><Dialogs><D id="17000" text="Schutz"/></Dialogs></L>)");
  Start();
  ReplaceImport(plugin().module(), "malloc", FailingMalloc);
  calls_until_failure = 1;
  EXPECT_EQ(CreateEmbedded(), nullptr);
  for (int failing_call = 2; calls_until_failure <= 0; ++failing_call) {
    calls_until_failure = failing_call;
    if (const HWND dialog = CreateEmbedded()) DestroyWindow(dialog);
    ASSERT_EQ(GetWindow(host(), GW_CHILD), nullptr) << failing_call;
  }
  calls_until_failure = 0;
  TakeMessages();  // The SDK refuses a name that could not be copied.
}

TEST_F(LifeCycleTest, NeitherNameIsHandedOutWhenOneCannotBeAllocated) {
  Start();
  CreateEmbedded();
  ReplaceImport(plugin().module(), "malloc", FailingMalloc);
  for (const int failing_call : {1, 2}) {
    calls_until_failure = failing_call;
    EXPECT_EQ(CurrentChoice(), std::nullopt);
    EXPECT_THAT(TakeBoxes(),
                ElementsAre(testing::FieldsAre(testing::_, kInternalError, testing::_, nullptr)));
  }
}

// FreeType uses the heap of the process, and all else that of the C runtime.
size_t BytesOnTheHeap() {
  size_t bytes = 0;
  for (const HANDLE heap : {GetProcessHeap(), reinterpret_cast<HANDLE>(_get_heap_handle())}) {
    for (PROCESS_HEAP_ENTRY block = {}; HeapWalk(heap, &block);) {
      if (block.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += block.cbData;
    }
  }
  return bytes;
}

DWORD FirstFreeThreadSlot() {
  const DWORD slot = TlsAlloc();
  TlsFree(slot);
  return slot;
}

TEST_F(LifeCycleTest, TwoHundredRoundsOfLoadDialogProtectAndUnloadAreClean) {
  constexpr int kRounds = 200;
  constexpr size_t kRoomForGraphicsModule = 4 << 10;
  constexpr size_t kNoise = 1 << 10;  // Less than a pointer in every round.
  const std::filesystem::path file = sandbox_.Write(L"report.pdf", "%PDF");
  sandbox_.InstallGermanFile(R"(<L><Strings><S id="46329" text="Schutz"/></Strings></L>)");
  const LoadedSdk sdk;
  const auto run_round = [&](int mode) {
    const LoadedPlugin plugin;
    plugin.SetProtectionMode(mode);
    return plugin.CheckRMSIsAvailable(sdk.path(), kTindervaneEditor, host(), 0) &&
           plugin.CreateKestrelockDlg(300, 500, host(), 0) &&
           plugin.RMSEncrypt(L"Legal", 2, L"Contracts", 1, 0, file.c_str(), host());
  };
  ASSERT_TRUE(run_round(0) && run_round(1));  // Windows fills its caches.
  sdk.state.calls = Calls();

  // Asking for a slot may give the thread its table of further slots, which is on the heap.
  const DWORD thread_slot_before = FirstFreeThreadSlot();
  // Each load leaves its graphics module behind, and using the library must add nothing to that.
  const size_t bytes_before_load = BytesOnTheHeap();
  { const LoadedPlugin unused; }
  const size_t bytes_before = BytesOnTheHeap();
  const size_t kept_per_load = bytes_before - bytes_before_load;
  EXPECT_LE(kept_per_load, kRoomForGraphicsModule);
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(run_round(round % 2));
    ASSERT_EQ(GetModuleHandleW(L"Tindervane.dll"), nullptr);
    sdk.state.calls = Calls();
  }
  EXPECT_EQ(GetWindow(host(), GW_CHILD), nullptr);
  EXPECT_EQ(sdk.state.protectors + sdk.state.templates + sdk.state.strings + sdk.state.misuses, 0);
  EXPECT_EQ(FirstFreeThreadSlot(), thread_slot_before);
  EXPECT_LE(BytesOnTheHeap(), bytes_before + kRounds * kept_per_load + kNoise);
}

[[noreturn]] void ExitWithEverythingInUse() {
  const LoadedPlugin plugin;
  const auto host = MakeHostWindow();
  int count = 0;
  const bool in_use =
      plugin.CheckRMSIsAvailable(BuiltFile(L"stand_in_sdk.dll").c_str(), 1, nullptr, 1) &&
      plugin.GetIssuerCount(1, nullptr, &count) &&
      plugin.CreateKestrelockDlg(300, 500, host.get(), 0);
  // The loader would swallow a crash during shut-down.
  AddVectoredExceptionHandler(
      1, [](EXCEPTION_POINTERS*) -> LONG { return TerminateProcess(GetCurrentProcess(), 2); });
  std::exit(in_use ? 0 : 1);
}

TEST(LifeCycleDeathTest, TheProcessMayExitWithoutUnloading) {
  EXPECT_EXIT(ExitWithEverythingInUse(), testing::ExitedWithCode(0), "");
}

}  // namespace
