// The mold lines inside a piece: "Tan_Mold2Pts" along the outline, the
// seam line or a symbol, with widths, end values and "*" ends; the frame;
// a symbol turned into a mold line and a mold line deleted; refusals that
// leave store and journal as they were; the replay in two sizes and from a
// journal written by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/drafting/executor_frame.h"
#include "cad/seams/symbols.h"
#include "cad/store/store_debug.h"
#include "cad/translate/grain_form.h"
#include "cad/translate/molds.h"
#include "cad/translate/tests/translate_fixture.h"
#include "common/vb_text_file.h"
#include "platform/ui_model.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
using Step = protamsu::testing::CommandDriver::Step;
constexpr int16_t P = cmd::kStepPoint, N = cmd::kStepValue, K = cmd::kStepControlPoint,
                  Sym = cmd::kStepSymbolVertex, kMoldLine = 16;

struct MoldLines : translatetest::TranslateFixture {
  void SetUp() override {
    TranslateFixture::SetUp();
    drafting::RegisterExecutors(p);
    seams::RegisterSymbolRecords(p);
    translate::RegisterMoldCommands(p);  // the readers of -38
  }
  // A 40 x 30 piece of eight control points, (0,0) first and counter-
  // clockwise, with a seam 1 outside when asked, selected.
  void Piece(bool seam) {
    Build({{"0,0", 1}, {"20,0", 1}, {"40,0", 1}, {"40,15", 1}, {"40,30", 1}, {"20,30", 1}, {"0,30", 1}, {"0,15", 1}});
    Select();
    if (!seam) return;
    Seam("1");
    Select();
  }
  int16_t Piece() const { return Last(); }
  void Width(float w, int16_t mode) {
    p.translate.MoldWidth = w;
    p.translate.MoldWidthText.clear();
    p.translate.MoldWidthMode = mode;
  }
  // "Tan_Mold2Pts" along the outline (or seam) between the control points
  // at a and b, with the two end inputs.
  void Mold2Pts(const std::string& a, const std::string& b, const std::string& endA, const std::string& endB) {
    run.Define("Tan_Mold2Pts", {{K}, {K, "", "Not Same Prev. Sel."}, {N}, {N}}, 1);
    Answer({a, b, endA, endB});
    cmd::ClearCommand(p);
  }
  void SymbolMold2Pts(const std::string& a, const std::string& b, const std::string& endA,
                      const std::string& endB) {
    run.Define("Tan_Mold2Pts", {{Sym}, {Sym}, {N}, {N}}, 1);
    Answer({a, b, endA, endB});
    cmd::ClearCommand(p);
  }
  // The box symbol on the bottom edge from (10, 0) to (30, 0), 4 high.
  void Box() {
    run.Define("Sym_Symbol7", {{N}, {P}, {P}}, 2);
    Answer({"4", "10,0", "30,0"});
    cmd::ClearCommand(p);
  }
  // The mold lines of the piece: each a run of (type, number, x, y, value).
  std::vector<std::vector<V>> Lines() const {
    std::vector<std::vector<V>> out;
    for (const V& v : Vertices(Piece())) {
      if (v.type != store::ElemMoldLineVertex) continue;
      if (std::lrint(v.value) % 10 == 0 || out.empty()) out.emplace_back();
      out.back().push_back(v);
    }
    return out;
  }
  std::vector<V> OfType(int16_t type) const {
    std::vector<V> out;
    for (const V& v : Vertices(Piece()))
      if (v.type == type) out.push_back(v);
    return out;
  }
  // Live against replay, then the same journal in size M.
  void ExpectReplay() {
    cmd::ClearCommand(p);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
    p.sizeTable.CurrentSize = 2;
    replay.Regenerate();
    EXPECT_EQ(store::DumpStore(p), o.live) << "the size M of an ungraded piece";
    p.sizeTable.CurrentSize = 1;
    replay.Regenerate();
  }
  void WriteJournal(const std::vector<std::string>& lines) {
    vb::TextWriter out(store::LayerMacroFile(8), vb::TextWriter::Mode::Replace);
    for (const std::string& line : lines) out.Print(line);
    out.Close();
  }
};

struct Want {
  float x, y;
  int16_t code;
};
void ExpectLine(const std::vector<translatetest::TranslateFixture::V>& got, const std::vector<Want>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, 2e-4);
    EXPECT_NEAR(got[i].y, want[i].y, 2e-4);
    EXPECT_EQ(std::lrint(got[i].value), want[i].code);
  }
}

TEST_F(MoldLines, Mold2PtsRunsTheStretchInEitherPickOrder) {
  Piece(false);
  p.translate.MoldSource = 1;
  Width(0, 0);
  // Picked 7 then 3: the stretch 3..7; the 2 typed for pick 7 lengthens the
  // end at control point 7.
  Mold2Pts("@0,30", "@40,0", "2", "0");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  const float e = 0.0001f;  // off the source line, inside
  ExpectLine(lines[0], {{40 - e, 0, 0}, {40 - e, 15, 6}, {40 - e, 30 - e, 6}, {20, 30 - e, 6}, {-2, 30 - e, 6}});
  EXPECT_NEAR(lines[0][1].x, 40 - e, 2e-5) << "0.0001 off the source line, not on it";
  Mold2Pts("@40,0", "@0,30", "0", "2");
  lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  ExpectLine(lines[1], {{40 - e, 0, 0}, {40 - e, 15, 6}, {40 - e, 30 - e, 6}, {20, 30 - e, 6}, {-2, 30 - e, 6}});
  // Picks 1 and 7 of 9 control points: the stretch from 7 to the last.
  Mold2Pts("@0,0", "@0,30", "0", "-2");
  lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NEAR(lines[2].front().y, 28, 2e-4) << "pick 7's value shortens its end";
  EXPECT_NEAR(lines[2].back().x, e, 2e-4);
  EXPECT_NEAR(lines[2].back().y, 0, 2e-4);
  // The same two picked the other way round: control point 1 second.
  Mold2Pts("@0,30", "@0,0", "-2", "0");
  lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NEAR(lines[3].front().y, 28, 2e-4);
  EXPECT_NEAR(lines[3].back().y, 0, 2e-4);
  ExpectReplay();
}

TEST_F(MoldLines, WidthsMakeClosedStripsOnTheChosenSide) {
  Piece(false);
  p.translate.MoldSource = 1;
  const float e = 0.0001f;
  const struct {
    int16_t mode;
    float inner, outer;  // the y of the first and the second line along the bottom edge
  } kCases[] = {
      {0, 5, -5},  // centred
      {1, e, -10},  // outward
      {2, e, 10},   // inward
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    Width(10, c.mode);
    Mold2Pts("@0,0", "@40,0", "0", "0");
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    const auto& l = lines.back();
    ASSERT_EQ(l.size(), 7u) << "three points out, three back, closed";
    EXPECT_NEAR(l[0].y, c.inner, 2e-4);
    EXPECT_NEAR(l[3].y, c.outer, 2e-4);
    EXPECT_EQ(l[0].x, l[6].x);
    EXPECT_EQ(l[0].y, l[6].y);
    EXPECT_EQ(std::lrint(l[0].value), 0);
    EXPECT_EQ(std::lrint(l[6].value), 6) << "the strip closed on its first vertex";
  }
  const std::vector<std::string> j = run.Journal();
  ASSERT_GE(j.size(), 7u);
  EXPECT_EQ(j[j.size() - 7], "-36,10") << "before the command record";
  EXPECT_EQ(j[j.size() - 6], "-38,2,1,0");
  ExpectReplay();
}

// The width and placement lines go before the command on the journaled
// layers, from the first one on; an unjournaled layer keeps no record.
TEST_F(MoldLines, TheWidthIsJournaledFromTheFirstJournaledLayerOn) {
  Piece(false);
  p.translate.MoldSource = 1;
  Width(10, 0);
  const struct {
    int16_t layer;
    std::vector<std::string> first;  // the first lines the command adds
  } kCases[] = {
      {0, {}},
      {7, {"-36,10", "-38,0,1,0"}},
  };
  const int16_t layer = p.command.JournalLayer;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.layer);
    p.command.MacroLayer = p.command.JournalLayer = c.layer;
    const std::vector<std::string> before = run.Journal();
    Mold2Pts("@0,0", "@40,0", "0", "0");
    p.command.MacroLayer = p.command.JournalLayer = c.layer;
    const std::vector<std::string> after = run.Journal();
    ASSERT_GE(after.size(), before.size() + c.first.size());
    EXPECT_EQ(std::vector<std::string>(after.begin() + before.size(), after.begin() + before.size() + c.first.size()),
              c.first);
    if (c.first.empty()) EXPECT_EQ(after, before);
  }
  p.command.MacroLayer = p.command.JournalLayer = layer;
}

TEST_F(MoldLines, EndValuesLengthenShortenOrReachTheSeam) {
  Piece(true);
  p.translate.MoldSource = 1;
  Width(0, 0);
  const struct {
    const char* end;
    const char *from, *to;
    float x, y;     // the first end
    float bx, by;  // the other end, as picked
  } kCases[] = {
      {"2", "@0,0", "@20,0", -2, 0, 20, 0},
      {"-2", "@0,0", "@20,0", 2, 0, 20, 0},
      {"*", "@0,0", "@20,0", -1, 0, 20, 0},
      {"0", "@0,0", "@20,0", 0, 0, 20, 0},
      {"*", "@40,0", "@40,30", 40, -1, 40, 30},  // an upright stretch meets the seam below it
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.end) + " " + c.from);
    Mold2Pts(c.from, c.to, c.end, "0");
    ASSERT_FALSE(Lines().empty());
    EXPECT_NEAR(Lines().back().front().x, c.x, 2e-4);
    EXPECT_NEAR(Lines().back().front().y, c.y, 2e-4);
    EXPECT_NEAR(Lines().back().back().x, c.bx, 2e-4);
    EXPECT_NEAR(Lines().back().back().y, c.by, 2e-4);
  }
  ExpectReplay();
}

TEST_F(MoldLines, RefusalsLeaveStoreAndJournalAsTheyWere) {
  Piece(false);
  Box();
  const std::string dump = store::DumpStore(p);
  const std::vector<std::string> journal = run.Journal();
  messages.clear();
  // A "*" end on a piece without seam line: no crossings.
  p.translate.MoldSource = 1;
  Width(10, 0);
  Mold2Pts("@0,0", "@20,0", "0", "*");
  EXPECT_EQ(store::DumpStore(p), dump) << "nothing added before the check";
  EXPECT_EQ(run.Journal(), journal);
  // Symbol picks on two different symbols.
  run.Define("Sym_PressLining", {{P}, {P}}, 1);
  Answer({"10,20", "30,20"});
  cmd::ClearCommand(p);
  const std::string withTwo = store::DumpStore(p);
  const std::vector<std::string> journalTwo = run.Journal();
  p.translate.MoldSource = 4;
  SymbolMold2Pts("@10,4", "@10,23", "0", "0");
  EXPECT_EQ(store::DumpStore(p), withTwo);
  EXPECT_EQ(run.Journal(), journalTwo);
  EXPECT_TRUE(messages.empty()) << "refused without a message";
}

TEST_F(MoldLines, AStretchOfOneSymbol) {
  Piece(false);
  Box();
  p.translate.MoldSource = 4;
  Width(0, 0);
  SymbolMold2Pts("@30,4", "@10,4", "0", "1");  // the 1 belongs to the end at (10, 4)
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 2u);
  EXPECT_NEAR(lines[0][0].x, 9, 2e-4);
  EXPECT_NEAR(lines[0][1].x, 30, 2e-4);
  ExpectReplay();
}

TEST_F(MoldLines, FrameSymbolToMoldAndDeleteOne) {
  Piece(false);
  const std::vector<V> plain = Vertices(Piece());
  run.Define("Tan_MoldFrame", {{P}, {P, "", "Not Same Prev. X or Y", 97}}, 1);
  Answer({"1,1", "5,4"});
  cmd::ClearCommand(p);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  ExpectLine(lines[0], {{1, 1, 0}, {5, 1, 6}, {5, 4, 6}, {1, 4, 6}, {1, 1, 6}});
  EXPECT_EQ(p.store.ElemAttr[p.store.ElemPrev[store::ObjectEnd(p.store, Piece())]] / 10,
            p.shell.layout.GeometryColour);
  Box();
  const std::vector<V> box = OfType(store::ElemSymbolVertex);
  ASSERT_EQ(box.size(), 5u);
  run.Define("Tan_SymToMold", {{Sym}}, 1);
  Answer({"@30,4"});
  cmd::ClearCommand(p);
  EXPECT_TRUE(OfType(store::ElemSymbolVertex).empty());
  lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[1].size(), 5u);
  for (size_t i = 0; i < box.size(); ++i) {
    EXPECT_EQ(lines[1][i].x, box[i].x);
    EXPECT_EQ(lines[1][i].value, box[i].value) << "codes stay";
    EXPECT_EQ(lines[1][i].number, box[i].number) << "numbers stay";
  }
  ExpectReplay();
  Select();
  run.Define("Tan_DelOneMold", {{kMoldLine}}, 1);
  messages.clear();
  Answer({"@30,4"});
  EXPECT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(messages, std::vector<int16_t>{});
  Answer({"@5,4"});
  cmd::ClearCommand(p);
  const std::vector<V> left = Vertices(Piece());
  ASSERT_EQ(left.size(), plain.size());
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_EQ(left[i].type, plain[i].type);
    EXPECT_EQ(left[i].x, plain[i].x);
  }
  ExpectReplay();
}

TEST_F(MoldLines, AJournalWrittenByHandGivesTheSameLines) {
  Piece(true);
  Box();  // its vertices 25001 to 25005
  cmd::ClearCommand(p);
  std::vector<std::string> lines = run.Journal();
  const std::vector<std::string> kHand = {
      // Picks 7 then 3 on the outline, 2 for pick 7: the stretch 3..7.
      "-36,0", "-38,0,1,0", "0,\"Tan_Mold2Pts\",4,1,6", "7,7,7", "7,3,3", "3,2", "3,0",
      // A strip 4 wide inward along 1..2, its first end carried to the seam.
      "-36,4", "-38,2,1,0", "0,\"Tan_Mold2Pts\",4,1,7", "7,1,1", "7,2,2", "2,0,\"*\"", "3,0",
      "0,\"Tan_MoldFrame\",2,1,8", "101,1,1,\"1,1\"", "101,5,4,\"5,4\"",
      "0,\"Tan_SymToMold\",1,1,9", "10,25003",
      // The frame deleted by its start (the box took 25001 to 25005, the two
      // lines 25006 to 25015).
      "0,\"Tan_DelOneMold\",1,1,10", "16,25016",
  };
  lines.insert(lines.end(), kHand.begin(), kHand.end());
  WriteJournal(lines);
  for (int16_t size : {1, 2}) {
    SCOPED_TRACE(size);
    p.sizeTable.CurrentSize = size;
    replay.Regenerate();
    const auto got = Lines();
    ASSERT_EQ(got.size(), 3u);
    const float e = 0.0001f;
    EXPECT_EQ(got[0].size(), 5u) << "the box became a mold line; the frame is gone";
    ExpectLine(got[1], {{40 - e, 0, 0}, {40 - e, 15, 6}, {40 - e, 30 - e, 6}, {20, 30 - e, 6}, {-2, 30 - e, 6}});
    ASSERT_EQ(got[2].size(), 5u);
    EXPECT_NEAR(got[2][0].x, -1, 2e-4) << "carried to the seam";
    EXPECT_NEAR(got[2][0].y, e, 2e-4);
    EXPECT_NEAR(got[2][2].y, 4, 2e-4) << "the second line 4 inward";
    EXPECT_EQ(got[2][4].x, got[2][0].x);
    EXPECT_TRUE(OfType(store::ElemSymbolVertex).empty());
    EXPECT_EQ(p.translate.MoldWidthMode, 2);
  }
}

TEST_F(MoldLines, DelOneMoldTakesACurvedLineWholeAndReplays) {
  // A curved bottom edge: the stretch along it has generated, unnumbered
  // points; a pick beside one takes the nearest numbered vertex.
  p.settings.CurveSectionCount = 4;
  Build({{"0,0", 1}, {"20,6", 0}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
  Select();
  p.translate.MoldSource = 1;
  Width(0, 0);
  Mold2Pts("@0,0", "@40,0", "0", "0");
  Mold2Pts("@40,0", "@40,30", "0", "0");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  std::string loose;
  for (const V& v : lines[0])
    if (v.number == 0 && loose.empty()) loose = "@" + std::to_string(v.x) + "," + std::to_string(v.y);
  ASSERT_FALSE(loose.empty()) << "the curve gives unnumbered points";
  run.Define("Tan_DelOneMold", {{kMoldLine}}, 1);
  Answer({loose});
  cmd::ClearCommand(p);
  lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0].back().y, 30, 1e-3) << "the line up the right edge stays";
  ExpectReplay();
}

// ---- The grain palette's mold frame ------------------------------------------------

struct GrainMoldFrame : MoldLines {
  platform::ui::Form* Open() {
    namespace ui = platform::ui;
    if (ui::Form* f = ui::FindForm(t.ui, translate::kGrainForm)) ui::Unload(t.ui, *f);
    ui::Form& f = ui::Load(t.ui, translate::kGrainForm);
    ui::Show(t.ui, f);
    return &f;
  }
  // The controls sit in the hidden frame: set as the program sets them.
  void Set(platform::ui::Form* f, const char* name, int32_t value = 1) {
    platform::ui::SetValue(t.ui, f->Get(name), value);
  }
};

TEST_F(GrainMoldFrame, ActivationShowsTheSettingsInTheMoldCoding) {
  const struct {
    int16_t source;
    const char* ticked;  // nullptr: no source option
  } kCases[] = {{1, "MoldSgm"}, {2, "MoldSeam"}, {4, "MoldSym"}, {3, nullptr}, {0, nullptr}, {5, nullptr}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    p.translate.MoldSource = c.source;
    p.translate.MoldWidthMode = 2;
    p.translate.MoldParallelOption = 1;
    p.translate.MoldWidth = 2.5f;
    platform::ui::Form* f = Open();
    for (const char* o : {"MoldSgm", "MoldSeam", "MoldSym"})
      EXPECT_EQ(f->Get(o).value, c.ticked && std::string(o) == c.ticked ? 1 : 0) << o;
    EXPECT_EQ(f->Get("MoldWidInn").value, 1);
    EXPECT_EQ(f->Get("MoldWidMid").value, 0);
    EXPECT_EQ(f->Get("MoldParallelChk").value, 1);
    EXPECT_EQ(f->Get("MoldWidLab").caption, "2.5");
    EXPECT_EQ(p.translate.MoldSource, c.source) << "activation changes no setting";
    EXPECT_EQ(p.translate.MoldWidthMode, 2);
  }
}

TEST_F(GrainMoldFrame, OptionsSetTheSettingsAndTheControlPoints) {
  platform::ui::Form* f = Open();
  Set(f, "MoldWidExp");
  EXPECT_EQ(p.translate.MoldWidthMode, 1);
  Set(f, "MoldWidMid");
  EXPECT_EQ(p.translate.MoldWidthMode, 0);
  Set(f, "MoldParallelChk");
  EXPECT_EQ(p.translate.MoldParallelOption, 1);
  Set(f, "MoldParallelChk", 0);
  EXPECT_EQ(p.translate.MoldParallelOption, 0);
  // No piece: the seam falls back to the outline.
  Set(f, "MoldSeam");
  EXPECT_EQ(p.translate.MoldSource, 1);
  EXPECT_EQ(f->Get("MoldSgm").value, 1);
  // A piece without seam likewise.
  Piece(false);
  Set(f, "MoldSgm", 0);
  Set(f, "MoldSeam");
  EXPECT_EQ(p.translate.MoldSource, 1);
  EXPECT_EQ(f->Get("MoldSgm").value, 1);
  Piece(true);
  const auto& tp = p.drawing.TempPoints;
  ASSERT_GT(tp.Count, 0);
  EXPECT_EQ(tp.X[1], 0);
  Set(f, "MoldSeam");
  EXPECT_EQ(p.translate.MoldSource, 2);
  EXPECT_EQ(tp.X[1], -1) << "the seam's control points";
  Set(f, "MoldSym");
  EXPECT_EQ(p.translate.MoldSource, 4);
  EXPECT_EQ(tp.X[1], 0) << "the outline's back";
  // The symbol source: Mold2Pts picks two symbol vertices.
  translate::PressGrainControl(p, "Mold2Pts");
  EXPECT_EQ(p.command.record.CommandName, "Tan_Mold2Pts");
  EXPECT_EQ(p.command.record.StepKinds[0], Sym);
  cmd::ClearCommand(p);
  Set(f, "MoldSgm");
  EXPECT_EQ(p.translate.MoldSource, 1);
  translate::PressGrainControl(p, "Mold2Pts");
  EXPECT_EQ(p.command.record.StepKinds[0], K);
  cmd::ClearCommand(p);
  // Unloading on the seam source brings the outline's control points back.
  Set(f, "MoldSeam");
  EXPECT_EQ(tp.X[1], -1);
  platform::ui::Unload(t.ui, *f);
  EXPECT_EQ(tp.X[1], 0);
}

}  // namespace
