// A library that the dependent SDK imports. Whichever copy the loader finds is the one in use.
#include <cstdint>

extern "C" __declspec(dllexport) uint32_t HelperResult() { return 0; }
