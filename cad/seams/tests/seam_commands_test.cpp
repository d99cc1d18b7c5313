// The seam commands on a journaled layer: the values of a seam edit, the
// side journal copied behind the width by the finishing commands, the
// level record, the seam line built, and the replay making the same in the
// base size and in another size (a width typed as a size code).
#include "cad/seams/seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cad/pieces/modify_form.h"
#include "cad/pieces/preview_seams.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/store/element_store.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;

struct Vertex {
  float x, y, value;
  int16_t number;
  bool operator==(const Vertex&) const = default;
};

struct SeamCommandTest : piecetest::JournaledPieceTest {
  void SetUp() override {
    JournaledPieceTest::SetUp();
    seams::RegisterSeamCommands(p);
    pieces::RegisterModifyStepOps(p);
    ThreeSizesOfA(1, 1);  // A: 1, 2, 3
    p.settings.CurveSectionCount = 1;
  }

  // A 40 x 30 rectangle, selected.
  void Rectangle() {
    Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    Select();
  }

  int16_t Piece() const { return p.layers.LayerObjectLast[8]; }

  // The vertices of section k (1 outline, 2 seam) of the layer's last piece.
  std::vector<Vertex> Section(int k) const {
    std::vector<Vertex> out;
    const store::ElementStore& s = p.store;
    const int16_t h = Piece();
    if (h == 0) return out;
    const int16_t last = store::SectionEnd(s, h, k);
    if (last == 0) return out;
    int16_t e = k == 1 ? store::ServiceElement(s, h, 4) : store::SectionEnd(s, h, 1);
    do {
      e = s.ElemNext[e];
      out.push_back({s.ElemX[e], s.ElemY[e], s.ElemValue[e], s.ElemNumber[e]});
    } while (e != last);
    return out;
  }

  // Bounding box of the seam line: min x, min y, max x, max y.
  std::vector<float> SeamBox() const {
    std::vector<float> b = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vertex& v : Section(2)) {
      b[0] = std::min(b[0], v.x), b[1] = std::min(b[1], v.y);
      b[2] = std::max(b[2], v.x), b[3] = std::max(b[3], v.y);
    }
    return b;
  }

  void SeamVal(const std::string& width) {
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type(width);
  }
  // "ChnVal" from the control point at (x1, y1) to the one at (x2, y2).
  void ChnVal(float x1, float y1, float x2, float y2, const std::string& width) {
    run.Define("Sem_ChnVal", {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue, "", "", -71}}, 1);
    run.Click(x1, y1);
    run.Click(x2, y2);
    run.Type(width);
  }
  void Finish(const char* command, int16_t op, const std::string& answer = "Y") {
    run.Define(command, {{cmd::kStepString, "", "", op}});
    run.Type(answer);
  }

  std::vector<std::string> Journal() const { return replay.Journal(); }
  // The journal's lines from the first that starts with `head`.
  std::vector<std::string> From(const std::string& head) const {
    const std::vector<std::string> j = Journal();
    auto it = std::find_if(j.begin(), j.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    return {it, j.end()};
  }
};

TEST_F(SeamCommandTest, FinishSeamJournalsWidthEditsLevelAndReplaysAlike) {
  Rectangle();
  SeamVal("1");
  ChnVal(0, 0, 40, 0, "2");  // the bottom side 2 wide
  run.Define("Sem_Eliminate", {{cmd::kStepValue, "", "Integer 0~4"}});
  run.Type("2");
  EXPECT_EQ(p.settings.PendingEliminateMode, 2);
  Finish("Sem_FinishSeam", -51);

  EXPECT_EQ(p.store.CurrentObject, 0) << "the piece is released";
  EXPECT_EQ(p.settings.PendingEliminateMode, 0) << "the level goes with the seam built";
  const std::vector<float> box = SeamBox();
  EXPECT_NEAR(box[0], -1, 1e-4);
  EXPECT_NEAR(box[1], -2, 1e-4) << "the changed side";
  EXPECT_NEAR(box[2], 41, 1e-4);
  EXPECT_NEAR(box[3], 31, 1e-4);
  for (const Vertex& v : Section(2))
    EXPECT_TRUE(v.number == 0 || v.number > 10000) << "a seam corner carries its outline number + 10000";

  const std::vector<std::string> tail = From("-32");
  ASSERT_GE(tail.size(), 8u);
  EXPECT_EQ(tail[0], "-32,1");
  EXPECT_EQ(tail[1].substr(0, 15), "0,\"Sem_ChnVal\",");
  EXPECT_EQ(tail[2].substr(0, 2), "7,");
  EXPECT_EQ(tail[3].substr(0, 2), "7,");
  EXPECT_EQ(tail[4], "3,2");
  EXPECT_EQ(tail[5], "-62,2");
  EXPECT_EQ(tail[6].substr(0, 21), "0,\"Sem_FinishSeam\",1,");
  EXPECT_EQ(tail[7], "5,\"Y\"");
  for (const std::string& l : Journal()) {
    EXPECT_EQ(l.find("Sem_SeamVal"), std::string::npos) << "settings are not journaled";
    EXPECT_EQ(l.find("Sem_Eliminate"), std::string::npos);
  }

  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
  EXPECT_EQ(o.ring, "");
  EXPECT_EQ(o.journalAfter, o.journalBefore);
}

// The seam's points are of the kinds of the outline points they stand off:
// the start, the points along a curve, the ends of straight lines.
TEST_F(SeamCommandTest, TheSeamsPointsTakeTheKindsOfTheOutlinesPoints) {
  p.settings.CurveSectionCount = 3;
  Build({{"0,0", 0}, {"20,-5", 0}, {"40,0", 1}, {"40,30", 1}, {"20,35", 0}, {"0,30", 1}});
  Select();
  SeamVal("1");
  Finish("Sem_FinishSeam", -51);
  const std::vector<Vertex> seam = Section(2), outline = Section(1);
  ASSERT_EQ(seam.size(), outline.size());
  for (size_t i = 0; i < seam.size(); ++i) EXPECT_EQ(seam[i].value, outline[i].value) << i;
  std::set<float> kinds;
  for (const Vertex& v : outline) kinds.insert(v.value);
  EXPECT_EQ(kinds, (std::set<float>{0, 1, 2})) << "the fixture has each kind";
}

TEST_F(SeamCommandTest, AWidthTypedAsASizeCodeIsJournaledAsTextAndEvaluatedPerSize) {
  Rectangle();
  SeamVal("A");
  EXPECT_EQ(p.seams.DefaultSeamFormula, "A");
  Finish("Sem_FinishSeam", -51);
  ASSERT_FALSE(From("-34").empty());
  EXPECT_EQ(From("-34")[0], "-34,\"A\"");
  EXPECT_TRUE(From("-32").empty());
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);

  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  const std::vector<float> box = SeamBox();
  EXPECT_NEAR(box[0], -3, 1e-4) << "size L's own width";
  EXPECT_NEAR(box[3], 33, 1e-4);
  const std::string large = store::DumpStore(p);
  replay.Regenerate();
  EXPECT_EQ(store::DumpStore(p), large);
}

TEST_F(SeamCommandTest, SwapPatSeamTwiceTurnsOutlinesIntoSeamsAndReplaysAlike) {
  Rectangle();
  SeamVal("2");
  Finish("Sem_SwapPatSeam1", -52);
  std::vector<Vertex> seam = Section(2), outline = Section(1);
  ASSERT_EQ(seam.size(), 5u);
  EXPECT_EQ(seam[0].x, 0);
  for (const Vertex& v : seam) EXPECT_TRUE(v.number > 10000) << v.number;
  ASSERT_GE(outline.size(), 5u);
  EXPECT_NEAR(outline[0].x, 2, 1e-4) << "the new outline lies inside";
  Select();
  Finish("Sem_SwapPatSeam1", -52);
  seam = Section(2);
  ASSERT_GE(seam.size(), 5u);
  EXPECT_NEAR(seam[0].x, 2, 1e-4) << "the first swap's outline is the seam now";
  for (const Vertex& v : seam) EXPECT_TRUE(v.number == 0 || v.number > 10000) << v.number;
  EXPECT_NEAR(Section(1)[0].x, 4, 1e-4);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.ring, "");
  p.sizeTable.CurrentSize = 2;
  replay.Regenerate();
  EXPECT_EQ(store::CheckRing(p), "");
}

TEST_F(SeamCommandTest, InwardSymbolAndSeamExpandReplayAlike) {
  Rectangle();
  SeamVal("1");
  Finish("Sem_FinishSeam", -51);
  Select();
  Finish("Sem_SeamExpand", -56);
  EXPECT_NEAR(SeamBox()[0], -2, 1e-4) << "one more outside the old seam";
  Select();
  Finish("Sem_InwardSymbol", -52);
  EXPECT_EQ(p.store.CurrentObject, 0);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.ring, "");
}

// An answer other than "Y", and a build that yields no line, change and
// journal nothing.
TEST_F(SeamCommandTest, RefusedFinishesLeaveStoreAndJournalUnchanged) {
  const struct {
    const char* command;
    int16_t op;
    const char* answer;
  } kCases[] = {
      {"Sem_FinishSeam", -51, "N"}, {"Sem_FinishSeam", -51, "Yes"}, {"Sem_SwapPatSeam1", -52, "N"},
      {"Sem_SeamExpand", -56, "Y"},  // the piece has no seam to expand
  };
  Rectangle();
  SeamVal("1");
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.answer);
    Select();
    const std::string before = store::DumpStore(p);
    const std::vector<std::string> journal = Journal();
    Finish(c.command, c.op, c.answer);
    cmd::ClearCommand(p);
    EXPECT_EQ(Journal(), journal);
    EXPECT_TRUE(Section(2).empty());
  }
}

TEST_F(SeamCommandTest, EditsSetThePerPointValues) {
  Rectangle();
  const int16_t n = p.drawing.TempPoints.Count;
  ASSERT_EQ(n, 5);
  SeamVal("1");
  // From point 1 to a point in the second half: the run over the closing point.
  ChnVal(0, 0, 0, 30, "3");
  auto& ps = p.pieces;
  EXPECT_EQ(ps.SegmentWidth[1], 1);
  EXPECT_EQ(ps.SegmentWidth[4], 3);
  // One point twice: every side.
  ChnVal(40, 0, 40, 0, "4");
  for (int16_t k = 1; k < n; ++k) EXPECT_EQ(ps.SegmentWidth[k], 4) << k;

  run.Define("Sem_TaperVal1", {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue}, {cmd::kStepValue}}, 1);
  run.Click(0, 0);
  run.Click(0, 30);
  run.Type("2");
  run.Type("5");
  EXPECT_EQ(ps.TaperWidth[n], 2) << "point 1 stands for the closing point";
  EXPECT_EQ(ps.TaperWidth[4], 5);
  EXPECT_EQ(ps.TaperKey[n], 1);
  EXPECT_EQ(ps.TaperKey[4], 1);
  // Point 1 picked second stands for the closing point as well.
  run.Define("Sem_TaperVal1", {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue}, {cmd::kStepValue}}, 1);
  run.Click(0, 30);
  run.Click(0, 0);
  run.Type("7");
  run.Type("8");
  EXPECT_EQ(ps.TaperWidth[4], 7);
  EXPECT_EQ(ps.TaperWidth[n], 8) << "point 1 as the second pick stands for the closing point";

  run.Define("Sem_CnrHem", {{cmd::kStepControlPoint}, {cmd::kStepValue}, {cmd::kStepValue}}, 1);
  run.Click(40, 0);
  run.Type("0");
  run.Type("1");
  EXPECT_EQ(ps.CornerKind[2], -2);
  run.Define("Sem_Ptotrude", {{cmd::kStepControlPoint}, {cmd::kStepValue}}, 1);
  run.Click(40, 30);
  run.Type("1");
  EXPECT_EQ(ps.CornerKind[3], 8);
  run.Define("Sem_EdgeHem", {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue}}, 1);
  run.Click(0, 30);
  run.Click(0, 0);
  run.Type("0");
  EXPECT_EQ(ps.CornerKind[4], 1);
  EXPECT_EQ(ps.CornerKind[n], -1);
  EXPECT_EQ(ps.CornerKind[1], -1) << "the first point carries the closing point's code";

  // A new width closes the edit: the next seam command starts from it.
  SeamVal("6");
  run.Define("Sem_Ptotrude", {{cmd::kStepControlPoint}, {cmd::kStepValue}}, 1);
  run.Click(40, 30);
  run.Type("0");
  for (int16_t k = 1; k <= n; ++k) {
    EXPECT_EQ(ps.SegmentWidth[k], 6) << k;
    EXPECT_EQ(ps.TaperWidth[k], 0) << k;
  }
  EXPECT_EQ(ps.CornerKind[3], 7);
  EXPECT_EQ(ps.CornerKind[2], 0);
}

// A notch verb of no command refuses by name and journals nothing.
TEST_F(SeamCommandTest, VerbsNotBuiltRefuseByName) {
  Rectangle();
  for (const char* name : {"Noc_Nothing"}) {
    const std::vector<std::string> journal = Journal();
    messages.clear();
    messageTexts.clear();
    cmd::ClearCommand(p);
    p.command.record.CommandName = name;
    p.command.record.StepCount = 0;
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
    EXPECT_EQ(messages, std::vector<int16_t>{135}) << name;
    ASSERT_EQ(messageTexts.size(), 1u);
    EXPECT_NE(messageTexts[0].find(name), std::string::npos);
    EXPECT_EQ(Journal(), journal) << name;
  }
}

// An older program's journal keeps a seam's widths in -31 (the width
// alone) and -33 (an entry of the per-point lists) where this one journals
// -32 and the side edits: a journal rewritten so rebuilds what the live
// commands drew, whatever width the program held when it was opened.
void ReplayWithOlderWidthRecords(SeamCommandTest& t, bool sideEdit, const std::vector<std::string>& widthLines) {
  t.Rectangle();
  t.SeamVal("1");
  if (sideEdit) t.ChnVal(0, 0, 40, 0, "2");  // the bottom side 2 wide
  t.Finish("Sem_FinishSeam", -51);
  // "-32,1" and the side edit's lines up to the finishing command, replaced.
  std::vector<std::string> lines = t.Journal();
  const auto at = std::find(lines.begin(), lines.end(), std::string("-32,1"));
  ASSERT_NE(at, lines.end());
  const auto finish =
      std::find_if(at, lines.end(), [](const std::string& l) { return l.rfind("0,\"Sem_FinishSeam\"", 0) == 0; });
  ASSERT_NE(finish, lines.end());
  const auto from = lines.erase(at, finish);
  lines.insert(from, widthLines.begin(), widthLines.end());
  {
    vb::TextWriter w(store::LayerMacroFile(8), vb::TextWriter::Mode::Output);
    for (const std::string& l : lines) w.Print(l);
    w.Close();
  }
  // Opened with another width in force, its lists filled from it.
  t.p.seams.DefaultSeamWidth = 5;
  pieces::SetSeamWidths(t.p, 5);
  t.p.seams.SeamWidthsReady = 0;
  const auto o = t.replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
  EXPECT_EQ(o.journalAfter, lines);
  EXPECT_TRUE(t.messages.empty());
}

TEST_F(SeamCommandTest, AnOlderWidthRecordReplaysAsTheLiveWidth) {
  ReplayWithOlderWidthRecords(*this, false, {"-31,1"});
}

TEST_F(SeamCommandTest, AnOlderListEntryReplaysAsTheLiveSideEdit) {
  ReplayWithOlderWidthRecords(*this, true, {"-32,1", "-33,1,2,0,0"});
}

// A -33 entry outside the lists fails the replay with message 80.
TEST_F(SeamCommandTest, ASeamEntryOutsideTheListsFailsTheReplay) {
  Rectangle();
  SeamVal("1");
  Finish("Sem_FinishSeam", -51);
  {
    vb::TextWriter w(store::LayerMacroFile(8), vb::TextWriter::Mode::Append);
    w.Print("-33,5121,2,0,0");
    w.Close();
  }
  p.command.BusyMode = cmd::kBusyReplay;
  grading::ReplayLayerMacro(p);
  p.command.BusyMode = cmd::kBusyNone;
  EXPECT_EQ(messages, std::vector<int16_t>{80});
}

// -16 sets the recorded outline counter, and with a current piece its
// outline counter; FinishSeam in a version-4 drawing takes it.
TEST_F(SeamCommandTest, RecordedOutlineCounterOfAVersion4Drawing) {
  Rectangle();
  const std::filesystem::path layer = temp / "Layer8.Mac";
  std::filesystem::remove(layer);
  store::WriteLayerMacroHeader(p);
  {
    vb::TextWriter w(store::LayerMacroFile(8), vb::TextWriter::Mode::Append);
    w.Print("-16,40");
    w.Close();
  }
  const int16_t h = p.store.CurrentObject;
  ASSERT_NE(h, 0);
  p.command.BusyMode = cmd::kBusyReplay;
  grading::ReplayLayerMacro(p);
  p.command.BusyMode = cmd::kBusyNone;
  EXPECT_EQ(p.grading.RecordedCounterFirst, 40);
}

// A version-4 drawing numbers the built seam's outline from the counter its
// journal recorded; without a recorded counter, or in another version, the
// outline keeps the number it had.
TEST_F(SeamCommandTest, FinishSeamNumbersTheOutlineFromAVersion4RecordedCounter) {
  struct Row {
    int16_t version, counter;
    bool taken;
  };
  for (const Row r : {Row{4, 40, true}, Row{4, 0, false}, Row{6, 50, false}}) {
    SCOPED_TRACE(testing::Message() << "version " << r.version << ", counter " << r.counter);
    Rectangle();
    const int16_t h = p.store.CurrentObject;
    ASSERT_NE(h, 0);
    const int16_t service = store::ServiceElement(p.store, h, 1);
    const int16_t before = p.store.ElemNumber[service];
    ASSERT_NE(before, r.counter);
    p.files.GraphFileVersion = r.version;
    p.grading.RecordedCounterFirst = r.counter;
    SeamVal("1");
    Finish("Sem_FinishSeam", -51);
    EXPECT_EQ(p.store.ElemNumber[service], r.taken ? r.counter : before);
    p.files.GraphFileVersion = 6;
    p.grading.RecordedCounterFirst = 0;
  }
}

}  // namespace
