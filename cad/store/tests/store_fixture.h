// A fresh Program on a temporary drive C with its Temp folder, a Tools object
// of its own, the store reset once, and every message recorded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"

namespace storetest {

namespace fs = std::filesystem;
using tamsu::Program;

struct StoreFixture : ::testing::Test {
  fs::path drive, temp;
  std::unique_ptr<vorlix::Tools> tools = std::make_unique<vorlix::Tools>();
  std::unique_ptr<Program> prog = std::make_unique<Program>();
  Program& p = *prog;
  std::vector<int16_t> messages;

  void SetUp() override {
    drive = fs::temp_directory_path() /
            ("store_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(drive);
    temp = drive / "ProTamsu" / "Temp";
    fs::create_directories(temp);
    setenv("PROTAMSU_DRIVE_C", drive.c_str(), 1);
    p.tools = tools.get();
    p.messages.Sink = [this](int16_t n, std::string_view) -> int16_t {
      messages.push_back(n);
      return 0;
    };
    tamsu::store::ResetElementStore(p, 0);
  }
  void TearDown() override { fs::remove_all(drive); }

  // Makes layer l current for the store alone (no journal) and numbers what is added.
  void UseLayer(int16_t l) {
    p.layers.CurrentLayer = l;
    p.store.NumberingLayer = l;
  }

  std::string Read(const std::string& name) const {
    std::ifstream f(temp / name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  std::string Ring() const { return tamsu::store::CheckRing(p); }
};

// Following ElemNext from first for n elements.
inline std::vector<int16_t> Walk(const Program& p, int16_t first, int n) {
  std::vector<int16_t> v;
  for (int16_t e = first; static_cast<int>(v.size()) < n; e = p.store.ElemNext[e]) v.push_back(e);
  return v;
}

}  // namespace storetest
