// cad/files: the "Gerber:" exchange block (exchange_internal.h). The Gerber
// piece import writes one per piece:
//   "Gerber:" size, N, M, T, piece number
//   five options, the fourth the swap option (2: lists 1 and 2 exchanged)
//   grain line, fold line     X1, Y1, code, X2, Y2, code
//   N points    X, Y, kind, list (2 outline, 1 seam, 5 symbol), code
//   M items     X, Y, kind, first and second reference, code
//   T labels    height, angle, X, Y, text
// A code is the orientation flag times 1,000,000 plus the rule number. The
// reader grades the piece itself by the size table's rows "#<rule>X" (the
// row after it the Y row), turning the deltas with the grain line for the
// points whose flag is set, and builds it: outline, seam line (two passes),
// symbol lines, hole marks; a fold line lays it on the fold and adds its
// mirror image.
#include <cmath>
#include <string>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/files/exchange_internal.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/spline.h"
#include "cad/program.h"
#include "cad/store/curves.h"
#include "cad/store/element_store.h"
#include "common/vb_text_file.h"

namespace tamsu::files::exchange {

namespace {

constexpr int32_t kFlagUnit = 1000000;  // the orientation flag's place in a code
constexpr double kDegree = 0.017453292519943278;

int16_t Units(int32_t kind) { return static_cast<int16_t>(kind % 10); }
int32_t Tens(int32_t kind) { return kind / 10 * 10; }

// A point or item of a list: where it was read, where grading puts it, its
// kind, rule number and orientation flag.
struct Entry {
  float x0 = 0, y0 = 0;  // before grading
  float x = 0, y = 0;
  int16_t kind = 0;
  int32_t rule = 0, flag = 0;
  int32_t code = 0;        // as read
  int16_t ref1 = 0, ref2 = 0;
};

// Where a point record went: its list as read and its place in the lists.
struct ReadPoint {
  BlockPoint read;
  int16_t list = 0;
  int which = 0;  // 0 outline, 1 seam, 2 symbol
  size_t index = 0;
};

void Split(Entry& e) {
  e.flag = e.code / kFlagUnit;
  e.rule = e.code % kFlagUnit;
}

class GerberBlock {
 public:
  GerberBlock(Program& p, vb::TextReader& f, WorkRecords& work) : p_(p), f_(f), d_(p.digitizer), work_(work) {}

  void Run() {
    Read();
    if (outline_.empty()) return;  // nothing to build; its labels were read
    Close();
    for (auto* list : {&outline_, &seam_, &symbol_, &items_})
      for (Entry& e : *list) Split(e), e.x0 = e.x, e.y0 = e.y;
    for (int k = 0; k < 2; ++k) {
      grain_[k].code = d_.GrainLineCodes[static_cast<size_t>(k)], fold_[k].code = d_.FoldLineCodes[static_cast<size_t>(k)];
      Split(grain_[k]), Split(fold_[k]);
    }
    const grading::SizeTable& st = p_.sizeTable;
    if (st.CurrentSize != st.BaseSize) Grade();
    if (!Build()) return;
    WorkBlock();
    ApplyLabels(p_, Dialect::Gerber);
    GrainLine();
    FoldLine();
    End();
  }

 private:
  // ---- Reading -----------------------------------------------------------

  void Read() {
    const BlockHead head = ReadBlockHead(f_);
    int16_t o1 = 0, o2 = 0, o3 = 0, o5 = 0;
    f_.Input(o1, o2, o3, swap_, o5);
    d_.BlockOptions = {};
    auto& q = p_.viewScale.PreparedScaleCorrection;
    q.OriginX = 0, q.OriginY = 0;
    auto& g = d_.GrainLineEnds;
    f_.Input(g[0], g[1], d_.GrainLineCodes[0], g[2], g[3], d_.GrainLineCodes[1]);
    grain_[0].x = g[0], grain_[0].y = g[1], grain_[1].x = g[2], grain_[1].y = g[3];
    if (g[2] - g[0] != 0 || g[3] - g[1] != 0) p_.tools->Angles(g[0], g[1], g[2], g[3], angle_);
    auto& fl = d_.FoldLineEnds;
    f_.Input(fl[0], fl[1], d_.FoldLineCodes[0], fl[2], fl[3], d_.FoldLineCodes[1]);
    fold_[0].x = fl[0], fold_[0].y = fl[1], fold_[1].x = fl[2], fold_[1].y = fl[3];
    Points(head.points);
    Items(head.items);
    ReadLabelRecords(p_, f_, head.labels, false);
  }

  void Points(int16_t n) {
    std::vector<Entry>* lists[] = {&outline_, &seam_, &symbol_};
    for (int16_t k = 0; k < n; ++k) {
      ReadPoint r;
      f_.Input(r.read.x, r.read.y, r.read.kind, r.list, r.read.code);
      int16_t list = r.list;
      if (swap_ == 2 && (list == 1 || list == 2)) list = static_cast<int16_t>(3 - list);
      if (list == 2) r.which = swap_ < 2 || Units(r.read.kind) < 6 ? 0 : 1;
      else if (list == 1) r.which = 1;
      else if (list == 5) r.which = 2;
      else continue;  // no list of the piece
      std::vector<Entry>& to = *lists[r.which];
      if (to.size() + 1 >= static_cast<size_t>(kListPoints)) PastList("more points in a list than it takes");
      r.index = to.size();
      Entry e;
      e.x = r.read.x, e.y = r.read.y, e.kind = r.read.kind, e.code = r.read.code;
      to.push_back(e);
      read_.push_back(r);
    }
    // A line of one point is no line.
    if (seam_.size() == 1) seam_.clear();
    if (symbol_.size() == 1) symbol_.clear();
  }

  void Items(int16_t m) {
    for (int16_t k = 0; k < m; ++k) {
      Entry e;
      f_.Input(e.x, e.y, e.kind, e.ref1, e.ref2, e.code);
      items_.push_back(e);
    }
  }

  // The outline closes on a copy of its first point; the last point takes
  // the first one's code as a corner.
  void Close() {
    const Entry first = outline_.front();
    if (outline_.back().x != first.x || outline_.back().y != first.y) outline_.push_back(first);
    outline_.back().kind = 2;
    outline_.back().code = first.code;
  }

  // ---- Grading -------------------------------------------------------------

  // The point moved by its rule: the displacement of the CurrentSize from
  // the BaseSize, turned with the grain line when its flag is set.
  void ApplyPointRule(float& x, float& y, int32_t rule, int32_t flag) {
    if (rule == 0) return;
    const int16_t r = digitizer::GerberRuleRow(p_, rule);
    if (r == 0) return;
    float dx = 0, dy = 0;
    digitizer::AddRuleRowOffset(p_, r, dx);
    if (r < grading::kMaxCodes) digitizer::AddRuleRowOffset(p_, static_cast<int16_t>(r + 1), dy);
    const float a = angle_;
    if (a == 0 || flag == 0) {
      x += dx, y += dy;
    } else if (a == 90) {
      x -= dy, y += dx;
    } else if (a == 180) {
      x -= dx, y -= dy;
    } else if (a == 270) {
      x += dy, y -= dx;
    } else {
      const float c = static_cast<float>(std::cos(a * kDegree)), s = static_cast<float>(std::sin(a * kDegree));
      x = x + dx * c - dy * s;
      y = y + dx * s + dy * c;
    }
  }

  // Each entry with a rule is graded and anchors the entries between it and
  // the last anchor, which follow the two by similarity.
  void GradeList(std::vector<Entry>& list) {
    vorlix::Tools& tools = *p_.tools;
    size_t k = 0;
    for (size_t t = 0; t < list.size(); ++t) {
      Entry& e = list[t];
      if (e.rule == 0) continue;
      ApplyPointRule(e.x, e.y, e.rule, e.flag);
      if (t - k > 1 && Units(e.kind) != 0) {
        float a = list[k].x0, b = list[k].y0, c = e.x0, d = e.y0;
        tools.Depend(0, a, b, c, d);
        a = list[k].x, b = list[k].y, c = e.x, d = e.y;
        tools.Depend(1, a, b, c, d);
        for (size_t i = k + 1; i < t; ++i) {
          float x0 = list[i].x0, y0 = list[i].y0;
          tools.Depend(2, x0, y0, list[i].x, list[i].y);
        }
      }
      k = t;
    }
  }

  void Grade() {
    for (Entry& e : outline_) ApplyPointRule(e.x, e.y, e.rule, e.flag);
    GradeList(seam_);
    GradeList(symbol_);
    GradeList(items_);
  }

  // ---- Building ------------------------------------------------------------

  void Vertex(int16_t type, float x, float y, float value, bool numbered) {
    float v = value;
    if (numbered) {
      store::AddObjectVertex(p_, type, x, y, v, 0);
      return;
    }
    auto& c = p_.command;
    const int16_t macro = c.MacroLayer;
    c.MacroLayer = 0;
    int16_t e = 0;
    {
      const store::NumberingSuspended unnumbered(p_);
      e = store::AddObjectVertexCarryingNumber(p_, type, x, y, v, 0);
    }
    c.MacroLayer = macro;
    if (e != 0) store::StampCommandNumber(p_, e);
  }

  // The curve through the control points; the generated points between
  // them, the pen-flagged ones numbered with the value of their source
  // point. False when no curve could be made.
  bool Curve(int16_t type, const std::vector<const Entry*>& control, int32_t add) {
    auto& cp = p_.curve.CurveControlPoints;
    cp.Count = 0;
    for (const Entry* e : control)
      if (!geomutil::AppendControlPoint(cp, e->x, e->y)) cp.X[cp.Count] = e->x, cp.Y[cp.Count] = e->y;
    const int16_t m = geomutil::GenerateCurvePoints(p_);
    const auto& out = p_.outline;
    size_t source = 0;
    for (int16_t j = 2; j <= m - 1; ++j) {
      if (out.Pen[j] != 0) {
        if (source + 1 < control.size()) ++source;
        Vertex(type, out.X[j], out.Y[j], static_cast<float>(Tens(control[source]->kind) + add), true);
      } else {
        Vertex(type, out.X[j], out.Y[j], 1, false);
      }
    }
    cp.Count = 0;
    p_.outline.Count = 0;
    return m > 0;
  }

  // A run of the seam line ends at its last control point.
  void EndRun(int16_t type, std::vector<const Entry*>& control, bool& startWritten, int16_t e) {
    if (!startWritten) {
      Vertex(type, control.front()->x, control.front()->y, static_cast<float>(Tens(control.front()->kind)), true);
      startWritten = true;
    }
    const Entry& last = *control.back();
    if (control.size() > 2 && !Curve(type, control, 1 + e))
      for (size_t j = 1; j + 1 < control.size(); ++j)
        Vertex(type, control[j]->x, control[j]->y, static_cast<float>(Tens(control[j]->kind) + 1 + e), true);
    if (control.size() >= 2) Vertex(type, last.x, last.y, static_cast<float>(Tens(last.kind) + 2 + e), true);
    control.assign(1, &last);
  }

  // One pass over the seam line: a run starts at a point of a starting
  // digit and takes the points of a continuing digit directly after it.
  template <class Starts, class Goes>
  void SeamPass(int16_t type, int16_t e, Starts starts, Goes goes) {
    std::vector<const Entry*> control;
    size_t k = 0;
    bool startWritten = false;
    const size_t n = seam_.size();
    for (size_t t = 0; t < n; ++t) {
      const Entry& pt = seam_[t];
      const int16_t u = Units(pt.kind);
      if (starts(u)) {
        control.assign(1, &pt);
        k = t;
        startWritten = false;
      } else if (goes(u) && t == k + control.size()) {
        if (control.size() < geomutil::kMaxCurveControlPoints) control.push_back(&pt);
        else control.back() = &pt;
        if (pt.kind % 2 == 0 || t + 1 == n) {
          EndRun(type, control, startWritten, e);
          k = t;
        }
      }
    }
  }

  void SymbolLines() {
    const auto& layout = p_.shell.layout;
    p_.command.record.FamilyColour = layout.HatchColour;
    const int16_t type = store::ElemSymbolVertex;
    std::vector<const Entry*> control;
    bool startWritten = false;
    for (size_t i = 0; i < symbol_.size(); ++i) {
      const Entry& pt = symbol_[i];
      if (Units(pt.kind) == 0) {
        control.assign(1, &pt);
        startWritten = false;
        continue;
      }
      if (control.size() < geomutil::kMaxCurveControlPoints) control.push_back(&pt);
      else control.back() = &pt;
      if (pt.kind % 2 != 0 && i + 1 != symbol_.size()) continue;
      if (!startWritten) {
        Vertex(type, control.front()->x, control.front()->y, static_cast<float>(Tens(control.front()->kind)), true);
        startWritten = true;
      }
      if (control.size() > 2 && !Curve(type, control, 5))
        for (size_t j = 1; j + 1 < control.size(); ++j)
          Vertex(type, control[j]->x, control[j]->y, static_cast<float>(Tens(control[j]->kind) + 5), true);
      if (control.size() >= 2) Vertex(type, pt.x, pt.y, static_cast<float>(Tens(pt.kind) + 6), true);
      control.assign(1, &pt);
    }
  }

  bool Build() {
    std::vector<BlockPoint> outline;
    for (const Entry& e : outline_) outline.push_back({e.x, e.y, e.kind, e.rule});
    FillPointLists(p_, outline, {}, {});
    auto& old = p_.work.TempMoves;
    for (size_t i = 0; i < outline_.size(); ++i) {
      const auto n = static_cast<int16_t>(i + 1);
      old.OldX[n] = outline_[i].x0, old.OldY[n] = outline_[i].y0;
    }
    const auto& layout = p_.shell.layout;
    auto& colour = p_.command.record.FamilyColour;
    colour = layout.PatternColour;
    store::RebuildCurveObject(p_, 0, store::KindDigitizedPiece);
    const int16_t h = p_.store.CurrentObject;
    if (h == 0) return false;  // the store is full: message 16 was shown
    // The outline as the rebuild placed it, for the size switch.
    const store::TempPointList& t = p_.drawing.TempPoints;
    for (size_t i = 0; i < outline_.size() && static_cast<int16_t>(i + 1) <= t.Count; ++i) {
      const auto n = static_cast<int16_t>(i + 1);
      outline_[i].x = t.X[n], outline_[i].y = t.Y[n];
    }
    if (seam_.size() > 2 && swap_ > 0) {
      colour = layout.DimensionColour;
      SeamPass(store::ElemSeamVertex, 0, [](int16_t u) { return u == 0; }, [](int16_t u) { return u >= 1 && u <= 5; });
    }
    colour = layout.GeometryColour;
    const bool plain = swap_ == 0;
    SeamPass(store::ElemSymbolVertex, 6, [plain](int16_t u) { return u == 6 || (plain && u == 0); },
             [plain](int16_t u) { return (u >= 7 && u <= 9) || (plain && u >= 1 && u <= 5); });
    SymbolLines();
    colour = layout.TextColour;
    const float millimetre = 2.5f / (p_.settings.UnitFactor != 0 ? p_.settings.UnitFactor : 1);
    for (const Entry& e : items_) {
      if (e.kind != 8 && e.kind != 9) continue;  // only hole marks
      Vertex(store::ElemNotchVertex, e.x, e.y, 0, true);
      Vertex(store::ElemNotchVertex, e.x + millimetre, e.y, e.kind, true);
    }
    colour = layout.PatternColour;
    geomutil::UpdateObjectBounds(p_, h);
    return true;
  }

  // The grain line graded into the piece's service elements.
  void GrainLine() {
    for (Entry& e : grain_) ApplyPointRule(e.x, e.y, e.rule, e.flag);
    auto& g = d_.GrainLineEnds;
    g = {grain_[0].x, grain_[0].y, grain_[1].x, grain_[1].y};
    SetGrainLine(p_);
  }

  // ---- The fold line ---------------------------------------------------------

  void FoldLine() {
    if (fold_[0].x == fold_[1].x && fold_[0].y == fold_[1].y) return;
    for (Entry& e : fold_) ApplyPointRule(e.x, e.y, e.rule, e.flag);
    const int16_t h = p_.store.CurrentObject;
    store::ElementStore& s = p_.store;
    vorlix::Tools& tools = *p_.tools;
    // The outline points that lay on the fold points before grading.
    int found[2] = {-1, -1};
    for (size_t i = 0; i < outline_.size(); ++i)
      for (int k = 0; k < 2; ++k)
        if (outline_[i].x0 == fold_[k].x && outline_[i].y0 == fold_[k].y) found[k] = static_cast<int>(i);
    const int16_t b0 = store::ObjectEnd(s, h), first = store::ServiceElement(s, h, 4);
    const int count = VertexCount(h);
    if (found[0] >= 0 && found[1] >= 0) {
      const Entry &o1 = outline_[static_cast<size_t>(found[0])], &o2 = outline_[static_cast<size_t>(found[1])];
      float a = o2.x, b = o2.y, c = o1.x, d = o1.y;
      tools.Depend(0, a, b, c, d);
      a = fold_[1].x, b = fold_[1].y, c = fold_[0].x, d = fold_[0].y;
      tools.Depend(1, a, b, c, d);
      int walked = 0;
      for (int16_t v = s.ElemNext[first]; walked < count; v = s.ElemNext[v], ++walked) {
        float x = s.ElemX[v], y = s.ElemY[v];
        tools.Depend(4, x, y, s.ElemX[v], s.ElemY[v]);
        if (v == b0) break;
      }
    }
    Mirror(h, count);
  }

  // The vertices of the object after its service elements.
  int VertexCount(int16_t h) const {
    const store::ElementStore& s = p_.store;
    const int16_t end = store::ObjectEnd(s, h);
    int n = 0;
    for (int16_t v = store::ServiceElement(s, h, 4); v != end && n <= 65536; v = s.ElemNext[v]) ++n;
    return n;
  }

  // Adds the mirror image of v (its colour and line style), numbered when v is.
  void Twin(int16_t v, float value) {
    store::ElementStore& s = p_.store;
    auto& colour = p_.command.record.FamilyColour;
    auto& style = p_.shell.layout.LineType;
    const int32_t keptColour = colour;
    const int16_t keptStyle = style;
    colour = s.ElemAttr[v] / 10;
    style = static_cast<int16_t>(s.ElemAttr[v] % 10);
    float x = s.ElemX[v], y = s.ElemY[v], mx = x, my = y;
    p_.tools->Mirror(3, x, y, mx, my);
    Vertex(s.ElemType[v], mx, my, value, s.ElemNumber[v] != 0);
    colour = keptColour;
    style = keptStyle;
  }

  // Walks backwards from `from` up to (not including) `stop`, at most
  // `count` vertices, adding each one's twin; recoded: the values of a
  // reversed run (its end digit carried to its start).
  void MirrorWalk(int16_t from, int16_t stop, int count, bool recoded) {
    const store::ElementStore& s = p_.store;
    bool open = false;
    int32_t saved = 0;
    int walked = 0;
    for (int16_t v = from; v != stop && v != 0 && walked < count; v = s.ElemPrev[v], ++walked) {
      float value = s.ElemValue[v];
      if (recoded) {
        const auto whole = static_cast<int32_t>(value);
        if (!open) {
          value = static_cast<float>(whole / 10 * 10);
          saved = whole % 10;
          open = true;
        } else if (whole % 10 == 0) {
          value = static_cast<float>(whole / 10 * 10 + saved);
          open = false;
        }
      }
      Twin(v, value);
    }
  }

  // The piece completed by its mirror image about the fold line: the
  // outline, the seam line, then the marks, symbol lines and texts.
  void Mirror(int16_t h, int count) {
    store::ElementStore& s = p_.store;
    float a = fold_[1].y - fold_[0].y, b = fold_[0].x - fold_[1].x;
    float c = a * fold_[1].x + b * fold_[1].y, unused = 0;
    p_.tools->Mirror(2, a, b, c, unused);
    const int16_t b0 = store::ObjectEnd(s, h), b1 = store::SectionEnd(s, h, 1), b2 = store::SectionEnd(s, h, 2);
    const int16_t services = store::ServiceElement(s, h, 4);
    if (b1 == 0) return;
    auto& insert = s.InsertAnchors[1];
    if (s.ElemPrev[b1] != services) {
      insert = s.ElemPrev[b1];
      MirrorWalk(s.ElemPrev[insert], services, count, false);
    }
    if (b2 != 0) MirrorWalk(b2, b1, count, true);
    insert = 0;
    // The seam's twins were filed behind its end, which the third walk
    // stops at.
    const int16_t seamEnd = store::SectionEnd(s, h, 2);
    const int16_t stop = seamEnd != 0 ? seamEnd : b1;
    if (b0 != stop && b0 != (b2 != 0 ? b2 : b1)) MirrorWalk(b0, stop, count, true);
  }

  // ---- The end of the piece ----------------------------------------------------

  void End() {
    const int16_t h = p_.store.CurrentObject;
    geomutil::UpdateObjectBounds(p_, h);
    const store::ElementStore& s = p_.store;
    const int16_t one = store::ServiceElement(s, h, 1);
    auto& q = p_.viewScale.PreparedScaleCorrection;
    q.Factor = 1, q.Cos = 1, q.Sin = 0;
    q.OriginX = (s.ElemX[h] + s.ElemY[h]) / 2, q.OriginY = (s.ElemX[one] + s.ElemY[one]) / 2;
    digitizer::CompleteDigitizedPiece(p_);
  }

  // The block's records at this size for a size switch: grain and fold
  // lines, every point as read where the grading put it, the items.
  void WorkBlock() {
    if (p_.grading.RegenerateExchangeBlocks != 1) return;
    work_.built = true;
    work_.mode = 0;
    // The grain and fold lines at this size.
    Entry grain[2] = {grain_[0], grain_[1]}, fold[2] = {fold_[0], fold_[1]};
    for (Entry* e : {&grain[0], &grain[1], &fold[0], &fold[1]}) ApplyPointRule(e->x, e->y, e->rule, e->flag);
    for (const Entry* line : {grain, fold})
      work_.lines.push_back(vb::WriteRecord(line[0].x, line[0].y, line[0].code, line[1].x, line[1].y, line[1].code));
    const std::vector<Entry>* lists[] = {&outline_, &seam_, &symbol_};
    std::vector<PlacedPoint> points;
    for (const ReadPoint& r : read_) {
      const std::vector<Entry>& list = *lists[r.which];
      const bool placed = r.index < list.size();
      points.push_back({r.read, r.list, placed ? list[r.index].x : r.read.x, placed ? list[r.index].y : r.read.y});
    }
    AddWorkPoints(work_, points, 3);
    for (const Entry& e : items_) work_.lines.push_back(vb::WriteRecord(e.x, e.y, e.kind, e.ref1, e.ref2, e.code));
    work_.items = static_cast<int16_t>(items_.size());
  }

  Program& p_;
  vb::TextReader& f_;
  digitizer::DigitizerState& d_;
  WorkRecords& work_;
  int16_t swap_ = 0;
  float angle_ = 0;  // the grain line's direction as read, degrees
  std::vector<Entry> outline_, seam_, symbol_, items_;
  Entry grain_[2], fold_[2];
  std::vector<ReadPoint> read_;
};

}  // namespace

void ReadGerberBlock(Program& p, vb::TextReader& f, WorkRecords& work) { GerberBlock(p, f, work).Run(); }

}  // namespace tamsu::files::exchange
