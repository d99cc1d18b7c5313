// The seam corner and side trims on a journaled layer: where each cuts, the
// corner at the seam's start, the records (-72, -71) they journal, the
// replay cutting each size at its own corner, the refusals; the seam-width
// check.
#include "cad/seams/trims.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "cad/geomutil/reference_point.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/piece_modify.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/seams/seams.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/store_debug.h"
#include "cad/store/traces.h"
#include "cad/words/messages.h"
#include "platform/ui_model.h"
#include "common/vb_text_file.h"
#include "testing/full_disk.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
namespace ui = platform::ui;

using Points = std::vector<std::array<float, 2>>;

struct TrimTest : piecetest::JournaledPieceTest {
  void SetUp() override {
    JournaledPieceTest::SetUp();
    seams::RegisterSeamCommands(p);
    pieces::RegisterModifyStepOps(p);
    pieces::RegisterModifyCommands(p);
    ThreeSizesOfA(1, 1);  // A: 1, 2, 3
    p.settings.CurveSectionCount = 1;
    p.settings.UnitFactor = 1;
  }

  // A 40 x 30 rectangle with a seam line as wide as the size code A.
  void Piece(const std::vector<std::pair<std::string, int16_t>>& corners = {
                 {"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}}) {
    Build(corners);
    Select();
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type("A");
    run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
    run.Type("Y");
    Select();
  }

  // The seam line of the layer's last piece.
  Points Seam() const {
    Points out;
    const store::ElementStore& s = p.store;
    const int16_t h = p.layers.LayerObjectLast[p.layers.CurrentLayer];
    const int16_t last = h ? store::SectionEnd(s, h, 2) : 0;
    if (last == 0) return out;
    int16_t e = store::SectionEnd(s, h, 1);
    do {
      e = s.ElemNext[e];
      out.push_back({s.ElemX[e], s.ElemY[e]});
    } while (e != last);
    return out;
  }

  static void ExpectPoints(const Points& got, const Points& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k][0], want[k][0], 1e-3) << k;
      EXPECT_NEAR(got[k][1], want[k][1], 1e-3) << k;
    }
  }

  // "TrimCnr1" at the seam corner (41, -1) through (40, -1), beside the
  // outline corner (40, 0).
  void TrimCornerBesideRight() {
    run.Define("Sem_TrimCnr1", {{K, "", "", -53}, {P}}, 1);
    run.Click(41, -1);
    run.Type("40,-1");
    cmd::ClearCommand(p);
  }

  std::vector<std::string> Journal() const { return replay.Journal(); }
  std::vector<std::string> From(const std::string& head) const {
    const std::vector<std::string> j = Journal();
    auto it = std::find_if(j.begin(), j.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    return {it, j.end()};
  }

  static constexpr int16_t K = cmd::kStepControlPoint, P = cmd::kStepPoint, V = cmd::kStepValue,
                           T = cmd::kStepString;
};

// "TrimCnr1" through a point beside the corner: the cut square to the
// corner's bisector; -72 and -71 journaled; each size cut at the same
// distance from its own outline corner.
TEST_F(TrimTest, TrimCnr1CutsEachSizeAtItsOwnCorner) {
  Piece();
  TrimCornerBesideRight();
  ExpectPoints(Seam(), {{-1, -1}, {40, -1}, {41, 0}, {41, 31}, {-1, 31}, {-1, -1}});
  const std::vector<std::string> tail = From("-72");
  ASSERT_GE(tail.size(), 6u);
  EXPECT_EQ(tail[1], "-71,1");
  EXPECT_EQ(tail[2].substr(0, 18), "0,\"Sem_TrimCnr1\",2");
  EXPECT_EQ(tail.back(), "-71,0") << "the command cleared";

  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.ring, "");
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  ExpectPoints(Seam(), {{-3, -3}, {38, -3}, {43, 2}, {43, 33}, {-3, 33}, {-3, -3}});
}

// A hatch after a trim goes into the trimmed piece alone, even in a store
// used through, where element 1 is a symbol vertex of another piece.
TEST_F(TrimTest, AHatchAfterATrimAddsItsLinesToTheTrimmedPieceAlone) {
  const auto symbolVertices = [&](int16_t h) {
    int n = 0;
    for (int16_t e = p.store.ElemNext[h]; e != p.store.ElemNext[store::ObjectEnd(p.store, h)]; e = p.store.ElemNext[e])
      n += p.store.ElemType[e] == store::ElemSymbolVertex;
    return n;
  };
  const auto turn = [&](const std::function<bool()>& done) {
    store::TempMacHold once(p);
    store::NumberingSuspended numbering(p);
    for (int n = 0; n < 70000 && !done(); ++n) store::DeletePoint(p, store::AddPoint(p, 1, 0, 0, 0, 0));
  };
  // The other piece, its line across it on element 1.
  turn([&] { return p.store.FreeListHead != 1; });  // element 1 sent to the back of the free list
  Build({{"100,0", 1}, {"140,0", 1}, {"140,30", 1}, {"100,30", 1}});
  Select();
  const int16_t other = p.store.CurrentObject;
  turn([&] { return p.store.FreeListHead == 1; });  // round to it again: the line takes it
  run.Define("Sym_PallLnDist", {{P}, {P}, {P}, {V}}, 4);
  run.Type("100,0");
  run.Type("110,0");
  run.Type("100,10");
  run.Type("0");
  cmd::ClearCommand(p);
  ASSERT_EQ(p.store.ElemType[1], store::ElemSymbolVertex);
  const int line = symbolVertices(other);
  Piece();
  const int16_t trimmed = p.store.CurrentObject;
  TrimCornerBesideRight();
  run.Define("Sym_Hatch1", {{V, "NoDcAv"}, {V}, {V}, {P}});
  run.Type("90");
  run.Type("5");
  run.Type("1");
  run.Type("20,15");
  cmd::ClearCommand(p);
  EXPECT_EQ(store::CheckRing(p), "");
  EXPECT_EQ(symbolVertices(trimmed), 2 * 7) << "lines at x = 5, 10, ... 35";
  EXPECT_EQ(symbolVertices(other), line);
}

// A replay recorded for the debug trace: the trim's last records are the
// numbers of the trimmed piece, every numbered element in chain order, as
// a later comparison of another replay reads them.
TEST_F(TrimTest, ARecordedReplayTracesTheTrimmedPiece) {
  Piece();
  TrimCornerBesideRight();
  const int16_t trim = p.layers.LayerCommandCount[8];
  store::BeginDebugRecording(p);
  replay.Regenerate();
  store::EndDebugRecording(p, 1);
  std::vector<int16_t> piece;
  const store::ElementStore& s = p.store;
  const int16_t h = p.layers.LayerObjectLast[8];
  for (int16_t e = store::ServiceElement(s, h, 4); e != store::ObjectEnd(s, h);) {
    e = s.ElemNext[e];
    if (s.ElemNumber[e] != 0) piece.push_back(s.ElemNumber[e]);
  }
  const std::string trace = Read("DeBug.fil");
  ASSERT_GE(trace.size(), 4 * piece.size());
  const auto at = [&](size_t k) {
    return static_cast<int16_t>(static_cast<uint8_t>(trace[k]) | static_cast<uint8_t>(trace[k + 1]) << 8);
  };
  std::vector<int16_t> last;
  for (size_t k = trace.size() - 4 * piece.size(); k < trace.size(); k += 4) {
    EXPECT_EQ(at(k), trim) << "the trim's command";
    last.push_back(at(k + 2));
  }
  EXPECT_EQ(last, piece);
}

// A journal that cannot be written says so at each record it refuses: the
// seam pick record, the command's lines and the record that clears the
// picks. The trim is made all the same.
TEST_F(TrimTest, AFullDiskUnderTheJournalIsReported) {
  Piece();
  run.Define("Sem_TrimCnr1", {{K, "", "", -53}, {P}}, 1);
  run.Click(41, -1);
  messages.clear();
  {
    const protamsu::testing::FullDisk full(1);
    run.Type("40,-1");
  }
  cmd::ClearCommand(p);
  EXPECT_EQ(messages, std::vector<int16_t>(3, words::kMsgPreparedError));
  ExpectPoints(Seam(), {{-1, -1}, {40, -1}, {41, 0}, {41, 31}, {-1, 31}, {-1, -1}});
}

// On a layer below the journaled ones the trim is made and nothing is
// journaled, the seam pick record neither.
TEST_F(TrimTest, ALayerBelowTheJournaledOnesGetsNoJournal) {
  cmd::SelectLayer(p, 6, 0);
  p.layers.LayerInUse[6] = 1;
  Piece();
  TrimCornerBesideRight();
  ExpectPoints(Seam(), {{-1, -1}, {40, -1}, {41, 0}, {41, 31}, {-1, 31}, {-1, -1}});
  EXPECT_EQ(Journal(), std::vector<std::string>{});
}

// The corner at the seam's first vertex: the first and the closing vertex
// both come to the first crossing and the seam stays closed.
TEST_F(TrimTest, ACornerAtTheSeamsStartKeepsItClosed) {
  Piece();
  run.Define("Sem_TrimCnr1", {{K, "", "", -53}, {P}}, 1);
  run.Click(-1, -1);
  run.Type("0,-1");
  cmd::ClearCommand(p);
  const Points seam = Seam();
  ExpectPoints(seam, {{0, -1}, {41, -1}, {41, 31}, {-1, 31}, {-1, 0}, {0, -1}});
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.ring, "");
}

// A length trim at the seam's start corner: a length past the seam's first
// vertex takes that vertex away; the cut's new seam points are drawn in the
// seam's own colour.
TEST_F(TrimTest, AStartCornerTrimPastTheFirstSeamVertexTakesItAway) {
  const struct {
    const char* first;  // along the side after the corner
    const char* second;
    Points seam;
  } kCases[] = {
      {"7", "3", {{6, -1}, {41, -1}, {41, 31}, {-1, 31}, {-1, 2}, {6, -1}}},
      {"3", "7", {{2, -1}, {5, -1}, {41, -1}, {41, 31}, {-1, 31}, {-1, 6}, {2, -1}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.first);
    Fresh();
    Piece({{"0,0", 1}, {"5,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    run.Define("Sem_LengTrimCnr", {{V, "", "> 0"}, {V, "", "> 0"}, {K, "", "", -53}, {T}}, 1);
    run.Type(c.first);
    run.Type(c.second);
    run.Click(-1, -1);
    run.Type("Y");
    cmd::ClearCommand(p);
    ExpectPoints(Seam(), c.seam);
    const store::ElementStore& s = p.store;
    const int16_t h = p.layers.LayerObjectLast[8], last = store::SectionEnd(s, h, 2);
    const int16_t first = s.ElemNext[store::SectionEnd(s, h, 1)];
    for (int16_t e = first; e != last;) {
      e = s.ElemNext[e];
      EXPECT_EQ(s.ElemAttr[e], s.ElemAttr[first]) << s.ElemX[e] << "," << s.ElemY[e];
    }
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.ring, "");
  }
}

// The same corner cut at a typed angle and along the outline sides: the
// seam's first corner is cut like any other and the seam stays closed.
TEST_F(TrimTest, TheSeamsStartCornerIsCutByTheOtherTrimsToo) {
  const struct {
    const char* command;
    std::vector<protamsu::testing::CommandDriver::Step> steps;
    std::vector<std::string> input;  // "@x,y" a click
  } kCases[] = {
      {"Sem_AngTrimCnr1", {{V, "NoDcAv"}, {K, "", "", -53}, {P}}, {"135", "@-1,-1", "0,-1"}},
      {"Sem_TrimSide", {{K}}, {"@0,0"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    Fresh();
    Piece();
    run.Define(c.command, c.steps, 1);
    for (const std::string& in : c.input) {
      if (in[0] == '@') {
        const size_t comma = in.find(',');
        run.Click(std::stof(in.substr(1, comma - 1)), std::stof(in.substr(comma + 1)));
      } else {
        run.Type(in);
      }
    }
    cmd::ClearCommand(p);
    ExpectPoints(Seam(), {{0, -1}, {41, -1}, {41, 31}, {-1, 31}, {-1, 0}, {0, -1}});
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.ring, "");
  }
}

// A journal that names the closing entry of the seam (of the outline for a
// side trim) for the corner at its start, one a click never picks as the
// first entry lies on it, trims the same corner as the first entry: the
// ring has one corner there.
TEST_F(TrimTest, TheClosingEntryOfAJournalTrimsTheRingsStartCorner) {
  const Points square = {{0, -1}, {41, -1}, {41, 31}, {-1, 31}, {-1, 0}, {0, -1}};
  const struct {
    const char* command;
    std::vector<protamsu::testing::CommandDriver::Step> steps;
    std::vector<std::string> input;  // "@" the click on the corner
    Points seam;
  } kCases[] = {
      {"Sem_TrimCnr1", {{K, "", "", -53}, {P}}, {"@", "0,-1"}, square},
      {"Sem_AngTrimCnr1", {{V, "NoDcAv"}, {K, "", "", -53}, {P}}, {"135", "@", "0,-1"}, square},
      {"Sem_LengTrimCnr", {{V, "", "> 0"}, {V, "", "> 0"}, {K, "", "", -53}, {T}}, {"2", "3", "@", "Y"},
       {{1, -1}, {41, -1}, {41, 31}, {-1, 31}, {-1, 2}, {1, -1}}},
      {"Sem_TrimSide", {{K}}, {"@"}, square},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    Fresh();
    Piece();
    run.Define(c.command, c.steps, 1);
    std::string first, closing;
    for (const std::string& in : c.input) {
      if (in != "@") {
        run.Type(in);
        continue;
      }
      run.Click(-1, -1);
      const store::TempPointList& t = p.drawing.TempPoints;
      first = "7,1," + std::to_string(t.VertexNumber[1]);
      closing = "7," + std::to_string(t.Count) + "," + std::to_string(t.VertexNumber[t.Count]);
    }
    cmd::ClearCommand(p);
    ExpectPoints(Seam(), c.seam);
    std::vector<std::string> journal = Journal();
    const auto pick = std::find(journal.begin(), journal.end(), first);
    ASSERT_NE(pick, journal.end());
    *pick = closing;
    {
      vb::TextWriter out(store::LayerMacroFile(p.layers.CurrentLayer), vb::TextWriter::Mode::Output);
      for (const std::string& line : journal) out.Print(line);
    }
    replay.Regenerate();
    ExpectPoints(Seam(), c.seam);
    EXPECT_EQ(store::CheckRing(p), "");
  }
}

// The side trims: along the outline sides prolonged, and moved out; a
// distance of 0 cuts as "TrimSide" does.
struct SideCase {
  const char* command;
  const char* distance;
  Points corner;  // what replaces the seam corner (41, -1)
};
const SideCase kSideCases[] = {
    {"Sem_TrimSide", "", {{40, -1}, {41, 0}}},
    {"Sem_CutSide", "0", {{40, -1}, {41, 0}}},
    {"Sem_CutSide", "0.5", {{40.5f, -1}, {40.5f, -0.5f}, {41, -0.5f}}},
};
struct SideTrim : TrimTest, ::testing::WithParamInterface<SideCase> {};

TEST_P(SideTrim, FollowsTheOutlineSides) {
  const SideCase& c = GetParam();
  Piece();
  if (*c.distance) run.Define(c.command, {{K}, {V}}, 1);
  else run.Define(c.command, {{K}}, 1);
  run.Click(40, 0);
  if (*c.distance) run.Type(c.distance);
  cmd::ClearCommand(p);
  Points want = {{-1, -1}};
  want.insert(want.end(), c.corner.begin(), c.corner.end());
  want.insert(want.end(), {{41, 31}, {-1, 31}, {-1, -1}});
  ExpectPoints(Seam(), want);
  EXPECT_TRUE(From("-71").empty()) << "the outline's corners are picked";
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.ring, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SideTrim, ::testing::ValuesIn(kSideCases));

// A side cut moved out at a vertex where the outline runs on straight: the
// moved sides meet nowhere, and nothing is cut.
TEST_F(TrimTest, ASideCutWhereTheSidesRunOnStraightCutsNothing) {
  Piece({{"0,0", 1}, {"20,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  run.Define("Sem_CutSide", {{K}, {V}}, 1);
  run.Click(20, 0);
  run.Type("0.5");
  cmd::ClearCommand(p);
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(Journal(), journal);
}

// "LengTrimCnr" between the seam points at two lengths from the corner,
// only on exactly "Y"; a line that misses changes nothing.
TEST_F(TrimTest, LengthTrimAndRefusals) {
  Piece();
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  for (const char* answer : {"N", "Yes"}) {
    run.Define("Sem_LengTrimCnr", {{V, "", "> 0"}, {V, "", "> 0"}, {K, "", "", -53}, {T}}, 1);
    run.Type("2");
    run.Type("3");
    run.Click(41, -1);
    run.Type(answer);
    cmd::ClearCommand(p);
    EXPECT_EQ(store::DumpStore(p), before) << answer;
    EXPECT_EQ(Journal(), journal) << answer;
  }
  // The line far beside the piece crosses no seam.
  run.Define("Sem_AngTrimCnr1", {{V, "NoDcAv"}, {K, "", "", -53}, {P}}, 1);
  run.Type("0");
  run.Click(41, -1);
  run.Type("20,100");
  cmd::ClearCommand(p);
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(Journal(), journal);

  run.Define("Sem_LengTrimCnr", {{V, "", "> 0"}, {V, "", "> 0"}, {K, "", "", -53}, {T}}, 1);
  run.Type("2");
  run.Type("3");
  run.Click(41, -1);
  run.Type("Y");
  cmd::ClearCommand(p);
  ExpectPoints(Seam(), {{-1, -1}, {39, -1}, {41, 2}, {41, 31}, {-1, 31}, {-1, -1}});
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
}

// The width check: the distance of the parallel seam side from the picked
// outline side, shown and not journaled; a seam without a side parallel to
// the picked one measures nothing.
TEST_F(TrimTest, CheckStiValMeasuresTheParallelSeamSide) {
  ui::Register(t.ui, "SeamFrm", [](ui::Form& f) { f.Add(ui::Kind::Label, "StiValLab"); });
  ui::Form& form = ui::Load(t.ui, "SeamFrm");
  Piece();
  const std::vector<std::string> journal = Journal();
  run.Define("Sem_CheckStiVal", {{cmd::kStepElementPair, "06 Sm Sgm"}}, 1);
  run.Click(20, 0);
  EXPECT_EQ(form.Get("StiValLab").caption, "1");
  EXPECT_EQ(Journal(), journal);
}

// A triangle whose bottom seam side tapers from 1 to 3: no seam side is
// parallel to the bottom, and the walk ends after one turn, not done.
TEST_F(TrimTest, CheckStiValWithoutAParallelSeamSideMeasuresNothing) {
  ui::Register(t.ui, "SeamFrm", [](ui::Form& f) { f.Add(ui::Kind::Label, "StiValLab"); });
  ui::Form& form = ui::Load(t.ui, "SeamFrm");
  Build({{"0,0", 1}, {"40,0", 1}, {"20,30", 1}});
  Select();
  run.Define("Sem_SeamVal", {{cmd::kStepValue}});
  run.Type("1");
  run.Define("Sem_TaperVal1", {{K}, {K}, {V}, {V}}, 1);
  run.Click(0, 0);
  run.Click(40, 0);
  run.Type("1");
  run.Type("3");
  run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
  run.Type("Y");
  form.Get("StiValLab").caption = "none";
  run.Define("Sem_CheckStiVal", {{cmd::kStepElementPair, "06 Sm Sgm"}}, 1);
  run.Click(20, 0);
  EXPECT_EQ(form.Get("StiValLab").caption, "none");
  EXPECT_EQ(p.command.record.CommandDone, 0);
}

}  // namespace
namespace {

// The pleat corner: the corner moved to the apex between the two cut-back
// sides, and the fold mark from the mirrored point on one side through the
// outline corner to the other.
TEST_F(TrimTest, TrimPleatCnrCutsBackToAnApexWithAFoldMark) {
  Piece();
  const size_t before = Seam().size();
  run.Define("Sem_TrimPleatCnr", {{K, "", "", -53}, {V}}, 1);
  run.Click(41, -1);
  run.Type("0.5");
  cmd::ClearCommand(p);
  const Points seam = Seam();
  ASSERT_EQ(seam.size(), before + 2);
  // T1, the apex, T2 in seam order; the apex halfway between the two.
  EXPECT_NEAR(seam[2][0], (seam[1][0] + seam[3][0]) / 2, 1e-3);
  EXPECT_NEAR(seam[2][1], (seam[1][1] + seam[3][1]) / 2, 1e-3);
  EXPECT_NEAR(seam[1][1], -1, 1e-3) << "T1 on the side before";
  EXPECT_NEAR(seam[3][0], 41, 1e-3) << "T2 on the side after";
  const store::ElementStore& s = p.store;
  const int16_t h = p.layers.LayerObjectLast[8];
  Points mark;
  for (int16_t e = store::SectionEnd(s, h, 2); e != store::SectionEnd(s, h, 4);) {
    e = s.ElemNext[e];
    if (s.ElemType[e] == store::ElemSymbolVertex) mark.push_back({s.ElemX[e], s.ElemY[e]});
  }
  ExpectPoints(mark, {{39, -1}, {40, 0}, {41, 1}});
  EXPECT_FALSE(From("-71,1").empty());
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.ring, "");
}

// A seam side at the pleat corner shorter than the mirrored cut: the search
// goes on to the side beyond, and the vertex passed goes, so the pleat is
// the one of the plain corner, the side before or after broken or not; and
// the same a little higher, the origin between the outline and the seam.
TEST_F(TrimTest, APleatPastAShortSideIsThePleatOfThePlainCorner) {
  const struct {
    std::vector<std::pair<std::string, int16_t>> corners;
    float up;  // how far the piece stands above the plain one
  } kPieces[] = {
      {{{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}}, 0},
      {{{"0,0", 1}, {"39.5,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}}, 0},  // 1.5 before the seam corner
      {{{"0,0", 1}, {"40,0", 1}, {"40,0.5", 1}, {"40,30", 1}, {"0,30", 1}}, 0},  // 1.5 after it
      {{{"0,0.5", 1}, {"40,0.5", 1}, {"40,30.5", 1}, {"0,30.5", 1}}, 0.5f},
  };
  for (const auto& c : kPieces) {
    SCOPED_TRACE(c.corners[1].first + (c.corners.size() > 4 ? " " + c.corners[2].first : ""));
    Fresh();
    Piece(c.corners);
    run.Define("Sem_TrimPleatCnr", {{K, "", "", -53}, {V}}, 1);
    run.Click(41, -1 + c.up);
    run.Type("0.5");
    cmd::ClearCommand(p);
    Points want = {{-1, -1}, {39.7071f, -1}, {40.3536f, -0.353554f}, {41, 0.292892f}, {41, 31}, {-1, 31}, {-1, -1}};
    for (auto& at : want) at[1] += c.up;
    ExpectPoints(Seam(), want);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
  }
}

// The search goes on over ten sides at most: twelve short sides before (or
// after) the corner, the mirrored cut beyond the tenth of them makes the
// pleat; beyond the eleventh it is refused, the seam and the journal stay.
TEST_F(TrimTest, APleatSearchesTenSidesAtMost) {
  const struct {
    float side;  // the length of each short side
    bool after;  // the short sides after the corner, else before it
    bool made;
  } kCases[] = {{0.095f, false, true}, {0.087f, false, false}, {0.095f, true, true}, {0.087f, true, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.side) + (c.after ? " after" : " before"));
    Fresh();
    std::vector<std::pair<std::string, int16_t>> corners = {{"0,0", 1}};
    for (int j = 12; j >= 1 && !c.after; --j)
      corners.push_back({std::to_string(40 - c.side * static_cast<float>(j)) + ",0", 1});
    corners.push_back({"40,0", 1});
    for (int j = 1; j <= 12 && c.after; ++j) corners.push_back({"40," + std::to_string(c.side * static_cast<float>(j)), 1});
    for (const char* at : {"40,30", "0,30"}) corners.push_back({at, 1});
    Piece(corners);
    const Points before = Seam();
    const std::vector<std::string> journal = Journal();
    run.Define("Sem_TrimPleatCnr", {{K, "", "", -53}, {V}}, 1);
    run.Click(41, -1);
    run.Type("0.5");
    cmd::ClearCommand(p);
    if (!c.made) {
      ExpectPoints(Seam(), before);
      EXPECT_EQ(Journal(), journal);
      continue;
    }
    // The seam up to the short sides the search left, then the plain pleat.
    const Points plain = {{39.7071f, -1}, {40.3536f, -0.353554f}, {41, 0.292892f}};
    Points want(before.begin(), before.begin() + (c.after ? 1 : 3));
    want.insert(want.end(), plain.begin(), plain.end());
    want.insert(want.end(), before.end() - (c.after ? 5 : 3), before.end());
    ExpectPoints(Seam(), want);
  }
}

// At the seam's first corner the seam starts and ends at the apex, closed.
TEST_F(TrimTest, APleatAtTheSeamsStartCornerKeepsTheSeamClosed) {
  Piece();
  run.Define("Sem_TrimPleatCnr", {{K, "", "", -53}, {V}}, 1);
  run.Click(-1, -1);
  run.Type("0.5");
  cmd::ClearCommand(p);
  const float a = -0.5f / std::sqrt(2.0f), t = 1 - std::sqrt(2.0f) / 2;  // apex; T1, T2 on the sides
  ExpectPoints(Seam(), {{a, a}, {t, -1}, {41, -1}, {41, 31}, {-1, 31}, {-1, t}, {a, a}});
  const store::ElementStore& s = p.store;
  const int16_t h = p.layers.LayerObjectLast[8];
  Points mark;
  std::vector<float> pens;
  for (int16_t e = store::SectionEnd(s, h, 2); e != store::SectionEnd(s, h, 4);) {
    e = s.ElemNext[e];
    if (s.ElemType[e] == store::ElemSymbolVertex) {
      mark.push_back({s.ElemX[e], s.ElemY[e]});
      pens.push_back(s.ElemValue[e]);
    }
  }
  ExpectPoints(mark, {{-1, 1}, {0, 0}, {1, -1}});
  ASSERT_FALSE(pens.empty());
  EXPECT_EQ(pens[0], 0) << "the fold mark starts a stroke of its own";
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.ring, "");
}

// The facing: the seam between two seam corners replaced by the mirror image
// of the body side up to the facing edge; an edge that misses the seam
// changes nothing.
TEST_F(TrimTest, SeamFacingMirrorsTheBodySideAcrossTheFold) {
  canvas.BackColor = p.shell.layout.BackgroundColour;
  canvas.Cls();
  Piece();
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  const auto facing = [&](const char* depth) {
    run.Define("Sem_SeamFacing", {{K, "", "", -53}, {K}, {V}, {V}}, 0);
    run.Click(41, -1);
    run.Click(41, 31);
    run.Type(depth);
    run.Type(depth);
    cmd::ClearCommand(p);
  };
  facing("100");
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(Journal(), journal);
  // Both ends on one corner: no fold to mirror across.
  run.Define("Sem_SeamFacing", {{K, "", "", -53}, {K}, {V}, {V}}, 0);
  run.Click(41, -1);
  run.Click(41, -1);
  run.Type("5");
  run.Type("5");
  cmd::ClearCommand(p);
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(Journal(), journal);
  facing("5");
  ExpectPoints(Seam(), {{-1, -1}, {41, -1}, {46, -1}, {46, 31}, {41, 31}, {-1, 31}, {-1, -1}});
  EXPECT_NEAR(p.store.ElemY[p.layers.LayerObjectLast[8]], 46, 1e-3) << "the piece's extent takes the facing in";
  // The seam's old side along the fold is gone from the screen too: it
  // shows what the empty drawing area beside the piece shows.
  const platform::PixelPoint empty = canvas.ToPixel(100, 15);
  for (float y : {5.0f, 15.0f, 25.0f}) {
    const platform::PixelPoint at = canvas.ToPixel(41, y);
    EXPECT_EQ(canvas.PixelColour(at.x, at.y), canvas.PixelColour(empty.x, empty.y)) << y;
    const platform::PixelPoint edge = canvas.ToPixel(46, y);
    EXPECT_NE(canvas.PixelColour(edge.x, edge.y), canvas.PixelColour(empty.x, empty.y)) << "the facing edge shown";
  }
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.ring, "");
}

// A fold from the bottom's far corner back to the seam's start: the facing
// edge meets the seam off the body side, so the facing is refused; nothing
// changes, nothing is journaled.
TEST_F(TrimTest, AFacingWhoseEdgeMeetsTheSeamOffTheBodySideIsRefused) {
  Piece();
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  for (const char* depth : {"5", "20"}) {
    SCOPED_TRACE(depth);
    run.Define("Sem_SeamFacing", {{K, "", "", -53}, {K}, {V}, {V}}, 0);
    run.Click(41, -1);
    run.Click(-1, -1);
    run.Type(depth);
    run.Type(depth);
    cmd::ClearCommand(p);
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(Journal(), journal);
  }
}

// In a version-4 drawing a facing edge that misses the seam takes its own
// ends for the crossings; they lie off the seam, so the facing is refused as
// in a newer drawing: nothing changes, nothing is journaled.
TEST_F(TrimTest, AFacingEdgeThatMissesTheSeamOfAVersion4DrawingIsRefused) {
  Piece();
  p.files.GraphFileVersion = 4;
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  run.Define("Sem_SeamFacing", {{K, "", "", -53}, {K}, {V}, {V}}, 0);
  run.Click(41, -1);
  run.Click(41, 31);
  run.Type("100");
  run.Type("100");
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(Journal(), journal);
  cmd::ClearCommand(p);
}

// Depths of 5 and 10 slant the facing edge, each crossing mirrored from
// its own place; the seam vertex midway along the fold goes with the side.
TEST_F(TrimTest, AFacingOfTwoDepthsSlantsItsEdgeAndTakesTheFoldSidesVertex) {
  Piece({{"0,0", 1}, {"40,0", 1}, {"40,15", 1}, {"40,30", 1}, {"0,30", 1}});
  ExpectPoints(Seam(), {{-1, -1}, {41, -1}, {41, 15}, {41, 31}, {-1, 31}, {-1, -1}});
  run.Define("Sem_SeamFacing", {{K, "", "", -53}, {K}, {V}, {V}}, 0);
  run.Click(41, -1);
  run.Click(41, 31);
  run.Type("5");
  run.Type("10");
  cmd::ClearCommand(p);
  ExpectPoints(Seam(), {{-1, -1}, {41, -1}, {46, -1}, {51, 31}, {41, 31}, {-1, 31}, {-1, -1}});
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.ring, "");
}

// A facing edge past the body side's next corners mirrors those corners too.
TEST_F(TrimTest, AFacingDeeperThanTheNextCornersMirrorsThemToo) {
  Piece({{"0,0", 1}, {"20,0", 1}, {"40,0", 1}, {"40,30", 1}, {"20,30", 1}, {"0,30", 1}});
  run.Define("Sem_SeamFacing", {{K, "", "", -53}, {K}, {V}, {V}}, 0);
  run.Click(41, -1);
  run.Click(41, 31);
  run.Type("25");
  run.Type("25");
  cmd::ClearCommand(p);
  ExpectPoints(Seam(), {{-1, -1}, {20, -1}, {41, -1}, {62, -1}, {66, -1}, {66, 31}, {62, 31}, {41, 31}, {20, 31},
                        {-1, 31}, {-1, -1}});
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.ring, "");
}

}  // namespace
namespace {

// The reference vertex of an element: the numbered outline or seam corner
// nearest it, or the notch vertex on its side.
TEST_F(TrimTest, ElementReferencePointFindsTheNearestNumberedVertex) {
  Piece();
  const store::ElementStore& s = p.store;
  const int16_t h = p.store.CurrentObject;
  const auto at = [&](int16_t type, float x, float y) {
    for (int16_t e = h; e != store::ObjectEnd(s, h);) {
      e = s.ElemNext[e];
      if (s.ElemType[e] == type && s.ElemX[e] == x && s.ElemY[e] == y) return e;
    }
    return int16_t{0};
  };
  const int16_t seamCorner = at(store::ElemSeamVertex, 41, -1), outlineCorner = at(store::ElemOutlineVertex, 40, 0);
  ASSERT_NE(seamCorner, 0);
  int16_t r = -1;
  geomutil::ElementReferencePoint(p, 0, h, seamCorner, r);
  EXPECT_EQ(r, outlineCorner);
  geomutil::ElementReferencePoint(p, 1, h, outlineCorner, r);
  EXPECT_EQ(r, seamCorner);
  r = -1;
  geomutil::ElementReferencePoint(p, 0, 0, seamCorner, r);
  EXPECT_EQ(r, -1) << "no piece: nothing done";
  geomutil::ElementReferencePoint(p, 2, h, outlineCorner, r);
  EXPECT_EQ(r, 0) << "no notch on the side";
  // An I notch on the bottom seam side: its tip is no notch of the side,
  // its base is.
  p.seams.NotchType = 2;
  p.seams.NotchLength = 2;
  run.Define("Noc_SnapPos", {{P}}, 1);
  run.Type("20,0");
  cmd::ClearCommand(p);
  const int16_t seamStart = at(store::ElemSeamVertex, -1, -1);
  geomutil::ElementReferencePoint(p, 2, h, seamStart, r);
  EXPECT_EQ(r, 0) << "the base has notch code 0, the tip lies off the side";
  // Corners equally near the notch's base: the first along the line wins.
  const int16_t base = at(store::ElemNotchVertex, 20, -1);
  ASSERT_NE(base, 0);
  geomutil::ElementReferencePoint(p, 0, h, base, r);
  EXPECT_EQ(r, at(store::ElemOutlineVertex, 0, 0));
  geomutil::ElementReferencePoint(p, 1, h, base, r);
  EXPECT_EQ(r, seamStart);
  run.Define("Noc_Len2PosPt", {{P}, {P}}, 1);
  run.Type("20,1");
  run.Type("10,-1");  // a notch whose second vertex lies on the side
  cmd::ClearCommand(p);
  geomutil::ElementReferencePoint(p, 2, h, seamStart, r);
  EXPECT_EQ(r, 0) << "a stroke slanted across the side is none of its notches";
  // On the right side the notch drawn along it across its middle (41, 15)
  // is the reference, not the one nearer its end.
  for (const auto& [from, to] : {std::pair{"41,3", "41,5"}, {"41,14", "41,17"}}) {
    run.Define("Noc_Len2PosPt", {{P}, {P}}, 1);
    run.Type(from);
    run.Type(to);
    cmd::ClearCommand(p);
  }
  const int16_t rightCorner = at(store::ElemSeamVertex, 41, -1);
  ASSERT_NE(at(store::ElemNotchVertex, 41, 5), 0);
  ASSERT_NE(at(store::ElemNotchVertex, 41, 14), 0);
  geomutil::ElementReferencePoint(p, 2, h, rightCorner, r);
  EXPECT_EQ(r, at(store::ElemNotchVertex, 41, 14));
  // Another piece's corners are never the reference, however near.
  Build({{"19,-3", 1}, {"21,-3", 1}, {"21,-2", 1}, {"19,-2", 1}});
  geomutil::ElementReferencePoint(p, 0, h, base, r);
  EXPECT_EQ(r, at(store::ElemOutlineVertex, 0, 0));
}

// The reference is looked for within the piece's width plus its height (42 +
// 32 with the seam) round the element, and no farther in any direction.
TEST_F(TrimTest, ElementReferencePointLooksNoFartherThanThePiecesWidthPlusHeight) {
  Piece();
  const int16_t h = p.store.CurrentObject;
  Build({{"113,0", 1}, {"120,0", 1}, {"95,85", 1}});
  const store::ElementStore& s = p.store;
  const auto vertex = [&](float x, float y) {
    for (int16_t e = p.layers.LayerObjectFirst[8], n = 0; n < 1000; e = s.ElemNext[e], ++n)
      if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemX[e] == x && s.ElemY[e] == y) return e;
    return int16_t{0};
  };
  const struct {
    float x, y, cornerX, cornerY;  // the element, and its reference (none: -1)
  } kCases[] = {
      {113, 0, 40, 0},   // 73 from the corner (40, 0): within 74
      {120, 0, -1, -1},  // 80 from it
      {95, 85, -1, -1},  // 55 across and 55 up from (40, 30): within the box round it, 78 away
  };
  for (const auto& c : kCases) {
    const int16_t e = vertex(c.x, c.y);
    ASSERT_NE(e, 0) << c.x;
    int16_t r = -1;
    geomutil::ElementReferencePoint(p, 0, h, e, r);
    EXPECT_EQ(r, c.cornerX < 0 ? 0 : vertex(c.cornerX, c.cornerY)) << c.x << "," << c.y;
  }
}

// A piece without a seam line keeps its notches behind the outline: a side's
// notch is still found.
TEST_F(TrimTest, ElementReferencePointFindsTheNotchOfAPieceWithoutSeam) {
  Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
  Select();
  const int16_t h = p.store.CurrentObject;
  p.seams.NotchType = 2;
  p.seams.NotchLength = 2;
  run.Define("Noc_Len2PosPt", {{P}, {P}}, 1);
  run.Type("22,0");
  run.Type("18,0");  // along the bottom side, across its middle
  cmd::ClearCommand(p);
  const store::ElementStore& s = p.store;
  ASSERT_EQ(store::SectionEnd(s, h, 2), 0) << "no seam";
  int16_t notch = 0, start = 0;
  for (int16_t e = h; e != store::ObjectEnd(s, h);) {
    e = s.ElemNext[e];
    if (s.ElemType[e] == store::ElemNotchVertex && s.ElemX[e] == 22 && s.ElemY[e] == 0) notch = e;
    if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemX[e] == 0 && s.ElemY[e] == 0 && start == 0) start = e;
  }
  ASSERT_NE(notch, 0);
  int16_t r = -1;
  geomutil::ElementReferencePoint(p, 2, h, start, r);
  EXPECT_EQ(r, notch);
}

// "AngTrimCnr1" reads the typed angle in the angle unit: radians when the
// factor is 1.
TEST_F(TrimTest, AngTrimCnr1TakesTheAngleUnit) {
  Piece();
  p.settings.AngleFactor = 1;
  run.Define("Sem_AngTrimCnr1", {{V, "NoDcAv"}, {K, "", "", -53}, {P}}, 1);
  run.Type("0.7853982");  // 45 degrees
  run.Click(41, -1);
  run.Type("40,-1");
  cmd::ClearCommand(p);
  ExpectPoints(Seam(), {{-1, -1}, {40, -1}, {41, 0}, {41, 31}, {-1, 31}, {-1, -1}});
}

// A corner trim replayed on a piece whose outline meets itself gives its
// crossings in the other order: the trim is not made, and the seam's
// vertices are not deleted on past its end into the rest of the store.
TEST_F(TrimTest, ACornerTrimWhoseCrossingsComeReversedLeavesTheRingWhole) {
  const std::vector<std::string> lines = {
      "0,\"Pcs_CtrlPt\",1,0,1", "101,40,0,\"40,0\"", "0,\"Pcs_CtrlPt\",1,0,1", "101,40,30,\"40,30\"", "-22,0,1",
      "0,\"Pcs_CtrlPt\",1,0,1", "101,0,0,\"0,0\"", "0,\"Pcs_CtrlPt\",1,0,1", "101,40,0,\"40,0\"",
      "0,\"Pcs_CtrlPt\",1,0,1", "101,40,30,\"40,30\"", "0,\"Pcs_CtrlPt\",1,0,1", "101,0,30,\"0,30\"",
      "0,\"Pcs_FinishPcs\",0,0,1", "0,\"Pcs_SelPcs\",1,0,2", "6,1,1", "-34,\"A\"", "0,\"Sem_FinishSeam\",1,0,3",
      "5,\"Y\"", "0,\"Pcs_SelPcs\",1,0,4", "6,1,1", "0,\"Sem_TrimCnr1\",2,1,5", "7,2,10002",
      "101,40,-1,\"40,-1\""};
  std::filesystem::remove(temp / "Layer8.Mac");
  store::WriteLayerMacroHeader(p);
  {
    std::ofstream out(temp / "Layer8.Mac", std::ios::binary | std::ios::app);
    for (const std::string& line : lines) out << line << "\r\n";
  }
  p.layers.LayerInUse[8] = 1;
  replay.Regenerate();
  EXPECT_EQ(store::CheckRing(p), "");
  EXPECT_NE(p.layers.LayerObjectFirst[8], 0) << "the piece is built";
}

}  // namespace
