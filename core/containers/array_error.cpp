#include "core/containers/array_error.h"

#include <cstdio>
#include <cstdlib>

void KV_ArrayFatalError(const void* /*array*/, KV_ArrayError kind, int32_t index) {
  switch (kind) {
    case KV_ArrayError::kInvalidSize: std::fputs("Invalid array size\n", stderr); break;
    case KV_ArrayError::kOutOfMemory: std::fputs("Memory allocation error\n", stderr); break;
    case KV_ArrayError::kInvalidIndex: std::fprintf(stderr, "Invalid index:\n%i\n", index); break;
  }
  std::fflush(stderr);
  std::abort();
}
