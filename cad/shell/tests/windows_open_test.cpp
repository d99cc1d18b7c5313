// Every menu item, command-toolbar button and palette button of the started
// program that opens a window: the window opens, or message 135 names it and
// nothing moves (the palettes standing, their headers and the toolbar's
// pressed button stay as they were). The rows that refuse are the windows
// the program has no design for yet; a window that comes turns its row.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/shell/menus.h"
#include "cad/shell/tool_forms.h"
#include "cad/shell/toolbars.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu::shell;

// What a row does: the window it shows, or the name message 135 gives.
struct Outcome {
  const char* opens = nullptr;
  const char* refuses = nullptr;
};
constexpr Outcome Opens(const char* form) { return {form, nullptr}; }
constexpr Outcome Refuses(const char* name) { return {nullptr, name}; }

struct MenuRow {
  const char* item;
  Outcome outcome;
};
constexpr MenuRow kMenuRows[] = {
    {"LoadPicture", Opens("LoadPic")},      {"SetMnu", Opens("SetFrm")},
    {"SizeMnu", Opens("SizeFrm")},          {"ScreenMnu", Opens("ScrnFrm")},
    {"GraphMnu", Opens("GFileFrm")},        {"OutsideMnu", Opens("OutsideFrm")},
    {"GradeMnu", Opens("GradeFrm")},        {"PlotMnu", Opens("PlotFrm")},
    {"PrintMnu", Opens("PrintFrm")},        {"TemplateMnu", Opens("TemplateFrm")},
    {"PtMnu", Opens("PtFrm")},              {"LnMnu", Opens("LnCrFrm")},
    {"CrMnu", Opens("EasyPcsFrm")},         {"SegMnu", Opens("SegFrm")},
    {"CirMnu", Opens("CirFrm")},            {"ArcMnu", Opens("ArcFrm")},
    {"CrvMnu", Opens("CrvFrm")},            {"DelEleMnu", Opens("DelEleFrm")},
    {"ArraMnu", Opens("ArrangeFrm")},       {"BgnMnu", Opens("GCopyFrm")},
    {"GdDaMnu", Opens("GrdDataFrm")},       {"NewMnu", Opens("PieceFrm")},
    {"TracMnu", Opens("TraceFrm")},         {"ModiMnu", Opens("ModifyFrm")},
    {"MeasMnu", Opens("MeasureFrm")},       {"CutMnu", Opens("CutFrm")},
    {"FacMnu", Opens("FacingFrm")},         {"DartMnu", Opens("DartFrm")},
    {"TransMnu", Opens("TransPcsFrm")},   {"SeamMnu", Opens("SeamFrm")},
    {"NotchMnu", Opens("NotchFrm")},        {"SymbolMnu", Opens("SymFrm")},
    {"CtxtMnu", Opens("ContextFrm")},       {"GrainMnu", Opens("GrainFrm")},
    {"DimMnu", Opens("DimFrm")},            {"TextMnu", Opens("TextFrm")},
    {"HatchMnu", Opens("HatchFrm")},        {"SelGeoMnu", Opens("SelGeoFrm")},
    {"SelEleMnu", Opens("SelEleFrm")},    {"SelPatMnu", Opens("SelPatFrm")},
    {"CvsMnu", Opens("ConversionFrm")},   {"UndoPartMnu", Opens("UndoFrm")},
    {"FormulaMnu", Opens("FormulaFrm")},    {"Helps", Opens("Hp")},
};
// Items that open no window: their routines have tests of their own
// (menus_test, demo_test, undo_test).
constexpr const char* kMenuRoutines[] = {"NewGraph",  "Demo",        "FileName1",   "FileName2",  "FileName3",
                                         "FileName4", "EndCmd",      "UndoLastMnu", "ExitCommand"};

struct ButtonRow {
  int16_t button;
  Outcome outcome;
};
constexpr ButtonRow kButtonRows[] = {
    {1, Opens("SetFrm")},       {2, Opens("SizeFrm")},        {4, Opens("GFileFrm")},
    {8, Opens("PlotFrm")},        {9, Opens("PrintFrm")},       {10, Opens("TemplateFrm")},
    {12, Opens("GradeFrm")},      {15, Opens("PtFrm")},         {16, Opens("LnCrFrm")},
    {17, Opens("EasyPcsFrm")},    {19, Opens("ArrangeFrm")},    {20, Opens("GCopyFrm")},
    {21, Opens("GrdDataFrm")},    {23, Opens("PieceFrm")},      {24, Opens("ModifyFrm")},
    {25, Opens("MeasureFrm")},    {26, Opens("CutFrm")},        {27, Opens("FacingFrm")},
    {28, Opens("DartFrm")},     {29, Opens("TransPcsFrm")}, {30, Opens("SeamFrm")},
    {31, Opens("NotchFrm")},    {32, Opens("SymFrm")},         {33, Opens("ContextFrm")},
    {34, Opens("GrainFrm")},      {36, Opens("ConversionFrm")}, {40, Opens("UndoFrm")},
    {41, Opens("FormulaFrm")},    {43, Opens("Hp")},
};
// Buttons that open no window (file dialogs, grading, undo and redo): toolbars_test.
constexpr int16_t kButtonRoutines[] = {5, 6, 13, 38, 39};

// A palette's button that opens a window.
struct PaletteRow {
  int16_t palette;
  const char* control;
  Outcome outcome;
};
constexpr PaletteRow kPaletteRows[] = {
    {5300, "ShowPcsArea", Opens("DspPcsArea")},
    {5100, "ViewTra", Opens("TraceCrv")},
};

constexpr int16_t kStanding = 2000;  // the palette that stands while each row is tried
constexpr int16_t kStandingButton = 15;

struct WindowsOpenTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    Put("DazEdev/Poly/Poly0.Cuv", "");  // the stored trace curves: none yet
    // The lists need a journaled layer with a current size.
    tamsu::command::SelectLayer(p, 8, 0);
    p.sizeTable.SizeCount = 2;
    p.sizeTable.CurrentSize = 1;
  }
  ui::Control& Toolbar() { return Main().Get("CmmdToolbar"); }
  std::vector<int16_t> ButtonValues() {
    std::vector<int16_t> v;
    for (const ui::ToolButton& b : Toolbar().buttons) v.push_back(b.value);
    return v;
  }
  struct Screen {
    std::array<int16_t, 3> slots;
    std::array<std::string, 3> captions;
    int16_t pressed;
    std::vector<int16_t> buttons;
    bool operator==(const Screen&) const = default;
  };
  Screen Now() {
    Screen s{p.shell.ShownToolForms, {}, p.shell.CmmdToolbarPressedButton, ButtonValues()};
    for (int16_t i = 0; i < 3; ++i) s.captions[static_cast<size_t>(i)] = Main().Get("DspCmmdLabel", i).caption;
    return s;
  }
  bool Shown(std::string_view form) {
    const ui::Form* f = ui::FindForm(t.ui, form);
    return f && f->visible;
  }
  // A fresh start for a row: the point palette stands, its button pressed,
  // and the window of the row is not loaded.
  void Prepare(const Outcome& o) {
    if (p.command.HelpWindowVisible) ToggleHelpWindow(p);
    ShowToolForm(p, kStanding);
    ASSERT_TRUE(ToolFormVisible(p, kStanding));
    ASSERT_EQ(Toolbar().Button(kStandingButton).value, 1);
    if (o.opens && std::string_view(o.opens) != FindToolForm(kStanding)->form)
      if (ui::Form* f = ui::FindForm(t.ui, o.opens)) ui::Unload(t.ui, *f);
    if (o.refuses) t.windows.ExpectMessage(ui::kAnswerOk, NameShown(o.refuses));
  }
  // A refused palette is named by the caption of the menu item that opens
  // it; one no menu item opens keeps its form's name.
  std::string NameShown(std::string_view form) {
    for (int16_t code = 1; code < 10000; ++code)
      if (ToolFormWindowOf(code) == form)
        if (std::string caption = MenuCaptionOf(p, code); !caption.empty()) return caption;
    return std::string(form);
  }
  // What the row did against what it should do.
  void Check(const Outcome& o, const Screen& before, size_t logBefore, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(t.windows.Unanswered(), 0u);
    if (o.opens) {
      EXPECT_TRUE(Shown(o.opens)) << o.opens;
      EXPECT_EQ(t.windows.log.size(), logBefore) << "a window that opens asks nothing";
      return;
    }
    ASSERT_EQ(t.windows.log.size(), logBefore + 1);
    const std::string& text = t.windows.log.back().text;
    EXPECT_NE(text.find("This is not available in this version of Tamsu yet:"), std::string::npos) << text;
    EXPECT_NE(text.find(NameShown(o.refuses)), std::string::npos) << text;
    EXPECT_EQ(ui::FindForm(t.ui, o.refuses), nullptr);
    EXPECT_TRUE(Now() == before) << "a refusal changes no slot, header or toolbar button";
    EXPECT_TRUE(ToolFormVisible(p, kStanding)) << "the palette standing stays";
  }
};

TEST_F(WindowsOpenTest, EveryMenuItemOpensItsWindowOrNamesIt) {
  // Every item of the menu bar has a row or a routine of its own.
  for (const auto& top : Main().menus) {
    std::vector<const ui::MenuItem*> items{top.get()};
    if (!top->items.empty()) {
      items.clear();
      for (const auto& i : top->items) items.push_back(i.get());
    }
    for (const ui::MenuItem* i : items) {
      if (i->caption == "-") continue;
      bool listed = std::ranges::any_of(kMenuRows, [&](const MenuRow& r) { return i->name == r.item; }) ||
                    std::ranges::any_of(kMenuRoutines, [&](const char* n) { return i->name == n; });
      EXPECT_TRUE(listed) << i->name;
    }
  }
  for (const MenuRow& r : kMenuRows) {
    Prepare(r.outcome);
    const Screen before = Now();
    const size_t log = t.windows.log.size();
    ui::UserMenu(t.ui, Main().Menu(r.item));
    Check(r.outcome, before, log, r.item);
  }
}

TEST_F(WindowsOpenTest, EveryToolbarButtonOpensItsWindowOrNamesIt) {
  for (int16_t b = 1; b <= static_cast<int16_t>(Toolbar().buttons.size()); ++b) {
    const bool listed = std::ranges::any_of(kButtonRows, [&](const ButtonRow& r) { return r.button == b; }) ||
                        std::ranges::any_of(kButtonRoutines, [&](int16_t n) { return n == b; });
    EXPECT_TRUE(listed || Toolbar().Button(b).style == ui::ToolButton::Separator) << b;
  }
  for (const ButtonRow& r : kButtonRows) {
    Prepare(r.outcome);
    const Screen before = Now();
    const size_t log = t.windows.log.size();
    ui::UserToolButton(t.ui, Toolbar(), r.button);
    Check(r.outcome, before, log, "button " + std::to_string(r.button));
  }
}

TEST_F(WindowsOpenTest, PaletteButtonsOpenTheirWindowOrNameIt) {
  for (const PaletteRow& r : kPaletteRows) {
    ShowToolForm(p, r.palette);
    ui::Form* palette = ui::FindForm(t.ui, FindToolForm(r.palette)->form);
    ASSERT_NE(palette, nullptr) << r.control;
    if (r.outcome.refuses) t.windows.ExpectMessage(ui::kAnswerOk, r.outcome.refuses);
    const Screen before = Now();
    const size_t log = t.windows.log.size();
    ui::UserClick(t.ui, palette->Get(r.control));
    SCOPED_TRACE(r.control);
    EXPECT_EQ(t.windows.Unanswered(), 0u);
    if (r.outcome.opens) {
      EXPECT_TRUE(Shown(r.outcome.opens));
      continue;
    }
    ASSERT_EQ(t.windows.log.size(), log + 1);
    EXPECT_NE(t.windows.log.back().text.find("This is not available in this version of Tamsu yet:"),
              std::string::npos);
    EXPECT_EQ(ui::FindForm(t.ui, r.outcome.refuses), nullptr);
    EXPECT_TRUE(Now() == before);
    EXPECT_TRUE(palette->visible);
  }
}

// A code of neither table is refused too: the slots stay as they were.
TEST_F(WindowsOpenTest, ACodeOfNoWindowIsNamedAndMovesNothing) {
  ShowToolForm(p, kStanding);
  const Screen before = Now();
  for (int16_t code : {int16_t{1234}, int16_t{-7}}) {
    t.windows.ExpectMessage(ui::kAnswerOk, "ShowToolForm " + std::to_string(code));
    ShowToolForm(p, code);
    EXPECT_TRUE(Now() == before) << code;
  }
  EXPECT_TRUE(ToolFormVisible(p, kStanding));
}

}  // namespace
}  // namespace shelltest
