// The grading tests' fixtures: a size table named in one call, and the
// drafting fixture with the replay records and engine calls registered over
// five graded sizes, for the tests that draw through the palettes and then
// grade, switch or measure what they drew.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/palettes.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/grading/grading.h"
#include "cad/grading/grading_state.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/size_cache.h"
#include "platform/ui_model.h"

namespace tamsu::grading::testing {

// Names the sizes and codes of `t` and makes size `base` current and base;
// the values are the caller's.
inline void NameSizes(SizeTable& t, std::vector<std::string> sizes, std::vector<std::string> codes, int16_t base) {
  t.SizeCount = static_cast<int16_t>(sizes.size());
  t.CodeCount = static_cast<int16_t>(codes.size());
  t.SizeNames = std::move(sizes);
  t.CodeNames = std::move(codes);
  t.CurrentSize = t.BaseSize = base;
}

// Five sizes XS to XL, M (3) current and base, with the kept copies of each
// size on. Code 1 marks the sizes in use; A (10 a size) and B (0.5 a size)
// are the measurements.
struct FiveSizeTest : drafting::testing::DraftingTest {
  void SetUp() override {
    DraftingTest::SetUp();
    RegisterReplayRecords(p);
    RegisterEngineCalls(p);
    platform::ui::FindForm(t.ui, geomutil::kMainWindow)
        ->Add(platform::ui::Kind::StatusBar, "OpMess")
        .panels.resize(1);
    auto& s = p.sizeTable;
    NameSizes(s, {"XS", "S", "M", "L", "XL"}, {"*Use", "A", "B"}, 3);
    for (int16_t z = 1; z <= 5; ++z) {
      s.Value(1, z) = 1;
      s.Value(2, z) = 10.0f * z;
      s.Value(3, z) = 0.5f * z;
    }
    p.sizeCache.VirtualData = 1;
  }

  // A point typed through the palette's "Absolute" button.
  void Point(std::string_view typed) {
    drafting::PressPaletteButton(p, "PtFrm", "Absolute");
    run.Type(typed);
    command::ClearCommand(p);
  }

  // Layer 8 holds a point at (A, B), layer 9 one at (A + 2, 0); layer 9 is
  // current.
  void DrawTwoLayers() {
    Point("A,B");
    command::SelectLayer(p, 9, 0);
    Point("A+2,0");
  }
};

}  // namespace tamsu::grading::testing
