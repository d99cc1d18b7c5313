// cad/drafting: the pattern family (patterns.h).
#include "cad/drafting/patterns.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/drafting/annotation_forms.h"
#include "cad/drafting/deletes.h"
#include "cad/drafting/executor_frame.h"
#include "cad/drafting/hatches.h"
#include "cad/drafting/pattern_chain.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/lookups.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::drafting {

namespace {

constexpr int16_t kHighlightColour = 5;
constexpr int kDivideListLimit = 510;  // entries Pat_DivPat lists at most

bool IsRunType(int16_t t) { return t == store::ElemOutlineVertex || t == store::ElemCurveVertex; }
bool IsPattern(const Program& p, int16_t h) { return h != 0 && p.store.ElemType[h] == store::KindPattern; }
bool Journaled(const Program& p) { return p.command.MacroLayer > 6 && !Replaying(p); }

void AppendLayerLines(Program& p, const std::vector<std::string>& lines) {
  if (!Journaled(p) || lines.empty()) return;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, lines);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

// One -83 record per selection entry: owner number, vertex number.
void JournalSelectionParts(Program& p) {
  const store::ElementStore& s = p.store;
  const workspace::WorkspaceSelection& w = p.workspace.Selection;
  std::vector<std::string> lines;
  for (int i = 1; i <= w.SelCount; ++i)
    lines.push_back(store::JournalLine().Int(-83).Int(s.ElemNumber[w.SelOwner[i]]).Int(s.ElemNumber[w.SelNode[i]]).text());
  AppendLayerLines(p, lines);
}

// Colour and line style of new vertices from element e's own.
void TakeAttr(Program& p, int16_t e) {
  p.command.record.FamilyColour = p.store.ElemAttr[e] / 10;
  p.shell.layout.LineType = static_cast<int16_t>(p.store.ElemAttr[e] % 10);
}

void Copy(Program& p, int16_t e, float value) {
  const store::ElementStore& s = p.store;
  MakeVertex(p, s.ElemType[e], s.ElemX[e], s.ElemY[e], value, 0);
}

// The parts the selection lists, copied into the CurrentObject in list
// order: a stretch part (two entries, its first and last vertex), an arc
// (its vertex; the angle element goes with it) or any other element.
// `ownAttr`: every element walked takes its own colour and style, else a
// stretch part takes those of its first vertex.
void CopySelectedParts(Program& p, bool ownAttr) {
  const store::ElementStore& s = p.store;
  const workspace::WorkspaceSelection& w = p.workspace.Selection;
  for (int i = 1; i <= w.SelCount; ++i) {
    const int16_t e = w.SelNode[i], owner = w.SelOwner[i];
    if (e == 0 || owner == 0 || s.ElemType[owner] == 0 || s.ElemType[e] == 0) continue;
    const int16_t t = s.ElemType[e];
    const int16_t end = store::ObjectEnd(s, owner);
    TakeAttr(p, e);
    if (IsRunType(t) && i < w.SelCount) {
      const int16_t f = w.SelNode[++i];
      Copy(p, e, 0);
      for (int16_t x = e, guard = 0; x != f && x != end && guard < store::kElemHi; ++guard) {
        x = s.ElemNext[x];
        if (ownAttr) TakeAttr(p, x);
        Copy(p, x, s.ElemValue[x]);
      }
    } else if (t == store::ElemArcVertex && e != end) {
      Copy(p, e, s.ElemValue[e]);
      const int16_t angles = s.ElemNext[e];
      if (ownAttr) TakeAttr(p, angles);
      Copy(p, angles, s.ElemValue[angles]);
    } else {
      Copy(p, e, s.ElemValue[e]);
    }
  }
}

// The selection's parts moved into a new pattern; no pattern current after.
void MoveSelectedParts(Program& p, bool ownAttr) {
  store::ElementStore& s = p.store;
  const int16_t lineType = p.shell.layout.LineType;
  const int16_t anchor = s.InsertAnchors[1];
  s.InsertAnchors[1] = 0;
  const workspace::WorkspaceSelection& w = p.workspace.Selection;
  for (int i = 1; i <= w.SelCount; ++i) ForgetDeletedElement(p, w.SelOwner[i]);
  store::BeginObject(p, store::KindPattern);
  const int16_t h = s.CurrentObject;
  if (h != 0) {
    CopySelectedParts(p, ownAttr);
    if (s.ElemType[h] == store::KindPattern && store::ObjectEnd(s, h) != store::ServiceElement(s, h, 4)) {
      geomutil::UpdateObjectBounds(p, h);
      store::DrawObject(p, h, -1);
    }
  }
  s.CurrentObject = 0;
  store::DeleteMarkedObjects(p);
  s.CurrentObject = 0;
  s.InsertAnchors[1] = anchor;
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  p.shell.layout.LineType = lineType;
}

// ---- The verbs -------------------------------------------------------------------

// The pattern that owns the element picked at step 1 becomes current and is
// shown highlighted.
bool SelectPattern(Program& p, FinalElement& f) {
  f.pending = false;
  const int16_t h = p.command.input.StepPickObject[0];
  if (!IsPattern(p, h)) return false;
  p.store.CurrentObject = h;
  store::DrawObject(p, h, kHighlightColour);
  return true;
}

// The elements of the pattern of step 1 copied behind those of the current
// pattern (step 2), each with its own colour and style; the first deleted.
bool MergePatterns(Program& p, FinalElement& f) {
  f.pending = false;
  store::ElementStore& s = p.store;
  const int16_t a = p.command.input.StepPickObject[0], b = s.CurrentObject;
  if (!IsPattern(p, a) || !IsPattern(p, b) || a == b) return false;
  store::DrawObject(p, a, 0);
  p.command.record.StepChecks[0].clear();
  const int16_t lineType = p.shell.layout.LineType;
  const int16_t anchor = s.InsertAnchors[1];
  s.InsertAnchors[1] = 0;
  const int16_t end = store::ObjectEnd(s, a);
  if (end != store::ServiceElement(s, a, 4)) {
    for (int16_t e = s.ElemNext[store::ServiceElement(s, a, 4)], guard = 0; guard < store::kElemHi;
         e = s.ElemNext[e], ++guard) {
      TakeAttr(p, e);
      Copy(p, e, s.ElemValue[e]);
      if (e == end) break;
    }
  }
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  p.shell.layout.LineType = lineType;
  s.InsertAnchors[1] = anchor;
  geomutil::UpdateObjectBounds(p, b);
  store::DrawObject(p, b, -1);
  ForgetDeletedElement(p, a);
  store::DeleteObject(p, a);
  s.CurrentObject = b;  // the pattern merged into stays the one the pattern lines add to
  return true;
}

bool IsYes(const std::string& text) { return text.size() == 1 && std::toupper(static_cast<unsigned char>(text[0])) == 'Y'; }

// The parts the frame selected (live by the entry operation of step 3, in
// a replay from the -83 records before the command) into a new pattern.
bool FrameMerge(Program& p, FinalElement& f) {
  f.pending = false;
  if (!IsYes(p.command.input.StepText[2])) {
    // Declined: what the frame selected is let go, so that it never joins
    // the parts of a later frame.
    if (!Replaying(p)) store::DrawSelectedElements(p, 0);
    return false;
  }
  if (p.workspace.Selection.SelCount == 0) return false;
  JournalSelectionParts(p);
  store::DrawSelectedElements(p, -1);
  MoveSelectedParts(p, false);
  return true;
}

struct Frame {
  float xmin, xmax, ymin, ymax;
  bool Inside(float x, float y) const { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; }
};

// The parts of the CurrentObject inside the frame of steps 2 and 3.
void ListPartsInFrame(Program& p, const Frame& fr) {
  const store::ElementStore& s = p.store;
  workspace::WorkspaceSelection& w = p.workspace.Selection;
  const int16_t h = s.CurrentObject;
  w.SelCount = 0;
  const auto append = [&](int16_t node) {
    ++w.SelCount;
    w.SelNode[w.SelCount] = node;
    w.SelOwner[w.SelCount] = h;
    w.SelTag[w.SelCount] = 0;
    w.SelAux[w.SelCount] = 0.0;
  };
  const int16_t end = store::ObjectEnd(s, h);
  if (end == store::ServiceElement(s, h, 4)) return;
  int16_t first = 0, last = 0, lastType = 0;
  bool owned = false;  // the list's last part is the run being collected
  for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)], guard = 0; guard < store::kElemHi;
       e = s.ElemNext[e], ++guard) {
    const int16_t t = s.ElemType[e];
    if (IsRunType(t)) {
      if (!fr.Inside(s.ElemX[e], s.ElemY[e])) {
        first = last = 0;
        owned = false;
      } else {
        if (s.ElemValue[e] == 0 || t != lastType) {
          first = last = 0;
          owned = false;
        }
        lastType = t;
        if (first == 0) {
          first = e;
        } else if (last != 0) {
          // A run whose part found no room stays whole in the divided pattern.
          if (owned) w.SelNode[w.SelCount] = e;
          last = e;
        } else {
          last = e;
          if (w.SelCount < kDivideListLimit) {
            append(first);
            append(last);
            owned = true;
          }
        }
      }
    } else {
      first = last = 0;
      owned = false;
      if (t == store::ElemArcVertex && e != end) {
        const int16_t angles = s.ElemNext[e];
        const float r = s.ElemValue[e];
        float x1 = s.ElemX[angles], y1 = s.ElemY[angles], x2 = x1, y2 = y1;
        if (r != 0) {
          const double k = 0.017453292519943278;
          x1 = static_cast<float>(s.ElemX[e] + r * std::cos(s.ElemX[angles] * k));
          y1 = static_cast<float>(s.ElemY[e] + r * std::sin(s.ElemX[angles] * k));
          x2 = static_cast<float>(s.ElemX[e] + r * std::cos(s.ElemY[angles] * k));
          y2 = static_cast<float>(s.ElemY[e] + r * std::sin(s.ElemY[angles] * k));
        } else {
          x1 = x2 = s.ElemX[e];
          y1 = y2 = s.ElemY[e];
        }
        if (fr.Inside(x1, y1) && fr.Inside(x2, y2) && w.SelCount < kDivideListLimit) append(e);
        e = angles;
      } else if (t == store::ElemCircleVertex) {
        const float x = s.ElemX[e], y = s.ElemY[e], r = s.ElemValue[e];
        if (x - r >= fr.xmin && x + r <= fr.xmax && y - r >= fr.ymin && y + r <= fr.ymax &&
            w.SelCount < kDivideListLimit)
          append(e);
      }
    }
    if (e == end) break;
  }
}

// The parts of the current pattern inside the frame moved into a new pattern.
bool DividePattern(Program& p, FinalElement& f) {
  f.pending = false;
  const int16_t h = p.store.CurrentObject;
  if (!IsPattern(p, h)) return false;
  const Point2 a = StepPoint(p, 2), b = StepPoint(p, 3);
  const Frame fr{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
  store::DrawObject(p, h, -1);
  p.command.record.StepChecks[0].clear();
  if (!(Replaying(p) && p.workspace.Selection.SelCount > 0)) {
    ListPartsInFrame(p, fr);
    JournalSelectionParts(p);
  }
  if (p.workspace.Selection.SelCount == 0) return true;
  MoveSelectedParts(p, true);
  return true;
}

bool DeletePattern(Program& p, FinalElement& f) {
  f.pending = false;
  store::ElementStore& s = p.store;
  const int16_t h = p.command.input.StepPickObject[0];
  if (!IsPattern(p, h)) return false;
  const int16_t current = s.CurrentObject;
  store::DrawObject(p, h, 0);
  ForgetDeletedElement(p, h);
  store::DeleteObject(p, h);
  s.CurrentObject = current != h && current != 0 && s.ElemType[current] != 0 ? current : int16_t{0};
  return true;
}

bool ScratchAllPatterns(Program& p, FinalElement& f) {
  f.pending = false;
  p.drafting.DeletedElement = {};
  store::DeleteObjectsOfKind(p, store::KindPattern);
  if (p.store.CurrentObject != 0 && p.store.ElemType[p.store.CurrentObject] != store::KindPiece &&
      p.store.ElemType[p.store.CurrentObject] != store::KindDigitizedPiece)
    p.store.CurrentObject = 0;
  return true;
}

// -26: the hatch parameters with the arc steps, so that a replay cuts arcs
// with the steps the live conversion used.
void JournalArcSteps(Program& p) {
  const settings::Settings& st = p.settings;
  AppendLayerLines(p, {store::JournalLine()
                           .Int(-26)
                           .Single(st.HatchAngle)
                           .Single(st.HatchSpacing)
                           .Single(st.HatchKind)
                           .Int(p.drafting.ArcStepMode)
                           .Int(p.drafting.ArcStepValue)
                           .text()});
}

bool ConvertPicked(Program& p, FinalElement& f) {
  f.pending = false;
  const int16_t h = p.command.input.StepPickObject[0];
  p.drafting.PendingHatchParameters.pending = false;  // the record before this command is not the hatch's
  if (!IsPattern(p, h)) return false;
  // A pattern the chaining refuses is kept and nothing is journaled.
  if (!BuildPatternChain(p, h)) return false;
  JournalArcSteps(p);
  return ConvertPatternToPiece(p, h);
}

bool ConvertAll(Program& p, FinalElement& f) {
  f.pending = false;
  p.drafting.PendingHatchParameters.pending = false;
  const store::ElementStore& s = p.store;
  const int16_t l = p.layers.CurrentLayer;
  std::vector<int16_t> patterns;
  const int16_t first = p.layers.LayerObjectFirst[l], last = p.layers.LayerObjectLast[l];
  if (first != 0) {
    for (int16_t o = first, guard = 0; guard < store::kElemHi; o = store::NextObjectHeader(s, o), ++guard) {
      if (s.ElemType[o] == store::KindPattern) patterns.push_back(o);
      if (o == last) break;
    }
  }
  JournalArcSteps(p);
  for (int16_t h : patterns) {
    p.command.input.StepPickObject[0] = h;
    ConvertPatternToPiece(p, h);
  }
  return true;
}

constexpr std::array<VerbRow, 8> kVerbs = {{
    {"SelPat", SelectPattern},
    {"MergePat", MergePatterns},
    {"FrameMerge", FrameMerge},
    {"DivPat", DividePattern},
    {"DelPat", DeletePattern},
    {"ScrAllPats", ScratchAllPatterns},
    {"PatAltPcs", ConvertPicked},
    {"PatAllAltPcs", ConvertAll},
}};

// ---- The delete palette DelEleFrm --------------------------------------------------

constexpr int16_t P = command::kStepPoint, E = command::kStepElementPair, S = command::kStepString,
                  K = command::kStepPieceSelection;
constexpr std::string_view kSelect = "04 Sm Sgm Ac Arc Cir", kNotSame1 = "Not Same Prev. 1Pt";

constexpr PaletteButton Del(std::string_view control, std::string_view caption, std::string_view command,
                            std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item,
                            int16_t group = 4) {
  return {control, caption, command, steps, repeat, words::LoadPatternFormWords, group, item};
}
constexpr PaletteButton Stepless(std::string_view control, std::string_view caption, std::string_view command,
                                 int16_t item) {
  return {control, caption, command, {}, 0, words::LoadPatternFormWords, 4, item, ButtonForm::Stepless};
}
constexpr PaletteButton Asking(std::string_view control, std::string_view caption, std::string_view command,
                               int16_t group, int16_t item, int16_t question, int16_t help) {
  return {control, caption, command, {}, 0, words::LoadPatternFormWords, group, item, ButtonForm::ScratchAll,
          question, help};
}

constexpr PaletteButton kButtons[] = {
    Del("SelPat", "Select Pattern", "Pat_SelPat", {{{E, kSelect}}}, 0, 1),
    Del("DivEle", "Divide Element", "Del_DivEle", {{{P, "GeoPatIsc"}}}, 1, 2),
    Del("DelOneEle", "Del One Ele", "Del_DelOneEle", {{{E, "00 Sgm Arc Cir"}}}, 1, 3),
    Stepless("DelPrevious", "Del Previous Ele", "Del_DelPrevious", 4),
    Stepless("DelNext", "Del Next Ele", "Del_DelNext", 5),
    Stepless("DelLast", "Del Last Ele", "Del_DelLast", 6),
    Stepless("UndoDel", "Undo Del Ele", "Del_UndoDel", 7),
    Del("MergePat", "Merge Pattern", "Pat_MergePat",
        {{{K, "04 Sgm Arc Cir", "", -61}, {K, "04 Sgm Arc Cir", "Not Same Prev. Pattern", -61}}}, 0, 8),
    Del("FrameMerge", "Frame Merge", "Pat_FrameMerge", {{{P}, {P, "", kNotSame1, 71}, {S, "", "", -8}}}, 1, 9),
    Del("DivPat", "Divide Pattern", "Pat_DivPat", {{{K, kSelect, "", -61}, {P}, {P, "", kNotSame1, 70}}}, 0, 10),
    Del("DelPat", "Del One Pat", "Pat_DelPat", {{{E, "04 Sgm Arc Cir"}}}, 1, 11),
    Asking("ScrAllPats", "Scratch All Pats", "Pat_ScrAllPats", 4, 12, kMsgScratchAllPatterns, 3402),
    Del("PatAltPcs", "Alter Select", "Pat_PatAltPcs", {{{E, kSelect}}}, 0, 1, 3),
    Asking("PatAllAltPcs", "Alter All", "Pat_PatAllAltPcs", 0, 25, kMsgAlterAllPatterns, 3403),
};

void PressDelete(Program& p, std::string_view control, std::string_view picture) {
  PressDeletePaletteButton(p, control, picture);
}

void Design(Program& p, platform::ui::Form& f) {
  namespace ui = platform::ui;
  PaletteLayout layout(p, f, "Delete Element", PressDelete);
  for (const PaletteButton& b : kButtons) {
    if (b.control == "PatAltPcs") {
      layout.Add(ui::Kind::Frame, "Alter", "Pat to Pcs");
      layout.Add(ui::Kind::CommandButton, "ArcScn", "Arc Sections");
      layout.Add(ui::Kind::Label, "ScnLab", "");
    }
    layout.Add(ui::Kind::CommandButton, b.control, b.caption);
  }
  f.on.Activate = [&p](ui::Form&) { words::RefreshHatchFormWords(p); };
}

}  // namespace


bool RunPatternBranch(Program& p) {
  FinalElement f;
  return RunVerb(p, kVerbs, f);
}

std::span<const PaletteButton> DeletePalette() { return kButtons; }

void PressDeletePaletteButton(Program& p, std::string_view control, std::string_view picture) {
  if (control == "ScnLab") {
    if (p.command.HelpWindowVisible) command::ShowMenuCodeHelp(p, 3401);
    return;
  }
  if (control == "ArcScn") return PressHatchButton(p, control);
  if (const PaletteButton* b = FindButton(kButtons, control)) RunPaletteButton(p, *b, picture);
}

void RegisterDeletePalette(Program& p) {
  if (!p.os) return;
  platform::ui::Register(p.os->windows, "DelEleFrm", [&p](platform::ui::Form& f) { Design(p, f); });
}

}  // namespace tamsu::drafting
