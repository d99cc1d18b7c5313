// The exchange tests' look at a written DXF: ezdxf's listing of it
// (testing/ezdxf_listing.py) and the file with its clock lines fixed, so
// that goldens compare.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace exchange_test {

// What one of the ezdxf scripts of testing/ says of a host file; "" when
// ezdxf is not installed.
inline std::string Ezdxf(const char* script, const std::filesystem::path& file) {
  const std::string path = std::string(PROTAMSU_FIXTURE_DIR) + "/../" + script;
  const std::string cmd = "/usr/bin/python3 '" + path + "' '" + file.string() + "' 2>&1";
  std::string out;
  if (FILE* f = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    if (WEXITSTATUS(pclose(f)) == 2) return "";
  }
  return out;
}

// ezdxf's listing of a host file (ezdxf_listing.py).
inline std::string Listing(const std::filesystem::path& file) { return Ezdxf("ezdxf_listing.py", file); }

// The export with its clock lines made fixed.
inline std::string WithoutClock(std::string dxf) {
  dxf = std::regex_replace(dxf, std::regex("Creation Date:[0-9/]+"), "Creation Date:M/D/YYYY");
  return std::regex_replace(dxf, std::regex("Creation Time:[0-9:]+"), "Creation Time:H:M:S");
}

}  // namespace exchange_test
