// cad/drafting: the drawing of dimension objects and their label box
// (dimensions.h).
#include "cad/drafting/dimensions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/command/help.h"
#include "cad/drafting/annotation_forms.h"
#include "cad/drafting/drafting.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/grading/replay.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_model.h"
#include "cad/geomutil/glyphs.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/output_device.h"
#include "common/vb_number.h"
#include "geometry/tools.h"

namespace tamsu::drafting {

namespace {

constexpr double kDegree = 0.017453292519943278;

float Sgn(float t) { return t > 0 ? 1.0f : t < 0 ? -1.0f : 0.0f; }

struct Point {
  float x = 0, y = 0;
};


struct Dimension {
  Dimension(Program& program, int32_t c) : p(program), colour(c) {}
  Program& p;
  int32_t colour;
  float h = 0, S = 0;  // arrow length and character advance; text size
  std::string label;
  float l = 0, c = 1, s = 0, tx = 0, ty = 0, hs = 0, hc = 0;
  Point anchor;

  void Line(Point a, Point b) { store::DrawLine(p, a.x, a.y, b.x, b.y, colour); }
  void Arrow(Point from, Point tip) { DrawArrowHead(p, from.x, from.y, tip.x, tip.y, h, colour); }

  std::string Number(float m, bool angle) {
    settings::Settings& set = p.settings;
    if (angle) set.EighthsDisplayOff = 1;
    const std::string t = vb::CStr(geomutil::RoundForDisplay(p, m));
    set.EighthsDisplayOff = 0;
    return t;
  }
  void Build(float theta, float m, bool angle = false, std::string_view prefix = {}) {
    label = std::string(prefix) + Number(m, angle);
    l = h * static_cast<float>(label.size());
    c = static_cast<float>(std::cos(theta));
    s = static_cast<float>(std::sin(theta));
    tx = l * c;
    ty = l * s;
    hs = h * s;
    hc = h * c;
  }
  void Text(std::string_view text, Point g) {
    DeviceGlyphs device(p);
    geomutil::GlyphTarget t;
    t.out = &device;
    t.collect = p.drawing.output.ViewProcessMode == 2 ? &p.outline : nullptr;
    t.plotting = p.drawing.output.PlotState > 1;
    for (char ch : text) {
      geomutil::DrawStrokeGlyph(p, t, static_cast<unsigned char>(ch), g.x, g.y, c, s, S, S, colour);
      g.x += h * c;
      g.y += h * s;
    }
  }
  // The label at A, centred across the line through A along its direction.
  void Label(Point a) {
    anchor = a;
    Text(label, {a.x + h * s, a.y - h * c});
  }
};

}  // namespace

void DrawDimension(Program& p, int16_t header, int32_t colour, int16_t box) {
  store::ElementStore& st = p.store;
  const int16_t e1 = st.ElemNext[st.ElemNext[header]], e2 = st.ElemNext[e1], e3 = st.ElemNext[e2];
  const int16_t kind = st.ElemType[e1];
  Point p1{st.ElemX[e1], st.ElemY[e1]}, p2{st.ElemX[e2], st.ElemY[e2]};
  const Point p3{st.ElemX[e3], st.ElemY[e3]};
  const float v = st.ElemValue[e3];
  p.settings.DisplayDigits = std::clamp(std::nearbyint(st.ElemValue[e1]), 0.0f, 5.0f);
  p.settings.DimTextSize = st.ElemValue[e2];
  Dimension d{p, colour};
  d.S = st.ElemValue[e2];
  d.h = d.S / 2;
  const float h = d.h, pick = p.drawing.PickSize;
  switch (kind) {
    case store::ElemDimHorizontal: {
      if (p1.x > p2.x) std::swap(p1, p2);
      const float m = p2.x - p1.x;
      d.Build(0, m);
      const float y3 = p3.y;
      d.Line(p1, {p1.x, y3 + Sgn(y3 - p1.y) * h / 2});
      Point e;
      if (2 * h + d.l < m) {
        const Point a{(p1.x + p2.x - d.tx) / 2, y3};
        e = {(p1.x + p2.x + d.tx) / 2, y3};
        d.Line({a.x - 2 * pick, y3}, {p1.x, y3});
        d.Arrow(a, {p1.x, y3});
        d.Label(a);
      } else {
        const Point f{p1.x - 2 * h, y3};
        d.Line(f, {p1.x, y3});
        d.Arrow(f, {p1.x, y3});
        d.Label({f.x - d.tx, y3});
        e = {p2.x + 2 * h, y3};
      }
      d.Line(e, {p2.x, y3});
      d.Arrow(e, {p2.x, y3});
      d.Line(p2, {p2.x, y3 + Sgn(y3 - p2.y) * h / 2});
      break;
    }
    case store::ElemDimVertical: {
      if (p1.y > p2.y) std::swap(p1, p2);
      const float m = p2.y - p1.y;
      d.Build(static_cast<float>(90 * kDegree), m);
      const float x3 = p3.x;
      d.Line(p1, {x3 + Sgn(x3 - p1.x) * h / 2, p1.y});
      Point e;
      if (2 * h + d.l < m) {
        const Point a{x3, (p1.y + p2.y - d.ty) / 2};
        e = {x3, (p1.y + p2.y + d.ty) / 2};
        d.Line({x3, a.y - 2 * pick}, {x3, p1.y});
        d.Arrow(a, {x3, p1.y});
        d.Label(a);
      } else {
        const Point f{x3, p1.y - 2 * h};
        d.Line(f, {x3, p1.y});
        d.Arrow(f, {x3, p1.y});
        d.Label({x3, f.y - d.ty});
        e = {x3, p2.y + 2 * h};
      }
      d.Line(e, {x3, p2.y});
      d.Arrow(e, {x3, p2.y});
      d.Line(p2, {x3 + Sgn(x3 - p2.x) * h / 2, p2.y});
      break;
    }
    case store::ElemDimSlant:
    case store::ElemDimCurveLength: {
      const bool curve = kind == store::ElemDimCurveLength;
      if (p1.x > p2.x || (p1.x == p2.x && p1.y > p2.y)) std::swap(p1, p2);
      const float a = p1.y - p2.y, b = p2.x - p1.x;
      const float chord = geomutil::VectorLength(a, b);
      const float m = curve ? v : chord;
      const float delta = (a * p3.x + b * p3.y) - (a * p1.x + b * p1.y);
      const float e = chord != 0 ? std::fabs(delta) / chord : 0;
      const float sigma = Sgn(delta);
      const float theta = p1.x != p2.x ? std::atan((p2.y - p1.y) / (p2.x - p1.x)) : static_cast<float>(90 * kDegree);
      d.Build(theta, m, false, curve ? "Curve:" : "");
      const Point u{-d.s, d.c};
      d.Line(p1, {p1.x + sigma * (h / 2 + e) * u.x, p1.y + sigma * (h / 2 + e) * u.y});
      const Point d1{p1.x + sigma * e * u.x, p1.y + sigma * e * u.y};
      const Point d2{p2.x + sigma * e * u.x, p2.y + sigma * e * u.y};
      Point end;
      Point at;
      if (2 * h + d.l < m) {
        at = {d1.x + (p2.x - p1.x - d.tx) / 2, d1.y + (p2.y - p1.y - d.ty) / 2};
        d.Line(at, d1);
        d.Arrow(at, d1);
        end = {d1.x + (p2.x - p1.x + d.tx) / 2, d1.y + (p2.y - p1.y + d.ty) / 2};
      } else {
        const Point f{d1.x - 2 * h * d.c, d1.y - 2 * h * d.s};
        d.Line(f, d1);
        d.Arrow(f, d1);
        at = {f.x - d.tx, f.y - d.ty};
        end = {d2.x + 2 * h * d.c, d2.y + 2 * h * d.s};
      }
      if (curve) {
        d.anchor = at;
        d.Text(d.label, {at.x + d.S * d.s, at.y - d.S * d.c});
        d.Text("Beeline:" + d.Number(chord, false), at);
      } else {
        d.Label(at);
      }
      d.Line(end, d2);
      d.Arrow(end, d2);
      d.Line(p2, {p2.x + sigma * (h / 2 + e) * u.x, p2.y + sigma * (h / 2 + e) * u.y});
      break;
    }
    case store::ElemDimAngle: {
      const Point centre = p3;
      const float r = v;
      float a1 = p2.x, a2 = p2.y;
      const float theta = static_cast<float>(((a1 + a2) / 2 - 90) * kDegree);
      float m = std::fabs(a1 - a2);
      if (p.settings.AngleFactor == 1) m = static_cast<float>(m * kDegree);
      d.Build(theta, m, true);
      d.Label({centre.x - r * d.s - d.tx / 2 - d.hs, centre.y + r * d.c - d.ty / 2 + d.hc});
      if (a1 > a2) std::swap(a1, a2);
      if (a1 < 0) {
        a1 += 360;
        a2 += 360;
      } else if (a1 > 360) {
        a1 -= 360;
        a2 -= 360;
      }
      const double r1 = a1 * kDegree, r2 = a2 * kDegree;
      auto on = [&](double t) {
        return Point{centre.x + r * static_cast<float>(std::cos(t)), centre.y + r * static_cast<float>(std::sin(t))};
      };
      d.Arrow(on(r1 + 0.1), on(r1));
      d.Arrow(on(r2 - 0.1), on(r2));
      store::DrawArc(p, centre.x, centre.y, r, a1, a2, colour);
      break;
    }
    case store::ElemDimRadius: {
      const Point centre = p3;
      const float radius = v;
      d.Build(0, radius);
      const float r = geomutil::VectorLength(p1.x - centre.x, p1.y - centre.y);
      float phi = 0;
      if (p.tools) p.tools->Angles(centre.x, centre.y, p1.x, p1.y, phi);
      const double f = phi * kDegree;
      const Point q{p1.x - (r - radius) * static_cast<float>(std::cos(f)), p1.y - (r - radius) * static_cast<float>(std::sin(f))};
      d.Line(p1, q);
      d.Arrow(p1, q);
      if (r < radius) {
        phi += 180;
        phi -= 360.0f * static_cast<float>(static_cast<int32_t>(std::nearbyint(phi)) / 360);
      }
      Point a{p1.x, p1.y + h};
      if (phi > 90 && phi <= 180) {
        a.x -= d.l;
      } else if (phi > 180 && phi < 270) {
        a.x -= d.l;
        a.y -= d.S;
      } else if (phi >= 270) {
        a.y -= d.S;
      }
      d.Label(a);
      break;
    }
    default: return;
  }
  if (box == 0) return;
  const Point b0{d.anchor.x + d.hs, d.anchor.y - d.hc};
  const Point b1{b0.x + d.tx, b0.y + d.ty};
  const Point b2{b1.x - d.S * d.s, b1.y + d.S * d.c};
  const Point b3{b2.x - d.tx, b2.y - d.ty};
  const int16_t s1 = st.ElemNext[header];
  st.ElemX[header] = std::min({b0.x, b1.x, b2.x, b3.x});
  st.ElemY[header] = std::max({b0.x, b1.x, b2.x, b3.x});
  st.ElemX[s1] = std::min({b0.y, b1.y, b2.y, b3.y});
  st.ElemY[s1] = std::max({b0.y, b1.y, b2.y, b3.y});
}

void DrawDimensionElement(Program& p, int16_t header, int16_t colour) {
  store::OutputDeviceState& out = p.drawing.output;
  if (out.ViewProcessMode == 0 && p.command.ReplayState[0] != 0) return;
  store::ElementStore& st = p.store;
  if (header == 0 || st.ElemType[header] != store::KindDimension) return;
  if (out.PlotState != 0) {
    if (!geomutil::ObjectInView(p, header)) return;
  } else {
    geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  }
  settings::Settings& set = p.settings;
  const float digits = set.DisplayDigits, size = set.DimTextSize;
  const int16_t e1 = st.ElemNext[st.ElemNext[header]];
  int32_t pen = colour < 0 ? st.ElemAttr[e1] / 10 : geomutil::PenColour(colour, p.shell.layout.BackgroundColour);
  store::SelectElementPen(p, e1, pen);
  if (pen >= 0) DrawDimension(p, header, pen, 0);
  set.DisplayDigits = digits;
  set.DimTextSize = size;
  if (p.drawing.DrawnLineStyle != 0 && out.PlotState <= 1 && p.drawing.devices.CadPict) {
    p.drawing.devices.CadPict->DrawStyle = 0;
    p.drawing.devices.CadPict->DrawWidth = 1;
  }
  if (out.PlotState == 0) geomutil::ToggleLastPointMarker(p, 0, 0, 0);
}

// The extent of a dimension is its label box, renewed by drawing it in
// measuring mode: nothing reaches a device.
void MeasureDimension(Program& p, int16_t h, int32_t colour) {
  store::ElementStore& st = p.store;
  if (h == 0 || st.ElemType[h] != store::KindDimension) return;
  settings::Settings& set = p.settings;
  const float digits = set.DisplayDigits, size = set.DimTextSize;
  store::OutputDeviceState& out = p.drawing.output;
  const int16_t keptMode = out.ViewProcessMode;
  const std::array<int16_t, 2> keptReplay = p.command.ReplayState;
  // Measured without drawing: the replay's rule keeps every stroke away.
  const int16_t keptPlot = out.PlotState;
  out.PlotState = 0;
  out.ViewProcessMode = 0;
  p.command.ReplayState[0] = 1;
  DrawDimension(p, h, colour, 1);
  p.command.ReplayState = keptReplay;
  out.ViewProcessMode = keptMode;
  out.PlotState = keptPlot;
  set.DisplayDigits = digits;
  set.DimTextSize = size;
}

// ---- The commands ---------------------------------------------------------------

namespace {

float Digits(float v) { return std::clamp(std::floor(v), 0.0f, static_cast<float>(kMaxDisplayDigits)); }

// -24: the text size and decimals of the dimension made or edited next.
void JournalDimensionParameters(Program& p) {
  if (p.command.MacroLayer <= 6 || Replaying(p)) return;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile,
                              {store::JournalLine().Int(-24).Single(p.settings.DimTextSize).Single(p.settings.DisplayDigits).text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

bool ReplayDimensionParameters(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const float size = f.InputSingle(), digits = f.InputSingle();
  if (std::isfinite(size) && size > 0) p.settings.DimTextSize = size;
  if (std::isfinite(digits)) p.settings.DisplayDigits = Digits(digits);
  return true;
}

bool IsDimension(const Program& p, int16_t h) { return h != 0 && p.store.ElemType[h] == store::KindDimension; }
int16_t Data(const Program& p, int16_t h, int k) { return store::ServiceElement(p.store, h, k + 1); }

struct DimCommand {
  Program& p;
  const command::StepInputBuffer& in = p.command.input;
  store::ElementStore& st = p.store;

  Point P(int n) const { return {in.StepX[static_cast<size_t>(n - 1)], in.StepY[static_cast<size_t>(n - 1)]}; }
  int16_t Picked() const {
    const int16_t h = in.StepPickObject[0];
    return IsDimension(p, h) ? h : int16_t{0};
  }

  // The common end of the making verbs; nullptr coordinates keep what
  // BeginObject left.
  bool Make(int16_t kind, const Point* p1, const Point* p2, Point p3, float v) {
    const Point* given[] = {p1, p2, &p3};
    for (const Point* q : given)
      if (q && !AllFinite({q->x, q->y})) return false;
    if (!AllFinite({v})) return false;
    p.settings.DisplayDigits = Digits(p.settings.DisplayDigits);
    JournalDimensionParameters(p);
    store::BeginObject(p, store::KindDimension);
    const int16_t h = st.CurrentObject;
    if (h == 0) return false;
    const int32_t attr = p.shell.layout.DimensionColour * 10 + p.shell.layout.LineType;
    const Point* pts[] = {p1, p2, &p3};
    const float values[] = {p.settings.DisplayDigits, p.settings.DimTextSize, v};
    for (int k = 1; k <= 3; ++k) {
      const int16_t e = Data(p, h, k);
      st.ElemType[e] = kind;
      store::NoteKindChanged(st);
      st.ElemAttr[e] = attr;
      if (const Point* q = pts[k - 1]) {
        st.ElemX[e] = q->x;
        st.ElemY[e] = q->y;
      }
      st.ElemValue[e] = values[k - 1];
    }
    const float digits = p.settings.DisplayDigits, size = p.settings.DimTextSize;
    DrawDimension(p, h, p.shell.layout.DimensionColour, 1);
    p.settings.DisplayDigits = digits;
    p.settings.DimTextSize = size;
    st.CurrentObject = 0;
    return true;
  }

  bool Distance(int16_t kind) {
    const Point a = P(1), b = P(2);
    return Make(kind, &a, &b, P(3), 0);
  }

  bool CurveLength() {
    int16_t a = in.StepPickElement[0], b = in.StepPickElement[1];
    const int16_t h = in.StepPickObject[0];
    if (h == 0 || h != in.StepPickObject[1] || a == 0 || b == 0 || st.ElemType[a] != st.ElemType[b]) return false;
    const int16_t end = store::ObjectEnd(st, h);
    for (int16_t e = h; e != end;) {
      e = st.ElemNext[e];
      if (e == b) std::swap(a, b);
      if (e == a) break;
    }
    float x = st.ElemX[a], y = st.ElemY[a], v = 0;
    for (int16_t e = a; e != b && e != end;) {
      e = st.ElemNext[e];
      v += geomutil::VectorLength(x - st.ElemX[e], y - st.ElemY[e]);
      x = st.ElemX[e];
      y = st.ElemY[e];
    }
    const Point p1{st.ElemX[a], st.ElemY[a]}, p2{st.ElemX[b], st.ElemY[b]};
    return Make(store::ElemDimCurveLength, &p1, &p2, {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2}, v);
  }

  bool Angle() {
    if (!p.tools) return false;
    float a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0;
    geomutil::ElementLineCoefficients(p, in.StepPickElement[0], a1, b1, c1);
    geomutil::ElementLineCoefficients(p, in.StepPickElement[1], a2, b2, c2);
    int16_t found = 0;
    Point w;
    p.tools->LnLn(a1, b1, c1, a2, b2, c2, found, w.x, w.y);
    // Parallel lines have no vertex: no dimension about the origin.
    if (found == 0 || std::trunc((a1 * b2 - a2 * b1) * 1000.0f) == 0) return false;
    const Point p3 = P(3);
    auto foot = [&](float a, float b, float c) {
      const float s = -p3.x * b + p3.y * a, n = a * a + b * b;
      return Point{(c * a - b * s) / n, (s * a + b * c) / n};
    };
    const Point f1 = foot(a1, b1, c1), f2 = foot(a2, b2, c2);
    float q1 = 0, q2 = 0, q3 = 0;
    p.tools->Angles(w.x, w.y, f1.x, f1.y, q1);
    p.tools->Angles(w.x, w.y, f2.x, f2.y, q2);
    p.tools->Angles(w.x, w.y, p3.x, p3.y, q3);
    if (q1 > q2) q2 += 360;
    if (q1 > q3) q3 += 360;
    if (q3 > q2) q2 -= 360;
    const Point angles{q1, q2};
    return Make(store::ElemDimAngle, nullptr, &angles, w, geomutil::VectorLength(w.x - p3.x, w.y - p3.y));
  }

  bool Radius() {
    const int16_t e = in.StepPickElement[0];
    if (e == 0) return false;
    float cx = 0, cy = 0, r = 0;
    geomutil::ElementLineCoefficients(p, e, cx, cy, r);
    const Point p1 = P(2);
    return Make(store::ElemDimRadius, &p1, nullptr, {cx, cy}, r);
  }

  bool Vary() {
    p.settings.DimTextSize = in.StepValue[0];
    p.settings.DisplayDigits = Digits(in.StepValue[1]);
    words::RefreshDimFormWords(p);
    p.command.MacroLayer = 0;
    return true;
  }

  bool Get() {
    const int16_t h = Picked();
    if (h == 0) return false;
    p.settings.DisplayDigits = Digits(st.ElemValue[Data(p, h, 1)]);
    p.settings.DimTextSize = st.ElemValue[Data(p, h, 2)];
    words::RefreshDimFormWords(p);
    p.command.MacroLayer = 0;
    return true;
  }

  bool Edit() {
    const int16_t h = Picked();
    if (h == 0) return false;
    p.settings.DisplayDigits = Digits(p.settings.DisplayDigits);
    JournalDimensionParameters(p);
    DrawDimensionElement(p, h, 0);
    st.ElemValue[Data(p, h, 1)] = p.settings.DisplayDigits;
    st.ElemValue[Data(p, h, 2)] = p.settings.DimTextSize;
    DrawDimensionElement(p, h, -1);
    return true;
  }

  bool Delete() {
    const int16_t h = Picked();
    if (h == 0) return false;
    DrawDimensionElement(p, h, 0);
    store::DeleteObject(p, h);
    if (st.CurrentObject == h) st.CurrentObject = 0;
    return true;
  }

  bool Run(std::string_view verb) {
    if (verb == "Horizontal") return Distance(store::ElemDimHorizontal);
    if (verb == "Vertical") return Distance(store::ElemDimVertical);
    if (verb == "Slant") return Distance(store::ElemDimSlant);
    if (verb == "CrvLen") return CurveLength();
    if (verb == "Angle") return Angle();
    if (verb == "Radius") return Radius();
    if (verb == "VaryDimPara") return Vary();
    if (verb == "GetDimPara") return Get();
    if (verb == "EditDimPara") return Edit();
    if (verb == "DelDim") return Delete();
    if (verb == "ScrAllDims") {
      store::DeleteObjectsOfKind(p, store::KindDimension);
      return true;
    }
    return true;  // a verb of the family it does not know does nothing
  }
};

constexpr int16_t P1 = command::kStepPoint, V1 = command::kStepValue, E1 = command::kStepElementPair;
constexpr std::string_view kPickDimension = "10 Box";

constexpr PaletteButton Dim(std::string_view control, std::string_view caption, std::string_view command,
                            std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item,
                            ButtonForm form = ButtonForm::Stepped, int16_t question = 0, int16_t help = 0) {
  return {control, caption, command, steps, repeat, words::LoadAnnotationFormWords, 0, item, form, question, help};
}

constexpr PaletteButton kDimension[] = {
    Dim("Horizontal", "", "Dim_Horizontal", {{{P1}, {P1, "", "Not Same Prev. 1Pt"}, {P1}}}, 1, 1),
    Dim("Vertical", "", "Dim_Vertical", {{{P1}, {P1, "", "Not Same Prev. 1Pt"}, {P1}}}, 1, 2),
    Dim("Slant", "", "Dim_Slant", {{{P1}, {P1, "", "Not Same Prev. 1Pt"}, {P1}}}, 1, 3),
    Dim("CrvLen", "", "Dim_CrvLen", {{{P1, "Vtx"}, {P1, "Vtx", "SamePat"}}}, 1, 6),
    Dim("Angle", "Angle", "Dim_Angle", {{{E1, "01 Ln Sgm"}, {E1, "01 Ln Sgm", "Not Same Prev. Search"}, {P1}}}, 1, 4),
    Dim("Radius", "Radius", "Dim_Radius", {{{E1, "01 Cr Arc Cir"}, {P1}}}, 1, 5),
    Dim("VaryDimPara", "Vary Dim's Para", "Dim_VaryDimPara", {{{V1, "", "> 0"}, {V1, "", ">= 0"}}}, 0, 7),
    Dim("GetDimPara", "Get Para of Dim", "Dim_GetDimPara", {{{E1, kPickDimension}}}, 0, 8),
    Dim("EditDimPara", "Edit Para", "Dim_EditDimPara", {{{E1, kPickDimension}}}, 1, 9),
    Dim("DelDim", "Delete One Dim", "Dim_DelDim", {{{E1, kPickDimension}}}, 1, 10),
    Dim("ScrAllDims", "Scratch All Dim", "Dim_ScrAllDims", {}, 0, 11, ButtonForm::ScratchAll, kMsgScratchAllDims, 7003),
};

void Design(Program& p, platform::ui::Form& f) {
  namespace ui = platform::ui;
  PaletteLayout layout(p, f, "Dim", PressDimensionButton);
  for (const PaletteButton& b : kDimension) {
    ui::Control& c = layout.Add(ui::Kind::CommandButton, b.control, b.caption);
    if (b.caption.empty()) MakePictureButton(c);  // shows its picture, not its name
  }
  for (std::string_view label : {"DimLab1", "DimLab2"}) layout.Add(ui::Kind::Label, label, "");
  f.on.Activate = [&p](ui::Form&) { words::RefreshDimFormWords(p); };
}

}  // namespace

void RunDimCommand(Program& p) {
  auto& r = p.command.record;
  DimCommand d{p};
  r.CommandDone = d.Run(r.CommandVerb) ? int16_t{1} : int16_t{0};
}

std::span<const PaletteButton> DimensionPalette() { return kDimension; }

void PressDimensionButton(Program& p, std::string_view control, std::string_view picture) {
  if (control == "DimLab1" || control == "DimLab2") {
    if (p.command.HelpWindowVisible) command::ShowMenuCodeHelp(p, control == "DimLab1" ? 7001 : 7002);
    return;
  }
  if (const PaletteButton* b = FindButton(kDimension, control)) RunPaletteButton(p, *b, picture);
}

void RegisterDimensionCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunDimCommand, RunDimCommand);
  if (!p.os) return;
  platform::ui::Register(p.os->windows, "DimFrm", [&p](platform::ui::Form& f) { Design(p, f); });
}

void RegisterDimensionRecords(Program& p) { grading::RegisterReplayRecord(p, -24, ReplayDimensionParameters); }

}  // namespace tamsu::drafting
