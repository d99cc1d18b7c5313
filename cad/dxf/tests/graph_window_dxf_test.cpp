// The graph-file window's DXF half as a user meets it in the started
// program: opened from its menu item with its words in both languages, the
// DXF scale list, the Same Sample / Reduce Vtx. interlock, the folding
// frames, and the AAMA button reaching the import.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cad/dxf/dxf_import.h"
#include "cad/files/file_windows.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/shell/tool_forms.h"
#include "platform/ui_test_backend.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;

struct DxfWindowTest : shelltest::ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* w : {"eFile.Mnu", "cFile.Mnu", "cMess.Mnu", "cTamsu.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    StartWithWords();
  }
  ui::Form& Open() {
    ui::UserMenu(t.ui, Main().Menu("GraphMnu"));
    ui::Form* f = ui::FindForm(t.ui, "GFileFrm");
    EXPECT_NE(f, nullptr);
    return *f;
  }
  void Close() { ui::Unload(t.ui, *ui::FindForm(t.ui, "GFileFrm")); }
  ui::Control& Box(const char* name) { return ui::FindForm(t.ui, "GFileFrm")->Get(name); }
};

TEST_F(DxfWindowTest, TheMenuOpensItWithTheDxfOptionsInBothLanguages) {
  ui::Form& f = Open();
  EXPECT_TRUE(f.visible);
  EXPECT_EQ(f.Get("SameSampChk").caption, "Same Sample");
  EXPECT_EQ(f.Get("ReduceCtrlChk").caption, "Reduce Control Points");
  EXPECT_EQ(f.Get("LoadAAMAGraph").toolTip, "Import DXF AAMA");
  EXPECT_EQ(f.Get("DXFReso").items.size(), 12u);
  Close();
  p.settings.EnglishWords = 0;
  ui::Form& c = Open();
  // "同一樣本", "減少控制點" in Big5.
  EXPECT_EQ(c.Get("SameSampChk").caption, "\xA6P\xA4@\xBC\xCB\xA5\xBB");
  EXPECT_EQ(c.Get("ReduceCtrlChk").caption, "\xB4\xEE\xA4\xD6\xB1\xB1\xA8\xEE\xC2I");
}

TEST_F(DxfWindowTest, TheScaleListShowsTheFactorInUse) {
  p.settings.DxfResolutionFactor = 1016;
  ui::Form& f = Open();
  EXPECT_EQ(f.Get("DXFReso").text, "1/1016");
  // A factor not in the list leaves the selection as it was.
  p.settings.DxfResolutionFactor = 3;
  files::ShowGraphFileOptions(p);
  EXPECT_EQ(f.Get("DXFReso").text, "1/1016");
  EXPECT_EQ(f.Get("DXFReso").listIndex, 7);
  uit::ChooseItem(t.ui, f.Get("DXFReso"), 9);
  EXPECT_FLOAT_EQ(p.settings.DxfResolutionFactor, 1 / 2.54f);
  files::ShowGraphFileOptions(p);
  EXPECT_EQ(f.Get("DXFReso").text, "1*2.54") << "fractions compared at single precision";
  // No factor yet: the drawing unit gives it when the window loads.
  Close();
  p.settings.DxfResolutionFactor = 0;
  p.settings.UnitFactor = 10;
  Open();
  EXPECT_FLOAT_EQ(p.settings.DxfResolutionFactor, 10);
}

TEST_F(DxfWindowTest, SameSampleAndReduceVtxAreNeverOnTogether) {
  Open();
  uit::Click(t.ui, Box("ReduceCtrlChk"));
  EXPECT_EQ(p.dxf.ReduceVertexOption, 1);
  uit::Click(t.ui, Box("SameSampChk"));
  EXPECT_EQ(p.dxf.SameSampleOption, 0);
  EXPECT_EQ(Box("SameSampChk").value, 0);
  uit::Click(t.ui, Box("ReduceCtrlChk"));  // off
  uit::Click(t.ui, Box("SameSampChk"));
  EXPECT_EQ(p.dxf.SameSampleOption, 1);
  uit::Click(t.ui, Box("ReduceCtrlChk"));  // on again: Same Sample goes
  EXPECT_EQ(p.dxf.SameSampleOption, 0);
  EXPECT_EQ(Box("SameSampChk").value, 0);
  EXPECT_EQ(p.dxf.ReduceVertexOption, 1);
  // Every box sets its own option.
  for (const auto& [box, flag] : std::initializer_list<std::pair<const char*, int16_t dxf::DxfState::*>>{
           {"FixPosChk", &dxf::DxfState::FixPositionOption}, {"RallyChk", &dxf::DxfState::RallyFileOption},
           {"AltVtxChk", &dxf::DxfState::AltVertexOption}, {"SameVtxChk", &dxf::DxfState::SameVertexOption},
           {"SewIntoPcsChk", &dxf::DxfState::SewIntoPieceOption}, {"NocOnPatChk", &dxf::DxfState::NotchOnPieceOption},
           {"ExchangeUnitChk", &dxf::DxfState::ExchangeUnitOption}, {"DXFSectionNoChk", &dxf::DxfState::DiffPointOption},
           {"AddRuleChk", &dxf::DxfState::AddRuleOption}, {"LinArrChk", &dxf::DxfState::LineArrangeOption}}) {
    uit::Click(t.ui, Box(box));
    EXPECT_EQ(p.dxf.*flag, 1) << box;
  }
  // Shown again, the boxes take the options.
  Close();
  Open();
  EXPECT_EQ(Box("RallyChk").value, 1);
  EXPECT_EQ(Box("SameSampChk").value, 0);
}

TEST_F(DxfWindowTest, TheFramesFoldToTheirHeights) {
  Open();
  ui::Control& frame2 = Box("Frame2");
  ui::Control& frame1 = Box("Frame1");
  // An open frame is at least its design's height and holds every control
  // it has (the export buttons at the DXF frame's foot among them).
  const auto holdsItsControls = [&](const ui::Control& frame, float least) {
    EXPECT_GE(frame.height, least * 15) << frame.name;
    for (const auto& c : frame.form->controls) {
      if (c->container == &frame) {
        EXPECT_LE(c->top + c->height, frame.height) << c->name;
      }
    }
  };
  holdsItsControls(frame2, 350);
  EXPECT_FLOAT_EQ(frame1.height, 19 * 15);
  EXPECT_FLOAT_EQ(frame1.top, frame2.top + frame2.height + 6 * 15);
  uit::Click(t.ui, frame1);
  EXPECT_FLOAT_EQ(frame2.height, 19 * 15);
  holdsItsControls(frame1, 214);
  EXPECT_FLOAT_EQ(frame1.top, frame2.top + 19 * 15 + 6 * 15);
  uit::Click(t.ui, frame2);
  holdsItsControls(frame2, 350);
}

TEST_F(DxfWindowTest, TheAamaButtonOpensTheImportDialog) {
  Open();
  t.windows.ExpectFileCancel();
  p.command.DxfImportKind = 3;
  uit::Click(t.ui, Box("LoadAAMAGraph"));
  EXPECT_EQ(p.command.DxfImportKind, 0);
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

// "ACAD" asks how polylines are read, in the user's language.
TEST_F(DxfWindowTest, TheAcadButtonAsksThePolylineKindInBothLanguages) {
  Open();
  uit::Click(t.ui, Box("LoadACADGraph"));
  EXPECT_EQ(p.command.record.CommandName, "Fil_LoadACAD");
  EXPECT_EQ(p.command.record.StepPrompts[0], "Polyline 0.General 1.Close 2.Digi. 3.Sofa");
  Close();
  p.settings.EnglishWords = 0;
  Open();
  uit::Click(t.ui, Box("LoadACADGraph"));
  // "聚合線 0.一般 1.封閉 2.數位化 3.沙發" in Big5.
  EXPECT_EQ(p.command.record.StepPrompts[0],
            "\xBB" "E\xA6X\xBDu 0.\xA4@\xAF\xEB 1.\xAB\xCA\xB3\xAC 2.\xBC\xC6\xA6\xEC\xA4\xC6 3.\xA8" "F\xB5o");
}

}  // namespace

namespace {

// In the started program the AAMA export button asks for the file to save
// (a title of its own, the AAMA filter); an empty drawing asks nothing.
TEST_F(DxfWindowTest, TheAamaExportButtonOpensTheSaveDialog) {
  Open();
  uit::Click(t.ui, Box("SaveAAMADXF"));
  EXPECT_TRUE(t.windows.log.empty() || t.windows.log.back().kind != "file") << "nothing drawn";
  p.store.FreeElementCount = 1;
  t.windows.ExpectFileCancel();
  uit::Click(t.ui, Box("SaveAAMADXF"));
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  ASSERT_FALSE(t.windows.log.empty());
  const auto& shown = t.windows.log.back();
  EXPECT_EQ(shown.kind, "file");
  EXPECT_TRUE(shown.file.save);
  EXPECT_EQ(shown.file.title, "Export the Drawing to a DXF File");
  EXPECT_EQ(shown.file.filter, "AAMA.Dxf File|*.Dxf|All File|*.*|");
  EXPECT_TRUE(t.windows.failures.empty());
}

// The TIIP button opens its own dialog, whose title shows the divisor of
// every coordinate read, in either language.
TEST_F(DxfWindowTest, TheTiipButtonOpensItsDialogTitledWithTheScale) {
  p.settings.DxfResolutionFactor = 10;
  for (const bool english : {true, false}) {
    p.settings.EnglishWords = english ? 1 : 0;
    Open();
    t.windows.log.clear();
    t.windows.ExpectFileCancel();
    uit::Click(t.ui, Box("LoadTIIPGraph"));
    EXPECT_EQ(t.windows.Unanswered(), 0u);
    ASSERT_EQ(t.windows.log.size(), 1u);
    EXPECT_EQ(t.windows.log[0].file.title, english ? std::string("Open TIIP DXF, coordinates divided by 10")
                                                   : std::string("\xB6}\xB1\xD2 TIIP DXF,\xAEy\xBC\xD0\xB0\xA3\xA5H 10"));
    EXPECT_EQ(t.windows.log[0].file.filter, "TIIP.Dxf File|*.Dxf|All File|*.*|");
    Close();
  }
}

}  // namespace
