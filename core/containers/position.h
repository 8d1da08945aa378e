// The cursor of the maps' GetStartPosition and GetNext operations.
#pragma once

#include <cstdint>

// Opaque, except that 0 means there is nothing more.
using KV_Position = uintptr_t;
