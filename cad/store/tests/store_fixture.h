// The shared program fixture with a Tools object of its own and the store
// reset once.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/drafting/drafting.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "testing/program_fixture.h"

namespace storetest {

namespace fs = std::filesystem;
using tamsu::Program;

struct StoreFixture : protamsu::testing::ProgramFixture {
  using ProgramFixture::ProgramFixture;

  // An empty drive with its Temp folder, also when a test sets up again for its next case.
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    tamsu::drafting::RegisterDrawers(p);
    tamsu::store::ResetElementStore(p, 0);
  }

  // Makes layer l current for the store alone (no journal) and numbers what is added.
  void UseLayer(int16_t l) {
    p.layers.CurrentLayer = l;
    p.store.NumberingLayer = l;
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
