// cad/command: the command record and the start of a command — family table,
// prompts, pre-selection step and refusal while a busy mode holds.
#include <algorithm>
#include <string>

#include "cad/command/help.h"
#include "cad/command/internal.h"
#include "cad/command/journal.h"
#include "cad/geomutil/extents.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/words.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "platform/ui_model.h"

namespace tamsu::command {

namespace {

// Prefix -> family, tried in this order; the colour is the screen colour of
// the named family, "" keeps FamilyColour as it is.
struct FamilyRow {
  std::string_view prefix, family, colour;
};
constexpr FamilyRow kFamilies[] = {
    {"Pt", "Geo", "Geo"},    {"Ln", "Geo", "Geo"},     {"Cr", "Geo", "Geo"},   {"EsSg", "Geo", "Geo"},
    {"EsCv", "Geo", "Geo"},  {"Pat", "Pat", "Pat"},    {"Sgm", "Pat", "Pat"},  {"Cir", "Pat", "Pat"},
    {"Arc", "Pat", "Pat"},   {"Crv", "Pat", "Pat"},    {"Del", "Pat", "Pat"},  {"Pcs", "Pcs", "Pat"},
    {"EsPcs", "Pcs", "Pat"}, {"Tra", "Pcs", "Pat"},    {"Mod", "Pcs", "Pat"},  {"Mea", "Pcs", "Pat"},
    {"Cut", "Pcs", "Pat"},   {"Fac", "Pcs", "Pat"},    {"Dat", "Pcs", "Pat"},  {"Tan", "Pcs", "Pat"},
    {"Sem", "Pcs", "Pat"},   {"Noc", "Pcs", "Pat"},    {"Sym", "Pcs", "Pat"},  {"Mld", "Pcs", "Pat"},
    {"Pdg", "Pdg", "Pat"},   {"Arr", "Pdg", "Pat"},    {"Dgt", "Pdg", "Pat"},  {"Gda", "Pdg", "Pat"},
    {"Dim", "Dim", "Dim"},   {"Tex", "Tex", "Tex"},    {"Txt", "Tex", "Tex"},  {"Hat", "Hat", "Hat"},
    {"Pol", "", "Pat"},  // family from the curve owner, below
    {"Wks", "Wks", "Pat"},   {"Plt", "Plt", ""},       {"Grd", "Grd", ""},
};

// The screen colour of a family (Screen.Stp).
int32_t ScreenColourOf(Program& p, std::string_view family) {
  const shell::ScreenLayout& L = p.shell.layout;
  if (family == "Geo") return L.GeometryColour;
  if (family == "Dim") return L.DimensionColour;
  if (family == "Tex") return L.TextColour;
  if (family == "Hat") return L.HatchColour;
  return L.PatternColour;
}

const FamilyRow* FindFamily(std::string_view prefix) {
  for (const auto& row : kFamilies)
    if (row.prefix == prefix) return &row;
  return nullptr;
}

void ReleasePatternObject(Program& p) {
  int16_t obj = CurrentObjectOf(p);
  if (obj == 0) return;
  UpdateBounds(p, obj);
  DrawObjectIn(p, obj, int16_t{-1});
  ReleaseObject(p);
  WriteJournalWord(p, "UsPat=0");
}

void ReleaseTextObject(Program& p) {
  int16_t obj = CurrentObjectOf(p);
  if (obj == 0) return;
  UpdateBounds(p, obj);
  DrawTextIn(p, obj, int16_t{-1});
  ReleaseObject(p);
  WriteJournalWord(p, "UsPat=0");
}

// Leaving the hatch or workspace commands: the selection is drawn unselected
// and dropped, and the side journal is no longer theirs.
void ReleaseSelection(Program& p) {
  auto& c = p.command;
  if (WorkspaceSelectionCount(p) != 0) {
    DrawSelection(p, 0);
    WriteJournalWord(p, "No=0");
  }
  c.SideJournalLayer = 0;
}

// The journal words carried out while journal lines are re-issued.
void CarryOutJournalWord(Program& p) {
  const std::string& name = p.command.record.CommandName;
  if (StartsWith(name, "No=0")) RedrawBuffersNow(p);
  if (StartsWith(name, "UsPat=0")) {
    UpdateBounds(p, CurrentObjectOf(p));
    ReleaseObject(p);
    p.drawing.TempPoints.Count = 0;
  }
  if (StartsWith(name, "UsPcs=0")) {
    store::DrawTempPoints(p, 0);
    ReleaseObject(p);
  }
}

// Releases what the previous command's family held (BeginCommand step 10).
void ReleasePreviousFamily(Program& p) {
  auto& c = p.command;
  auto& r = c.record;
  const std::string &fam = r.CommandFamily, &pre = r.CommandPrefix;
  if (r.PreviousFamily == "Pat" && fam != "Pat") ReleasePatternObject(p);
  if (r.PreviousFamily == "Pcs" && fam != "Pcs") UnselectCurrentPiece(p);
  if (r.PreviousFamily == "Tex" && fam != "Tex") ReleaseTextObject(p);
  if (r.PreviousPrefix == "Hat" && pre != "Hat") ReleaseSelection(p);
  if (r.PreviousPrefix == "Wks" && pre != "Wks") ReleaseSelection(p);
  if (pre == "Pat") ReleasePatternObject(p);
  if (pre == "Pcs" || pre == "EsPcs") UnselectCurrentPiece(p);
  if (pre == "Tex") ReleaseTextObject(p);
  bool sideJournalUser = pre == "Hat" || pre == "Wks" || r.CommandName == "Pcs_CtrlPt" ||
                         r.CommandName == "EsPcs_SelCtrlPt";
  if (sideJournalUser && c.SideJournalLayer == 0) store::ReopenSideJournal(p);
  if (r.PreviousPrefix == "Mld" && pre != "Mld" && WorkspaceSelectionCount(p) != 0)
    WriteJournalWord(p, "No=0");
}

}  // namespace

std::string_view FamilyOfPrefix(std::string_view prefix, std::string_view curveOwner) {
  const FamilyRow* row = FindFamily(prefix);
  if (!row) return "";
  if (row->prefix == "Pol") return StartsWith(curveOwner, "Crv") ? "Pat" : "Pcs";
  return row->family;
}

void StartCommand(Program& p) {
  auto& c = p.command;
  auto& r = c.record;
  if (c.HelpWindowVisible && r.CommandName != kClipExampleCommand) {  // in help mode a command is explained, not run
    ShowCommandHelp(p);
    return;
  }
  if (c.FontDialogOpen) return;
  if (c.BusyMode != kBusyNone) {
    RefuseCommandInMode(p);
    return;
  }
  if (r.StepCount <= 0 || r.StepCount > kMaxSteps) return;
  if (r.PreselectKind != 0) PushSelectionStep(p);
  r.CurrentStep = 1;
  // Runs while prefix, verb and family still hold the previous command's.
  if (r.StepOps[0] != 0) RunStepOperation(p);
  FocusInputForStep(p, 1);
  BeginCommand(p);
}

void BeginCommand(Program& p) {
  auto& c = p.command;
  auto& r = c.record;
  r.CommandDone = 0;
  const bool reissued = c.ReplayState[1] != 0;
  if (!reissued) {
    if (c.HelpWindowVisible && r.CommandName != kClipExampleCommand) {
      ShowCommandHelp(p);
      return;
    }
    if (c.FontDialogOpen) return;
    if (c.BusyMode != kBusyNone) {
      RefuseCommandInMode(p);
      return;
    }
    if (r.PreselectKind >= 1 && r.PreselectKind <= 99) PushSelectionStep(p);
  }
  const size_t underscore = r.CommandName.find('_');
  if (reissued && underscore == std::string::npos) {
    CarryOutJournalWord(p);
    return;
  }
  r.RecordFromStep = 0;
  r.PreviousFamily = std::move(r.CommandFamily);
  r.PreviousPrefix = std::move(r.CommandPrefix);
  r.PreviousVerb = std::move(r.CommandVerb);
  r.CommandFamily.clear();
  r.CommandPrefix.clear();
  r.CommandVerb.clear();
  // A "_" as first or second character, or none, gives no prefix and no family.
  if (underscore != std::string::npos && underscore >= 2) {
    r.CommandPrefix = r.CommandName.substr(0, underscore);
    r.CommandVerb = r.CommandName.substr(underscore + 1);
  }
  if (const FamilyRow* row = FindFamily(r.CommandPrefix)) {
    r.CommandFamily = std::string(FamilyOfPrefix(r.CommandPrefix, p.drafting.PendingCurveCommand));
    if (!row->colour.empty()) r.FamilyColour = ScreenColourOf(p, row->colour);
  }
  if (reissued) return;  // replayed commands get their family and nothing more
  if (r.StepCount != 0) r.CurrentStep = 1;
  ShowStepPrompts(p);

  const bool arrDigiShown = FormShown(p, kArrDigiForm);
  if (r.CommandFamily != "Pdg" && arrDigiShown) {
    UnloadForm(p, kArrDigiForm);
    store::RedrawAll(p);
  }
  if (r.CommandFamily == "Pdg" && !FormShown(p, kArrDigiForm)) ShowForm(p, kArrDigiForm);
  ReleasePreviousFamily(p);
}

namespace {

constexpr int16_t kWordAskedAfterStep = 378;  // main-window words: a prompt an earlier answer gives

// A step whose prompt comes with the answer to an earlier step (the one that
// rewrites the steps after it, else the step before) says which, until then.
std::string PromptOrWait(Program& p, int step, std::string& waitWord) {
  const auto& r = p.command.record;
  const std::string& prompt = r.StepPrompts[static_cast<size_t>(step - 1)];
  if (!prompt.empty() || step == 1) return prompt;
  int decides = step - 1;
  for (int k = step - 1; k >= 1; --k)
    if (RewritesLaterSteps(r.StepPickModes[static_cast<size_t>(k - 1)])) {
      decides = k;
      break;
    }
  if (waitWord.empty()) waitWord = words::ReadOneCaption(p, words::kDomainTamsu, kWordAskedAfterStep);
  std::string text = waitWord;
  if (const size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, std::to_string(decides));
  return text;
}

}  // namespace

void ShowStepPrompts(Program& p) {
  auto& r = p.command.record;
  auto& d = p.command.display;
  std::string waitWord;
  const int n = r.StepCount < 0 ? 0 : std::min<int>(r.StepCount, kMaxSteps);
  const bool stepValid = r.CurrentStep >= 1 && r.CurrentStep <= kMaxSteps;
  if (n > 0) {
    d.StatusPrompt = std::to_string(r.CurrentStep) + "' " + (stepValid ? r.StepPrompts[r.CurrentStep - 1] : "");
  } else {
    if (r.CurrentStep != 0 && stepValid) d.StatusPrompt = r.StepPrompts[r.CurrentStep - 1];
    if (r.ExtraPromptCount != 0) d.StatusPrompt = r.ExtraPrompts[0];
  }
  for (int i = 0; i < kMaxSteps; ++i) {
    d.PromptItemVisible[i] = i < n;
    d.PromptItems[i] = i < n ? std::to_string(i + 1) + "' " + PromptOrWait(p, i + 1, waitWord) : "";
  }
  const int extra = std::min<int>(r.ExtraPromptCount, kExtraPrompts);
  for (int i = n; i < extra; ++i) {
    d.PromptItemVisible[i] = true;
    d.PromptItems[i] = "   " + r.ExtraPrompts[i];
  }
  r.ExtraPromptCount = 0;
  ShowPromptDisplay(p);
}

void ShowPromptDisplay(Program& p) {
  const PromptDisplay& d = p.command.display;
  if (platform::ui::Control* op = geomutil::MainWindowControl(p, "OpMess"); op && !op->panels.empty())
    op->Panel(1).text = d.StatusPrompt;
  platform::ui::Control* bar = geomutil::MainWindowControl(p, "MessToolbar");
  if (!bar || bar->buttons.empty()) return;
  auto& menu = bar->Button(1).menu;
  if (menu.size() < kMaxSteps) menu.resize(kMaxSteps);
  for (size_t i = 0; i < kMaxSteps; ++i) {
    menu[i].text = d.PromptItems[i];
    menu[i].visible = d.PromptItemVisible[i];
  }
}

void HoldCommandSteps(Program& p, int16_t restore) {
  auto& r = p.command.record;
  auto& h = p.command.held;
  auto& in = p.command.input;
  const int n = std::clamp<int>(r.StepCount, 0, kMaxSteps);
  if (restore == 0) {
    h.CommandName = r.CommandName;
    h.StepCount = r.StepCount;
    h.RepeatStep = r.RepeatStep;
    for (int i = 0; i < n; ++i) {
      h.StepOps[i] = std::exchange(r.StepOps[i], 0);
      h.StepKinds[i] = std::exchange(r.StepKinds[i], 0);
      h.StepPickModes[i] = std::exchange(r.StepPickModes[i], "");
      h.StepChecks[i] = std::exchange(r.StepChecks[i], "");
      h.StepPrompts[i] = std::exchange(r.StepPrompts[i], "");
      in.StepOffsetX[i] = in.StepOffsetY[i] = 0;
    }
    r.CurrentStep = 1;
    return;
  }
  for (int i = 0; i < n; ++i) {
    r.StepOps[i] = r.StepKinds[i] = 0;
    r.StepPickModes[i].clear();
    r.StepChecks[i].clear();
    r.StepPrompts[i].clear();
    in.StepOffsetX[i] = in.StepOffsetY[i] = 0;
  }
  r.CommandName = h.CommandName;
  r.StepCount = h.StepCount;
  r.RepeatStep = h.RepeatStep;
  for (int i = 0; i < std::clamp<int>(r.StepCount, 0, kMaxSteps); ++i) {
    r.StepOps[i] = h.StepOps[i];
    r.StepKinds[i] = h.StepKinds[i];
    r.StepPickModes[i] = h.StepPickModes[i];
    r.StepChecks[i] = h.StepChecks[i];
    r.StepPrompts[i] = h.StepPrompts[i];
  }
}

void PushSelectionStep(Program& p) {
  auto& c = p.command;
  auto& r = c.record;
  if (c.AutoSelectPiece != 0) return;  // the pick selects the piece by itself
  if (int16_t obj = CurrentObjectOf(p); obj != 0) {
    const int16_t type = ElemTypeOf(p, obj);
    const int16_t kind = r.PreselectKind;
    if ((kind == 4 && type != 4) || (kind == 6 && type != 6) || (kind == 7 && type != 7))
      ReleaseObject(p);
    if (CurrentObjectOf(p) != 0) return;  // the object already selected is the pre-selection
  }
  struct Selection {
    int16_t kind;
    const char* name;
    int16_t stepKind;
    const char* pickMode;
    void (*words)(Program&, int16_t group, int16_t item);  // the loader of its prompt
    int16_t group, item;
  };
  static constexpr Selection kSelections[] = {
      {4, "Tex_SelTex", kStepElementPair, "12 Sm Sgm Box", words::LoadAnnotationFormWords, 1, 1},
      {6, "Pcs_SelPcs", kStepElementPair, "06 Sm Sgm", words::LoadPieceFormWords, 2, 1},
      {7, "Pdg_SelPdg", kStepDigiPieceSelection, "", words::LoadDigitizeFormWords, 2, 1},
  };
  const Selection* sel = nullptr;
  for (const auto& s : kSelections)
    if (s.kind == r.PreselectKind) sel = &s;
  if (!sel) return;  // no selection command for that kind
  HoldCommandSteps(p, 0);
  r.CommandName = sel->name;
  r.StepKinds[0] = sel->stepKind;
  r.StepPickModes[0] = sel->pickMode;
  sel->words(p, sel->group, sel->item);
  r.StepCount = 1;
  r.PreselectKind += 100;
  r.RepeatStep = 0;
}

void RefuseCommandInMode(Program& p) {
  auto& c = p.command;
  auto& r = c.record;
  switch (c.BusyMode) {
    case kBusyPieceConstruction:
      Message(p, 11);
      if (r.CommandPrefix == "Pcs") OpenToolFormUnlessShown(p, 5000);
      if (r.CommandPrefix == "EsPcs") OpenToolFormUnlessShown(p, 2200);
      break;
    case kBusyCurveCreation:
      Message(p, 12);
      ShowForm(p, kCreateCurveForm);
      break;
    case kBusyDigitizing:
      Message(p, 13);
      break;
    default:
      break;  // the replay shows nothing
  }
  // The refused command's steps go with it: with its count 0 the next
  // ClearCommand stops at once, and a command that writes only some of its
  // entries must not find these.
  for (int i = 0; i < std::clamp<int>(r.StepCount, 0, kMaxSteps); ++i) {
    r.StepOps[i] = r.StepKinds[i] = 0;
    r.StepPickModes[i].clear();
    r.StepChecks[i].clear();
    r.StepPrompts[i].clear();
  }
  r.StepCount = 0;
  r.ExtraPromptCount = 0;
}

void CancelPreselection(Program& p) {
  Message(p, 14);
  p.command.record.PreselectKind = 0;
}

int16_t Message(Program& p, int16_t number, std::string_view text) {
  words::ShowMessage(p, number, text);
  return p.messages.MessageAnswer;
}

void ReleaseObject(Program& p) {
  p.store.CurrentObject = 0;
  p.store.InsertAnchors[1] = 0;
}

void UpdateBounds(Program& p, int16_t object) { geomutil::UpdateObjectBounds(p, object); }

void DrawObjectIn(Program& p, int16_t object, int16_t colour) {
  if (object != 0) store::DrawObjectOfKind(p, object, colour);
}

void DrawTextIn(Program& p, int16_t object, int16_t colour) {
  if (object != 0) store::DrawObjectOfKind(p, object, colour);
}

void RedrawBuffersNow(Program& p) { store::RedrawBuffers(p); }

int32_t WorkBufferCount(Program& p) {
  return p.work.Chain.Count + p.workspace.Selection.SelCount + p.outline.Count + p.work.Aux.Count;
}

void DrawSelection(Program& p, int16_t mode) { store::DrawSelectedElements(p, mode); }

void DrawHighlights(Program& p, int16_t chain, int16_t outline, int16_t aux) {
  int16_t chainColour = 0, outlineColour = 0, auxColour = 0;
  store::DrawHighlightMarkers(p, chain, chainColour, outline, outlineColour, aux, auxColour);
}

bool TempPointAt(Program& p, int16_t position, float& x, float& y) {
  const auto& list = p.drawing.TempPoints;
  if (position < 1 || position > list.Count) return false;
  x = list.X[position];
  y = list.Y[position];
  return true;
}

void DrawPenLine(Program& p, float x1, float y1, float x2, float y2, int16_t pen) {
  store::DrawLine(p, x1, y1, x2, y2, geomutil::PenColour(pen, p.shell.layout.BackgroundColour));
}

}  // namespace tamsu::command
