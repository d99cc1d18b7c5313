// The NC cut window: it opens where the plot window puts it with its words
// in both languages, its boxes keep the NC options for the run, every
// button starts its command with its prompts, the file buttons build, read
// and write the cutter file (a cancelled dialog changes nothing), and
// closing it forgets the undo states and shows the marker again.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/command/engine.h"
#include "marker/output/nc_cut.h"
#include "marker/output/nc_words.h"
#include "marker/output/output_commands.h"
#include "marker/shell/panels.h"
#include "marker/shell/startup.h"
#include "marker/view/views.h"
#include "marker/words/words.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_command_driver.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
namespace files = marker::files;
namespace output = marker::output;
using namespace marker::shell;

struct NcCutFormTest : protamsu::testing::MarkerFixture {
  struct Recorder : marker::words::MarkerMessageRecorder {
    std::vector<std::pair<int16_t, std::string>> shown;
    int16_t Shown(int16_t n, std::string_view extra) override {
      shown.emplace_back(n, std::string(extra));
      return 0;
    }
  } messages;
  vorlix::ToolsImplementation tools;
  std::unique_ptr<protamsu::testing::MarkerCommandDriver> run;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.tools = &tools;
    p.words.messages.Recorder = &messages;
    run = std::make_unique<protamsu::testing::MarkerCommandDriver>(p);
    output::RegisterMarkerOutput(p);
    RegisterNcCutWindow(p);
    p.shell.settings.MarkerUnitFactor = 10;
    p.shell.settings.MarkerUnitLabel = "cm";
    p.fabric.FabricWidth = 150;
    p.fabric.MarkerLengthLimit = 1000;
    p.shell.FabricScreenX = 300, p.shell.FabricScreenY = 600;
    p.shell.WindowFrameHeight = 20;
    marker::view::ResetFabricView(p);
    InstallWords('e');
  }
  ui::Form* Window() {
    ui::Form* f = ui::FindForm(t.ui, "ModNcCutFrm");
    return f && f->visible ? f : nullptr;
  }
  ui::Form& Open() {
    ShowNcCutWindow(p);
    return *Window();
  }
  void Press(const char* name, int16_t index = -1) { ui::test::Click(t.ui, Window()->Get(name, index)); }
  // Two squares laid side by side, 10 apart.
  void LayTwoSquares() {
    auto& m = p.pieces;
    m.MarkerPieceCount = 2;
    for (int16_t n = 1; n <= 2; ++n) {
      auto& piece = m.Piece(n);
      piece.FirstPoint = files::kFirstGarmentSlot + 1000 * (n - 1);
      piece.OutlineCount = 5;
      piece.LaidFlag = 1;
      const float x0 = 20.0f * static_cast<float>(n - 1);
      const float xs[] = {x0, x0 + 10, x0 + 10, x0, x0}, ys[] = {0, 0, 10, 10, 0};
      for (int k = 0; k < 5; ++k) {
        const size_t a = files::PointStore::At(piece.FirstPoint + k);
        m.MarkerPointStore.PlacedX[a] = xs[k], m.MarkerPointStore.PlacedY[a] = ys[k];
        m.MarkerPointStore.PlacedKind[a] = k == 0 ? 0 : 1;
      }
      piece.PlacedXMin = x0;
    }
    p.fabric.UsedLength = 30;
  }
  std::string Word(int16_t record) {
    std::string text;
    marker::words::RunMarkerWordLoader(p, "MakFile", [&] { text = marker::words::ReadMarkerWord(p, record); });
    return text;
  }
};

TEST_F(NcCutFormTest, OpensBesideTheFabricViewWithItsWordsInBothLanguages) {
  const struct {
    char language;
    const char *caption, *build, *prompt;
  } kCases[] = {{'e', "NC Cut", "Vudo into NC", "Click near the middle of an NC piece."},
                // "NC 裁剪", "排料轉 NC", "請點選 NC 衣片的中間附近。" in Big5
                {'c', "NC \xB5\xF4\xB0\xC5", "\xB1\xC6\xAE\xC6\xC2\xE0 NC",
                 "\xBD\xD0\xC2I\xBF\xEF NC \xA6\xE7\xA4\xF9\xAA\xBA\xA4\xA4\xB6\xA1\xAA\xFE\xAA\xF1\xA1" "C"}};
  for (const auto& c : kCases) {
    InstallWords(c.language);
    p.output.Nc.NcScale = 0;
    ui::Form& f = Open();
    EXPECT_EQ(f.caption, c.caption) << c.language;
    EXPECT_EQ(f.Get("MarkIntoNC").caption, c.build) << c.language;
    EXPECT_TRUE(f.topmost);
    // Beside the fabric view, wherever the main window stands.
    const ui::Form& main = *ui::FindForm(t.ui, "Marker");
    EXPECT_EQ(f.left, main.left + 300 + 1920);
    EXPECT_EQ(f.top, main.top + 600 + 240);
    EXPECT_EQ(f.width, 9720);
    EXPECT_EQ(f.height, 2310 + 20 * 15);
    EXPECT_EQ(p.words.NcCutFormOpen, 1);
    // A first opening with no scale shows and uses 100.
    EXPECT_EQ(p.output.Nc.NcScale, 100);
    EXPECT_EQ(f.Get("NcScaleCbl").listIndex, 2);
    EXPECT_EQ(f.Get("NCCutRetrieve").caption, Word(480) + "(0)");
    EXPECT_EQ(f.Get("UndoSerial").caption, Word(444) + "(0)");
    Press("SelPcs");
    EXPECT_EQ(p.steps.Prompt[1], c.prompt) << c.language;
    EXPECT_TRUE(ui::UserClose(t.ui, f));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(p.words.NcCutFormOpen, 0);
    EXPECT_EQ(p.steps.MarkerCommandKeyword, "");
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NcCutFormTest, EveryButtonStartsItsCommandWithItsPrompts) {
  const struct {
    const char* button;
    const char* keyword;
    int16_t steps, repeat;
    int16_t prompt1, prompt2;  // records, 0 none
  } kCases[] = {
      {"NocDepth", "NocDepth", 1, 0, 452, 0},         {"NocWidth", "NocWidth", 1, 0, 453, 0},
      {"SelPcs", "SelNcCutPcs", 1, 1, 459, 0},        {"MovePcs", "MovePcs", 2, 1, 505, 506},
      {"Chn1stPt", "Chn1stPt", 1, 1, 468, 0},         {"Add1stPt", "Add1stPt", 1, 1, 470, 0},
      {"Del1stPt", "Del1stPt", 1, 1, 472, 0},         {"ChnDir", "ChnDirection", 1, 1, 474, 0},
      {"SetPcsSerial", "SetPcsSerial", 1, 1, 461, 0}, {"ContiSetSerial", "ContiSetSerial", 1, 1, 463, 0},
      {"ChnPcsSerial", "ChnPcsSerial", 2, 1, 459, 0}, {"MinSeg", "MinSeg", 2, 0, 490, 491},
      {"OverlayPart", "OverlayPart", 1, 0, 493, 0},   {"OverlayOne", "OverlayOne", 2, 2, 493, 459},
      {"AddNcNoc", "AddNcNoc", 1, 1, 476, 0},         {"CommonLine", "CommonLine", 2, 0, 456, 457},
      {"CommonOne", "CommonOne", 2, 2, 456, 509},     {"FindSharp", "FindSharp", 1, 0, 495, 0},
      {"MoveOnePt", "MoveOnePt", 2, 1, 498, 499},     {"DelOnePt", "DelOnePt", 1, 1, 503, 0},
      {"DelSeg", "DelSeg", 1, 1, 501, 0},
  };
  for (char language : {'e', 'c'}) {
    InstallWords(language);
    Open();
    for (const auto& c : kCases) {
      Press(c.button);
      const auto& s = p.steps;
      EXPECT_EQ(s.MarkerCommandKeyword, c.keyword) << c.button;
      EXPECT_EQ(s.StepCount, c.steps) << c.button;
      EXPECT_EQ(s.RepeatStep, c.repeat) << c.button;
      EXPECT_EQ(s.StartedByNcWindow, 1) << c.button;
      ASSERT_FALSE(Word(c.prompt1).empty()) << c.button;
      EXPECT_EQ(s.Prompt[1], Word(c.prompt1)) << c.button << language;
      if (c.prompt2 != 0) {
        EXPECT_EQ(s.Prompt[2], Word(c.prompt2)) << c.button << language;
      }
      EXPECT_EQ(run->Prompt(), "1' " + Word(c.prompt1)) << c.button;
    }
    // "Change Serial" names the picked piece's serial in its second prompt.
    EXPECT_EQ(p.steps.Prompt[1], Word(501));
    Press("ChnPcsSerial");
    EXPECT_EQ(p.steps.Prompt[2], Word(465) + "0, " + Word(466));
    EXPECT_EQ(Window()->Get("LookSerial").value, 1);  // the serials are shown for it
    // The buttons of no step run at once and leave no command.
    for (const char* b : {"UndoSerial", "NCCutRetrieve"}) {
      Press(b);
      EXPECT_EQ(p.steps.StepCount, 0) << b;
      EXPECT_EQ(p.steps.MarkerCommandKeyword, "") << b;
    }
    ui::Unload(t.ui, *Window());
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NcCutFormTest, TheBoxesKeepTheNcOptionsForTheRun) {
  ui::Form& f = Open();
  const auto box = [&](const char* name) -> ui::Control& { return Window()->Get(name); };
  // Each notch box unticks the other; unticking leaves the other as it is.
  ui::test::Click(t.ui, box("KeepNocI"));
  EXPECT_EQ(p.output.Nc.NcKeepNotchI, 1);
  ui::test::Click(t.ui, box("NCNocItoV"));
  EXPECT_EQ(p.output.Nc.NcNotchIToV, 1);
  EXPECT_EQ(p.output.Nc.NcKeepNotchI, 0);
  EXPECT_EQ(box("KeepNocI").value, 0);
  ui::test::Click(t.ui, box("NCNocItoV"));
  EXPECT_EQ(p.output.Nc.NcNotchIToV, 0);
  EXPECT_EQ(box("KeepNocI").value, 0);
  ui::test::Click(t.ui, box("NCNocItoV"));
  ui::test::Click(t.ui, box("KeepNocI"));
  EXPECT_EQ(p.output.Nc.NcKeepNotchI, 1);
  EXPECT_EQ(p.output.Nc.NcNotchIToV, 0);
  EXPECT_EQ(box("NCNocItoV").value, 0);
  ui::test::Click(t.ui, box("KeepNocI"));
  EXPECT_EQ(p.output.Nc.NcKeepNotchI, 0);
  // The curvature: 0.005 at once, then a typed value above 0 replaces it.
  ui::test::Click(t.ui, box("NCCurvature"));
  EXPECT_FLOAT_EQ(p.output.Nc.NcCurvature, 0.005f);
  EXPECT_EQ(p.steps.MarkerCommandKeyword, "NCCurvature");
  EXPECT_EQ(p.steps.Prompt[1], Word(511));
  run->Type("0.02");
  EXPECT_FLOAT_EQ(p.output.Nc.NcCurvature, 0.02f);
  EXPECT_EQ(box("NCCurvature").caption, "Curvature= 0.02");
  ui::test::Click(t.ui, box("NCCurvature"));
  EXPECT_FLOAT_EQ(p.output.Nc.NcCurvature, 0);
  ui::test::Click(t.ui, box("NCCurvature"));
  run->Type("-1");
  EXPECT_FLOAT_EQ(p.output.Nc.NcCurvature, 0.005f);
  // The first-point rule: 0 unticks the box again.
  const struct {
    const char* typed;
    int16_t rule, ticked;
    const char* caption;
  } kRules[] = {{"1", 1, 1, "Left Bottom 1"}, {"2", 2, 1, "Longest Side 2"}, {"0", 0, 0, "Left Bottom"}};
  for (const auto& r : kRules) {
    if (box("NCLeftBottom").value == 1) ui::test::Click(t.ui, box("NCLeftBottom"));
    ui::test::Click(t.ui, box("NCLeftBottom"));
    EXPECT_EQ(p.steps.MarkerCommandKeyword, "SetFirstPt");
    run->Type(r.typed);
    EXPECT_EQ(p.output.Nc.NcFirstPointMode, r.rule) << r.typed;
    EXPECT_EQ(box("NCLeftBottom").value, r.ticked) << r.typed;
    EXPECT_EQ(box("NCLeftBottom").caption, r.caption) << r.typed;
  }
  // The notch sizes from the window are the NC notch's, shown on its labels.
  Press("NocDepth");
  run->Type("2.5");
  EXPECT_FLOAT_EQ(p.output.Nc.NcNotchDepth, 2.5f);
  EXPECT_EQ(box("NocDepth").caption, "Depth= 2.5");
  EXPECT_FLOAT_EQ(p.values.MarkNotchDepth, 0);
  ui::test::Click(t.ui, box("KeepSymbol"));
  ui::test::Click(t.ui, box("RoundChk"));
  ui::UserSelect(t.ui, box("NcScaleCbl"), 3);
  EXPECT_EQ(p.output.Nc.NcScale, 1000);
  // Reopened in the same run, the window shows them again.
  ui::Unload(t.ui, f);
  ui::Form& again = Open();
  EXPECT_EQ(again.Get("NcScaleCbl").listIndex, 3);
  EXPECT_EQ(again.Get("KeepSymbol").value, 1);
  EXPECT_EQ(again.Get("RoundChk").value, 1);
  EXPECT_EQ(again.Get("NCCurvature").value, 1);
  EXPECT_EQ(again.Get("NCCurvature").caption, "Curvature= 0.005");
  EXPECT_EQ(again.Get("NocDepth").caption, "Depth= 2.5");
  EXPECT_TRUE(messages.shown.empty());
}

// Opened, the window shows each option as it stands: a box is ticked only
// when its own option is on, whichever was last changed.
TEST_F(NcCutFormTest, EachBoxShowsItsOwnOptionAsTheWindowOpens) {
  struct Row {
    const char* box;
    int16_t index;
    void (*on)(marker::Program&);
    const char* caption = nullptr;  // the box's caption then, where it shows the value
  };
  const Row kRows[] = {
      {"KeepNocI", -1, [](marker::Program& q) { q.output.Nc.NcKeepNotchI = 1; }},
      {"NCNocItoV", -1, [](marker::Program& q) { q.output.Nc.NcNotchIToV = 1; }},
      {"NCCurvature", -1, [](marker::Program& q) { q.output.Nc.NcCurvature = 0.01f; }, "Curvature= 0.01"},
      {"NCLeftBottom", -1, [](marker::Program& q) { q.output.Nc.NcFirstPointMode = 2; }, "Longest Side 2"},
      {"KeepSymbol", -1, [](marker::Program& q) { q.output.Nc.NcKeepSymbol = 1; }},
      {"RoundChk", -1, [](marker::Program& q) { q.output.Nc.NcRoundOutline = 1; }},
      {"LookSerial", -1, [](marker::Program& q) { q.output.NcCutPath.LookSerial = 1; }},
      {"LookVertex", -1, [](marker::Program& q) { q.output.NcCutPath.LookVertex = 1; }},
      {"ViewNC", 1, [](marker::Program& q) { q.output.ViewNcOption = 1; }},
  };
  // Each option on alone, then none.
  for (size_t lit = 0; lit <= std::size(kRows); ++lit) {
    p.output.Nc = {};
    p.output.NcCutPath.LookSerial = 0, p.output.NcCutPath.LookVertex = 0;
    p.output.ViewNcOption = 0;
    if (lit < std::size(kRows)) kRows[lit].on(p);
    const std::string named = lit < std::size(kRows) ? kRows[lit].box : "none";
    ui::Form& f = Open();
    for (size_t k = 0; k < std::size(kRows); ++k)
      EXPECT_EQ(f.Get(kRows[k].box, kRows[k].index).value, k == lit ? 1 : 0) << kRows[k].box << " with " << named;
    if (lit < std::size(kRows) && kRows[lit].caption) {
      EXPECT_EQ(f.Get(named.c_str()).caption, kRows[lit].caption);
    }
    EXPECT_EQ(f.Get("ViewNC", 0).value, named == "ViewNC" ? 0 : 1) << "View Vudo with " << named;
    ui::Unload(t.ui, f);
  }
}

TEST_F(NcCutFormTest, VudoIntoNcBuildsTheFileAndShowsItsCutPath) {
  LayTwoSquares();
  p.pieces.MarkerFileName = "C:\\ProTamsu\\Work\\B.x.Mak";
  ui::Form& f = Open();
  p.output.ViewNcOption = 1;
  t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Dora\\B.NC");
  Press("MarkIntoNC");
  const ui::FileDialogRequest& asked = t.windows.log.back().file;
  EXPECT_TRUE(asked.save);
  EXPECT_EQ(asked.initDir, "C:\\ProTamsu\\DazEdev\\Dora\\");
  EXPECT_EQ(asked.fileName, "B.NC");
  EXPECT_EQ(asked.filter, "NC File|*.NC|Lectra File|*.lec|Cut File|*.CUT|All File|*.*|");
  EXPECT_NE(Get("DazEdev/Dora/B.NC"), "");
  EXPECT_EQ(p.output.NcCutPath.PieceCount, 2);
  EXPECT_EQ(p.output.ViewNcOption, 1);  // the cut path read back is shown
  EXPECT_EQ(f.Get("ViewNC", 1).value, 1);
  EXPECT_EQ(f.caption.rfind("NC Cut   B.NC", 0), 0u) << f.caption;
  // A cancelled dialog changes nothing, the caption included.
  const std::string caption = f.caption;
  t.windows.ExpectFileCancel();
  Press("MarkIntoNC");
  EXPECT_EQ(p.output.NcFilePath, "C:\\ProTamsu\\DazEdev\\Dora\\B.NC");
  EXPECT_EQ(f.caption, caption);
  EXPECT_EQ(p.output.ViewNcOption, 0);  // the marker was shown for the dialog
  // A marker without a file name proposes ".NC" in the last NC folder.
  p.pieces.MarkerFileName.clear();
  t.windows.ExpectFileCancel();
  Press("MarkIntoNC");
  EXPECT_EQ(t.windows.log.back().file.fileName, ".NC");
  EXPECT_EQ(t.windows.log.back().file.initDir, "C:\\ProTamsu\\DazEdev\\Dora\\");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NcCutFormTest, LoadAndSaveReadAndWriteTheCutPathAndTellOfFailures) {
  LayTwoSquares();
  ui::Form& f = Open();
  t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Dora\\A.NC");
  Press("MarkIntoNC");
  // Saved under another name, with the view on the cut path.
  ui::test::Click(t.ui, f.Get("ViewNC", 0));
  EXPECT_EQ(p.output.ViewNcOption, 0);
  t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Dora\\C.NC");
  Press("SaveCutFile");
  EXPECT_EQ(p.output.ViewNcOption, 1);
  EXPECT_EQ(t.windows.log.back().file.fileName, "A.NC");
  // The same words as the build wrote (the builder keeps its header on one line).
  const auto words = [&](const std::string& rel) {
    std::string w = Get(rel);
    std::erase(w, '\r'), std::erase(w, '\n');
    return w;
  };
  EXPECT_EQ(words("DazEdev/Dora/C.NC"), words("DazEdev/Dora/A.NC"));
  // Read back: the same path.
  output::ClearNcCutPath(p.output.NcCutPath);
  t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Dora\\C.NC");
  Press("LoadCutFil");
  EXPECT_FALSE(t.windows.log.back().file.save);
  EXPECT_EQ(p.output.NcCutPath.PieceCount, 2);
  EXPECT_TRUE(messages.shown.empty());
  // A file that cannot be read is named and changes nothing.
  t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Dora\\None.NC");
  Press("LoadCutFil");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, output::kMkMsgNcNotRead);
  EXPECT_EQ(p.output.NcCutPath.PieceCount, 2);
  EXPECT_NE(Window(), nullptr);
  // A cancelled save writes nothing and keeps the name.
  t.windows.ExpectFileCancel();
  Press("SaveCutFile");
  EXPECT_EQ(p.output.NcFilePath, "C:\\ProTamsu\\DazEdev\\Dora\\None.NC");
  EXPECT_EQ(Get("DazEdev/Dora/None.NC"), "");
  // A file that cannot be written or built is named; the cut path stays.
  messages.shown.clear();
  t.windows.ExpectFile("C:\\ProTamsu\\NoFolder\\X.NC");
  Press("SaveCutFile");
  t.windows.ExpectFile("C:\\ProTamsu\\NoFolder\\Y.NC");
  Press("MarkIntoNC");
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].first, output::kMkMsgNcNotWritten);
  EXPECT_EQ(messages.shown[1].first, output::kMkMsgNcNotBuilt);
  EXPECT_EQ(p.output.NcCutPath.PieceCount, 2);
  EXPECT_NE(Window(), nullptr);
}

TEST_F(NcCutFormTest, ClosingForgetsTheUndoStatesAndShowsTheMarker) {
  LayTwoSquares();
  ui::Form& f = Open();
  t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Dora\\A.NC");
  Press("MarkIntoNC");
  // An edit from the window: the notch size, then a notch on piece 1.
  Press("NocDepth");
  run->Type("1");
  Press("NocWidth");
  run->Type("2");
  Press("AddNcNoc");
  run->Click(5, 0.1f);
  EXPECT_GT(output::NcPiecePoints(p.output.NcCutPath, 1).size(), 5u);
  EXPECT_EQ(output::NcUndoUsedCount(p), 1);
  EXPECT_EQ(f.Get("NCCutRetrieve").caption, "Retrieve(1)");
  EXPECT_TRUE(ui::UserClose(t.ui, f));
  EXPECT_EQ(output::NcUndoUsedCount(p), 0);
  EXPECT_EQ(p.output.ViewNcOption, 0);
  EXPECT_EQ(p.output.NcCutPath.SelectedPiece, 0);
  EXPECT_EQ(p.steps.MarkerCommandKeyword, "");
  EXPECT_EQ(p.output.NcCutPath.PieceCount, 2);  // the path itself stays
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NcCutFormTest, ANotchWithoutItsSizeIsRefusedInBothLanguages) {
  LayTwoSquares();
  Open();
  t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Dora\\A.NC");
  Press("MarkIntoNC");
  const std::vector<output::NcPoint> before = output::NcPiecePoints(p.output.NcCutPath, 1);
  p.words.messages.Recorder = nullptr;
  // "請先用剪口深度與剪口寬度設定。" in Big5
  for (const auto& [language, text] : {std::pair<char, const char*>{'e', "Set them with Noc Depth and Noc Width first."},
                                       {'c', "\xBD\xD0\xA5\xFD\xA5\xCE\xB0\xC5\xA4\x66\xB2\x60\xAB\xD7"}}) {
    InstallWords(language);
    Press("AddNcNoc");
    t.windows.ExpectMessage(ui::kAnswerOk, text);
    run->Click(5, 0.1f);
    EXPECT_EQ(output::NcPiecePoints(p.output.NcCutPath, 1).size(), before.size()) << language;
    EXPECT_EQ(p.steps.MarkerCommandKeyword, "AddNcNoc");  // the next pick is taken again
  }
}

TEST_F(NcCutFormTest, SnappedPicksTakeTheCutPathsVertexAndKeepThePickedOne) {
  LayTwoSquares();
  Open();
  t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Dora\\A.NC");
  Press("MarkIntoNC");
  p.steps.MarkerSnapMode = 1;
  Press("MoveOnePt");
  run->Click(10.3f, 9.8f);
  EXPECT_EQ(p.output.NcCutPath.SelectedPiece, 1);
  run->Click(19.7f, 0.4f);  // snaps to piece 2's corner
  const std::vector<output::NcPoint> moved = output::NcPiecePoints(p.output.NcCutPath, 1);
  ASSERT_EQ(moved.size(), 5u);
  EXPECT_EQ(moved[2].X, 20);
  EXPECT_EQ(moved[2].Y, 0);
  EXPECT_EQ(output::NcPiecePoints(p.output.NcCutPath, 2)[1].X, 30);  // piece 2 untouched
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NcCutFormTest, WordItemsShowTheValuesAndLeaveWhatTheyDoNotName) {
  ui::Form& f = Open();
  auto& s = p.steps;
  s.Prompt[1] = "one", s.Prompt[2] = "two";
  for (int16_t item : {2, 3, 6, 7, 9, 10, 11, 12, 14, 15, 17, 20, 21, 25, 31}) {
    marker::words::LoadMarkerFileWords(p, 7, item);
    EXPECT_NE(s.Prompt[1], "one") << item;
    EXPECT_EQ(s.Prompt[2], "two") << item;
    s.Prompt[1] = "one";
  }
  const std::string caption = f.caption;
  for (int16_t item : {23, 26, 99}) {
    marker::words::LoadMarkerFileWords(p, 7, item);
    EXPECT_EQ(s.Prompt[1], "one") << item;
    EXPECT_EQ(f.caption, caption) << item;
  }
  // Item 0 shows the curvature's default whatever it is; 101 the one in use.
  p.output.Nc.NcCurvature = 0.02f;
  ui::SetValue(t.ui, f.Get("NCCurvature"), 0);
  marker::words::LoadMarkerFileWords(p, 7, 0);
  EXPECT_EQ(f.Get("NCCurvature").caption, "Curvature= 0.005");
  marker::words::LoadMarkerFileWords(p, 7, 101);
  EXPECT_EQ(f.Get("NCCurvature").caption, "Curvature= 0.005");  // unticked: unchanged
  f.Get("NCCurvature").value = 1;
  marker::words::LoadMarkerFileWords(p, 7, 101);
  EXPECT_EQ(f.Get("NCCurvature").caption, "Curvature= 0.02");
  p.output.Nc.NcNotchWidth = 0;
  marker::words::LoadMarkerFileWords(p, 7, 13);
  EXPECT_EQ(f.Get("NocWidth").caption, "Noc Width");
  p.output.Nc.NcFirstPointMode = 2;
  marker::words::LoadMarkerFileWords(p, 7, 30);
  EXPECT_EQ(f.Get("NCLeftBottom").caption, "Longest Side 2");
}

TEST_F(NcCutFormTest, AMovedPieceFollowsTheCursorAndLandsItsCentreOnTheClick) {
  LayTwoSquares();
  Open();
  t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Dora\\A.NC");
  Press("MarkIntoNC");
  Press("MovePcs");
  run->Click(25, 5);
  EXPECT_EQ(p.output.NcCutPath.SelectedPiece, 2);
  EXPECT_EQ(p.outline.Count, 5);  // the drag outline about the centre
  const auto lit = [&] {
    int n = 0;
    for (int32_t x = 0; x < fabric.Width(); ++x)
      for (int32_t y = 0; y < fabric.Height(); ++y) n += fabric.PixelColour(x, y) == 0xFF40FF;
    return n;
  };
  const int before = lit();
  run->Move(60, 40);
  EXPECT_GT(lit(), before);
  run->Click(60, 40);
  const std::vector<output::NcPoint> moved = output::NcPiecePoints(p.output.NcCutPath, 2);
  EXPECT_EQ(moved[0].X, 55);
  EXPECT_EQ(moved[0].Y, 35);
  EXPECT_EQ(p.output.NcCutPath.LabelX[2], 60);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NcCutFormTest, TheSmallWindowKeepsOnlyTheEditingControls) {
  ui::Form& f = Open();
  Press("BigSmall");
  EXPECT_EQ(f.width, 2040);
  EXPECT_EQ(f.height, 1065);
  EXPECT_FALSE(f.Get("Frame3").visible);
  EXPECT_FALSE(f.Get("NcScaleCbl").visible);
  EXPECT_EQ(f.Get("BigSmall").picture, "C:\\ProTamsu\\DazEdev\\Picture\\MkRtMrList31.png");
  for (const auto& [name, index] : std::vector<std::pair<const char*, int16_t>>{{"LookVertex", -1}, {"ViewNC", 0}, {"ViewNC", 1}})
    EXPECT_EQ(f.Get(name, index).left, 2 * 15) << name;
  EXPECT_EQ(f.Get("BigSmall").left, 112 * 15);
  EXPECT_TRUE(f.Get("SelPcs").visible);
  Press("BigSmall");
  EXPECT_EQ(f.width, 9720);
  EXPECT_EQ(f.height, 2310 + 20 * 15);
  EXPECT_TRUE(f.Get("Frame3").visible);
  EXPECT_EQ(f.Get("LookVertex").left, 258 * 15);
  EXPECT_EQ(f.Get("BigSmall").left, 368 * 15);
  EXPECT_EQ(f.Get("BigSmall").picture, "C:\\ProTamsu\\DazEdev\\Picture\\MkRtMrList32.png");
}

struct NcCutFormStartTest : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
};

TEST_F(NcCutFormStartTest, VudoAsStartedOpensItWhereThePlotWindowPutsIt) {
  p.tools = &tools;
  InstallWords('e');
  ASSERT_TRUE(MarkerMain(p));
  ShowNcCutWindow(p);
  ui::Form* f = ui::FindForm(t.ui, "ModNcCutFrm");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->visible);
  EXPECT_EQ(f->caption, "NC Cut");
  EXPECT_EQ(f->left, std::nearbyint(ui::FindForm(t.ui, "Marker")->left + p.shell.FabricScreenX + 1920));
  EXPECT_EQ(f->top, std::nearbyint(ui::FindForm(t.ui, "Marker")->top + p.shell.FabricScreenY + 240));
  EXPECT_EQ(f->height, 2310 + p.shell.WindowFrameHeight * 15);
  EXPECT_EQ(p.words.NcCutFormOpen, 1);
}

// As a user reaches it: the Plot menu's panel, then its "NC Cut Data"
// button, which puts the plot panel away.
TEST_F(NcCutFormStartTest, ThePlotWindowsNcCutDataButtonOpensIt) {
  p.tools = &tools;
  InstallWords('e');
  ASSERT_TRUE(MarkerMain(p));
  ui::Form* main = ui::FindForm(t.ui, "Marker");
  ASSERT_NE(main, nullptr);
  ui::test::ClickMenu(t.ui, *main, "PlotMnu");
  ui::Form* plot = ui::FindForm(t.ui, "PlotFrm");
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(plot->visible);
  ui::test::Click(t.ui, plot->Get("ModifyNCCut"));
  ui::Form* f = ui::FindForm(t.ui, "ModNcCutFrm");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->visible);
  plot = ui::FindForm(t.ui, "PlotFrm");  // the plot panel is put away, perhaps unloaded
  EXPECT_TRUE(plot == nullptr || !plot->visible);
  EXPECT_EQ(f->left, std::nearbyint(ui::FindForm(t.ui, "Marker")->left + p.shell.FabricScreenX + 1920));
}

}  // namespace
