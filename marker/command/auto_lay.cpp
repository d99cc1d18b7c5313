// marker/command: the automatic lay (auto_lay.h).
#include "marker/command/auto_lay.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/vb_error.h"
#include "marker/command/engine.h"
#include "marker/placement/auto_pack.h"
#include "marker/placement/nofit_fill.h"
#include "marker/placement/strip_search.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/hand_placing.h"
#include "marker/shell/stock_panel.h"
#include "marker/shell/toolbars.h"
#include "marker/view/match.h"
#include "marker/view/piece_drawing.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::command {

namespace {

namespace ui = platform::ui;
using placement::AutoLayState;
using placement::AutoOutline;
using placement::AutoPlace;
using placement::AutoProfile;
using placement::AutoRows;
using placement::AutoWindow;

constexpr int16_t kRangePickCode = 72;
// The rows across the fabric of the lays tried: a greedy lay answers a
// finer cut with another lay, not always a better one, so a lay tries each.
constexpr int32_t kRowChoices[] = {256, 192, 320, 128, 384};
// The weights of the gap a place leaves behind it of the lays tried: on
// curved pieces a place that leaves no hole is often worth a little length.
constexpr float kWasteChoices[] = {0, 0.5f, 1};
// And of the exact fill, whose lays after the first cost little (its nofit
// polygons are made once): one weight more.
constexpr float kFillWasteChoices[] = {0, 0.25f, 0.5f, 1};
constexpr size_t kPlainTrialPieces = 400;   // above this many pieces one cut only, and no gap weighed
constexpr int32_t kSearchPlacements = 7200; // pieces laid by the order search of a pass
constexpr int32_t kMaxSearchTrials = 150;
constexpr int32_t kPlainSearchPlacements = 2000;  // and of a plain lay (the search after it gains more)
constexpr int32_t kStartSearchPlacements = 1000;  // and of "Start Lay"'s, whose lays weighing gaps take time too
constexpr int32_t kMaxStartSearchTrials = 70;
// The short search after "Start Lay"'s rows: its work in rounds times the
// points of the outlines laid, at most so many rounds, and the time from the
// command's start that cuts it on a slow or busy machine.
constexpr double kStartSearchWork = 21000;
constexpr int32_t kStartMaxRounds = 36;
constexpr double kStartSearchSeconds = 1.8;
constexpr unsigned kStartMaxThreads = 4;  // trials side by side at most, one a core
// The exact fill's orders searched beside the rows: at most so many rounds,
// and the work that bounds them (rounds times pieces times their corners).
constexpr int32_t kStartFillRounds = 30;
constexpr double kStartFillWork = 90000;
// Its nofit polygons at most (corner pairs of their Minkowski sums): within
// the time of the rows' lays.
constexpr double kStartFillNofitWork = 150000;
constexpr double kSetRoundsSeconds = 300;
constexpr float kEdgeShare = 1e-4f;    // pieces keep this share of the width off the edges
constexpr int16_t kMaxOptimalPasses = 2;
constexpr int16_t kMinGroup = 2, kMaxGroup = 128;
// How far a matched piece that cannot lie at its match is moved along the
// lattice looking for a free place: pitches back towards the start, and on.
constexpr int32_t kMatchPitchesBack = 16, kMatchPitchesOn = 64;
// A corner of an outline shrunk by its allowance moves in at most this many
// allowances, as far as the search's own shrink takes it.
constexpr double kAllowanceMiter = 10;

// The threads of "Start Lay": the panel's setting, or one a core up to four.
int16_t StartThreads(const Program& p) {
  return p.autoLay.SearchThreads > 0 ? p.autoLay.SearchThreads
                                     : static_cast<int16_t>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kStartMaxThreads));
}

struct Lay {
  int16_t pass = 0;     // 0 a plain lay, 1 and 2 the extra passes of "Optimal"
  bool fromStock = false;  // "Continue", and "Start Lay" after a hand lay: what is laid stays
  bool weighGaps = false;  // "Start Lay": also lays that weigh the gaps places leave
};

files::MarkerPiece& Piece(Program& p, int16_t k) { return p.pieces.Piece(k); }

float Wrapped(float a) {
  float w = std::fmod(a, 360.0f);
  if (w < 0) w += 360;
  return w == 360 ? 0 : w;
}

// Whether "Fix Direction" lets a piece turn by d degrees.
bool TurnAllowed(const Program& p, float d) {
  const float w = Wrapped(d);
  if (w == 0) return true;
  switch (p.shell.settings.FixDirection) {
    case 360: return false;
    case 180: return w == 180;
    case 90: return std::fmod(w, 90.0f) == 0;
    default: return true;
  }
}

// The slot of stock picture v of the line shown, 0 when there is none.
int16_t SlotOfPicture(Program& p, float v) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t c = m.CurrentStyleCode;
  if (c < 1 || c > m.AssortLineCount || !std::isfinite(v)) return 0;
  const int16_t picture = static_cast<int16_t>(std::lround(std::clamp(v, 0.0f, 400.0f)));
  if (picture < 1 || picture > m.Line(c).LinePieceCount) return 0;
  const int16_t slot = m.StockSlotOrder(picture, c);
  return slot >= 1 && slot <= m.Line(c).LinePieceCount ? slot : picture;
}

void ClearRules(AutoLayState& a, bool turns, bool kinds) {
  if (turns) {
    std::fill(a.TurnMode.cells.begin(), a.TurnMode.cells.end(), int16_t{0});
    std::fill(a.TurnAngle.cells.begin(), a.TurnAngle.cells.end(), 0.0f);
  }
  if (kinds) {
    std::fill(a.NoLay.cells.begin(), a.NoLay.cells.end(), int16_t{0});
    a.LargeOnly = 0;
    a.ReArrange.clear();
  }
}

// The rules fit the lines again: none set, the range picks dropped, and the
// range groups that name a piece no longer there emptied.
void Prepare(Program& p) {
  AutoLayState& a = p.autoLay;
  if (a.Prepared != 0) return;
  ClearRules(a, true, true);
  a.RangePickCount = 0;
  PieceRangeGroups& r = p.ranges;
  int16_t kept = 0;
  for (int16_t g = 1; g <= std::min(r.Count, kMaxRangeGroups); ++g) {
    const auto& group = r.Groups[static_cast<size_t>(g)];
    bool valid = group[0] >= kMinGroup && group[0] <= kMaxGroup;
    for (int16_t i = 1; valid && i <= group[0]; ++i)
      valid = group[static_cast<size_t>(i)] >= 1 && group[static_cast<size_t>(i)] <= p.pieces.MarkerPieceCount;
    if (valid) r.Groups[static_cast<size_t>(++kept)] = group;
  }
  for (int16_t g = static_cast<int16_t>(kept + 1); g <= std::min(r.Count, kMaxRangeGroups); ++g) r.Groups[static_cast<size_t>(g)].fill(0);
  r.Count = kept;
  a.Prepared = 1;
}

// A turn rule for stock picture step 2 of the line shown, or of every line
// of its garment after a "Y" in step 1.
void SetTurnRule(Program& p, int16_t mode) {
  files::MarkerPieceSet& m = p.pieces;
  const MarkerStepTable& s = p.steps;
  const int16_t slot = SlotOfPicture(p, s.Value[2]);
  const int16_t c = m.CurrentStyleCode;
  if (slot == 0) {
    words::MarkerMessage(p, 21);  // the value is out of range
    return;
  }
  const float angle = mode == placement::kAutoTurnMayAngle || mode == placement::kAutoTurnFixAngle ? s.Value[3] : 180.0f;
  if (!std::isfinite(angle)) {
    words::MarkerMessage(p, 21);
    return;
  }
  const bool all = !s.Text[1].empty() && (s.Text[1][0] == 'Y' || s.Text[1][0] == 'y');
  for (int16_t j = 1; j <= std::min(m.AssortLineCount, files::kMaxAssortLines); ++j) {
    const files::AssortLine& l = m.Line(j);
    const bool same = j == c || (all && l.LineGarmentBase == m.Line(c).LineGarmentBase);
    if (!same || slot > l.LinePieceCount) continue;
    p.autoLay.TurnMode(slot, j) = mode;
    p.autoLay.TurnAngle(slot, j) = Wrapped(angle);
  }
}

void NoLay(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t slot = SlotOfPicture(p, p.steps.Value[1]);
  if (slot == 0) {
    words::MarkerMessage(p, 21);
    return;
  }
  for (int16_t j = 1; j <= std::min(m.AssortLineCount, files::kMaxAssortLines); ++j)
    if (slot <= m.Line(j).LinePieceCount) p.autoLay.NoLay(slot, j) = 1;
}

void ReArrange(Program& p) {
  const int16_t slot = SlotOfPicture(p, p.steps.Value[1]);
  const float place = p.steps.Value[2];
  if (slot == 0 || !std::isfinite(place) || place < 1 || place > files::kMaxKinds) {
    words::MarkerMessage(p, 21);
    return;
  }
  std::vector<std::pair<int16_t, int16_t>>& r = p.autoLay.ReArrange;
  if (r.size() >= static_cast<size_t>(placement::kMaxReArrange)) r.erase(r.begin());
  r.emplace_back(slot, static_cast<int16_t>(std::lround(place)));
}

void LargeOnly(Program& p) {
  const float v = p.steps.Value[1];
  if (!std::isfinite(v) || v < 0) {
    words::MarkerMessage(p, 21);
    return;
  }
  p.autoLay.LargeOnly = static_cast<int16_t>(std::min(std::lround(v), long{files::kMaxKinds}));
}

// "Start Range": the laid piece under the pick joins the picks, drawn
// highlighted.
void RangePick(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  MarkerStepTable& s = p.steps;
  placement::MarkerSelection& sel = p.selection;
  if (p.autoLay.RangePickCount == 0 && sel.Count > 0) {
    // The first pick lets go the selection of before (another panel's
    // picks), shown then as a redraw shows it.
    const std::vector<int16_t> before(sel.Pieces.begin() + 1,
                                      sel.Pieces.begin() + 1 + std::min<int16_t>(sel.Count, placement::kMaxSelection));
    sel.Count = 0;
    for (const int16_t n : before)
      if (n >= 1 && n <= m.MarkerPieceCount && Piece(p, n).LaidFlag != 0)
        view::DrawMarkerPieceInPlace(p, n, view::RedrawMode(p, n));
  }
  s.MarkerPickPoint[0] = s.PickX[1], s.MarkerPickPoint[1] = s.PickY[1];
  placement::PickMarkerPiece(p);
  const int16_t k = m.CurrentMarkerPiece;
  m.CurrentMarkerPiece = 0;
  if (k < 1 || k > m.MarkerPieceCount || Piece(p, k).LaidFlag == 0) return;
  for (int16_t i = 1; i <= sel.Count; ++i)
    if (sel.Pieces[static_cast<size_t>(i)] == k) return;
  if (sel.Count >= kMaxGroup) return;
  sel.Pieces[static_cast<size_t>(++sel.Count)] = k;
  p.autoLay.RangePickCount = sel.Count;
  view::DrawMarkerPieceInPlace(p, k, -1);
}

// "End Range": the picks become one range group, as the group window's.
void EndRange(Program& p) {
  placement::MarkerSelection& sel = p.selection;
  const int16_t picks = p.autoLay.RangePickCount;
  if (picks < kMinGroup || picks > kMaxGroup || sel.Count != picks || p.ranges.Count >= kMaxRangeGroups) {
    words::MarkerMessage(p, words::kMkMsgAutoRangeCount);
  } else {
    for (const MarkerKeywordRow& r : p.commandTables.keywords)
      if (r.keyword == "EndRangeGp" && r.run) r.run(p);
  }
  placement::DrawSelection(p, 0);
  p.autoLay.RangePickCount = 0;
  // The group's pieces as every redraw shows them.
  if (p.shell.FormLoadingFlag == 0) {
    view::ClearMarkerViews(p);
    view::RedrawMarker(p);
  }
}

void ReleaseGroups(Program& p) {
  PieceRangeGroups& r = p.ranges;
  for (int16_t g = 1; g <= std::min(r.Count, kMaxRangeGroups); ++g) r.Groups[static_cast<size_t>(g)].fill(0);
  r.Count = 0;
  // The pieces drawn as a group's are drawn in their own colours again.
  if (p.shell.FormLoadingFlag == 0) {
    view::ClearMarkerViews(p);
    view::RedrawMarker(p);
  }
}

// ---------------------------------------------------------------------------
// The lay.

// One piece's place.
struct Spot {
  float X = 0, Y = 0, Angle = 0;
  int16_t Flags = 0, Laid = 0;
};

// A range group to lay as a block: its members and their places.
struct Block {
  std::vector<int16_t> members;
  std::vector<Spot> spots;
};

// The placed outline of piece k as it lies now.
AutoOutline OutlineOf(Program& p, int16_t k) {
  const files::MarkerPiece& mp = Piece(p, k);
  const files::PointStore& s = p.pieces.MarkerPointStore;
  AutoOutline o;
  o.X.reserve(static_cast<size_t>(std::max<int16_t>(mp.OutlineCount, 0)));
  o.Y.reserve(o.X.capacity());
  for (int32_t i = 0; i < mp.OutlineCount; ++i) {
    const size_t at = files::PointStore::At(mp.FirstPoint + i);
    o.X.push_back(s.PlacedX[at]);
    o.Y.push_back(s.PlacedY[at]);
  }
  return o;
}

void PutAt(Program& p, int16_t k, const Spot& at) {
  files::MarkerPiece& mp = Piece(p, k);
  mp.PosX = at.X, mp.PosY = at.Y, mp.PieceAngle = at.Angle, mp.MirrorFlags = at.Flags;
  placement::PlacePieceGeometry(p, k);
}

// What piece k's outline gives up to the others: every edge moves in by
// half its allowance, so that two pieces overlap by no more than the
// allowance, as a hand drop lets them (there one outline moves in by all
// of it against the other whole).
float AllowanceOf(const Program& p, int16_t k) {
  const PieceGapTable& g = p.gaps;
  if (g.PieceGapSetting < 0 && g.Count > 0) return std::max(0.0f, g.Value[1]) / 2;
  for (int16_t e = 1; e <= std::min(g.Count, kMaxPieceGaps); ++e)
    if (g.Piece[static_cast<size_t>(e)] == k) return std::max(0.0f, g.Value[static_cast<size_t>(e)]) / 2;
  return 0;
}

// How a lay lays: the rows across the fabric, and the weight of the gap a
// place leaves behind it (AutoFindPlace).
struct Way {
  int32_t rows = kRowChoices[0];
  float waste = 0;
};

// The laid pieces by the columns of the fabric's length their boxes reach
// into, so that the checks of one piece look only at the pieces whose boxes
// could meet its own. Two boxes meet only where their x ranges overlap, and
// a column lies in both ranges there. It holds what lay when it was made and
// what was added since: no piece in it may move while it is used.
struct LaidIndex {
  static constexpr int32_t kMaxColumns = 1 << 16;
  double column = 1;                          // the length a column covers
  std::vector<std::vector<int16_t>> columns;  // the pieces whose boxes reach into each
  std::vector<int16_t> everywhere;            // boxes not finite along x: near any piece
  std::vector<uint32_t> seen;                 // by piece: the last query that listed it
  uint32_t query = 0;

  int32_t Column(float x) const {
    return static_cast<int32_t>(std::clamp(std::floor(x / column), 0.0, double{kMaxColumns - 1}));
  }
  // Every laid piece, the columns about as long as the mean piece.
  explicit LaidIndex(Program& p) {
    files::MarkerPieceSet& m = p.pieces;
    double sum = 0;
    int32_t counted = 0;
    for (int16_t k = 1; k <= m.MarkerPieceCount; ++k) {
      const files::MarkerPiece& mp = m.Piece(k);
      const double extent = std::max(mp.XMax - mp.XMin, mp.YMax - mp.YMin);
      if (std::isfinite(extent) && extent > 0) sum += extent, ++counted;
    }
    if (counted > 0 && sum / counted > 1e-9) column = sum / counted;
    seen.assign(static_cast<size_t>(std::max<int16_t>(m.MarkerPieceCount, 0)) + 1, 0);
    for (int16_t k = 1; k <= m.MarkerPieceCount; ++k)
      if (m.Piece(k).LaidFlag != 0) Add(p, k);
  }
  void Add(Program& p, int16_t k) {
    const files::MarkerPiece& mp = Piece(p, k);
    if (!std::isfinite(mp.PlacedXMin) || !std::isfinite(mp.PlacedXMax)) {
      everywhere.push_back(k);
      return;
    }
    const int32_t last = Column(mp.PlacedXMax);
    if (columns.size() <= static_cast<size_t>(last)) columns.resize(static_cast<size_t>(last) + 1);
    for (int32_t c = Column(mp.PlacedXMin); c <= last; ++c) columns[static_cast<size_t>(c)].push_back(k);
  }
  // The pieces whose boxes could meet piece k's (k among them when it lies
  // in the index), each once; every piece when k's box is not finite.
  void Near(Program& p, int16_t k, std::vector<int16_t>& out) {
    out.clear();
    const files::MarkerPiece& mp = Piece(p, k);
    if (!std::isfinite(mp.PlacedXMin) || !std::isfinite(mp.PlacedXMax)) {
      for (int16_t j = 1; j <= p.pieces.MarkerPieceCount; ++j) out.push_back(j);
      return;
    }
    ++query;
    auto take = [&](int16_t j) {
      uint32_t& s = seen[static_cast<size_t>(j)];
      if (s != query) s = query, out.push_back(j);
    };
    for (const int16_t j : everywhere) take(j);
    const int32_t last = std::min(Column(mp.PlacedXMax), static_cast<int32_t>(columns.size()) - 1);
    for (int32_t c = Column(mp.PlacedXMin); c <= last; ++c)
      for (const int16_t j : columns[static_cast<size_t>(c)]) take(j);
  }
};

struct Fabric {
  std::vector<AutoWindow> windows;
  float edge = 0;      // the margin kept off each edge
  float width = 0;
  float waste = 0;
  AutoRows rows;
  LaidIndex* laid = nullptr;  // the pieces laid about the piece in hand, when a lay keeps them
  std::vector<int16_t>* near = nullptr;  // its work list for laid->Near
};

Fabric FabricFor(Program& p, const Way& way) {
  const MarkerFabric& f = p.fabric;
  const int32_t rowCount = way.rows;
  Fabric fb;
  fb.waste = way.waste;
  fb.width = f.FabricWidth;
  fb.edge = f.FabricWidth * kEdgeShare;
  const float limit = f.MarkerLengthLimit > 0 ? f.MarkerLengthLimit : 1e30f;
  float start = 0;
  for (int16_t j = 1; j <= std::min(f.BedCount, kMaxBeds); ++j) {
    const float len = f.BedLength[static_cast<size_t>(j)], wid = std::min(f.BedWidth[static_cast<size_t>(j)], f.FabricWidth);
    if (len <= 0) break;
    if (wid > 0) fb.windows.push_back({start + fb.edge, std::min(start + len, limit) - fb.edge, wid - fb.edge});
    start += len;
  }
  if (f.BedCount == 0) fb.windows.push_back({fb.edge, limit - fb.edge, f.FabricWidth - fb.edge});
  const float usable = f.FabricWidth - 2 * fb.edge;
  placement::AutoRowsInit(fb.rows, fb.edge, f.FabricWidth - fb.edge, usable / static_cast<float>(rowCount));
  return fb;
}

// Piece k lies on the fabric as a laid piece: reference point inside the
// fabric, outline inside the frame and its window, and (with `overlaps`) no
// overlap with another by the program's own test.
bool LiesWell(Program& p, const Fabric& fb, int16_t k, bool overlaps = true) {
  const files::MarkerPiece& mp = Piece(p, k);
  if (mp.PosX <= 0 || mp.PosY <= 0 || mp.PosY >= fb.width) return false;
  if (mp.PlacedXMin < 0 || mp.PlacedYMin < 0 || mp.PlacedYMax > fb.width) return false;
  bool inWindow = false;
  for (const AutoWindow& w : fb.windows)
    inWindow = inWindow || (mp.PlacedXMin >= w.XStart - fb.edge && mp.PlacedXMax <= w.XEnd + fb.edge && mp.PlacedYMax <= w.YTop + fb.edge);
  if (!inWindow) return false;
  if (!overlaps) return true;
  if (fb.laid) {
    fb.laid->Near(p, k, *fb.near);
    placement::FindPieceOverlapsAmong(p, k, *fb.near);
  } else {
    int16_t piece = k, mode = 0;
    placement::FindPieceOverlaps(p, piece, mode);
  }
  return p.overlaps.Count == 0;
}

// The turns of piece k (line, slot) relative to its stock turn.
std::vector<float> TurnsOf(const Program& p, int16_t line, int16_t slot, const Lay& lay) {
  const AutoLayState& a = p.autoLay;
  const int16_t mode = line >= 1 && slot >= 1 ? a.TurnMode(slot, line) : int16_t{0};
  const float angle = line >= 1 && slot >= 1 ? a.TurnAngle(slot, line) : 0.0f;
  std::vector<float> turns;
  switch (mode) {
    case placement::kAutoTurnMay180: turns = {0, 180}; break;
    case placement::kAutoTurnFix180: turns = {180}; break;
    case placement::kAutoTurnMayAngle: turns = {0, angle, -angle}; break;
    case placement::kAutoTurnFixAngle: turns = {angle}; break;
    default: turns = {0}; break;
  }
  if (lay.pass > 0) {
    const size_t n = turns.size();
    for (size_t i = 0; i < n; ++i) turns.push_back(turns[i] + 180);
  }
  std::vector<float> allowed;
  for (float t : turns) {
    const float w = Wrapped(t);
    if (TurnAllowed(p, w) && std::find(allowed.begin(), allowed.end(), w) == allowed.end()) allowed.push_back(w);
  }
  if (allowed.empty()) allowed.push_back(0);
  return allowed;
}

// Whether laid piece k overlaps another deeper than a millionth of their
// size: the push's slides in single precision may end a little inside the
// outline they follow, more than a lay may keep.
bool CrossesAnother(Program& p, const Fabric& fb, int16_t k) {
  const files::MarkerPiece& a = Piece(p, k);
  auto outline = [&](int16_t n) {
    const AutoOutline o = OutlineOf(p, n);
    placement::SearchShape s;
    s.X.assign(o.X.begin(), o.X.end()), s.Y.assign(o.Y.begin(), o.Y.end());
    return s;
  };
  const placement::SearchShape mine = outline(k);
  std::vector<int16_t> all;
  if (fb.laid) {
    fb.laid->Near(p, k, *fb.near);
  } else {
    for (int16_t j = 1; j <= p.pieces.MarkerPieceCount; ++j) all.push_back(j);
  }
  for (const int16_t j : fb.laid ? *fb.near : all) {
    const files::MarkerPiece& o = Piece(p, j);
    if (j == k || o.LaidFlag == 0 || o.PlacedXMax <= a.PlacedXMin || a.PlacedXMax <= o.PlacedXMin ||
        o.PlacedYMax <= a.PlacedYMin || a.PlacedYMax <= o.PlacedYMin)
      continue;
    const float size = std::max({a.PlacedXMax - a.PlacedXMin, a.PlacedYMax - a.PlacedYMin, o.PlacedXMax - o.PlacedXMin,
                                 o.PlacedYMax - o.PlacedYMin});
    if (placement::OutlinesCross(mine, outline(j), 1e-6 * size)) return true;
  }
  return false;
}

// Pushes piece k to contact at 0, 30 and 0 degrees; a push that leaves it
// lying badly is taken back.
void PushToContact(Program& p, const Fabric& fb, int16_t k) {
  files::MarkerPiece& mp = Piece(p, k);
  for (float a : {0.0f, 30.0f, 0.0f}) {
    const Spot before{mp.PosX, mp.PosY, mp.PieceAngle, mp.MirrorFlags, mp.LaidFlag};
    p.selection.Count = 1;
    p.selection.Pieces[1] = k;
    p.pieces.CurrentMarkerPiece = k;
    mp.LaidFlag = 0;
    p.bump.SlidFromTouch = 0;
    placement::BumpPiece(p, a);
    p.selection.Count = 0;
    p.pieces.CurrentMarkerPiece = 0;
    mp.LaidFlag = before.Laid;
    // A push that did not move the piece leaves it as sound as it was.
    if (mp.PosX == before.X && mp.PosY == before.Y) continue;
    if (!LiesWell(p, fb, k) || CrossesAnother(p, fb, k)) PutAt(p, k, before);
  }
}

// Takes piece k (of line, slot) out of stock at `at`.
void TakeFromStock(Program& p, int16_t k, int16_t line, int16_t slot, const Spot& at) {
  files::MarkerPieceSet& m = p.pieces;
  PutAt(p, k, at);
  int16_t& stock = m.SlotStock(slot, line);
  if (stock > 0) --stock;
  Piece(p, k).LaidFlag = line;
}

struct Candidate {
  int16_t piece = 0, line = 0, slot = 0;
  float area = 0, height = 0;
};

// Piece k's best place over its turns, from its stock turn `base`.
bool BestPlace(Program& p, Fabric& fb, const Candidate& c, const Spot& base, const Lay& lay, Spot& best) {
  files::MarkerPiece& mp = Piece(p, c.piece);
  const float allowance = AllowanceOf(p, c.piece);
  bool found = false;
  float bestRight = 0, bestY = 0;
  for (float turn : TurnsOf(p, c.line, c.slot, lay)) {
    const Spot probe{0, 0, Wrapped(base.Angle + turn), base.Flags, 0};
    PutAt(p, c.piece, probe);
    const AutoProfile profile = placement::MakeAutoProfile({OutlineOf(p, c.piece)}, fb.rows.RowHeight, allowance);
    AutoPlace place;
    if (!placement::AutoFindPlace(fb.rows, profile, fb.windows, fb.edge, fb.edge, fb.width - fb.edge, place, fb.waste)) continue;
    if (!found || place.RightX < bestRight || (place.RightX == bestRight && place.Y < bestY)) {
      best = {place.X, place.Y, probe.Angle, probe.Flags, c.line};
      bestRight = place.RightX, bestY = place.Y;
      found = true;
    }
  }
  mp.PosX = mp.PosY = 0;
  return found;
}

// The stock strip as the stock is now: a lay shown on the fabric is never
// shown in stock too.
void ShowStock(Program& p) {
  int16_t all = 0;
  shell::DrawStockPieces(p, all);
  shell::UpdateStockCountLabels(p);
}

// Where matched piece k lies: at its match (x, y), or moved from there by
// whole lattice pitches along the directions it matches in (`mode` 1 y,
// 2 x, 3 both), so that it stays on its partner's checks; the nearest to
// the marker's start first. False when none lies on the fabric clear of the
// others; k is then left where it was tried last.
bool MatchedSpot(Program& p, const Fabric& fb, int16_t k, int16_t mode, float& x, float& y) {
  files::MarkerPiece& mp = Piece(p, k);
  const command::MarkerLattice& lat = p.lattice;
  const float px = (mode == 2 || mode == 3) && lat.XPitch > 0 ? lat.XPitch : 0;
  const float py = (mode == 1 || mode == 3) && lat.YPitch > 0 ? lat.YPitch : 0;
  std::vector<std::pair<float, float>> spots;
  const int32_t iFrom = px > 0 ? -std::min<int32_t>(kMatchPitchesBack, static_cast<int32_t>(x / px)) : 0;
  const int32_t iTo = px > 0 ? kMatchPitchesOn : 0;
  const int32_t jFrom = py > 0 ? -static_cast<int32_t>(y / py) : 0;
  const int32_t jTo = py > 0 ? static_cast<int32_t>((fb.width - y) / py) : 0;
  for (int32_t i = iFrom; i <= iTo; ++i)
    for (int32_t j = jFrom; j <= jTo; ++j) spots.emplace_back(x + static_cast<float>(i) * px, y + static_cast<float>(j) * py);
  std::stable_sort(spots.begin(), spots.end(), [&](const auto& a, const auto& b) {
    return a.first < b.first || (a.first == b.first && std::fabs(a.second - y) < std::fabs(b.second - y));
  });
  for (const auto& [sx, sy] : spots) {
    PutAt(p, k, {sx, sy, mp.PieceAngle, mp.MirrorFlags, mp.LaidFlag});
    if (LiesWell(p, fb, k) && !CrossesAnother(p, fb, k)) {
      x = sx, y = sy;
      return true;
    }
  }
  return false;
}

// Lays piece c from stock; false when it fits nowhere (it stays in stock as
// it was).
bool LayPiece(Program& p, Fabric& fb, const Candidate& c, const Lay& lay, bool draw) {
  files::MarkerPieceSet& m = p.pieces;
  files::MarkerPiece& mp = Piece(p, c.piece);
  const Spot stock{mp.PosX, mp.PosY, mp.PieceAngle, mp.MirrorFlags, mp.LaidFlag};
  // A piece taken from stock lies as its match says, as by hand.
  m.CurrentMarkerPiece = c.piece;
  placement::DecodePieceNumber(p, c.piece);
  view::TakeMatchTurn(p);
  m.CurrentMarkerPiece = 0;
  const Spot base{0, 0, mp.PieceAngle, mp.MirrorFlags, 0};
  Spot at;
  if (!BestPlace(p, fb, c, base, lay, at)) {
    PutAt(p, c.piece, stock);
    return false;
  }
  TakeFromStock(p, c.piece, c.line, c.slot, at);
  bool matched = false;
  if (p.match.GroupCount > 0) {
    float x = at.X, y = at.Y;
    m.CurrentMarkerPiece = c.piece;
    view::ApplyMatchAfterDrop(p, x, y);
    m.CurrentMarkerPiece = 0;
    matched = p.matched.MatchApplied != 0;
    if (matched && (x != at.X || y != at.Y) && !MatchedSpot(p, fb, c.piece, p.matched.CurrentMatchMode, x, y)) {
      // No place keeps its match: it stays in stock, to be told.
      PutAt(p, c.piece, stock);
      mp.LaidFlag = 0;
      ++m.SlotStock(c.slot, c.line);
      return false;
    }
  }
  // A push would take a matched piece off its partner's stripe.
  if (!matched) PushToContact(p, fb, c.piece);
  placement::AutoRowsOccupy(fb.rows, OutlineOf(p, c.piece), AllowanceOf(p, c.piece));
  if (draw) {
    view::DrawMarkerPiece(p, c.piece, 1);
    shell::UpdateStockCountLabels(p);
  }
  return true;
}

// Where a block too tall or too long for the band a lay keeps off the
// edges lies: at the height it lay (moved in only as far as the fabric's
// edges need, the members' pushes end a float's step past one), in the
// first place along x where its rows meet nothing laid, over every window
// as wide and as long as it is, its bed's two ends included. The band's
// margin is the lay's own safety, not a rule of the fabric: a group the
// user pushed to both edges, or to both ends of a bed, lies there again.
// False when it fits no window so.
bool PlaceTallBlock(Program& p, const Fabric& fb, const AutoProfile& profile, const Spot& ref, float refXMin,
                    AutoPlace& place) {
  const double height = double{profile.Top} - profile.Bottom, length = double{profile.Right} - profile.Left;
  if (!(height > 0) || profile.Spans.empty()) return false;
  const double h = fb.rows.RowHeight;
  const double lay = double{ref.Y} + profile.Bottom;  // the block's bottom as it lay
  const double slip = 1e-6 * fb.width;               // a float's steps of the push
  bool found = false;
  for (const AutoWindow& w : fb.windows) {
    const double top = double{w.YTop} + fb.edge;  // the window's own width
    const double start = double{w.XStart} - fb.edge, end = double{w.XEnd} + fb.edge;  // and its own ends
    if (height > top + slip || length > end - start + slip) continue;
    const double bottom = std::clamp(lay, 0.0, std::max(0.0, top - height));
    const float dy = bottom == lay ? ref.Y : static_cast<float>(bottom - profile.Bottom);
    // Rows of the lay's height from the block's bottom, holding every
    // outline laid so far, the margins included.
    AutoRows rows;
    const int32_t count = static_cast<int32_t>(profile.Spans.size());
    placement::AutoRowsInit(rows, static_cast<float>(bottom), static_cast<float>(bottom + (count + 0.5) * h), static_cast<float>(h));
    if (rows.Rows < count) continue;
    for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k)
      if (Piece(p, k).LaidFlag != 0) placement::AutoRowsOccupy(rows, OutlineOf(p, k), AllowanceOf(p, k));
    const float xFrom = std::max(static_cast<float>(start - profile.Left), refXMin);
    // A block longer than its bed by a float's step lies from the bed's start.
    float xLimit = static_cast<float>(end - profile.Right), x = 0;
    if (xLimit < xFrom && xFrom - xLimit <= slip) xLimit = xFrom;
    if (found) xLimit = std::min(xLimit, place.RightX - profile.Right);
    if (!placement::AutoRowsFit(rows, profile, 0, xFrom, xLimit, x)) continue;
    place = {x, dy, x + profile.Right};
    found = true;
  }
  return found;
}

// Lays block b from stock as one piece; false when it fits nowhere.
bool LayBlock(Program& p, Fabric& fb, const Block& b) {
  files::MarkerPieceSet& m = p.pieces;
  std::vector<AutoOutline> outlines;
  const Spot ref = b.spots.front();
  for (size_t i = 0; i < b.members.size(); ++i) {
    Spot rel = b.spots[i];
    rel.X -= ref.X, rel.Y -= ref.Y;
    PutAt(p, b.members[i], rel);
    outlines.push_back(OutlineOf(p, b.members[i]));
  }
  const AutoProfile profile = placement::MakeAutoProfile(outlines, fb.rows.RowHeight);
  AutoPlace place;
  // Every member's reference point must stay inside the fabric.
  float refXMin = fb.edge, refYMin = fb.edge, refYMax = fb.width - fb.edge;
  for (const Spot& s : b.spots) {
    refXMin = std::max(refXMin, fb.edge - (s.X - ref.X));
    refYMin = std::max(refYMin, fb.edge - (s.Y - ref.Y));
    refYMax = std::min(refYMax, fb.width - fb.edge - (s.Y - ref.Y));
  }
  const bool fits = placement::AutoFindPlace(fb.rows, profile, fb.windows, refXMin, refYMin, refYMax, place, fb.waste) ||
                    PlaceTallBlock(p, fb, profile, ref, refXMin, place);
  for (size_t i = 0; i < b.members.size(); ++i) {
    const int16_t k = b.members[i];
    if (!fits) {
      PutAt(p, k, {});
      continue;
    }
    Spot at = b.spots[i];
    at.X += place.X - ref.X, at.Y += place.Y - ref.Y;
    m.CurrentMarkerPiece = k;
    placement::DecodePieceNumber(p, k);
    const int16_t line = m.CurrentPieceLine, slot = m.CurrentPieceSlot;
    m.CurrentMarkerPiece = 0;
    TakeFromStock(p, k, line, slot, at);
    placement::AutoRowsOccupy(fb.rows, OutlineOf(p, k));
    view::DrawMarkerPiece(p, k, 1);
  }
  return fits;
}

// The laid members of each range group with their places.
std::vector<Block> LaidBlocks(Program& p) {
  std::vector<Block> blocks;
  const PieceRangeGroups& r = p.ranges;
  for (int16_t g = 1; g <= std::min(r.Count, kMaxRangeGroups); ++g) {
    const auto& group = r.Groups[static_cast<size_t>(g)];
    Block b;
    bool laid = group[0] >= kMinGroup;
    for (int16_t i = 1; laid && i <= std::min(group[0], kMaxGroup); ++i) {
      const int16_t k = group[static_cast<size_t>(i)];
      laid = k >= 1 && k <= p.pieces.MarkerPieceCount && Piece(p, k).LaidFlag != 0 &&
             std::find(b.members.begin(), b.members.end(), k) == b.members.end();
      if (!laid) break;
      const files::MarkerPiece& mp = Piece(p, k);
      b.members.push_back(k);
      b.spots.push_back({mp.PosX, mp.PosY, mp.PieceAngle, mp.MirrorFlags, mp.LaidFlag});
    }
    bool shared = false;
    for (const Block& other : blocks)
      for (int16_t k : b.members) shared = shared || std::find(other.members.begin(), other.members.end(), k) != other.members.end();
    if (laid && !shared) blocks.push_back(std::move(b));
  }
  return blocks;
}

// The pieces in stock that the rules let lay, in their order.
std::vector<Candidate> StockToLay(Program& p, const std::vector<Block>& blocks, const Lay& lay) {
  files::MarkerPieceSet& m = p.pieces;
  const AutoLayState& a = p.autoLay;
  std::vector<Candidate> list;
  for (int16_t k = 1; k <= m.MarkerPieceCount; ++k) {
    const files::MarkerPiece& mp = Piece(p, k);
    if (mp.LaidFlag != 0 || mp.OutlineCount < 3) continue;
    bool inBlock = false;
    for (const Block& b : blocks) inBlock = inBlock || std::find(b.members.begin(), b.members.end(), k) != b.members.end();
    if (inBlock) continue;
    placement::DecodePieceNumber(p, k);
    const int16_t line = m.CurrentPieceLine, slot = m.CurrentPieceSlot;
    if (line < 1 || slot < 1 || a.NoLay(slot, line) != 0) continue;
    // A broken outline sorts last (and will fit nowhere).
    const float area = std::isfinite(mp.PieceArea) ? mp.PieceArea : -1, height = mp.YMax - mp.YMin;
    list.push_back({k, line, slot, area, std::isfinite(height) ? height : -1});
  }
  // "Large Only": the kinds of each line ranked by area, equal areas by slot.
  if (a.LargeOnly > 0) {
    std::vector<Candidate> kept;
    for (const Candidate& c : list) {
      int16_t rank = 1;
      const files::AssortLine& l = m.Line(c.line);
      const int32_t first = [&] {
        int32_t base = 0;
        for (int16_t j = 1; j < c.line; ++j) base += int32_t{m.Line(j).LinePieceCount} * m.Line(j).LineGarmentCount;
        return base;
      }();
      for (int16_t s = 1; s <= l.LinePieceCount; ++s) {
        const float other = Piece(p, static_cast<int16_t>(first + s)).PieceArea;
        if (s != c.slot && (other > c.area || (other == c.area && s < c.slot))) ++rank;
      }
      if (rank <= a.LargeOnly) kept.push_back(c);
    }
    list = std::move(kept);
  }
  const bool byHeight = lay.pass == 2;
  std::stable_sort(list.begin(), list.end(), [&](const Candidate& x, const Candidate& y) {
    const float kx = byHeight ? x.height : x.area, ky = byHeight ? y.height : y.area;
    return kx > ky;
  });
  // "ReArrange": the pieces of a kind take the place named among the kinds,
  // the kinds counted in the order they come.
  for (const auto& [slot, place] : a.ReArrange) {
    std::vector<Candidate> moved, rest;
    for (const Candidate& c : list) (c.slot == slot ? moved : rest).push_back(c);
    if (moved.empty()) continue;
    std::vector<int16_t> kinds;
    size_t at = rest.size();
    for (size_t i = 0; i < rest.size(); ++i) {
      if (std::find(kinds.begin(), kinds.end(), rest[i].slot) != kinds.end()) continue;
      kinds.push_back(rest[i].slot);
      if (static_cast<int16_t>(kinds.size()) == place) {
        at = i;
        break;
      }
    }
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(at), moved.begin(), moved.end());
    list = std::move(rest);
  }
  return list;
}

// The places of every piece and the stock counts, to keep the better lay.
struct Snapshot {
  int16_t pieces = 0;
  std::vector<Spot> spots;
  std::vector<int16_t> stock;
  float length = 0;
  int32_t laid = 0;
  int32_t left = 0;  // pieces the lay tried and left in stock
};

Snapshot Take(Program& p) {
  Snapshot s;
  files::MarkerPieceSet& m = p.pieces;
  s.pieces = m.MarkerPieceCount;
  for (int16_t k = 1; k <= m.MarkerPieceCount; ++k) {
    const files::MarkerPiece& mp = Piece(p, k);
    s.spots.push_back({mp.PosX, mp.PosY, mp.PieceAngle, mp.MirrorFlags, mp.LaidFlag});
    s.laid += mp.LaidFlag != 0 ? 1 : 0;
  }
  s.stock = m.SlotStock.cells;
  placement::UpdateMarkerLength(p);
  s.length = p.fabric.UsedLength;
  return s;
}

void Restore(Program& p, const Snapshot& s) {
  files::MarkerPieceSet& m = p.pieces;
  if (s.pieces != m.MarkerPieceCount) return;
  for (int16_t k = 1; k <= m.MarkerPieceCount; ++k) {
    const Spot& at = s.spots[static_cast<size_t>(k - 1)];
    PutAt(p, k, at);
    Piece(p, k).LaidFlag = at.Laid;
  }
  m.SlotStock.cells = s.stock;
}

// The end of every lay: no undo, the marker changed, the stock and the
// length shown again.
void FinishLay(Program& p, int32_t left) {
  placement::EmptyUndoRing(p);
  p.pieces.MarkerModified = 1;
  p.pieces.CurrentMarkerPiece = 0;
  p.selection.Count = 0;
  int16_t all = 0;
  shell::DrawStockPieces(p, all);
  shell::UpdateStockCountLabels(p);
  shell::RefreshMarkerToolbars(p);
  if (p.shell.FormLoadingFlag == 0) {
    view::ClearMarkerViews(p);
    view::RedrawMarker(p);
  }
  placement::UpdateMarkerLength(p);
  if (left > 0) words::MarkerMessage(p, words::kMkMsgAutoInStock, std::to_string(left));
}

// One lay of `list` after the blocks, from what lies on the fabric now;
// the count of pieces it left in stock. Stops after the piece in hand when
// the command `keyword` ended meanwhile.
int32_t LayOnce(Program& p, const std::vector<Block>& blocks, const std::vector<Candidate>& list, const Way& way,
                const Lay& lay, const std::string& keyword, bool draw, bool& stopped) {
  files::MarkerPieceSet& m = p.pieces;
  Fabric fb = FabricFor(p, way);
  for (int16_t k = 1; k <= m.MarkerPieceCount; ++k)
    if (Piece(p, k).LaidFlag != 0) placement::AutoRowsOccupy(fb.rows, OutlineOf(p, k), AllowanceOf(p, k));
  // Each piece laid joins the index once it lies; none moves after.
  LaidIndex laid(p);
  std::vector<int16_t> near;
  fb.laid = &laid, fb.near = &near;
  int32_t left = 0;
  auto events = [&] {
    if (p.os) ui::DoEvents(p.os->windows);
    stopped = p.steps.MarkerCommandKeyword != keyword;
    return !stopped;
  };
  for (const Block& b : blocks) {
    if (LayBlock(p, fb, b)) {
      for (const int16_t k : b.members) laid.Add(p, k);
    } else {
      left += static_cast<int32_t>(b.members.size());
    }
    if (!events()) return left;
  }
  for (const Candidate& c : list) {
    if (LayPiece(p, fb, c, lay, draw)) laid.Add(p, c.piece);
    else ++left;
    if (!events()) return left;
  }
  return left;
}

// The message field, where a running lay tells how to stop it.
ui::StatusPanel* MessageField(Program& p) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  ui::Control* op = f ? f->Find("OpMess") : nullptr;
  return op && !op->panels.empty() ? &op->Panel(1) : nullptr;
}

// "Esc stops the lay ..." (MakCtxt 408) in the message field; the text shown.
std::string ShowLayStopHint(Program& p) {
  std::string hint;
  try {
    words::MarkerWordScope file(p, words::kDomainMakCtxt);
    hint = words::ReadMarkerWord(p, 408);
  } catch (const vb::Error&) {
  }
  if (ui::StatusPanel* field = MessageField(p)) field->text = hint;
  return hint;
}

// A fixed sequence of pseudo-random numbers: the same marker gets the same lay.
struct Sequence {
  uint32_t state = 0x2545F491u;
  uint32_t Next(uint32_t below) {
    state = state * 1664525u + 1013904223u;
    return below == 0 ? 0 : (state >> 8) % below;
  }
};

// The exact fill of "Start Lay" (marker/placement/nofit_fill.h): the pieces
// of `list` in every turn their rules allow, as BestPlace turns them.
std::vector<placement::NofitItem> NofitItems(Program& p, const std::vector<Candidate>& list, const Lay& lay,
                                             std::vector<std::vector<float>>& angles) {
  std::vector<placement::NofitItem> items;
  angles.clear();
  for (const Candidate& c : list) {
    files::MarkerPiece& mp = Piece(p, c.piece);
    const Spot stock{mp.PosX, mp.PosY, mp.PieceAngle, mp.MirrorFlags, mp.LaidFlag};
    placement::NofitItem item;
    item.allowance = AllowanceOf(p, c.piece);
    angles.emplace_back();
    for (float turn : TurnsOf(p, c.line, c.slot, lay)) {
      const Spot probe{0, 0, Wrapped(stock.Angle + turn), stock.Flags, 0};
      PutAt(p, c.piece, probe);
      item.turns.push_back(OutlineOf(p, c.piece));
      angles.back().push_back(probe.Angle);
    }
    PutAt(p, c.piece, stock);
    items.push_back(std::move(item));
  }
  return items;
}

// The fill's lay written to the pieces from `start`; false when a piece of
// it lies badly by the program's own tests or the exact intersection.
bool ApplyNofitLay(Program& p, const std::vector<Candidate>& list, const std::vector<placement::NofitPlace>& places,
                   const std::vector<std::vector<float>>& angles, int32_t& left) {
  Fabric fb = FabricFor(p, Way{});
  left = 0;
  bool allowances = false;
  for (size_t i = 0; i < list.size() && i < places.size(); ++i) {
    const Candidate& c = list[i];
    const placement::NofitPlace& at = places[i];
    if (at.turn < 0) {
      ++left;
      continue;
    }
    const files::MarkerPiece& mp = Piece(p, c.piece);
    TakeFromStock(p, c.piece, c.line, c.slot, {at.x, at.y, angles[i][static_cast<size_t>(at.turn)], mp.MirrorFlags, c.line});
    allowances = allowances || AllowanceOf(p, c.piece) > 0;
  }
  LaidIndex laid(p);
  std::vector<int16_t> near;
  fb.laid = &laid, fb.near = &near;
  for (size_t i = 0; i < list.size() && i < places.size(); ++i)
    if (places[i].turn >= 0 && !LiesWell(p, fb, list[i].piece, !allowances)) return false;
  return LaidPiecesApart(p);
}

// A lay: the pieces to lay are laid with each cut of the rows, then in
// orders searched from the lay's own (a piece moved to an earlier place is
// kept when the lay gets no longer), a few for a plain lay, more in an extra
// pass of "Optimal"; the lay with the most pieces laid, then the shortest,
// stays. The count of pieces
// it left in stock.
int32_t RunLay(Program& p, const Lay& lay, bool& stopped) {
  MarkerStepTable& s = p.steps;
  const std::string keyword = s.MarkerCommandKeyword;
  stopped = false;
  std::vector<Block> blocks;
  if (!lay.fromStock) {
    blocks = LaidBlocks(p);
    // The release ends the running command; the lay goes on as it.
    const MarkerStepTable steps = s;
    shell::ReleaseAllPieces(p);
    s = steps;
    ShowLayStopHint(p);
  } else if (lay.weighGaps) {
    ShowLayStopHint(p);
  }
  view::ResetMarkerFrame(p);
  const Snapshot start = Take(p);
  const std::vector<Candidate> list = StockToLay(p, blocks, lay);
  size_t pieces = list.size();
  for (const Block& b : blocks) pieces += b.members.size();
  Snapshot best;
  bool have = false;
  auto better = [](const Snapshot& a, const Snapshot& b) {
    return a.laid > b.laid || (a.laid == b.laid && a.length < b.length);
  };
  // The plain lays are drawn piece by piece; the searched orders are not.
  auto attempt = [&](const Way& way, const std::vector<Candidate>& order, bool draw) {
    Restore(p, start);
    const int32_t left = LayOnce(p, blocks, order, way, lay, keyword, draw, stopped);
    Snapshot got = Take(p);
    got.left = left;
    if (stopped) return false;
    const bool improved = !have || better(got, best);
    if (improved) best = std::move(got), have = true;
    return improved;
  };
  const size_t plain = pieces <= kPlainTrialPieces ? std::size(kRowChoices) : 1;
  const size_t ways = lay.weighGaps && pieces <= kPlainTrialPieces ? std::size(kWasteChoices) : 1;
  const std::vector<float> wastes(std::begin(kWasteChoices), std::begin(kWasteChoices) + ways);
  // "Start Lay" also lays by the exact fill, on its own thread beside the
  // rows' lays, where the set's rules are all the fill keeps: no range
  // group to lay as a block, no match to move a piece after its place.
  // The fill knows no piece already laid.
  const bool exact = lay.weighGaps && start.laid == 0 && blocks.empty() && p.match.GroupCount == 0 && !list.empty() &&
                     pieces <= kPlainTrialPieces && p.autoLay.ExactFill != 0;
  std::vector<std::vector<float>> angles;
  std::vector<placement::NofitItem> items;
  placement::NofitLay fillLay;
  std::atomic<bool> fillDone{false}, fillStop{false};
  placement::NofitFirst fillFirst;
  std::thread fillThread;
  if (exact) {
    const Fabric fb = FabricFor(p, Way{});
    double area = 0;
    for (const Candidate& c : list) area += std::max(0.0f, c.area);
    placement::NofitOptions options;
    options.windows = fb.windows;
    options.yMin = fb.edge;
    options.refXMin = fb.edge, options.refYMin = fb.edge, options.refYMax = fb.width - fb.edge;
    // As the search's: a few float steps of the largest number of the lay.
    options.clearance = 4e-6 * std::max<double>(fb.width, 2 * area / std::max(fb.width, 1e-30f));
    options.stop = &fillStop;
    options.rows = kRowChoices[0];
    placement::NofitSearch search;
    search.wastes.assign(std::begin(kFillWasteChoices), std::end(kFillWasteChoices));
    search.rounds = kStartFillRounds;
    search.work = kStartFillWork;
    search.nofitWork = kStartFillNofitWork;
    search.first = &fillFirst;
    search.threads = static_cast<int32_t>(std::max<int16_t>(1, static_cast<int16_t>(StartThreads(p) - 1)));
    items = NofitItems(p, list, lay, angles);
    fillThread = std::thread([&, options, search] {
      fillLay = placement::NofitBestLay(items, options, search);
      fillDone = true;
    });
  }
  // The searched orders lay as the best plain lay did. Where the fill's
  // own order already lays better than the rows at the first weight, the
  // rows lay no more and the orders are searched by the fill alone: its
  // lay wins by far more than the other weights gain, and the time goes to
  // the search after it.
  float waste = 0;
  bool searchRows = true;
  for (size_t k = 0; k < wastes.size() && searchRows && !stopped; ++k) {
    for (size_t i = 0; i < plain && !stopped; ++i)
      if (attempt({kRowChoices[i], wastes[k]}, list, true)) waste = wastes[k];
    if (k > 0 || !fillThread.joinable()) continue;
    while (!fillDone && !fillFirst.ready && !stopped) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (p.os) ui::DoEvents(p.os->windows);
      if (s.MarkerCommandKeyword != keyword) stopped = true;
    }
    if (fillFirst.ready && have)
      searchRows = !(fillFirst.laid > best.laid || (fillFirst.laid == best.laid && fillFirst.length < best.length));
  }
  if (!list.empty() && !stopped && searchRows) {
    const int32_t placements = lay.pass > 0 ? kSearchPlacements : lay.weighGaps ? kStartSearchPlacements : kPlainSearchPlacements;
    int32_t most = lay.pass > 0 ? kMaxSearchTrials : kMaxStartSearchTrials;
    if (p.autoLay.OrderTrials >= 0) most = std::min(most, p.autoLay.OrderTrials);
    const int32_t trials = std::min<int32_t>(most, placements / static_cast<int32_t>(std::max<size_t>(pieces, 1)));
    std::vector<Candidate> order = list;
    Sequence random;
    for (int32_t t = 0; t < trials && !stopped; ++t) {
      std::vector<Candidate> tried = order;
      const size_t from = random.Next(static_cast<uint32_t>(tried.size()));
      const size_t to = random.Next(static_cast<uint32_t>(from + 1));
      const Candidate moved = tried[from];
      tried.erase(tried.begin() + static_cast<std::ptrdiff_t>(from));
      tried.insert(tried.begin() + static_cast<std::ptrdiff_t>(to), moved);
      if (attempt({kRowChoices[static_cast<size_t>(t) % 3], waste}, tried, false)) order = std::move(tried);
    }
  }
  if (fillThread.joinable()) {
    // The window lives while the fills end; Escape stops them.
    while (!fillDone) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (p.os) ui::DoEvents(p.os->windows);
      if (s.MarkerCommandKeyword != keyword) stopped = true;
      if (stopped) fillStop = true;
    }
    fillThread.join();
    if (!stopped && fillLay.made) {
      Restore(p, start);
      int32_t left = 0;
      if (ApplyNofitLay(p, list, fillLay.places, angles, left)) {
        Snapshot got = Take(p);
        got.left = left;
        if (!have || better(got, best)) best = std::move(got), have = true;
      }
    }
  }
  if (stopped && !have) {
    ShowStock(p);
    return static_cast<int32_t>(std::count_if(list.begin(), list.end(), [&](const Candidate& c) { return Piece(p, c.piece).LaidFlag == 0; }));
  }
  Restore(p, best);
  ShowStock(p);
  // Every piece the lay was to lay and left in stock is told, a range
  // group's members too.
  int32_t left = 0;
  for (const Candidate& c : list) left += Piece(p, c.piece).LaidFlag == 0 ? 1 : 0;
  for (const Block& b : blocks)
    for (int16_t k : b.members) left += Piece(p, k).LaidFlag == 0 ? 1 : 0;
  return left;
}

}  // namespace

// The parts an allowance leaves are all kept: one wider than a narrow waist
// cuts the outline in two. The search's quick tests, and the
// program's own, can miss two outlines that lie along each other a little
// too deep.
bool LaidPiecesApart(Program& p) {
  const files::MarkerPieceSet& m = p.pieces;
  struct Laid {
    const files::MarkerPiece* piece;
    ClipperLib::Paths parts;
    double area;
  };
  std::vector<Laid> laid;
  for (int16_t k = 1; k <= m.MarkerPieceCount; ++k) {
    const files::MarkerPiece& mp = Piece(p, k);
    if (mp.LaidFlag == 0) continue;
    const AutoOutline o = OutlineOf(p, k);
    ClipperLib::Path path;
    for (size_t i = 0; i + 1 < o.X.size(); ++i) {
      if (!std::isfinite(o.X[i]) || !std::isfinite(o.Y[i])) return false;
      path.push_back({static_cast<ClipperLib::cInt>(std::llround(double{o.X[i]} * 1e6)),
                      static_cast<ClipperLib::cInt>(std::llround(double{o.Y[i]} * 1e6))});
    }
    const double area = std::fabs(ClipperLib::Area(path));
    // Two pieces may overlap by the allowance: each outline with every edge
    // moved in by half of it (AllowanceOf) must share nothing.
    ClipperLib::Paths parts{path};
    const double allowance = AllowanceOf(p, k);
    if (allowance > 0) {
      ClipperLib::ClipperOffset inward(kAllowanceMiter);
      inward.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
      inward.Execute(parts, -allowance * 1e6);
    }
    laid.push_back({&mp, std::move(parts), area});
  }
  for (size_t i = 0; i < laid.size(); ++i)
    for (size_t j = i + 1; j < laid.size(); ++j) {
      const files::MarkerPiece &a = *laid[i].piece, &b = *laid[j].piece;
      if (a.PlacedXMax <= b.PlacedXMin || b.PlacedXMax <= a.PlacedXMin || a.PlacedYMax <= b.PlacedYMin ||
          b.PlacedYMax <= a.PlacedYMin)
        continue;
      ClipperLib::Clipper c;
      c.AddPaths(laid[i].parts, ClipperLib::ptSubject, true);
      c.AddPaths(laid[j].parts, ClipperLib::ptClip, true);
      ClipperLib::Paths shared;
      c.Execute(ClipperLib::ctIntersection, shared, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      double area = 0;
      for (const ClipperLib::Path& q : shared) area += std::fabs(ClipperLib::Area(q));
      if (area > 1e-5 * std::min(laid[i].area, laid[j].area)) return false;
    }
  return true;
}

namespace {

// The laid pieces the search moves, right of `bedStart`, in units that
// move as one: the laid members of a range group, and the laid pieces a
// match binds (partners in one garment copy), joined where they share a
// piece; a unit's pieces by number, the first leading. A unit keeps its
// place when one of its pieces lies before `bedStart`, when a match ties it
// to the checks of the fabric (a group whose first piece is fixed), or when
// it matches along x on slanted fabric (its match then depends on where it
// lies across); a unit a match binds keeps its turns.
struct Unit {
  std::vector<int16_t> pieces;
  bool matched = false, fixed = false;
};
std::vector<Unit> SearchUnits(Program& p, float bedStart, const std::vector<char>& stay) {
  const files::MarkerPieceSet& m = p.pieces;
  const int16_t n = m.MarkerPieceCount;
  std::vector<int16_t> root(static_cast<size_t>(n) + 1);
  for (int16_t k = 0; k <= n; ++k) root[static_cast<size_t>(k)] = k;
  auto find = [&](int16_t k) {
    while (root[static_cast<size_t>(k)] != k) k = root[static_cast<size_t>(k)];
    return k;
  };
  auto laid = [&](int16_t k) { return k >= 1 && k <= n && Piece(p, k).LaidFlag != 0; };
  auto join = [&](int16_t a, int16_t b) {
    if (laid(a) && laid(b)) root[static_cast<size_t>(find(a))] = find(b);
  };
  const PieceRangeGroups& r = p.ranges;
  for (int16_t g = 1; g <= std::min(r.Count, kMaxRangeGroups); ++g) {
    const auto& group = r.Groups[static_cast<size_t>(g)];
    for (int16_t i = 2; i <= std::min(group[0], kMaxGroup); ++i) join(group[1], group[static_cast<size_t>(i)]);
  }
  std::vector<char> matched(static_cast<size_t>(n) + 1, 0), pinned(static_cast<size_t>(n) + 1, 0);
  for (int16_t k = 1; k <= n; ++k) {
    if (!laid(k)) continue;
    for (const view::MatchTie& tie : view::MatchTies(p, k)) {
      matched[static_cast<size_t>(k)] = 1;
      const int16_t along = static_cast<int16_t>((tie.mode - 1) % 3 + 1);
      if (tie.mode > 3 || (p.fabric.SlantOffset != 0 && along != 1)) pinned[static_cast<size_t>(k)] = 1;
      for (int16_t q : tie.pieces) join(k, q);
    }
  }
  std::vector<Unit> units;
  std::vector<int32_t> unitOf(static_cast<size_t>(n) + 1, -1);
  for (int16_t k = 1; k <= n; ++k) {
    if (!laid(k)) continue;
    const int16_t top = find(k);
    int32_t& u = unitOf[static_cast<size_t>(top)];
    if (u < 0) u = static_cast<int32_t>(units.size()), units.emplace_back();
    Unit& unit = units[static_cast<size_t>(u)];
    if (Piece(p, k).PlacedXMax <= bedStart) {
      unit.fixed = true;  // it stays, and so do the pieces it binds
      continue;
    }
    unit.pieces.push_back(k);
    unit.matched = unit.matched || matched[static_cast<size_t>(k)] != 0;
    unit.fixed = unit.fixed || pinned[static_cast<size_t>(k)] != 0 ||
                 (static_cast<size_t>(k) < stay.size() && stay[static_cast<size_t>(k)] != 0);
  }
  units.erase(std::remove_if(units.begin(), units.end(), [](const Unit& u) { return u.pieces.empty(); }), units.end());
  return units;
}

// The search of "Optimal" and "Continue": the laid pieces move, within the
// rules, to make the lay shorter for the panel's time; the best lay found so
// far is shown, with its length and efficiency, at least twice a second, and a
// command ended meanwhile (Escape) stops the search keeping that lay. A lay
// the search cannot better, or one the program's own tests find unsound,
// leaves the lay as it was.
// The search's bounds: its time, its rounds a thread (0 only the time
// bounds it) and its threads (0 every core).
struct Budget {
  double seconds = 0;
  int32_t rounds = 0;
  int32_t threads = 0;
};

// `stay` marks, by piece number, pieces that keep their places (and so
// does every piece a unit binds to one of them).
void ShortenByTheSearch(Program& p, const Lay& lay, const Budget& budget, bool& stopped, const std::vector<char>& stay = {}) {
  const MarkerFabric& f = p.fabric;
  const AutoLayState& a = p.autoLay;
  if (!(budget.seconds > 0) || !std::isfinite(budget.seconds)) return;
  files::MarkerPieceSet& m = p.pieces;
  const Fabric fb = FabricFor(p, Way{});
  // With beds the search works in the last bed that holds a piece, whose
  // end is the lay's; the pieces of the beds before it stay as they lie.
  float bedStart = 0, bedWidth = fb.width;
  if (f.BedCount > 0) {
    placement::UpdateMarkerLength(p);
    float start = 0;
    for (int16_t j = 1; j <= std::min(f.BedCount, kMaxBeds); ++j) {
      const float len = f.BedLength[static_cast<size_t>(j)];
      if (len <= 0 || start >= f.UsedLength) break;
      bedStart = start, bedWidth = std::min(f.BedWidth[static_cast<size_t>(j)], fb.width);
      start += len;
    }
    if (!(bedWidth > 0)) return;
  }
  // The search's items: each a unit of pieces that move as one.
  struct Member {
    int16_t piece;
    int16_t flags;
    std::vector<float> angles;                   // a turn of the item each
    std::vector<std::pair<double, double>> at;  // and where it lies then, about the item's reference point
  };
  struct Entry {
    std::vector<Member> members;
  };
  std::vector<Entry> entries;
  std::vector<placement::SearchItem> items;
  bool allowances = false;
  const Snapshot before = Take(p);
  for (const Unit& u : SearchUnits(p, bedStart, stay)) {
    const files::MarkerPiece& lead = Piece(p, u.pieces.front());
    const double leadX = lead.PosX, leadY = lead.PosY;
    // The turns of the unit as one, each a turn of the plane about the
    // lead's reference point that every member's rules allow (a mirrored
    // piece turns the other way to go with it). The rules name turns from
    // the stock turn, which is 0 for a piece no match binds (those keep
    // their turns): a piece lying in one of them may take the others.
    std::vector<std::pair<float, float>> spins{{0.0f, lead.PieceAngle}};  // the turn, and the lead's angle then
    if (!u.fixed && !u.matched) {
      auto mirrored = [&](int16_t k) { return Piece(p, k).MirrorFlags == 1 || Piece(p, k).MirrorFlags == 2; };
      auto allowed = [&](int16_t k, float angle) {
        m.CurrentMarkerPiece = k;
        placement::DecodePieceNumber(p, k);
        const std::vector<float> turns = TurnsOf(p, m.CurrentPieceLine, m.CurrentPieceSlot, lay);
        m.CurrentMarkerPiece = 0;
        return std::find(turns.begin(), turns.end(), Wrapped(angle)) != turns.end();
      };
      const int16_t first = u.pieces.front();
      m.CurrentMarkerPiece = first;
      placement::DecodePieceNumber(p, first);
      const std::vector<float> turns = TurnsOf(p, m.CurrentPieceLine, m.CurrentPieceSlot, lay);
      m.CurrentMarkerPiece = 0;
      for (float t : turns) {
        const float now = Wrapped(lead.PieceAngle);
        if (t == now) continue;
        const float spin = Wrapped(mirrored(first) ? now - t : t - now);
        bool all = true;
        for (int16_t k : u.pieces) {
          const float a = Piece(p, k).PieceAngle, d = mirrored(k) ? -spin : spin;
          all = all && allowed(k, a) && allowed(k, a + d);
        }
        if (all) spins.emplace_back(spin, t);
      }
    }
    placement::SearchItem item;
    item.x = leadX, item.y = leadY;
    item.fixed = u.fixed;
    // A unit overlaps by the least allowance of its pieces.
    item.allowance = AllowanceOf(p, u.pieces.front());
    for (int16_t k : u.pieces) item.allowance = std::min<double>(item.allowance, AllowanceOf(p, k));
    allowances = allowances || item.allowance > 0;
    Entry e;
    std::vector<Spot> now;
    for (int16_t k : u.pieces) {
      const files::MarkerPiece& mp = Piece(p, k);
      now.push_back({mp.PosX, mp.PosY, mp.PieceAngle, mp.MirrorFlags, mp.LaidFlag});
      e.members.push_back({k, mp.MirrorFlags, {}, {}});
    }
    for (const auto& [spin, leadAngle] : spins) {
      double sine = 0, cosine = 1;
      placement::RoundedSinCos(spin, sine, cosine);
      placement::SearchShape turn;
      for (size_t i = 0; i < u.pieces.size(); ++i) {
        Member& mb = e.members[i];
        const bool mirror = mb.flags == 1 || mb.flags == 2;
        // The lead takes the rules' angle as it is written, and unturned a
        // piece keeps its own.
        const float angle = i == 0 ? leadAngle : spin == 0 ? now[i].Angle : Wrapped(now[i].Angle + (mirror ? -spin : spin));
        const double rx = now[i].X - leadX, ry = now[i].Y - leadY;
        const double dx = i == 0 ? 0 : rx * cosine - ry * sine, dy = i == 0 ? 0 : rx * sine + ry * cosine;
        mb.angles.push_back(angle);
        mb.at.emplace_back(dx, dy);
        PutAt(p, mb.piece, {0, 0, angle, mb.flags, now[i].Laid});
        const AutoOutline o = OutlineOf(p, mb.piece);
        placement::SearchShape sh;
        for (size_t j = 0; j < o.X.size(); ++j) sh.X.push_back(o.X[j] + dx), sh.Y.push_back(o.Y[j] + dy);
        sh.RefX = dx, sh.RefY = dy;
        if (i == 0) {
          turn.X = std::move(sh.X), turn.Y = std::move(sh.Y);
        } else {
          turn.joined.push_back(std::move(sh));
        }
      }
      item.turns.push_back(std::move(turn));
    }
    for (size_t i = 0; i < u.pieces.size(); ++i) PutAt(p, u.pieces[i], now[i]);
    entries.push_back(std::move(e));
    items.push_back(std::move(item));
  }
  if (items.size() < 2) return;
  // Outlines inside the fabric (or the bed), reference points off the
  // fabric's edges, as a laid piece lies well.
  const placement::SearchStrip strip{bedStart, 0, bedWidth, 0, 0, fb.width};
  const double startLength = placement::SearchLength(items, strip);
  if (!placement::SearchLayFree(items, strip, startLength)) return;

  placement::SearchBest found;
  found.length = startLength;
  std::atomic<bool> stop{false};
  placement::SearchOptions options;
  options.seconds = budget.seconds;
  options.threads = budget.threads > 0 ? budget.threads : static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  options.seed = a.SearchSeed;
  options.rounds = budget.rounds;
  options.stop = &stop;
  // A gap of a few float steps of the largest number here: the program's
  // own overlap test then never sees single-precision places overlap.
  options.clearance = 4e-6 * std::max<double>(fb.width, startLength);
  options.best = &found;
  std::atomic<int64_t> passes{0};
  options.passes = &passes;
  // The places of a lay written to the pieces.
  auto apply = [&](const std::vector<placement::SearchPlace>& places) {
    for (size_t i = 0; i < entries.size(); ++i) {
      const placement::SearchPlace& at = places[i];
      const size_t t = static_cast<size_t>(at.turn);
      for (const Member& mb : entries[i].members)
        PutAt(p, mb.piece, {static_cast<float>(at.x + mb.at[t].first), static_cast<float>(at.y + mb.at[t].second), mb.angles[t],
                            mb.flags, Piece(p, mb.piece).LaidFlag});
    }
  };
  const std::string keyword = p.steps.MarkerCommandKeyword;
  std::atomic<bool> done{false};
  p.autoLay.Searching = 1;
  std::thread search([&] {
    placement::ShortenLay(items, strip, options);
    done = true;
  });
  // The window lives meanwhile: the best lay so far shown, Escape heard.
  // The last lay shown: only a sound one is, and it stays when the search's
  // own best is refused at the end.
  std::vector<placement::SearchPlace> shown;
  const Snapshot unshown = before;
  auto sound = [&] {
    bool well = LaidPiecesApart(p);
    // With allowances the program's own test lists the overlaps they allow:
    // the exact test, which measures past them, decides alone.
    LaidIndex laid(p);
    std::vector<int16_t> near;
    Fabric checked{fb.windows, fb.edge, fb.width, fb.waste, {}, &laid, &near};
    for (const Entry& e : entries)
      for (const Member& mb : e.members) well = well && LiesWell(p, checked, mb.piece, !allowances);
    return well;
  };
  while (!done) {
    // Short waits, so that a short search ends its command soon after it.
    for (int32_t i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<placement::SearchPlace> now = placement::TakeFreshSearchBest(found);
    if (!now.empty()) {
      apply(now);
      if (sound()) {
        shown = std::move(now);
        placement::UpdateMarkerLength(p);
        shell::ShowMarkerLengthStatus(p);
        if (p.shell.FormLoadingFlag == 0) {
          view::ClearMarkerViews(p);
          view::RedrawMarker(p);
        }
        ShowStock(p);
      } else if (shown.empty()) {
        Restore(p, unshown);
      } else {
        apply(shown);
      }
    }
    if (p.os) ui::DoEvents(p.os->windows);
    if (p.steps.MarkerCommandKeyword != keyword) stopped = true, stop = true;
  }
  search.join();
  p.autoLay.Searching = 0;
  p.autoLay.SearchPasses += passes;
  std::vector<placement::SearchPlace> result;
  for (const placement::SearchItem& it : items) result.push_back({it.turn, it.x, it.y});
  apply(result);
  // The program's own tests and an exact intersection have the last word:
  // a lay they refuse gives way to the last lay shown, and one no shorter
  // to the lay before the search.
  if (!sound()) {
    if (shown.empty()) Restore(p, before);
    else apply(shown);
  }
  placement::UpdateMarkerLength(p);
  if (!(p.fabric.UsedLength < before.length)) Restore(p, before);
  placement::UpdateMarkerLength(p);
}

bool CanLay(Program& p) {
  const MarkerFabric& f = p.fabric;
  if (std::isfinite(f.FabricWidth) && f.FabricWidth > 0 && std::isfinite(f.MarkerLengthLimit) && p.pieces.MarkerPieceCount > 0)
    return true;
  words::MarkerMessage(p, words::kMkMsgAutoNothing);
  return false;
}

// The search of "Optimal" and "Continue": the panel's time on every core.
Budget PanelBudget(const Program& p) {
  const AutoLayState& a = p.autoLay;
  return {a.SearchSeconds, a.SearchRounds, a.SearchThreads};
}

// "Start Lay": the rows' lay of the stock about the pieces laid by hand,
// which stay where they lie, then a short search of trials side by side
// that shortens it by a fixed work, so that the same marker and threads get
// the same lay;
// the clock cuts it only on a slow or busy machine. A lay the search
// cannot better stays.
void StartLay(Program& p) {
  if (!CanLay(p)) return;
  p.autoLay.SearchPasses = 0;
  const auto begin = std::chrono::steady_clock::now();
  bool stopped = false;
  Lay lay;
  lay.weighGaps = true;
  // The pieces laid by hand stay where they lie, through the search too;
  // the stock is laid about them.
  std::vector<char> byHand(static_cast<size_t>(std::max<int16_t>(p.pieces.MarkerPieceCount, 0)) + 1, 0);
  for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k)
    if (Piece(p, k).LaidFlag != 0) byHand[static_cast<size_t>(k)] = 1, lay.fromStock = true;
  const int32_t left = RunLay(p, lay, stopped);
  if (!stopped && p.autoLay.StartRounds != 0) {
    // A round's work grows with the points of the outlines laid.
    int64_t points = 0, laid = 0;
    for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k)
      if (Piece(p, k).LaidFlag != 0) points += static_cast<int64_t>(OutlineOf(p, k).X.size()), ++laid;
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double rounds = std::clamp(kStartSearchWork / static_cast<double>(std::max<int64_t>(points, 1)), 1.0, double{kStartMaxRounds});
    const int32_t set = p.autoLay.StartRounds;
    // Rounds set for it bound it alone.
    // Its trials side by side, one a thread, each bound by its rounds: the
    // same lay for the same marker and thread count.
    const int16_t threads = StartThreads(p);
    const Budget quick = set >= 0 ? Budget{kSetRoundsSeconds, set, threads} : Budget{kStartSearchSeconds - spent, static_cast<int32_t>(rounds), threads};
    // A set laid by one cut of the rows stays the quick lay it is: a pass
    // of the search over thousands of pieces takes most of its time, and
    // one round of them none of it shortens.
    if (set >= 0 || laid <= static_cast<int64_t>(kPlainTrialPieces)) ShortenByTheSearch(p, {}, quick, stopped, byHand);
  }
  FinishLay(p, left);
}

// "Continue": what is in stock is laid about what lies, then the search
// improves the whole lay from there; a lay it cannot better stays.
void Continue(Program& p) {
  if (!CanLay(p)) return;
  p.autoLay.SearchPasses = 0;
  bool stopped = false;
  const Lay lay{0, true};
  const int32_t left = RunLay(p, lay, stopped);
  if (!stopped) ShortenByTheSearch(p, lay, PanelBudget(p), stopped);
  FinishLay(p, left);
}

// "Optimal": the first run lays and asks for pass 1; a "Y" to the question
// of a pass runs it and asks for the next, up to two; "N" ends.
void Optimal(Program& p) {
  MarkerStepTable& s = p.steps;
  AutoLayState& a = p.autoLay;
  const std::string keyword = s.MarkerCommandKeyword;
  bool stopped = false;
  int32_t left = 0;
  if (s.StepCount < 1) {
    if (!CanLay(p)) return;
    a.OptimalPassCount = 0;
    a.SearchPasses = 0;
    left = RunLay(p, {}, stopped);
    if (!stopped) ShortenByTheSearch(p, {}, PanelBudget(p), stopped);
  } else {
    const std::string& answer = s.Text[1];
    if (answer.empty() || (answer[0] != 'Y' && answer[0] != 'y')) {
      s.RepeatStep = 0;
      return;
    }
    Snapshot before = Take(p);
    before.left = a.PiecesLeft;
    // The pass lays again and searches for one more budget of the panel's
    // time, in the pass's turns.
    const Lay pass{a.OptimalPassCount, false};
    left = RunLay(p, pass, stopped);
    if (!stopped) ShortenByTheSearch(p, pass, PanelBudget(p), stopped);
    const Snapshot after = Take(p);
    if (after.laid < before.laid || (after.laid == before.laid && after.length >= before.length) || !LaidPiecesApart(p)) {
      // The pass is no better (Escape may have cut its lay short), or it
      // leaves two pieces overlapping (its pushes can, turned by 180
      // degrees): the lay before it stays, and so does its count of pieces
      // left.
      Restore(p, before);
      left = before.left;
    }
  }
  a.PiecesLeft = left;
  FinishLay(p, left);
  if (stopped || a.OptimalPassCount >= kMaxOptimalPasses) {
    s.RepeatStep = 0;
    if (s.StepCount >= 1) EndMarkerCommand(p);
    return;
  }
  // The question of the next pass.
  ++a.OptimalPassCount;
  s.MarkerCommandKeyword = keyword;
  s.StepCount = 1;
  s.Kind[1] = kStepAnswer;
  s.Text[1].clear();
  s.RepeatStep = 1;
  words::LoadMarkerCommandWords(p, 7, 15);
  StartMarkerStep(p);
}

struct AutoRow {
  const char* keyword;
  void (*run)(Program& p);
  bool lays = false;  // lays and searches for a while: Escape stops it
};
const AutoRow kAutoRows[] = {
    {"Auto_ReleaseRt", [](Program& p) { ClearRules(p.autoLay, true, false); }},
    {"Auto_Rever180", [](Program& p) { SetTurnRule(p, placement::kAutoTurnMay180); }},
    {"Auto_ReverFix", [](Program& p) { SetTurnRule(p, placement::kAutoTurnFix180); }},
    {"Auto_Rotation", [](Program& p) { SetTurnRule(p, placement::kAutoTurnMayAngle); }},
    {"Auto_RotFix", [](Program& p) { SetTurnRule(p, placement::kAutoTurnFixAngle); }},
    {"Auto_ReleaseCd", [](Program& p) { ClearRules(p.autoLay, false, true); }},
    {"Auto_LargeOnly", LargeOnly},
    {"Auto_NoLay", NoLay},
    {"Auto_ReArrange", ReArrange},
    {"Auto_StartRangeGp", RangePick},
    {"Auto_EndRangeGp", EndRange},
    {"Auto_ReleaseGp", ReleaseGroups},
    {"Auto_StartLay", StartLay, true},
    {"Auto_Optimal", Optimal, true},
    {"Auto_ContiLay", Continue, true},
};


}  // namespace

bool AutoLayRulesSet(const Program& p) {
  const AutoLayState& a = p.autoLay;
  auto any = [](const auto& cells) { return std::any_of(cells.begin(), cells.end(), [](auto v) { return v != 0; }); };
  return any(a.TurnMode.cells) || any(a.NoLay.cells) || a.LargeOnly != 0 || !a.ReArrange.empty() || p.ranges.Count > 0;
}

void RunAutoMarkCommand(Program& p) {
  Prepare(p);
  const std::string& keyword = p.steps.MarkerCommandKeyword;
  for (const AutoRow& r : kAutoRows) {
    if (keyword != r.keyword) continue;
    if (!r.lays) return r.run(p);
    p.autoLay.Laying = 1;
    const std::string hint = ShowLayStopHint(p);
    r.run(p);
    p.autoLay.Laying = 0;
    if (ui::StatusPanel* field = MessageField(p); field && field->text == hint) field->text.clear();
    return;
  }
}

void RegisterAutoLay(Program& p) {
  p.commandTables.autoLay = RunAutoMarkCommand;
  // The pick itself is the executor's: the step only waits for the click.
  SetMarkerStepCode(p, kRangePickCode, [](Program&, int16_t) {});
}

}  // namespace marker::command
