// cad/dxf: the TIIP DXF export (tiip_export.h).
#include "cad/dxf/tiip_export.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/dxf/aama_export.h"
#include "cad/dxf/dxf_piece_writers.h"
#include "cad/dxf/size_visit.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "common/dxf_text.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::dxf {

namespace {

// The most points one cut line holds.
constexpr int32_t kBoundaryPoints = 5120;
constexpr int32_t kLastSerial = 32767;
// How far off the cut line a notch may stand and still be written on it:
// the tolerance the exchange files state.
constexpr float kNotchReach = 0.01f;

// One point of the cut line as written, relative to the block origin.
struct BoundaryPoint {
  float x = 0, y = 0;
  int64_t turn = 0;
  int16_t number = 0;
  // The stroke-buffer positions of the notch starts standing on the edge
  // that begins here, in their order along it.
  std::vector<int32_t> marks;
};

StrokePoint& At(DxfExportRun& r, int32_t i) { return r.strokes[static_cast<size_t>(i)]; }
int32_t StrokeCount(const DxfExportRun& r) { return static_cast<int32_t>(r.strokes.size()) - 1; }

// A vertex's point, turn value (1 even code, 2 odd positive, 0 odd
// negative) and number.
BoundaryPoint CutPoint(const Program& p, const DxfExportRun& r, int16_t e) {
  const store::ElementStore& s = p.store;
  return {s.ElemX[e] - r.cx, s.ElemY[e] - r.cy, 1 + NearestCode(s.ElemValue[e]) % 2, s.ElemNumber[e], {}};
}

void WriteVertex(DxfExportRun& r, const std::string& comment, float x, float y) {
  ::dxf::DxfLineWriter& o = *r.out;
  o.Pair(0, "VERTEX");
  o.Pair(999, comment);
  o.Pair(8, "1");
  o.Number(10, x * r.S);
  o.Number(20, y * r.S);
}

// The candidates lying on an edge of the cut line are marked on the point
// the edge begins at, every one of them (a V at a corner and a notch on the
// side after it both stay); a candidate on the vertex between two edges
// stays on the later one. The closing edge is not searched.
// Where a notch candidate starting at `a` stands on the line: its start,
// or the middle of a V's feet.
bool IsVNotch(const DxfExportRun& r, int32_t a) {
  return a + 3 < static_cast<int32_t>(r.strokes.size()) && r.strokes[static_cast<size_t>(a + 3)].pen == 0 &&
         IsVNotchStroke(r, a, a + 2);
}
StrokePoint NotchBase(DxfExportRun& r, int32_t a) {
  StrokePoint st = At(r, a);
  if (IsVNotch(r, a)) st.x = (st.x + At(r, a + 2).x) / 2, st.y = (st.y + At(r, a + 2).y) / 2;
  return st;
}

void FindTiipNotches(DxfExportRun& r, std::vector<BoundaryPoint>& points) {
  const int32_t count = StrokeCount(r);
  const auto m = static_cast<int32_t>(points.size());
  for (int32_t a = 1; a < count; ++a) {
    // A candidate is a pen-up start (or the run's first point) followed by
    // its one drawn point, or by the two legs of a V, which stands on the
    // line at the middle of its feet.
    if (At(r, a + 1).pen == 0 || (a > 1 && At(r, a).pen != 0)) continue;
    const StrokePoint st = NotchBase(r, a);
    bool placed = false;
    // One a little off the line (a rule file's rounding moves it as far)
    // stands on the edge nearest it, never left out.
    int32_t nearest = 0;
    float off = kNotchReach;
    for (int32_t k = 1; k < m; ++k) {
      const BoundaryPoint& P = points[static_cast<size_t>(k - 1)];
      const BoundaryPoint& Q = points[static_cast<size_t>(k)];
      const float dx = Q.x - P.x, dy = Q.y - P.y, len2 = dx * dx + dy * dy;
      const float f = len2 == 0 ? 0 : std::clamp(((st.x - P.x) * dx + (st.y - P.y) * dy) / len2, 0.0f, 1.0f);
      const float d = std::hypot(st.x - P.x - f * dx, st.y - P.y - f * dy);
      if (d < off) off = d, nearest = k;
    }
    const auto mark = [&](int32_t k) {
      placed = true;
      std::vector<int32_t>& here = points[static_cast<size_t>(k - 1)].marks;
      if (std::find(here.begin(), here.end(), a) == here.end()) here.push_back(a);
      if (k > 1) std::erase(points[static_cast<size_t>(k - 2)].marks, a);
    };
    for (int32_t k = 1; k < m; ++k) {
      const BoundaryPoint& P = points[static_cast<size_t>(k - 1)];
      const BoundaryPoint& Q = points[static_cast<size_t>(k)];
      const float ax = std::fabs(P.x - st.x), bx = std::fabs(Q.x - st.x);
      const float ay = std::fabs(P.y - st.y), by = std::fabs(Q.y - st.y);
      // Off the edge by the distance, not by the edge's length times it: a
      // notch read back at the file's four decimals stands on a long
      // slanting edge as on a short one.
      const float edge = std::max(1.0f, std::hypot(P.x - Q.x, P.y - Q.y));
      if (geomutil::FixThousandths(ax + bx - std::fabs(P.x - Q.x)) != 0 ||
          geomutil::FixThousandths(ay + by - std::fabs(P.y - Q.y)) != 0 ||
          geomutil::FixThousandths((ax * by - ay * bx) / edge) != 0)
        continue;
      mark(k);
    }
    if (!placed && nearest != 0) mark(nearest);
  }
  // Along each edge from its first point.
  for (BoundaryPoint& P : points)
    std::stable_sort(P.marks.begin(), P.marks.end(), [&](int32_t a, int32_t b) {
      const StrokePoint sa = NotchBase(r, a), sb = NotchBase(r, b);
      return std::hypot(sa.x - P.x, sa.y - P.y) < std::hypot(sb.x - P.x, sb.y - P.y);
    });
}

void WriteHeaderAndTables(::dxf::DxfLineWriter& o) {
  WriteDxfLines(o, {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  0", "ENDSEC"});
  WriteDxfLines(o, {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "STYLE", " 70", "1", "  0", "STYLE",
                    "  2", "STANDARD", " 70", "64", " 40", "0", " 41", "1", " 50", "0", " 71", "0", " 42", "0",
                    "  3", "txt", "  4", "", "  0", "ENDTAB", "  0", "ENDSEC"});
}

}  // namespace

std::string TiipCommentText(DxfExportRun& r, int kind, int64_t turn, bool notch, bool numbered) {
  std::string c = std::to_string(kind) + "," + std::to_string(turn);
  if (notch) c += ",1";
  if (!numbered) return c;
  if (r.TiipEntitySerial >= kLastSerial) vb::Raise(vb::kErrOverflow);
  ++r.TiipEntitySerial;
  return c + (notch ? "," : ",,") + std::to_string(r.TiipEntitySerial);
}

void WriteTiipGrainLine(Program& p, DxfExportRun& r) {
  const store::ElementStore& s = p.store;
  const int16_t s2 = store::ServiceElement(s, r.piece, 2), s3 = store::ServiceElement(s, r.piece, 3);
  ::dxf::DxfLineWriter& o = *r.out;
  o.Pair(0, "LINE");
  o.Pair(999, TiipCommentText(r, 3, 1, false, true));
  o.Pair(8, "1");
  o.Number(10, (s.ElemX[s3] - r.cx) * r.S);
  o.Number(20, (s.ElemY[s3] - r.cy) * r.S);
  o.Number(11, (s.ElemX[s2] - r.cx) * r.S);
  o.Number(21, (s.ElemY[s2] - r.cy) * r.S);
}

void LoadTiipMarkRun(Program& p, DxfExportRun& r, int16_t start, int16_t end) {
  const store::ElementStore& s = p.store;
  ClearStrokes(r);
  for (const int16_t e : RunElements(p, r, start, end))
    PushStroke(r, {s.ElemX[e] - r.cx, s.ElemY[e] - r.cy, PenCode(s.ElemValue[e]), s.ElemNumber[e]});
  const int32_t count = StrokeCount(r);
  r.strokes.push_back({});  // pen 0 behind the last point ends its stroke
  const auto clear = [&](int32_t from, int32_t to) {
    for (int32_t i = from; i <= to; ++i) At(r, i).pen = 0;
  };
  // Strokes ending 6 are inner lines.
  int32_t first = 1;  // the run's first stroke starts at its first point
  for (int32_t a = 1; a <= count; ++a) {
    if (At(r, a).pen == 0) first = a;
    if (At(r, a).pen == 6 && At(r, a + 1).pen == 0) clear(first, a);
  }
  // So are strokes of more than one drawn point, and drill holes.
  first = 1;
  for (int32_t a = 1; a <= count; ++a) {
    if (At(r, a).pen == 0) first = a;
    const int32_t pen = At(r, a).pen;
    const bool vNotch = a - first == 2 && IsVNotchStroke(r, first, a);
    if (pen != 0 && At(r, a + 1).pen == 0 && ((a - first != 1 && !vNotch) || pen == 8 || pen == 9)) clear(first, a);
  }
}

void WriteTiipBoundary(Program& p, DxfExportRun& r, int16_t start, int16_t end) {
  const store::ElementStore& s = p.store;
  ::dxf::DxfLineWriter& o = *r.out;
  // Flagged closed, as the outline is: an outside reader sees a closed cut
  // line (the reader's swap flag comes from the sew line after it).
  WriteDxfLines(o, {"  0", "POLYLINE", "999", "1", "  8", "1", " 66", "1", " 70", "1"});
  std::vector<BoundaryPoint> points;
  for (const int16_t e : RunElements(p, r, start, end)) {
    if (r.diffPoint && s.ElemNumber[e] == 0) continue;
    if (static_cast<int32_t>(points.size()) >= kBoundaryPoints) vb::Raise(vb::kErrSubscript);
    points.push_back(CutPoint(p, r, e));
  }
  FindTiipNotches(r, points);
  r.tiipVNotches.clear();
  for (const BoundaryPoint& k : points) {
    bool plain = true;
    // A notch within reach of the edge's first point stands on it.
    const auto atCorner = [&](const StrokePoint& st) {
      return (geomutil::FixThousandths(st.x - k.x) == 0 && geomutil::FixThousandths(st.y - k.y) == 0) ||
             std::hypot(st.x - k.x, st.y - k.y) < kNotchReach;
    };
    for (const int32_t mark : k.marks) plain = plain && !atCorner(NotchBase(r, mark));
    if (plain) WriteVertex(r, TiipCommentText(r, 1, k.turn, false, k.number != 0), k.x, k.y);
    for (const int32_t mark : k.marks) {
      StrokePoint st = NotchBase(r, mark);
      const StrokePoint en = At(r, mark + 1);
      if (atCorner(st) && (st.x != k.x || st.y != k.y) && std::hypot(st.x - k.x, st.y - k.y) >= 1e-3f) st.x = k.x, st.y = k.y;
      WriteVertex(r, TiipCommentText(r, 1, k.turn, true, k.number != 0), st.x, st.y);
      float angle = 0;
      p.tools->Angles(st.x, st.y, en.x, en.y, angle);
      o.Number(38, geomutil::VectorLength(st.x - en.x, st.y - en.y) * r.S);
      // A V keeps its width in the vertex's thickness, which the import reads
      // back as the notch's width.
      if (IsVNotch(r, mark)) {
        const StrokePoint& a = At(r, mark);
        const StrokePoint& b = At(r, mark + 2);
        o.Number(39, geomutil::VectorLength(b.x - a.x, b.y - a.y) * r.S);
        r.tiipVNotches.emplace_back(a.x, a.y);
      }
      o.Number(50, angle);
    }
  }
  o.Pair(0, "SEQEND");
}

void WriteTiipSewLine(Program& p, DxfExportRun& r, int16_t start, int16_t end) {
  const store::ElementStore& s = p.store;
  WriteDxfLines(*r.out, {"  0", "POLYLINE", "999", "2", "  8", "1", " 66", "1", " 70", "1"});
  for (const int16_t e : RunElements(p, r, start, end)) {
    if (r.diffPoint && s.ElemNumber[e] == 0) continue;
    const int64_t turn = NearestCode(s.ElemValue[e]) % 2 != 0 ? 2 : 1;
    WriteVertex(r, TiipCommentText(r, 2, turn, false, s.ElemNumber[e] != 0), s.ElemX[e] - r.cx, s.ElemY[e] - r.cy);
  }
  r.out->Pair(0, "SEQEND");
}

int32_t WriteTiipExport(Program& p, const std::string& path, const std::string& unitWord) {
  const DxfState& d = p.dxf;
  // The drawing comes back as it stood when the export ends, however it ends.
  SizeVisit visit(p);
  DxfExportRun r;
  r.visit = &visit;
  r.dialect = DxfDialect::Tiip;
  r.S = 1;
  r.diffPoint = d.DiffPointOption != 0;
  r.lineArrange = d.LineArrangeOption != 0;
  // The blocks and INSERTs of layers 1 to 6 are named after the size
  // current at the start, whatever size the macro layers' walk shows.
  r.namingSize = p.sizeTable.CurrentSize;
  r.ruleTable = p.files.ExchangeBaseName;
  ::dxf::DxfLineWriter out(path);
  r.out = &out;
  WriteHeaderAndTables(out);
  WriteDxfLines(out, {"  0", "SECTION", "  2", "BLOCKS"});
  r.TiipEntitySerial = 0;
  WalkExportPieces(p, r, PieceWalkWrites::Blocks);
  WriteDxfLines(out, {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
  r.RowPosition = 0;
  WalkExportPieces(p, r, PieceWalkWrites::Inserts);
  WriteDocumentTexts(p, r, unitWord);
  WriteDxfLines(out, {"  0", "ENDSEC", "  0", "EOF"});
  out.Close();
  return r.piecesWithoutRunA;
}

void ExportTiipDxf(Program& p) { RunDxfExport(p, DxfDialect::Tiip); }

}  // namespace tamsu::dxf
