// cad/seams: a finished seam built again on an outline that changed
// (seams.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "cad/command/executors.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/pieces_state.h"
#include "cad/program.h"
#include "cad/seams/seams.h"
#include "cad/seams/seams_state.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"

namespace tamsu::seams {

namespace {

constexpr int kRingLength = 32767;
constexpr int16_t kSelectedColour = 5;
constexpr float kSamePlace = 1e-3f;

// The elements after `from` up to and including `last`; false when the ring
// breaks first.
bool ReadRun(const store::ElementStore& s, int16_t from, int16_t last, VertexRun& out) {
  out = {};
  for (int16_t e = from, n = 0; e != last; ++n) {
    e = s.ElemNext[e];
    if (e == 0 || n >= kRingLength) return false;
    out.id.push_back(e);
    out.number.push_back(s.ElemNumber[e]);
    out.x.push_back(s.ElemX[e]);
    out.y.push_back(s.ElemY[e]);
    out.value.push_back(s.ElemValue[e]);
  }
  return true;
}

// The outline, seam and notches of h; false when h is no piece with a seam.
bool ReadPiece(const store::ElementStore& s, int16_t h, PieceSnapshot& out) {
  if (h == 0 || s.ElemType[h] != store::KindPiece) return false;
  const int16_t outlineEnd = store::SectionEnd(s, h, 1), seamEnd = store::SectionEnd(s, h, 2),
                notchEnd = store::SectionEnd(s, h, 3);
  if (outlineEnd == 0 || seamEnd == 0 || seamEnd == outlineEnd) return false;
  out.h = h;
  out.objectNumber = s.ElemNumber[h];
  if (!ReadRun(s, store::ServiceElement(s, h, 4), outlineEnd, out.outline) ||
      !ReadRun(s, outlineEnd, seamEnd, out.seam) || out.seam.size() < 2)
    return false;  // no seam run that ends where its piece says
  out.notches = {};
  if (notchEnd != 0 && notchEnd != seamEnd && !ReadRun(s, seamEnd, notchEnd, out.notches)) out.notches = {};
  return true;
}

// A closed run ends on its first vertex again: its distinct vertices are
// 0 .. Distinct() - 1 and the one after the last is the first.
size_t Distinct(const VertexRun& r) {
  const size_t n = r.size();
  if (n > 2 && std::fabs(r.x[n - 1] - r.x[0]) <= kSamePlace && std::fabs(r.y[n - 1] - r.y[0]) <= kSamePlace) return n - 1;
  return n;
}
size_t Next(const VertexRun& r, size_t i) { return Distinct(r) == 0 ? 0 : (i + 1) % Distinct(r); }
size_t Prev(const VertexRun& r, size_t i) { return i == 0 ? Distinct(r) - 1 : i - 1; }

size_t FindNumber(const VertexRun& r, int16_t number) {
  for (size_t i = 0; i < Distinct(r); ++i)
    if (r.number[i] == number) return i;
  return r.size();
}

// The distance of (x, y) from the segment a-b.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  float t = l2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / l2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// The seam's width beside the outline span (ax, ay)-(bx, by) that starts
// the side from corner number `from` to `to`: the distance of the span's
// middle from the nearest span of the seam's stretch beside that side (its
// seam vertices carry the numbers + 10000; the whole seam when they are not
// there). False where that seam span does not run parallel to it (a seam
// closed over a narrow dart, a hem or a trim): no width can be read there.
bool SideWidth(const VertexRun& seam, int16_t from, int16_t to, float ax, float ay, float bx, float by, float& width) {
  size_t a = FindNumber(seam, static_cast<int16_t>(from + 10000)), z = FindNumber(seam, static_cast<int16_t>(to + 10000));
  if (from >= 10000 || to >= 10000 || a >= seam.size() || z >= seam.size() || a == z) a = z = 0;  // round the whole ring
  const float x = (ax + bx) / 2, y = (ay + by) / 2;
  float best = std::numeric_limits<float>::max();
  size_t nearest = a;
  for (size_t k = 0, i = a; k < Distinct(seam); ++k) {
    const size_t j = Next(seam, i);
    const float d = SegmentDistance(x, y, seam.x[i], seam.y[i], seam.x[j], seam.y[j]);
    if (d < best) best = d, nearest = i;
    i = j;
    if (i == z) break;
  }
  const size_t j = Next(seam, nearest);
  const float ux = bx - ax, uy = by - ay, vx = seam.x[j] - seam.x[nearest], vy = seam.y[j] - seam.y[nearest];
  const float lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
  if (lu <= 0 || lv <= 0 || ux * vx + uy * vy <= 0 || std::fabs(ux * vy - uy * vx) > 0.01f * lu * lv) return false;
  width = best;
  return true;
}

// A seam of no known recipe measured: each side whose width can be read;
// the others go on with the width of the side before them, as a new control
// point does. No tapers, hems or loop removal.
SeamRecipe MeasureSides(const PieceSnapshot& b) {
  SeamRecipe out;
  const VertexRun& o = b.outline;
  for (size_t i = 0; i < Distinct(o); ++i) {
    if (o.number[i] == 0) continue;
    const size_t j = Next(o, i);
    size_t to = j;
    for (size_t k = 0; k < Distinct(o) && o.number[to] == 0; ++k) to = Next(o, to);
    float w = 0;
    if (!SideWidth(b.seam, o.number[i], o.number[to], o.x[i], o.y[i], o.x[j], o.y[j], w)) continue;
    out.element.push_back(o.id[i]);
    // To a ten-thousandth: the width typed, not the float error of measuring it.
    out.width.push_back(std::round(w * 10000.0f) / 10000.0f);
    out.taper.push_back(0);
    out.key.push_back(0);
    out.corner.push_back(0);
  }
  return out;
}

// A notch: its vertices, and where its first one sat. On a numbered vertex
// of the outline or the seam (a corner) it moves and turns with that
// vertex; on a side it keeps its distance from the nearer of the side's
// corners and turns as the side did there.
struct NotchAt {
  std::vector<size_t> vertices;  // indexes into the notch run
  bool seam = false;             // on the seam line, else on the outline
  int16_t corner = 0;            // the number of its vertex; 0 on a side
  float x = 0, y = 0;            // its first vertex
  float partnerX = 0, partnerY = 0;
  bool partner = false;
  int16_t from = 0, to = 0;      // a side's corner numbers
  float along = 0, length = 0;   // its distance from `from` and the side's length
  float direction = 0;           // the side's direction under it, radians
};

int16_t Partner(int16_t number) { return static_cast<int16_t>(number >= 10000 ? number - 10000 : number + 10000); }

// The numbered vertices a (at or before vertex i) and b (after it) that
// bound the side the span from i lies on.
bool SideAround(const VertexRun& r, size_t i, size_t& a, size_t& b) {
  const size_t n = Distinct(r);
  if (n < 2) return false;
  a = i;
  for (size_t k = 0; k < n && r.number[a] == 0; ++k) a = Prev(r, a);
  b = Next(r, i);
  for (size_t k = 0; k < n && r.number[b] == 0; ++k) b = Next(r, b);
  return r.number[a] != 0 && r.number[b] != 0;
}

// The length along r from vertex a forward to vertex b, round the ring, and
// the spans it passes (each named by its first vertex).
float Along(const VertexRun& r, size_t a, size_t b, std::vector<size_t>* spans = nullptr) {
  float l = 0;
  for (size_t k = 0, i = a; k < Distinct(r) && i != b; ++k) {
    const size_t j = Next(r, i);
    l += std::hypot(r.x[j] - r.x[i], r.y[j] - r.y[i]);
    if (spans) spans->push_back(i);
    i = j;
  }
  return l;
}

std::vector<NotchAt> LocateNotches(const PieceSnapshot& b) {
  std::vector<NotchAt> out;
  const VertexRun& r = b.notches;
  std::vector<std::vector<size_t>> runs;
  for (size_t i = 0; i < r.size(); ++i) {
    if (r.value.empty()) break;
    if (std::lround(r.value[i]) % 10 == 0 || runs.empty()) runs.emplace_back();
    runs.back().push_back(i);
  }
  for (std::vector<size_t>& run : runs) {
    NotchAt m;
    m.x = r.x[run.front()], m.y = r.y[run.front()];
    m.vertices = std::move(run);
    bool placed = false;
    for (const VertexRun* line : {&b.outline, &b.seam}) {
      for (size_t i = 0; i < Distinct(*line) && !placed; ++i) {
        if (line->number[i] == 0 || std::fabs(line->x[i] - m.x) > kSamePlace || std::fabs(line->y[i] - m.y) > kSamePlace)
          continue;
        m.seam = line == &b.seam;
        m.corner = line->number[i];
        const VertexRun& other = m.seam ? b.outline : b.seam;
        if (const size_t q = FindNumber(other, Partner(m.corner)); q < other.size()) {
          m.partner = true;
          m.partnerX = other.x[q], m.partnerY = other.y[q];
        }
        placed = true;
      }
    }
    // On a side: the span it lies on, outline first.
    for (const VertexRun* line : {&b.outline, &b.seam}) {
      for (size_t i = 0; i < Distinct(*line) && !placed; ++i) {
        const size_t j = Next(*line, i);
        if (SegmentDistance(m.x, m.y, line->x[i], line->y[i], line->x[j], line->y[j]) > kSamePlace) continue;
        size_t a = 0, z = 0;
        if (!SideAround(*line, i, a, z)) break;
        m.seam = line == &b.seam;
        m.from = line->number[a], m.to = line->number[z];
        m.length = Along(*line, a, z);
        m.along = Along(*line, a, i) + std::hypot(m.x - line->x[i], m.y - line->y[i]);
        m.direction = std::atan2(line->y[j] - line->y[i], line->x[j] - line->x[i]);
        placed = true;
      }
    }
    if (placed) out.push_back(std::move(m));
  }
  return out;
}

// Turns and moves the notch's vertices: its first one to (nx, ny).
void Carry(store::ElementStore& s, const PieceSnapshot& b, const NotchAt& m, float nx, float ny, float turn) {
  if (nx == m.x && ny == m.y && turn == 0) return;
  const float c = std::cos(turn), sn = std::sin(turn);
  for (const size_t k : m.vertices) {
    const int16_t v = b.notches.id[k];
    const float dx = b.notches.x[k] - m.x, dy = b.notches.y[k] - m.y;
    s.ElemX[v] = nx + dx * c - dy * sn;
    s.ElemY[v] = ny + dx * sn + dy * c;
  }
}

void MoveNotches(Program& p, const PieceSnapshot& b, const std::vector<NotchAt>& notches) {
  store::ElementStore& s = p.store;
  PieceSnapshot now;
  if (!ReadPiece(s, b.h, now)) return;
  for (const NotchAt& m : notches) {
    const VertexRun& line = m.seam ? now.seam : now.outline;
    if (m.corner != 0) {
      const size_t at = FindNumber(line, m.corner);
      if (at < line.size()) {
        const float nx = line.x[at], ny = line.y[at];
        float turn = 0;
        const VertexRun& other = m.seam ? now.outline : now.seam;
        const size_t q = FindNumber(other, Partner(m.corner));
        if (m.partner && q < other.size() && std::hypot(m.partnerX - m.x, m.partnerY - m.y) > 1e-6f &&
            std::hypot(other.x[q] - nx, other.y[q] - ny) > 1e-6f)
          turn = std::atan2(other.y[q] - ny, other.x[q] - nx) - std::atan2(m.partnerY - m.y, m.partnerX - m.x);
        Carry(s, b, m, nx, ny, turn);
        continue;
      }
      // Its corner is gone: the notch goes to the nearest point of its line.
      float best = std::numeric_limits<float>::max(), bx = m.x, by = m.y;
      for (size_t i = 0; i < Distinct(line); ++i) {
        const size_t j = Next(line, i);
        const float dx = line.x[j] - line.x[i], dy = line.y[j] - line.y[i], l2 = dx * dx + dy * dy;
        const float t = l2 > 0 ? std::clamp(((m.x - line.x[i]) * dx + (m.y - line.y[i]) * dy) / l2, 0.0f, 1.0f) : 0.0f;
        const float fx = line.x[i] + t * dx, fy = line.y[i] + t * dy, d = std::hypot(m.x - fx, m.y - fy);
        if (d < best) best = d, bx = fx, by = fy;
      }
      Carry(s, b, m, bx, by, 0);
      continue;
    }
    // On a side: as far from its nearer corner as before, where both stay.
    const size_t a = FindNumber(line, m.from), z = FindNumber(line, m.to);
    if (a >= line.size() || z >= line.size()) continue;
    std::vector<size_t> spans;
    const float length = Along(line, a, z, &spans);
    if (spans.empty()) continue;
    float at = m.along <= m.length - m.along ? m.along : length - (m.length - m.along);
    at = std::clamp(at, 0.0f, length);
    for (size_t k = 0; k < spans.size(); ++k) {
      const size_t i = spans[k], j = Next(line, i);
      const float l = std::hypot(line.x[j] - line.x[i], line.y[j] - line.y[i]);
      if (at > l && k + 1 < spans.size()) {
        at -= l;
        continue;
      }
      const float t = l > 0 ? std::clamp(at / l, 0.0f, 1.0f) : 0.0f;
      const float turn = std::atan2(line.y[j] - line.y[i], line.x[j] - line.x[i]) - m.direction;
      Carry(s, b, m, line.x[i] + t * (line.x[j] - line.x[i]), line.y[i] + t * (line.y[j] - line.y[i]), turn);
      break;
    }
  }
}

// The recipe's entry of control point element e; false for a new one.
bool Entry(const SeamRecipe& r, int16_t e, size_t& at) {
  const auto it = std::find(r.element.begin(), r.element.end(), e);
  at = static_cast<size_t>(it - r.element.begin());
  return it != r.element.end();
}

// The seam of h built again, as "FinishSeam" would build it, along its
// changed outline: each kept control point with its side's width, taper key
// and corner, a new control point's side as wide as the side it was made in
// and plain; tapers only while every key's control point is kept. The seam
// edit's per-point lists, the control points and the work buffer are left
// as they were; nothing is journaled (the replay of the command that
// changed the outline builds it again). The recipe used is kept for h.
bool RebuildSeam(Program& p, int16_t h, const SeamRecipe& recipe) {
  store::ElementStore& s = p.store;
  const int16_t current = s.CurrentObject;
  const store::TempPointList points = p.drawing.TempPoints;
  s.CurrentObject = h;
  store::LoadCurveToTempPoints(p, h);
  const store::TempPointList& t = p.drawing.TempPoints;
  const int16_t count = static_cast<int16_t>(std::clamp<int>(t.Count, 0, pieces::kParallelPoints));
  SeamRecipe used;
  used.level = recipe.level;
  // A new control point continues the side it was made in: the width of the
  // nearest kept control point before it, round the ring. A new point whose
  // span ends on a kept control point takes the width of the old side that
  // ended there: where a dart's leg lands past a corner it removed, the rest
  // of that corner's side keeps the width it had.
  float width = 0;
  bool found = false;
  size_t at = 0;
  for (int16_t k = count; k >= 1 && !found; --k)
    if (Entry(recipe, t.VertexElement[k], at)) width = recipe.width[at], found = true;
  bool tapers = true;
  for (size_t i = 0; i < recipe.element.size(); ++i) {
    if (recipe.key[i] == 0) continue;
    bool kept = false;
    for (int16_t k = 1; k <= count && !kept; ++k) kept = t.VertexElement[k] == recipe.element[i];
    tapers = tapers && kept;
  }
  bool built = false;
  if (found) {
    pieces::PiecesState& ps = p.pieces;
    const auto segment = ps.SegmentWidth;
    const auto taper = ps.TaperWidth;
    const auto key = ps.TaperKey;
    const auto corner = ps.CornerKind;
    const store::AuxPointBuffer aux = p.work.Aux;
    const int16_t level = p.settings.PendingEliminateMode;
    for (int16_t k = 1; k <= count; ++k) {
      const bool kept = Entry(recipe, t.VertexElement[k], at);
      if (kept) width = recipe.width[at];
      size_t next = 0;
      const bool endsOnKept = !kept && k < count && Entry(recipe, t.VertexElement[k + 1], next) && next > 0;
      ps.SegmentWidth[k] = endsOnKept ? recipe.width[next - 1] : width;
      ps.TaperWidth[k] = kept && tapers ? recipe.taper[at] : 0.0f;
      ps.TaperKey[k] = kept && tapers ? recipe.key[at] : int16_t{0};
      ps.CornerKind[k] = kept ? recipe.corner[at] : int16_t{0};
      used.element.push_back(t.VertexElement[k]);
      used.width.push_back(ps.SegmentWidth[k]);
      used.taper.push_back(ps.TaperWidth[k]);
      used.key.push_back(ps.TaperKey[k]);
      used.corner.push_back(ps.CornerKind[k]);
    }
    p.settings.PendingEliminateMode = recipe.level;
    int16_t mode = 1, first = 0, last = 0;
    built = pieces::BuildCutLine(p, mode, first, last) && p.work.Aux.Count > 0;
    p.settings.PendingEliminateMode = level;
    if (built) {
      // The old seam goes unseen: the caller shows the piece once, with its
      // new seam and as selected. The deletion's own drawing of the piece
      // without a seam (its outline in the outline's own pen, white) stayed
      // on the screen over the selected piece until the next redraw.
      {
        store::OutputDeviceState& out = p.drawing.output;
        const int16_t keptMode = out.ViewProcessMode;
        const std::array<int16_t, 2> keptReplay = p.command.ReplayState;
        out.ViewProcessMode = 0;
        p.command.ReplayState[0] = 1;
        store::DeletePieceSection(p, h, store::kDeleteSeams);
        p.command.ReplayState = keptReplay;
        out.ViewProcessMode = keptMode;
      }
      s.InsertAnchors[1] = 0;
      const int32_t colour = p.command.record.FamilyColour;
      p.command.record.FamilyColour = p.shell.layout.DimensionColour;
      AddBufferVertices(p, store::ElemSeamVertex);
      p.command.record.FamilyColour = colour;
    }
    ps.SegmentWidth = segment;
    ps.TaperWidth = taper;
    ps.TaperKey = key;
    ps.CornerKind = corner;
    p.work.Aux = aux;
  }
  p.drawing.TempPoints = points;
  s.CurrentObject = current;
  if (built) KeepSeamRecipe(p, h, std::move(used));
  return built;
}

// A map x' = a x + b y + tx, y' = c x + d y + ty: how a command moved,
// turned, mirrored or scaled a run as a whole.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool Maps(const VertexRun& from, const VertexRun& to) const {
    if (from.id != to.id || from.value != to.value || from.number != to.number) return false;
    for (size_t i = 0; i < from.size(); ++i) {
      const double x = a * from.x[i] + b * from.y[i] + tx, y = c * from.x[i] + d * from.y[i] + ty;
      if (std::fabs(x - to.x[i]) > 2 * kSamePlace || std::fabs(y - to.y[i]) > 2 * kSamePlace) return false;
    }
    return true;
  }
};

// The map that takes the run `from` onto `to`, the same vertices moved
// alike; false when the vertices differ or did not move as one.
bool FitAffine(const VertexRun& from, const VertexRun& to, Affine& t) {
  t = {};
  if (from.id != to.id || from.size() < 2) return false;
  if (t.Maps(from, to)) return true;
  // Three vertices far apart fix the map.
  size_t i1 = 0, i2 = 0;
  double best = 0;
  for (size_t i = 1; i < from.size(); ++i) {
    const double l = std::hypot(from.x[i] - from.x[0], from.y[i] - from.y[0]);
    if (l > best) best = l, i1 = i;
  }
  const double ux = from.x[i1] - from.x[0], uy = from.y[i1] - from.y[0];
  best = 0;
  for (size_t i = 1; i < from.size(); ++i) {
    const double area = std::fabs(ux * (from.y[i] - from.y[0]) - uy * (from.x[i] - from.x[0]));
    if (area > best) best = area, i2 = i;
  }
  const double vx = from.x[i2] - from.x[0], vy = from.y[i2] - from.y[0], det = ux * vy - vx * uy;
  if (std::fabs(det) < 1e-6) return false;
  const double px = to.x[i1] - to.x[0], py = to.y[i1] - to.y[0], qx = to.x[i2] - to.x[0], qy = to.y[i2] - to.y[0];
  // [p q] = A [u v]
  t.a = (px * vy - qx * uy) / det;
  t.b = (qx * ux - px * vx) / det;
  t.c = (py * vy - qy * uy) / det;
  t.d = (qy * ux - py * vx) / det;
  t.tx = to.x[0] - (t.a * from.x[0] + t.b * from.y[0]);
  t.ty = to.y[0] - (t.c * from.x[0] + t.d * from.y[0]);
  return t.Maps(from, to);
}

// The recipe of b's seam, when that seam is the one it built (or that one
// moved with its piece as a whole); none when the seam was changed since.
const SeamRecipe* RecipeOf(const Program& p, const PieceSnapshot& b) {
  for (const SeamRecipe& r : p.seams.Recipes) {
    if (r.piece != b.h) continue;
    if (r.seamElement != b.seam.id) return nullptr;
    VertexRun built = b.seam;
    built.x = r.seamX, built.y = r.seamY;
    Affine moved;
    return FitAffine(built, b.seam, moved) ? &r : nullptr;
  }
  return nullptr;
}

// After the command: every piece whose outline changed under a seam the
// command left as it was (or moved with the whole piece) gets its seam
// built again, and its notches follow. A seam the command changed itself,
// or a piece moved, turned, mirrored or scaled as a whole, stays.
void Follow(Program& p, const std::vector<PieceSnapshot>& before) {
  store::ElementStore& s = p.store;
  for (const PieceSnapshot& b : before) {
    PieceSnapshot now;
    if (s.ElemNumber[b.h] != b.objectNumber || !ReadPiece(s, b.h, now)) continue;
    Affine moved;
    if (!FitAffine(b.seam, now.seam, moved) || moved.Maps(b.outline, now.outline)) continue;
    const bool notchesKept = now.notches == b.notches || moved.Maps(b.notches, now.notches);
    const bool selected = s.CurrentObject == b.h;
    store::DrawObject(p, b.h, 0);
    const SeamRecipe* recipe = RecipeOf(p, b);
    if (RebuildSeam(p, b.h, recipe ? *recipe : MeasureSides(b)) && notchesKept) MoveNotches(p, b, LocateNotches(b));
    store::DrawObject(p, b.h, selected ? kSelectedColour : int16_t{-1});
    if (selected && p.drawing.TempPoints.Count > 0) store::DrawTempPoints(p, 1);
  }
}

// Before a piece command: the pieces of the layer that have a seam, kept
// in place of any a failed command left.
void TakePiecesBefore(Program& p) {
  const store::ElementStore& s = p.store;
  std::vector<PieceSnapshot>& before = p.seams.PiecesBeforeEdit;
  before.clear();
  const int16_t layer = p.layers.CurrentLayer;
  const int16_t first = p.layers.LayerObjectFirst[layer], last = p.layers.LayerObjectLast[layer];
  for (int16_t h = first, n = 0; h != 0 && n < kRingLength; ++n) {
    PieceSnapshot b;
    if (ReadPiece(s, h, b)) before.push_back(std::move(b));
    if (h == last) break;
    h = store::NextObjectHeader(s, h);
  }
}

// After it: the seams follow what the command did; nothing when no
// snapshot was taken.
void FollowPiecesAfter(Program& p) {
  const std::vector<PieceSnapshot> before = std::move(p.seams.PiecesBeforeEdit);
  p.seams.PiecesBeforeEdit.clear();
  Follow(p, before);
}

}  // namespace

SeamRecipe TakeSeamRecipe(const Program& p) {
  SeamRecipe r;
  const store::TempPointList& t = p.drawing.TempPoints;
  const pieces::PiecesState& ps = p.pieces;
  for (int16_t k = 1; k <= std::min<int>(t.Count, pieces::kParallelPoints); ++k) {
    r.element.push_back(t.VertexElement[k]);
    r.width.push_back(ps.SegmentWidth[k]);
    r.taper.push_back(ps.TaperWidth[k]);
    r.key.push_back(ps.TaperKey[k]);
    r.corner.push_back(ps.CornerKind[k]);
  }
  r.level = p.settings.PendingEliminateMode;
  return r;
}

void KeepSeamRecipe(Program& p, int16_t h, SeamRecipe r) {
  std::vector<SeamRecipe>& all = p.seams.Recipes;
  std::erase_if(all, [h](const SeamRecipe& q) { return q.piece == h; });
  PieceSnapshot now;
  if (!ReadPiece(p.store, h, now)) return;
  r.piece = h;
  r.seamElement = now.seam.id;
  r.seamX = now.seam.x;
  r.seamY = now.seam.y;
  all.push_back(std::move(r));
}

bool ExpandedSeamRecipe(const Program& p, int16_t h, const SeamRecipe& expand, SeamRecipe& out) {
  PieceSnapshot now;
  const SeamRecipe* base = ReadPiece(p.store, h, now) ? RecipeOf(p, now) : nullptr;
  if (!base) return false;
  // Offset lines of offset lines add up on every side; the shape of a hem,
  // a protrusion or a taper offset once more is no shape one build makes.
  SeamRecipe r;
  r.level = expand.level != 0 ? expand.level : base->level;
  for (size_t i = 0; i < expand.element.size(); ++i) {
    size_t at = 0;
    if (!Entry(*base, expand.element[i], at) || expand.taper[i] != 0 || expand.key[i] != 0 || expand.corner[i] != 0 ||
        base->corner[at] != 0)
      return false;
    const float w = expand.width[i];
    r.element.push_back(expand.element[i]);
    r.width.push_back(base->width[at] + w);
    r.taper.push_back(base->taper[at] != 0 ? base->taper[at] + w : 0.0f);
    r.key.push_back(base->key[at]);
    r.corner.push_back(0);
  }
  out = std::move(r);
  return true;
}

void RegisterSeamFollow(Program& p) { command::RegisterPieceEditWatch(p, TakePiecesBefore, FollowPiecesAfter); }

}  // namespace tamsu::seams
