/*
 * Marks the return point with setjmp, then runs the call.
 */
#include "codec/recovery_point.h"

namespace codec {

bool RecoveryPoint::Run(void (*function)(void*), void* argument) {
  if (setjmp(target_)) return false;
  function(argument);
  return true;
}

}  // namespace codec
