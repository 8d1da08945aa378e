// tools/stand_in_crypto makes the files that these tests read.
#include "core/crypto/pkcs7.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/crypto/crypto_api_win.h"
#include "core/streams/memory_stream.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr char kPassword[] = "sesame";
// The same password as kPassword, because the Windows import function takes wide characters. The
// two must change together.
constexpr wchar_t kWidePassword[] = L"sesame";
// Content of exactly 24 bytes, which must still be accepted; a vendor test below shows that 25
// bytes are refused.
constexpr char kFullContent[] = "exactly twenty-four long";
// Stands for a failed call in the expected results, so that success and failure are compared as
// one string.
constexpr char kFailed[] = "(failed)";

// Finds the fixtures beside the running program and not through the current directory, which one
// of the tests changes.
fs::path ExecutableFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
}

Bytes Fixture(const char* name) { return ReadFileBytes(ExecutableFolder() / "pkcs7" / name); }

Bytes AsBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Calls the decryption with a zeroed buffer of the largest content size and turns the outcome into
// a string: the reported number of bytes on success, kFailed otherwise.
template <typename Decrypt>
std::string ContentOf(Decrypt decrypt) {
  std::array<uint8_t, kPKCS7MaxContentSize> content = {};
  uint32_t size = 0;
  return decrypt(content, size) ? std::string(content.data(), content.data() + size) : kFailed;
}

std::string WithPfx(const Bytes& pfx, const char* password, const Bytes& message) {
  return ContentOf([&](KV_PKCS7Content content, uint32_t& size) {
    // The temporary stream lives until the end of the full expression, so it outlasts the call
    // that reads from it.
    return KV_PKCS7DecryptWithPfx(KV_CreateMemoryRead(pfx).get(), password, message, content,
                                  &size);
  });
}

std::string WithSystemStore(const Bytes& message) {
  return ContentOf([&](KV_PKCS7Content content, uint32_t& size) {
    return KV_PKCS7DecryptWithSystemStore(message, content, &size);
  });
}

TEST(Pkcs7, APfxOpensTheEnvelopesAddressedToIt) {
  // full.p7m opens with first.pfx and with other.pfx but not with third.pfx, so a message may have
  // several recipients. The last two rows give a PEM file in place of the message and then in
  // place of the PFX.
  const struct {
    const char *pfx, *password, *message, *content;
  } cases[] = {
      {"first.pfx", kPassword, "short.p7m", "secret"},
      {"first.pfx", kPassword, "full.p7m", kFullContent},
      {"other.pfx", kPassword, "full.p7m", kFullContent},
      {"third.pfx", kPassword, "full.p7m", kFailed},
      {"first.pfx", kPassword, "long.p7m", kFailed},
      {"first.pfx", "wrong", "short.p7m", kFailed},
      {"first.pfx", kPassword, "first.pem", kFailed},
      {"first.pem", kPassword, "short.p7m", kFailed},
  };
  for (const auto& [pfx, password, message, content] : cases) {
    EXPECT_EQ(WithPfx(Fixture(pfx), password, Fixture(message)), content) << pfx << ' ' << message;
  }
}

TEST(Pkcs7, ShortMemoryIsAFailureThatLeaksNothing) {
  ForEachAllocationFailure([](const AllocationScope& scope) {
    const std::string content = WithPfx(Fixture("first.pfx"), kPassword, Fixture("short.p7m"));
    // One refused request must fail the whole decryption; partial content would show up as a
    // different string.
    EXPECT_EQ(content, scope.failed() ? kFailed : "secret");
    EXPECT_EQ(scope.live_blocks(), 0u);
  });
}

TEST(Pkcs7, TheKeysOfAPfxAreNotPersisted) {
  // A lambda converts to a plain function pointer only if it captures nothing, so the flags are
  // passed out through a static variable.
  static DWORD import_flags;
  core::CryptoApi api;
  ASSERT_TRUE(api.Load());
  api.import_pfx = [](CRYPT_DATA_BLOB*, LPCWSTR, DWORD flags) -> HCERTSTORE {
    import_flags = flags;
    // Without a store the decryption ends early. Its result is ignored, since the flags have been
    // recorded by then.
    return nullptr;
  };
  ContentOf([&](KV_PKCS7Content content, uint32_t& size) {
    return core::DecryptWithPfxStore(api, {}, L"", {}, content, size);
  });
  EXPECT_TRUE(import_flags & PKCS12_NO_PERSIST_KEY);
}

// The user's real store and keys are left alone: a temporary store takes their place.
TEST(Pkcs7, ThePersonalStoreOpensAnEnvelope) {
  core::CryptoApi api;
  ASSERT_TRUE(api.Load());
  static decltype(api.import_pfx) import_pfx;
  static decltype(api.acquire_key) acquire_key;
  // The real functions are saved before the table entry for acquire_key is replaced; the
  // replacements below call them through these static copies.
  import_pfx = api.import_pfx;
  acquire_key = api.acquire_key;

  api.open_system_store = [](HCRYPTPROV_LEGACY, LPCSTR name) {
    // MY is the Windows name of the current user's personal certificate store.
    EXPECT_STREQ(name, "MY");
    Bytes pfx = Fixture("other.pfx");
    CRYPT_DATA_BLOB blob = {static_cast<DWORD>(pfx.size()), pfx.data()};
    return import_pfx(&blob, kWidePassword, PKCS12_NO_PERSIST_KEY);
  };
  api.acquire_key = [](PCCERT_CONTEXT certificate, DWORD flags, void* parameters,
                       HCRYPTPROV_OR_NCRYPT_KEY_HANDLE* key, DWORD* spec, BOOL* must_free) {
    // Keys imported with PKCS12_NO_PERSIST_KEY are attached to their certificate context and have
    // no stored container. The cache flag lets the acquisition return that attached handle.
    return acquire_key(certificate, flags | CRYPT_ACQUIRE_CACHE_FLAG, parameters, key, spec,
                       must_free);
  };
  const std::string decrypted = ContentOf([&](KV_PKCS7Content content, uint32_t& size) {
    return core::DecryptWithPersonalStore(api, Fixture("full.p7m"), content, size);
  });
  EXPECT_EQ(decrypted, kFullContent);
}

// Gives each vendor test a temporary folder and undoes the process-wide changes afterwards: the
// vendor folder setting, the current directory and the libraries copied beside the program.
class Pkcs7VendorTest : public testing::Test {
 protected:
  static constexpr const char* kBase = "VendorCryptoDll.dll";
  static constexpr const char* kDecoder = "VendorMSCryptoDll.dll";

  ~Pkcs7VendorTest() override {
    KV_PKCS7VendorFolder().Empty();
    // This comes before the members are destroyed, because Windows does not delete a directory
    // that is still the current one of a process.
    fs::current_path(first_directory_);
    // Removing a file that does not exist is no error, so this also suits a test that copied
    // nothing here.
    for (const char* name : {kBase, kDecoder}) fs::remove(ExecutableFolder() / name);
  }

  static void Install(const fs::path& folder, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      fs::copy_file(ExecutableFolder() / "pkcs7" / "stand_in_crypto.dll", folder / name);
    }
  }

  const fs::path first_directory_ = fs::current_path();
  const TempFolder folder_;
};

TEST_F(Pkcs7VendorTest, ThePairDecodesWhenBothAreThere) {
  KV_PKCS7VendorFolder() = folder_.path().u16string().c_str();
  Install(folder_.path(), {kDecoder});
  // With one library of the pair present the call must fail, and it must not leave that library
  // loaded.
  EXPECT_EQ(WithSystemStore(AsBytes("+secret")), kFailed);
  EXPECT_EQ(GetModuleHandleA(kDecoder), nullptr);

  Install(folder_.path(), {kBase});
  // Holding the decoder open keeps its data, and with it the count of unfreed results, alive
  // between the calls below.
  const auto decoder = core::Library::FromAbsolutePath((folder_.path() / kDecoder).c_str());
  int32_t (*count_unfreed_results)();
  ASSERT_TRUE(decoder.Bind("CountUnfreedResults", count_unfreed_results));
  EXPECT_EQ(WithSystemStore(AsBytes("+exactly twenty-four long")), kFullContent);
  for (const char* message : {"+one more than twenty-four", "+", "refused"}) {
    EXPECT_EQ(WithSystemStore(AsBytes(message)), kFailed) << message;
  }
  EXPECT_EQ(count_unfreed_results(), 0);
  // The base library is checked here because the test itself still holds the decoder.
  EXPECT_EQ(GetModuleHandleA(kBase), nullptr);
}

TEST_F(Pkcs7VendorTest, ThePairComesFromBesideTheHostAndNeverFromTheCurrentDirectory) {
  Install(folder_.path(), {kBase, kDecoder});
  // Both libraries now lie in the current directory, where a relative lookup would find them.
  fs::current_path(folder_.path());
  for (const char16_t* vendor_folder : {u".", u""}) {
    KV_PKCS7VendorFolder() = vendor_folder;
    EXPECT_EQ(WithSystemStore(AsBytes("+secret")), kFailed);
  }
  Install(ExecutableFolder(), {kBase, kDecoder});
  // The last folder set by the loop still applies, and the pair is now found beside the program.
  EXPECT_EQ(WithSystemStore(AsBytes("+secret")), "secret");
}

}  // namespace
