// marker/command: the commands of the command panels (panel_commands.h).
#include "marker/command/panel_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/vb_number.h"
#include "marker/command/assortment.h"
#include "marker/command/engine.h"
#include "marker/output/nc_commands.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/command_panels.h"
#include "marker/shell/hand_placing.h"
#include "marker/shell/stock_panel.h"
#include "marker/view/match.h"
#include "marker/view/numeric.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::command {

namespace {

namespace ui = platform::ui;

constexpr int16_t kCopyPanel = 2400;
constexpr double kPi = 3.14159265358979323846;

float Value(const Program& p, int step) { return p.steps.Value[static_cast<size_t>(step)]; }
const std::string& Text(const Program& p, int step) { return p.steps.Text[static_cast<size_t>(step)]; }

void Redraw(Program& p) {
  view::ClearMarkerViews(p);
  view::RedrawMarker(p);
}

bool ValidPiece(const Program& p, int16_t n) { return n >= 1 && n <= p.pieces.MarkerPieceCount; }

files::MarkerPiece* Current(Program& p) {
  const int16_t n = p.pieces.CurrentMarkerPiece;
  return ValidPiece(p, n) ? &p.pieces.Piece(n) : nullptr;
}

// Laid pieces that no longer lie within the fabric's width go back to
// stock (added copies leave the marker); the last first, as removing a
// copy moves the pieces after it.
void ReturnPiecesOutsideWidth(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const float width = p.fabric.FabricWidth, tolerance = 1e-4f * std::max(1.0f, width);
  bool moved = false;
  for (int16_t n = m.MarkerPieceCount; n >= 1; --n) {
    if (n > m.MarkerPieceCount) continue;
    const files::MarkerPiece& mp = m.Piece(n);
    if (mp.LaidFlag == 0 || (mp.PlacedYMax <= width + tolerance && mp.PlacedYMin >= -tolerance)) continue;
    m.CurrentMarkerPiece = n;
    placement::DeleteCopiedPiece(p);
    moved = true;
  }
  m.CurrentMarkerPiece = 0;
  if (!moved) return;
  p.selection.Count = 0;
  m.MarkerModified = 1;
  int16_t all = 0;
  shell::DrawStockPieces(p, all);
  shell::UpdateStockCountLabels(p);
}

// ---- The fabric

void FabricWidth(Program& p) {
  const float v = Value(p, 1);
  if (!(v > 0)) return;
  p.fabric.FabricWidth = v;
  p.pieces.MarkerModified = 1;
  view::ResetFabricView(p);
  ReturnPiecesOutsideWidth(p);
  placement::UpdateMarkerLength(p);
  Redraw(p);
}

void Shrink(Program& p, float& factor) {
  const float v = Value(p, 1);
  if (!(v > 0) || v == factor) return;
  const float before = factor;
  factor = v;
  if (!RebuildKeepingPlaces(p)) factor = before;
}
void ShrinkLength(Program& p) { Shrink(p, p.fabric.ShrinkFactorX); }
void ShrinkWidth(Program& p) { Shrink(p, p.fabric.ShrinkFactorY); }

void SlantFabric(Program& p) {
  const float value = Value(p, 1), mode = Value(p, 2);
  if (mode != 0 && mode != 1) return;
  p.fabric.SlantValue = value;
  p.fabric.SlantMode = static_cast<int16_t>(mode);
  p.pieces.MarkerModified = 1;
  view::ResetMarkerFrame(p);
  ReturnPiecesOutsideWidth(p);
  placement::UpdateMarkerLength(p);
}

// A bed's length and width anew: both at least 10, the beds still within
// the marker's length limit.
void ModBedLW(Program& p) {
  MarkerFabric& f = p.fabric;
  const float number = Value(p, 1), length = Value(p, 2), width = Value(p, 3);
  const bool known = number >= 1 && number <= f.BedCount && number == std::floor(number);
  const size_t n = known ? static_cast<size_t>(number) : 0;
  const float total = known ? f.TotalBedLength - f.BedLength[n] + length : 0;
  if (!known || length < 10 || width < 10 || total > f.MarkerLengthLimit) {
    words::MarkerMessage(p, words::kMkMsgBedRefused, vb::CStr(number));
    return;
  }
  f.BedLength[n] = length;
  f.BedWidth[n] = width;
  f.TotalBedLength = total;
  p.pieces.MarkerModified = 1;
  Redraw(p);
}

void DelBedLW(Program& p) {
  MarkerFabric& f = p.fabric;
  if (f.BedCount == 0) return;
  f.BedCount = 0;
  f.BedLength.fill(0);
  f.BedWidth.fill(0);
  f.TotalBedLength = 0;
  f.CurrentBed = 0;
  p.pieces.MarkerModified = 1;
  placement::UpdateMarkerLength(p);
  Redraw(p);
}

// ---- The context

void Style(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t line = m.CurrentStyleCode;
  if (line < 1 || line > m.AssortLineCount) return;
  m.Line(line).LineStyleName = Text(p, 1);
  m.MarkerModified = 1;
  Redraw(p);
}

void Label(Program& p) {
  p.pieces.MarkerLabel = Text(p, 1);
  p.pieces.MarkerModified = 1;
  shell::ShowMarkerLabel(p);
}

template <files::LabelRecord files::MarkerPiece::*Which>
void PieceText(Program& p) {
  files::MarkerPiece* mp = Current(p);
  if (!mp) return;
  (mp->*Which).Text = Text(p, 2);
  p.pieces.MarkerModified = 1;
  p.pieces.CurrentMarkerPiece = 0;
  Redraw(p);
}

// ---- The mark notches: started from the copy panel they are the marker's
// own; from the NC window (or anywhere else) they are the NC notch's.

template <float MarkerCommandValues::*Size, int16_t Caption>
void MarkNotch(Program& p) {
  if (p.shell.OpenPanelCode != kCopyPanel || p.steps.StartedByNcWindow != 0) {
    output::SetNcNotchSize(p);
    return;
  }
  const float v = Value(p, 1);
  if (!(v > 0)) return;
  p.values.*Size = v;
  words::LoadMarkerCommandWords(p, 4, Caption);
}

// ---- The measures

void ScrAllMeas(Program& p) {
  p.measures = StoredMeasures{};
  Redraw(p);
}

// The outline vertex of a laid piece (`only` that piece, 0 any) nearest to
// (x, y): its piece and index, false with none.
bool NearestVertex(Program& p, float x, float y, int16_t only, int16_t& piece, int32_t& index) {
  const files::MarkerPieceSet& m = p.pieces;
  const files::PointStore& st = m.MarkerPointStore;
  double best = -1;
  for (int16_t n = only ? only : int16_t{1}; n <= (only ? only : m.MarkerPieceCount); ++n) {
    const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(n)];
    if (mp.LaidFlag == 0 || mp.OutlineCount < 2) continue;
    for (int32_t i = 0; i < mp.OutlineCount; ++i) {
      const size_t at = files::PointStore::At(mp.FirstPoint + i);
      const double d = std::hypot(double{st.PlacedX[at]} - x, double{st.PlacedY[at]} - y);
      if (best < 0 || d < best) best = d, piece = n, index = i;
    }
  }
  return best >= 0;
}

// The length along the outline of `piece` between vertices a and b, the
// shorter way round: two neighbouring corners give their side whichever
// the user clicks first.
double OutlineLength(Program& p, int16_t piece, int32_t a, int32_t b) {
  const files::MarkerPiece& mp = p.pieces.Piece(piece);
  const files::PointStore& st = p.pieces.MarkerPointStore;
  auto point = [&](int32_t i, double& x, double& y) {
    const size_t at = files::PointStore::At(mp.FirstPoint + i);
    x = st.PlacedX[at], y = st.PlacedY[at];
  };
  int32_t n = mp.OutlineCount;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  point(0, x0, y0);
  point(n - 1, x1, y1);
  if (n > 2 && x0 == x1 && y0 == y1) --n;  // the closing point repeats the first
  a %= n, b %= n;
  double forward = 0, whole = 0;
  for (int32_t i = 0; i < n; ++i) {
    point(i, x0, y0);
    point((i + 1) % n, x1, y1);
    const double side = std::hypot(x1 - x0, y1 - y0);
    whole += side;
    if ((i - a + n) % n < (b - a + n) % n) forward += side;
  }
  return std::min(forward, whole - forward);
}

// How far from a vertex a click may land and still take it, in screen pixels.
constexpr float kVertexReachPixels = 8;

// One interval: both picks at vertices of one laid piece, each within reach
// of its vertex. A pick elsewhere (empty fabric, another piece's corner) is
// told, and nothing is measured.
bool Interval(Program& p, double& length) {
  const MarkerStepTable& s = p.steps;
  const double reach = kVertexReachPixels * std::max(p.view.MarkerUnitsPerPixel, 1e-6f);
  auto atVertex = [&](int16_t pick, int16_t only, int16_t& piece, int32_t& index) {
    const float x = s.PickX[static_cast<size_t>(pick)], y = s.PickY[static_cast<size_t>(pick)];
    if (!NearestVertex(p, x, y, only, piece, index)) return false;
    const files::MarkerPiece& mp = p.pieces.Piece(piece);
    const size_t at = files::PointStore::At(mp.FirstPoint + index);
    const files::PointStore& st = p.pieces.MarkerPointStore;
    return std::hypot(double{st.PlacedX[at]} - x, double{st.PlacedY[at]} - y) <= reach;
  };
  int16_t piece = 0, same = 0;
  int32_t a = 0, b = 0;
  if (!atVertex(1, 0, piece, a) || !atVertex(2, piece, same, b)) {
    words::MarkerMessage(p, words::kMkMsgIntervalVertex);
    return false;
  }
  length = OutlineLength(p, piece, a, b);
  return true;
}

void MeaItv(Program& p) {
  double length = 0;
  if (!Interval(p, length)) return;
  p.values.MeasuredInterval = static_cast<float>(length);
  shell::ShowMeasureResult(p, view::MkRoundForDisplay(p, p.values.MeasuredInterval), p.shell.settings.MarkerUnitLabel);
}

void MeaAddItv(Program& p) {
  double length = 0;
  if (!Interval(p, length)) return;
  p.values.MeasuredInterval = static_cast<float>(p.values.MeasuredInterval + length);
  shell::ShowMeasureResult(p, view::MkRoundForDisplay(p, p.values.MeasuredInterval), p.shell.settings.MarkerUnitLabel);
}

// The angle at the second pick between the first and the third, 0 to 180
// degrees; nothing when a side has no length.
void MeaAng(Program& p) {
  const MarkerStepTable& s = p.steps;
  const double ax = s.PickX[1] - s.PickX[2], ay = s.PickY[1] - s.PickY[2];
  const double bx = s.PickX[3] - s.PickX[2], by = s.PickY[3] - s.PickY[2];
  if ((ax == 0 && ay == 0) || (bx == 0 && by == 0)) return;
  const double angle = std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by)) * 180 / kPi;
  shell::ShowMeasureResult(p, static_cast<float>(std::nearbyint(angle * 100) / 100));
}

// ---- The groups

bool Selected(const Program& p, int16_t n) {
  const placement::MarkerSelection& sel = p.selection;
  for (int16_t k = 1; k <= sel.Count; ++k)
    if (sel.Pieces[static_cast<size_t>(k)] == n) return true;
  return false;
}

void StartRangeGp(Program& p) {
  const int16_t n = p.pieces.CurrentMarkerPiece;
  placement::MarkerSelection& sel = p.selection;
  if (ValidPiece(p, n) && !Selected(p, n) && sel.Count < kMaxRangeGroups)
    sel.Pieces[static_cast<size_t>(++sel.Count)] = n;
  p.pieces.CurrentMarkerPiece = 0;
  placement::DrawSelection(p, 1);
}

void ReleaseGp(Program& p) {
  PieceRangeGroups& r = p.ranges;
  for (auto& g : r.Groups) g.fill(0);
  r.Count = 0;
  if (p.selection.Count > 0) placement::DrawSelection(p, 0);
  p.selection.Count = 0;
  p.pieces.CurrentMarkerPiece = 0;
}

void OutGp(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  placement::MarkerSelection& sel = p.selection;
  if (sel.Count < 1) return;
  std::vector<int16_t> pieces(sel.Pieces.begin() + 1, sel.Pieces.begin() + 1 + sel.Count);
  placement::DrawSelection(p, -1);
  sel.Count = 0;
  // The highest first: taking a copy off takes its pair along and moves
  // the pieces after it, never those below.
  std::sort(pieces.rbegin(), pieces.rend());
  std::vector<int16_t> gone;
  for (int16_t n : pieces) {
    if (!ValidPiece(p, n) || m.Piece(n).LaidFlag == 0) continue;
    if (std::find(gone.begin(), gone.end(), n) != gone.end()) continue;
    if (n > m.GarmentPieceCount) gone.push_back((n - m.GarmentPieceCount) % 2 == 0 ? int16_t(n - 1) : int16_t(n + 1));
    m.CurrentMarkerPiece = n;
    placement::BeginUndoStep(p);
    placement::DeleteCopiedPiece(p);
    placement::PushUndoStep(p);
  }
  m.CurrentMarkerPiece = 0;
  m.MarkerModified = 1;
  int16_t all = 0;
  shell::DrawStockPieces(p, all);
  shell::UpdateStockCountLabels(p);
  placement::UpdateMarkerLength(p);
  Redraw(p);
}

// The group's laid flags while it moves, so that it is no obstacle to itself.
struct Lifted {
  Program& p;
  std::vector<std::pair<int16_t, int16_t>> flags;
  explicit Lifted(Program& q) : p(q) {
    for (int16_t k = 1; k <= p.selection.Count; ++k) {
      const int16_t n = p.selection.Pieces[static_cast<size_t>(k)];
      if (!ValidPiece(p, n)) continue;
      flags.emplace_back(n, p.pieces.Piece(n).LaidFlag);
      p.pieces.Piece(n).LaidFlag = 0;
    }
  }
  ~Lifted() {
    for (auto [n, flag] : flags) p.pieces.Piece(n).LaidFlag = flag;
  }
};

void FinishGroupMove(Program& p) {
  p.pieces.CurrentMarkerPiece = 0;
  p.pieces.MarkerModified = 1;
  placement::UpdateMarkerLength(p);
  if (p.selection.Count > 0) placement::DrawSelection(p, 0);
  p.selection.Count = 0;
  Redraw(p);
}

// The group's centre goes to the click.
void MoveGp(Program& p) {
  if (p.selection.Count < 1) return;
  const placement::SelectionBox box = placement::GetSelectionBox(p);
  placement::DrawSelection(p, -1);
  p.matched.MoveDeltaX = p.steps.PickX[1] - box.CX;
  p.matched.MoveDeltaY = p.steps.PickY[1] - box.CY;
  placement::MoveSelectionBy(p);
  FinishGroupMove(p);
}

// The group pushed from its centre toward the click until it touches.
void SlideGp(Program& p) {
  if (p.selection.Count < 1) return;
  const placement::SelectionBox box = placement::GetSelectionBox(p);
  const double dx = p.steps.PickX[1] - box.CX, dy = p.steps.PickY[1] - box.CY;
  if (dx == 0 && dy == 0) return;
  // 0 degrees pushes toward smaller x, 90 toward larger y.
  double a = std::atan2(dy, -dx) * 180 / kPi;
  if (a < 0) a += 360;
  placement::DrawSelection(p, -1);
  {
    Lifted lifted(p);
    p.bump.SlidFromTouch = 0;
    placement::BumpPiece(p, static_cast<float>(a));
  }
  FinishGroupMove(p);
}

// The next garment's pieces of the group's kinds, laid at the group's
// offsets one group length further along the marker.
void RepeatGp(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  placement::MarkerSelection& sel = p.selection;
  if (sel.Count < 1) return;
  const placement::SelectionBox box = placement::GetSelectionBox(p);
  const float shift = box.XMax - box.XMin;
  std::vector<int16_t> laid;
  for (int16_t k = 1; k <= sel.Count; ++k) {
    const int16_t n = sel.Pieces[static_cast<size_t>(k)];
    if (!ValidPiece(p, n) || n > m.GarmentPieceCount) continue;
    placement::DecodePieceNumber(p, n);
    const int16_t line = m.CurrentPieceLine, garment = m.CurrentPieceGarment, slot = m.CurrentPieceSlot;
    if (line < 1 || garment >= m.Line(line).LineGarmentCount) continue;
    const int32_t next = int32_t{n} + m.Line(line).LinePieceCount;
    if (next > m.GarmentPieceCount) continue;
    files::MarkerPiece& to = m.Piece(static_cast<int>(next));
    if (to.LaidFlag != 0) continue;
    const files::MarkerPiece& from = m.Piece(n);
    to.PosX = from.PosX + shift, to.PosY = from.PosY;
    to.PieceAngle = from.PieceAngle, to.MirrorFlags = from.MirrorFlags;
    to.LaidFlag = line;
    placement::PlacePieceGeometry(p, static_cast<int16_t>(next));
    if (m.SlotStock(slot, line) > 0) --m.SlotStock(slot, line);
    laid.push_back(static_cast<int16_t>(next));
  }
  placement::EmptyUndoRing(p);
  placement::DrawSelection(p, 0);
  sel.Count = 0;
  if (!laid.empty()) m.MarkerModified = 1;
  int16_t all = 0;
  shell::DrawStockPieces(p, all);
  shell::UpdateStockCountLabels(p);
  placement::UpdateMarkerLength(p);
  m.CurrentMarkerPiece = 0;
  Redraw(p);
}

// ---- The lattice match

void StartMatch(Program& p) {
  MatchGroupTable& t = p.match;
  const int16_t n = p.pieces.CurrentMarkerPiece;
  if (!ValidPiece(p, n) || t.PickCount >= kMaxMatchPicks) return;
  for (int16_t k = 1; k <= t.PickCount; ++k)
    if (t.PickPiece[static_cast<size_t>(k)] == n) return;
  ++t.PickCount;
  t.PickPiece[static_cast<size_t>(t.PickCount)] = n;
  t.PickNotch[static_cast<size_t>(t.PickCount)] = p.steps.StepCount >= 3 ? p.steps.StepNotches[3] : int16_t{0};
  p.pieces.CurrentMarkerPiece = 0;
}

// The list entry of a combo on the lattice panel, `otherwise` when none.
int32_t Chosen(Program& p, const char* name, int32_t otherwise, int32_t last) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "LatticeFrm") : nullptr;
  ui::Control* c = f ? f->Find(name) : nullptr;
  return c && c->listIndex >= 0 && c->listIndex <= last ? c->listIndex : otherwise;
}

// Where a pick's notch lies, or false without one.
bool NotchPoint(Program& p, int16_t piece, int16_t notch, float& x, float& y) {
  if (notch == 0) return false;
  int16_t pc = piece, nt = notch;
  const float keepX = p.matched.MoveDeltaX, keepY = p.matched.MoveDeltaY;
  view::DrawMatchPickMark(p, pc, nt, -1);
  x = p.matched.MoveDeltaX, y = p.matched.MoveDeltaY;
  p.matched.MoveDeltaX = keepX, p.matched.MoveDeltaY = keepY;
  return pc != 0;
}

// The pick list becomes a match group: its first pick the reference, each
// pick one entry with its slot and its offset from the reference point
// (its notch where one was picked) on every line of its garment.
void FixMatch(Program& p) {
  MatchGroupTable& t = p.match;
  files::MarkerPieceSet& m = p.pieces;
  const int16_t picks = t.PickCount;
  const int16_t used = t.GroupCount > 0 ? static_cast<int16_t>(t.CodeValue[static_cast<size_t>(t.GroupCount)] % 100) : 0;
  // An entry number is kept below 100 by the group's code value.
  if (picks < 2 || t.GroupCount >= kMaxMatchGroups || used + picks > 99) return;
  const int16_t ref = t.PickPiece[1];
  if (!ValidPiece(p, ref)) return;
  placement::DecodePieceNumber(p, ref);
  const int16_t line = m.CurrentPieceLine;
  if (line < 1) return;
  const files::MarkerPiece& rp = m.Piece(ref);
  float ax = rp.PosX, ay = rp.PosY;
  NotchPoint(p, ref, t.PickNotch[1], ax, ay);
  int16_t e = used;
  for (int16_t k = 1; k <= picks; ++k) {
    const int16_t n = t.PickPiece[static_cast<size_t>(k)];
    if (!ValidPiece(p, n)) continue;
    placement::DecodePieceNumber(p, n);
    if (m.CurrentPieceLine < 1 || m.Line(m.CurrentPieceLine).LineGarmentBase != m.Line(line).LineGarmentBase) continue;
    const files::MarkerPiece& mp = m.Piece(n);
    float nx = ax, ny = ay;
    if (k > 1) NotchPoint(p, n, t.PickNotch[static_cast<size_t>(k)], nx, ny);
    ++e;
    t.EntrySlot[static_cast<size_t>(e)] = m.CurrentPieceSlot;
    for (int16_t j = 0; j < kMatchLines; ++j) {
      const size_t at = static_cast<size_t>(e) * kMatchLines + static_cast<size_t>(j);
      t.RefDx[at] = mp.PosX - nx, t.RefDy[at] = mp.PosY - ny;
      t.RefAngle[at] = mp.PieceAngle, t.RefMirror[at] = mp.MirrorFlags;
    }
  }
  if (e - used < 2) return;
  const int32_t fixation = Chosen(p, "FirstCmb", 0, 3), direction = Chosen(p, "OtherCmb", 2, 2);
  const size_t g = static_cast<size_t>(++t.GroupCount);
  t.CodeValue[g] = static_cast<int16_t>(line * 100 + e);
  t.Mode[g] = static_cast<int16_t>(fixation * 3 + direction + 1);
  t.PickCount = 0;
  m.MarkerModified = 1;
  Redraw(p);
}

void ClearMatch(Program& p) {
  shell::ReleaseAllPieces(p);
  MatchGroupTable& t = p.match;
  t.GroupCount = 0;
  t.CodeValue.fill(0);
  t.Mode.fill(0);
  t.PickCount = 0;
  Redraw(p);
}

void ReMatch(Program& p) {
  shell::ReleaseAllPieces(p);
  p.match.PickCount = 0;
  Redraw(p);
}

// The match groups as the report of message 31 lists them.
void InfoMatch(Program& p) {
  words::MarkerMessage(p, p.match.GroupCount <= 0 ? words::kMkMsgNoMatchGroup : words::kMkMsgMatchGroups);
}

// ---- The rows

struct Row {
  const char* keyword;
  MarkerCommandRoutine run;
};
constexpr Row kRows[] = {
    {"FabricWidth", FabricWidth},
    {"ShrinkLength", ShrinkLength},
    {"ShrinkWidth", ShrinkWidth},
    {"SlantFabric", SlantFabric},
    {"ModBedLW", ModBedLW},
    {"DelBedLW", DelBedLW},
    {"Style", Style},
    {"Label", Label},
    {"PcsName", PieceText<&files::MarkerPiece::NameLabel>},
    {"PcsSubName", PieceText<&files::MarkerPiece::CategoryLabel>},
    {"PcsAnnotation", PieceText<&files::MarkerPiece::AnnotationLabel>},
    {"NocDepth", MarkNotch<&MarkerCommandValues::MarkNotchDepth, 1>},
    {"NocWidth", MarkNotch<&MarkerCommandValues::MarkNotchWidth, 3>},
    {"ScrAllMeas", ScrAllMeas},
    {"MeaItv", MeaItv},
    {"MeaAddItv", MeaAddItv},
    {"MeaAng", MeaAng},
    {"StartRangeGp", StartRangeGp},
    {"ReleaseGp", ReleaseGp},
    {"OutGp", OutGp},
    {"MoveGp", MoveGp},
    {"SlideGp", SlideGp},
    {"RepeatGp", RepeatGp},
    {"StartMatch", StartMatch},
    {"FixMatch", FixMatch},
    {"ClearMatch", ClearMatch},
    {"ReMatch", ReMatch},
    {"InfoMatch", InfoMatch},
    {"AddAssort", [](Program& p) { ChangeAssortment(p, 1); }},
    {"DelAssort", [](Program& p) { ChangeAssortment(p, -1); }},
    {"CpyPcs", [](Program& p) { CopyPieces(p); }},
};

}  // namespace

void RegisterPanelCommands(Program& p) {
  for (const Row& r : kRows) SetMarkerKeyword(p, r.keyword, r.run);
  // The group's steps wait for the click: the group is shown already.
  SetMarkerStepCode(p, shell::kMoveGroupCode, [](Program&, int16_t) {});
  SetMarkerStepCode(p, shell::kSlideGroupCode, [](Program&, int16_t) {});
}

}  // namespace marker::command
