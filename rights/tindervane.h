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
 * to the SDK unchanged; pass zero.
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
 * and checks that the SDK can list issuers. */
BOOL CheckRMSIsAvailable(const wchar_t* sdk_path, int edition, HWND owner, int silent);

/* Loads and initialises the SDK. The first one that loads stays until the library is freed.
 * `silent` keeps back the SDK's refusal, but not the message about a missing or incomplete SDK. */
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
 */
HWND CreateKestrelockDlg(int height, int width, HWND parent, int refresh);

/* Gives the current dialog its keyboard navigation. Call it for every message of the loop; TRUE
 * means that the message has been handled and must not be dispatched. Tab stays within the dialog,
 * and Enter and Escape do nothing there, so a host with a use for these keys takes them first. */
BOOL RMSPreTranslateMessage(MSG* message);

/* The choice in the current dialog. FALSE, with nothing written, when there is no dialog or no
 * template to choose from. Where nothing is selected, the name is empty and the index is -1. */
BOOL GetCurIssuerAndTemplate(wchar_t** issuer, int* issuer_index, wchar_t** template_name,
                             int* template_index, int* custom);

/* Frees a name from GetCurIssuerAndTemplate. Null is ignored. */
void ReleaseBuffer(void* buffer);

/* Protecting */

/* 1 when protecting with this template will give a PPDF document; 0 when not, or when unknown. */
int IsEncryptToPPDF(const wchar_t* issuer, const wchar_t* template_name, int template_index,
                    int custom);

/* Has the SDK protect the file. A failure is shown in a message box that `owner` owns. */
BOOL RMSEncrypt(const wchar_t* issuer, int issuer_index, const wchar_t* template_name,
                int template_index, int custom, const wchar_t* source_path, HWND owner);

/* Lists, for hosts with a user interface of their own */

/* `silent` also goes to the SDK. When it is zero, a failure is shown in a message box. */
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
