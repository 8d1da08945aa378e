// How a file is opened. Other programs may read and write it meanwhile.
#pragma once

#include <cstdint>

inline constexpr uint32_t kFileModeUpdate = 0;    // Read and write; created when absent.
inline constexpr uint32_t kFileModeRead = 1;      // Read only; must exist. Wins over truncation.
inline constexpr uint32_t kFileModeTruncate = 2;  // Read and write; created or emptied.
