// cad/drafting: the hatch-line generator, the drawing of hatch objects and
// the hatching of the pieces' symbol figures (hatches.h).
#include "cad/drafting/hatches.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/command/help.h"
#include "cad/drafting/annotation_forms.h"
#include "cad/drafting/drafting.h"
#include "cad/geomutil/extents.h"
#include "cad/grading/replay.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/workspace/curve_runs.h"
#include "cad/store/journal_file.h"
#include "cad/words/form_words.h"
#include "cad/words/not_built.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_model.h"
#include "cad/drafting/outline_buffer.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/output_device.h"
#include "cad/words/messages.h"

namespace tamsu::drafting {

namespace {

constexpr double kDegree = 0.017453292519943278;
constexpr int16_t kMaxBoundaryPoints = kOutlineLoadLimit;  // a boundary beyond it is not drawn

// Appends a point to the OutlineBuffer.
void Append(OutlineBuffer& o, float x, float y, int16_t pen) {
  ++o.Count;
  o.X[o.Count] = x;
  o.Y[o.Count] = y;
  o.Pen[o.Count] = pen;
}

// Two positions differ when the thousandfold of a coordinate difference has
// a whole part.
bool Differ(float x1, float y1, float x2, float y2) {
  return std::trunc((x1 - x2) * 1000.0f) != 0 || std::trunc((y1 - y2) * 1000.0f) != 0;
}

// The boundary of a hatch object assembled in the OutlineBuffer, with the
// stretches far outside the view collapsed.
struct Boundary {
  Program& p;
  OutlineBuffer& o;
  bool inside;
  float startX = 0, startY = 0;
  bool left = false, right = false, below = false, above = false;
  bool overflow = false;

  void Move(float x, float y) {
    if (o.Count > kMaxBoundaryPoints) {
      overflow = true;
      return;
    }
    Append(o, x, y, 0);
    startX = x;
    startY = y;
    left = right = below = above = false;
  }
  void Clip(float x, float y) {
    const store::ViewRect& w = p.drawing.ViewWindow;
    if ((left && x < w.XMin) || (right && x > w.XMax) || (below && y < w.YMin) || (above && y > w.YMax)) {
      --o.Count;  // the run beyond that side becomes one stretch
      return;
    }
    const float lx = o.X[o.Count], ly = o.Y[o.Count];
    left = lx < w.XMin && x < w.XMin;
    right = lx > w.XMax && x > w.XMax;
    below = ly < w.YMin && y < w.YMin;
    above = ly > w.YMax && y > w.YMax;
  }
  void Draw(float x, float y) {
    if (o.Count == 0) return Move(x, y);
    if (!inside) Clip(x, y);
    Append(o, x, y, o.Count >= kMaxBoundaryPoints ? int16_t{0} : int16_t{1});
  }
  void Join(float x, float y) {
    if (Differ(x, y, o.X[o.Count], o.Y[o.Count])) Draw(x, y);
  }
  void Close() {
    if (o.Count == 0) return;
    if (o.Count > kMaxBoundaryPoints) {
      overflow = true;
      return;
    }
    if (Differ(o.X[o.Count], o.Y[o.Count], startX, startY)) {
      Append(o, startX, startY, 1);
    } else {
      o.X[o.Count] = startX;
      o.Y[o.Count] = startY;
      o.Pen[o.Count] = 1;
    }
  }
  // A point that begins a stretch: a move, a join or a close and a move.
  void Begin(float x, float y, bool connect) {
    if (o.Count == 0) return Move(x, y);
    if (connect) return Join(x, y);
    Close();
    if (!overflow) Move(x, y);
  }
  void ArcPoints(int16_t mode, int16_t value, float cx, float cy, float r, float from, float to) {
    int16_t k = 1;
    float step = 0;
    ArcStepCount(p, mode, value, r, from, to, k, step);
    for (int16_t i = 1; i < k && !overflow; ++i) {
      const double a = (from + i * step) * kDegree;
      Draw(cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a)));
    }
    const double a = to * kDegree;
    Draw(cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a)));
  }
};

}  // namespace

void GenerateHatchLines(Program& p, float angle, float spacing, float& kind, int32_t pen) {
  OutlineBuffer& o = p.outline;
  if (o.Count < 4) return;
  o.Pen[1] = 0;
  const float pick = p.drawing.PickSize;
  float c = static_cast<float>(std::cos(angle * kDegree)), s = static_cast<float>(std::sin(angle * kDegree));
  if (kind == 0 || spacing < pick) {
    kind = 0;
    spacing = pick;
    c = 1;
    s = 0;
  }
  if (!(spacing > 0) || !std::isfinite(spacing)) return;  // a damaged object: no endless scan
  const bool turned = angle != 0 && kind > 0;
  if (turned) RotateOutlineBuffer(p, c, s);
  float ymin = o.Y[1], ymax = o.Y[1];
  for (int i = 2; i <= o.Count; ++i) {
    ymin = std::min(ymin, o.Y[i]);
    ymax = std::max(ymax, o.Y[i]);
  }
  float y = ymin + spacing;
  if (pen == -1) {
    const auto& in = p.command.input;
    const float t = -in.StepX[3] * s + in.StepY[3] * c - ymin;
    y = ymin + t - std::floor(t / spacing) * spacing;
  }
  if (kind == 0 && p.drawing.output.PlotState < 2) {
    // Dense lines through the middle of the pixel rows.
    const float y1 = std::trunc(y / pick) * pick + pick / 2;
    y = y1 > y ? y1 - pick : y1;
  }
  store::AuxPointBuffer& aux = p.work.Aux;
  aux.Count = 0;
  bool full = false;
  CrossingList& x = p.crossings;
  while (y <= ymax && !full) {
    IntersectScanLine(p, y);
    const int n = x.Count;
    if (n > 2) std::sort(x.X.begin() + 1, x.X.begin() + 1 + n);
    for (int k = 1; k + 1 <= n; k += 2) {
      const auto i = static_cast<size_t>(k), j = static_cast<size_t>(k + 1);
      const float x1 = x.X[i] * c - y * s, y1 = x.X[i] * s + y * c;
      const float x2 = x.X[j] * c - y * s, y2 = x.X[j] * s + y * c;
      if (pen != -1) {
        store::DrawLine(p, x1, y1, x2, y2, pen);
        continue;
      }
      if (aux.Count + 2 > store::kWorkBufferSize) {
        full = true;
        break;
      }
      aux.X[aux.Count + 1] = x1;
      aux.Y[aux.Count + 1] = y1;
      aux.X[aux.Count + 2] = x2;
      aux.Y[aux.Count + 2] = y2;
      aux.Count = static_cast<int16_t>(aux.Count + 2);
    }
    y += spacing;
  }
  if (turned) RotateOutlineBuffer(p, c, -s);
  if (pen == -1) {
    p.command.record.FamilyColour = p.shell.layout.PatternColour;
    if (full) words::ShowMessage(p, words::kMsgHatchStoreFull);
  }
}

void DrawHatchElement(Program& p, int16_t h, int16_t mode) {
  store::ElementStore& s = p.store;
  store::OutputDeviceState& out = p.drawing.output;
  if (out.ViewProcessMode == 0 && p.command.ReplayState[0] != 0) return;
  if (h == 0 || s.ElemType[h] != store::KindHatch) return;
  if (out.PlotState != 0 && !geomutil::ObjectInView(p, h)) return;
  if (out.PlotState == 0) geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  const store::ViewRect& w = p.drawing.ViewWindow;
  const int16_t s1 = store::ServiceElement(s, h, 1), s2 = store::ServiceElement(s, h, 2),
                s3 = store::ServiceElement(s, h, 3), s4 = store::ServiceElement(s, h, 4);
  Boundary b{p, p.outline, s.ElemX[h] >= w.XMin && s.ElemY[h] <= w.XMax && s.ElemX[s1] >= w.YMin &&
                               s.ElemY[s1] <= w.YMax};
  int32_t colour = mode < 0 ? s.ElemAttr[s2] / 10 : geomutil::PenColour(mode, p.shell.layout.BackgroundColour);
  store::SelectElementPen(p, s2, colour);
  const int16_t style = p.drawing.DrawnLineStyle;
  if (colour >= 0) {
    const float angle = s.ElemX[s2], spacing = s.ElemY[s2];
    float kind = s.ElemValue[s2];
    const int16_t stepMode = s.ElemNumber[s2], stepValue = s.ElemNumber[s3];
    const float angle2 = s.ElemX[s3], spacing2 = s.ElemY[s3];
    OutlineBuffer& o = p.outline;
    o.Count = 0;
    const int16_t last = store::ObjectEnd(s, h);
    for (int16_t e = s4; e != last && !b.overflow;) {
      e = s.ElemNext[e];
      const bool connect = s.ElemAttr[e] / 10 == 1;
      switch (s.ElemType[e]) {
        case store::ElemOutlineVertex:
          if (std::nearbyint(s.ElemValue[e]) != 0 && o.Count > 0)
            b.Draw(s.ElemX[e], s.ElemY[e]);
          else
            b.Begin(s.ElemX[e], s.ElemY[e], connect);
          break;
        case store::ElemArcVertex: {
          if (e == last) break;
          const int16_t a = s.ElemNext[e];
          const float cx = s.ElemX[e], cy = s.ElemY[e], r = s.ElemValue[e];
          const float from = s.ElemX[a], to = s.ElemY[a];
          b.Begin(cx + r * static_cast<float>(std::cos(from * kDegree)),
                  cy + r * static_cast<float>(std::sin(from * kDegree)), connect);
          if (!b.overflow) b.ArcPoints(stepMode, stepValue, cx, cy, r, from, to);
          e = a;
          break;
        }
        case store::ElemCircleVertex: {
          const float cx = s.ElemX[e], cy = s.ElemY[e], r = s.ElemValue[e];
          b.Close();
          if (!b.overflow) b.Move(cx + r, cy);
          if (!b.overflow) b.ArcPoints(stepMode, stepValue, cx, cy, r, 0, 360);
          break;
        }
        default: break;
      }
    }
    if (!b.overflow) b.Close();
    if (!b.overflow) {
      GenerateHatchLines(p, angle, spacing, kind, colour);
      if (kind == 2) {
        if (spacing2 > 0) GenerateHatchLines(p, angle2, spacing2, kind, colour);
        else GenerateHatchLines(p, angle + 90, spacing, kind, colour);
      }
    }
    o.Count = 0;
  }
  if (style != 0 && out.PlotState <= 1 && p.drawing.devices.CadPict) {
    p.drawing.devices.CadPict->DrawStyle = 0;
    p.drawing.devices.CadPict->DrawWidth = 1;
  }
  if (out.PlotState == 0) geomutil::ToggleLastPointMarker(p, 0, 0, 0);
}

// A symbol figure: one closed chain, hatched with one set of lines. It is
// drawn from redraws in the middle of commands (a seam built again after a
// pleat erases and draws the piece, pleat marks and all), so the outline,
// auxiliary and crossing buffers it works in are handed back as they were.
void HatchFigureLines(Program& p, const store::HatchFigure& f, float angle, float spacing, int32_t colour) {
  OutlineBuffer& o = p.outline;
  store::AuxPointBuffer& a = p.work.Aux;
  const int16_t keptOutline = o.Count, keptAux = a.Count;
  std::vector<float> ox, oy, ax, ay;
  std::vector<int16_t> open, amark, asection;
  std::vector<int32_t> afixed;
  for (int i = 1; i <= keptOutline; ++i) ox.push_back(o.X[i]), oy.push_back(o.Y[i]), open.push_back(o.Pen[i]);
  for (int i = 1; i <= keptAux; ++i) {
    ax.push_back(a.X[i]), ay.push_back(a.Y[i]);
    amark.push_back(a.PointMark[i]), asection.push_back(a.SectionMark[i]), afixed.push_back(a.FixedMark[i]);
  }
  const CrossingList crossings = p.crossings;
  o.Count = 0;
  const size_t n = std::min(f.X.size(), f.Y.size());
  for (size_t i = 0; i < n && o.Count < kMaxBoundaryPoints; ++i)
    Append(o, f.X[i], f.Y[i], i == 0 ? int16_t{0} : int16_t{1});
  if (n > 0 && Differ(f.X[0], f.Y[0], f.X[n - 1], f.Y[n - 1])) Append(o, f.X[0], f.Y[0], 1);
  float kind = 1;
  GenerateHatchLines(p, angle, spacing, kind, colour);
  for (int i = 1; i <= keptOutline; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    o.X[i] = ox[k], o.Y[i] = oy[k], o.Pen[i] = open[k];
  }
  o.Count = keptOutline;
  for (int i = 1; i <= keptAux; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    a.X[i] = ax[k], a.Y[i] = ay[k];
    a.PointMark[i] = amark[k], a.SectionMark[i] = asection[k], a.FixedMark[i] = afixed[k];
  }
  a.Count = keptAux;
  p.crossings = crossings;
}

// ---- The commands ---------------------------------------------------------------

namespace {

bool Journaled(const Program& p) { return p.command.MacroLayer > 6 && !Replaying(p); }

// -26 and, for two sets with a second spacing, -28.
void JournalHatchParameters(Program& p) {
  if (!Journaled(p)) return;
  const settings::Settings& s = p.settings;
  const DraftingState& d = p.drafting;
  std::vector<std::string> lines = {store::JournalLine()
                                        .Int(-26)
                                        .Single(s.HatchAngle)
                                        .Single(s.HatchSpacing)
                                        .Single(s.HatchKind)
                                        .Int(d.ArcStepMode)
                                        .Int(d.ArcStepValue)
                                        .text()};
  if (s.HatchKind == 2 && d.HatchSpacing2 > 0)
    lines.push_back(store::JournalLine().Int(-28).Single(d.HatchAngle2).Single(d.HatchSpacing2).text());
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, lines);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

float KindOf(float v) { return v == 0 ? 0.0f : v == 2 ? 2.0f : 1.0f; }

// -26 is written by the hatch commands and by the pattern conversions,
// before their command records. Both cut arcs by the arc steps, which are
// set at once; the hatch values wait for the command of the block: a hatch
// command takes them (TakePendingHatchParameters), a conversion drops them,
// so that replaying a conversion never changes the hatch parameters.
bool ReplayHatchParameters(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const float angle = f.InputSingle(), spacing = f.InputSingle(), kind = f.InputSingle();
  const int16_t mode = f.InputInteger(), value = f.InputInteger();
  p.drafting.PendingHatchParameters = {true, angle, spacing, kind};
  p.drafting.ArcStepMode = mode;
  p.drafting.ArcStepValue = value;
  return true;
}

void TakePendingHatchParameters(Program& p) {
  auto& pending = p.drafting.PendingHatchParameters;
  if (!pending.pending) return;
  pending.pending = false;
  if (!Replaying(p)) return;
  settings::Settings& s = p.settings;
  s.HatchAngle = pending.angle;
  s.HatchSpacing = pending.spacing;
  s.HatchKind = KindOf(pending.kind);
}

bool ReplaySecondSet(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const float angle = f.InputSingle(), spacing = f.InputSingle();
  p.drafting.HatchAngle2 = angle;
  p.drafting.HatchSpacing2 = spacing;
  return true;
}

bool ReplayConnectFlags(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t connect = f.InputInteger(), near = f.InputInteger();
  p.settings.HatchConnect = connect != 0 ? int16_t{1} : int16_t{0};
  p.settings.HatchNearConnect = near != 0 ? int16_t{1} : int16_t{0};
  return true;
}

float TypedAngle(const Program& p, float v) {
  return p.settings.AngleFactor == 1 ? static_cast<float>(v / kDegree) : v;
}

struct HatchCommand {
  Program& p;
  const command::StepInputBuffer& in = p.command.input;
  settings::Settings& set = p.settings;
  DraftingState& d = p.drafting;
  store::ElementStore& st = p.store;

  int16_t Picked() const {
    const int16_t h = in.StepPickObject[0];
    return h != 0 && st.ElemType[h] == store::KindHatch ? h : int16_t{0};
  }
  int16_t S(int16_t h, int k) const { return store::ServiceElement(st, h, k); }

  // The hatch selection and the snapped polygons let go.
  void ReleaseSelection() {
    if (p.workspace.Selection.SelCount != 0) store::DrawSelectedElements(p, 0);
    store::ClearChainBuffer(p);
    p.command.SideJournalLayer = 0;
  }

  // -27 into the side journal: the flags the next item is taken with.
  void JournalConnectFlags() {
    if (p.command.MacroLayer <= 6 || Replaying(p)) return;
    try {
      store::AppendJournalLines(
          p, store::kSideJournalFile,
          {store::JournalLine().Int(-27).Int(set.HatchConnect).Int(set.HatchNearConnect).text()});
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
    }
  }
  void AppendEntry(int16_t node, int16_t owner) {
    workspace::WorkspaceSelection& w = p.workspace.Selection;
    ++w.SelCount;
    w.SelNode[w.SelCount] = node;
    w.SelOwner[w.SelCount] = owner;
    w.SelTag[w.SelCount] = set.HatchConnect;
    w.SelAux[w.SelCount] = static_cast<double>(set.HatchNearConnect);
  }
  // One boundary item from `start` to `end`, shown in red; false when the
  // selection holds no more.
  bool AddItem(int16_t start, int16_t end) {
    if (start == 0 || p.workspace.Selection.SelCount > workspace::kSinglePickLimit) return false;
    const int16_t owner = in.StepPickObject[0];
    const int32_t red = geomutil::PenColour(2, p.shell.layout.BackgroundColour);
    if (st.ElemType[start] == store::ElemCircleVertex) {
      store::DrawElement(p, start, red);
    } else {
      for (int16_t e = start, guard = 0; e != end && guard < store::kElemHi; ++guard) {
        e = st.ElemNext[e];
        store::DrawElement(p, e, red);
      }
    }
    JournalConnectFlags();
    AppendEntry(start, owner);
    const int16_t t = st.ElemType[start];
    if (t == store::ElemOutlineVertex || t == store::ElemCurveVertex) AppendEntry(end, owner);
    return true;
  }
  bool SelectElement() {
    const int16_t e = in.StepPickElement[0];
    if (e == 0 || in.StepPickObject[0] == 0) return false;
    return AddItem(e, st.ElemType[e] == store::ElemCircleVertex ? e : st.ElemNext[e]);
  }
  bool SelectPart() {
    const int16_t a = in.StepPickElement[0], b = in.StepPickElement[1];
    if (a == 0 || b == 0 || a == b || in.StepPickObject[0] != in.StepPickObject[1]) return false;
    int16_t first = 0, last = 0;
    workspace::MatchCurveRunEnds(p, a, b, first, last);
    if (first == 0 || last == 0) return false;
    return AddItem(first, last);
  }
  // The whole run the pick lies on; a pick without a run adds nothing.
  bool SelectRun() {
    auto& input = p.command.input;
    const int16_t h = input.StepPickObject[0];
    if (h == 0) return false;
    if (input.StepPickElement[0] == 0) input.StepPickElement[0] = st.ElemNext[S(h, 4)];
    int16_t first = 0, last = 0;
    workspace::FindCurveRunEnds(p, input.StepPickElement[0], first, last);
    if (first == 0 || last == 0) return false;
    return AddItem(first, last);
  }
  // One point of the polygon being snapped.
  bool SnapPosition() {
    store::ChainBuffer& c = p.work.Chain;
    workspace::WorkspaceSelection& w = p.workspace.Selection;
    if (c.Count > workspace::kSinglePickLimit || w.SelCount > workspace::kSinglePickLimit) return false;
    const float x = in.StepX[0], y = in.StepY[0];
    const bool firstRun = p.command.record.RecordFromStep == 0;
    const int16_t start = firstRun ? static_cast<int16_t>(c.Count + 1) : d.PolygonStart;
    if (!firstRun && c.Count >= start && c.X[c.Count] == x && c.Y[c.Count] == y && !Replaying(p)) {
      words::ShowMessage(p, kMsgRepeatedPoint);
      return false;
    }
    if (firstRun) {
      JournalConnectFlags();
      d.PolygonStart = start;
      AppendEntry(0, start);
      AppendEntry(0, start);
    }
    ++c.Count;
    c.X[c.Count] = x;
    c.Y[c.Count] = y;
    c.PenFlag[c.Count] = c.Count == d.PolygonStart ? int16_t{0} : int16_t{1};
    c.SectionEnd[c.Count] = c.Fixed[c.Count] = 0;
    w.SelOwner[w.SelCount] = c.Count;
    int16_t chain = 2, o = 0, a = 0;
    store::DrawHighlightMarkers(p, c.Count, chain, 0, o, 0, a);
    return true;
  }
  bool Complete() {
    if (p.workspace.Selection.SelCount != 0) BuildHatchObject(p);
    if (p.command.MacroLayer > 6 && !Replaying(p)) {
      try {
        if (store::SideJournalOpen(p)) store::CopyMacroRenumbered(p);
      } catch (const vb::Error& e) {
        words::ShowMessage(p, words::kMsgPreparedError, e.description);
      }
    }
    p.command.SideJournalLayer = 0;
    return true;
  }

  bool ArcSections() {
    const float v = in.StepValue[0];
    if (v == 1 || v == 2) {
      d.ArcStepMode = static_cast<int16_t>(v);
      d.ArcStepValue = static_cast<int16_t>(std::clamp(std::floor(in.StepValue[1]), -32768.0f, 32767.0f));
    } else {
      d.ArcStepMode = 0;
    }
    words::RefreshHatchFormWords(p);
    p.command.MacroLayer = 0;
    return true;
  }
  bool Vary() {
    set.HatchAngle = TypedAngle(p, in.StepValue[0]);
    set.HatchSpacing = in.StepValue[1];
    set.HatchKind = KindOf(in.StepValue[2]);
    words::RefreshHatchFormWords(p);
    p.command.MacroLayer = 0;
    return true;
  }
  bool VarySecond() {
    d.HatchAngle2 = TypedAngle(p, in.StepValue[0]);
    d.HatchSpacing2 = in.StepValue[1];
    if (d.HatchSpacing2 == 0) d.HatchAngle2 = 90;
    words::RefreshHatchFormWords(p);
    p.command.MacroLayer = 0;
    return true;
  }
  bool Get() {
    const int16_t h = Picked();
    if (h == 0) return false;
    const int16_t s2 = S(h, 2), s3 = S(h, 3);
    set.HatchAngle = st.ElemX[s2];
    set.HatchSpacing = st.ElemY[s2];
    set.HatchKind = KindOf(std::nearbyint(st.ElemValue[s2]));
    d.ArcStepMode = st.ElemNumber[s2];
    d.ArcStepValue = st.ElemNumber[s3];
    d.HatchAngle2 = st.ElemX[s3];
    d.HatchSpacing2 = st.ElemY[s3];
    words::RefreshHatchFormWords(p);
    p.command.MacroLayer = 0;
    return true;
  }
  bool Edit() {
    const int16_t h = Picked();
    if (h == 0) return false;
    ReleaseSelection();
    JournalHatchParameters(p);
    DrawHatchElement(p, h, 0);
    const int16_t s2 = S(h, 2), s3 = S(h, 3);
    st.ElemAttr[s2] = p.shell.layout.HatchColour * 10 + p.shell.layout.LineType;
    st.ElemX[s2] = set.HatchAngle;
    st.ElemY[s2] = set.HatchSpacing;
    st.ElemValue[s2] = set.HatchKind;
    st.ElemNumber[s2] = d.ArcStepMode;
    st.ElemNumber[s3] = d.ArcStepValue;
    st.ElemX[s3] = d.HatchAngle2;
    st.ElemY[s3] = d.HatchSpacing2;
    DrawHatchElement(p, h, -1);
    return true;
  }
  bool Delete() {
    const int16_t h = Picked();
    if (h == 0) return false;
    ReleaseSelection();
    DrawHatchElement(p, h, 0);
    store::DeleteObject(p, h);
    if (st.CurrentObject == h) st.CurrentObject = 0;
    return true;
  }
  bool ScratchAll() {
    ReleaseSelection();
    store::DeleteObjectsOfKind(p, store::KindHatch);
    return true;
  }

  bool Run(std::string_view verb) {
    if (verb == "ArcSecNo") return ArcSections();
    if (verb == "VaryHatPara") return Vary();
    if (verb == "VaryHatPara1") return VarySecond();
    if (verb == "GetHatPara") return Get();
    if (verb == "EditHatPara") return Edit();
    if (verb == "DelHat") return Delete();
    if (verb == "ScrAllHats") return ScratchAll();
    if (verb == "SelEle") return SelectElement();
    if (verb == "SelPart") return SelectPart();
    if (verb == "SelPoly" || verb == "SelPcs") return SelectRun();
    if (verb == "SnapPos") return SnapPosition();
    if (verb == "HatCmp") return Complete();
    return true;  // a verb of the family it does not know does nothing
  }
};

constexpr int16_t PS = command::kStepPoint, VS = command::kStepValue, ES = command::kStepElementPair;
constexpr std::string_view kPickHatch = "08 Sm Sgm Ac Arc Cir";

constexpr PaletteButton Hat(std::string_view control, std::string_view caption, std::string_view command,
                            std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item,
                            ButtonForm form = ButtonForm::Stepped, int16_t question = 0, int16_t help = 0) {
  return {control, caption, command, steps, repeat, words::LoadAnnotationFormWords, 2, item, form, question, help};
}

constexpr PaletteButton kHatch[] = {
    Hat("ArcScn", "Arc Sections", "Hat_ArcSecNo", {{{VS, "Arc Section", "Integer 0~2"}, {VS, "", "> 1"}}}, 0, 1),
    Hat("SelEle", "Select Element", "Hat_SelEle", {{{ES, "04 Sgm Arc Cir"}}}, 1, 2),
    Hat("SelPoly", "Select Polygon", "Hat_SelPoly", {{{ES, "04 Sgm"}}}, 1, 3),
    Hat("SelPart", "Select Part Poly", "Hat_SelPart", {{{ES, "04 Sm"}, {ES, "04 Sm", "Not Same Prev. Search"}}}, 1, 4),
    Hat("SnapPos", "Snap Position", "Hat_SnapPos", {{{PS}}}, 1, 5),
    Hat("SelPcs", "Select Piece", "Hat_SelPcs", {{{ES, "06 Sm Sgm"}}}, 1, 7),
    Hat("HatCmp", "Hatch Complete", "Hat_HatCmp", {}, 0, 9, ButtonForm::Stepless),
    Hat("VaryHatPara", "Vary Hat's Para", "Hat_VaryHatPara", {{{VS, "NoDcAv"}, {VS, "", "> 0"}, {VS, "", "Integer 0~2"}}}, 0,
        10),
    Hat("GetHatPara", "Get Para of Hat", "Hat_GetHatPara", {{{ES, kPickHatch}}}, 0, 11),
    Hat("EditHatPara", "Edit Para", "Hat_EditHatPara", {{{ES, kPickHatch}}}, 1, 12),
    Hat("VaryHatPara1", "Vary 2nd Ang.", "Hat_VaryHatPara1", {{{VS, "NoDcAv"}, {VS, "", ">= 0"}}}, 0, 13),
    Hat("DelHat", "Delete One Hat", "Hat_DelHat", {{{ES, kPickHatch}}}, 1, 14),
    Hat("ScrAllHat", "Scratch All Hat", "Hat_ScrAllHats", {}, 0, 15, ButtonForm::ScratchAll, kMsgScratchAllHatches, 7205),
};

void PressHatch(Program& p, std::string_view control, std::string_view) { PressHatchButton(p, control); }

void Design(Program& p, platform::ui::Form& f) {
  namespace ui = platform::ui;
  PaletteLayout layout(p, f, "Hatch", PressHatch);
  for (const PaletteButton& b : kHatch) layout.Add(ui::Kind::CommandButton, b.control, b.caption);
  const struct {
    ui::Kind kind;
    const char* name;
    const char* caption;
  } extras[] = {{ui::Kind::CheckBox, "Conn", "Connect"},           {ui::Kind::CheckBox, "Near", "Near Connect"},
                {ui::Kind::CommandButton, "ClsSel", "Clear Select"}, {ui::Kind::Label, "ScnLab", ""},
                {ui::Kind::Label, "ParaLab1", ""},                 {ui::Kind::Label, "ParaLab2", ""},
                {ui::Kind::Label, "ParaLab3", ""}};
  for (const auto& x : extras) layout.Add(x.kind, x.name, x.caption);
  f.on.Activate = [&p](ui::Form&) { words::RefreshHatchFormWords(p); };
}

}  // namespace

namespace {

struct Ends {
  float ax = 0, ay = 0, bx = 0, by = 0;
  bool has = false;
};

// The start and end of the item at entry i (a circle has none).
Ends ItemEnds(const Program& p, int i) {
  const store::ElementStore& s = p.store;
  const workspace::WorkspaceSelection& w = p.workspace.Selection;
  const store::ChainBuffer& c = p.work.Chain;
  const int16_t node = w.SelNode[i];
  Ends e;
  if (node == 0) {
    const int16_t a = w.SelOwner[i], b = i < w.SelCount ? w.SelOwner[i + 1] : a;
    if (a < 1 || b < 1 || a > c.Count || b > c.Count) return e;
    return {c.X[a], c.Y[a], c.X[b], c.Y[b], true};
  }
  const int16_t t = s.ElemType[node];
  if (t == store::ElemArcVertex) {
    const int16_t g = s.ElemNext[node];
    const double r = s.ElemValue[node];
    return {static_cast<float>(s.ElemX[node] + r * std::cos(s.ElemX[g] * kDegree)),
            static_cast<float>(s.ElemY[node] + r * std::sin(s.ElemX[g] * kDegree)),
            static_cast<float>(s.ElemX[node] + r * std::cos(s.ElemY[g] * kDegree)),
            static_cast<float>(s.ElemY[node] + r * std::sin(s.ElemY[g] * kDegree)), true};
  }
  if (t == store::ElemOutlineVertex || t == store::ElemCurveVertex) {
    const int16_t last = i < w.SelCount ? w.SelNode[i + 1] : node;
    return {s.ElemX[node], s.ElemY[node], s.ElemX[last], s.ElemY[last], true};
  }
  return e;
}

// Entries the item at entry i takes.
int ItemSize(const Program& p, int i) {
  const int16_t node = p.workspace.Selection.SelNode[i];
  if (node == 0) return 2;
  const int16_t t = p.store.ElemType[node];
  return t == store::ElemOutlineVertex || t == store::ElemCurveVertex ? 2 : 1;
}

float Distance(float x1, float y1, float x2, float y2) { return static_cast<float>(std::hypot(x2 - x1, y2 - y1)); }

void AddBoundary(Program& p, int16_t type, float x, float y, float value) { MakeVertex(p, type, x, y, value, 0); }

}  // namespace

void BuildHatchObject(Program& p) {
  workspace::WorkspaceSelection& w = p.workspace.Selection;
  const int n = w.SelCount;
  if (n == 0) return;
  JournalHatchParameters(p);
  store::ElementStore& s = p.store;
  const settings::Settings& set = p.settings;
  const DraftingState& d = p.drafting;
  const int16_t anchor = s.InsertAnchors[1];
  s.InsertAnchors[1] = 0;
  p.command.record.FamilyColour = p.shell.layout.HatchColour;
  store::BeginObject(p, store::KindHatch);
  const int16_t h = s.CurrentObject;
  if (h == 0) {
    s.InsertAnchors[1] = anchor;
    return;
  }
  const int16_t s2 = store::ServiceElement(s, h, 2), s3 = store::ServiceElement(s, h, 3);
  s.ElemType[s2] = s.ElemType[s3] = store::ElemHatchLine;
  store::NoteKindChanged(s);
  s.ElemAttr[s2] = p.command.record.FamilyColour * 10 + p.shell.layout.LineType;
  s.ElemX[s2] = set.HatchAngle;
  s.ElemY[s2] = set.HatchSpacing;
  s.ElemValue[s2] = set.HatchKind;
  s.ElemNumber[s2] = d.ArcStepMode;
  s.ElemX[s3] = d.HatchAngle2;
  s.ElemY[s3] = d.HatchSpacing2;
  s.ElemNumber[s3] = d.ArcStepValue;

  // The first item is walked away from the second, so that it ends next to it.
  float rx = 0, ry = 0;
  if (n > 1) {
    const int second = 1 + ItemSize(p, 1);
    const Ends a = ItemEnds(p, 1);
    const Ends b = second <= n ? ItemEnds(p, second) : Ends{};
    if (a.has && b.has) {
      const float dd[] = {Distance(b.ax, b.ay, a.ax, a.ay), Distance(b.bx, b.by, a.ax, a.ay),
                          Distance(b.ax, b.ay, a.bx, a.by), Distance(b.bx, b.by, a.bx, a.by)};
      int best = 0;
      for (int k = 1; k < 4; ++k)
        if (dd[k] < dd[best]) best = k;
      if (best < 2) rx = a.bx, ry = a.by;
      else rx = a.ax, ry = a.ay;
    }
  }
  const store::ChainBuffer& c = p.work.Chain;
  for (int i = 1; i <= n; i += ItemSize(p, i)) {
    const int16_t node = w.SelNode[i];
    if (node != 0 && s.ElemType[node] == store::ElemCircleVertex) continue;
    const Ends e = ItemEnds(p, i);
    if (!e.has) continue;
    const int16_t connect = w.SelTag[i];
    p.command.record.FamilyColour = connect;
    const bool nearWalk = std::get_if<double>(&w.SelAux[i]) && std::get<double>(w.SelAux[i]) != 0;
    const bool forward = !nearWalk || Distance(e.bx, e.by, rx, ry) > Distance(e.ax, e.ay, rx, ry);
    if (node == 0) {
      const int16_t a = w.SelOwner[i], b = w.SelOwner[i + 1];
      if (a == b) {
        if (connect == 1) AddBoundary(p, store::ElemOutlineVertex, c.X[a], c.Y[a], 0);
        continue;
      }
      const int step = forward ? 1 : -1;
      for (int k = forward ? a : b, m = 0;; k += step, ++m) {
        AddBoundary(p, store::ElemOutlineVertex, c.X[k], c.Y[k], m == 0 ? 0.0f : 1.0f);
        if (k == (forward ? b : a)) break;
      }
      rx = forward ? c.X[b] : c.X[a];
      ry = forward ? c.Y[b] : c.Y[a];
    } else if (s.ElemType[node] == store::ElemArcVertex) {
      const int16_t g = s.ElemNext[node];
      AddBoundary(p, store::ElemArcVertex, s.ElemX[node], s.ElemY[node], s.ElemValue[node]);
      AddBoundary(p, store::ElemArcVertex, forward ? s.ElemX[g] : s.ElemY[g], forward ? s.ElemY[g] : s.ElemX[g], -1);
      rx = forward ? e.bx : e.ax;
      ry = forward ? e.by : e.ay;
    } else {
      const int16_t last = w.SelNode[i + 1];
      const int16_t from = forward ? node : last, to = forward ? last : node;
      for (int16_t v = from, m = 0, guard = 0; guard < store::kElemHi; ++m, ++guard) {
        AddBoundary(p, store::ElemOutlineVertex, s.ElemX[v], s.ElemY[v], m == 0 ? 0.0f : 1.0f);
        if (v == to) break;
        v = forward ? s.ElemNext[v] : s.ElemPrev[v];
      }
      rx = s.ElemX[to];
      ry = s.ElemY[to];
    }
  }
  for (int i = 1; i <= n; i += ItemSize(p, i)) {
    const int16_t node = w.SelNode[i];
    if (node == 0 || s.ElemType[node] != store::ElemCircleVertex) continue;
    p.command.record.FamilyColour = w.SelTag[i];
    AddBoundary(p, store::ElemCircleVertex, s.ElemX[node], s.ElemY[node], s.ElemValue[node]);
  }
  p.command.record.FamilyColour = p.shell.layout.HatchColour;
  geomutil::UpdateObjectBounds(p, h);
  DrawHatchElement(p, h, -1);
  s.CurrentObject = 0;
  s.InsertAnchors[1] = anchor;
  store::DrawSelectedElements(p, 0);
  store::ClearChainBuffer(p);
}

void RunHatchCommand(Program& p) {
  auto& r = p.command.record;
  TakePendingHatchParameters(p);
  HatchCommand h{p};
  r.CommandDone = h.Run(r.CommandVerb) ? int16_t{1} : int16_t{0};
}

std::span<const PaletteButton> HatchPalette() { return kHatch; }

void PressHatchButton(Program& p, std::string_view control) {
  auto& c = p.command;
  const struct {
    std::string_view control;
    int16_t help;
  } helps[] = {{"ScnLab", 7201}, {"Conn", 7202}, {"Near", 7203}, {"ClsSel", 7204}};
  for (const auto& h : helps) {
    if (h.control != control) continue;
    if (control == "ClsSel") command::ClearCommand(p);
    if (c.HelpWindowVisible) return command::ShowMenuCodeHelp(p, h.help);
    if (control == "ClsSel") {
      words::LoadAnnotationFormWords(p, 2, 8);
      if (p.workspace.Selection.SelCount != 0) store::DrawSelectedElements(p, 0);
      store::ClearChainBuffer(p);
      if (c.MacroLayer > 6) {
        try {
          store::ReopenSideJournal(p);
        } catch (const vb::Error& e) {
          words::ShowMessage(p, words::kMsgPreparedError, e.description);
        }
      }
      return;
    }
    const platform::ui::Form* f = p.os ? platform::ui::FindForm(p.os->windows, "HatchFrm") : nullptr;
    const platform::ui::Control* box = f ? const_cast<platform::ui::Form*>(f)->Find(control) : nullptr;
    const int16_t v = box && box->value != 0 ? int16_t{1} : int16_t{0};
    (control == "Conn" ? p.settings.HatchConnect : p.settings.HatchNearConnect) = v;
    return;
  }
  if (const PaletteButton* b = FindButton(kHatch, control)) {
    RunPaletteButton(p, *b);
    // The prompt of the second step comes with the answer of the first.
    if (control == "ArcScn" && c.record.CommandName == b->command) c.record.StepPrompts[1].clear();
  }
}

void RegisterHatchCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunHatchCommand, RunHatchCommand);
  if (!p.os) return;
  platform::ui::Register(p.os->windows, "HatchFrm", [&p](platform::ui::Form& f) { Design(p, f); });
}

void RegisterHatchRecords(Program& p) {
  grading::RegisterReplayRecord(p, -26, ReplayHatchParameters);
  grading::RegisterReplayRecord(p, -27, ReplayConnectFlags);
  grading::RegisterReplayRecord(p, -28, ReplaySecondSet);
}

}  // namespace tamsu::drafting
