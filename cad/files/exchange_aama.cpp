// cad/files: the "AAMA:" exchange block (exchange_internal.h). The AAMA DXF
// import writes one per piece:
//   "AAMA:" size, N, M, T, piece number
//   X factor, Y factor, third value, flags, mode   (mode = 10 x hidden + layout)
//   grain line, fold line (layout 0: the grain line alone, in its own form)
//   N points    X, Y, kind, list (2 outline, 1 seam, 5 symbol), rule
//   M items     X, Y, kind, first and second reference, rule
//               [+ notch length, width, angle: after a notch, or every item from layout 6]
//   T labels    height, angle, X, Y, text [+ rule, from layout 6]
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cad/command/executors.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/files/exchange_internal.h"
#include "cad/files/rule_file.h"
#include "cad/geomutil/extents.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/element_store.h"
#include "cad/store/traces.h"
#include "cad/words/form_words.h"
#include "cad/words/not_built.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"

namespace tamsu::files::exchange {

namespace {

int16_t Remainder(int32_t kind) { return static_cast<int16_t>(kind % 10); }

// A kept point of a list whose hidden points were set aside, and where it
// stands in the full list.
struct SetAside {
  std::vector<BlockPoint> full;
  std::vector<size_t> kept;  // positions in `full`
  void Reduce(std::vector<BlockPoint>& list) {
    full = list;
    kept.clear();
    std::vector<BlockPoint> out;
    for (size_t i = 0; i < full.size(); ++i)
      if (i == 0 || i + 1 == full.size() || full[i].kind >= 0) {
        kept.push_back(i);
        out.push_back(full[i]);
      }
    list = std::move(out);
  }
};

class AamaBlock {
 public:
  AamaBlock(Program& p, vb::TextReader& f, WorkRecords& work) : p_(p), f_(f), d_(p.digitizer), work_(work) {}

  void Run() {
    Read();
    work_.mode = mode_;
    if (!BuiltInCurrentSize(p_)) return;
    Build();
  }

 private:
  void Read() {
    d_.FoldLineEnds = {};
    d_.FoldLineCodes = {};
    const BlockHead head = ReadBlockHead(f_);
    float xf = 0, yf = 0, third = 0;
    int16_t flags = 0, modeField = 0;
    f_.Input(xf, yf, third, flags, modeField);
    if (modeField < 0) PastList("a layout below 0");
    auto& q = p_.viewScale.PreparedScaleCorrection;
    q.Factor = xf, q.Cos = yf, q.Sin = third, q.OriginX = 0, q.OriginY = 0;
    digitizer::ImportBlockOptions& o = d_.BlockOptions;
    o = {};
    o.ImportPieceMode = static_cast<int16_t>(modeField % 10);
    o.HiddenPoints = static_cast<int16_t>(modeField / 10 != 0);
    o.SymbolLine = static_cast<int16_t>(flags & 1);
    o.CurveRun = static_cast<int16_t>((flags / 2) & 1);
    o.Exchange = 1;
    innerKinds_ = flags / 4 != 0;
    mode_ = o.ImportPieceMode;

    auto& g = d_.GrainLineEnds;
    if (mode_ == 0) {
      int16_t unused = 0;
      f_.Input(g[0], g[1], g[2], g[3], unused);
      d_.GrainLineCodes = {};
    } else {
      f_.Input(g[0], g[1], d_.GrainLineCodes[0], g[2], g[3], d_.GrainLineCodes[1]);
      auto& fl = d_.FoldLineEnds;
      f_.Input(fl[0], fl[1], d_.FoldLineCodes[0], fl[2], fl[3], d_.FoldLineCodes[1]);
    }
    Points(head.points);
    Items(head.items);
    ReadLabelRecords(p_, f_, head.labels, mode_ >= 6);
  }

  void Add(std::vector<BlockPoint>& list, const BlockPoint& pt, const char* what) {
    if (list.size() + 1 >= static_cast<size_t>(kListPoints)) PastList(std::string(what) + " points than a list takes");
    list.push_back(pt);
  }

  void Points(int16_t n) {
    if (mode_ == 2 && n != 0) PastList("points in a block of layout 2");
    for (int16_t k = 0; k < n; ++k) {
      BlockPoint pt;
      int16_t list = 2, unused = 0;
      if (mode_ == 0) {
        f_.Input(pt.x, pt.y, pt.kind, unused, list);
        list = 2, pt.code = 0;
      } else if (mode_ == 1) {
        f_.Input(pt.x, pt.y, pt.kind, unused, pt.code);
        list = 2;
      } else {
        f_.Input(pt.x, pt.y, pt.kind, list, pt.code);
      }
      if (list == 2) Add(outline_, pt, "outline");
      else if (list == 1) Add(seam_, pt, "seam");
      else if (list == 5) Add(symbol_, pt, "symbol");
    }
    // The outline as the block holds it, for a size switch's records: the
    // kinds of layouts 0 and 1 are turned below on every read, so records
    // of turned kinds would read back as other kinds.
    readOutline_ = outline_;
    if (mode_ <= 1 && !outline_.empty()) {
      const bool above1 = std::any_of(outline_.begin(), outline_.end(), [](const BlockPoint& b) { return b.kind > 1; });
      if (!above1)
        for (size_t i = 0; i < outline_.size(); ++i)
          outline_[i].kind = i == 0 ? int16_t{0} : static_cast<int16_t>(outline_[i].kind + 1);
      if (mode_ == 0) outline_.front().code = 1, outline_.back().code = 1;
    }
    if (mode_ >= 3 && innerKinds_) InnerKinds();
    readSeam_ = seam_, readSymbol_ = symbol_;
  }

  // The seam line takes its kinds from the outline points nearest it.
  void InnerKinds() {
    const size_t count = seam_.size();
    if (count == outline_.size()) {
      for (size_t i = 1; i < count; ++i) seam_[i].kind = outline_[i].kind;
      return;
    }
    for (size_t i = 1; i + 1 < count; ++i) {
      if (seam_[i].kind < 0) continue;
      float best = FLT_MAX;
      int16_t kind = seam_[i].kind;
      for (size_t j = 1; j + 1 < outline_.size(); ++j) {
        if (j >= 2 && Remainder(outline_[j].kind) < 0) continue;
        const float d = std::hypot(outline_[j].x - seam_[i].x, outline_[j].y - seam_[i].y);
        if (d < best) best = d, kind = outline_[j].kind;
      }
      seam_[i].kind = kind;
    }
  }

  void Items(int16_t m) {
    auto& marks = d_.DigiMarkList;
    marks.clear();
    for (int16_t k = 0; k < m; ++k) {
      digitizer::DigiMark e;
      if (mode_ == 0) {
        f_.Input(e.x, e.y, e.kind, e.anchor, e.label);
      } else {
        f_.Input(e.x, e.y, e.kind, e.anchor, e.label, e.textRecord);
        if (Remainder(e.kind) == 2 || mode_ >= 6) f_.Input(e.notchLength, e.notchWidth, e.notchAngle);
      }
      marks.push_back(e);
      readItems_.push_back(e);
    }
  }

  // The outline closes on its first point; a seam line that returns to its
  // first point takes its rule.
  void Close() {
    if (!outline_.empty()) {
      const BlockPoint first = outline_.front();
      BlockPoint& last = outline_.back();
      if (last.x != first.x || last.y != first.y) outline_.push_back({first.x, first.y, 2, first.code});
      else if (last.code == 0) last.code = first.code;
    }
    if (seam_.size() > 1) {
      const BlockPoint& first = seam_.front();
      BlockPoint& last = seam_.back();
      if (last.x == first.x && last.y == first.y && last.code == 0) last.code = first.code;
    }
  }

  void Build() {
    Close();
    if (NoOutline(outline_)) PastList("no outline");
    RecomposeLists(p_, outline_, seam_, symbol_, static_cast<int16_t>(d_.DigiMarkList.size()));
    const digitizer::ImportBlockOptions& o = d_.BlockOptions;
    if (o.HiddenPoints != 0) {
      asideOutline_.Reduce(outline_);
      asideSeam_.Reduce(seam_);
      asideSymbol_.Reduce(symbol_);
    }
    FillPointLists(p_, outline_, seam_, symbol_);
    const int16_t layer = p_.layers.CurrentLayer;
    d_.GradePieceCode = digitizer::FormatGradePieceCode(static_cast<int16_t>(p_.layers.LayerObjectCounter[layer] + 1));
    digitizer::GradeDigitizedLists(p_);
    p_.command.record.FamilyColour = p_.shell.layout.PatternColour;
    if (o.HiddenPoints != 0) {
      Restore(asideOutline_, outline_);
      Restore(asideSeam_, seam_);
      Restore(asideSymbol_, symbol_);
    }
    PlacedLists();
    WriteOutline();
    PlaceList(outlinePlaced_, readOutline_, 2, p_.drawing.TempPoints.Count, p_.drawing.TempPoints.X,
              p_.drawing.TempPoints.Y);
    TurnNotchesWithTheirLines();
    if (!digitizer::BuildDigitizedPiece(p_, true)) return;
    AfterBuild();
    digitizer::CompleteDigitizedPiece(p_);
  }

  // A notch keeps its direction on its line as the grading moves the line:
  // the block holds the base size's angle. A stroke that points at a point
  // of the other line (cut from the cut corner towards the piece corner)
  // points at it again; one square to an edge at its point turns as that
  // edge turns; any other at a point of the line turns by the mean turn of
  // the point's two edges, and one between points by the turn of the
  // stretch it stands on (a curve's too).
  void TurnNotchesWithTheirLines() {
    struct Line {
      const std::vector<BlockPoint>* read;  // the base size, as the block holds it
      std::vector<float> x, y;              // this size, 1-based as the buffers
      int32_t count = 0;                    // the points both hold
      double Turn(int32_t from, int32_t to) const {  // of the edge between two points, 1-based
        const BlockPoint &a = (*read)[static_cast<size_t>(from - 1)], &b = (*read)[static_cast<size_t>(to - 1)];
        const auto f = static_cast<size_t>(from), t = static_cast<size_t>(to);
        const double was = std::atan2(b.y - a.y, b.x - a.x), is = std::atan2(y[t] - y[f], x[t] - x[f]);
        return std::remainder(is - was, 2 * std::numbers::pi);
      }
      double Direction(int32_t from, int32_t to) const {
        const BlockPoint &a = (*read)[static_cast<size_t>(from - 1)], &b = (*read)[static_cast<size_t>(to - 1)];
        return std::atan2(b.y - a.y, b.x - a.x);
      }
    };
    const store::TempPointList& t = p_.drawing.TempPoints;
    const store::AuxPointBuffer& a = p_.work.Aux;
    Line outline{&readOutline_, {0}, {0}, 0}, seam{&readSeam_, {0}, {0}, 0};
    for (int16_t i = 1; i <= t.Count; ++i) outline.x.push_back(t.X[i]), outline.y.push_back(t.Y[i]);
    for (int16_t i = 1; i <= a.Count; ++i) seam.x.push_back(a.X[i]), seam.y.push_back(a.Y[i]);
    outline.count = std::min<int32_t>(t.Count, static_cast<int32_t>(readOutline_.size()));
    seam.count = std::min<int32_t>(a.Count, static_cast<int32_t>(readSeam_.size()));
    const auto square = [](double angle, double edge) {
      return std::fabs(std::remainder(angle - edge - std::numbers::pi / 2, std::numbers::pi)) < 0.02;
    };
    auto& marks = d_.DigiMarkList;
    for (size_t k = 0; k < marks.size() && k < readItems_.size(); ++k) {
      digitizer::DigiMark& m = marks[k];
      // Notches: on a line, or (from layout 6) any mark but a hole.
      const bool notch = m.kind == 2 || (mode_ >= 6 && m.kind != 3);
      if (!notch || m.notchAngle == 0 || !std::isfinite(m.notchAngle)) continue;
      const double angle = m.notchAngle * std::numbers::pi / 180, ux = std::cos(angle), uy = std::sin(angle);
      // The line the notch stands on, its place there (a point, or the
      // stretch after a point) and that place in the base size.
      const Line* line = nullptr;
      int32_t r = 0;
      bool onPoint = false;
      BlockPoint b;
      if (m.anchor > 0) {
        line = m.label != 2 && a.Count > 0 ? &seam : &outline;
        r = m.anchor, onPoint = true;
        if (r > line->count) continue;
        b = (*line->read)[static_cast<size_t>(r - 1)];
      } else {
        const digitizer::DigiMark& at = readItems_[k];
        double closest = 5e-3;
        for (const Line* l : {&outline, &seam})
          for (int32_t i = 1; i < l->count; ++i) {
            const BlockPoint &p0 = (*l->read)[static_cast<size_t>(i - 1)], &p1 = (*l->read)[static_cast<size_t>(i)];
            const double dx = p1.x - p0.x, dy = p1.y - p0.y, len2 = dx * dx + dy * dy;
            if (len2 == 0) continue;
            const double f = std::clamp(((at.x - p0.x) * dx + (at.y - p0.y) * dy) / len2, 0.0, 1.0);
            const double d = std::hypot(at.x - p0.x - f * dx, at.y - p0.y - f * dy);
            if (d < closest) closest = d, line = l, r = i;
          }
        if (line == nullptr) continue;
        b.x = at.x, b.y = at.y;
      }
      const Line& other = line == &seam ? outline : seam;
      // The other line's point the base stroke points at, the nearest.
      int32_t target = 0;
      double nearest = 10 * std::max(m.notchLength, p_.seams.NotchLength);
      for (int32_t i = 1; i <= other.count; ++i) {
        const double dx = (*other.read)[static_cast<size_t>(i - 1)].x - b.x, dy = (*other.read)[static_cast<size_t>(i - 1)].y - b.y;
        const double along = dx * ux + dy * uy, across = std::fabs(dx * uy - dy * ux);
        if (along > 1e-3 && along < nearest && across < 2e-3 + along * 2e-3) nearest = along, target = i;
      }
      double turned = angle;
      if (target != 0) {
        // From where the notch stands now: its rule's place, or its point.
        const float gx = onPoint ? line->x[static_cast<size_t>(r)] : m.x, gy = onPoint ? line->y[static_cast<size_t>(r)] : m.y;
        const double dx = other.x[static_cast<size_t>(target)] - gx, dy = other.y[static_cast<size_t>(target)] - gy;
        if (dx == 0 && dy == 0) continue;
        turned = std::atan2(dy, dx);
      } else if (!onPoint) {
        // Square to the line it points at (the piece line, from the cut
        // line) where it meets it, else to its own stretch.
        int32_t met = 0;
        double first = 10 * std::max(m.notchLength, p_.seams.NotchLength);
        for (int32_t i = 1; i < other.count; ++i) {
          const BlockPoint &p0 = (*other.read)[static_cast<size_t>(i - 1)], &p1 = (*other.read)[static_cast<size_t>(i)];
          const double ex = p1.x - p0.x, ey = p1.y - p0.y, den = ux * ey - uy * ex;
          if (den == 0) continue;
          const double wx = p0.x - b.x, wy = p0.y - b.y;
          const double along = (wx * ey - wy * ex) / den, f = (wx * uy - wy * ux) / den;
          if (along > 0 && along < first && f >= 0 && f <= 1) first = along, met = i;
        }
        turned = angle + (met != 0 ? other.Turn(met, met + 1) : line->Turn(r, r + 1));
      } else {
        // A closed line's first and last points are one corner.
        const int32_t n = line->count;
        const BlockPoint& first = line->read->front();
        const BlockPoint& last = (*line->read)[static_cast<size_t>(n - 1)];
        const bool closed = n > 3 && first.x == last.x && first.y == last.y;
        const int32_t before = r > 1 ? r - 1 : closed ? n - 1 : 0;
        const int32_t after = r < n ? r + 1 : closed ? 2 : 0;
        if (before == 0 || after == 0) continue;
        const int32_t at = closed && r == n ? 1 : r;
        const double in = line->Turn(before, r), out = line->Turn(at, after);
        if (square(angle, line->Direction(before, r))) turned = angle + in;
        else if (square(angle, line->Direction(at, after))) turned = angle + out;
        else turned = angle + (in + out) / 2;
      }
      if (std::isfinite(turned)) m.notchAngle = static_cast<float>(turned * 180 / std::numbers::pi);
    }
  }

  // The full list again: the kept points where the grading put them, the
  // hidden ones where they were read (the interpolation moves them).
  void Restore(const SetAside& aside, std::vector<BlockPoint>& list) {
    if (aside.full.empty()) return;
    store::TempPointList& t = p_.drawing.TempPoints;
    auto& saved = d_.GradedLists;
    const bool keepCodes = p_.files.ExchangeImportMode == 2;
    if (&list == &outline_) {
      std::vector<BlockPoint> full = aside.full;
      std::vector<int32_t> fixed(full.size(), 0);
      for (size_t i = 0; i < full.size(); ++i) fixed[i] = keepCodes ? full[i].code : 0;
      for (size_t k = 0; k < aside.kept.size(); ++k) {
        const auto i = static_cast<int16_t>(k + 1);
        full[aside.kept[k]].x = t.X[i], full[aside.kept[k]].y = t.Y[i];
        fixed[aside.kept[k]] = t.Fixed[i];
      }
      FillPointLists(p_, full, {}, {});
      for (size_t i = 0; i < full.size(); ++i) {
        const auto n = static_cast<int16_t>(i + 1);
        t.Fixed[n] = fixed[i];
        p_.work.TempMoves.OldX[n] = aside.full[i].x, p_.work.TempMoves.OldY[n] = aside.full[i].y;
      }
      return;
    }
    const bool seam = &list == &seam_;
    std::vector<float>& oldX = seam ? saved.auxX : saved.chainX;
    std::vector<float>& oldY = seam ? saved.auxY : saved.chainY;
    oldX.assign(aside.full.size(), 0), oldY.assign(aside.full.size(), 0);
    std::vector<BlockPoint> full = aside.full;
    std::vector<int32_t> fixed(full.size(), 0);
    for (size_t i = 0; i < full.size(); ++i) {
      oldX[i] = full[i].x, oldY[i] = full[i].y;
      fixed[i] = keepCodes ? full[i].code : 0;
    }
    for (size_t k = 0; k < aside.kept.size(); ++k) {
      const auto i = static_cast<int16_t>(k + 1);
      if (seam) full[aside.kept[k]].x = p_.work.Aux.X[i], full[aside.kept[k]].y = p_.work.Aux.Y[i], fixed[aside.kept[k]] = p_.work.Aux.FixedMark[i];
      else full[aside.kept[k]].x = p_.work.Chain.X[i], full[aside.kept[k]].y = p_.work.Chain.Y[i], fixed[aside.kept[k]] = p_.work.Chain.Fixed[i];
    }
    auto& buffer = p_.work;
    const auto n = static_cast<int16_t>(full.size());
    if (seam) {
      buffer.Aux.Count = n;
      for (int16_t i = 1; i <= n; ++i) {
        const BlockPoint& b = full[static_cast<size_t>(i - 1)];
        buffer.Aux.X[i] = b.x, buffer.Aux.Y[i] = b.y, buffer.Aux.SectionMark[i] = b.kind;
        buffer.Aux.FixedMark[i] = fixed[static_cast<size_t>(i - 1)], buffer.Aux.PointMark[i] = 0;
      }
    } else {
      buffer.Chain.Count = n;
      for (int16_t i = 1; i <= n; ++i) {
        const BlockPoint& b = full[static_cast<size_t>(i - 1)];
        buffer.Chain.X[i] = b.x, buffer.Chain.Y[i] = b.y, buffer.Chain.SectionEnd[i] = b.kind;
        buffer.Chain.Fixed[i] = fixed[static_cast<size_t>(i - 1)], buffer.Chain.PenFlag[i] = 1;
      }
    }
  }

  void Numbered(bool on) {
    if (on) {
      p_.store.NumberingLayer = numbering_;
      p_.command.ReplayState[1] = p_.command.ReplayState[0];
    } else {
      p_.store.NumberingLayer = 0;
      p_.command.ReplayState[1] = 0;
    }
  }

  // The outline: by RebuildCurveObject, or, with hidden points and for
  // layout 6 and above without curve runs, vertex by vertex by its kinds.
  void WriteOutline() {
    const digitizer::ImportBlockOptions& o = d_.BlockOptions;
    store::TempPointList& t = p_.drawing.TempPoints;
    const int16_t method = d_.GradeRatioMode;
    bool own = o.HiddenPoints != 0;
    if (!own && mode_ >= 6 && o.CurveRun == 0) {
      bool even = false;
      for (int16_t i = 2; i <= t.Count - 1; ++i) even = even || t.PenCode[i] % 2 == 0;
      if (!even) {
        for (int16_t i = 2; i <= t.Count - 1; ++i)
          if (t.PenCode[i] == 3) t.PenCode[i] = 2;
        d_.BlockOptions.CornerConversion = 1;
      }
      own = true;
    }
    if (!own) {
      store::RebuildCurveObject(p_, method, store::KindDigitizedPiece);
      return;
    }
    store::RebuildCurveObject(p_, method, 0);
    store::BeginObject(p_, store::KindDigitizedPiece);
    const int16_t h = p_.store.CurrentObject;
    if (h == 0) return;
    p_.store.ElemValue[h] = static_cast<float>(p_.settings.CurveSectionCount * 10 + p_.work.CurveModeFlag);
    numbering_ = p_.store.NumberingLayer;
    const int16_t replay = p_.command.ReplayState[1];
    auto vertex = [&](int16_t i, float value, bool numbered) {
      Numbered(numbered);
      float v = value;
      const bool ok = store::AddObjectVertex(p_, store::ElemOutlineVertex, t.X[i], t.Y[i], v, 0) != 0;
      Numbered(true);
      return ok;
    };
    bool ok = vertex(1, 0, true);
    for (int16_t i = 2; ok && i <= t.Count - 1; ++i) {
      const int16_t r = Remainder(t.PenCode[i]);
      if (r >= 0 && r <= 2) ok = vertex(i, t.PenCode[i], true);
      else ok = vertex(i, 1, false);
    }
    ok = ok && vertex(t.Count, 2, true);
    p_.store.NumberingLayer = numbering_;
    p_.command.ReplayState[1] = replay;
    if (!ok) {
      store::DeleteObject(p_, h);
      p_.store.CurrentObject = 0;
    }
  }

  // After the builder: the lists reduced again, labels, rule rows, grain
  // and fold lines.
  void AfterBuild() {
    WorkBlock();
    const digitizer::ImportBlockOptions& o = d_.BlockOptions;
    if (o.HiddenPoints != 0) {
      store::TempPointList& t = p_.drawing.TempPoints;
      const auto& kept = asideOutline_.kept;
      int16_t n = 0;
      for (size_t k : kept) {
        const auto from = static_cast<int16_t>(k + 1);
        if (from > t.Count) break;
        ++n;
        t.X[n] = t.X[from], t.Y[n] = t.Y[from], t.PenCode[n] = t.PenCode[from], t.Fixed[n] = t.Fixed[from];
        t.VertexNumber[n] = n;
      }
      t.Count = n;
      if (p_.traces.GradeTraceMode > 1) store::TraceObjectVertices(p_, p_.store.CurrentObject);
    }
    ApplyLabels(p_, Dialect::Aama);
    if (mode_ > 0 && p_.files.ExchangeImportMode == 2) {
      const int16_t h = p_.store.CurrentObject;
      words::ShowRuleLoadingStatus(p_, h != 0 ? p_.store.ElemNumber[h] : int16_t{0}, p_.sizeTable.CodeCount);
      LoadPieceRules(p_, true);
    }
    SetGrainLine(p_);
    FoldLine();
  }

  // The piece joined with its mirror image about the two outline points
  // nearest the fold line (no distance limit: a replay never depends on the
  // zoom).
  void FoldLine() {
    const auto& fl = d_.FoldLineEnds;
    if (fl[0] == fl[2] && fl[1] == fl[3]) return;
    const int16_t h = p_.store.CurrentObject;
    if (h == 0) return;
    store::LoadCurveToTempPoints(p_, h);
    const store::TempPointList& t = p_.drawing.TempPoints;
    const double a = fl[3] - fl[1], b = fl[0] - fl[2], c = a * fl[2] + b * fl[3];
    double best = DBL_MAX, second = DBL_MAX;
    int16_t e1 = 0, e2 = 0;
    for (int16_t i = 1; i <= t.Count - 1; ++i) {
      const double d = std::fabs(a * t.X[i] + b * t.Y[i] - c);
      if (d < best) {
        e2 = e1, e1 = i, second = best, best = d;
      } else if (d < second) {
        e2 = i, second = d;
      }
    }
    if (e2 < e1) std::swap(e1, e2);
    if (e1 == 0 || e2 == 0) return;
    MirrorConnect(p_, e1, e2);
  }

  // The graded seam and symbol lines (the hidden points where the grading
  // left them), before the builder takes the buffers.
  void PlacedLists() {
    const auto& w = p_.work;
    PlaceList(seamPlaced_, readSeam_, 1, w.Aux.Count, w.Aux.X, w.Aux.Y);
    PlaceList(symbolPlaced_, readSymbol_, 5, w.Chain.Count, w.Chain.X, w.Chain.Y);
  }

  // The block's records at this size for a size switch: grain and fold
  // lines, the points of the three lists as read, the items where the
  // grading put them.
  void WorkBlock() {
    if (p_.grading.RegenerateExchangeBlocks != 1) return;
    work_.built = true;
    const auto& g = d_.GrainLineEnds;
    const auto& fl = d_.FoldLineEnds;
    if (mode_ == 0) {
      work_.lines.push_back(vb::WriteRecord(g[0], g[1], g[2], g[3], int16_t{0}));
    } else {
      work_.lines.push_back(vb::WriteRecord(g[0], g[1], d_.GrainLineCodes[0], g[2], g[3], d_.GrainLineCodes[1]));
      work_.lines.push_back(vb::WriteRecord(fl[0], fl[1], d_.FoldLineCodes[0], fl[2], fl[3], d_.FoldLineCodes[1]));
    }
    AddWorkPoints(work_, outlinePlaced_, mode_);
    AddWorkPoints(work_, seamPlaced_, mode_);
    AddWorkPoints(work_, symbolPlaced_, mode_);
    const auto& marks = d_.DigiMarkList;
    const bool placed = marks.size() == readItems_.size();
    for (size_t k = 0; k < readItems_.size(); ++k) {
      const digitizer::DigiMark& e = readItems_[k];
      const float x = placed ? marks[k].x : e.x, y = placed ? marks[k].y : e.y;
      if (mode_ == 0) {
        work_.lines.push_back(vb::WriteRecord(x, y, e.kind, e.anchor, e.label));
      } else {
        std::string line = vb::WriteRecord(x, y, e.kind, e.anchor, e.label, e.textRecord);
        if (Remainder(e.kind) == 2 || mode_ >= 6) line += "," + vb::WriteRecord(e.notchLength, e.notchWidth, e.notchAngle);
        work_.lines.push_back(std::move(line));
      }
    }
    work_.items = static_cast<int16_t>(readItems_.size());
  }

  Program& p_;
  vb::TextReader& f_;
  digitizer::DigitizerState& d_;
  WorkRecords& work_;
  std::vector<BlockPoint> readOutline_, readSeam_, readSymbol_;
  std::vector<digitizer::DigiMark> readItems_;
  std::vector<PlacedPoint> outlinePlaced_, seamPlaced_, symbolPlaced_;
  int16_t mode_ = 0;
  bool innerKinds_ = false;
  int16_t numbering_ = 0;
  std::vector<BlockPoint> outline_, seam_, symbol_;
  SetAside asideOutline_, asideSeam_, asideSymbol_;
};

}  // namespace

void ReadAamaBlock(Program& p, vb::TextReader& f, WorkRecords& work) { AamaBlock(p, f, work).Run(); }

}  // namespace tamsu::files::exchange
