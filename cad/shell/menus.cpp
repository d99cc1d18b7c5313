// cad/shell: the main menu (menus.h).
#include "cad/shell/menus.h"

#include <span>
#include <string>
#include <string_view>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/files/graph_files.h"
#include "cad/program.h"
#include "cad/shell/demo.h"
#include "cad/shell/help_window.h"
#include "cad/shell/main_window.h"
#include "cad/shell/screen_dialog.h"
#include "cad/shell/startup.h"
#include "cad/shell/tool_forms.h"
#include "cad/shell/toolbars.h"
#include "cad/shell/undo_form.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "cad/words/popups.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kScreenDialog = "ScrnFrm";
constexpr std::string_view kHelpWindow = "Hp";

// The menu tree: top entry, then its items in order; "-" items are separators.
struct MenuLine {
  std::string_view name;
  std::string_view caption;
  int16_t code;  // ShowToolForm code; 0 a routine of its own or a separator
};

constexpr MenuLine kFileItems[] = {
    {"LoadPicture", "Load Picture", 1000}, {"Dummy0", "-", 0},       {"SetMnu", "Setup", 1200},
    {"SizeMnu", "Size", 1300},             {"ScreenMnu", "Edit Screen", 0},
    {"GraphMnu", "Graphy File", 1400},     {"Dummy12", "-", 0},      {"OutsideMnu", "Outside File", 1450},
    {"Dummy1", "-", 0},                    {"GradeMnu", "Grade", 1500}, {"Dummy2", "-", 0},
    {"PlotMnu", "Plotter", 1600},          {"PrintMnu", "Printer", 1700}, {"TemplateMnu", "Template", 1800},
    {"Dummy3", "-", 0},                    {"NewGraph", "New Graphy", 0}, {"Dummy4", "-", 0},
    // END stands above the recent drawings: the list fills below it, so a
    // click meant for END never lands on a drawing that has joined the list.
    {"Demo", "Demo", 0},                   {"Dummy10", "-", 0},      {"EndCmd", "END", 0},
    {"Dummy11", "-", 0},                   {"FileName1", "", 0},     {"FileName2", "", 0},
    {"FileName3", "", 0},                  {"FileName4", "", 0},
};
constexpr MenuLine kGeoItems[] = {{"PtMnu", "Point", 2000}, {"LnMnu", "Line", 2100}, {"CrMnu", "Circle  (Geo)", 2200}};
constexpr MenuLine kPatItems[] = {{"SegMnu", "Segment", 3000}, {"CirMnu", "Circle  (Pat)", 3200},
                                  {"ArcMnu", "Arc", 3100},     {"CrvMnu", "Curve / Pat to Pcs", 3300},
                                  {"Dummy5", "-", 0},          {"DelEleMnu", "Delete Element", 3400}};
constexpr MenuLine kDigiItems[] = {{"ArraMnu", "Arrange / Pdg to Pcs", 4000}, {"BgnMnu", "Begin Copy", 4100},
                                   {"GdDaMnu", "Grading Data", 4200}};
constexpr MenuLine kGarmItems[] = {
    {"NewMnu", "New Piece", 5000}, {"Dummy6", "-", 0},          {"TracMnu", "Trace Part", 5100},
    {"ModiMnu", "Modify", 5200},   {"MeasMnu", "Measure", 5300}, {"CutMnu", "Cut or Connect", 5400},
    {"FacMnu", "Facing", 5500},    {"DartMnu", "Darts", 5600},   {"Dummy7", "-", 0},
    {"TransMnu", "Translation", 5700}, {"Dummy8", "-", 0},       {"SeamMnu", "Seam", 5800},
    {"NotchMnu", "Notch", 5900},   {"SymbolMnu", "Symbol", 6000}, {"Dummy9", "-", 0},
    {"CtxtMnu", "Context", 6100},  {"GrainMnu", "Grain", 6200},
};
constexpr MenuLine kAnnoItems[] = {{"DimMnu", "Dimension", 7000}, {"TextMnu", "Text", 7100}, {"HatchMnu", "Hatch", 7200}};
constexpr MenuLine kWsItems[] = {{"SelGeoMnu", "Select Geometry", 8000}, {"SelEleMnu", "Select Element", 8100},
                                 {"SelPatMnu", "Select Patterns", 8200}, {"CvsMnu", "Conversion", 8300}};
constexpr MenuLine kUndoItems[] = {{"UndoLastMnu", "Undo Last", 0}, {"UndoPartMnu", "Undo Part", 0},
                                   {"FormulaMnu", "Modify Formula", 0}};

struct TopMenu {
  std::string_view name, caption;
  std::span<const MenuLine> items;
};
const TopMenu kTopMenus[] = {
    {"FileMnu", "File", kFileItems},   {"GeoMnu", "Geometry", kGeoItems}, {"PatMnu", "Pattern", kPatItems},
    {"DigiMnu", "Digitize", kDigiItems}, {"GarmMnu", "Garment", kGarmItems}, {"AnnoMnu", "Annotation", kAnnoItems},
    {"WsMnu", "Workspace", kWsItems},  {"Undo", "Undo", kUndoItems},      {"ExitCommand", "ExitCmmd", {}},
    {"Helps", "Help", {}},
};

// The menu items with a routine of their own.

void OnEndCmd(Program& p) {
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, 1900);
    return;
  }
  RequestClose(p);
}

void OnFormula(Program& p) {
  command::CancelCommand(p);
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, 9100);
    return;
  }
  if (p.command.BusyMode == 0 && p.command.MacroLayer > 6 && p.sizeTable.SizeCount != 0 &&
      p.sizeTable.CurrentSize != 0)
    ShowToolForm(p, 9100);
}

void OnExitCommand(Program& p) {
  command::ClearCommand(p);
  if (p.command.HelpWindowVisible) command::ShowMenuCodeHelp(p, 0);
}

bool Registered(Program& p, std::string_view form) {
  const auto& designs = p.os->windows.designs;
  return designs.find(form) != designs.end();
}

void OnScreenMnu(Program& p) {
  ShowScreenLayoutDialog(p);
  if (p.command.HelpWindowVisible) command::ShowMenuCodeHelp(p, 100);
}

// Places a pop-up window of the main menu at the drawing area's corner.
void PlaceAtDrawingArea(Program& p, ui::Form& f) {
  const ui::Form& main = MainWindow(p);
  const MainWindowMetrics& m = p.shell.metrics;
  f.topmost = true;
  ui::Move(p.os->windows, f, main.left + m.DrawAreaLeftOffset, main.top + m.DrawAreaTopOffset, f.width, f.height);
}

// A recent drawing: the file its caption names replaces the drawing (the
// reader asks about unsaved changes itself, and names the drawing after the
// file only once it came in).
void OpenRecentDrawing(Program& p, ui::MenuItem& item) {
  command::CancelCommand(p);
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, 1100);
    return;
  }
  if (p.command.BusyMode != 0 || item.caption.empty()) return;
  files::OpenDrawingFile(p, item.caption);
}

}  // namespace

void NewGraph(Program& p) {
  command::CancelCommand(p);
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, 1100);
    return;
  }
  if (p.command.BusyMode != 0) return;
  // Only a drawing with something to lose is asked about.
  if (files::UnsavedChanges(p)) {
    words::ShowMessage(p, words::kMsgNewDrawing);
    if (p.messages.MessageAnswer != ui::kAnswerYes) return;
  }
  ResetDrawingData(p, 1);
  // Nothing of the old drawing is picked any more.
  p.shell.InfoPanels = {};
  ShowPickDetails(p);
  // The new drawing has no file yet: the caption stops naming the last one,
  // and a save asks for a name instead of offering the old file's.
  p.files.GraphFileName.clear();
  ui::Form& main = MainWindow(p);
  constexpr std::string_view kSeparator = " - ";
  if (const size_t at = main.caption.rfind(kSeparator); at != std::string::npos)
    main.caption.erase(0, at + kSeparator.size());
}

std::string MenuCaptionOf(Program& p, int16_t code) {
  ui::Form* main = p.os ? ui::FindForm(p.os->windows, kMainWindow) : nullptr;
  if (!main || code == 0) return {};
  for (const TopMenu& top : kTopMenus)
    for (const MenuLine& line : top.items) {
      if (line.code != code) continue;
      const ui::MenuItem* item = main->FindMenu(line.name);
      if (!item) return {};
      std::string caption = item->caption;
      std::erase(caption, '&');
      return caption;
    }
  return {};
}

void AddMenus(Program& p, ui::Form& f) {
  for (const TopMenu& top : kTopMenus) {
    ui::MenuItem& m = f.AddMenu(std::string(top.name), std::string(top.caption));
    if (top.name == "ExitCommand") m.Click = [&p](ui::MenuItem&) { OnExitCommand(p); };
    if (top.name == "Helps") m.Click = [&p](ui::MenuItem&) { ToggleHelpWindow(p); };
    for (const MenuLine& line : top.items) {
      ui::MenuItem& item = m.Add(std::string(line.name), std::string(line.caption));
      if (line.code != 0) {
        const int16_t code = line.code;
        item.Click = [&p, code](ui::MenuItem&) { ShowToolForm(p, code); };
      } else if (line.name == "NewGraph") {
        item.Click = [&p](ui::MenuItem&) { NewGraph(p); };
      } else if (line.name.starts_with("FileName")) {
        item.Click = [&p](ui::MenuItem& m) { OpenRecentDrawing(p, m); };
      } else if (line.name == "EndCmd") {
        item.Click = [&p](ui::MenuItem&) { OnEndCmd(p); };
      } else if (line.name == "UndoPartMnu") {
        item.Click = [&p](ui::MenuItem&) { UndoPartCommand(p); };
      } else if (line.name == "UndoLastMnu") {
        item.Click = [&p](ui::MenuItem&) { UndoLastCommand(p); };
      } else if (line.name == "Demo") {
        item.Click = [&p](ui::MenuItem&) { RunDemo(p); };
      } else if (line.name == "FormulaMnu") {
        item.Click = [&p](ui::MenuItem&) { OnFormula(p); };
      } else if (line.name == "ScreenMnu") {
        item.Click = [&p](ui::MenuItem&) { OnScreenMnu(p); };
      }
    }
  }
}

void ShowScreenLayoutDialog(Program& p) {
  if (!Registered(p, kScreenDialog)) RegisterScreenLayoutDialog(p);
  ui::Form& dialog = ui::Load(p.os->windows, kScreenDialog);
  PlaceAtDrawingArea(p, dialog);
  words::ShowPopupWindow(p, kPopupScreenDialog);
  ui::Show(p.os->windows, dialog);
  words::LoadFileFormWords(p, 3, 0);
}

void ToggleHelpWindow(Program& p) {
  ui::Ui& u = p.os->windows;
  if (!Registered(p, kHelpWindow)) ui::Register(u, std::string(kHelpWindow), [&p](ui::Form& f) { DesignHelpWindow(p, f); });
  ui::Form& hp = ui::Load(u, kHelpWindow);
  if (hp.visible && hp.windowState == ui::WindowState::Normal) {
    ui::Hide(u, hp);
    words::ShowPopupWindow(p, -kPopupHelpWindow);
    p.command.HelpWindowVisible = false;
    return;
  }
  if (hp.windowState != ui::WindowState::Normal) ui::SetWindowState(u, hp, ui::WindowState::Normal);
  PlaceAtDrawingArea(p, hp);
  words::ShowPopupWindow(p, kPopupHelpWindow);
  ui::Show(u, hp);
  p.command.HelpWindowVisible = true;
  words::LoadFileFormWords(p, 8, 0);
  command::ShowCommandHelp(p);
  if (hp.visible) command::ShowMenuCodeHelp(p, 9999);
}

}  // namespace tamsu::shell
