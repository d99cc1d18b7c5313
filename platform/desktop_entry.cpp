// platform/desktop_entry: desktop entry files (desktop_entry.h).
#include "platform/desktop_entry.h"

#include "platform/files.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// A string value: backslash and the line ends written as escapes.
std::string StringValue(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

// One argument of Exec: quoted when it holds a reserved character, with ",
// `, $ and \ escaped inside the quotes; a literal % is doubled.
std::string ExecArgument(std::string_view a) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string body;
  for (char c : a) {
    if (c == '%') body += "%%";
    else if (c == '"' || c == '`' || c == '$' || c == '\\') body += '\\', body += c;
    else body += c;
  }
  if (!a.empty() && a.find_first_of(kReserved) == std::string_view::npos) return body;
  return "\"" + body + "\"";
}

}  // namespace

std::string DesktopEntryText(const DesktopEntry& e) {
  std::string exec;
  for (const std::string& a : e.command) exec += (exec.empty() ? "" : " ") + ExecArgument(a);
  std::string t = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  t += "Name=" + StringValue(e.name) + "\n";
  if (!e.comment.empty()) t += "Comment=" + StringValue(e.comment) + "\n";
  t += "Exec=" + StringValue(exec) + "\n";
  if (!e.workingFolder.empty()) t += "Path=" + StringValue(e.workingFolder.string()) + "\n";
  if (!e.icon.empty()) t += "Icon=" + StringValue(e.icon.string()) + "\n";
  t += "Terminal=false\nCategories=Graphics;\n";
  return t;
}

std::vector<std::string> DesktopExecArguments(std::string_view value) {
  // First the string escapes of the key file, then the quoting of Exec.
  std::string exec;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      exec += value[i];
      continue;
    }
    const char c = value[++i];
    exec += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  // An argument that is a field code alone (%U) stands for none.
  std::vector<std::string> args;
  std::string cur;
  bool inArg = false, kept = false, quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (kept) args.push_back(cur);
      cur.clear();
      inArg = kept = false;
      continue;
    }
    inArg = true;
    if (c == '%' && i + 1 < exec.size()) {
      if (exec[++i] == '%') cur += '%', kept = true;
    } else if (c == '"') {
      quoted = !quoted;
      kept = true;
    } else if (quoted && c == '\\' && i + 1 < exec.size()) {
      cur += exec[++i];
    } else {
      cur += c;
      kept = true;
    }
  }
  if (quoted) return {};
  if (inArg && kept) args.push_back(cur);
  return args;
}

bool WriteDesktopEntry(const fs::path& file, const DesktopEntry& entry, bool executable, std::string* why) {
  return WriteWholeFile(file, DesktopEntryText(entry), executable ? 0755 : 0644, why);
}

}  // namespace platform
