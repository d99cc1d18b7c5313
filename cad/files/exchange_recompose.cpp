// cad/files: the recompose pass of the AAMA and TIIP blocks
// (exchange_internal.h). Grade rules name an imported piece's points by
// number, so a piece needs as many points in every size: a recording (the
// grade window's "ReCompose" box) writes each piece's lists to
// ReCompose.fil, and later replays read them back and give every curve run
// of a list whose count differs the recorded number of points at the
// recorded places along it. Per piece, in the order the replay reads them:
//   1   0, 0, the layer's command count, outline count, seam count
//   2   0, 0, the layer's command count, symbol count, item count
//   then one record per point of the outline, the seam and the symbol
//   lines: X, Y, kind, 0, grade code
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "cad/files/exchange_internal.h"
#include "cad/geomutil/spline.h"
#include "cad/program.h"
#include "cad/store/traces.h"
#include "common/vb_error.h"

namespace tamsu::files::exchange {

namespace {

constexpr int16_t kRecomposeResolution = 16;  // curve sections while the pass runs
constexpr size_t kRunPoints = 512;

bool Curved(const BlockPoint& b) { return b.kind % 2 != 0; }

// The curve through `run` into the OutlineBuffer; its point count, 0 when
// none could be made.
int16_t CurveThrough(Program& p, const std::vector<BlockPoint>& run) {
  auto& cp = p.curve.CurveControlPoints;
  cp.Count = 0;
  for (const BlockPoint& b : run) geomutil::AppendControlPoint(cp, b.x, b.y);
  const int16_t m = geomutil::GenerateCurvePoints(p);
  cp.Count = 0;
  return m;
}

float Length(const drafting::OutlineBuffer& o, int16_t j) {
  return std::hypot(o.X[j] - o.X[j - 1], o.Y[j] - o.Y[j - 1]);
}

// The current list P redistributed run by run after the recorded list R;
// nothing when the runs do not match (the list then stays as read).
std::optional<std::vector<BlockPoint>> Redistributed(Program& p, const std::vector<BlockPoint>& r,
                                                     const std::vector<BlockPoint>& cur) {
  if (r.empty() || cur.empty()) return std::nullopt;
  std::vector<BlockPoint> result{cur.front()};
  size_t c = 0;  // the current point reached
  std::vector<BlockPoint> run{r.front()};
  const auto& o = p.outline;
  for (size_t t = 1; t < r.size(); ++t) {
    run.push_back(r[t]);
    if (run.size() > kRunPoints) vb::Raise(vb::kErrSubscript, "Subscript out of range: a recorded curve run of more than 512 points");
    if (Curved(r[t]) && t + 1 != r.size()) continue;
    if (run.size() < 3) {
      if (++c >= cur.size()) return std::nullopt;
      result.push_back(cur[c]);
    } else {
      // Where each recorded control point lies along its run.
      const int16_t m = CurveThrough(p, run);
      if (m == 0) return std::nullopt;
      std::vector<float> at(run.size(), 0);
      float length = 0;
      size_t q = 0;
      for (int16_t j = 1; j <= m; ++j) {
        if (j > 1) length += Length(o, j);
        if (o.Pen[j] != 0 && q < at.size()) at[q++] = length;
      }
      // A run of no length has no places to give.
      if (!(length > 0)) return std::nullopt;
      at.back() = -1;
      // The current run: up to the first corner or the list's end.
      size_t u = c;
      while (u + 1 < cur.size() && (u == c || Curved(cur[u]))) ++u;
      if (u == c) return std::nullopt;
      const size_t cn = u - c + 1;
      if (cn > kRunPoints) vb::Raise(vb::kErrSubscript, "Subscript out of range: a curve run of more than 512 points");
      if (cn < 3 || cn == run.size()) {
        for (size_t i = c + 1; i <= u; ++i) result.push_back(cur[i]);
      } else {
        const std::vector<BlockPoint> mine(cur.begin() + static_cast<std::ptrdiff_t>(c),
                                           cur.begin() + static_cast<std::ptrdiff_t>(u + 1));
        const int16_t mc = CurveThrough(p, mine);
        if (mc == 0) return std::nullopt;
        float total = 0;
        for (int16_t j = 2; j <= mc; ++j) total += Length(o, j);
        const float f = total / length;
        size_t next = 1;
        float s = 0;
        for (int16_t j = 2; j <= mc && next < at.size() && at[next] >= 0; ++j) {
          const float e = s + Length(o, j);
          float angle = 0;
          p.tools->Angles(o.X[j - 1], o.Y[j - 1], o.X[j], o.Y[j], angle);
          const double radians = angle * std::numbers::pi / 180;
          while (next < at.size() && at[next] >= 0 && s <= f * at[next] && f * at[next] < e) {
            const float d = f * at[next] - s;
            result.push_back({o.X[j - 1] + d * static_cast<float>(std::cos(radians)),
                              o.Y[j - 1] + d * static_cast<float>(std::sin(radians)), 0, 0});
            ++next;
          }
          s = e;
        }
        result.push_back({o.X[mc], o.Y[mc], 0, 0});
      }
      p.outline.Count = 0;
      c = u;
    }
    run.assign(1, r[t]);
  }
  if (result.size() != r.size()) return std::nullopt;
  for (size_t i = 0; i < r.size(); ++i) result[i].kind = r[i].kind, result[i].code = r[i].code;
  return result;
}

// One record written or read back: the values as given, or as recorded.
struct Record {
  float x = 0, y = 0;
  int16_t a = 0, b = 0;
  int32_t c = 0;
};
Record Trace(Program& p, Record r) {
  store::TraceRecomposePoint(p, r.x, r.y, r.a, r.b, r.c);
  return r;
}

}  // namespace

void RecomposeLists(Program& p, std::vector<BlockPoint>& outline, std::vector<BlockPoint>& seam,
                    std::vector<BlockPoint>& symbol, int16_t items) {
  const int16_t mode = p.traces.RecomposeMode;
  if (mode != 2 && mode != 3) return;
  const int16_t commands = p.layers.LayerCommandCount[p.layers.CurrentLayer];
  std::vector<BlockPoint>* lists[] = {&outline, &seam, &symbol};
  auto count = [](const std::vector<BlockPoint>& l) { return static_cast<int16_t>(l.size()); };
  const Record one = Trace(p, {0, 0, commands, count(outline), count(seam)});
  const Record two = Trace(p, {0, 0, commands, count(symbol), items});
  if (mode == 2) {
    for (auto* list : lists)
      for (BlockPoint& b : *list) {
        Record r{b.x, b.y, b.kind, 0, b.code};
        Trace(p, r);
      }
    return;
  }
  // The recording as read back; a count that no list can hold means a
  // recording of something else, and nothing more is read from it.
  const int32_t counts[] = {one.b, one.c, two.b};
  for (int32_t n : counts)
    if (n < 0 || n >= kListPoints) return;
  std::vector<BlockPoint> recorded[3];
  for (int k = 0; k < 3; ++k)
    for (int32_t i = 0; i < counts[k]; ++i) {
      const std::vector<BlockPoint>& list = *lists[k];
      const BlockPoint here = static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : BlockPoint{};
      const Record r = Trace(p, {here.x, here.y, here.kind, 0, here.code});
      recorded[k].push_back({r.x, r.y, r.a, r.c});
    }
  // A record of another command, or of another layer's journal, is not this
  // piece's: its lists stay as read.
  if (one.a != commands || two.a != commands) return;
  auto& sections = p.settings.CurveSectionCount;
  const int16_t keptSections = sections;
  sections = kRecomposeResolution;
  struct Restore {
    int16_t& s;
    int16_t v;
    ~Restore() { s = v; }
  } restore{sections, keptSections};
  for (int k = 0; k < 3; ++k) {
    std::vector<BlockPoint>& list = *lists[k];
    if (list.size() == recorded[k].size()) continue;
    if (auto made = Redistributed(p, recorded[k], list)) list = std::move(*made);
  }
  p.outline.Count = 0;
}

}  // namespace tamsu::files::exchange
