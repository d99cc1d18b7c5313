// cad/dxf: the Same Sample merges of the DXF imports (same_sample.h).
#include "cad/dxf/same_sample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "cad/drafting/drafting_state.h"
#include "cad/geomutil/geomutil_state.h"
#include "cad/geomutil/spline.h"
#include "common/vb_string.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"

namespace tamsu::dxf {

namespace {

constexpr std::array<int16_t, 3> kCodes{2, 1, 5};
constexpr double kDegree = 0.017453292519943278;
constexpr int16_t kCurveDivisions = 12;
constexpr int32_t kMaxSegmentPoints = 101;

float Length(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

// The points of one line code, in order.
std::vector<ExchangePoint> Run(const std::vector<ExchangePoint>& pts, int16_t code) {
  std::vector<ExchangePoint> r;
  for (const ExchangePoint& p : pts)
    if (p.code == code) r.push_back(p);
  return r;
}

int32_t CountOf(const std::vector<ExchangePoint>& pts, int16_t code) {
  return static_cast<int32_t>(std::count_if(pts.begin(), pts.end(), [code](const ExchangePoint& p) { return p.code == code; }));
}

// The 1-based number in the whole list of point `index` of line `code`.
int32_t WholeIndex(const std::vector<ExchangePoint>& pts, int16_t code, int32_t index) {
  int32_t before = 0;
  for (int16_t c : kCodes) {
    if (c == code) break;
    before += CountOf(pts, c);
  }
  return before + index;
}

bool HasNameOrSize(const std::string& text) {
  const std::string upper = vb::UCase(text);
  return upper.find("NAME") != std::string::npos || upper.find("SIZE") != std::string::npos;
}

// The base texts a size lacks, laid after its own texts: at the base's
// place when the size has fewer than two texts, else stepped on from its
// last text by the step between its last two.
void CarryTexts(PieceRecords& piece, const PieceRecords& base) {
  if (piece.texts.size() >= base.texts.size()) return;
  const size_t own = piece.texts.size();
  float stepX = 0, stepY = 0, atX = 0, atY = 0;
  if (own >= 2) {
    stepX = piece.texts[own - 1].x - piece.texts[own - 2].x;
    stepY = piece.texts[own - 1].y - piece.texts[own - 2].y;
    atX = piece.texts[own - 1].x;
    atY = piece.texts[own - 1].y;
  }
  for (const ExchangeText& t : base.texts) {
    if (HasNameOrSize(t.text)) continue;
    ExchangeText added = t;
    if (own >= 2) {
      atX += stepX;
      atY += stepY;
      added.x = atX;
      added.y = atY;
    }
    piece.texts.push_back(added);
  }
}

// The position of a base mark carried onto a size: moved with the segment
// from whole-list point `from` to `to` of the base onto the same segment of
// the size; the base position when either has no such segment.
void CarryPosition(vorlix::Tools& tools, const std::vector<ExchangePoint>& base, const std::vector<ExchangePoint>& piece,
                   int32_t from, int32_t to, ExchangeMark& m) {
  const auto inside = [](const std::vector<ExchangePoint>& v, int32_t k) { return k >= 1 && k <= static_cast<int32_t>(v.size()); };
  if (!inside(base, from) || !inside(base, to) || !inside(piece, from) || !inside(piece, to)) return;
  const ExchangePoint &b1 = base[static_cast<size_t>(from - 1)], &b2 = base[static_cast<size_t>(to - 1)];
  const ExchangePoint &p1 = piece[static_cast<size_t>(from - 1)], &p2 = piece[static_cast<size_t>(to - 1)];
  float x1 = b1.x, y1 = b1.y, x2 = b2.x, y2 = b2.y;
  tools.Depend(0, x1, y1, x2, y2);
  x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
  tools.Depend(1, x1, y1, x2, y2);
  float mx = m.x, my = m.y, ox = m.x, oy = m.y;
  tools.Depend(2, mx, my, ox, oy);
  if (std::isfinite(ox) && std::isfinite(oy)) {
    m.x = ox;
    m.y = oy;
  }
}

// The nearest point of line `code` to (x, y), as its number in that line;
// 0 when the line has none.
int32_t NearestOnLine(const std::vector<ExchangePoint>& pts, int16_t code, float x, float y) {
  int32_t best = 0, k = 0;
  float bestD = std::numeric_limits<float>::infinity();
  for (const ExchangePoint& p : pts) {
    if (p.code != code) continue;
    ++k;
    const float d = Length(p.x, p.y, x, y);
    if (d < bestD) {
      bestD = d;
      best = k;
    }
  }
  return best;
}

int16_t Clamp16(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

/* ---- AAMA: cut every line down to the group's shortest ----------------- */

// Removes one point of `run`: the one ending the shortest segment (the first
// of equal ones), or its predecessor when it is the run's last or, past the
// run's second point, when `keepGradePoints` and it carries a rule or turns.
void RemoveOne(std::vector<ExchangePoint>& run, bool keepGradePoints) {
  if (run.size() < 2) {
    run.clear();
    return;
  }
  size_t shortest = 1;
  float best = std::numeric_limits<float>::infinity();
  for (size_t k = 1; k < run.size(); ++k) {
    const float d = Length(run[k - 1].x, run[k - 1].y, run[k].x, run[k].y);
    if (d < best) {
      best = d;
      shortest = k;
    }
  }
  const ExchangePoint& p = run[shortest];
  const bool gradePoint = p.rule != 0 || p.kind % 2 == 0;
  if (shortest == run.size() - 1 || (keepGradePoints && shortest > 1 && gradePoint)) --shortest;
  run.erase(run.begin() + static_cast<std::ptrdiff_t>(shortest));
}

std::vector<ExchangePoint> Reduced(const std::vector<ExchangePoint>& pts, const std::array<int32_t, 3>& least,
                                   bool keepGradePoints) {
  std::vector<ExchangePoint> out;
  for (size_t c = 0; c < kCodes.size(); ++c) {
    std::vector<ExchangePoint> run = Run(pts, kCodes[c]);
    while (static_cast<int32_t>(run.size()) > least[c]) RemoveOne(run, keepGradePoints);
    out.insert(out.end(), run.begin(), run.end());
  }
  return out;
}

/* ---- TIIP: grade points matched, curve points laid at proportions ------- */

struct Curve {
  std::vector<float> x, y;
  std::vector<int16_t> pen;  // the 1-based control point standing there, 0 between
};

// The smooth curve through `pts` as the pattern program draws it; a
// polyline through them when the curve generator refuses them (equal
// consecutive points, more than it takes).
Curve SmoothCurve(const std::vector<ExchangePoint>& pts, drafting::OutlineBuffer& buffer) {
  Curve c;
  if (pts.size() > 2 && pts.size() <= static_cast<size_t>(geomutil::kMaxCurveControlPoints)) {
    geomutil::ControlPointList in;
    for (const ExchangePoint& p : pts) geomutil::AppendControlPoint(in, p.x, p.y);
    int16_t sections = kCurveDivisions;
    const int16_t n = geomutil::GenerateCurvePoints(in, sections, kCurveDivisions, buffer);
    for (int16_t k = 1; k <= n; ++k) {
      c.x.push_back(buffer.X[k]);
      c.y.push_back(buffer.Y[k]);
      c.pen.push_back(buffer.Pen[k]);
    }
    buffer.Count = 0;
    if (n > 0) return c;
  }
  for (size_t k = 0; k < pts.size(); ++k) {
    c.x.push_back(pts[k].x);
    c.y.push_back(pts[k].y);
    c.pen.push_back(static_cast<int16_t>(k + 1));
  }
  return c;
}

class TiipLineMerge {
 public:
  TiipLineMerge(vorlix::Tools& tools, drafting::OutlineBuffer& buffer, int32_t& resampled)
      : tools_(tools), buffer_(buffer), resampled_(resampled) {}

  // The piece's line rebuilt onto the base's; unchanged when their grade
  // points differ in number. A line without grade points, in the base or in
  // the piece, is kept as read too: dropping it would lose a size's cut or
  // sew line that the file holds.
  std::vector<ExchangePoint> Rebuild(const std::vector<ExchangePoint>& base, const std::vector<ExchangePoint>& piece) {
    const auto grades = [](const std::vector<ExchangePoint>& v) {
      return std::count_if(v.begin(), v.end(), [](const ExchangePoint& p) { return p.kind % 2 == 0; });
    };
    const auto gb = grades(base), gp = grades(piece);
    if (gb == 0 || gp == 0 || gb != gp) return piece;
    std::vector<ExchangePoint> out;
    size_t bStart = 0, pStart = 0, pAt = 0;
    for (size_t b = 1; b < base.size(); ++b) {
      if (base[b].kind % 2 != 0) continue;
      size_t p = pAt + 1;
      while (p < piece.size() && piece[p].kind % 2 != 0) ++p;
      if (p >= piece.size()) break;
      Map(base, bStart, b, piece, pStart, p, out);
      bStart = b;
      pStart = pAt = p;
    }
    out.push_back(piece[pAt]);
    return out;
  }

 private:
  // Appends the piece segment [ps, pe] laid onto the base segment [bs, be],
  // all but its last point.
  void Map(const std::vector<ExchangePoint>& base, size_t bs, size_t be, const std::vector<ExchangePoint>& piece,
           size_t ps, size_t pe, std::vector<ExchangePoint>& out) {
    const size_t b = be - bs + 1, p = pe - ps + 1;
    if (b == p) {
      out.insert(out.end(), piece.begin() + static_cast<std::ptrdiff_t>(ps), piece.begin() + static_cast<std::ptrdiff_t>(pe));
      return;
    }
    ++resampled_;
    out.push_back(piece[ps]);
    if (b == 2) return;
    if (b > static_cast<size_t>(kMaxSegmentPoints))
      throw std::runtime_error("a segment of the base size passes 100 curve points");
    const std::vector<ExchangePoint> bSeg(base.begin() + static_cast<std::ptrdiff_t>(bs), base.begin() + static_cast<std::ptrdiff_t>(be) + 1);
    const std::vector<ExchangePoint> pSeg(piece.begin() + static_cast<std::ptrdiff_t>(ps), piece.begin() + static_cast<std::ptrdiff_t>(pe) + 1);
    const Curve bc = SmoothCurve(bSeg, buffer_);
    std::vector<float> controlLength(b + 1, 0);
    float lb = 0;
    for (size_t k = 1; k < bc.x.size(); ++k) {
      lb += Length(bc.x[k - 1], bc.y[k - 1], bc.x[k], bc.y[k]);
      if (bc.pen[k] > 0 && static_cast<size_t>(bc.pen[k]) <= b) controlLength[static_cast<size_t>(bc.pen[k])] = lb;
    }
    const Curve pc = SmoothCurve(pSeg, buffer_);
    float lo = 0;
    for (size_t k = 1; k < pc.x.size(); ++k) lo += Length(pc.x[k - 1], pc.y[k - 1], pc.x[k], pc.y[k]);
    for (size_t c = 2; c < b; ++c) {
      const float target = lb > 0 ? controlLength[c] / lb * lo : 0;
      float sum = 0;
      size_t s = 0;
      float rem = 0;
      for (; s + 1 < pc.x.size(); ++s) {
        const float step = Length(pc.x[s], pc.y[s], pc.x[s + 1], pc.y[s + 1]);
        if (sum + step >= target) break;
        sum += step;
      }
      ExchangePoint np = bSeg[c - 1];
      np.code = piece[ps].code;
      if (s + 1 >= pc.x.size()) {
        np.x = pc.x.back();
        np.y = pc.y.back();
      } else {
        rem = target - sum;
        float angle = 0;
        tools_.Angles(pc.x[s], pc.y[s], pc.x[s + 1], pc.y[s + 1], angle);
        const double t = angle * kDegree;
        np.x = static_cast<float>(pc.x[s] + rem * std::cos(t));
        np.y = static_cast<float>(pc.y[s] + rem * std::sin(t));
      }
      out.push_back(np);
    }
  }

  vorlix::Tools& tools_;
  drafting::OutlineBuffer& buffer_;
  int32_t& resampled_;
};

const PieceRecords* BaseOf(std::span<PieceRecords> group, std::string_view baseSize) {
  for (const PieceRecords& r : group)
    if (r.SizeName() == baseSize) return &r;
  return nullptr;
}

}  // namespace

std::string PieceRecords::SizeName() const {
  const size_t colon = tag.find(':');
  return colon == std::string::npos ? std::string() : tag.substr(colon + 1);
}

void AppendPieceLines(const PieceRecords& r, Dialect d, std::vector<std::string>& out) {
  out.push_back(vb::WriteRecord(int16_t{0}, "Dgt_BeginDigi", int16_t{0}, int16_t{0}, r.command));
  out.push_back(vb::WriteRecord(r.tag, Clamp16(static_cast<int32_t>(r.points.size())),
                                Clamp16(static_cast<int32_t>(r.marks.size())), Clamp16(static_cast<int32_t>(r.texts.size())),
                                r.pieceNumber));
  out.push_back(r.options);
  out.push_back(r.grain);
  out.push_back(r.mirror);
  for (const ExchangePoint& p : r.points) out.push_back(vb::WriteRecord(p.x, p.y, p.kind, p.code, p.rule));
  for (const ExchangeMark& m : r.marks) {
    if (d == Dialect::Tiip && m.type != 2)
      out.push_back(vb::WriteRecord(m.x, m.y, m.type, m.index, m.side, m.rule));
    else
      out.push_back(vb::WriteRecord(m.x, m.y, m.type, m.index, m.side, m.rule, m.a, m.b, m.angle));
  }
  for (const ExchangeText& t : r.texts) {
    if (d == Dialect::Tiip)
      out.push_back(vb::WriteRecord(t.height, t.angle, t.x, t.y, t.text));
    else
      out.push_back(vb::WriteRecord(t.height, t.angle, t.x, t.y, t.text, t.rule));
  }
  out.push_back(vb::WriteRecord("CE", int16_t{0}, int16_t{0}, int16_t{0}, int16_t{0}));
}

bool HoldsEachSizeOnce(std::span<const PieceRecords> group, std::span<const std::string> sizes) {
  if (group.size() != sizes.size()) return false;
  for (const std::string& s : sizes) {
    const auto n = std::count_if(group.begin(), group.end(), [&s](const PieceRecords& r) { return r.SizeName() == s; });
    if (n != 1) return false;
  }
  return true;
}

void MergeAamaGroup(std::span<PieceRecords> group, std::string_view baseSize, vorlix::Tools& tools) {
  const PieceRecords* found = BaseOf(group, baseSize);
  if (!found) return;
  PieceRecords sample = *found;
  // The group's shortest count of each line (a size without the line does
  // not count).
  std::array<int32_t, 3> least{0, 0, 0};
  for (const PieceRecords& r : group)
    for (size_t c = 0; c < kCodes.size(); ++c) {
      const int32_t n = CountOf(r.points, kCodes[c]);
      if (n > 0 && (least[c] == 0 || n < least[c])) least[c] = n;
    }
  const size_t before = sample.points.size();
  sample.points = Reduced(sample.points, least, true);
  const bool sampleLost = sample.points.size() != before;
  // The sample's notches stand at its reduced points.
  std::vector<ExchangeMark> sampleMarks = sample.marks;
  if (sampleLost)
    for (ExchangeMark& m : sampleMarks) {
      if (m.type != 2) continue;
      const int32_t near = NearestOnLine(sample.points, m.side, m.x, m.y);
      if (near > 0) m.index = Clamp16(near);
    }
  for (PieceRecords& r : group) {
    // The base piece is the sample: its points are the sample's reduced ones.
    const bool isBase = &r == found;
    std::vector<ExchangePoint> own = isBase ? sample.points : Reduced(r.points, least, false);
    const bool lost = own.size() != r.points.size();
    // Own positions, the sample's kinds and rules point for point.
    for (int16_t code : kCodes) {
      size_t k = 0;
      const std::vector<ExchangePoint> s = Run(sample.points, code);
      for (ExchangePoint& p : own) {
        if (p.code != code) continue;
        if (k < s.size()) {
          p.kind = s[k].kind;
          p.rule = s[k].rule;
        }
        ++k;
      }
    }
    r.points = std::move(own);
    // Notches kept as read follow their points when the line lost some.
    if (lost)
      for (ExchangeMark& m : r.marks) {
        if (m.type != 2) continue;
        const int32_t near = NearestOnLine(r.points, m.side, m.x, m.y);
        if (near > 0) m.index = Clamp16(near);
      }
    if (r.marks.size() < sampleMarks.size()) {
      std::vector<ExchangeMark> carried;
      for (ExchangeMark m : sampleMarks) {
        if (m.type == 2 && m.index >= 1) {
          const int32_t to = WholeIndex(sample.points, m.side, m.index);
          const int32_t from = m.index > 1 ? to - 1 : to + 1;
          CarryPosition(tools, sample.points, r.points, from, to, m);
        }
        carried.push_back(m);
      }
      r.marks = std::move(carried);
    }
    CarryTexts(r, sample);
  }
}

void MergeTiipGroup(std::span<PieceRecords> group, std::string_view baseSize, vorlix::Tools& tools) {
  const PieceRecords* found = BaseOf(group, baseSize);
  // Without a base-size piece there is nothing to match against: the sizes
  // are written as read, rather than with their points dropped.
  if (!found) return;
  const PieceRecords sample = *found;
  auto buffer = std::make_unique<drafting::OutlineBuffer>();
  int32_t resampled = 0;
  TiipLineMerge merge(tools, *buffer, resampled);
  for (PieceRecords& r : group) {
    if (r.SizeName() != baseSize) {
      std::vector<ExchangePoint> rebuilt;
      for (int16_t code : kCodes) {
        const std::vector<ExchangePoint> line = merge.Rebuild(Run(sample.points, code), Run(r.points, code));
        rebuilt.insert(rebuilt.end(), line.begin(), line.end());
      }
      r.points = std::move(rebuilt);
    }
    if (r.marks.size() >= sample.marks.size()) {
      for (size_t k = 0; k < sample.marks.size(); ++k) {
        r.marks[k].index = sample.marks[k].index;
        r.marks[k].side = sample.marks[k].side;
      }
    } else {
      std::vector<ExchangeMark> carried;
      for (ExchangeMark m : sample.marks) {
        // The line a mark belongs to: a notch its own, a hole the companion line.
        const int16_t code = m.type == 2 && m.side == 2 ? int16_t{2} : int16_t{1};
        int32_t index = m.index;
        if (resampled >= 1) {
          const int32_t near = NearestOnLine(sample.points, code, m.x, m.y);
          if (near > 0) index = near;
        }
        if (index >= 1) {
          const int32_t j = WholeIndex(sample.points, code, index);
          CarryPosition(tools, sample.points, r.points, j, j + 1, m);
        }
        m.index = Clamp16(index);
        carried.push_back(m);
      }
      r.marks = std::move(carried);
    }
    CarryTexts(r, sample);
  }
}

void SameSampleGroups::Add(PieceRecords piece, std::vector<std::string>& out) {
  group_.push_back(std::move(piece));
  if (group_.size() >= sizes_.size()) Flush(out);
}

void SameSampleGroups::Finish(std::vector<std::string>& out) {
  if (!group_.empty()) Flush(out);
}

void SameSampleGroups::Flush(std::vector<std::string>& out) {
  if (HoldsEachSizeOnce(group_, sizes_)) {
    if (dialect_ == Dialect::Aama)
      MergeAamaGroup(group_, base_, tools_);
    else
      MergeTiipGroup(group_, base_, tools_);
  } else {
    ++unmerged_;
  }
  for (const PieceRecords& r : group_) AppendPieceLines(r, dialect_, out);
  group_.clear();
}

std::optional<SameSampleGroups> SameSampleRun(bool on, Dialect d, const std::vector<std::string>& sizes,
                                              int16_t baseSize, vorlix::Tools* tools) {
  if (!on) return std::nullopt;
  if (!tools) throw std::invalid_argument("a Same Sample run needs the geometry component");
  const size_t base = baseSize > 0 ? static_cast<size_t>(baseSize) : 0;
  return std::optional<SameSampleGroups>(std::in_place, d, sizes,
                                         base >= 1 && base <= sizes.size() ? sizes[base - 1] : std::string(), *tools);
}

}  // namespace tamsu::dxf
