/*
 * Gives out views of the font programs built into the library; they are static data, so a view
 * stays valid and is never freed.
 */
#include "graphics/fonts/builtin_fonts.h"

#include <iterator>
#include <string_view>

namespace {

constexpr std::string_view kPrograms[] = {
#include "graphics/fonts/builtin_programs.inc"
};
static_assert(std::size(kPrograms) == kBuiltinFontCount);

}  // namespace

bool KV_GetBuiltinFontData(int32_t index, std::span<const uint8_t>* data) {
  if (index < 0 || index >= kBuiltinFontCount) return false;
  *data = {reinterpret_cast<const uint8_t*>(kPrograms[index].data()), kPrograms[index].size()};
  return true;
}
