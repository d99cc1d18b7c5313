// The modify, translation, measure and delete palettes in help mode,
// through the real window in both languages: every control that names a
// help shows a caption, object and text of its own in the user's words,
// never its internal name nor another command's text, with its command's
// rows, and runs nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cad/app/tests/real_window.h"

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
  const size_t boxes = w.Boxes().size(), dialogs = w.FileDialogs().size();
  const int16_t busy = w.P().command.BusyMode;
  w.Click(widget);
  EXPECT_EQ(w.Boxes().size(), boxes) << where << " ran in help mode: " << w.Boxes().back();
  EXPECT_EQ(w.FileDialogs().size(), dialogs) << where << " opened a file dialog in help mode";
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
      {"GarmMnu", "MeasMnu", "MeasureFrm", 26},
      {"PatMnu", "DelEleMnu", "DelEleFrm", 16},
      {"DigiMnu", "BgnMnu", "GCopyFrm", 19},
      {"DigiMnu", "GdDaMnu", "GrdDataFrm", 32},
      {"GarmMnu", "TracMnu", "TraceFrm", 16},
      {"GarmMnu", "CutMnu", "CutFrm", 16},
      {"GarmMnu", "FacMnu", "FacingFrm", 15},
      {"FileMnu", "PlotMnu", "PlotFrm", 23},
      {"FileMnu", "PrintMnu", "PrintFrm", 12},
      {"GarmMnu", "NewMnu", "PieceFrm", 17},
      {"FileMnu", "TemplateMnu", "TemplateFrm", 29},
      {"DigiMnu", "ArraMnu", "ArrangeFrm", 14},
      {"PatMnu", "SegMnu", "SegFrm", 26},
      {"GarmMnu", "SymbolMnu", "SymFrm", 45},
      {"AnnoMnu", "HatchMnu", "HatchFrm", 16},
      {"WsMnu", "SelEleMnu", "SelEleFrm", 14},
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
    // Help mode switches no option, so the second pass first chooses, out
    // of help mode, the options the first one found unchosen: under another
    // option some buttons start other commands (the measure palette's with
    // two control points or three, the grade-data palette's underwear
    // grading), and these explain themselves too.
    std::set<platform::ui::Control*> chosen;
    for (platform::ui::Control* c : controls)
      if (c->kind == platform::ui::Kind::OptionButton && c->value != 0) chosen.insert(c);
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) {
        ASSERT_TRUE(w.ChooseMenu("Helps"));
        for (platform::ui::Control* c : controls) {
          QWidget* widget = w.App().qt.WidgetOf(*c);
          if (c->kind == platform::ui::Kind::OptionButton && !chosen.contains(c) && widget && widget->isVisible() &&
              widget->isEnabled())
            w.Click(widget);
        }
        w.Key(Qt::Key_Escape);
        ASSERT_TRUE(w.ChooseMenu("Helps"));
      }
      for (platform::ui::Control* c : controls) {
        QWidget* widget = w.App().qt.WidgetOf(*c);
        if (!c->on.Click || !widget || !widget->isVisible()) continue;
        ExplainOne(w, std::string(palette.form) + "." + c->name, widget, names, texts);
      }
    }
    EXPECT_EQ(names.size(), palette.commands);
  }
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

class HelpBoxesTest : public ::testing::TestWithParam<RealWindow::Language> {};

// Every check box and option button of the palettes and windows the menus
// open, clicked in help mode: each shows a help of its own and stays as it
// was, in the model and on the screen, whatever its click would switch.
TEST_P(HelpBoxesTest, EveryBoxExplainsItselfAndStaysAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  // The folded frames opened first, as a user opens them.
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "TemplateMnu"));
  ASSERT_TRUE(w.ClickControl("TemplateFrm", "Frame1"));
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GraphMnu"));
  ASSERT_TRUE(w.ClickControl("GFileFrm", "Frame1"));
  ASSERT_TRUE(w.ChooseMenu("Helps"));
  const std::pair<const char*, const char*> items[] = {
      {"FileMnu", "SetMnu"},    {"FileMnu", "SizeMnu"},    {"FileMnu", "GraphMnu"},  {"FileMnu", "OutsideMnu"},
      {"FileMnu", "GradeMnu"},  {"FileMnu", "PlotMnu"},    {"FileMnu", "PrintMnu"},  {"FileMnu", "TemplateMnu"},
      {"GeoMnu", "CrMnu"},      {"PatMnu", "SegMnu"},      {"PatMnu", "CrvMnu"},     {"DigiMnu", "ArraMnu"},
      {"DigiMnu", "BgnMnu"},    {"DigiMnu", "GdDaMnu"},    {"GarmMnu", "NewMnu"},    {"GarmMnu", "TracMnu"},
      {"GarmMnu", "ModiMnu"},   {"GarmMnu", "MeasMnu"},    {"GarmMnu", "CutMnu"},    {"GarmMnu", "FacMnu"},
      {"GarmMnu", "DartMnu"},   {"GarmMnu", "CtxtMnu"},    {"GarmMnu", "GrainMnu"},  {"AnnoMnu", "HatchMnu"},
      {"WsMnu", "SelEleMnu"},   {"WsMnu", "CvsMnu"},
  };
  platform::ui::Form& hp = *w.Form("Hp");
  std::set<std::string> seen;
  for (const auto& [top, item] : items) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(w.ChooseMenu(top, item));
    std::vector<std::tuple<std::string, std::string, int16_t>> boxes;
    for (auto& f : w.App().ui.forms) {
      QWidget* window = w.App().qt.WidgetOf(*f);
      if (!window || !window->isVisible() || f->name == "Hp") continue;
      for (auto& c : f->controls)
        if (c->kind == platform::ui::Kind::CheckBox || c->kind == platform::ui::Kind::OptionButton)
          boxes.emplace_back(f->name, c->name, c->index);
    }
    for (const auto& [form, name, index] : boxes) {
      const std::string where = form + "." + name + (index >= 0 ? "(" + std::to_string(index) + ")" : "");
      platform::ui::Control* c = w.Form(form) ? w.Form(form)->Find(name, index) : nullptr;
      auto* widget = c ? qobject_cast<QAbstractButton*>(w.App().qt.WidgetOf(*c)) : nullptr;
      if (!widget || !widget->isVisible() || !widget->isEnabled() || !seen.insert(where).second) continue;
      SCOPED_TRACE(where);
      const int32_t value = c->value;
      const size_t shown = w.Boxes().size();
      hp.Get("SaveName").caption.clear();
      w.Click(widget);
      EXPECT_EQ(w.Boxes().size(), shown) << "ran in help mode: " << w.Boxes().back();
      const std::string help = hp.Get("SaveName").caption;
      EXPECT_FALSE(help.empty()) << "no help of its own";
      for (const char* text : {"TextCaption", "TextObject", "TextExplain"}) {
        const std::string t = RealWindow::TextShown(w.Widget(hp, text));
        EXPECT_FALSE(t.empty()) << help << " " << text;
        EXPECT_EQ(HasNonAscii(t), w.language() == RealWindow::Chinese) << help << ": " << t;
      }
      c = w.Form(form) ? w.Form(form)->Find(name, index) : nullptr;
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->value, value) << "the box switched in help mode";
      EXPECT_EQ(widget->isChecked(), value == 1) << "the screen shows the box switched";
    }
  }
  EXPECT_GT(seen.size(), 100u);
  EXPECT_TRUE(w.FileDialogs().empty()) << "a box ran in help mode";
  w.ForgetBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpBoxesTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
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
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
  ASSERT_TRUE(w.ClickControl("PieceFrm", "RelXYRect"));
  for (const char* v : {"0,0", "200", "100"}) TypeLine(w, v);
  w.Key(Qt::Key_Escape);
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
    // Help mode switches no option: the source is chosen out of it.
    ASSERT_TRUE(w.ChooseMenu("Helps"));
    ASSERT_TRUE(w.ClickControl("TemplateFrm", s.option));
    ASSERT_TRUE(w.ChooseMenu("Helps"));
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
    if (std::string_view(form) == "TemplateFrm") ASSERT_TRUE(w.ClickControl(form, "Frame1"));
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
