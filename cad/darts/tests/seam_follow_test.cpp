// A finished seam and its notches follow every command that changes the
// outline under them: the darts, the expansions and pleats, the outline
// redrawn across a closed dart and the modify palette in outline mode. The
// followed seam is the seam a pattern maker gets by finishing it again after
// the command, live, replayed and in another size; a command on the seam
// line itself leaves it as the command made it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "cad/darts/dart_form.h"
#include "cad/darts/darts.h"
#include "cad/darts/tests/dart_fixture.h"
#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/executor_frame.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/piece_modify.h"
#include "cad/seams/notch_form.h"
#include "cad/seams/seams.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "cad/translate/translate.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;

using darttest::Distance;
using darttest::Has;
using darttest::Places;
using darttest::Vertex;

struct SeamFollowTest : darttest::DartFixture {
  void SetUp() override {
    DartFixture::SetUp();
    AddCurveWindow();
    AddModifyPalette();
    pieces::RegisterCheckRuleTests(p);
    seams::RegisterSeamCommands(p);
  }

  // The seam edit: 1 wide, the side from control point `from` to `to` 2.
  void WideSide(Vertex from, Vertex to) {
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type("1");
    run.Define("Sem_ChnVal", {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue, "", "", -71}}, 1);
    run.Click(from.x, from.y);
    run.Click(to.x, to.y);
    run.Type("2");
  }
  // A modify palette command given `inputs` on the piece selected, then ended.
  void ModifySelected(const char* control, const std::vector<std::string>& inputs) {
    Select();
    pieces::PressModifyButton(p, control);
    Answer(inputs);
    cmd::CancelCommand(p);
  }
  // That seam finished.
  void FinishSeam(Vertex from, Vertex to) {
    WideSide(from, to);
    run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
    run.Type("Y");
  }
  // The live drawing is the replayed one, twice; then the seam of size L.
  std::vector<Vertex> ReplayedThenSeamOfL() {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    return Seam();
  }

  // The outline vertex that is element e.
  bool At(int16_t e, Vertex& v) const {
    for (const Vertex& o : Outline())
      if (o.id == e) return v = o, true;
    return false;
  }
};


const std::vector<std::string> kDartPiece = {"0,0", "18,0", "20,10", "22,0", "40+A,0", "40+A,30", "0,30"};
const std::vector<std::string> kRectangle = {"0,0", "40+A,0", "40+A,30", "0,30"};
// A dart between (18, 0) and (22, 0) under a waist redrawn across it.
const std::vector<std::string> kClosedDartPiece = {"0,0",     "18,0",    "20,10", "22,0", "40+A,0",
                                                   "40+A,15", "40+A,30", "20,30", "0,30", "0,15"};
// Two darts whose apexes lie either side of the point (20, 14).
const std::vector<std::string> kTwoDarts = {"0,0",  "8,0",  "18,13",  "12,0",   "28,0",
                                            "22,13", "32,0", "40+A,0", "40+A,30", "0,30"};

// The seam and notch vertices of the layer's last piece that lie outside
// the box its header keeps (x in the header, y in its first service
// element), "" when none: the overall view fits that box and a redraw
// leaves out a piece whose box lies outside the view.
std::string OutsideTheBox(const darttest::DartFixture& t) {
  const store::ElementStore& s = t.p.store;
  const int16_t h = t.PieceId(), y = store::ServiceElement(s, h, 1);
  std::string out;
  for (const auto& line : {t.Seam(), t.Notches()})
    for (const Vertex& v : line)
      if (v.x < s.ElemX[h] || v.x > s.ElemY[h] || v.y < s.ElemX[y] || v.y > s.ElemY[y])
        out += " (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
  if (!out.empty())
    out += " outside " + std::to_string(s.ElemX[h]) + ".." + std::to_string(s.ElemY[h]) + " x " +
           std::to_string(s.ElemX[y]) + ".." + std::to_string(s.ElemY[y]);
  return out;
}

// Each command on a piece whose seam (1 wide, its right side 2) and two
// notches on the seam's top corners were finished first: the seam is the
// one finished after the command on the control points that were the wide
// side's, in the base size and in size L; the notches stay on the seam,
// each its own length; the piece's box holds the seam and the notches; the
// live drawing is the replayed one.
TEST_F(SeamFollowTest, TheSeamIsTheOneFinishedAfterTheCommand) {
  struct Case {
    const char* name;
    const std::vector<std::string>* piece;
    std::function<void(SeamFollowTest&)> command;
  };
  const auto dart = [](const char* control, std::vector<std::string> inputs) {
    return [=](SeamFollowTest& t) { t.Press(control, inputs); };
  };
  const auto modify = [](const char* control, std::vector<std::string> inputs) {
    return [=](SeamFollowTest& t) {
      pieces::PressModifyButton(t.p, control);
      ASSERT_EQ(t.p.command.record.CommandName.rfind("Mod_", 0), 0u) << control;
      t.Answer(inputs);
    };
  };
  const Case kCases[] = {
      {"Rotate2in1", &kTwoDarts, dart("Rotate2in1", {"@18,13", "20,14", "2", "@22,13", "@28,0"})},
      {"FoldDart", &kDartPiece, dart("FoldDart", {"@18,0", "@22,0", "20,10", "0"})},
      {"FoldDart1", &kDartPiece, dart("FoldDart1", {"@18,0", "20,10", "@22,0", "20,11", "1"})},
      {"TuckDart", &kDartPiece, dart("TuckDart", {"@40,30", "@0,30", "5", "3", "10", "20,10", "@20,10", "@22,0", "0"})},
      {"GatherDart", &kDartPiece, dart("GatherDart", {"@40,30", "@0,30", "4", "@20,10", "@20,10", "@22,0"})},
      {"SurplusDart", &kRectangle, dart("SurplusDart", {"@0,30", "@40,30", "1"})},
      {"ExpandLine", &kRectangle, dart("ExpandLine", {"20,-5", "20,35", "2", "6"})},
      {"ExpandLines", &kRectangle, dart("ExpandLines", {"10,-5", "10,35", "3", "5", "5", "2", "2"})},
      {"ExpandAverage", &kRectangle, dart("ExpandAverage", {"@0,0", "@40,0", "@40,30", "@0,30", "1", "1", "3"})},
      {"PosPosPleat", &kRectangle, dart("PosPosPleat", {"14,-5", "14,35", "1", "5", "5", "4", "4", "0", "Y"})},
      {"ParallelPleat", &kRectangle,
       dart("ParallelPleat", {"0,-5", "0,35", "10,15", "4", "1", "5", "5", "4", "4", "0", "Y"})},
      {"OppositePleat", &kRectangle, dart("OppositePleat", {"14,-5", "14,35", "4"})},
      {"ModifyCloseDart", &kClosedDartPiece,
       [](SeamFollowTest& t) {
         darts::PressDartButton(t.p, "ModClosedDart");
         t.Answer({"@0,0", "@40,0", "@20,10", "@22,0"});
         ASSERT_EQ(t.p.command.BusyMode, cmd::kBusyCurveCreation);
         drafting::PressCurveWindowButton(t.p, "DigiPoly");
         t.Answer({"5.4,-6.9", "15,-3", "30,-1", "40,0"});
         drafting::PressCurveWindowButton(t.p, "ExitPoly");
         t.Answer({"Y"});
       }},
      {"MovePt", &kRectangle, modify("MovePt", {"@0,30", "-3,33"})},
      {"IsrCtrlPt", &kRectangle, modify("IsrCtrlPt", {"@40,30", "@0,30", "20,36"})},
      {"DelCtrlPt", &kDartPiece, modify("DelCtrlPt", {"@20,10"})},
      {"Bend", &kRectangle, modify("Bend", {"5", "@0,30"})},
      {"ItvMoveX", &kRectangle, modify("ItvMoveX", {"@0,30", "@0,0", "-4"})},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Piece(*c.piece);
    const Vertex wideFrom{40, 0, 0}, wideTo{40, 30, 0};
    FinishSeam(wideFrom, wideTo);
    int16_t from = 0, to = 0;
    for (const Vertex& v : Outline()) {
      if (v.x == 40 && v.y == 0) from = v.id;
      if (v.x == 40 && v.y == 30) to = v.id;
    }
    // A notch on each of the seam's top corners.
    Select();
    seams::PressNotchButton(p, "SelCtrlPt");
    Click(0, 30);
    Click(40, 30);
    cmd::ClearCommand(p);
    const std::vector<Vertex> notchesBefore = Notches();
    ASSERT_EQ(notchesBefore.size(), 4u);
    Select();
    const std::vector<Vertex> outlineBefore = Outline();
    c.command(*this);
    cmd::CancelCommand(p);  // the modify commands wait for the next point
    ASSERT_NE(Places(Outline()), Places(outlineBefore)) << "the command changed the outline";
    Vertex newFrom{}, newTo{};
    ASSERT_TRUE(At(from, newFrom) && At(to, newTo)) << "the wide side's corners stay";
    const std::vector<Vertex> followed = Seam();
    EXPECT_EQ(OutsideTheBox(*this), "");
    // The wide side 2 from the seam at its first span's middle.
    {
      const std::vector<Vertex> outline = Outline();
      size_t i = 0;
      while (i + 1 < outline.size() && outline[i].id != from) ++i;
      ASSERT_LT(i + 1, outline.size());
      EXPECT_NEAR(Distance(followed, (outline[i].x + outline[i + 1].x) / 2, (outline[i].y + outline[i + 1].y) / 2), 2,
                  2e-3);
    }
    const std::vector<Vertex> notches = Notches();
    ASSERT_EQ(notches.size(), 4u);
    for (size_t k = 0; k < 4; k += 2) {
      EXPECT_LT(Distance(followed, notches[k].x, notches[k].y), 2e-3) << "notch " << k / 2 + 1 << " on the seam";
      EXPECT_NEAR(std::hypot(notches[k + 1].x - notches[k].x, notches[k + 1].y - notches[k].y),
                  std::hypot(notchesBefore[k + 1].x - notchesBefore[k].x, notchesBefore[k + 1].y - notchesBefore[k].y),
                  1e-3);
    }
    cmd::CancelCommand(p);
    const std::vector<Vertex> followedL = ReplayedThenSeamOfL();
    EXPECT_EQ(Notches().size(), 4u);
    for (size_t k = 0; k < Notches().size(); k += 2)
      EXPECT_LT(Distance(followedL, Notches()[k].x, Notches()[k].y), 2e-3) << "size L: notch " << k / 2 + 1;
    EXPECT_EQ(OutsideTheBox(*this), "") << "size L";
    // The seam finished after the command, on the same corners.
    Fresh();
    Piece(*c.piece);
    c.command(*this);
    cmd::CancelCommand(p);
    Select();
    FinishSeam(newFrom, newTo);
    EXPECT_EQ(Places(followed), Places(Seam()));
    cmd::CancelCommand(p);
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    EXPECT_EQ(Places(followedL), Places(Seam())) << "size L";
  }
}

// A seam 5 wide with a taper on its left side, a hem corner, a protrusion
// and a loop removal level keeps them all where their control points stay: the
// followed seam is the seam the same edits finish after the command, in
// the base size and in size L.
TEST_F(SeamFollowTest, TheSeamKeepsItsTapersCornersAndLevel) {
  const auto edits = [this] {
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type("5");  // wide enough that the seam loops in the dart
    run.Define("Sem_TaperVal1", {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue}, {cmd::kStepValue}},
               1);
    run.Click(0, 0);
    run.Click(0, 30);
    run.Type("2");
    run.Type("4");
    run.Define("Sem_CnrHem", {{cmd::kStepControlPoint}, {cmd::kStepValue}, {cmd::kStepValue}}, 1);
    run.Click(40, 0);
    run.Type("0");
    run.Type("1");
    run.Define("Sem_Ptotrude", {{cmd::kStepControlPoint}, {cmd::kStepValue}}, 1);
    run.Click(40, 30);
    run.Type("1");
    run.Define("Sem_Eliminate", {{cmd::kStepValue, "", "Integer 0~4"}});
    run.Type("2");
    run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
    run.Type("Y");
  };
  const struct {
    const char* control;
    std::vector<std::string> inputs;
  } kCases[] = {
      {"MovePt", {"@20,10", "20,14"}},
      {"IsrCtrlPt", {"@22,0", "@40,0", "30,-2"}},
      {"DelCtrlPt", {"@18,0"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    const auto command = [&] {
      pieces::PressModifyButton(p, c.control);
      Answer(c.inputs);
      cmd::CancelCommand(p);
    };
    Fresh();
    Piece(kDartPiece);
    edits();
    const std::vector<Vertex> before = Seam();
    Select();
    command();
    const std::vector<Vertex> followed = Seam();
    ASSERT_NE(Places(followed), Places(before));
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    const std::vector<Vertex> followedL = Seam();
    Fresh();
    Piece(kDartPiece);
    command();
    Select();
    edits();
    EXPECT_EQ(Places(followed), Places(Seam()));
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    EXPECT_EQ(Places(followedL), Places(Seam())) << "size L";
  }
}

// A seam widened by Seam Expand and then the outline edited: the seam
// follows as wide as it was made, its taper and loop removal kept (the
// seam's own or the one typed for the expansion), as the
// same seam finished and expanded after the edit, live, replayed and in
// size L. A taper offset once more runs a little off the taper widened at
// its ends, so that seam is held to a tenth.
TEST_F(SeamFollowTest, AnExpandedSeamKeepsItsWidthsWhenTheOutlineChanges) {
  const auto plain = [this] { WideSide({40, 0, 0}, {40, 30, 0}); };
  // And its left side tapered from 1 at the top to 3 at the bottom.
  const auto tapered = [this, plain] {
    plain();
    run.Define("Sem_TaperVal1", {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue}, {cmd::kStepValue}},
               1);
    run.Click(0, 30);
    run.Click(0, 0);
    run.Type("1");
    run.Type("3");
  };
  // 5 wide over a dart, its loops removed at level 2.
  const auto looped = [this] {
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type("5");
    run.Define("Sem_Eliminate", {{cmd::kStepValue, "", "Integer 0~4"}});
    run.Type("2");
  };
  // 5 wide over a dart, the loop removal typed only for the expansion.
  const auto wide = [this] {
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type("5");
  };
  const auto removeLoops = [this] {
    run.Define("Sem_Eliminate", {{cmd::kStepValue, "", "Integer 0~4"}});
    run.Type("2");
  };
  const struct {
    const char* name;
    const std::vector<std::string>* piece;
    std::function<void()> edits;
    std::function<void()> beforeExpanding;
    const char* control;
    std::vector<std::string> inputs;
    float near;
  } kCases[] = {
      {"MovePt", &kRectangle, plain, {}, "MovePt", {"@0,30", "-3,33"}, 1e-3f},
      {"IsrCtrlPt", &kRectangle, plain, {}, "IsrCtrlPt", {"@40,30", "@0,30", "20,36"}, 1e-3f},
      {"tapered", &kRectangle, tapered, {}, "MovePt", {"@40,30", "44,33"}, 0.1f},
      {"looped", &kDartPiece, looped, {}, "MovePt", {"@20,10", "20,14"}, 1e-3f},
      {"loops removed at expanding", &kDartPiece, wide, removeLoops, "MovePt", {"@20,10", "20,14"}, 1e-3f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto seam = [&] {
      Select();
      c.edits();
      run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
      run.Type("Y");
      Select();
      if (c.beforeExpanding) c.beforeExpanding();
      run.Define("Sem_SeamExpand", {{cmd::kStepString, "", "", -56}});
      run.Type("Y");
    };
    const auto command = [&] { ModifySelected(c.control, c.inputs); };
    Fresh();
    Piece(*c.piece);
    seam();
    const std::vector<Vertex> before = Seam();
    command();
    const std::vector<Vertex> followed = Seam();
    ASSERT_NE(Places(followed), Places(before)) << "the seam followed";
    const std::vector<Vertex> followedL = ReplayedThenSeamOfL();
    // The seam made after the edit by the same commands.
    Fresh();
    Piece(*c.piece);
    command();
    seam();
    const std::vector<Vertex> made = Seam();
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    const std::vector<Vertex> madeL = Seam();
    // The same line: each one's vertices on the other.
    for (const auto& [got, want, size] : {std::tuple{&followed, &made, "base"}, std::tuple{&followedL, &madeL, "L"}}) {
      for (const auto& [from, to] : {std::pair{got, want}, std::pair{want, got}})
        for (const Vertex& v : *from)
          EXPECT_LT(Distance(*to, v.x, v.y), c.near) << size << ": (" << v.x << ", " << v.y << ") off the other line";
    }
  }
}

// A piece drawn on its cutting line and swapped (the outline becomes the
// seam, the line inside it the outline), then its new outline edited: the
// seam follows as far out as the swap's widths, taper kept; it is the seam
// the same widths finish on the edited outline. Live, replayed and in
// size L, where the corner of the two sides left alone stays.
TEST_F(SeamFollowTest, ASwappedSeamKeepsItsWidthsWhenTheOutlineChanges) {
  for (const bool tapered : {false, true}) {
    SCOPED_TRACE(tapered ? "tapered" : "plain");
    // The left side's taper from 1 at the top to 3 at the bottom.
    const auto taper = [this](Vertex top, Vertex bottom) {
      run.Define("Sem_TaperVal1", {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue}, {cmd::kStepValue}},
                 1);
      run.Click(top.x, top.y);
      run.Click(bottom.x, bottom.y);
      run.Type("1");
      run.Type("3");
    };
    Fresh();
    Piece(kRectangle);
    Select();
    WideSide({40, 0, 0}, {40, 30, 0});
    if (tapered) taper({0, 30, 0}, {0, 0, 0});
    run.Define("Sem_SwapPatSeam1", {{cmd::kStepString, "", "", -52}});
    run.Type("Y");
    const std::vector<Vertex> before = Seam();
    ASSERT_TRUE(Has(before, 0, 0) && Has(before, 40, 30)) << "the drawn outline is the seam";
    Select();
    pieces::PressModifyButton(p, "MovePt");
    Answer({"@38,29", "44,33"});
    cmd::CancelCommand(p);
    const std::vector<Vertex> followed = Seam(), outline = Outline();
    ASSERT_NE(Places(followed), Places(before)) << "the seam followed";
    EXPECT_LT(Distance(followed, 0, 0), tapered ? 0.1f : 1e-3f) << "the corner of the sides left alone";
    EXPECT_LT(Distance(ReplayedThenSeamOfL(), 0, 0), tapered ? 0.1f : 1e-3f) << "size L";
    // The same widths finished on a piece of the edited outline.
    ASSERT_EQ(outline.size(), 5u);
    std::vector<std::string> corners;
    for (size_t i = 0; i < 4; ++i) corners.push_back(std::to_string(outline[i].x) + "," + std::to_string(outline[i].y));
    Fresh();
    Piece(corners);
    WideSide(outline[1], outline[2]);
    if (tapered) taper(outline[3], outline[0]);
    run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
    run.Type("Y");
    const std::vector<Vertex> made = Seam();
    for (const auto& [from, to] : {std::pair{&followed, &made}, std::pair{&made, &followed}})
      for (const Vertex& v : *from)
        EXPECT_LT(Distance(*to, v.x, v.y), tapered ? 0.1f : 1e-3f) << "(" << v.x << ", " << v.y << ") off the other seam";
  }
}

// A seam whose making is not known (the widths are kept only while the
// program runs: a drawing opened from its file has none) follows at the
// widths it shows beside each side: it is the seam those widths finish
// after the command.
TEST_F(SeamFollowTest, ASeamOfNoKnownMakingFollowsAtTheWidthsItShows) {
  const struct {
    const char* control;
    const std::vector<std::string>* piece;
    std::vector<std::string> inputs;
  } kCases[] = {
      {"MovePt", &kRectangle, {"@0,30", "-3,33"}},
      {"DelCtrlPt", &kDartPiece, {"@20,10"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    const auto command = [&] { ModifySelected(c.control, c.inputs); };
    Fresh();
    Piece(*c.piece);
    FinishSeam({40, 0, 0}, {40, 30, 0});
    cmd::CancelCommand(p);
    p.seams.Recipes.clear();
    const std::vector<Vertex> before = Seam();
    command();
    const std::vector<Vertex> followed = Seam();
    ASSERT_NE(Places(followed), Places(before)) << "the seam followed";
    Fresh();
    Piece(*c.piece);
    command();
    Select();
    FinishSeam({40, 0, 0}, {40, 30, 0});
    EXPECT_EQ(Places(followed), Places(Seam()));
  }
}

// A notch on a side keeps its distance from the side's nearer corner and
// its angle to the side, whichever end of the side that corner is; a notch
// whose corner is deleted goes to the nearest point of the seam it was on.
TEST_F(SeamFollowTest, NotchesOnASideAndOnADeletedCornerStayOnTheirLines) {
  Piece(kRectangle);
  FinishSeam({40, 0, 0}, {40, 30, 0});
  int16_t corner = 0;  // the seam's corner beside (40, 0)
  for (const Vertex& v : Outline())
    if (v.x == 40 && v.y == 0) corner = static_cast<int16_t>(v.number + 10000);
  const auto seamCorner = [&] {
    for (const Vertex& v : Seam())
      if (v.number == corner) return v;
    return Vertex{1e9f, 1e9f, 0};
  };
  // 10 up the right side, and on the top left corner.
  Select();
  seams::PressNotchButton(p, "FixPcsItv");
  Click(40, 0);
  Click(40, 30);
  run.Type("10");
  cmd::ClearCommand(p);
  Select();
  seams::PressNotchButton(p, "SelCtrlPt");
  Click(0, 30);
  cmd::ClearCommand(p);
  // And 10 down the right side from its top.
  Select();
  seams::PressNotchButton(p, "FixPcsItv");
  Click(40, 30);
  Click(40, 0);
  run.Type("10");
  cmd::ClearCommand(p);
  const std::vector<Vertex> before = Notches();
  ASSERT_EQ(before.size(), 6u);
  const Vertex c0 = seamCorner();
  const float along = std::hypot(before[0].x - c0.x, before[0].y - c0.y);
  ASSERT_GT(along, 5) << "the first notch up the side";
  const auto angleToSide = [](Vertex base, Vertex tip, Vertex from) {
    return std::remainder(std::atan2(tip.y - base.y, tip.x - base.x) - std::atan2(base.y - from.y, base.x - from.x),
                          2 * static_cast<float>(M_PI));
  };
  const float angle = angleToSide(before[0], before[1], c0);
  int16_t topCorner = 0;  // the seam's corner beside (40, 30)
  for (const Vertex& v : Outline())
    if (v.x == 40 && v.y == 30) topCorner = static_cast<int16_t>(v.number + 10000);
  const auto seamTop = [&] {
    for (const Vertex& v : Seam())
      if (v.number == topCorner) return v;
    return Vertex{1e9f, 1e9f, 0};
  };
  const Vertex t0 = seamTop();
  const float down = std::hypot(before[4].x - t0.x, before[4].y - t0.y);
  ASSERT_GT(down, 5) << "the last notch down from the top";
  ASSERT_LT(down, std::hypot(before[4].x - c0.x, before[4].y - c0.y)) << "nearer the top";
  const std::vector<Vertex> seamBefore = Seam();
  // The right side leans out to (48, 30); the top left corner goes.
  Select();
  pieces::PressModifyButton(p, "MovePt");
  Answer({"@40,30", "48,30"});
  cmd::CancelCommand(p);
  Select();
  pieces::PressModifyButton(p, "DelCtrlPt");
  Answer({"@0,30"});
  cmd::CancelCommand(p);
  const std::vector<Vertex> n = Notches(), seam = Seam();
  ASSERT_EQ(n.size(), 6u);
  const Vertex c1 = seamCorner();
  ASSERT_NE(Places(seam), Places(seamBefore)) << "the seam followed";
  EXPECT_NEAR(Distance(seam, 44, 15), 2, 1e-3) << "beside the leaning side";
  EXPECT_LT(Distance(seam, n[0].x, n[0].y), 1e-3) << "the side's notch on the seam";
  EXPECT_NEAR(std::hypot(n[0].x - c1.x, n[0].y - c1.y), along, 1e-3) << "as far up the side";
  EXPECT_NEAR(angleToSide(n[0], n[1], c1), angle, 1e-3) << "turned with the side";
  EXPECT_LT(Distance(seam, n[4].x, n[4].y), 1e-3) << "the notch near the top on the seam";
  EXPECT_NEAR(std::hypot(n[4].x - seamTop().x, n[4].y - seamTop().y), down, 1e-3) << "as far down from the top";
  EXPECT_LT(Distance(seam, n[2].x, n[2].y), 1e-3) << "the deleted corner's notch on the seam";
  EXPECT_NEAR(std::hypot(n[2].x - before[2].x, n[2].y - before[2].y), Distance(seam, before[2].x, before[2].y), 1e-3)
      << "at the seam's nearest point";
  EXPECT_NEAR(std::hypot(n[3].x - n[2].x, n[3].y - n[2].y), std::hypot(before[3].x - before[2].x, before[3].y - before[2].y),
              1e-3);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
}

// A notch on the outline's first corner, where its ring joins, stands on the
// seam's corner and goes with that corner: when the corner moves, and when
// the corner before it goes and the seam's corner moves with the new side.
TEST_F(SeamFollowTest, ANotchOnTheFirstCornerFollowsItsCorner) {
  const struct {
    const char* what;
    const char* control;
    std::vector<std::string> inputs;
  } kCases[] = {
      {"the corner moved", "MovePt", {"@0,0", "-5,-5"}},
      {"the corner before it deleted", "DelCtrlPt", {"@0,30"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Piece(kRectangle);
    FinishSeam({40, 0, 0}, {40, 30, 0});
    const auto seamCorner = [&] {
      for (const Vertex& v : Seam())
        if (v.number == 10001) return v;
      return Vertex{1e9f, 1e9f, 0};
    };
    Select();
    seams::PressNotchButton(p, "SelCtrlPt");
    Click(0, 0);
    cmd::ClearCommand(p);
    std::vector<Vertex> n = Notches();
    ASSERT_EQ(n.size(), 2u);
    const Vertex before = seamCorner();
    EXPECT_NEAR(n[0].x, before.x, 1e-4);
    EXPECT_NEAR(n[0].y, before.y, 1e-4) << "on the seam's corner";
    const float length = std::hypot(n[1].x - n[0].x, n[1].y - n[0].y);
    ModifySelected(c.control, c.inputs);
    const Vertex after = seamCorner();
    ASSERT_GT(std::hypot(after.x - before.x, after.y - before.y), 0.1f) << "the seam's corner moved";
    n = Notches();
    ASSERT_EQ(n.size(), 2u);
    EXPECT_NEAR(n[0].x, after.x, 1e-3);
    EXPECT_NEAR(n[0].y, after.y, 1e-3) << "still on the seam's corner";
    EXPECT_NEAR(std::hypot(n[1].x - n[0].x, n[1].y - n[0].y), length, 1e-3);
  }
}

// Two sewn pieces, each with its seam finished, redrawn through one curve
// across their seam (the modify palette on the outline): each piece's seam
// is the one finished after the curve, and the replay makes the same.
TEST_F(SeamFollowTest, TheSeamsOfTwoSewnPiecesFollowTheCurveAcrossThem) {
  const auto select = [this](float x) {
    run.Define("Pcs_SelPcs", {{cmd::kStepElementPair, "06 Sm Sgm"}});
    run.Click(x, 0);
  };
  const auto finish = [&](float x) {
    select(x);
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type("1");
    run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
    run.Type("Y");
  };
  // The seam of the layer's first (A) or last (B) piece.
  const auto seamOf = [this](bool first) {
    std::vector<std::pair<float, float>> out;
    const store::ElementStore& st = p.store;
    const int16_t h = first ? p.layers.LayerObjectFirst[8] : p.layers.LayerObjectLast[8];
    const int16_t last = store::SectionEnd(st, h, 2);
    for (int16_t e = store::SectionEnd(st, h, 1); last != 0 && e != last;) {
      e = st.ElemNext[e];
      out.push_back({st.ElemX[e], st.ElemY[e]});
    }
    return out;
  };
  // A: the square (0, 0)..(20, 20), its top graded by A; B (30, 0)..(50, 20).
  const auto pieces = [this] {
    Build({{"0,0", 1}, {"20,0", 1}, {"20,20+A", 1}, {"0,20+A", 1}});
    cmd::ClearCommand(p);
    Build({{"50,0", 1}, {"50,20", 1}, {"30,20", 1}, {"30,0", 1}});
    cmd::ClearCommand(p);
  };
  const auto connect = [this] {
    pieces::PressModifyButton(p, "ModifyConnPcs");
    run.Click(10, 0);
    for (const Vertex v : {Vertex{20, 0, 0}, Vertex{20, 20, 0}}) Click(v.x, v.y);
    run.Click(40, 0);
    for (const Vertex v : {Vertex{30, 0, 0}, Vertex{30, 20, 0}}) Click(v.x, v.y);
    ASSERT_EQ(p.command.BusyMode, cmd::kBusyCurveCreation);
    drafting::PressCurveWindowButton(p, "ClsPoly");
    drafting::PressCurveWindowButton(p, "DigiPoly");
    for (const char* at : {"10,22", "15,23", "20,24", "30,25", "40,24", "45,23", "50,21"}) run.Type(at);
    drafting::PressCurveWindowButton(p, "ExitPoly");
    run.Type("Y");
    ASSERT_EQ(p.command.record.CommandName, "");
  };
  pieces();
  const bool a = true, b = false;
  finish(10);
  finish(40);
  const auto beforeA = seamOf(a), beforeB = seamOf(b);
  connect();
  const auto followedA = seamOf(a), followedB = seamOf(b);
  EXPECT_NE(followedA, beforeA);
  EXPECT_NE(followedB, beforeB);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  const auto followedLA = seamOf(a), followedLB = seamOf(b);
  Fresh();
  pieces();
  connect();
  finish(10);
  finish(40);
  EXPECT_EQ(seamOf(a), followedA);
  EXPECT_EQ(seamOf(b), followedB);
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  EXPECT_EQ(seamOf(a), followedLA) << "size L";
  EXPECT_EQ(seamOf(b), followedLB) << "size L";
}

// A seam the command edits on its own line (the modify palette in seam
// mode) stays as the command left it, and so does one scaled with its
// whole piece: nothing is built again, the edit is kept.
TEST_F(SeamFollowTest, ASeamEditedOnItsLineOrScaledWithItsPieceStaysAsTheCommandLeftIt) {
  translate::RegisterTranslationCommands(p);
  Piece(kRectangle);
  FinishSeam({40, 0, 0}, {40, 30, 0});
  const std::vector<Vertex> outline = Outline();
  ASSERT_TRUE(Has(Seam(), -1, -1));
  pieces::SetModifySeamOption(p, 1);
  Select();
  pieces::PressModifyButton(p, "MovePt");
  Answer({"@-1,-1", "-3,-4"});
  cmd::CancelCommand(p);
  pieces::SetModifySeamOption(p, 0);
  EXPECT_EQ(Places(Outline()), Places(outline));
  const std::vector<Vertex> edited = Seam();
  ASSERT_TRUE(Has(edited, -3, -4)) << "the seam corner moved";
  {
    // The replay moves the seam's corner too, not the outline's.
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
  }
  // Every piece 1.1 as wide and 0.9 as high about its centre.
  Select();
  run.Define("Tan_Shrink", {{cmd::kStepValue}, {cmd::kStepValue}, {cmd::kStepValue}});
  Answer({"0", "1.1", "0.9"});
  cmd::ClearCommand(p);
  const std::vector<Vertex> scaled = Outline(), seam = Seam();
  ASSERT_EQ(scaled.size(), outline.size());
  ASSERT_EQ(seam.size(), edited.size());
  const float sx = (scaled[2].x - scaled[0].x) / 40, sy = (scaled[2].y - scaled[0].y) / 30;
  EXPECT_NEAR(sx, 1.1, 1e-4);
  for (size_t i = 0; i < seam.size(); ++i) {
    EXPECT_NEAR(seam[i].x, scaled[0].x + edited[i].x * sx, 1e-3) << i;
    EXPECT_NEAR(seam[i].y, scaled[0].y + edited[i].y * sy, 1e-3) << i;
  }
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
}

// The engine's watch over piece commands: what its after follows is what
// its own before saw. A before whose command never got to its after (it
// failed or threw) is replaced by the next one, and an after with no
// before left does nothing.
TEST_F(SeamFollowTest, TheWatchFollowsOnlyWhatItsOwnBeforeSaw) {
  Piece(kRectangle);
  FinishSeam({40, 0, 0}, {40, 30, 0});
  cmd::ClearCommand(p);
  const cmd::CommandState& c = p.command;
  ASSERT_TRUE(c.PieceEditBefore && c.PieceEditAfter);
  int16_t corner = 0;  // the outline's top left corner, moved by hand
  for (const Vertex& v : Outline())
    if (v.x == 0 && v.y == 30) corner = v.id;
  ASSERT_NE(corner, 0);
  const auto moveCorner = [&](float x, float y) { p.store.ElemX[corner] = x, p.store.ElemY[corner] = y; };
  const std::vector<Vertex> seam = Seam();
  c.PieceEditBefore(p);
  moveCorner(-3, 33);  // a command that changed the outline and failed
  c.PieceEditBefore(p);
  c.PieceEditAfter(p);
  EXPECT_EQ(Places(Seam()), Places(seam)) << "the failed command's before was replaced";
  moveCorner(-5, 35);
  c.PieceEditAfter(p);
  EXPECT_EQ(Places(Seam()), Places(seam)) << "an after with no before left";
  c.PieceEditBefore(p);
  moveCorner(-3, 33);
  c.PieceEditAfter(p);
  EXPECT_NE(Places(Seam()), Places(seam)) << "a before and its after follow the outline";
}

// The dart at (22, 13) closed into the one at (18, 13) about (20, 14): the
// second dart goes, the first widens by its angle with its apex 2 from the
// pivot, and the outline does not cross itself.
TEST_F(SeamFollowTest, Rotate2in1ClosesOneDartIntoTheOther) {
  Piece(kTwoDarts);
  const size_t before = Outline().size();
  darts::PressDartButton(p, "Rotate2in1");
  Answer({"@18,13", "20,14", "2", "@22,13", "@28,0"});
  ASSERT_EQ(p.command.record.CommandName, "");
  const std::vector<Vertex> v = Outline();
  EXPECT_EQ(v.size(), before - 2) << "the closed dart's apex and one leg end go";
  const auto crosses = [](Vertex a, Vertex b, Vertex c, Vertex d) {
    const auto side = [](Vertex o, Vertex u, Vertex w) { return (u.x - o.x) * (w.y - o.y) - (u.y - o.y) * (w.x - o.x); };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
  };
  for (size_t i = 0; i + 1 < v.size(); ++i)
    for (size_t j = i + 2; j + 1 < v.size(); ++j)
      EXPECT_FALSE(crosses(v[i], v[i + 1], v[j], v[j + 1])) << "spans " << i << " and " << j;
  bool apex = false;
  for (const Vertex& q : v) apex |= std::fabs(std::hypot(q.x - 20, q.y - 14) - 2) < 1e-3f;
  EXPECT_TRUE(apex) << "the widened dart's apex 2 from the pivot";
}

// The modify palette in seam mode: a connection redraws the two seams
// through the curve and marks its seam picks in the journal, "-71,1" after
// its curve and "-71,0" once the command ends, as every seam-mode edit does;
// the replay makes the same seams.
TEST_F(SeamFollowTest, ASeamModeConnectionMarksItsSeamPicksInTheJournal) {
  for (const float x : {10.0f, 40.0f}) {
    if (x == 10) Build({{"0,0", 1}, {"20,0", 1}, {"20,20", 1}, {"0,20", 1}});
    else Build({{"50,0", 1}, {"50,20", 1}, {"30,20", 1}, {"30,0", 1}});
    cmd::ClearCommand(p);
    run.Define("Pcs_SelPcs", {{cmd::kStepElementPair, "06 Sm Sgm"}});
    run.Click(x, 0);
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type("1");
    run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
    run.Type("Y");
  }
  const size_t before = replay.Journal().size();
  pieces::SetModifySeamOption(p, 1);
  pieces::PressModifyButton(p, "ModifyConnPcs");
  // Each piece, then its seam's corners beside the other piece.
  run.Click(10, 0);
  for (const Vertex v : {Vertex{21, -1, 0}, Vertex{21, 21, 0}}) Click(v.x, v.y);
  run.Click(40, 0);
  for (const Vertex v : {Vertex{29, -1, 0}, Vertex{29, 21, 0}}) Click(v.x, v.y);
  ASSERT_EQ(p.command.BusyMode, cmd::kBusyCurveCreation);
  drafting::PressCurveWindowButton(p, "ClsPoly");
  drafting::PressCurveWindowButton(p, "DigiPoly");
  for (const char* at : {"10,22", "15,23", "20,24", "30,25", "40,24", "45,23", "50,21"}) run.Type(at);
  drafting::PressCurveWindowButton(p, "ExitPoly");
  run.Type("Y");
  pieces::SetModifySeamOption(p, 0);
  ASSERT_EQ(p.command.record.CommandName, "");
  EXPECT_FALSE(Has(Seam(), 29, 21)) << "B's seam end moved onto the curve";
  const std::vector<std::string> journal = replay.Journal();
  const std::vector<std::string> added(journal.begin() + static_cast<std::ptrdiff_t>(before), journal.end());
  const auto at = [&](const char* line) { return std::find(added.begin(), added.end(), line) - added.begin(); };
  const auto curve = at("-102,\"Dat_ModifyConnPcs\""), opened = at("-71,1"), closed = at("-71,0");
  const auto end = static_cast<std::ptrdiff_t>(added.size());
  ASSERT_LT(curve, end);
  EXPECT_GT(opened, curve) << "after the curve";
  EXPECT_LT(opened, end);
  EXPECT_GT(closed, opened);
  EXPECT_LT(closed, end);
  EXPECT_EQ(std::count(added.begin(), added.end(), "-71,1"), 1);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
}

}  // namespace
