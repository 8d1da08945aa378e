/* The interface of Tindervane.dll to its host, in C.
 *
 * Load the library with LoadLibraryW and look the functions up by these names. Load it, call it and
 * free it on the thread that runs the user interface. One protection request goes like this:
 *
 *   1. CheckRMSIsAvailable
 *   2. CreateKestrelockDlg, and RMSPreTranslateMessage in the message loop
 *   3. GetCurIssuerAndTemplate
 *   4. IsEncryptToPPDF, then RMSEncrypt
 *   5. ReleaseBuffer for the two names
 *
 * Strings are zero-terminated UTF-16. Those given to the library are only borrowed. Of those that
 * it hands out, the two from GetCurIssuerAndTemplate are freed with ReleaseBuffer. The ones from
 * GetIssuer, GetTemplateName and GetCustomTemplateInfo are the rights-management SDK's own: free
 * them with the SDK's KVRMS_ReleaseBuffer, never with ReleaseBuffer. Arguments named `reserved` go
 * to the SDK unchanged; pass zero. A null pointer for a result makes the call return false (FALSE)
 * without writing anything and without a box.
 *
 * Some calls report a failure in a modal message box, captioned "RMS Protection", and return only
 * when the user has closed it; each says below whether it may show one, and when. "Internal Server
 * Error." means that no SDK is loaded or that it lacks an entry point that the call needs. A box
 * with "no owner" belongs to no window of the host. A failure of the SDK is shown with its own
 * message; the SDK's "file not found" (0x80070002) asks instead whether to download the Windows
 * rights-management client. Calls not marked as showing a box never show one.
 */
#pragma once

#include <stdbool.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starting up */

/* The edition of the host selects the policy key and the directory-service identity. */
enum { kTindervaneEditor = 1, kTindervaneReader = 2 };

/* Records the host's edition (any other number keeps the present one), calls Kestrelock_Initialize
 * and checks that the SDK can list issuers. Shows the boxes of Kestrelock_Initialize, and "Internal
 * Server Error." with no owner, also when `silent`, when the SDK cannot list issuers. */
BOOL CheckRMSIsAvailable(const wchar_t* sdk_path, int edition, HWND owner, int silent);

/* Loads and initialises the SDK. The first one that loads stays until the library is freed, also
 * when it refuses the initialisation: the other calls still go to it, and each call of this one
 * or of CheckRMSIsAvailable asks it again.
 *
 * The path must be a full one, with its drive or server, in either separator, and must name an
 * existing file exactly: a folder and a name that ends in a dot or a space (which Windows would
 * drop) are refused, and a name without an extension loads as it stands, without the ".dll" that
 * Windows would add; in the literal form, which begins with "\\?\", such a name cannot be loaded.
 * A path that is refused or cannot be loaded counts as a missing SDK. What the library controls is
 * where the SDK and the libraries in its import table come from: the SDK from that path alone,
 * those libraries from the SDK's folder and then the system folder, never from the current folder
 * or the host's (though one of the same name that the process has already loaded serves as it
 * is). The library leaves the process's search order as the host has it, so a library that the
 * SDK loads by name while it runs is found as the host's own would be.
 *
 * Shows "Internal Server Error." with no owner, also when `silent`, when the SDK cannot be loaded
 * or lacks its initialisation; shows the SDK's refusal of the initialisation with `owner`, unless
 * `silent`. */
BOOL Kestrelock_Initialize(const wchar_t* sdk_path, HWND owner, int silent);

/* Settings, kept until they are set again */

/* Zero selects ordinary protection and the picker, any other value redaction protection and the
 * redaction-template dialog. Each mode has a current dialog of its own. */
void SetProtectionMode(int mode);

/* The cover document of redaction protection. Null is ignored. */
void SetWrapperPath(const wchar_t* path);

/* The choice that dialogs preselect, matched by name in any letter case. Returns `custom`. */
int InitPreviousDlgSetting(const wchar_t* issuer, int issuer_index, const wchar_t* template_name,
                           int template_index, int custom);

/* The embedded dialog */

/* Creates the dialog of the protection mode as a hidden child of `parent`, for the host to place
 * and show, and makes it the current one. Sizes are pixels, the height first; the picker is at
 * least 250 wide and 100 high. With `refresh` 1 the SDK reloads every issuer's templates. Returns
 * null on failure. The host may destroy the window; freeing the library destroys any that is left.
 *
 * Without an SDK, or with one that lacks an entry point that listing the issuers needs
 * (KVRMSProtector_Create, _Release, _GetIssuerCountII, _GetIssuerII or _GetTemplateCountII, or
 * KVRMS_ReleaseBuffer), it shows "Internal Server Error." with no owner and returns a window whose
 * lists stay empty. When the SDK lacks only what the templates need besides, that is
 * KVRMSProtector_GetTemplateNameIII, or KVRMSCusTemplate_GetCount, _Load, _Release,
 * _GetIdentificationCount or _GetIdentification, the issuers are listed, that box is shown and no
 * template is listed.
 *
 * These failures of the SDK while the lists are filled are shown, each in a box owned by `parent`,
 * and leave the lists as far as they were filled: creating a protector, counting the issuers,
 * counting an issuer's templates, counting the custom templates and loading one. Any other failure
 * only leaves something out, without a box: an issuer, template or custom template whose name the
 * SDK fails to give, or the templates of an issuer that seemed to have none and could not be
 * reloaded. Releasing what the SDK gave is not checked.
 *
 * While it lives, the dialog itself lists the templates again when the user selects another
 * issuer, also by a key that RMSPreTranslateMessage passes on, and then shows the same failures of
 * the SDK in boxes that the dialog's top-level window owns. An SDK that lacks an entry point for
 * listing templates gives "Internal Server Error." there, in a plain box captioned "Tindervane". */
HWND CreateKestrelockDlg(int height, int width, HWND parent, int refresh);

/* Gives the current dialog its keyboard navigation. Call it for every message of the loop; TRUE
 * means that the message has been handled and must not be dispatched. Tab stays within the dialog,
 * and Enter and Escape do nothing there, so a host with a use for these keys takes them first.
 * A key that selects another issuer makes the dialog show its boxes (see CreateKestrelockDlg). */
BOOL RMSPreTranslateMessage(MSG* message);

/* The choice in the current dialog. FALSE, with nothing written, when there is no dialog or no
 * template to choose from. Where nothing is selected, the name is empty and the index is -1. With
 * every result pointer given, shows "Internal Server Error." with no owner when there is no current
 * dialog, or when memory for the names is short; a null one never shows a box. */
BOOL GetCurIssuerAndTemplate(wchar_t** issuer, int* issuer_index, wchar_t** template_name,
                             int* template_index, int* custom);

/* Frees a name from GetCurIssuerAndTemplate. Null is ignored. */
void ReleaseBuffer(void* buffer);

/* Protecting */

/* 1 when protecting with this template will give a PPDF document; 0 when not, or when unknown.
 * Shows "Internal Server Error." with no owner when the SDK lacks an entry point that protecting
 * or checking templates needs; shows nothing else. */
int IsEncryptToPPDF(const wchar_t* issuer, const wchar_t* template_name, int template_index,
                    int custom);

/* Has the SDK protect the file. Every failure shows exactly one box, owned by `owner`: "Internal
 * Server Error." for an incomplete SDK, the SDK's refusal, or the message that the template needs
 * the extended-policy service. */
BOOL RMSEncrypt(const wchar_t* issuer, int issuer_index, const wchar_t* template_name,
                int template_index, int custom, const wchar_t* source_path, HWND owner);

/* Lists, for hosts with a user interface of their own */

/* `silent` also goes to the SDK. When it is zero, a failure of the SDK is shown in a box that
 * `owner` owns; a missing SDK or a null `count` gives false without one. The other list calls
 * never show a box. */
bool GetIssuerCount(int silent, HWND owner, int* count);
bool GetIssuer(int index, void* reserved, wchar_t** name);

bool GetTemplateCount(int reserved_flag, const wchar_t* issuer, int issuer_index, int refresh,
                      void* reserved, int* count);
bool GetTemplateName(int index, const wchar_t* issuer, int issuer_index, void* reserved,
                     wchar_t** name);

/* The count is zero while the policy RMSInteroperability hides custom templates. */
bool GetCustomTemplateCount(int* count);

/* The name and description in the system's language, or else in the template's first one. */
bool GetCustomTemplateInfo(int index, int* language, wchar_t** name, wchar_t** description,
                           void* reserved);

#ifdef __cplusplus
}
#endif
