// A fresh Program on a temporary drive C with its Temp folder, and every
// message it shows recorded.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cad/program.h"
#include "testing/temp_drive.h"

namespace geomutiltest {

namespace fs = std::filesystem;
using tamsu::Program;

struct GeomUtilFixture : ::testing::Test {
  protamsu::testing::TempDrive tempDrive{"geomutil", {"ProTamsu/Temp"}};  // first, so it goes last
  const fs::path drive = tempDrive.Root();
  const fs::path temp = drive / "ProTamsu" / "Temp";
  std::unique_ptr<Program> prog = std::make_unique<Program>();
  Program& p = *prog;
  std::vector<int16_t> messages;

  void SetUp() override {
    setenv("XDG_CACHE_HOME", (drive / "cache").c_str(), 1);  // the font library's cache, not the home folder's
    p.messages.Sink = [this](int16_t n, std::string_view) -> int16_t {
      messages.push_back(n);
      return 0;
    };
  }

  std::string ReadHost(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

}  // namespace geomutiltest
