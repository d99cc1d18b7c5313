// The help window: a command's steps shown from its record, its help file
// read over them and written back, the menu-code help, the continue number
// and the example picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cad/command/help.h"
#include "cad/command/view.h"
#include "cad/shell/help_window.h"
#include "cad/shell/tests/shell_fixture.h"
#include "platform/canvas.h"

namespace shelltest {
namespace {

using tamsu::command::LoadCommandHelpFile;
using tamsu::command::ShowCommandHelp;
using tamsu::command::ShowMenuCodeHelp;

struct HelpWindowTest : ShellFixture {
  ui::Form* hp = nullptr;

  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* f : {"DazEdev/eHelp", "DazEdev/cHelp", "DazEdev/Example"}) fs::create_directories(Host(f));
    ui::Register(t.ui, "Hp", [this](ui::Form& f) { tamsu::shell::DesignHelpWindow(p, f); });
    hp = &ui::Load(t.ui, "Hp");
    ui::Show(t.ui, *hp);
    p.command.HelpWindowVisible = true;
  }

  // A command of `steps` point steps, prompts "P1" ...
  void Record(const std::string& name, int16_t steps, int16_t repeat = 0) {
    auto& r = p.command.record;
    r.CommandName = name;
    r.StepCount = steps;
    r.RepeatStep = repeat;
    for (int16_t i = 0; i < steps; ++i) {
      r.StepKinds[static_cast<size_t>(i)] = 1;
      r.StepOps[static_cast<size_t>(i)] = static_cast<int16_t>(10 + i);
      r.StepPrompts[static_cast<size_t>(i)] = "P" + std::to_string(i + 1);
      r.StepChecks[static_cast<size_t>(i)] = "Pt";
      r.StepPickModes[static_cast<size_t>(i)] = "Snap Pt";
    }
  }
  ui::Control& C(const char* name, int16_t index = -1) { return hp->Get(name, index); }
  std::vector<int16_t> VisibleRows() {
    std::vector<int16_t> rows;
    for (int16_t i = 1; i <= 12; ++i)
      if (C("D", i).visible) rows.push_back(i);
    return rows;
  }
  void HelpFile(const std::string& name, const std::string& bytes, const char* folder = "eHelp") {
    Put(std::string("DazEdev/") + folder + "/" + name, bytes);
  }
};

TEST_F(HelpWindowTest, TheRecordFillsTheRowsAndTheWindowFitsThem) {
  Record("Pt_Absolute", 10, 2);
  ShowCommandHelp(p);
  EXPECT_EQ(C("SaveName").caption, "Pt_Absolute");
  EXPECT_EQ(VisibleRows(), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(C("D", 10).text, "P10");
  EXPECT_EQ(C("Tp", 1).caption, "Snap");
  EXPECT_EQ(C("Rb", 3).caption, "12");
  EXPECT_EQ(C("Cd", 1).caption, "Snap Pt");
  EXPECT_EQ(C("TextContiNo").text, "2");
  EXPECT_EQ(C("TextContiNo").width, 16 * ui::kTwipsPerPixel) << "two digits";
  EXPECT_EQ(hp->height, 10 * 270 + 5265);
  EXPECT_EQ(p.command.help.HelpRowCount, 10);

  Record("Pt_Absolute", 9);
  p.command.record.StepKinds[0] = 12;  // no word: the label keeps its last one
  ShowCommandHelp(p);
  EXPECT_EQ(C("TextContiNo").width, 8 * ui::kTwipsPerPixel);
  EXPECT_EQ(C("Tp", 1).caption, "Snap");
  EXPECT_FALSE(C("D", 10).visible);

  // A step-less command: no rows, no continue number.
  Record("Pt_ScrAllPts", 0);
  ShowCommandHelp(p);
  EXPECT_EQ(C("TextContiNo").text, "");
  EXPECT_EQ(VisibleRows(), std::vector<int16_t>{});

  // Minimised, the window is left as it is.
  ui::SetWindowState(t.ui, *hp, ui::WindowState::Minimized);
  Record("Ln_Xaxis", 1);
  ShowCommandHelp(p);
  EXPECT_EQ(C("SaveName").caption, "Pt_ScrAllPts");
}

// The "Type" column names each kind of input a step takes.
TEST_F(HelpWindowTest, EachKindOfStepNamesItsInputInTheTypeColumn) {
  const std::vector<std::pair<int16_t, const char*>> kinds = {
      {1, "Snap"},    {2, "Value"},  {3, "Value"},   {4, "Values"},   {5, "String"},
      {6, "Search"},  {106, "Search"}, {7, "Ctrl."}, {8, "Poly."},    {9, "Notch"},
      {10, "Symbol"}, {201, "Digi."}, {207, "Grd.Id."}};
  for (size_t from = 0; from < kinds.size(); from += 7) {  // two commands: a window holds 12 rows
    const size_t n = std::min<size_t>(7, kinds.size() - from);
    Record("Pt_Absolute", static_cast<int16_t>(n));
    for (size_t i = 0; i < n; ++i) p.command.record.StepKinds[i] = kinds[from + i].first;
    ShowCommandHelp(p);
    for (size_t i = 0; i < n; ++i)
      EXPECT_EQ(C("Tp", static_cast<int16_t>(i + 1)).caption, kinds[from + i].second) << "kind " << kinds[from + i].first;
  }
}

// A command shown after another keeps nothing of it: a step with no prompt
// and no help file shows an empty prompt, a command whose steps are still
// being made (a negative count) no rows, and the icon label stands only
// while a palette put the command's picture in.
TEST_F(HelpWindowTest, TheNextCommandShowsOnlyItsOwnSteps) {
  p.command.CommandIconSet = 1;
  Record("Pt_Absolute", 2);
  ShowCommandHelp(p);
  EXPECT_TRUE(C("LabIcon").visible);
  EXPECT_EQ(C("D", 2).text, "P2");

  p.command.CommandIconSet = 0;
  Record("Ln_Xaxis", 2);
  p.command.record.StepPrompts[1].clear();
  ShowCommandHelp(p);
  EXPECT_FALSE(C("LabIcon").visible);
  EXPECT_EQ(VisibleRows(), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(C("D", 2).text, "") << "not the step before's prompt";

  Record("Ln_Xaxis", 2);
  p.command.record.StepCount = -1;
  ShowCommandHelp(p);
  EXPECT_EQ(VisibleRows(), std::vector<int16_t>{});
  EXPECT_EQ(p.command.help.HelpRowCount, 0);
}

TEST_F(HelpWindowTest, AHelpFileSavedIsReadBackAsItWasShown) {
  Record("Pt_Middle", 2, 1);
  ShowCommandHelp(p);
  C("TextCaption").text = "Middle \"point\"";
  C("TextObject").text = "Two points";
  C("TextExplain").text = "Line one\r\nLine two";
  C("Textnb").text = "n";
  tamsu::shell::SaveCommandHelpFile(p);
  EXPECT_EQ(Get("DazEdev/eHelp/Pt_Middle"),
            "\"Middle 'point\"\r\n2,2,1\r\n\"P1\",1,10,\"Pt\",\"Snap Pt\"\r\n\"P2\",1,11,\"Pt\",\"Snap Pt\"\r\n"
            "\"Two points\"\r\n\"Line one\r\nLine two\"\r\n\"n\"\r\n\"\"\r\n");
  for (const char* c : {"TextCaption", "TextObject", "TextExplain", "Textnb"}) C(c).text.clear();
  LoadCommandHelpFile(p);
  EXPECT_EQ(C("TextCaption").text, "Middle 'point");
  EXPECT_EQ(C("TextExplain").text, "Line one\r\nLine two");
  EXPECT_EQ(VisibleRows(), (std::vector<int16_t>{1, 2}));

  // The Chinese words save into their own folder.
  p.settings.EnglishWords = 0;
  tamsu::shell::SaveCommandHelpFile(p);
  EXPECT_TRUE(fs::exists(Host("DazEdev/cHelp/Pt_Middle")));
}

// The file gives the texts and the example; the rows stay the steps the
// command was set up with, each asking what its prompt asks (a step whose
// prompt comes only later keeps the file's row).
TEST_F(HelpWindowTest, TheFileGivesTheTextsTheRecordTheRowsAndTheOldFolderIsMoved) {
  HelpFile("Ln_Xaxis",
           "\"X axis\"\r\n1,1,0\r\n\"Any point\",6,3,\"Ln\",\"Near\"\r\n\"obj\"\r\n\"expl\"\r\n\"nb\"\r\n"
           "\"C:\\VbTamsu\\Example\\Ln_Xaxis.bmp\"\r\n");
  Record("Ln_Xaxis", 3);
  p.command.record.StepPrompts[0].clear();
  ShowCommandHelp(p);
  EXPECT_EQ(C("TextCaption").text, "X axis");
  EXPECT_EQ(C("TextObject").text, "obj");
  EXPECT_EQ(VisibleRows(), (std::vector<int16_t>{1, 2, 3}));
  EXPECT_EQ(C("D", 1).text, "Any point") << "no prompt yet: the file's row";
  EXPECT_EQ(C("D", 2).text, "P2");
  EXPECT_EQ(C("Tp", 1).caption, "Snap");
  EXPECT_EQ(C("Rb", 1).caption, "10");
  EXPECT_EQ(p.command.help.HelpRowCount, 3);
  EXPECT_EQ(p.command.help.HelpExamplePath, "C:\\ProTamsu\\DazEdev\\Example\\Ln_Xaxis.bmp");
  EXPECT_EQ(C("PictExample").picture, p.command.help.HelpExamplePath);
  // Only a path that starts in the old folder moves; the same text further
  // in names a folder of the user's own.
  const struct {
    const char* written;
    const char* read;
  } kPaths[] = {
      {"D:\\Pics\\C:\\VbTamsu\\Example\\Ln_Xaxis.bmp", "D:\\Pics\\C:\\VbTamsu\\Example\\Ln_Xaxis.bmp"},
      {"c:\\vbtamsu\\Example\\Ln_Xaxis.bmp", "C:\\ProTamsu\\DazEdev\\Example\\Ln_Xaxis.bmp"},
      {"C:\\VbTamsuOld\\Ln_Xaxis.bmp", "C:\\VbTamsuOld\\Ln_Xaxis.bmp"},
      {"C:\\Vb", "C:\\Vb"},
  };
  for (const auto& c : kPaths) {
    HelpFile("Ln_Xaxis", std::string("\"X axis\"\r\n1,1,0\r\n\"Any point\",6,3,\"Ln\",\"Near\"\r\n\"obj\"\r\n"
                                     "\"expl\"\r\n\"nb\"\r\n\"") + c.written + "\"\r\n");
    ShowCommandHelp(p);
    EXPECT_EQ(p.command.help.HelpExamplePath, c.read) << c.written;
  }

  // A command without steps whose file has no steps but one record: its
  // prompt joins the explanation.
  Record("Ln_Xaxis", 0);
  HelpFile("Ln_Xaxis", "\"X\"\r\n0,1,0\r\n\"Click\",1,0,\"\",\"\"\r\n\"\"\r\n\"Draws\"\r\n\"\"\r\n\"\"\r\n");
  ShowCommandHelp(p);
  EXPECT_EQ(C("TextExplain").text, "Draws, Click");
  EXPECT_EQ(C("TextContiNo").text, "");
  EXPECT_EQ(VisibleRows(), std::vector<int16_t>{});

  // No steps and no record: the explanation stays as written, so saving it
  // again writes the same file.
  const std::string stepless = "\"X\"\r\n0,0,0\r\n\"\"\r\n\"Draws\"\r\n\"\"\r\n\"\"\r\n";
  HelpFile("Ln_Xaxis", stepless);
  ShowCommandHelp(p);
  EXPECT_EQ(C("TextExplain").text, "Draws");
  tamsu::shell::SaveCommandHelpFile(p);
  EXPECT_EQ(Get("DazEdev/eHelp/Ln_Xaxis"), stepless);
}

TEST_F(HelpWindowTest, AMissingOrDamagedFileEmptiesTheTextsAndKeepsTheRows) {
  const struct {
    const char* what;
    std::string bytes;  // empty: no file
  } kCases[] = {
      {"no file", ""},
      {"13 rows", "\"c\"\r\n13,13,0\r\n"},
      {"a negative count", "\"c\"\r\n-1,0,0\r\n"},
      {"cut short", "\"c\"\r\n2,2,0\r\n\"a\",1,0,\"\",\"\"\r\n"},
      {"a word for a number", "\"c\"\r\n1,1,0\r\n\"a\",x,0,\"\",\"\"\r\n"},
  };
  for (const auto& c : kCases) {
    fs::remove(Host("DazEdev/eHelp/Pt_Absolute"));
    if (!c.bytes.empty()) HelpFile("Pt_Absolute", c.bytes);
    C("TextObject").text = "old";
    C("PictExample").picture = "old.bmp";
    Record("Pt_Absolute", 3);
    ShowCommandHelp(p);
    EXPECT_EQ(C("TextObject").text, "") << c.what;
    EXPECT_EQ(C("PictExample").picture, "") << c.what;
    EXPECT_EQ(VisibleRows().size(), 3u) << "the rows read stay: " << c.what;
    EXPECT_EQ(t.windows.Unanswered(), 0u) << "no message: " << c.what;
  }
  // A print clip in the box stays through a failed read.
  p.plot.KeepClipFlag = 1;
  C("PictExample").picture = "clip";
  ShowCommandHelp(p);
  EXPECT_EQ(C("PictExample").picture, "clip");
}

// The clip example shows the drawing around the step-1 point at the
// example picture's size, the part beyond the drawing in the background
// colour, all of it without a drawing area; an example without area keeps
// its picture.
TEST_F(HelpWindowTest, TheClipExampleShowsTheDrawingAroundItsPoint) {
  p.drawing.devices.CadPict = &canvas;  // 64 x 64 pixels of one unit
  p.drawing.PickSize = 1;
  p.drawing.ViewWindow = {0, 64, 0, 64};
  p.shell.layout.BackgroundColour = 0x000080;
  canvas.BackColor = 0x00FF00;
  canvas.Cls();
  platform::Canvas background(1, 1);
  background.BackColor = 0x000080;
  background.Cls();
  const uint32_t drawing = canvas.Pixels()[0], beyond = background.Pixels()[0];
  const struct {
    int32_t w, h;       // the example's size in pixels
    float x, y;         // the step-1 point
    uint32_t corner;    // the example's top-left pixel; 0: no clip
  } kCases[] = {
      {20, 10, 32, 32, drawing},
      {30, 10, 32, 32, drawing},  // the clip follows a widened example
      {20, 10, 0, 64, beyond},    // around the drawing's top-left corner
      {20, 16, 32, 32, drawing},  // and a heightened one
      {0, 10, 32, 32, 0},
      {20, 0, 32, 32, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.x << ", " << c.y);
    ui::Control& example = C("PictExample");
    example.borderStyle = 0;
    example.width = static_cast<float>(c.w) * ui::kTwipsPerPixel;
    example.height = static_cast<float>(c.h) * ui::kTwipsPerPixel;
    example.picture = "C:\\ProTamsu\\DazEdev\\Example\\Pt_Absolute.bmp";
    example.raster = nullptr;
    p.command.input.StepX[0] = c.x, p.command.input.StepY[0] = c.y;
    tamsu::command::PaintHelpExampleClip(p);
    if (c.corner == 0) {
      EXPECT_FALSE(example.picture.empty());
      EXPECT_EQ(example.raster, nullptr);
      continue;
    }
    ASSERT_NE(example.raster, nullptr);
    EXPECT_TRUE(example.picture.empty());
    EXPECT_EQ(example.raster->width, c.w);
    EXPECT_EQ(example.raster->height, c.h);
    EXPECT_EQ(example.raster->pixels[0], c.corner);
    const auto& r = *example.raster;
    EXPECT_EQ(r.pixels[static_cast<size_t>(r.height - 1) * static_cast<size_t>(r.stride) + static_cast<size_t>(r.width - 1)], drawing);
  }
  // Without a drawing area the example is the background alone.
  p.drawing.devices.CadPict = nullptr;
  ui::Control& example = C("PictExample");
  example.width = 20 * ui::kTwipsPerPixel, example.height = 10 * ui::kTwipsPerPixel;
  tamsu::command::PaintHelpExampleClip(p);
  ASSERT_NE(example.raster, nullptr);
  EXPECT_EQ(example.raster->pixels[0], beyond);
}

TEST_F(HelpWindowTest, MenuCodesShowTheHelpOfTheirNames) {
  ShowMenuCodeHelp(p, 9001);
  EXPECT_EQ(C("SaveName").caption, "Und_ListCmmdName");
  ShowMenuCodeHelp(p, 9002);
  EXPECT_EQ(C("SaveName").caption, "Und_ListCmmdName");
  HelpFile("Mnu_Grade", "\"Grading\"\r\n0,0,0\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
  ShowMenuCodeHelp(p, 1500);
  EXPECT_EQ(C("TextCaption").text, "Grading");
  // 1509 is between two grading codes and has no help.
  ShowMenuCodeHelp(p, 1509);
  EXPECT_EQ(C("SaveName").caption, "");
  EXPECT_EQ(C("TextCaption").text, "Grading") << "an empty name reads no file";
  EXPECT_EQ(VisibleRows(), std::vector<int16_t>{});
  // Change Part describes its three steps; only step 3's operation is set.
  auto& r = p.command.record;
  r.StepOps = {4, 5, 6};
  r.RepeatStep = 2;
  ShowMenuCodeHelp(p, 5203);
  EXPECT_EQ(r.CommandName, "Mod_ChangePart");
  EXPECT_EQ(VisibleRows(), (std::vector<int16_t>{1, 2, 3}));
  EXPECT_EQ(C("Tp", 3).caption, "String");
  EXPECT_EQ(C("Ck", 2).caption, "Not Same Prev. Sel.");
  EXPECT_EQ(C("Rb", 1).caption, "4");
  EXPECT_EQ(C("Rb", 3).caption, "-20");
  EXPECT_EQ(r.RepeatStep, 0);
}

// A palette control's help shows the steps its command takes there, in the
// palette's own words; what it does not set stays as the command held it
// (here kind 1 and operation 99). Commands without steps show no rows.
TEST_F(HelpWindowTest, EachPaletteCodeShowsItsStepsInThePalettesWords) {
  for (const char* w : {"eGeo.Mnu", "ePat.Mnu", "ePdg.Mnu", "ePcs.Mnu", "eAnn.Mnu", "eTamsu.Mnu"})
    fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
  p.settings.EnglishWords = 1;
  struct Row {
    int16_t code;
    const char* name;
    std::vector<std::string> rows;  // prompt / type / operation / check of each row shown
  };
  const std::string enter = "/String/-1/";
  const std::vector<Row> table = {
      {2001, "Pt_ScrAllPts", {}},
      {2101, "Ln_ScrAllLns", {}},
      {2201, "Cr_ScrAllCrs", {}},
      {3402, "Pat_ScrAllPats", {}},
      {3403, "Pat_PatAllAltPcs", {}},
      {3501, "Pol_ClsPoly", {}},
      {4010, "Pdg_AllAltPcs", {}},
      {4104, "Pdg_ScrAllPdg", {}},
      {5004, "Pcs_AllAltPdg2", {}},
      {5005, "Pcs_ScrAllPcs", {}},
      {7003, "Dim_ScrAllDims", {}},
      {7105, "Tex_ScrAllTexs", {}},
      {7205, "Hat_ScrAllHats", {}},
      {3303, "Crv_OpenCrv", {"Press Enter to store the open curve" + enter}},
      {3304, "Crv_CloseCrv", {"Press Enter to store the closed curve" + enter}},
      {5405, "Cut_FreeCrv", {"Press Enter to use the curve" + enter}},
      {6001, "Sym_Curve", {"Press Enter to use the curve" + enter}},
      {5203,
       "Mod_ChangePart",
       {"Pick the first control point of the part to change/Ctrl./99/",
        "Pick the last control point of the part to change/Ctrl./99/Not Same Prev. Sel.",
        "Press Enter to replace the part by the curve/String/-20/"}},
      {5505,
       "Fac_FreeCrv",
       {"Pick a control point on the facing's side/Ctrl./-1/",
        "Point of the mirror line (at the mirror angle)/Snap/25/"}},
      {5605,
       "Dat_ExpandCurve2",
       {"Type the expansion at the start of the curve/Value/-1/>= 0",
        "Type the expansion at the end of the curve/Value/99/>= 0"}},
      {4005,
       "Arr_DigiCmmdArea",
       {"Digitize the first corner of the command area/Digi./99/",
        "Digitize the second corner of the command area/Digi./99/"}},
  };
  for (const Row& row : table) {
    Record("Held", 3);
    auto& r = p.command.record;
    r.StepPrompts.fill("");
    r.StepOps.fill(99);
    r.StepChecks.fill("");
    ShowMenuCodeHelp(p, row.code);
    EXPECT_EQ(C("SaveName").caption, row.name) << row.code;
    std::vector<std::string> shown;
    for (int16_t i : VisibleRows())
      shown.push_back(C("D", i).text + "/" + C("Tp", i).caption + "/" + C("Rb", i).caption + "/" + C("Ck", i).caption);
    EXPECT_EQ(shown, row.rows) << row.code;
  }
}

TEST_F(HelpWindowTest, TheContinueNumberIsAStepOrZero) {
  Record("Pt_Absolute", 3);
  ShowCommandHelp(p);
  ui::Control& conti = C("TextContiNo");
  for (const auto& [typed, kept] : {std::pair<const char*, const char*>{"5", "0"}, {"3", "3"}, {"x", "0"}, {"", ""}}) {
    conti.text = typed;
    conti.on.Change(conti);
    EXPECT_EQ(conti.text, kept) << typed;
  }
}

TEST_F(HelpWindowTest, SavingNeedsACommandNameAndTheExampleStaysOnDisk) {
  for (const char* name : {"", "..\\Setup\\Setup.set", "a/b"}) {
    C("SaveName").caption = name;
    t.windows.ExpectMessage(1);
    tamsu::shell::SaveCommandHelpFile(p);
    EXPECT_EQ(t.windows.Unanswered(), 0u) << name;
  }
  EXPECT_TRUE(fs::is_empty(Host("DazEdev/eHelp")));

  Record("Pt_Absolute", 0);
  ShowCommandHelp(p);
  Put("DazEdev/Example/Pt_Absolute.bmp", "BM-picture");
  C("PictExample").picture = "C:\\ProTamsu\\DazEdev\\Example\\Pt_Absolute.bmp";
  C("SaveExample").on.Click(C("SaveExample"));
  EXPECT_EQ(p.command.help.HelpExamplePath, "C:\\ProTamsu\\DazEdev\\Example\\Pt_Absolute.bmp");
  // With Keep Clip the box keeps its picture, but the path goes all the same.
  p.plot.KeepClipFlag = 1;
  C("DelExample").on.Click(C("DelExample"));
  EXPECT_FALSE(C("PictExample").picture.empty());
  EXPECT_EQ(p.command.help.HelpExamplePath, "");
  tamsu::shell::SaveCommandHelpFile(p);
  EXPECT_EQ(Get("DazEdev/eHelp/Pt_Absolute").substr(Get("DazEdev/eHelp/Pt_Absolute").size() - 4), "\"\"\r\n");
  EXPECT_EQ(Get("DazEdev/Example/Pt_Absolute.bmp"), "BM-picture");
}

}  // namespace
}  // namespace shelltest
