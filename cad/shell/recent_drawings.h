// cad/shell: the names of the recent drawings read from GraphFile.Stp. The
// file is outside input: a name from it becomes a menu caption and the path
// a click opens, so only a name that can be a graph file's path is taken.
#pragma once

#include <string>
#include <string_view>

namespace tamsu::shell {

// The longest path a recent drawing may have (the Windows path limit less
// its ending NUL).
inline constexpr size_t kMaxRecentDrawingPath = 259;

// `name` when it is empty or a full Windows path ("C:\..."): printable
// bytes only, at most kMaxRecentDrawingPath of them, no "." or ".." step
// that would climb out of the folders it names; else the empty text (the
// item stays hidden).
std::string RecentDrawingName(std::string_view name);

}  // namespace tamsu::shell
