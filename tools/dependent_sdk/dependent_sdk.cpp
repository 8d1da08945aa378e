// An SDK with nothing but initialisation, which asks its helper library for the answer, so that
// loading it loads the helper.
#include <cstdint>

extern "C" __declspec(dllimport) uint32_t HelperResult();

extern "C" {

__declspec(dllexport) uint32_t KVRMS_Initialize(int32_t) { return HelperResult(); }

__declspec(dllexport) uint32_t KVRMS_InitializeADAL(const wchar_t*, const wchar_t*) {
  return HelperResult();
}

}  // extern "C"
