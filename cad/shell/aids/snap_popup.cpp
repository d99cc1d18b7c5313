// cad/shell/aids: the snap pop-up SnapFrm (input_aids.h): snap modes, a
// cancel-and-grade, two redraws, the end of the command, the piece
// selection and six view commands, each closing the pop-up.
#include <string>

#include "cad/command/command.h"
#include "cad/command/view.h"
#include "cad/grading/grading.h"
#include "cad/program.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/main_window.h"
#include "cad/shell/para_toolbar.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr int16_t kSnapButtons = 18;
constexpr std::string_view kSnapPictures = "C:\\ProTamsu\\DazEdev\\Picture\\SnapZoomList";

// Buttons 1 to 6: the snap choice and the ParaToolbar button it presses.
// Each does what its tip (the ParaToolbar button's own) says: smart snap,
// an end point, all end points, all intersections, a circle centre, the
// automatic dependency. A button that snapped otherwise than its tip let a
// click on a pattern's corner become a bare coordinate or be refused.
struct SnapChoice {
  int16_t choice, paraButton;
};
constexpr SnapChoice kSnapChoices[6] = {{13, 6}, {7, 8}, {12, 9}, {4, 11}, {8, 13}, {9, 15}};
// Buttons 13 to 18: the view codes (18, the whole drawing, as ParaToolbar's 25).
constexpr int16_t kViewCodes[6] = {1, 3, 4, 9, 10, 8};

void ChooseSnap(Program& p, const SnapChoice& s) {
  ui::Control* bar = MainWindow(p).Find("ParaToolbar");
  const int16_t before = SnapModeButton(p.viewScale.SnapMode);
  if (command::SelectSnap(p, s.choice)) words::LoadMainWindowWords(p, 1, 11);
  if (!bar) return;
  // The snap choice releases a dependency button itself; the snap buttons
  // are pressed one at a time.
  if (s.paraButton != 15 && before != 0 && before != s.paraButton) bar->Button(before).value = 0;
  bar->Button(s.paraButton).value = 1;
}

void RedrawAllLayers(Program& p, bool graded) {
  DisplaySwitches& s = p.shell.layout.switches;
  s.ShowAllLayers = 1;
  const int16_t grading = s.ShowGrading;
  if (graded) s.ShowGrading = 1;
  p.shell.ShownGradedSize = 0;
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
  s.ShowGrading = grading;
}

void SelectPiece(Program& p) {
  command::ClearCommand(p);
  auto& r = p.command.record;
  r.CommandName = "Pcs_SelPcs";
  r.StepCount = 1;
  r.StepKinds[0] = command::kStepElementPair;
  r.StepPickModes[0] = "06 Sm Sgm";
  words::LoadPieceFormWords(p, 7, 1);
  r.RepeatStep = 0;
  command::StartCommand(p);
  r.PreselectKind = 0;
}

// "Tan_ChangeID" as the translation palette's IdPt starts it, without its picture.
void RestartOutline(Program& p) {
  command::ClearCommand(p);
  auto& r = p.command.record;
  r.PreselectKind = 6;
  r.CommandName = "Tan_ChangeID";
  r.StepCount = 1;
  r.StepKinds[0] = command::kStepControlPoint;
  r.StepPickModes[0] = "Vtx";
  r.StepChecks[0] = "> 1";
  words::LoadPieceFormWords(p, 7, 2);
  r.RepeatStep = 1;
  command::StartCommand(p);
}

void Act(Program& p, int16_t button) {
  if (button >= 1 && button <= 6) {
    ChooseSnap(p, kSnapChoices[button - 1]);
    return;
  }
  if (button >= 13 && button <= 18) {
    command::RunViewCommand(p, kViewCodes[button - 13]);
    return;
  }
  switch (button) {
    case 7:
      command::CancelCommand(p);
      grading::GradeCurrentLayer(p);
      break;
    case 8: RedrawAllLayers(p, true); break;
    case 9: RedrawAllLayers(p, false); break;
    case 10: command::ClearCommand(p); break;
    case 11: SelectPiece(p); break;
    case 12: RestartOutline(p); break;
    default: break;
  }
}

}  // namespace

void ClickSnapButton(Program& p, int16_t button) {
  if (button < 1 || button > kSnapButtons) return;
  p.shell.PictureListSource = button == 10 ? 4 : 2;
  Act(p, button);
  if (ui::Form* f = p.os ? ui::FindForm(p.os->windows, kSnapPopup) : nullptr) ui::Unload(p.os->windows, *f);
}

void FitSnapPopupToButtons(ui::Form& f) {
  ui::Control* bar = f.Find("SnapZoomToolbar");
  if (!bar || bar->buttons.empty() || !f.ui) return;
  // One row, each button whole, and nothing empty below them.
  float left = 0, width = 0;
  ui::ButtonSpan(*bar, static_cast<int16_t>(bar->buttons.size()), left, width);
  const ui::FrameMetrics m = f.ui->backend.Frame(f);
  const float frameX = static_cast<float>(2 * m.border) * ui::kTwipsPerPixel;
  const float frameY = static_cast<float>(m.caption + 2 * m.border + m.menuBar) * ui::kTwipsPerPixel;
  ui::Move(*f.ui, f, f.left, f.top, left + width + 4 * ui::kTwipsPerPixel + frameX, bar->height + frameY);
}

void DesignSnapPopup(Program& p, ui::Form& f) {
  f.caption = "Snap / Redraw / Zoom";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.startUp = ui::StartUp::Manual;
  ui::Control& bar = f.Add(ui::Kind::Toolbar, "SnapZoomToolbar");
  for (int16_t k = 1; k <= kSnapButtons; ++k) {
    // The picture files are numbered in two digits, as every image list's.
    bar.imageList.push_back(std::string(kSnapPictures) + (k < 10 ? "0" : "") + std::to_string(k) + ".png");
    ui::ToolButton b;
    b.image = k;
    bar.buttons.push_back(b);
  }
  ui::SetAlign(f, bar, ui::Align::Top);
  bar.height = bar.buttonHeight + 4 * ui::kTwipsPerPixel;
  FitSnapPopupToButtons(f);
  bar.on.ButtonClick = [&p](ui::Control&, int16_t button) { ClickSnapButton(p, button); };
  // Escape closes the pop-up and leaves the command waiting, as a click
  // outside would; the next Escape, in the drawing, ends the command.
  bar.on.KeyDown = [&p](ui::Control&, ui::KeyEvent& e) {
    if (e.keyCode != ui::vk::kEscape) return;
    e.keyCode = 0;
    if (ui::Form* popup = p.os ? ui::FindForm(p.os->windows, kSnapPopup) : nullptr) ui::Unload(p.os->windows, *popup);
    if (ui::Control* cad = MainWindow(p).Find("CadPict")) ui::SetFocus(p.os->windows, *cad);
  };
  f.on.Load = [&p](ui::Form&) { words::LoadMainWindowWords(p, 1, 1); };
}

}  // namespace tamsu::shell
