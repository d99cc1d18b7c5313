// A fresh Program on a temporary drive C with its Temp folder, a Tools object
// of its own, the store reset once, and every message recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cad/drafting/drafting.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "testing/temp_drive.h"

namespace storetest {

namespace fs = std::filesystem;
using tamsu::Program;

struct StoreFixture : ::testing::Test {
  protamsu::testing::TempDrive tempDrive{"store"};  // first, so it goes last
  const fs::path drive = tempDrive.Root();
  const fs::path temp = drive / "ProTamsu" / "Temp";
  std::unique_ptr<vorlix::Tools> tools = std::make_unique<vorlix::Tools>();
  std::unique_ptr<Program> prog = std::make_unique<Program>();
  Program& p = *prog;
  std::vector<int16_t> messages;

  // An empty drive with its Temp folder, also when a test sets up again for its next case.
  void SetUp() override {
    for (const fs::directory_entry& e : fs::directory_iterator(drive)) fs::remove_all(e.path());
    fs::create_directories(temp);
    p.tools = tools.get();
    p.messages.Sink = [this](int16_t n, std::string_view) -> int16_t {
      messages.push_back(n);
      return 0;
    };
    tamsu::drafting::RegisterDrawers(p);
    tamsu::store::ResetElementStore(p, 0);
  }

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
