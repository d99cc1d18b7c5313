// The modify, translation, measure and delete palettes in help mode,
// through the real window in both languages: every control that names a
// help shows a caption, object and text of its own in the user's words,
// never its internal name nor another command's text, with its command's
// rows, and runs nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cad/app/tests/real_window.h"
#include "cad/command/command_state.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"

namespace {

using tamsu::app::testing::RealWindow;

bool HasNonAscii(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

class HelpPalettesTest : public ::testing::TestWithParam<RealWindow::Language> {};

struct Palette {
  const char *top, *item, *form;
  size_t commands;  // the distinct helps its controls show
};

// Clicks `widget` in help mode and checks what the help window shows for
// the help it names.
void ExplainOne(RealWindow& w, const std::string& where, QWidget* widget, std::set<std::string>& names,
                 std::set<std::string>& texts) {
  platform::ui::Form& hp = *w.Form("Hp");
  hp.Get("SaveName").caption.clear();
  const size_t boxes = w.Boxes().size();
  const int16_t busy = w.P().command.BusyMode;
  w.Click(widget);
  EXPECT_EQ(w.Boxes().size(), boxes) << where << " ran in help mode: " << w.Boxes().back();
  EXPECT_EQ(w.P().command.BusyMode, busy) << where << " began or ended a mode in help mode";
  EXPECT_EQ(w.P().shell.MouseTraceActive, 0) << where << " began a trace in help mode";
  const std::string name = hp.Get("SaveName").caption;
  if (name.empty()) return;  // a control without a help of its own
  SCOPED_TRACE(where + " " + name);
  const std::string caption = RealWindow::TextShown(w.Widget(hp, "TextCaption"));
  const std::string object = RealWindow::TextShown(w.Widget(hp, "TextObject"));
  const std::string explain = RealWindow::TextShown(w.Widget(hp, "TextExplain"));
  for (const std::string* text : {&caption, &object, &explain}) {
    EXPECT_FALSE(text->empty());
    EXPECT_EQ(text->find(name), std::string::npos) << "the internal name: " << *text;
    EXPECT_EQ(HasNonAscii(*text), w.language() == RealWindow::Chinese) << *text;
  }
  EXPECT_EQ(caption.find('_'), std::string::npos) << caption;
  const auto& r = w.P().command.record;
  EXPECT_EQ(w.P().command.help.HelpRowCount, std::max<int16_t>(r.StepCount, 0)) << "the command's rows";
  for (int16_t i = 1; i <= w.P().command.help.HelpRowCount; ++i)
    EXPECT_FALSE(RealWindow::TextShown(w.Widget(hp, "D", i)).empty()) << "row " << i;
  // A command on two buttons has one help; two commands never share one.
  if (names.insert(name).second) {
    EXPECT_TRUE(texts.insert(explain).second) << "another command's help: " << explain;
  }
}

TEST_P(HelpPalettesTest, EveryControlOfThePalettesExplainsItself) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("Helps"));
  const Palette palettes[] = {
      {"GarmMnu", "ModiMnu", "ModifyFrm", 37},
      {"GarmMnu", "TransMnu", "TransPcsFrm", 22},
      {"GarmMnu", "MeasMnu", "MeasureFrm", 23},
      {"PatMnu", "DelEleMnu", "DelEleFrm", 16},
      {"DigiMnu", "BgnMnu", "GCopyFrm", 15},
      {"DigiMnu", "GdDaMnu", "GrdDataFrm", 28},
      {"GarmMnu", "TracMnu", "TraceFrm", 15},
      {"GarmMnu", "CutMnu", "CutFrm", 16},
      {"GarmMnu", "FacMnu", "FacingFrm", 15},
      {"FileMnu", "PlotMnu", "PlotFrm", 20},
      {"FileMnu", "PrintMnu", "PrintFrm", 10},  // "Clip Example" clips for the help window instead
      {"GarmMnu", "NewMnu", "PieceFrm", 13},
      {"FileMnu", "TemplateMnu", "TemplateFrm", 28},
      {"DigiMnu", "ArraMnu", "ArrangeFrm", 11},
      {"PatMnu", "SegMnu", "SegFrm", 25},
      {"GarmMnu", "SymbolMnu", "SymFrm", 45},
      {"AnnoMnu", "HatchMnu", "HatchFrm", 16},
      {"WsMnu", "SelEleMnu", "SelEleFrm", 13},
      {"WsMnu", "CvsMnu", "ConversionFrm", 24},
      {"WsMnu", "SelGeoMnu", "SelGeoFrm", 7},
      {"WsMnu", "SelPatMnu", "SelPatFrm", 8},
  };
  for (const Palette& palette : palettes) {
    SCOPED_TRACE(palette.form);
    ASSERT_TRUE(w.ChooseMenu(palette.top, palette.item));
    std::vector<platform::ui::Control*> controls;
    for (auto& c : w.Form(palette.form)->controls) controls.push_back(c.get());
    std::set<std::string> names, texts;
    // The second pass clicks the options the first one left unchosen: a
    // chosen option fires nothing, and the measure palette's buttons start
    // other commands with two control points than with three.
    for (int pass = 0; pass < 2; ++pass) {
      std::set<platform::ui::Control*> chosen;
      for (platform::ui::Control* c : controls)
        if (c->kind == platform::ui::Kind::OptionButton && c->value != 0) chosen.insert(c);
      for (platform::ui::Control* c : controls) {
        QWidget* widget = w.App().qt.WidgetOf(*c);
        if (!c->on.Click || !widget || !widget->isVisible() || (pass == 1 && chosen.contains(c))) continue;
        ExplainOne(w, std::string(palette.form) + "." + c->name, widget, names, texts);
      }
    }
    EXPECT_EQ(names.size(), palette.commands);
  }
  EXPECT_TRUE(w.FileDialogs().empty()) << "a button ran in help mode";
  w.ForgetBoxes();
}

// The slots of the ArrDigi window explain themselves in help mode and mark
// no slot.
TEST_P(HelpPalettesTest, AnArrDigiSlotExplainsItselfAndMarksNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("Helps"));
  ASSERT_TRUE(w.ChooseMenu("DigiMnu", "BgnMnu"));
  ASSERT_TRUE(w.Visible("ArrDigi"));
  QWidget* slot = w.Widget(*w.Form("ArrDigi"), "ArrP", 1);
  ASSERT_NE(slot, nullptr);
  std::set<std::string> names, texts;
  ExplainOne(w, "ArrDigi.ArrP(1)", slot, names, texts);
  EXPECT_EQ(w.Form("Hp")->Get("SaveName").caption, "Arr_ArrangeDigiPcs");
  EXPECT_EQ(w.P().digitizer.CurrentArrDigiSlot, 0) << "no slot marked in help mode";
  w.ForgetBoxes();
}

// Controls that explain themselves only in a state the table's walk never
// reaches: Set Grade Data starts once there are two sizes to grade between,
// Reference is clicked only while Mapping Onto is chosen, Trace Curve
// traces only into a chosen box, and the piece palette's editing buttons
// show only while a piece is being built (which help mode leaves as it is).
TEST_P(HelpPalettesTest, ControlsThatNeedAStateExplainThemselvesInIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  auto& sizes = w.P().sizeTable;
  sizes.SizeCount = 2;
  sizes.SizeNames = {"S", "M"};
  sizes.CurrentSize = sizes.BaseSize = 1;
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "TracMnu"));
  ASSERT_TRUE(w.ClickControl("TraceFrm", "Map"));
  ASSERT_TRUE(w.ClickControl("TraceFrm", "ViewTra"));
  ASSERT_TRUE(w.ClickControl("TraceCrv", "Poly", 1));
  ASSERT_EQ(w.P().pieces.CurrentTraceSlot, 1);
  ASSERT_TRUE(w.ChooseMenu("Helps"));
  ASSERT_TRUE(w.ChooseMenu("DigiMnu", "GdDaMnu"));
  std::set<std::string> names, texts;
  const auto widget = [&w](const char* form, const char* control) {
    return w.App().qt.WidgetOf(w.Form(form)->Get(control));
  };
  ExplainOne(w, "GrdDataFrm.SetGrdDa", widget("GrdDataFrm", "SetGrdDa"), names, texts);
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "TracMnu"));
  ExplainOne(w, "TraceFrm.Refer", widget("TraceFrm", "Refer"), names, texts);
  ExplainOne(w, "TraceFrm.TraCrv", widget("TraceFrm", "TraCrv"), names, texts);
  ASSERT_TRUE(w.ChooseMenu("Helps"));  // out of help mode to begin a piece
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
  ASSERT_TRUE(w.ClickControl("PieceFrm", "CtrlPt"));
  ASSERT_EQ(w.P().command.BusyMode, tamsu::command::kBusyPieceConstruction);
  ASSERT_TRUE(w.ChooseMenu("Helps"));
  for (const char* c : {"CtrlPt", "VtxPt", "GrdPt", "MovePt", "IsrCtrlPt", "DelCtrlPt", "ClsPts", "RelXYRect", "FinishPcs"}) {
    QWidget* button = widget("PieceFrm", c);
    ASSERT_TRUE(button && button->isVisible()) << c;
    ExplainOne(w, std::string("PieceFrm.") + c, button, names, texts);
  }
  EXPECT_EQ(w.P().command.BusyMode, tamsu::command::kBusyPieceConstruction) << "the piece is still being built";
  EXPECT_EQ(names.size(), 12u);
  EXPECT_EQ(w.P().pieces.TraceCurveOption, 1) << "the option stays as chosen";
  EXPECT_TRUE(w.FileDialogs().empty());
  w.ForgetBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpPalettesTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace

namespace {

class HelpTemplateSourcesTest : public ::testing::TestWithParam<RealWindow::Language> {};

// The template palette's Bring Mold, Mold 2 Points and symbol buttons start
// the command of the source chosen; with a piece selected, each source's
// commands explain themselves in help mode, and Select Piece explains the
// pick it makes on this palette.
TEST_P(HelpTemplateSourcesTest, EachSourceOfTheTemplatePaletteExplainsItsCommands) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(RectanglePiece(w));
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "TemplateMnu"));
  ASSERT_TRUE(w.ClickControl("TemplateFrm", "Frame1"));  // "Make Molds" opens
  ASSERT_TRUE(w.ClickControl("TemplateFrm", "SelPcs"));
  const std::string asked = w.MessageField();  // what Select Piece asks here
  w.ClickDrawing(Pixel(w, 100, 0));
  const int16_t piece = w.P().store.CurrentObject;
  ASSERT_TRUE(piece > 0 && w.P().store.ElemType[piece] == tamsu::store::KindPiece) << w.MessageField();
  ASSERT_TRUE(w.ChooseMenu("Helps"));
  struct Source {
    const char* option;
    std::vector<std::pair<const char*, const char*>> shown;  // control, help
  };
  const Source sources[] = {
      {"MoldNocth", {{"BringMold", "Mld_AllNotchBringMold"}, {"Mold2Pts", "Mld_NotchBringMold"}}},
      {"MoldSym", {{"BringMold", "Mld_AllSymBringMold1"}, {"OneSymBringMold", "Mld_SymBringMold1"}}},
      {"MoldText", {{"BringMold", "Mld_ContextBringMold"}, {"Mold2Pts", "Mld_TextBringMold"}}},
      {"MoldPat", {{"BringMold", "Mld_BringMold"}}},
  };
  std::set<std::string> names, texts;
  // Select Piece explains the pick it makes here, not the piece palettes'.
  ExplainOne(w, "TemplateFrm.SelPcs", w.Widget(*w.Form("TemplateFrm"), "SelPcs"), names, texts);
  EXPECT_EQ(w.Form("Hp")->Get("SaveName").caption, "Mld_SelPcs");
  const std::string row = RealWindow::TextShown(w.Widget(*w.Form("Hp"), "D", 1));
  EXPECT_TRUE(!row.empty() && asked.find(row) != std::string::npos) << "help row " << row << ", asked " << asked;
  for (const Source& s : sources) {
    SCOPED_TRACE(s.option);
    ASSERT_TRUE(w.ClickControl("TemplateFrm", s.option));
    for (const auto& [control, help] : s.shown) {
      platform::ui::Form& f = *w.Form("TemplateFrm");
      QWidget* widget = w.Widget(f, control);
      ASSERT_TRUE(widget && widget->isVisible()) << control;
      ExplainOne(w, std::string("TemplateFrm.") + control, widget, names, texts);
      EXPECT_EQ(w.Form("Hp")->Get("SaveName").caption, help) << control;
    }
  }
  EXPECT_EQ(w.P().store.CurrentObject, piece) << "help mode kept the piece";
  EXPECT_TRUE(w.FileDialogs().empty()) << "a button ran in help mode";
  w.ForgetBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpTemplateSourcesTest,
                         ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace

namespace {

class HelpPenListsTest : public ::testing::TestWithParam<RealWindow::Language> {};

// The plot window's pen lists, chosen from in help mode: each explains the
// class it plots and no pen changes.
TEST_P(HelpPenListsTest, ThePenListsOfThePlotWindowExplainThemselves) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("Helps"));
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "PlotMnu"));
  ASSERT_TRUE(w.ClickControl("PlotFrm", "RelPenOpt"));  // the pen block opens, also in help mode
  const auto pens = w.P().plot.PlotClassPens;
  const std::pair<const char*, const char*> lists[] = {{"SelGeoPen", "Plt_SelGeoPen"},
                                                       {"SelPatPen", "Plt_SelPatPen"},
                                                       {"SelDimPen", "Plt_SelDimPen"},
                                                       {"SelTexPen", "Plt_SelTexPen"},
                                                       {"SelHatPen", "Plt_SelHatPen"}};
  platform::ui::Form& hp = *w.Form("Hp");
  std::set<std::string> texts;
  for (const auto& [list, help] : lists) {
    SCOPED_TRACE(list);
    auto* box = qobject_cast<QComboBox*>(w.Widget(*w.Form("PlotFrm"), list));
    ASSERT_TRUE(box && box->isVisible() && box->count() > 3);
    hp.Get("SaveName").caption.clear();
    box->setCurrentIndex(3);
    emit box->activated(3);
    w.Settle();
    EXPECT_EQ(hp.Get("SaveName").caption, help);
    const std::string caption = RealWindow::TextShown(w.Widget(hp, "TextCaption"));
    const std::string explain = RealWindow::TextShown(w.Widget(hp, "TextExplain"));
    EXPECT_FALSE(caption.empty());
    EXPECT_EQ(HasNonAscii(explain), w.language() == RealWindow::Chinese) << explain;
    EXPECT_TRUE(texts.insert(explain).second) << "another list's help: " << explain;
  }
  EXPECT_EQ(w.P().plot.PlotClassPens, pens) << "a pen list in help mode changes no pen";
  w.ForgetBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpPenListsTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace

namespace {

class HelpRowsTest : public ::testing::TestWithParam<RealWindow::Language> {};

// A command on several palettes ("Select Piece" on each piece palette) asks
// each palette's own first step; in help mode its rows show what the steps
// ask on that palette, not one generic row of the command.
TEST_P(HelpRowsTest, TheHelpRowsOfASharedCommandAreThePalettesOwnPrompts) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  const std::tuple<const char*, const char*, const char*> palettes[] = {
      {"GarmMnu", "ModiMnu", "ModifyFrm"},  {"GarmMnu", "MeasMnu", "MeasureFrm"}, {"GarmMnu", "TracMnu", "TraceFrm"},
      {"GarmMnu", "CutMnu", "CutFrm"},      {"GarmMnu", "FacMnu", "FacingFrm"},   {"GarmMnu", "DartMnu", "DartFrm"},
      {"GarmMnu", "TransMnu", "TransPcsFrm"}, {"GarmMnu", "SeamMnu", "SeamFrm"},  {"GarmMnu", "NotchMnu", "NotchFrm"},
      {"GarmMnu", "SymbolMnu", "SymFrm"},   {"GarmMnu", "CtxtMnu", "ContextFrm"}, {"GarmMnu", "GrainMnu", "GrainFrm"},
      {"FileMnu", "TemplateMnu", "TemplateFrm"},
  };
  platform::ui::Form* hp = nullptr;
  for (const auto& [top, item, form] : palettes) {
    SCOPED_TRACE(form);
    ASSERT_TRUE(w.ChooseMenu(top, item));
    if (std::string_view(form) == "TemplateFrm") {
      ASSERT_TRUE(w.ClickControl(form, "Frame1"));
    }
    ASSERT_TRUE(w.ClickControl(form, "SelPcs"));
    const std::string asked = w.MessageField();
    w.Key(Qt::Key_Escape);
    ASSERT_TRUE(w.ChooseMenu("Helps"));
    hp = w.Form("Hp");
    ASSERT_TRUE(w.ClickControl(form, "SelPcs"));
    const std::string row = RealWindow::TextShown(w.Widget(*hp, "D", 1));
    EXPECT_FALSE(hp->Get("SaveName").caption.empty());
    EXPECT_TRUE(!row.empty() && asked.find(row) != std::string::npos) << "help row \"" << row << "\", asked \"" << asked << "\"";
    ASSERT_TRUE(w.ChooseMenu("Helps"));
  }
  w.ForgetBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpRowsTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace

namespace {

class HelpConstructionTest : public ::testing::TestWithParam<RealWindow::Language> {};

// Every button of the palettes that build a piece, pressed in help mode
// while a piece is under way: each explains itself in the user's words and
// the construction stays whole (its points, its side journal, its mode), so
// that Finish afterwards builds the piece from the points picked before.
TEST_P(HelpConstructionTest, EveryButtonExplainsItselfAndKeepsThePieceUnderWay) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  const struct {
    const char *top, *item, *form, *start;
  } palettes[] = {{"GeoMnu", "CrMnu", "EasyPcsFrm", "SelCtrlPt"}, {"GarmMnu", "NewMnu", "PieceFrm", "CtrlPt"}};
  for (const auto& palette : palettes) {
    SCOPED_TRACE(palette.form);
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    ASSERT_TRUE(w.ChooseMenu(palette.top, palette.item));
    ASSERT_TRUE(w.ClickControl(palette.form, palette.start));
    for (const QPoint at : {Pixel(w, 0, 0), Pixel(w, 40, 0), Pixel(w, 40, 30)}) w.ClickDrawing(at);
    const auto& c = w.P().command;
    const auto& points = w.P().drawing.TempPoints;
    ASSERT_EQ(points.Count, 3) << w.MessageField();
    ASSERT_EQ(c.BusyMode, tamsu::command::kBusyPieceConstruction);
    const int16_t side = c.SideJournalLayer;
    ASSERT_NE(side, 0);
    const auto corners = [&points] {
      std::vector<std::pair<float, float>> out;
      for (int k = 1; k <= points.Count; ++k) out.emplace_back(points.X[k], points.Y[k]);
      return out;
    };
    const auto picked = corners();
    const std::string drawing = tamsu::store::DumpStore(w.P());
    ASSERT_TRUE(w.ChooseMenu("Helps"));
    platform::ui::Form& hp = *w.Form("Hp");
    platform::ui::Form& form = *w.Form(palette.form);
    std::set<std::string> names, texts;
    size_t pressed = 0;
    for (auto& control : form.controls) {
      using platform::ui::Kind;
      if (control->kind != Kind::CommandButton && control->kind != Kind::Image) continue;
      QWidget* button = w.App().qt.WidgetOf(*control);
      if (!control->on.Click || !button || !button->isVisible() || button->visibleRegion().isEmpty()) continue;
      const std::string where = std::string(palette.form) + "." + control->name;
      ++pressed;
      hp.Get("SaveName").caption.clear();
      ExplainOne(w, where, button, names, texts);
      EXPECT_FALSE(hp.Get("SaveName").caption.empty()) << where << " showed no help";
      EXPECT_EQ(c.BusyMode, tamsu::command::kBusyPieceConstruction) << where << " ended the piece";
      EXPECT_EQ(c.SideJournalLayer, side) << where << " let the side journal go";
      ASSERT_EQ(points.Count, 3) << where << " dropped the points";
      EXPECT_EQ(tamsu::store::DumpStore(w.P()), drawing) << where << " made or deleted something";
    }
    EXPECT_GE(pressed, 18u);
    EXPECT_TRUE(w.FileDialogs().empty()) << "a button ran in help mode";
    w.ForgetBoxes();
    ASSERT_TRUE(w.ChooseMenu("Helps"));
    EXPECT_EQ(corners(), picked);
    ASSERT_TRUE(w.ClickControl(palette.form, "FinishPcs"));
    EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
    EXPECT_EQ(c.BusyMode, tamsu::command::kBusyNone);
    const std::string drawn = tamsu::store::DumpStore(w.P());
    EXPECT_NE(drawn.find(" kind " + std::to_string(tamsu::store::KindPiece) + " "), std::string::npos)
        << "no piece from the points kept: " << drawn;
    w.ForgetBoxes();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpConstructionTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace
