// marker/command: the command engine (engine.h).
#include "marker/command/engine.h"

#include <cmath>
#include <string>
#include <utility>

#include "marker/command/typed_values.h"
#include "marker/program.h"
#include "marker/placement/placement.h"
#include "marker/shell/panels.h"
#include "marker/shell/stock_panel.h"
#include "marker/view/draw.h"
#include "marker/view/piece_drawing.h"
#include "marker/view/redraw.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::command {

namespace ui = platform::ui;

namespace {

constexpr int16_t kPlotRotateCode = -93, kPlotLineTypeCode = -94;
constexpr int16_t kPaperFrameCode = 74;  // "SetPlotFrame": the paper follows the cursor
constexpr int16_t kNcDragCode = 61;      // "MovePcs": the NC piece follows the cursor
constexpr int16_t kPrintPageCode = 76;   // "PracPaperPrint": the printer's page follows the cursor

ui::Form* Main(Program& p) { return p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr; }

bool Running(const MarkerStepTable& s) { return s.StepCount >= 1 && s.CurrentStep >= 1 && s.CurrentStep <= s.StepCount; }

void SetOpMess(Program& p, const std::string& text) {
  if (ui::Form* f = Main(p))
    if (ui::Control* op = f->Find("OpMess"); op && !op->panels.empty()) op->Panel(1).text = text;
}

std::string OpMess(Program& p) {
  if (ui::Form* f = Main(p))
    if (ui::Control* op = f->Find("OpMess"); op && !op->panels.empty()) return op->Panel(1).text;
  return {};
}

// Typed steps take the keyboard box's focus.
void FocusForStep(Program& p) {
  if (StepWaitsForTyping(p)) FocusKbd(p);
}

// The step prompts in the menu of PssToolbar's first button.
void ListStepPrompts(Program& p) {
  ui::Form* f = Main(p);
  ui::Control* bar = f ? f->Find("PssToolbar") : nullptr;
  if (!bar || bar->buttons.empty()) return;
  const MarkerStepTable& s = p.steps;
  auto& menu = bar->Button(1).menu;
  menu.clear();
  for (int16_t k = 1; k <= s.StepCount && k <= kMaxMarkerSteps; ++k)
    menu.push_back({std::to_string(k) + "' " + s.Prompt[static_cast<size_t>(k)]});
}

bool PaletteShown(Program& p) {
  ui::Form* f = Main(p);
  const ui::Control* rt = f ? f->Find("RtMr") : nullptr;
  return rt && rt->visible && p.canvases.RtMr;
}

void EraseFeedback(Program& p) {
  MarkerStepTable& s = p.steps;
  if (s.StepFeedbackShown == 0) return;
  DrawMarkerStepFeedback(p, s.FeedbackX, s.FeedbackY);
  s.StepFeedbackShown = 0;
}

void ClearSteps(MarkerStepTable& s) {
  s.MarkerCommandKeyword.clear();
  s.StepCount = 0;
  s.CurrentStep = 1;
  s.RepeatStep = 0;
  s.Kind.fill(0);
  s.Code.fill(0);
  s.Value.fill(0);
  for (size_t k = 0; k < s.Prompt.size(); ++k) s.Mode[k].clear(), s.Check[k].clear(), s.Prompt[k].clear(), s.Text[k].clear();
  s.TypedCount = 0;
  s.TypedList.fill(0);
  s.StepVertices.fill(0);
  s.StepNotches.fill(0);
  s.CarryShiftPending = 0;
  s.ReplaceBeds = 0;
  s.StartedByNcWindow = 0;
  s.MarkerViewState = 0;
  s.ViewPanFlag = 0;
}

const MarkerKeywordRow* FindKeyword(const Program& p, std::string_view keyword) {
  for (const MarkerKeywordRow& r : p.commandTables.keywords)
    if (r.keyword == keyword) return &r;
  return nullptr;
}

}  // namespace

bool StepWaitsForTyping(const Program& p) {
  const MarkerStepTable& s = p.steps;
  if (!Running(s)) return false;
  const int16_t kind = s.Kind[static_cast<size_t>(s.CurrentStep)];
  return kind >= kStepValue && kind <= kStepAnswer;
}

void ShowMarkerPrompt(Program& p) {
  const MarkerStepTable& s = p.steps;
  if (!Running(s)) return;
  SetOpMess(p, std::to_string(s.CurrentStep) + "' " + s.Prompt[static_cast<size_t>(s.CurrentStep)]);
  ListStepPrompts(p);
}

void StartMarkerStep(Program& p) {
  MarkerStepTable& s = p.steps;
  if (s.StepCount > kMaxMarkerSteps) s.StepCount = kMaxMarkerSteps;
  if (s.StepCount < 1) return;
  s.CurrentStep = 1;
  ShowMarkerPrompt(p);
  PrepareMarkerStep(p);
  FocusForStep(p);
}

void AdvanceMarkerStep(Program& p) {
  MarkerStepTable& s = p.steps;
  if (!Running(s)) return;
  EraseFeedback(p);
  if (s.CurrentStep < s.StepCount) {
    ++s.CurrentStep;
  } else {
    // What the command reports in the message field (a plot written, and
    // where) outlasts its end, which clears the field of its prompt.
    const std::string prompt = OpMess(p);
    ExecuteMarkerCommand(p);
    const std::string report = OpMess(p);
    // The command may have ended itself (a refusal, a command of one go).
    if (s.StepCount < 1) return;
    if (s.RepeatStep < 1 || s.RepeatStep > s.StepCount) {
      EndMarkerCommand(p);
      if (report != prompt && !report.empty() && OpMess(p).empty()) SetOpMess(p, report);
      return;
    }
    s.CurrentStep = s.RepeatStep;
  }
  ShowMarkerPrompt(p);
  PrepareMarkerStep(p);
  FocusForStep(p);
}

void EndMarkerCommand(Program& p) {
  MarkerStepTable& s = p.steps;
  EraseFeedback(p);
  files::MarkerPieceSet& m = p.pieces;
  const int16_t piece = m.CurrentMarkerPiece;
  if (s.CarryState != 0 && piece >= 1 && piece <= m.MarkerPieceCount) {
    // The carried piece never left its place: it is drawn again there as
    // it was taken, a turn or mirror given while carried taken back; one
    // taken from stock goes back to it. Either way nothing stays current,
    // so that a key after this acts on the piece under the pointer.
    const bool lifted = s.CarryState == 1;
    s.CarryState = 0;
    const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(piece)];
    const bool fromStock = lifted && mp.PosX == 0 && mp.PosY == 0;
    placement::DropUndoStep(p);
    if (fromStock) {
      placement::DeleteCopiedPiece(p);
      shell::UpdateStockCountLabels(p);
    } else if (lifted) {
      view::DrawMarkerPiece(p, piece, 1);
    }
    m.CurrentMarkerPiece = 0;
  }
  s.CarryState = 0;
  s.FeedbackColour = 0xFF40FF;
  if (p.work.Count > 0) {
    view::DrawWorkPolyline(p, 0);
    p.work.Count = 0;
  }
  for (int16_t k = 1; k <= s.StepCount && k <= kMaxMarkerSteps; ++k) {
    const int16_t code = s.Code[static_cast<size_t>(k)];
    if (code == kPlotRotateCode) words::LoadMarkerFileWords(p, 4, 20);
    if (code == kPlotLineTypeCode) words::LoadMarkerFileWords(p, 4, 22);
  }
  ClearSteps(s);
  SetOpMess(p, "");
  ListStepPrompts(p);
  if (p.shell.FormLoadingFlag == 0) {
    view::ClearMarkerViews(p);
    view::RedrawMarker(p);
  }
  RefreshMarkerPrompt(p);
}

void CancelMarkerCommand(Program& p) {
  const MarkerStepTable& s = p.steps;
  if (s.StepCount >= 1 || !s.MarkerCommandKeyword.empty() || s.MarkerViewState != 0 || s.CarryState != 0)
    EndMarkerCommand(p);
}

void RefreshMarkerPrompt(Program& p) {
  MarkerStepTable& s = p.steps;
  if (s.StepCount >= 1) {
    s.CurrentStep = 1;
    ShowMarkerPrompt(p);
    return;
  }
  if (s.PanelActionFlag == 0) return;
  s.PanelActionFlag = 0;
  if (s.PanelPinned == 1) return;
  int16_t none = 0;
  shell::ShowSidePanel(p, none);
}

void PrepareMarkerStep(Program& p) {
  MarkerStepTable& s = p.steps;
  EraseFeedback(p);
  if (!Running(s)) return;
  const int16_t code = s.Code[static_cast<size_t>(s.CurrentStep)];
  // 0 asks for nothing; -1 marks a piece already picked for the command;
  // the plot window's codes act only when the command ends; the paper
  // frame's code only draws its rubber band.
  if (code == 0 || code == -1 || code == kPlotRotateCode || code == kPlotLineTypeCode || code == kPaperFrameCode) return;
  for (const MarkerStepCodeRow& r : p.commandTables.stepCodes) {
    if (r.code != code) continue;
    if (r.run) r.run(p, code);
    else words::RefuseNotBuilt(p, r.owner);
    return;
  }
  words::RefuseNotBuilt(p, "step code " + std::to_string(code));
}

void DrawMarkerStepFeedback(Program& p, float x, float y) {
  MarkerStepTable& s = p.steps;
  platform::Canvas* fabric = p.canvases.FabricPict;
  platform::Canvas* over = p.canvases.oView;
  // Where: 1 the fabric view, 2 the overview; a first drawing goes to the
  // fabric view.
  const int16_t where = s.StepFeedbackShown != 0 ? s.StepFeedbackShown : int16_t{1};
  platform::Canvas* target = where == 2 ? over : fabric;
  const bool erasing = s.StepFeedbackShown != 0 && s.FeedbackX == x && s.FeedbackY == y;
  if (target) {
    view::MarkerView& v = p.view;
    const int16_t pass = v.PlotPassState, echo = v.OverviewPass;
    const view::MarkerWindow window = v.MarkerViewWindow;
    const float upp = v.MarkerUnitsPerPixel;
    if (where == 2) {
      v.MarkerViewWindow = v.OverviewWindow;
      v.MarkerUnitsPerPixel = v.FabricUnitsPerPixel;
      v.OverviewPass = 1;
    }
    v.PlotPassState = -1;
    const int16_t mode = target->DrawMode;
    target->DrawMode = platform::kDrawModeXor;
    const int32_t colour = s.FeedbackColour;
    const files::MarkerPieceSet& m = p.pieces;
    const int16_t piece = m.CurrentMarkerPiece;
    if (s.CarryState == 1 && piece >= 1 && piece <= m.MarkerPieceCount) {
      const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(piece)];
      const float dx = x - mp.PosX, dy = y - mp.PosY;
      const placement::PieceOutlineBuffer& b = p.outline;
      // The palette over the fabric view shows the part of the outline under it.
      const bool palette = where == 1 && PaletteShown(p);
      const int16_t paletteMode = palette ? p.canvases.RtMr->DrawMode : int16_t{0};
      if (palette) p.canvases.RtMr->DrawMode = platform::kDrawModeXor;
      for (int32_t k = 1; k < b.Count; ++k) {
        const size_t a = static_cast<size_t>(k), n = a + 1;
        view::MkDrawLine(p, b.X[a] + dx, b.Y[a] + dy, b.X[n] + dx, b.Y[n] + dy, colour);
        if (palette) view::MkDrawFeedbackLine(p, b.X[a] + dx, b.Y[a] + dy, b.X[n] + dx, b.Y[n] + dy, colour);
      }
      if (palette) p.canvases.RtMr->DrawMode = paletteMode;
    } else if (s.CarryState == 2) {
      view::MkDrawLine(p, s.SlideAnchorX, s.SlideAnchorY, x, y, colour);
    } else if (Running(s) && s.Code[static_cast<size_t>(s.CurrentStep)] == kNcDragCode) {
      // The NC piece's outline about its centre, which follows the cursor.
      const placement::PieceOutlineBuffer& b = p.outline;
      for (int32_t k = 1; k < b.Count; ++k) {
        const size_t a = static_cast<size_t>(k), n = a + 1;
        view::MkDrawLine(p, b.X[a] + x, b.Y[a] + y, b.X[n] + x, b.Y[n] + y, colour);
      }
    } else if (Running(s) && s.Code[static_cast<size_t>(s.CurrentStep)] == kPaperFrameCode) {
      // The plot paper centred on the cursor, turned with the paper.
      const auto& set = p.shell.settings;
      float hw = std::fabs(set.PlotPaperLength) / 2, hh = std::fabs(set.PlotPaperWidth) / 2;
      if (set.PlotPaperRotation != 0) std::swap(hw, hh);
      view::MkDrawLine(p, x - hw, y - hh, x + hw, y - hh, colour);
      view::MkDrawLine(p, x + hw, y - hh, x + hw, y + hh, colour);
      view::MkDrawLine(p, x + hw, y + hh, x - hw, y + hh, colour);
      view::MkDrawLine(p, x - hw, y + hh, x - hw, y - hh, colour);
    } else if (Running(s) && s.Code[static_cast<size_t>(s.CurrentStep)] == kPrintPageCode && p.os) {
      // The printer's page, in the marker units the print window set, centred on the cursor.
      const float hw = static_cast<float>(std::fabs(p.os->printer.ScaleWidth)) / 2;
      const float hh = static_cast<float>(std::fabs(p.os->printer.ScaleHeight)) / 2;
      view::MkDrawLine(p, x - hw, y - hh, x + hw, y - hh, colour);
      view::MkDrawLine(p, x + hw, y - hh, x + hw, y + hh, colour);
      view::MkDrawLine(p, x + hw, y + hh, x - hw, y + hh, colour);
      view::MkDrawLine(p, x - hw, y + hh, x - hw, y - hh, colour);
    }
    target->DrawMode = mode;
    v.PlotPassState = pass;
    v.OverviewPass = echo;
    v.MarkerViewWindow = window;
    v.MarkerUnitsPerPixel = upp;
  }
  if (erasing) {
    s.StepFeedbackShown = 0;
  } else {
    s.StepFeedbackShown = where;
    s.FeedbackX = x, s.FeedbackY = y;
  }
}

void ExecuteMarkerCommand(Program& p) {
  const std::string keyword = p.steps.MarkerCommandKeyword;
  if (keyword.empty()) return;
  if (keyword.rfind("Auto_", 0) == 0) {
    if (p.commandTables.autoLay) p.commandTables.autoLay(p);
    else words::RefuseNotBuilt(p, p.commandTables.autoLayOwner);
    return;
  }
  const MarkerKeywordRow* row = FindKeyword(p, keyword);
  if (!row) {
    words::RefuseNotBuilt(p, keyword);
    return;
  }
  if (row->run) row->run(p);
  else words::RefuseNotBuilt(p, row->owner);
}

void SetMarkerKeyword(Program& p, std::string_view keyword, MarkerCommandRoutine run) {
  for (MarkerKeywordRow& r : p.commandTables.keywords)
    if (r.keyword == keyword) {
      r.run = run;
      return;
    }
  p.commandTables.keywords.push_back({std::string(keyword), run, {}});
}

void SetMarkerStepCode(Program& p, int16_t code, MarkerStepRoutine run) {
  for (MarkerStepCodeRow& r : p.commandTables.stepCodes)
    if (r.code == code) {
      r.run = run;
      return;
    }
  p.commandTables.stepCodes.push_back({code, run, {}});
}

}  // namespace marker::command
