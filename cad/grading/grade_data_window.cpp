// cad/grading: the grade-data window (grade_data_window.h).
#include "cad/grading/grade_data_window.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "cad/command/command.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/popups.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::grading {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kWindow = "ModGrdData";
constexpr int16_t kPopupGradeData = 8;

// A cell as a number: empty (or blanks) is 0; a text that is not wholly a
// number is refused.
std::optional<float> CellValue(const std::string& text) {
  size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
  if (a == std::string::npos) return 0.0f;
  const std::string t = text.substr(a, b - a + 1);
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size()) return std::nullopt;
  return static_cast<float>(v);
}

// "OK": the deltas of every size from the grid, then the command that
// applies them; a cell that is no number applies nothing.
void ApplyGridDeltas(Program& p, ui::Form& f) {
  const ui::Grid& g = f.Get("Grid1").grid;
  auto& d = p.digitizer;
  const bool eighths = p.settings.InchEighthsOption != 0;
  bool valid = true;
  for (int16_t s = 1; s <= p.sizeTable.SizeCount && valid; ++s) {
    if (s >= g.rows || g.cols < 3) break;
    const auto x = CellValue(g.TextMatrix(s, 1)), y = CellValue(g.TextMatrix(s, 2));
    if (!x || !y) {
      valid = false;
      break;
    }
    d.GradeDeltaX[static_cast<size_t>(s)] = eighths ? geomutil::FromEighthsNotation(*x) : *x;
    d.GradeDeltaY[static_cast<size_t>(s)] = eighths ? geomutil::FromEighthsNotation(*y) : *y;
  }
  if (valid) {
    command::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = "Gda_ActModGrdDa";
    r.StepCount = 0;
    command::BeginCommand(p);
    command::ExecuteCommand(p);
  }
  ui::Unload(p.os->windows, f);
}

// A press in the grid of the edit view: the typed values go into its cells.
void StartCellEntry(Program& p) {
  command::ClearCommand(p);
  auto& r = p.command.record;
  r.CommandName = "Gda_ChnGrdDa";
  r.StepCount = 1;
  r.StepKinds[0] = command::kStepString;
  r.StepPrompts[0] = "Value of the cell";
  words::LoadDigitizeFormWords(p, 4, 2);
  r.RepeatStep = 1;
  command::StartCommand(p);
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Modify Grading Data";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.Add(ui::Kind::Grid, "Grid1");
  f.Add(ui::Kind::CommandButton, "OkProperty").caption = "OK";
  f.Add(ui::Kind::CommandButton, "CancelProperty").caption = "Cancel";
  f.Add(ui::Kind::Label, "Label1").caption = "Pcs No.=";
  f.Add(ui::Kind::Label, "PcsNoLab");
  f.Add(ui::Kind::Label, "Label2").caption = "Pt No.=";
  f.Add(ui::Kind::Label, "PtNoLab");
  f.Add(ui::Kind::Label, "Label3");
  f.Add(ui::Kind::Label, "nbLab").caption = "n.b.";
  // The piece and point on a line above the grid, the note and the buttons
  // under it (the filling sets the tops by the grid's rows).
  const struct {
    const char* name;
    float left, top, width, height;
  } kPlaces[] = {
      {"Label1", 60, 30, 780, 255},        {"PcsNoLab", 840, 30, 600, 255},  {"Label2", 1500, 30, 720, 255},
      {"PtNoLab", 2220, 30, 600, 255},     {"Grid1", 0, 285, 2880, 1500},    {"Label3", 60, 1830, 1200, 255},
      {"nbLab", 1320, 1830, 1500, 255},    {"OkProperty", 60, 2130, 1200, 330},
      {"CancelProperty", 1320, 2130, 1200, 330},
  };
  for (const auto& at : kPlaces) {
    ui::Control& c = f.Get(at.name);
    c.left = at.left, c.top = at.top, c.width = at.width, c.height = at.height;
  }
  f.width = 2940, f.height = 2880;
  f.Get("OkProperty").on.Click = [&p, &f](ui::Control&) { ApplyGridDeltas(p, f); };
  f.Get("Grid1").on.MouseDown = [&p, &f](ui::Control&, ui::MouseEvent&) {
    if (f.Get("OkProperty").visible) StartCellEntry(p);
  };
  f.Get("CancelProperty").on.Click = [&p, &f](ui::Control&) {
    ui::Ui& u = p.os->windows;
    ui::Unload(u, f);
    if (ui::Form* calc = ui::FindForm(u, "Calculator"); calc && calc->visible) ui::Unload(u, *calc);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) { words::ShowPopupWindow(p, -kPopupGradeData); };
}

}  // namespace

void RegisterGradeDataWindow(Program& p) {
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  if (u.designs.contains(kWindow)) return;
  ui::Register(u, std::string(kWindow), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace tamsu::grading
