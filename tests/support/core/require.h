// A check for fuzz targets, which have no test framework to report to.
#pragma once

#include <cstdlib>

// The sanitizer's stack trace tells which property was broken.
inline void Require(bool property) {
  if (!property) std::abort();
}
