// fuzz: the Windows-path mapping. A path on a drive, or rooted on drive C,
// never maps outside that drive's folder, whatever its dots and separators.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "fuzz/fuzz_drive.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

bool Within(const fs::path& p, const fs::path& folder) {
  const fs::path rel = p.lexically_normal().lexically_relative(folder.lexically_normal());
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  protamsu::fuzz::Drive();
  const std::string_view path = protamsu::fuzz::Bytes(data, size);
  fs::path folder;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    folder = platform::DriveRoot(path[0]);
  else if (!path.empty() && path[0] == '\\' && (path.size() < 2 || (path[1] != '\\' && path[1] != '/')))
    folder = platform::DriveRoot('C');  // rooted on drive C; "\\server" is a UNC path
  const fs::path host = platform::HostPath(path);
  if (!folder.empty() && !Within(host, folder)) {
    std::fprintf(stderr, "%.*s maps to %s, outside %s\n", static_cast<int>(path.size()), path.data(), host.c_str(),
                 folder.c_str());
    std::abort();
  }
  return 0;
}
