// The result codes of the rights-management SDK, among them some of Windows.
#pragma once

#include <cstdint>

// The SDK has more codes than are named here; its own texts explain those.
enum class RightsResult : uint32_t {
  kOk = 0,
  kInvalidPath = 0x80050219,
  kBufferTooSmall = 0x8005021A,
  kTemplateNotFound = 0x8005021B,
  kNoTemplateName = 0x8005021C,
  kPasswordProtected = 0x8005021E,
  kWrongFormat = 0x8005021F,
  kCannotOpenFile = 0x80050220,
  kUnsupportedHandler = 0x80050221,
  kWrongCertificate = 0x80050222,
  kAlreadyProtected = 0x80050223,
  kSigned = 0x80050224,
  kCannotAccessFile = 0x80050225,
  kUnknownException = 0x80050226,
  kCannotGetAttributes = 0x80050227,
  kCannotKeepAttributes = 0x80050228,
  kClientNeeded = 0x8005023A,
  kNullParameter = 0x8005023D,
  kTemplateRefused = 0x8005023E,
  kUnexplained = 0x8005024A,
  kClientMissing = 0x80070002,  // Windows' "file not found"
  kAlreadyInitialized = 0x800704DF,
  kUnknownError = 0xFFFFFFFF,
};

constexpr bool Failed(RightsResult result) { return result != RightsResult::kOk; }
