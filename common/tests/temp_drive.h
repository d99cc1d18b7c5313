// A fresh drive C for one test: PROTAMSU_DRIVE_C points at a temporary
// folder that the test removes again.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct TempDrive : ::testing::Test {
  std::filesystem::path c;
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    c = std::filesystem::temp_directory_path() /
        ("common_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(c);
    std::filesystem::create_directories(c / "ProTamsu" / "Temp");
    setenv("PROTAMSU_DRIVE_C", c.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(c); }

  std::string ReadHost(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void WriteHost(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
};
