// The conversions of the selection: symbols and notches turned into
// pieces (marks laid into the store, selected as the frames select them),
// the recolouring, and the seams finished on pieces built by their
// commands, live against the replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "cad/workspace/conversion/conversion.h"
#include "cad/workspace/conversion/tests/conversion_fixture.h"
#include "cad/workspace/workspace.h"

namespace tamsu::workspace {
namespace {

using namespace testing;

struct ConversionTest : ObjectTest {
  // A mark entry as "Wks_FrameNotch" / "Wks_FrameSymbol" makes it.
  void SelectMark(int16_t piece, int16_t first) {
    WorkspaceSelection& w = p.workspace.Selection;
    ++w.SelCount;
    w.SelNode[w.SelCount] = first, w.SelOwner[w.SelCount] = piece, w.SelTag[w.SelCount] = piece;
  }
  // (x, y, value) of the outline of h.
  struct V {
    float x, y, value;
    bool operator==(const V&) const = default;
  };
  // The outline vertices of h, in ring order.
  std::vector<int16_t> OutlineVertices(int16_t h) const {
    std::vector<int16_t> out;
    const store::ElementStore& s = p.store;
    const int16_t last = store::SectionEnd(s, h, 1);
    if (last == 0) return out;
    for (int16_t e = store::ServiceElement(s, h, 4);;) {
      e = s.ElemNext[e];
      out.push_back(e);
      if (e == last) break;
    }
    return out;
  }
  std::vector<V> Outline(int16_t h) const {
    std::vector<V> out;
    for (const int16_t e : OutlineVertices(h)) out.push_back({p.store.ElemX[e], p.store.ElemY[e], p.store.ElemValue[e]});
    return out;
  }
  // Which outline vertices of h carry a number.
  std::vector<bool> Numbered(int16_t h) const {
    std::vector<bool> out;
    for (const int16_t e : OutlineVertices(h)) out.push_back(p.store.ElemNumber[e] != 0);
    return out;
  }
  int Count(int16_t h, int16_t type) const {
    int n = 0;
    for (const auto& [t, number, value] : Vertices(h)) n += t == type;
    return n;
  }
  // A piece with one V notch and, when `closed`, a closed symbol, else an open one.
  int16_t notch = 0, symbol = 0;
  int16_t LayMarks(bool closed) {
    const int16_t h = LayPiece(15);
    p.store.CurrentObject = h;
    notch = Vertex(store::ElemNotchVertex, 10, 0, 0, 20001);
    Vertex(store::ElemNotchVertex, 12, 4, 6, 20002);
    symbol = Vertex(store::ElemSymbolVertex, 5, 5, 0, 25010);
    Vertex(store::ElemSymbolVertex, 15, 5, 5, 25011);
    Vertex(store::ElemSymbolVertex, 15, 15, 1, 25012);
    Vertex(store::ElemSymbolVertex, closed ? 5.f : 6.f, closed ? 5.f : 15.f, 1, 25013);
    geomutil::UpdateObjectBounds(p, h);
    p.store.CurrentObject = 0;
    return h;
  }
  void Convert(std::string_view control) { Do(control, {}); }
};

TEST_F(ConversionTest, OneNotchGivesTwoCoincidentVertices) {
  Point("100,100");
  Pick("EachPt", "SelGeoFrm", 100, 100);  // passed over, and not deleted with the notch
  const int16_t src = LayMarks(true);
  SelectMark(src, notch);
  Convert("NocToPcs");
  EXPECT_EQ(Points().size(), 1u);
  const int16_t h = Last();
  ASSERT_NE(h, src);
  EXPECT_EQ(Outline(h), (std::vector<V>{{10, 0, 0}, {10, 0, 2}}));
  EXPECT_EQ(Count(src, store::ElemNotchVertex), 0) << "the notch left its piece";
  EXPECT_EQ(p.store.ElemValue[store::ServiceElement(p.store, h, 2)], 15) << "the source's angle";
  EXPECT_EQ(Sel().SelCount, 0);
}

TEST_F(ConversionTest, ClosedAndOpenSymbolsAndCoincidingJoins) {
  // The run's ends and its code-5 point are control points, numbered; a
  // point of code 1 is not.
  const struct {
    bool closed;
    std::vector<V> outline;
    std::vector<bool> numbered;
  } kRows[] = {
      {true, {{5, 5, 0}, {15, 5, 1}, {15, 15, 1}, {5, 5, 2}}, {true, true, false, true}},
      {false, {{5, 5, 0}, {15, 5, 1}, {15, 15, 1}, {6, 15, 2}, {5, 5, 2}}, {true, true, false, true, true}},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.closed);
    const int16_t src = LayMarks(r.closed);
    SelectMark(src, symbol);
    Convert("SymToPcs");
    EXPECT_EQ(Outline(Last()), r.outline);
    EXPECT_EQ(Numbered(Last()), r.numbered);
    EXPECT_EQ(Count(src, store::ElemSymbolVertex), 3) << "only the converted symbol went";
  }
  // Two runs meeting at one point give one vertex there.
  const int16_t src = LayMarks(true);
  p.store.CurrentObject = src;
  const int16_t second = Vertex(store::ElemSymbolVertex, 5, 5, 10, 25020);
  Vertex(store::ElemSymbolVertex, 0, 20, 1, 25021);
  p.store.CurrentObject = 0;
  SelectMark(src, symbol);
  SelectMark(src, second);
  Convert("SymToPcs");
  EXPECT_EQ(Outline(Last()), (std::vector<V>{{5, 5, 0}, {15, 5, 1}, {15, 15, 1}, {5, 5, 2}, {0, 20, 2}, {5, 5, 2}}));
}

TEST_F(ConversionTest, PcsToStiTakesTheLastOwnersRestAndDeletesIt) {
  const int16_t a = LayMarks(true);
  const int16_t b = LayMarks(true);
  const int16_t bSymbol = symbol;
  SelectMark(b, bSymbol);
  Convert("SymToPcsToSti");
  const int16_t h = Last();
  EXPECT_EQ(Count(h, store::ElemSeamVertex), 5) << "the old outline is the seam line";
  EXPECT_EQ(Count(h, store::ElemNotchVertex), 2);
  EXPECT_EQ(p.store.ElemType[b], 0) << "the source piece was deleted";
  EXPECT_EQ(p.store.ElemType[a], store::KindPiece) << "the other piece stays";
}

TEST_F(ConversionTest, OtherEntriesArePassedOverAndAnOverfullRunIsRefused) {
  Point("100,100");
  Pick("EachPt", "SelGeoFrm", 100, 100);
  const size_t lines = NewLines().size();
  const std::string dump = store::DumpStore(p);
  Convert("NocToPcs");
  EXPECT_EQ(store::DumpStore(p), dump) << "no mark: nothing built";
  EXPECT_EQ(NewLines().size(), lines + 2) << "only the pick's lines moved";
  Do("ClsAllSel", {});

  // A symbol of more points than the buffer holds: refused whole.
  const int16_t src = LayMarks(true);
  p.store.CurrentObject = src;
  const int16_t big = Vertex(store::ElemSymbolVertex, 0, 0, 0, 26000);
  for (int i = 1; i <= 10300; ++i) Vertex(store::ElemSymbolVertex, static_cast<float>(i), 0, 1, 0);
  p.store.CurrentObject = 0;
  SelectMark(src, big);
  const std::string before = store::DumpStore(p);
  const size_t journal = NewLines().size();
  messages.clear();
  Convert("SymToPcs");
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgConversionTooLong});
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(Sel().SelCount, 1) << "the selection stays";
  EXPECT_EQ(NewLines().size(), journal);
}

TEST_F(ConversionTest, EditColorAndAMarklessConversionReplayAlike) {
  Point("5,5");
  Polyline({"0,0", "10,0", "10,10"});
  Pick("EachPt", "SelGeoFrm", 5, 5);
  Pick("ContiCrv", "SelEleFrm", 5, 0);
  Convert("EditColor");
  EXPECT_EQ(Sel().SelCount, 0);
  Pick("EachPt", "SelGeoFrm", 5, 5);
  Convert("SymToPcsToSti");
  ExpectReplaysAlike();
}

TEST_F(ConversionTest, AnEmptyEditColorIsJournaled) {
  Convert("EditColor");
  const std::vector<std::string> lines = NewLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("0,\"Wks_EditColor\"", 0), 0u);
}

// ---- Finished seams, on pieces built by their commands ---------------------------------------

struct SeamTest : TransformTest {
  void SetUp() override {
    TransformTest::SetUp();
    p.settings.CurveSectionCount = 1;
    p.seams.DefaultSeamWidth = 1;
  }
  std::vector<float> SeamXs(int16_t h) const {
    std::vector<float> xs;
    const store::ElementStore& s = p.store;
    for (int16_t e = store::ServiceElement(s, h, 4); e != store::ObjectEnd(s, h);) {
      e = s.ElemNext[e];
      if (s.ElemType[e] == store::ElemSeamVertex) xs.push_back(s.ElemX[e]);
    }
    return xs;
  }
};

TEST_F(SeamTest, FinishSeamBuildsAndReplacesSeamsAndReplaysAlike) {
  Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
  const int16_t h = p.layers.LayerObjectLast[8];
  Pick("SelPcs", "ConversionFrm", 20, 0);
  ASSERT_EQ(Sel().SelCount, 1);
  Do("FinishSeam", {});
  std::vector<float> xs = SeamXs(h);
  ASSERT_FALSE(xs.empty());
  EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), -1, 1e-4);
  const std::vector<std::string> lines = NewLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "-32,1");
  // Again at another width: the old seam is replaced.
  p.seams.DefaultSeamWidth = 2;
  messages.clear();
  Do("FinishSeam", {});
  EXPECT_EQ(Sel().SelCount, 1);
  EXPECT_EQ(messages, std::vector<int16_t>{});
  xs = SeamXs(h);
  EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), -2, 1e-4);
  EXPECT_EQ(xs.size(), 5u) << "one seam, not two";
  ExpectReplaysAlike();
}

TEST_F(SeamTest, APieceWithoutAnOffsetKeepsItsSeamAndIsNamed) {
  Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
  const int16_t good = p.layers.LayerObjectLast[8];
  // A second good piece after the first: every selected piece is finished.
  Build({{"100,0", 1}, {"140,0", 1}, {"140,30", 1}, {"100,30", 1}});
  const int16_t other = p.layers.LayerObjectLast[8];
  // A piece of symbols only: no outline to offset,
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  store::BeginObject(p, store::KindPiece);
  const int16_t bad = p.store.CurrentObject;
  float v = 0;
  store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, 100, 100, v, 25001);
  v = 1;
  store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, 110, 100, v, 25002);
  // and a seam line of its own, which it keeps.
  v = 0;
  store::AddObjectVertexCarryingNumber(p, store::ElemSeamVertex, 99, 99, v, 10001);
  v = 1;
  store::AddObjectVertexCarryingNumber(p, store::ElemSeamVertex, 111, 99, v, 10002);
  geomutil::UpdateObjectBounds(p, bad);
  p.store.CurrentObject = 0;
  // A pattern selected whole is no piece: passed over, neither finished nor named.
  Polyline({"200,0", "240,0", "240,30", "200,0"});
  const int16_t pattern = p.layers.LayerObjectLast[8];
  ASSERT_EQ(p.store.ElemType[pattern], store::KindPattern);
  AddWholeObjectItem(p, good);
  AddWholeObjectItem(p, pattern);
  AddWholeObjectItem(p, bad);
  AddWholeObjectItem(p, other);
  messages.clear();
  Do("FinishSeam", {});
  ASSERT_EQ(messages, std::vector<int16_t>{kMsgSeamNotBuilt});
  EXPECT_EQ(messageTexts.back().find(", "), std::string::npos) << messageTexts.back() << ": one piece named";
  EXPECT_TRUE(SeamXs(pattern).empty());
  EXPECT_FALSE(SeamXs(good).empty()) << "the other piece is finished";
  EXPECT_FALSE(SeamXs(other).empty());
  EXPECT_EQ(SeamXs(bad), (std::vector<float>{99, 111}));
  EXPECT_NE(messageTexts.back().find("#"), std::string::npos) << "the piece is named";
  EXPECT_EQ(NewLines().back().rfind("0,\"Wks_FinishSeam\"", 0), 0u) << "journaled";

  // Alone, with the work buffer still holding another offset's points: no
  // seam is taken from them.
  Do("ClsAllSel", {});
  auto& aux = p.work.Aux;
  aux.Count = 3;
  for (int16_t i = 1; i <= 3; ++i) aux.X[i] = 500.f + i, aux.Y[i] = 500;
  AddWholeObjectItem(p, bad);
  messages.clear();
  Do("FinishSeam", {});
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgSeamNotBuilt});
  EXPECT_EQ(SeamXs(bad), (std::vector<float>{99, 111}));
}

TEST_F(SeamTest, ACopiedBuiltPieceReplaysAlike) {
  Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
  Pick("SelPcs", "ConversionFrm", 20, 0);
  p.workspace.RepeatCount = 2;
  Do("Copy", {"0,0", "50,0"});
  Do("Rotates", {"30", "0,0"});
  Do("Mirror", {"2", "0,0", "0,10"});
  Do("Rel2pts", {"0,0", "10,0", "5,5", "5,15"});
  Do("Increase", {"1.5", "0,0"});
  ExpectReplaysAlike();
}

}  // namespace
}  // namespace tamsu::workspace
