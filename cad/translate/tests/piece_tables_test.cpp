// The piece-text and piece-use tables in the started program: OK journals
// the label commands it applies, and their replay rebuilds the labels; the
// .Ctx and .Pcs files against hand-written files, saved, opened and saved
// again byte for byte; a .Pcs of another drawing asks first; the export in
// manufacture order; the area window's sheet and seam option.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/grading/grading.h"
#include "cad/grading/size_switch.h"
#include "cad/pieces/piece_form.h"
#include "cad/pieces/pieces.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/shell/tool_forms.h"
#include "cad/store/element_store.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_debug.h"
#include "cad/translate/piece_table_files.h"
#include "cad/translate/piece_tables.h"
#include "cad/translate/translate_state.h"
#include "testing/command_driver.h"
#include "testing/replay_harness.h"
#include "platform/canvas.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace cmd = tamsu::command;

struct PieceTables : shelltest::ShellFixture {
  protamsu::testing::CommandDriver run{p};
  protamsu::testing::ReplayHarness replay{p};
  std::vector<int16_t> pieces;
  void SetUp() override {
    ShellFixture::SetUp();
    fs::create_directories(Host("Graph"));
    StartForPalettes({"eWks.Mnu", "cWks.Mnu"});
    p.layers.LayerInUse[8] = 1;
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
    p.settings.PieceNameSize = 5;
    p.settings.PieceNameAngle = 0;
    records = p.geomutil.Texts.TextStoreCount;
  }
  float records = 0;
  // A journaled w x h rectangle at x0, selected.
  int16_t Rectangle(float x0, float w, float h) {
    for (const auto& [x, y] : {std::pair{x0, 0.f}, {x0 + w, 0.f}, {x0 + w, h}, {x0, h}}) {
      run.Define("Pcs_CtrlPt", {{cmd::kStepPoint}});
      p.shell.PickShift = 1;
      run.Type(std::to_string(x) + "," + std::to_string(y));
    }
    cmd::ClearCommand(p);
    p.command.record.CommandName = "Pcs_FinishPcs";
    p.command.record.StepCount = 0;
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
    const int16_t piece = p.layers.LayerObjectLast[8];
    Select(piece);
    pieces.push_back(piece);
    return piece;
  }
  void Select(int16_t h) {
    run.Define("Pcs_SelPcs", {{cmd::kStepElementPair, "06 Sm Sgm"}});
    const int16_t a = p.store.ElemNext[store::ServiceElement(p.store, h, 4)], b = p.store.ElemNext[a];
    run.Click((p.store.ElemX[a] + p.store.ElemX[b]) / 2, (p.store.ElemY[a] + p.store.ElemY[b]) / 2);
  }
  void Label(const std::string& verb, const std::string& text, const std::string& at = "") {
    if (at.empty()) {
      run.Define("Tan_" + verb, {{cmd::kStepString}});
      run.Type(text);
    } else {
      run.Define("Tan_" + verb, {{cmd::kStepString}, {cmd::kStepPoint}});
      run.Type(text);
      run.Type(at);
    }
    cmd::ClearCommand(p);
  }
  ui::Form& Dialog(std::string_view name) { return *ui::FindForm(t.ui, name); }
  ui::Grid& Grid(std::string_view name) { return Dialog(name).Get("PcsTextGrid").grid; }
  void OpenTexts() {
    shell::ShowToolForm(p, 6100);
    ui::UserClick(t.ui, ui::FindForm(t.ui, "ContextFrm")->Get("ShowPcsContext"));
  }
  void OpenUse() {
    shell::ShowToolForm(p, 6100);
    ui::UserClick(t.ui, ui::FindForm(t.ui, "ContextFrm")->Get("SetPcsUseCmmd"));
  }
  std::string Name(int16_t h) {
    const float n = p.store.ElemX[store::ServiceElement(p.store, h, 4)];
    return n == 0 ? "" : geomutil::ReadTextRecord(p, n);
  }
  std::string Bytes(const std::string& rel) { return Get(rel); }
};

TEST_F(PieceTables, OkJournalsTheLabelCommandsAndTheirReplayRebuildsTheLabels) {
  const int16_t a = Rectangle(0, 40, 30);
  Label("PcsName1", "FRONT", "10,10");  // placed at a point
  const int16_t b = Rectangle(100, 40, 30);
  Label("PcsName", "BACK");
  OpenTexts();
  ui::Grid& g = Grid(translate::kPieceTextForm);
  ASSERT_EQ(g.rows, 3);
  EXPECT_EQ(g.TextMatrix(1, 1), "FRONT");
  EXPECT_EQ(g.TextMatrix(2, 1), "BACK");
  const size_t before = run.Journal().size();
  g.SetTextMatrix(1, 1, "FRONT 2");
  g.SetTextMatrix(2, 4, "3");
  g.SetTextMatrix(2, 3, "CUT");
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("OkProperty"));
  const std::vector<std::string> j = run.Journal();
  const std::vector<std::string> added(j.begin() + static_cast<long>(before), j.end());
  const std::string na = std::to_string(p.store.ElemNumber[a]), nb = std::to_string(p.store.ElemNumber[b]);
  const int16_t n0 = p.layers.LayerCommandCount[8];
  const auto n = [&](int k) { return std::to_string(n0 - 5 + k); };
  const std::vector<std::string> want = {
      "0,\"Pcs_SelPcs\",1,0," + n(1), "6," + na + ",0",
      "-52,5,0", "0,\"Tan_PcsName1\",2,0," + n(2), "5,\"FRONT 2\"", "1,0,10,10,0,0,0,0,0",
      "0,\"Pcs_SelPcs\",1,0," + n(3), "6," + nb + ",0",
      "0,\"Tan_PcsQuantity\",1,0," + n(4), "3,3",
      "-52,5,0", "0,\"Tan_PcsAnnotation\",1,0," + n(5), "5,\"CUT\"",
  };
  EXPECT_EQ(added, want);
  EXPECT_EQ(Name(a), "FRONT 2'`5'`0'`10'`10") << "the placed label keeps its place";
  EXPECT_EQ(p.store.ElemValue[store::ServiceElement(p.store, b, 3)], 3);
  // The replay rebuilds the same labels from those lines.
  cmd::ClearCommand(p);
  const std::string live = store::DumpStore(p);
  for (int pass = 0; pass < 2; ++pass) {
    p.geomutil.Texts.TextStoreCount = records;  // a regrade numbers its records from where the drawing began
    replay.Regenerate();
    EXPECT_EQ(store::DumpStore(p), live);
  }
  EXPECT_EQ(Name(p.layers.LayerObjectFirst[8]), "FRONT 2'`5'`0'`10'`10");
  // Cancel unloads; the next show reads the drawing again.
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("CancelProperty"));
  EXPECT_EQ(ui::FindForm(t.ui, translate::kPieceTextForm), nullptr);
}

// A piece that left the layer since the dialog was filled takes nothing.
TEST_F(PieceTables, OkAppliesARowOnlyToAPieceStillOnTheLayer) {
  const int16_t a = Rectangle(0, 40, 30);
  const int16_t b = Rectangle(100, 40, 30);
  OpenTexts();
  ui::Grid& g = Grid(translate::kPieceTextForm);
  g.SetTextMatrix(1, 4, "7");
  g.SetTextMatrix(2, 4, "4");
  store::DeleteObject(p, a);
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("OkProperty"));
  EXPECT_EQ(p.store.ElemValue[store::ServiceElement(p.store, b, 3)], 4);
  EXPECT_EQ(store::CheckRing(p), "");
  const std::vector<std::string> j = run.Journal();
  EXPECT_EQ(std::count(j.begin(), j.end(), std::string("3,7")), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), std::string("3,4")), 1);
}

TEST_F(PieceTables, ContextFilesAgainstAHandWrittenFile) {
  Rectangle(0, 40, 30);
  Label("PcsName", "FRONT");
  Rectangle(100, 40, 30);
  fs::create_directories(Host("Graph/Coat.v2"));
  p.files.GraphFileName = "C:\\ProTamsu\\Graph\\Coat.v2\\Coat.Gph";
  p.files.StyleName = "S1";
  OpenTexts();
  Grid(translate::kPieceTextForm).SetTextMatrix(2, 4, "x");  // no integer: taken as 1
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Coat.v2\\Table.old.txt");
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("SavePcsCtx"));
  const std::string golden =
      "6,\"C:\\ProTamsu\\Graph\\Coat.v2\\Coat.Gph\",\"\",\"\",\"\",\"S1\"\r\n"
      "2,0,0,0,0,0\r\n"
      "1,\"FRONT\",\"\",\"\",1,0\r\n"
      "2,\"\",\"\",\"\",1,0\r\n";
  EXPECT_EQ(Bytes("Graph/Coat.v2/Table.old.txt"), golden) << "written under the name chosen";
  EXPECT_EQ(p.translate.table.ContextFilePath, "C:\\ProTamsu\\Graph\\Coat.v2\\Table.old.txt");
  // A hand-written file of one row for another drawing: row 1 only, and
  // the drawing's own name stays.
  const std::string other =
      "6,\"C:\\ProTamsu\\Graph\\Other.Gph\",\"\",\"\",\"\",\"S9\"\r\n"
      "1,0,0,0,0,0\r\n"
      "1,\"SLEEVE\",\"LINING\",\"NOTE\",4,2\r\n";
  Put("Graph/Other.Ctx", other);
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Other.Ctx");
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("LoadPcsCtx"));
  ui::Grid& g = Grid(translate::kPieceTextForm);
  EXPECT_EQ(g.TextMatrix(1, 1), "SLEEVE");
  EXPECT_EQ(g.TextMatrix(1, 4), "4");
  EXPECT_EQ(g.TextMatrix(2, 1), "") << "the rows past the file's stay";
  EXPECT_EQ(p.files.GraphFileName, "C:\\ProTamsu\\Graph\\Coat.v2\\Coat.Gph");
  EXPECT_EQ(Dialog(translate::kPieceTextForm).Get("PcsStyleTxt").text, "S9");
  // A cancelled dialog writes nothing; a broken file changes nothing.
  t.windows.ExpectFileCancel();
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("SavePcsCtx"));
  Put("Graph/Broken.Ctx", "6,\"x\",\"\",\"\",\"\",\"\"\r\n3,0,0,0,0,0\r\n1,\"A\",\"\",\"\",1,0\r\n");
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Broken.Ctx");
  t.windows.ExpectMessage(1);  // message 1000: the file ends early
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("LoadPcsCtx"));
  EXPECT_EQ(g.TextMatrix(1, 1), "SLEEVE");
  // Saved again under the drawing it names, byte for byte as written.
  p.files.GraphFileName = "C:\\ProTamsu\\Graph\\Other.Gph";
  p.translate.table.TextRowCount = 1;
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Again.Ctx");
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("SavePcsCtx"));
  EXPECT_EQ(Bytes("Graph/Again.Ctx"), other);
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

TEST_F(PieceTables, PieceUseFilesAndTheExportInManufactureOrder) {
  Rectangle(0, 40, 30);
  Label("PcsName", "FRONT");
  Rectangle(100, 40, 30);
  Label("PcsName", "BACK");
  Rectangle(200, 40, 30);
  Label("PcsName", "SLEEVE");
  p.files.GraphFileName = "C:\\ProTamsu\\Graph\\Coat.Gph";
  OpenUse();
  ui::Form& d = Dialog(translate::kPieceUseForm);
  ui::Grid& g = Grid(translate::kPieceUseForm);
  ASSERT_EQ(g.rows, 4);
  EXPECT_EQ(g.TextMatrix(3, 4), "SLEEVE");
  // Renumbered by clicks: SLEEVE 1, FRONT 2; BACK shifts to 3.
  ui::UserClick(t.ui, d.Get("ReSetMufNo"));
  ui::UserGridCell(t.ui, d.Get("PcsTextGrid"), 3, 1);
  ui::UserGridCell(t.ui, d.Get("PcsTextGrid"), 1, 1);
  EXPECT_EQ(g.TextMatrix(1, 1), "2");
  EXPECT_EQ(g.TextMatrix(2, 1), "3");
  EXPECT_EQ(g.TextMatrix(3, 1), "1");
  g.SetTextMatrix(1, 2, "2");
  g.SetTextMatrix(2, 2, "0");
  g.SetTextMatrix(3, 2, "5");
  g.SetTextMatrix(3, 3, "1");
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Coat.Pcs");
  ui::UserClick(t.ui, d.Get("SavePcsUse"));
  const std::string golden =
      "6,\"C:\\ProTamsu\\Graph\\Coat.Gph\",\"\",\"\",\"\",\"\"\r\n"
      "3,3,0,0,0,0\r\n"
      "2,\"FRONT\",\"\",\"\",2,0\r\n"
      "3,\"BACK\",\"\",\"\",0,0\r\n"
      "1,\"SLEEVE\",\"\",\"\",5,1\r\n";
  EXPECT_EQ(Bytes("Graph/Coat.Pcs"), golden);
  // Opened and saved again: the same bytes.
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Coat.Pcs");
  ui::UserClick(t.ui, d.Get("LoadPcsUse"));
  EXPECT_EQ(g.TextMatrix(3, 1), "1");
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Copy.Pcs");
  ui::UserClick(t.ui, d.Get("SavePcsUse"));
  EXPECT_EQ(Bytes("Graph/Copy.Pcs"), golden);
  // The export: SLEEVE (5), then FRONT (2); BACK (0) is left out.
  fs::create_directories(Host("Garment"));
  t.windows.ExpectFile("C:\\ProTamsu\\Garment\\Coat.Gar");
  ui::UserClick(t.ui, d.Get("SavePcsUseMark"));
  EXPECT_EQ(p.translate.table.NextManufactureNo, 0);
  std::string gam;
  for (const auto& e : fs::directory_iterator(Host("Garment")))
    if (e.path().extension() == ".Gam") gam = ReadHost(e.path());
  ASSERT_FALSE(gam.empty());
  const size_t sleeve = gam.find("SLEEVE"), front = gam.find("FRONT");
  EXPECT_NE(sleeve, std::string::npos);
  EXPECT_LT(sleeve, front);
  EXPECT_EQ(gam.find("BACK"), std::string::npos);
  EXPECT_NE(gam.find("5,0,110"), std::string::npos) << "the table's quantity";
  EXPECT_NE(gam.find("2,0,110"), std::string::npos);
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

// The dialog opens with no piece selected and its row numbers headed; Save
// asks nothing once the layer changed; a click in the number column
// renumbers only after Renumber; a digit typed
// into a count of 0 replaces it; a count button sets its count in the next
// count cell clicked; the remove button takes out the rows of no singles,
// and with no row left there is nothing to export; the remove mode ends
// with the window; the box-and-bag layout shows the name,
// the count and the category in its own columns.
TEST_F(PieceTables, ThePieceUseCountButtonsAndTheBoxBagLayout) {
  const int16_t a = Rectangle(0, 40, 30);
  Label("PcsName", "FRONT");
  Label("PcsCategory", "LINING");
  p.store.ElemValue[store::ServiceElement(p.store, a, 3)] = 3;
  Rectangle(100, 40, 30);
  Label("PcsName", "BACK");
  ASSERT_NE(p.store.CurrentObject, 0);
  OpenUse();
  EXPECT_EQ(p.store.CurrentObject, 0);
  ui::Form& d = Dialog(translate::kPieceUseForm);
  ui::Grid& g = Grid(translate::kPieceUseForm);
  EXPECT_EQ(g.TextMatrix(0, 0), "No.");
  // On another layer the table is out of date: Save asks nothing.
  const size_t shown = t.windows.log.size();
  p.layers.CurrentLayer = 9;
  ui::UserClick(t.ui, d.Get("SavePcsUse"));
  p.layers.CurrentLayer = 8;
  EXPECT_EQ(t.windows.log.size(), shown);
  // Without Renumber a click in the number column changes no number.
  ui::UserGridCell(t.ui, d.Get("PcsTextGrid"), 2, 1);
  EXPECT_EQ(g.TextMatrix(1, 1), "1");
  EXPECT_EQ(g.TextMatrix(2, 1), "2");
  // Renumbered from BACK: BACK 1, FRONT shifts to 2.
  ui::UserClick(t.ui, d.Get("ReSetMufNo"));
  ui::UserGridCell(t.ui, d.Get("PcsTextGrid"), 2, 1);
  EXPECT_EQ(g.TextMatrix(1, 1), "2");
  EXPECT_EQ(g.TextMatrix(2, 1), "1");
  // A digit typed into a count of 0 takes its place; in a name it follows the 0.
  g.SetTextMatrix(1, 4, "0");
  for (const int32_t col : {3, 4}) {
    ui::UserGridCell(t.ui, d.Get("PcsTextGrid"), col == 3 ? 2 : 1, col);
    ui::UserKeyPress(t.ui, d.Get("PcsTextGrid"), '2');
  }
  EXPECT_EQ(g.TextMatrix(2, 3), "2");
  EXPECT_EQ(g.TextMatrix(1, 4), "02");
  ui::UserClick(t.ui, d.Get("Nos0", 5));  // the highest count button
  ui::UserGridCell(t.ui, d.Get("PcsTextGrid"), 2, 2);
  EXPECT_EQ(g.TextMatrix(2, 2), "5");
  ui::UserClick(t.ui, d.Get("Nos0", 0));
  ui::UserGridCell(t.ui, d.Get("PcsTextGrid"), 1, 2);
  ui::UserClick(t.ui, d.Get("Nos0", 7));
  ASSERT_EQ(p.translate.table.ShownRowCount, 1) << "FRONT, of 0 singles, is taken out";
  EXPECT_EQ(g.TextMatrix(1, 4), "BACK");
  // In the remove mode a click takes out the row; with none left the cursor stays off the headings.
  ui::UserGridCell(t.ui, d.Get("PcsTextGrid"), 1, 2);
  EXPECT_EQ(p.translate.table.ShownRowCount, 0);
  EXPECT_EQ(g.row, 1);
  ui::UserClick(t.ui, d.Get("SavePcsUseMark"));
  EXPECT_EQ(t.windows.log.size(), shown) << "no row left to export";
  translate::ShowPieceUseTable(p, 1);
  ui::Grid& b = Grid(translate::kPieceUseForm);
  EXPECT_EQ(b.TextMatrix(1, 1), "FRONT");
  EXPECT_EQ(b.TextMatrix(1, 2), "3");
  EXPECT_EQ(b.TextMatrix(1, 5), "LINING");
  // The remove mode ended with the window it was chosen in.
  ui::UserGridCell(t.ui, Dialog(translate::kPieceUseForm).Get("PcsTextGrid"), 1, 2);
  EXPECT_EQ(p.translate.table.ShownRowCount, 2);
  EXPECT_EQ(b.TextMatrix(1, 1), "FRONT");
}

// In the remove mode a click on the last row takes it out, and the cursor
// moves up to the row left.
TEST_F(PieceTables, TheLastPieceUseRowTakenOutLeavesTheCursorOnTheRowLeft) {
  Rectangle(0, 40, 30);
  Label("PcsName", "FRONT");
  Rectangle(100, 40, 30);
  Label("PcsName", "BACK");
  OpenUse();
  ui::Form& d = Dialog(translate::kPieceUseForm);
  ui::UserGridCell(t.ui, d.Get("PcsTextGrid"), 1, 4);
  ui::UserClick(t.ui, d.Get("Nos0", 7));
  ASSERT_EQ(p.translate.table.ShownRowCount, 2);
  ui::UserGridCell(t.ui, d.Get("PcsTextGrid"), 2, 2);
  ASSERT_EQ(p.translate.table.ShownRowCount, 1);
  EXPECT_EQ(Grid(translate::kPieceUseForm).row, 1);
}

// The remove button taking out the current row, the last, of no singles:
// the picture shows the piece of the row left.
TEST_F(PieceTables, TheRemoveButtonLeavesThePictureOnTheRowLeft) {
  Rectangle(0, 40, 30);
  Rectangle(100, 10, 30);
  OpenUse();
  ui::Form& d = Dialog(translate::kPieceUseForm);
  const ui::Control& use = d.Get("PcsPict");
  const auto picture = [&] {
    const ui::RasterView* r = use.raster;
    return r ? std::vector<uint32_t>(r->pixels, r->pixels + static_cast<size_t>(r->height) * static_cast<size_t>(r->stride))
             : std::vector<uint32_t>{};
  };
  ui::UserGridCell(t.ui, d.Get("PcsTextGrid"), 1, 4);
  const std::vector<uint32_t> first = picture();
  ASSERT_FALSE(first.empty());
  ui::UserClick(t.ui, d.Get("Nos0", 0));
  ui::UserGridCell(t.ui, d.Get("PcsTextGrid"), 2, 2);
  ASSERT_NE(picture(), first) << "the second piece shown";
  ui::UserClick(t.ui, d.Get("Nos0", 7));
  ASSERT_EQ(p.translate.table.ShownRowCount, 1);
  EXPECT_EQ(picture(), first);
}

// A .Pcs opened while the piece-text table is open too: the piece-use
// grid keeps its own headings, and its cursor starts again at the top.
TEST_F(PieceTables, APieceUseFileOpenedKeepsThePieceUseHeadings) {
  Rectangle(0, 40, 30);
  p.files.GraphFileName = "C:\\ProTamsu\\Graph\\Coat.Gph";
  OpenUse();
  OpenTexts();
  Put("Graph/Coat.Pcs",
      "6,\"C:\\ProTamsu\\Graph\\Coat.Gph\",\"\",\"\",\"\",\"\"\r\n1,1,0,0,0,0\r\n1,\"X\",\"\",\"\",9,0\r\n");
  ui::UserGridCell(t.ui, Dialog(translate::kPieceUseForm).Get("PcsTextGrid"), 1, 3);
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Coat.Pcs");
  ui::UserClick(t.ui, Dialog(translate::kPieceUseForm).Get("LoadPcsUse"));
  ui::Grid& g = Grid(translate::kPieceUseForm);
  EXPECT_EQ(g.TextMatrix(1, 2), "9");
  EXPECT_EQ(g.TextMatrix(0, 1), "Use");
  EXPECT_EQ(g.col, 1) << "the cursor starts again on the first row's number";
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

TEST_F(PieceTables, APieceUseFileOfAnotherDrawingAsksFirst) {
  Rectangle(0, 40, 30);
  p.files.GraphFileName = "C:\\ProTamsu\\Graph\\Coat.Gph";
  OpenUse();
  ui::Form& d = Dialog(translate::kPieceUseForm);
  Put("Graph/Other.Pcs",
      "6,\"C:\\ProTamsu\\Graph\\Missing.Gph\",\"\",\"\",\"\",\"\"\r\n1,1,0,0,0,0\r\n1,\"X\",\"\",\"\",9,0\r\n");
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Other.Pcs");
  t.windows.ExpectMessage(ui::kAnswerNo, "Missing.Gph");
  ui::UserClick(t.ui, d.Get("LoadPcsUse"));
  EXPECT_EQ(Grid(translate::kPieceUseForm).TextMatrix(1, 2), "1") << "No loads nothing";
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Other.Pcs");
  t.windows.ExpectMessage(ui::kAnswerYes, "Missing.Gph");
  t.windows.ExpectMessage(1, "Missing.Gph");
  ui::UserClick(t.ui, d.Get("LoadPcsUse"));
  EXPECT_EQ(p.files.GraphFileName, "C:\\ProTamsu\\Graph\\Coat.Gph");
  EXPECT_EQ(Grid(translate::kPieceUseForm).TextMatrix(1, 2), "1") << "a drawing not there: nothing changed";
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

TEST_F(PieceTables, TheAreaWindowOpensFilledAndItsSheetGrows) {
  for (int i = 0; i < 33; ++i) Rectangle(static_cast<float>(i * 50), 10, 10);
  shell::ShowToolForm(p, 5300);
  ui::UserClick(t.ui, ui::FindForm(t.ui, "MeasureFrm")->Get("ShowPcsArea"));
  ui::Form* area = ui::FindForm(t.ui, translate::kPieceAreaForm);
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->visible);
  const ui::Grid& g = area->Get("PcsTextGrid").grid;
  EXPECT_EQ(g.rows, 35);
  EXPECT_EQ(g.TextMatrix(1, 2), "100");
  EXPECT_EQ(g.TextMatrix(34, 2), "3300");
  EXPECT_FLOAT_EQ(area->Get("PcsPict").height, 225 * 15) << "4 lines at 33 pieces";
  int lines = 0;
  for (const auto& s : p.translate.area.Preview)
    if (s.kind == translate::PreviewStroke::Line && s.y1 == s.y2 && s.x1 == 0 && s.x2 == 384) ++lines;
  EXPECT_EQ(lines, 4);
  // The scope buttons refill it while it is shown: all layers add the
  // piece of layer 9, the working layer alone drops it again.
  cmd::SelectLayer(p, 9, 0);
  p.layers.LayerInUse[9] = 1;
  pieces::PressPieceFormButton(p, "RelXYRect");
  for (const char* typed : {"0,100", "20", "20"}) run.Type(typed);
  cmd::ClearCommand(p);
  cmd::SelectLayer(p, 8, 0);
  ui::UserToolButton(t.ui, Main().Get("ParaToolbar"), 39);
  EXPECT_EQ(g.rows, 36);
  EXPECT_EQ(g.TextMatrix(34, 2), "400");
  EXPECT_EQ(g.TextMatrix(35, 2), "3700");
  ui::UserToolButton(t.ui, Main().Get("ParaToolbar"), 38);
  EXPECT_EQ(g.rows, 35);
  EXPECT_EQ(g.TextMatrix(34, 2), "3300");
  ui::UserClose(t.ui, *area);
}


// The palette's seam box refills the open window: a piece with a seam is
// measured along it (20 x 40 for a 10 x 30 piece with a seam of 5), one
// without keeps its outline's figures.
TEST_F(PieceTables, TheSeamBoxMeasuresOnlyPiecesWithASeamAlongIt) {
  Rectangle(0, 40, 30);
  Rectangle(100, 10, 30);
  run.Define("Sem_SeamVal", {{cmd::kStepValue}});
  run.Type("5");
  run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
  run.Type("Y");
  cmd::ClearCommand(p);
  shell::ShowToolForm(p, 5300);
  ui::Form& palette = *ui::FindForm(t.ui, "MeasureFrm");
  ui::UserClick(t.ui, palette.Get("ShowPcsArea"));
  const ui::Grid& g = ui::FindForm(t.ui, translate::kPieceAreaForm)->Get("PcsTextGrid").grid;
  const std::vector<std::vector<std::string>> kFigures[2] = {
      {{"1200", "140"}, {"300", "80"}, {"1500", "220"}},
      {{"1200", "140"}, {"800", "120"}, {"2000", "260"}},
  };
  for (int seam = 0; seam < 2; ++seam) {
    if (seam == 1) ui::UserClick(t.ui, palette.Get("AreaInclSeamChk"));
    for (int r = 1; r <= 3; ++r) {
      EXPECT_EQ(g.TextMatrix(r, 2), kFigures[seam][r - 1][0]) << seam << " row " << r;
      EXPECT_EQ(g.TextMatrix(r, 3), kFigures[seam][r - 1][1]) << seam << " row " << r;
    }
  }
}

// A size chosen in the size list while the area window is open: the table
// lists the pieces as they are in that size, and the store holds the size it
// held before, object in hand and all.
TEST_F(PieceTables, TheSizeListRefillsTheAreaTableInTheChosenSize) {
  ThreeSizes("A", 1);
  for (const char* corner : {"0,0", "50,0"}) {
    pieces::PressPieceFormButton(p, "RelXYRect");
    for (const char* typed : {corner, "10", "A"}) run.Type(typed);
    cmd::ClearCommand(p);
  }
  grading::GradeAllLayers(p);
  grading::FillSizeCombos(p);
  Select(p.layers.LayerObjectFirst[8]);
  const std::string base = store::DumpStore(p);
  const int16_t inHand = p.store.ElemNumber[p.store.CurrentObject];

  shell::ShowToolForm(p, 5300);
  ui::UserClick(t.ui, ui::FindForm(t.ui, "MeasureFrm")->Get("ShowPcsArea"));
  ui::Form* area = ui::FindForm(t.ui, translate::kPieceAreaForm);
  ASSERT_NE(area, nullptr);
  const ui::Grid& g = area->Get("PcsTextGrid").grid;
  EXPECT_EQ(g.TextMatrix(1, 2), "100");
  ui::UserToolButton(t.ui, Main().Get("ParaToolbar"), 40);
  ui::Control& sizes = Main().Get("ReDrawCode");
  ASSERT_EQ(sizes.items.size(), 3u);
  for (const auto& [item, cell] : {std::pair{2, "300"}, {1, "200"}, {0, "100"}}) {
    ui::UserSelect(t.ui, sizes, item);
    EXPECT_EQ(g.TextMatrix(1, 2), cell) << sizes.items[static_cast<size_t>(item)];
    EXPECT_EQ(g.TextMatrix(1, 3), item == 2 ? "80" : item == 1 ? "60" : "40");
    EXPECT_EQ(store::DumpStore(p), base) << "the store holds size S again";
    ASSERT_NE(p.store.CurrentObject, 0);
    EXPECT_EQ(p.store.ElemNumber[p.store.CurrentObject], inHand);
  }
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(p.layers.CurrentLayer, 8);
  ui::UserClose(t.ui, *area);
}

// With the working layer alone in scope, the size chosen lists that
// layer's pieces even when a later journaled layer holds graded pieces too.
TEST_F(PieceTables, TheSizeListKeepsTheWorkingLayersPiecesInTheAreaTable) {
  ThreeSizes("A", 1);
  for (const int16_t layer : {int16_t{9}, int16_t{8}}) {
    cmd::SelectLayer(p, layer, 0);
    p.layers.LayerInUse[layer] = 1;
    pieces::PressPieceFormButton(p, "RelXYRect");
    for (const char* typed : {"0,0", layer == 8 ? "10" : "4", "A"}) run.Type(typed);
    cmd::ClearCommand(p);
  }
  grading::GradeAllLayers(p);
  grading::FillSizeCombos(p);
  ASSERT_EQ(p.layers.CurrentLayer, 8);
  ui::UserToolButton(t.ui, Main().Get("ParaToolbar"), 38);  // the working layer alone
  shell::ShowToolForm(p, 5300);
  ui::UserClick(t.ui, ui::FindForm(t.ui, "MeasureFrm")->Get("ShowPcsArea"));
  ui::Form* area = ui::FindForm(t.ui, translate::kPieceAreaForm);
  ASSERT_NE(area, nullptr);
  const ui::Grid& g = area->Get("PcsTextGrid").grid;
  ASSERT_EQ(g.TextMatrix(1, 2), "100");
  ui::UserToolButton(t.ui, Main().Get("ParaToolbar"), 40);
  ui::UserSelect(t.ui, Main().Get("ReDrawCode"), 2);
  EXPECT_EQ(g.TextMatrix(1, 2), "300");
  EXPECT_EQ(g.TextMatrix(1, 3), "80");
  EXPECT_EQ(p.layers.CurrentLayer, 8);
  ui::UserClose(t.ui, *area);
}

// The box around the pixels of colour c in a picture's raster; empty (x0 >
// x1) when there are none.
struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
Box PixelsOf(const ui::Control& pict, int32_t c) {
  Box b;
  const ui::RasterView* r = pict.raster;
  if (!r) return b;
  const uint32_t want = platform::RasterWord(c) & 0xFFFFFFu;
  for (int y = 0; y < r->height; ++y)
    for (int x = 0; x < r->width; ++x)
      if ((r->pixels[static_cast<size_t>(y) * static_cast<size_t>(r->stride) + static_cast<size_t>(x)] & 0xFFFFFFu) ==
          want)
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
  return b;
}

TEST_F(PieceTables, TheDialogsPictureTheCurrentRowsPiece) {
  const int16_t wide = Rectangle(0, 40, 30);
  const int16_t tall = Rectangle(100, 10, 30);
  // The tall piece gets a seam 5 outside: the piece-use picture draws it.
  run.Define("Sem_SeamVal", {{cmd::kStepValue}});
  run.Type("5");
  run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
  run.Type("Y");
  cmd::ClearCommand(p);
  const float hw = p.viewScale.FullXMax - p.viewScale.FullXMin, hh = p.viewScale.FullYMax - p.viewScale.FullYMin;
  const int32_t red = geomutil::PenColour(2, 0), line = geomutil::PenColour(5, 0);
  // The half extents in pixels of a run w x h of piece h, fitted to the
  // picture by the piece's kept extents (with its seam).
  const auto fitted = [&](const ui::Control& pict, int16_t piece, float w, float h, float& hx, float& hy) {
    int32_t pw = 0, ph = 0;
    ui::ClientPixels(pict, pw, ph);
    const store::ElementStore& s = p.store;
    const int16_t s1 = store::ServiceElement(s, piece, 1);
    const float ew = s.ElemY[piece] - s.ElemX[piece], eh = s.ElemY[s1] - s.ElemX[s1];
    const float k =
        ew / eh > float(pw) / float(ph) ? pw / (ew * 15 / 16 + hw / 16) : ph / (eh * 15 / 16 + hh / 16);
    hx = w / 2 * k, hy = h / 2 * k;
    return std::pair{pw / 2.f, ph / 2.f};
  };
  OpenTexts();
  const ui::Control& pict = Dialog(translate::kPieceTextForm).Get("PcsPict");
  ASSERT_NE(pict.raster, nullptr) << "row 1 shown at once";
  float hx = 0, hy = 0;
  auto [cx, cy] = fitted(pict, wide, 40, 30, hx, hy);
  Box b = PixelsOf(pict, line);
  EXPECT_NEAR(b.x0, cx - hx, 1.5);
  EXPECT_NEAR(b.x1, cx + hx, 1.5);
  EXPECT_NEAR(b.y0, cy - hy, 1.5);
  EXPECT_NEAR(b.y1, cy + hy, 1.5);
  Box first = PixelsOf(pict, red);
  EXPECT_NEAR((first.x0 + first.x1) / 2.0, cx - hx, 1) << "the first point, at the bottom left";
  EXPECT_NEAR((first.y0 + first.y1) / 2.0, cy + hy, 1);
  // A click on row 2: the tall piece, fitted by its height; its outline only.
  ui::Grid& g = Grid(translate::kPieceTextForm);
  g.row = 2, g.col = 1;
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("PcsTextGrid"));
  std::tie(cx, cy) = fitted(pict, tall, 10, 30, hx, hy);
  b = PixelsOf(pict, line);
  EXPECT_NEAR(b.y1 - b.y0, 2 * hy, 2);
  EXPECT_NEAR(b.x1 - b.x0, 2 * hx, 2);
  // The piece-use dialog starts on row 1 and shows row 2 by its seam.
  OpenUse();
  const ui::Control& use = Dialog(translate::kPieceUseForm).Get("PcsPict");
  ASSERT_NE(use.raster, nullptr);
  EXPECT_GT(PixelsOf(use, line).x1, 0);
  ui::Grid& ug = Grid(translate::kPieceUseForm);
  ug.row = 2, ug.col = 4;
  ui::UserClick(t.ui, Dialog(translate::kPieceUseForm).Get("PcsTextGrid"));
  std::tie(cx, cy) = fitted(use, tall, 20, 40, hx, hy);
  b = PixelsOf(use, line);
  EXPECT_NEAR(b.y1 - b.y0, 2 * hy, 2) << "the seam, 5 outside the outline";
  EXPECT_NEAR(b.x1 - b.x0, 2 * hx, 2);
  // A piece gone from the layer since the filling: an empty picture.
  store::DeleteObject(p, wide);
  ug.row = 1, ug.col = 4;
  ui::UserClick(t.ui, Dialog(translate::kPieceUseForm).Get("PcsTextGrid"));
  EXPECT_LT(PixelsOf(use, line).x1, 0);
}

// The count buttons set the count of the cell clicked next; the cell
// buttons clear the current cell or take its last character, in the name
// column too; the copy button takes the next cell clicked, or a word
// picked meanwhile, into every cell clicked after it. The count column
// takes only digits and a sign.
TEST_F(PieceTables, TheTextTablesButtonsAndKeysEditItsCells) {
  Rectangle(0, 40, 30);
  Label("PcsName", "FRONT");
  OpenTexts();
  ui::Form& d = Dialog(translate::kPieceTextForm);
  ui::Control& grid = d.Get("PcsTextGrid");
  ui::Grid& g = grid.grid;
  const struct {
    int16_t button;
    const char* count;
  } kCounts[] = {{0, "0"}, {5, "5"}, {6, "-2"}, {7, "-4"}};
  for (const auto& c : kCounts) {
    ui::UserClick(t.ui, d.Get("Nm", c.button));
    ui::UserGridCell(t.ui, grid, 1, 4);
    EXPECT_EQ(g.TextMatrix(1, 4), c.count) << "button " << c.button;
  }
  ui::UserClick(t.ui, d.Get("PcsStyle"));  // no count mode
  g.SetTextMatrix(1, 4, "1");
  for (const int16_t key : {'2', 'x', '-'}) ui::UserKeyPress(t.ui, grid, key);
  EXPECT_EQ(g.TextMatrix(1, 4), "-12");
  ui::UserGridCell(t.ui, grid, 1, 1);
  ui::UserClick(t.ui, d.Get("Dr", 3));
  EXPECT_EQ(g.TextMatrix(1, 1), "FRON");
  ui::UserClick(t.ui, d.Get("Dr", 2));
  EXPECT_EQ(g.TextMatrix(1, 1), "");
  EXPECT_FALSE(translate::TakePickedWord(p, "Hip")) << "no copy asked for";
  g.SetTextMatrix(1, 2, "LINING");
  ui::UserClick(t.ui, d.Get("Dr", 1));
  ui::UserGridCell(t.ui, grid, 1, 2);
  ui::UserGridCell(t.ui, grid, 1, 3);
  EXPECT_EQ(g.TextMatrix(1, 3), "LINING");
  ui::UserClick(t.ui, d.Get("Dr", 1));
  EXPECT_TRUE(translate::TakePickedWord(p, "Hip"));
  ui::UserGridCell(t.ui, grid, 1, 1);
  EXPECT_EQ(g.TextMatrix(1, 1), "Hip");
}

// Set gives up the command waiting and colours the labels of the cells
// chosen, the annotation column on its own too; a label so coloured keeps
// its colour when OK gives it a new text.
TEST_F(PieceTables, ALabelKeepsTheColourSetWhenItsTextChanges) {
  const int16_t a = Rectangle(0, 40, 30);
  Label("PcsName", "FRONT");
  Label("PcsAnnotation", "CUT");
  OpenTexts();
  ui::Grid& g = Grid(translate::kPieceTextForm);
  const int32_t colour = Dialog(translate::kPieceTextForm).Get("ActPcsCtxtColor").backColor;
  const std::string tail = "'`" + std::to_string(colour);
  const auto record = [&](int k) {
    const float n = k == 1 ? p.store.ElemX[store::ServiceElement(p.store, a, 4)]
                           : p.store.ElemValue[store::ServiceElement(p.store, a, 4)];
    return geomutil::ReadTextRecord(p, n);
  };
  for (const int32_t col : {3, 1}) {
    run.Define("Tan_PcsName", {{cmd::kStepString}});
    g.row = g.selRow = 1, g.col = g.selCol = col;
    ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("ActPcsCtxtColor"));
    EXPECT_TRUE(record(col).ends_with(tail)) << record(col);
    EXPECT_EQ(p.command.record.CommandName, "") << "the label command waiting is given up";
  }
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("CancelProperty"));
  OpenTexts();
  Grid(translate::kPieceTextForm).SetTextMatrix(1, 1, "FRONT 2");
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("OkProperty"));
  EXPECT_TRUE(record(1).starts_with("FRONT 2'`")) << record(1);
  EXPECT_TRUE(record(1).ends_with(tail)) << record(1);
}

// A .Ctx of more rows than the table holds: its first 1,000 are taken and
// the rest told as left out.
TEST_F(PieceTables, AContextFileLongerThanTheTableTellsTheRowsLeftOut) {
  Rectangle(0, 40, 30);
  OpenTexts();
  std::string bytes = "6,\"C:\\ProTamsu\\Graph\\Coat.Gph\",\"\",\"\",\"\",\"\"\r\n1002,0,0,0,0,0\r\n";
  for (int i = 1; i <= 1002; ++i) bytes += std::to_string(i) + ",\"P" + std::to_string(i) + "\",\"\",\"\",1,0\r\n";
  Put("Graph/Long.Ctx", bytes);
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Long.Ctx");
  t.windows.ExpectMessage(1, "2");
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("LoadPcsCtx"));
  ui::Grid& g = Grid(translate::kPieceTextForm);
  EXPECT_EQ(g.rows, 1001);
  EXPECT_EQ(g.TextMatrix(1000, 1), "P1000");
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

// Renamed by OK, a placed label keeps its own place, whatever point the
// command before it was given.
TEST_F(PieceTables, ARenamedPlacedLabelKeepsItsOwnPlace) {
  const int16_t a = Rectangle(0, 40, 30);
  Label("PcsName1", "FRONT", "10,10");
  Rectangle(100, 40, 30);
  Label("PcsName1", "BACK", "120,20");
  OpenTexts();
  Grid(translate::kPieceTextForm).SetTextMatrix(1, 1, "FRONT 2");
  ui::UserClick(t.ui, Dialog(translate::kPieceTextForm).Get("OkProperty"));
  EXPECT_EQ(Name(a), "FRONT 2'`5'`0'`10'`10");
}

}  // namespace

namespace {

// The write form cannot hold a double quote inside a text: it is written as
// an apostrophe and the file reads back whole.
TEST(PieceTableFiles, AQuoteInATextStillReadsBack) {
  using namespace tamsu::translate;
  PieceTableFile f;
  f.format = 6;
  f.graphPath = "C:\\a\"b.Gph";
  f.rowCount = 1;
  f.rows.push_back({1, "10\" ZIP", "", "", 2, 0});
  std::string bytes;
  for (const std::string& l : PieceTableFileLines(PieceTableKind::Context, f)) bytes += l + "\r\n";
  const PieceTableFile g = ReadPieceTableFile(PieceTableKind::Context, bytes);
  ASSERT_EQ(g.rows.size(), 1u);
  EXPECT_EQ(g.rows[0].name, "10' ZIP");
  EXPECT_EQ(g.rows[0].quantity, 2);
}

// Only the file name's extension is replaced, from the name's first dot.
TEST(PieceTableFiles, TheExtensionOfTheFileNameOnly) {
  const struct {
    const char *path, *extension, *named;
  } kCases[] = {
      {"C:\\G.v2\\name.old.txt", ".Pcs", "C:\\G.v2\\name.Pcs"},
      {"C:\\G.v2\\name", ".Ctx", "C:\\G.v2\\name.Ctx"},
      {"C:\\G.v2\\.old", ".Pcs", "C:\\G.v2\\.Pcs"},  // a name that is all extension
      {"\\T.old", ".Ctx", "\\T.Ctx"},                // at the root
      {"T.old", ".Ctx", "T.Ctx"},                      // no folder
  };
  for (const auto& c : kCases) EXPECT_EQ(tamsu::translate::WithTableExtension(c.path, c.extension), c.named) << c.path;
}

// A .Pcs file keeps its shown rows; rows past the table's 1,000 are counted.
TEST(PieceTableFiles, APieceUseFileReadWithItsShownRowsAndTheRowsPastTheTable) {
  using namespace tamsu::translate;
  std::string bytes = "6,\"C:\\Coat.Gph\",\"\",\"\",\"\",\"\"\r\n1002,7,0,0,0,0\r\n";
  for (int i = 1; i <= 1002; ++i) bytes += std::to_string(i) + ",\"P\",\"C\",\"N\",2,1\r\n";
  const PieceTableFile f = ReadPieceTableFile(PieceTableKind::Manufacture, bytes);
  EXPECT_EQ(f.graphPath, "C:\\Coat.Gph");
  EXPECT_EQ(f.rowCount, 1002);
  EXPECT_EQ(f.shownRows, 7);
  EXPECT_EQ(f.rows.size(), 1000u);
  EXPECT_EQ(f.leftOut, 2);
  EXPECT_EQ(f.rows[999].number, 1000);
}

}  // namespace
