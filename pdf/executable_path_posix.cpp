#include <unistd.h>

#include <climits>
#include <string_view>

#include "pdf/executable_path.h"

namespace pdf {

const char kPathSeparator = '/';

CKV_ByteString ExecutableFolder() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length < 0) return {};
  const std::string_view path(buffer, length);
  return CKV_ByteStringView(path.substr(0, path.rfind(kPathSeparator)));
}

}  // namespace pdf
