// The way back from a C library whose error callback must not return.

#pragma once

#include <csetjmp>

namespace codec {

class RecoveryPoint {
 public:
  // False when `call` was abandoned. Nothing with a destructor may be alive inside `call` while
  // the library runs, and calls do not nest.
  template <typename Call>
  [[nodiscard]] bool Run(Call call) {
    return Run([](void* argument) { (*static_cast<Call*>(argument))(); }, &call);
  }

  // Ends the call that is running.
  [[noreturn]] void Abandon() { std::longjmp(target_, 1); }

 private:
  // Out of line, so that no caller's variable shares a frame with setjmp.
  bool Run(void (*function)(void*), void* argument);

  std::jmp_buf target_ = {};
};

}  // namespace codec
