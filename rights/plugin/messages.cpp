/*
 * Turns a result of the SDK into a sentence and shows it in a message box whose OK button carries
 * the library's own, perhaps translated, label. ShowRightsError picks the sentence: from the
 * string table if the result has an entry there, otherwise from the SDK, and the unknown-error
 * text if both leave it empty. Every box goes through ShowBox, which shares one hook with its
 * callback, so the hook is in place only around the box.
 */
#include "rights/plugin/messages.h"

#include <shellapi.h>

#include <optional>

#include "rights/lang/lang_module.h"
#include "rights/lang/text_tools.h"
#include "rights/plugin/sdk_table.h"
#include "rights/resources/ids.h"
#include "rights/settings.h"
#include "rights/win/handles.h"
#include "rights/win/module.h"
#include "rights/win/text.h"

namespace {

// No value means that the table has no sentence for the result and the SDK is asked for one. A
// missing client is not listed, since ShowRightsError deals with it before coming here.
std::optional<int> MessageIdOf(RightsResult result) {
  using enum RightsResult;
  switch (result) {
    case kInvalidPath: return IDS_INVALID_PATH;
    case kBufferTooSmall: return IDS_BUFFER_TOO_SMALL;
    case kTemplateNotFound: return IDS_TEMPLATE_NOT_FOUND;
    case kNoTemplateName: return IDS_NO_TEMPLATE_NAME;
    case kPasswordProtected: return IDS_PASSWORD_PROTECTED;
    case kWrongFormat: return IDS_WRONG_FORMAT;
    case kCannotOpenFile: return IDS_CANNOT_OPEN_FILE;
    case kUnsupportedHandler: return IDS_UNSUPPORTED_HANDLER;
    case kWrongCertificate: return IDS_WRONG_CERTIFICATE;
    case kAlreadyProtected: return IDS_ALREADY_PROTECTED;
    case kSigned: return IDS_SIGNED;
    case kCannotAccessFile: return IDS_CANNOT_ACCESS_FILE;
    case kUnknownException: return IDS_UNKNOWN_EXCEPTION;
    case kCannotGetAttributes: return IDS_CANNOT_GET_ATTRIBUTES;
    case kCannotKeepAttributes: return IDS_CANNOT_KEEP_ATTRIBUTES;
    case kClientNeeded: return IDS_DOWNLOAD_CLIENT;
    case kNullParameter: return IDS_NULL_PARAMETER;
    case kUnexplained:
    case kUnknownError: return IDS_UNKNOWN_ERROR;
    default: return std::nullopt;
  }
}

CKV_WideString SdkErrorText(RightsResult result) {
  if (!Bound(Sdk().get_error_message)) return {};
  const int32_t language = GetSystemDefaultLangID();
  int32_t length = 0;
  // The first call passes no buffer and only learns the length, and the second fills a buffer made
  // for it.
  Sdk().get_error_message(result, language, nullptr, &length);
  return win::ReadText(
      length, [&](wchar_t* text) { Sdk().get_error_message(result, language, text, &length); });
}

// A text that quotes a server's error code gives way to the library's own sentence about it.
CKV_WideString RewordServerError(const CKV_WideString& message) {
  // With the sentence "Server error %d.", a message ending in "error code =503, retry" becomes
  // "Server error 503."; LeadingInteger stops at the comma.
  const std::optional quoted = lang::SplitAt(message, u"error code =");
  if (!quoted) return message;

  // The sentence may come from a language file, so it never serves as a printf format.
  const CKV_WideString sentence = LoadMessage(IDS_SERVER_ERROR);
  // The parts are views into `sentence`, so it has to be a named variable that lives until they
  // are joined.
  const std::optional parts = lang::SplitAt(sentence, u"%d");
  // A translation without the placeholder is shown as it is, without the code.
  if (!parts) return sentence;
  const CKV_WideString code = lang::DecimalText(lang::LeadingInteger(quoted->after));
  return parts->before + code + parts->after;
}

// Installed from just before a message box until its activation.
win::Hook relabel_hook;

LRESULT CALLBACK RelabelOkButtonHook(int code, WPARAM window, LPARAM) {
  // `window` is the box about to be activated, whose buttons exist by now. The hook goes at once,
  // so that windows activated later keep their labels.
  if (code == HCBT_ACTIVATE) {
    SetDlgItemTextW(reinterpret_cast<HWND>(window), IDOK, win::Chars(LoadMessage(IDS_OK)));
    relabel_hook.reset();
  }
  // Zero lets Windows go on with the activation.
  return 0;
}

int ShowBox(const CKV_WideString& text, HWND owner, UINT style) {
  // Tied to this thread, so windows of the host's other threads are not touched.
  relabel_hook.reset(
      SetWindowsHookExW(WH_CBT, RelabelOkButtonHook, win::ThisModule(), GetCurrentThreadId()));
  const int answer =
      MessageBoxW(owner, win::Chars(text), win::Chars(LoadMessage(IDS_CAPTION)), style);
  // Needed when the box never came up and the callback did not remove the hook.
  relabel_hook.reset();
  return answer;
}

int OfferClientDownload(HWND owner) {
  const int answer = ShowBox(LoadMessage(IDS_DOWNLOAD_CLIENT), owner, MB_YESNO | MB_ICONQUESTION);
  // With an empty address nothing is opened. The user's answer is returned either way, whether or
  // not the page opens.
  if (answer == IDYES && *rights::kClientDownloadUrl) {
    ShellExecuteW(nullptr, L"open", rights::kClientDownloadUrl, nullptr, nullptr, SW_SHOWNORMAL);
  }
  return answer;
}

}  // namespace

int ShowRightsError(RightsResult result, HWND owner) {
  if (result == RightsResult::kClientMissing) return OfferClientDownload(owner);
  const std::optional<int> id = MessageIdOf(result);
  const CKV_WideString message = RewordServerError(id ? LoadMessage(*id) : SdkErrorText(result));
  // Keeps the box from coming up blank when the SDK has no text or its entry point is missing.
  return ShowRightsMessageBox(message.IsEmpty() ? LoadMessage(IDS_UNKNOWN_ERROR) : message, owner);
}

int ShowRightsMessageBox(const CKV_WideString& text, HWND owner) {
  return ShowBox(text, owner, MB_OK | MB_ICONEXCLAMATION);
}

int ShowInternalError(HWND owner) {
  return ShowRightsMessageBox(LoadMessage(IDS_INTERNAL_ERROR), owner);
}

bool SucceededOrShow(RightsResult result, HWND owner) {
  if (Failed(result)) ShowRightsError(result, owner);
  return !Failed(result);
}

CKV_WideString LoadMessage(int id) { return LangLoadString({}, id); }
