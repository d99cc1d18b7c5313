// The cut commands' test fixture: the journaled-piece start with the
// parallel-curve and cut records, one-section curves in centimetres, the
// 10 x 6 rectangle as the current piece, the layer's pieces as boxes and
// the live-against-replay check.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "cad/geomutil/text_store.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/piece_cut.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/store/element_store.h"
#include "common/vb_number.h"

namespace piecetest {

namespace store = tamsu::store;

struct CutTest : JournaledPieceTest {
  using Pts = std::vector<std::pair<float, float>>;
  using Step = protamsu::testing::CommandDriver::Step;
  static constexpr int16_t kStepPoint = tamsu::command::kStepPoint, kStepValue = tamsu::command::kStepValue,
                           kStepString = tamsu::command::kStepString,
                           kStepElementPair = tamsu::command::kStepElementPair;

  std::vector<std::string> header;

  void SetUp() override {
    using namespace tamsu;
    JournaledPieceTest::SetUp();
    pieces::RegisterParallelCurveRecords(p);
    pieces::RegisterCutRecords(p);
    pieces::RegisterCheckRuleTests(p);
    p.settings.CurveSectionCount = 1;
    p.settings.UnitFactor = 10;
    geomutil::OpenTextStore(p);
  }

  // The 10 x 6 rectangle, selected as the current piece.
  void Rectangle() {
    run.Define("Pcs_RelXYRect", {{kStepPoint}, {kStepValue}, {kStepValue}});
    run.Type("0,0");
    run.Type("10");
    run.Type("6");
    Select(5, 0);
    header = run.Journal();
  }
  void Select(float x, float y) {
    run.Define("Pcs_SelPcs", {{kStepElementPair, "06 Sm Sgm"}});
    run.Click(x, y);
  }
  // Answers the steps in order: "x,y" points and values typed, texts as they are.
  void Command(std::string_view name, std::initializer_list<Step> steps, std::initializer_list<std::string> inputs) {
    run.Define(name, steps);
    for (const std::string& in : inputs) run.Type(in);
  }
  void PallLnDist(std::string_view prefix, float d, std::string_view confirm = "Y") {
    Command(std::string(prefix) + "_PallLnDist", {{kStepPoint}, {kStepPoint}, {kStepPoint}, {kStepValue}, {kStepString}},
            {"0,0", "10,0", "0,0", vb::CStr(d), std::string(confirm)});
  }

  std::vector<std::string> NewLines() const {
    std::vector<std::string> all = run.Journal();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(header.size(), all.size())), all.end()};
  }

  // The pieces of the layer, each as its outline's box: x0, y0, x1, y1.
  struct Box {
    float x0, y0, x1, y1;
    bool operator==(const Box&) const = default;
  };
  std::vector<int16_t> Pieces() const {
    std::vector<int16_t> out;
    const auto& l = p.layers;
    for (int16_t h = l.LayerObjectFirst[8]; h != 0;) {
      out.push_back(h);
      if (h == l.LayerObjectLast[8]) break;
      h = store::NextObjectHeader(p.store, h);
    }
    return out;
  }
  Pts Section(int16_t h, int k) const {
    Pts out;
    const int16_t end = store::SectionEnd(p.store, h, k);
    if (end == 0) return out;
    int16_t e = k == 1 ? store::ServiceElement(p.store, h, 4) : store::SectionEnd(p.store, h, k - 1);
    while (e != end) {
      e = p.store.ElemNext[e];
      out.emplace_back(p.store.ElemX[e], p.store.ElemY[e]);
    }
    return out;
  }
  Box BoxOf(int16_t h, int k = 1) const {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (auto [x, y] : Section(h, k)) {
      b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
    }
    auto r = [](float v) { return std::round(v * 1000) / 1000; };
    return {r(b.x0), r(b.y0), r(b.x1), r(b.y1)};
  }
  std::vector<Box> Boxes(int k = 1) const {
    std::vector<Box> out;
    for (int16_t h : Pieces()) out.push_back(BoxOf(h, k));
    std::sort(out.begin(), out.end(), [](const Box& a, const Box& b) {
      return std::tie(a.y0, a.x0, a.y1, a.x1) < std::tie(b.y0, b.x0, b.y1, b.x1);
    });
    return out;
  }

  void ExpectReplayGivesTheSame() {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
  }
};

}  // namespace piecetest
