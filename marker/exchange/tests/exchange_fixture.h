// A Vudo program for the exchange tests: the English words, a Tools object,
// and the fixture files under testing/fixtures/dxf.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

#include "geometry/tools_implementation.h"
#include "marker/files/piece_set.h"
#include "testing/marker_fixture.h"

namespace exchange_test {

// The files of a folder of the drive, by name, with their bytes.
inline std::map<std::string, std::string> Folder(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    out[e.path().filename().string()] = s.str();
  }
  return out;
}

inline std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PROTAMSU_FIXTURE_DIR) + "/dxf/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ExchangeTest : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    MarkerFixture::SetUp();
    InstallWords('e');
    p.tools = &tools;
    p.shell.settings.MarkerUnitFactor = 10;
  }
  // Compares with a golden file of the fixtures; a differing result is left
  // in the temporary folder as <name>.new for review.
  void ExpectGolden(const std::string& text, const std::string& name) {
    const std::string golden = Fixture(name);
    if (text != golden) std::ofstream(std::filesystem::temp_directory_path() / (name + ".new"), std::ios::binary) << text;
    EXPECT_EQ(text, golden) << name;
  }
};

}  // namespace exchange_test
