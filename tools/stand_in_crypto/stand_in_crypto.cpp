// Stands in for the vendor's cryptography libraries in tests. Its "envelope" is a '+' followed by
// the content; any other message is refused.
#include <algorithm>
#include <cstdint>

namespace {

int32_t unfreed_results = 0;

}  // namespace

extern "C" {

__declspec(dllexport) int32_t DecodeEnvelopedData(const uint8_t* message, int32_t size,
                                                  uint8_t** result, uint32_t* result_size) {
  if (size < 1 || message[0] != '+') return 1;
  *result_size = static_cast<uint32_t>(size - 1);
  *result = new uint8_t[*result_size];
  std::copy_n(message + 1, *result_size, *result);
  ++unfreed_results;
  return 0;
}

__declspec(dllexport) void CryptoFree(void* result) {
  delete[] static_cast<uint8_t*>(result);
  --unfreed_results;
}

__declspec(dllexport) int32_t CountUnfreedResults() { return unfreed_results; }

}  // extern "C"
