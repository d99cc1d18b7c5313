// The history of a command: the undo window's step boxes follow the journal
// records of the chosen command, and the two lists select its entries.
#include "cad/grading/history.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "platform/ui_model.h"
#include "testing/program_fixture.h"

namespace {

namespace ui = platform::ui;
using tamsu::grading::HistoryCommandNumber;
using tamsu::grading::ShowHistoryCommand;

struct History : protamsu::testing::ProgramFixture {
  ui::Form* undo = nullptr;
  ui::Form* formula = nullptr;
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    tamsu::store::SwitchLayer(p, 8, 1);
    p.sizeTable.SizeCount = p.sizeTable.CurrentSize = 1;
    ui::Register(t.ui, "UndoFrm", [](ui::Form& f) {
      f.Add(ui::Kind::ComboBox, "CmmdName");
      for (int16_t k = 1; k <= 12; ++k) f.Add(ui::Kind::TextBox, "D", nullptr, k);
    });
    ui::Register(t.ui, "FormulaFrm", [](ui::Form& f) { f.Add(ui::Kind::ComboBox, "Formula"); });
    undo = &ui::Load(t.ui, "UndoFrm");
    formula = &ui::Load(t.ui, "FormulaFrm");
    Put("Layer8.Mac", {
        R"(0,"Pt_Absolute",1,0,1)", "3,5",
        // Three steps repeating from step 2; kinds 16 and 21 have no line.
        R"(0,"Ln_Line",3,2,2)", "6,4,7", "16,3", R"(2,2.5,"Chest/4")", "21,255", R"(5,"abc")",
        R"(2,3.5,"Waist/4")", "oops,1",
        R"(0,"UsPat=0",0,0,0)", "-1002,6",
        R"(0,"Pt_Absolute",1,0,3)", "3,1",
    });
  }
  void Put(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream f(temp / name, std::ios::binary);
    for (const auto& l : lines) f << l << "\r\n";
  }
  std::string Box(int16_t k) { return undo->Get("D", k).text; }
};

TEST(HistoryNumber, TheNumberBeforeTheFirstColonAfterAnyAt) {
  struct Case {
    const char* entry;
    int16_t number;
  } cases[] = {{"12:Chest/4", 12}, {"@12:Chest/5", 12}, {"@@7:x", 7}, {":5", 0}, {"x:5", 0}, {"-3:a", 0}, {"", 0},
               {"4", 0}};
  for (const Case& c : cases) EXPECT_EQ(HistoryCommandNumber(c.entry), c.number) << c.entry;
}

TEST_F(History, StepLinesFollowTheRecordsAndTheRepeatStep) {
  undo->Get("D", 5).text = "old";
  undo->Get("CmmdName").text = "2:Line";
  ShowHistoryCommand(p, 0);
  EXPECT_EQ(p.grading.HistoryStepCount, 3);
  EXPECT_EQ(Box(1), "  [ 4 ]");
  // Kind 16 takes no step: the value goes into box 2, the text after kind 21
  // into box 3, and the repeated value overwrites box 2.
  EXPECT_NE(Box(2).find("  [ Waist/4 ]"), std::string::npos) << Box(2);
  EXPECT_EQ(Box(3), "  [ abc ]");
  EXPECT_EQ(Box(5), "");  // a longer command's line does not stay
  EXPECT_EQ(p.command.record.StepCount, 0) << "the command record is cleared";
}

TEST_F(History, TheChosenCommandSelectsItsEntriesInBothLists) {
  p.shell.UndoWindowOpen = p.shell.FormulaWindowOpen = 1;
  p.command.UndoCommandList = {"1:Point", "2:Line", "3:Point"};
  p.formulas.FormulaEntries = {"1:5", "2:Chest/4", "2:Waist/4", "3:1"};
  undo->Get("CmmdName").text = "2:Line";
  ShowHistoryCommand(p, 0);
  EXPECT_EQ(p.formulas.FormulaIndex, 1);
  EXPECT_EQ(formula->Get("Formula").text, "2:Chest/4");
  // Box 2 ends with the repeated value: the first formula is in no box.
  EXPECT_EQ(p.grading.HistoryFormulaStep, 0);

  // An edited entry leads to the same command; the undo list follows.
  undo->Get("CmmdName").text.clear();
  formula->Get("Formula").text = "@2:Waist/4";
  p.formulas.FormulaIndex = 2;
  ShowHistoryCommand(p, 2);
  EXPECT_EQ(undo->Get("CmmdName").text, "2:Line");
  EXPECT_EQ(undo->Get("CmmdName").listIndex, 1);
  EXPECT_EQ(p.grading.HistoryFormulaStep, 2);
}

// Word files whose record k reads prefix + k.
void NumberedWords(const std::filesystem::path& file, const std::string& prefix) {
  std::string bytes(400 * 128, '\0');
  for (int k = 1; k <= 400; ++k) {
    const std::string t = prefix + std::to_string(k);
    bytes.replace(static_cast<size_t>(k - 1) * 128, t.size(), t);
  }
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Point steps are labelled with the parameter toolbar's tips by snap kind
// (records 226 + button), a kind-9 point on one free element with button 14's.
TEST_F(History, PointStepsTakeTheToolTipOfTheirSnapKind) {
  NumberedWords(drive / "ProTamsu" / "DazEdev" / "Menu" / "eTamsu.Mnu", "T");
  NumberedWords(drive / "ProTamsu" / "DazEdev" / "Menu" / "eUndo.Mnu", "U");
  Put("Layer8.Mac", {R"(0,"Ln_Line",5,0,1)", "1,9,1,2,5,0,0,0,5", "1,9,1,2,5,0,0,3,5", "1,2,1,2,0,0,0,0,0",
                     "3,4", R"(101,1.5,-2,"A1")"});
  undo->Get("CmmdName").text = "1:Line";
  ShowHistoryCommand(p, 0);
  EXPECT_EQ(Box(1), "T240 : ( 1,2 )  [ 0, 5 ]  [ 0, 5 ]");
  EXPECT_EQ(Box(2).substr(0, 6), "T232 :");
  EXPECT_EQ(Box(3).substr(0, 6), "T236 :");
  EXPECT_EQ(Box(4), "U30 4  [  ]");
  EXPECT_EQ(Box(5), "T229 : ( 1.5,-2 )  [ A1 ]") << "a point given with its text: the first tip";
}

TEST_F(History, AnEmptyListOrAMissingJournalShowsNothing) {
  undo->Get("D", 1).text = "kept";
  ShowHistoryCommand(p, 0);
  EXPECT_EQ(Box(1), "kept");
  std::filesystem::remove(temp / "Layer8.Mac");
  undo->Get("CmmdName").text = "2:Line";
  ShowHistoryCommand(p, 0);
  EXPECT_EQ(Box(1), "kept");
}

// A pick in the drawing shows the history of the command that made the
// element under the cursor, searched by the kinds the snap mode admits; an
// element of a kind the mode does not admit shows nothing.
TEST_F(History, APickShowsTheCommandThatMadeTheElementUnderTheCursor) {
  using namespace tamsu::store;
  p.geomutil.UnitsPerPixel = 0.1f;
  const struct {
    const char* what;
    int16_t snap;
    int16_t type;
    float x, y, value;  // a point at (x, y); a line a x + b y = value; a circle's centre and radius
    int16_t steps;      // the steps of the command shown (the line, 3); 0 none
  } kCases[] = {
      {"a point in snap 5", 5, ElemPoint, 0, 0, 0, 3},
      {"a line in snap 4", 4, ElemInfiniteLine, 1, 0, 0, 3},
      {"a line in snap 2", 2, ElemInfiniteLine, 1, 0, 0, 3},
      {"a circle in snap 2", 2, ElemCircle, 3, 0, 3, 3},
      {"a circle in snap 7", 7, ElemCircle, 3, 0, 3, 3},
      {"a point in snap 4", 4, ElemPoint, 0, 0, 0, 0},
      {"a line in snap 7", 7, ElemInfiniteLine, 1, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SetUp();
    p.grading.HistoryStepCount = 0;
    undo->Get("D", 1).text.clear();
    const int16_t e = AddPoint(p, c.type, c.x, c.y, c.value, 0);
    p.store.ElemCommand[e] = 2;
    p.viewScale.SnapMode = c.snap;
    p.shell.CursorX = p.shell.CursorY = 0;
    ShowHistoryCommand(p, 1);
    EXPECT_EQ(p.grading.HistoryStepCount, c.steps) << c.what;
    EXPECT_EQ(Box(1), c.steps ? "  [ 4 ]" : "") << c.what;
  }
}

// Snap 8 picks outline vertices and arc ends of patterns and every vertex of
// pieces; snap 7 arcs within their angle only. The cursor is at the origin.
TEST_F(History, APickOnAPatternOrPieceFollowsTheSnapModesKinds) {
  using namespace tamsu::store;
  p.geomutil.UnitsPerPixel = 0.1f;
  const struct {
    const char* what;
    int16_t snap;
    int16_t kind;
    int16_t type;  // the vertex under the cursor: an arc, or a vertex at the cursor
    float cx, cy;  // an arc's centre (radius 3, from 0 to 90 degrees)
    bool shown;
  } kCases[] = {
      {"past an arc's end in snap 8", 8, KindPattern, ElemArcVertex, -3, 0.5f, true},
      {"past an arc's end in snap 7", 7, KindPattern, ElemArcVertex, -3, 0.5f, false},
      {"on an arc in snap 7", 7, KindPattern, ElemArcVertex, -2.2f, -2.2f, true},
      {"a pattern's outline vertex in snap 8", 8, KindPattern, ElemOutlineVertex, 0, 0, true},
      {"a pattern's seam vertex in snap 8", 8, KindPattern, ElemSeamVertex, 0, 0, false},
      {"a piece's seam vertex in snap 8", 8, KindPiece, ElemSeamVertex, 0, 0, true},
  };
  for (const auto& c : kCases) {
    SetUp();
    p.grading.HistoryStepCount = 0;
    BeginObject(p, c.kind);
    const int16_t h = p.store.CurrentObject;
    const auto vertex = [&](int16_t type, float x, float y, float code) {
      float v = code;
      const int16_t e = AddObjectVertex(p, type, x, y, v, 0);
      p.store.ElemValue[e] = code;
      p.store.ElemCommand[e] = 2;
      return e;
    };
    vertex(ElemOutlineVertex, 100, 100, 0);  // beyond the reach
    vertex(ElemOutlineVertex, 110, 100, 2);
    if (c.type == ElemArcVertex) {
      vertex(ElemArcVertex, c.cx, c.cy, 3);
      vertex(ElemArcVertex, 0, 90, -1);
    } else {
      vertex(c.type, c.cx, c.cy, 2);
    }
    tamsu::geomutil::UpdateObjectBounds(p, h);
    p.store.CurrentObject = 0;
    p.viewScale.SnapMode = c.snap;
    p.shell.CursorX = p.shell.CursorY = 0;
    ShowHistoryCommand(p, 1);
    EXPECT_EQ(p.grading.HistoryStepCount, c.shown ? 3 : 0) << c.what;
  }
}

}  // namespace
