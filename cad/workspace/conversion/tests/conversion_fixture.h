// The fixtures of the transform and conversion tests: journaled layer 8,
// the workspace's and the drafting commands, palette rows pressed as their
// buttons do, and pieces laid into the store for the store-dump cases.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/executor_frame.h"
#include "cad/drafting/segment_palette.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/text_store.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/store_debug.h"
#include "cad/workspace/conversion/conversion.h"
#include "cad/workspace/workspace.h"

namespace tamsu::workspace::testing {

constexpr int16_t P = command::kStepPoint;

// A store dump without its layer line: the layer's in-use flag is set by
// the regeneration, not by the commands compared.
inline std::string Elements(const std::string& dump) { return dump.substr(dump.find('\n')); }

struct TransformTest : piecetest::JournaledPieceTest {
  std::vector<std::string> header;

  void SetUp() override {
    JournaledPieceTest::SetUp();
    drafting::RegisterExecutors(p);
    RegisterWorkspace(p);
    RegisterConversionCommands(p);
    auto& t = p.sizeTable;
    t.SizeCount = 3;
    t.SizeNames = {"S", "M", "L"};
    t.CodeCount = 1;
    t.CodeNames = {"A"};
    for (int16_t k = 1; k <= 3; ++k) t.Value(1, k) = static_cast<float>(k);  // A: 1, 2, 3
    t.CurrentSize = t.BaseSize = 1;
    header = run.Journal();
  }

  std::vector<std::string> NewLines() const {
    std::vector<std::string> all = run.Journal();
    return {all.begin() + static_cast<std::ptrdiff_t>(header.size()), all.end()};
  }
  // A button of a workspace palette pressed.
  void Press(std::string_view control, std::string_view form = "ConversionFrm") {
    const drafting::PaletteButton* b = drafting::FindButton(WorkspacePalette(form), control);
    ASSERT_NE(b, nullptr) << control;
    drafting::RunPaletteButton(p, *b);
  }
  void Pick(std::string_view control, std::string_view form, float x, float y) {
    Press(control, form);
    run.Click(x, y);
    command::ClearCommand(p);
  }
  void Do(std::string_view control, std::initializer_list<std::string_view> typed) {
    Press(control);
    for (std::string_view t : typed) run.Type(t);
    command::ClearCommand(p);
  }
  void Point(std::string_view at) {
    run.Define("Pt_Absolute", {{P}}, 1);
    run.Type(at);
    command::ClearCommand(p);
  }
  void Polyline(std::initializer_list<std::string_view> points) {
    auto it = points.begin();
    drafting::PressSegmentButton(p, "MvSgm");
    run.Type(*it++);
    drafting::PressSegmentButton(p, "DwSgm");
    for (; it != points.end(); ++it) run.Type(*it);
    command::ClearCommand(p);
  }
  // The layer's points (x, y) in list order.
  std::vector<std::pair<float, float>> Points() const {
    std::vector<std::pair<float, float>> out;
    const store::ElementStore& s = p.store;
    const int16_t first = p.layers.LayerPointFirst[8], last = p.layers.LayerPointLast[8];
    if (first == 0) return out;
    for (int16_t e = first;; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemPoint) out.emplace_back(std::round(s.ElemX[e] * 1e4f) / 1e4f, std::round(s.ElemY[e] * 1e4f) / 1e4f);
      if (e == last) break;
    }
    return out;
  }
  const WorkspaceSelection& Sel() const { return p.workspace.Selection; }
  // Live and replayed stores agree, in the base size and in another.
  void ExpectReplaysAlike() {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(Elements(o.replayed), Elements(o.live));
    EXPECT_EQ(Elements(o.again), Elements(o.live));
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
    p.sizeTable.CurrentSize = 2;
    replay.Regenerate();
    EXPECT_EQ(Elements(store::DumpStore(p)), Elements(o.live)) << "no size changes a transform";
    p.sizeTable.CurrentSize = 1;
  }
};

// ---- Whole objects, laid into the store --------------------------------------------

struct ObjectTest : TransformTest {
  float Text(const std::string& t) {
    const float n = p.geomutil.Texts.TextStoreCount + 1;
    geomutil::WriteTextRecord(p, n, t);
    p.geomutil.Texts.TextStoreCount = n;
    return n;
  }
  int16_t Vertex(int16_t type, float x, float y, float value, int16_t number) {
    return store::AddObjectVertexCarryingNumber(p, type, x, y, value, number);
  }
  // A 40 x 30 piece at angle `angle` with a name label, a coloured piece
  // text at the origin, one without a size, an expression and a symbol
  // whose codes 2 and 3 a mirror swaps.
  int16_t LayPiece(float angle) {
    p.command.record.FamilyColour = p.shell.layout.PatternColour;
    store::BeginObject(p, store::KindPiece);
    const int16_t h = p.store.CurrentObject;
    store::ElementStore& s = p.store;
    const int16_t s2 = store::ServiceElement(s, h, 2), s4 = store::ServiceElement(s, h, 4);
    s.ElemX[s2] = 20, s.ElemY[s2] = 15, s.ElemValue[s2] = angle;
    s.ElemX[s4] = Text("Front'`5'`0'`2'`2");
    int16_t n = 0;
    for (auto [x, y] : {std::pair{0.f, 0.f}, {40.f, 0.f}, {40.f, 30.f}, {0.f, 30.f}, {0.f, 0.f}}) {
      const float pen = n == 0 ? 0.f : 2.f;
      Vertex(store::ElemOutlineVertex, x, y, pen, ++n);
    }
    Vertex(store::ElemSymbolVertex, 20, 10, 0, 25001);
    Vertex(store::ElemSymbolVertex, 30, 10, 2, 25002);
    Vertex(store::ElemSymbolVertex, 30, 20, 3, 25003);
    Vertex(store::ElemPieceTextVertex, 0, 0, Text("Note'`10'`0'`0'`0'`255"), 25004);
    Vertex(store::ElemPieceTextVertex, 1, 1, Text("Gone'`0'`0'`1'`1"), 25005);
    Vertex(store::ElemPieceTextVertex, 2, 2, Text("A*2='`4'`0'`2'`2"), 25006);
    geomutil::UpdateObjectBounds(p, h);
    p.store.CurrentObject = 0;
    return h;
  }
  int16_t Last() const { return p.layers.LayerObjectLast[8]; }
  // (type, number, value) of the vertices of h.
  std::vector<std::tuple<int16_t, int16_t, float>> Vertices(int16_t h) const {
    std::vector<std::tuple<int16_t, int16_t, float>> out;
    const store::ElementStore& s = p.store;
    for (int16_t e = store::ServiceElement(s, h, 4); e != store::ObjectEnd(s, h);) {
      e = s.ElemNext[e];
      out.emplace_back(s.ElemType[e], s.ElemNumber[e], s.ElemValue[e]);
    }
    return out;
  }
  std::string Record(float n) { return geomutil::ReadTextRecord(p, n); }
  int16_t PieceText(int16_t h, float x, float y) const {
    const store::ElementStore& s = p.store;
    for (int16_t e = store::ServiceElement(s, h, 4); e != store::ObjectEnd(s, h);) {
      e = s.ElemNext[e];
      if (s.ElemType[e] == store::ElemPieceTextVertex && std::fabs(s.ElemX[e] - x) < 1e-3 && std::fabs(s.ElemY[e] - y) < 1e-3)
        return e;
    }
    return 0;
  }
};

}  // namespace tamsu::workspace::testing
