// A fresh Program on a temporary drive C with its Temp folder, and every
// message it shows recorded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cad/program.h"

namespace geomutiltest {

namespace fs = std::filesystem;
using tamsu::Program;

struct GeomUtilFixture : ::testing::Test {
  fs::path drive, temp;
  std::unique_ptr<Program> prog = std::make_unique<Program>();
  Program& p = *prog;
  std::vector<int16_t> messages;

  void SetUp() override {
    drive = fs::temp_directory_path() /
            ("geomutil_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(drive);
    temp = drive / "ProTamsu" / "Temp";
    fs::create_directories(temp);
    setenv("PROTAMSU_DRIVE_C", drive.c_str(), 1);
    setenv("XDG_CACHE_HOME", (drive / "cache").c_str(), 1);  // the font library's cache, not the home folder's
    p.messages.Sink = [this](int16_t n, std::string_view) -> int16_t {
      messages.push_back(n);
      return 0;
    };
  }
  void TearDown() override { fs::remove_all(drive); }

  std::string ReadHost(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

}  // namespace geomutiltest
