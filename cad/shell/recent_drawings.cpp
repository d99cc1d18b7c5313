// cad/shell: the names of the recent drawings (recent_drawings.h).
#include "cad/shell/recent_drawings.h"

#include <algorithm>
#include <cctype>

namespace tamsu::shell {

std::string RecentDrawingName(std::string_view name) {
  if (name.empty()) return {};
  if (name.size() > kMaxRecentDrawingPath || name.size() < 4) return {};
  if (!std::isalpha(static_cast<unsigned char>(name[0])) || name[1] != ':' || name[2] != '\\') return {};
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/') return {};  // bytes 0x80 and up are the code page's letters
  size_t start = 3;
  while (start <= name.size()) {
    const size_t end = std::min(name.find('\\', start), name.size());
    const std::string_view step = name.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return {};
    start = end + 1;
  }
  return std::string(name);
}

}  // namespace tamsu::shell
