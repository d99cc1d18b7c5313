// platform/paths: Windows path mapping (see paths.h).
#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

static fs::path HomeFolder() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return fs::temp_directory_path();
}

static fs::path RootFromSetting(const std::string& variable, const std::string& fallback) {
  if (const char* v = std::getenv(variable.c_str()); v && *v) return v;
  return HomeFolder() / ".protamsu" / fallback;
}

fs::path DriveRoot(char letter) {
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const char low = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return RootFromSetting(std::string("PROTAMSU_DRIVE_") + up, std::string("drive_") + low);
}

static bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Appends one name to `base`, taking the spelling of an existing entry that
// differs only in case. `exists` tracks whether base still names something.
static fs::path AppendName(const fs::path& base, const std::string& name, bool& exists) {
  fs::path exact = base / name;
  if (!exists) return exact;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (SameNameIgnoringCase(entry, name)) return base / entry;
  }
  exists = false;
  return exact;
}

static std::vector<std::string> SplitNames(std::string_view rest) {
  std::vector<std::string> names;
  std::string cur;
  auto flush = [&] {
    if (cur.empty() || cur == ".") {
    } else if (cur == "..") {
      if (!names.empty()) names.pop_back();
    } else {
      names.push_back(cur);
    }
    cur.clear();
  };
  for (char c : rest) {
    if (c == '\\' || c == '/') flush();
    else cur += c;
  }
  flush();
  return names;
}

fs::path HostPath(std::string_view p) {
  if (!p.empty() && p[0] == '/' && !(p.size() > 1 && p[1] == '/')) return fs::path(std::string(p));

  fs::path root;
  std::string_view rest;
  const bool sep0 = !p.empty() && (p[0] == '\\' || p[0] == '/');
  const bool sep1 = p.size() > 1 && (p[1] == '\\' || p[1] == '/');
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
    root = DriveRoot(p[0]);
    rest = p.substr(2);
  } else if (sep0 && sep1) {
    root = RootFromSetting("PROTAMSU_UNC", "unc");
    rest = p.substr(2);
  } else if (sep0) {
    root = DriveRoot('C');
    rest = p.substr(1);
  } else {
    std::error_code ec;
    root = fs::current_path(ec);
    rest = p;
  }

  std::error_code ec;
  bool exists = fs::exists(root, ec);
  fs::path out = root;
  for (const std::string& name : SplitNames(rest)) out = AppendName(out, name, exists);
  return out;
}

FileIdentity IdentityOf(std::string_view windowsPath) {
  struct stat st {};
  if (::stat(HostPath(windowsPath).c_str(), &st) != 0) return {};
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace platform
