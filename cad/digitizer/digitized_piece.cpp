// cad/digitizer: a finished digitized piece stored (its DigitizedPieceBlock
// journaled), its inner vertices built from the digitizing lists, and its
// registration: correction, ArrDigi slot and drawing.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/spline.h"
#include "cad/geomutil/text_store.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/digi_lists.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/output_device.h"
#include "common/vb_error.h"

namespace tamsu::digitizer {

namespace {

constexpr double kRadian = std::numbers::pi / 180;
constexpr int16_t kNoRule = -1281;  // an anchor that a rule moved: the mark does not follow its outline

bool Replaying(const Program& p) { return p.command.ReplayState[1] != 0; }

// Thousandths, as the segment tests compare.
bool Zero3(float v) { return std::fabs(v) < 0.0005f; }

std::string Line(float x, float y, int32_t a, int32_t b, int32_t c) {
  return store::JournalLine().Single(x).Single(y).Int(a).Int(b).Int(c).text();
}

// The nearest outline segment of each mark: anchor i - 1 and next i name
// the segment from point i - 1 to point i. A mark farther than 400 screen
// pixels from every segment keeps what it had.
void AnchorMarks(Program& p) {
  const store::TempPointList& t = p.drawing.TempPoints;
  const float pixel = p.drawing.PickSize > 0 ? p.drawing.PickSize : 1;
  for (DigiMark& m : p.digitizer.DigiMarkList) {
    float best = 400 * pixel;
    bool previousOn = false;
    for (int16_t i = 2; i <= t.Count; ++i) {
      const float x1 = t.X[i - 1], y1 = t.Y[i - 1], x2 = t.X[i], y2 = t.Y[i];
      const float dx = x2 - x1, dy = y2 - y1;
      float fx = 0, fy = 0;
      if (Zero3(dx)) {
        fx = x1, fy = Zero3(dy) ? y1 : m.y;
      } else if (Zero3(dy)) {
        fx = m.x, fy = y1;
      } else {
        const float k = dy / dx;
        fx = (k * x1 + m.x / k - y1 + m.y) / (1 / k + k);
        fy = (fx - x1) * k + y1;
      }
      const bool on = Zero3(std::fabs(x1 - fx) + std::fabs(x2 - fx) - std::fabs(x1 - x2)) &&
                      Zero3(std::fabs(y1 - fy) + std::fabs(y2 - fy) - std::fabs(y1 - y2));
      const float d = std::hypot(m.x - fx, m.y - fy);
      if (d < best && (!previousOn || on)) {
        best = d;
        m.anchor = static_cast<int16_t>(i - 1);
        m.label = i;
      }
      previousOn = on;
    }
  }
}

// The mark records of the block; the marks take the anchors the records
// give, so that the live piece is built as its replay will be.
void MarkRecords(Program& p, std::vector<std::string>& out) {
  auto& marks = p.digitizer.DigiMarkList;
  bool pairOpen = false, afterNotchStart = false;
  size_t kept = 0;
  for (size_t j = 0; j < marks.size(); ++j) {
    DigiMark& m = marks[j];
    const int16_t kind = static_cast<int16_t>(m.kind % 10);
    if (kind == 9) {
      out.push_back(Line(m.x, m.y, 9, m.anchor, m.label));
      std::string text;
      try {
        text = geomutil::ReadTextRecord(p, static_cast<float>(m.textRecord));
      } catch (const vb::Error&) {
        text.clear();
      }
      out.push_back(store::JournalLine().Int(0).Int(0).Int(9).Int(0).Str(text).text());
    } else if (kind == 4) {
      pairOpen = !pairOpen;
      if (pairOpen) {
        kept = j;
      } else {
        marks[kept].anchor = m.anchor, marks[kept].label = m.label;
        out.push_back(Line(marks[kept].x, marks[kept].y, 4, m.anchor, m.label));
        out.push_back(Line(m.x, m.y, 4, m.anchor, m.label));
      }
    } else {
      if (kind == 1) m.kind = static_cast<int16_t>(m.kind - 1);
      if (kind == 7) afterNotchStart = false;
      if (afterNotchStart) m.anchor = 0, m.label = 0;
      out.push_back(Line(m.x, m.y, m.kind, m.anchor, m.label));
      if (kind == 5 || kind == 6) afterNotchStart = true;
    }
  }
}

// ---- The build ------------------------------------------------------------------

class Builder {
 public:
  explicit Builder(Program& p) : p_(p), s_(p.store), h_(p.store.CurrentObject) {}

  void Run() {
    const int16_t savedStyle = p_.shell.layout.LineType;
    saved_ = savedStyle;
    const ImportBlockOptions& o = p_.digitizer.BlockOptions;
    if (o.ImportPieceMode == 0) {
      if (p_.work.Aux.Count > 1) SeamLine();
      InnerPoints();
      if (p_.work.Chain.Count > 1) InnerLines();
    } else {
      if (p_.work.Aux.Count > 1) BlockSeamLine(o);
      if (p_.work.Chain.Count > 1) BlockSymbolLines(o);
      if (o.ImportPieceMode >= 5) BlockMarks(o);
      else InnerPoints();
    }
    p_.command.record.FamilyColour = p_.shell.layout.PatternColour;
    geomutil::UpdateObjectBounds(p_, h_);
    pieces::SetDefaultGrainLine(p_, h_);
    p_.shell.layout.LineType = savedStyle;
  }

 private:
  void AddUnnumbered(int16_t type, float x, float y, float value) { AddUnnumberedVertex(p_, type, x, y, value); }
  void Add(int16_t type, float x, float y, float value) {
    float v = value;
    store::AddObjectVertex(p_, type, x, y, v, 0);
  }

  // Points between two fixed points follow them.
  using Coords = store::WorkArray<float>;
  template <class Old>
  void Refit(int16_t n, Coords& x, Coords& y, const store::WorkArray<int32_t>& fixed, Old old) {
    auto isFixed = [&](int16_t i) { return i == 1 || i == n || fixed[i] != 0; };
    int16_t r = 1;
    vorlix::Tools& tools = *p_.tools;
    for (int16_t i = 2; i <= n; ++i) {
      if (!isFixed(i)) continue;
      if (i - r > 1) {
        float rx0 = 0, ry0 = 0, ix0 = 0, iy0 = 0;
        old(r, rx0, ry0);
        old(i, ix0, iy0);
        if (p_.digitizer.GradeRatioMode == 1) {
          for (int16_t k = r + 1; k < i; ++k) {
            float kx0 = 0, ky0 = 0;
            old(k, kx0, ky0);
            if (ix0 != rx0) x[k] = (kx0 - rx0) * (x[i] - x[r]) / (ix0 - rx0) + x[r];
            if (iy0 != ry0) y[k] = (ky0 - ry0) * (y[i] - y[r]) / (iy0 - ry0) + y[r];
          }
        } else {
          float a = rx0, b = ry0, c = ix0, d = iy0;
          tools.Depend(0, a, b, c, d);
          a = x[r], b = y[r], c = x[i], d = y[i];
          tools.Depend(1, a, b, c, d);
          for (int16_t k = r + 1; k < i; ++k) {
            float kx0 = 0, ky0 = 0;
            old(k, kx0, ky0);
            tools.Depend(2, kx0, ky0, x[k], y[k]);
          }
        }
      }
      r = i;
    }
  }

  // A polyline of stretches: each stretch through its control points.
  void Stretches(int16_t type, int16_t n, const Coords& x, const Coords& y, auto endsAt, float startValue,
                 float endValue, float generatedValue) {
    auto& control = p_.curve.CurveControlPoints;
    Add(type, x[1], y[1], startValue);
    control.Count = 0;
    geomutil::AppendControlPoint(control, x[1], y[1]);
    for (int16_t i = 2; i <= n; ++i) {
      if (!geomutil::AppendControlPoint(control, x[i], y[i])) {
        control.X[control.Count] = x[i];
        control.Y[control.Count] = y[i];
      }
      if (!endsAt(i) && i != n) continue;
      if (control.Count > 2 && geomutil::GenerateCurvePoints(p_) > 0) {
        const auto& o = p_.outline;
        for (int16_t k = 2; k < o.Count; ++k) {
          if (o.Pen[k] == 0) AddUnnumbered(type, o.X[k], o.Y[k], generatedValue);
          else Add(type, o.X[k], o.Y[k], generatedValue);
        }
      }
      Add(type, x[i], y[i], endValue);
      control.Count = 0;
      geomutil::AppendControlPoint(control, x[i], y[i]);
    }
    control.Count = 0;
    p_.outline.Count = 0;
  }

  void SeamLine() {
    store::AuxPointBuffer& a = p_.work.Aux;
    const auto& saved = p_.digitizer.GradedLists;
    Refit(a.Count, a.X, a.Y, a.FixedMark, [&](int16_t i, float& x, float& y) {
      const auto k = static_cast<size_t>(i - 1);
      x = k < saved.auxX.size() ? saved.auxX[k] : a.X[i];
      y = k < saved.auxY.size() ? saved.auxY[k] : a.Y[i];
    });
    p_.command.record.FamilyColour = p_.shell.layout.DimensionColour;
    Stretches(store::ElemSeamVertex, a.Count, a.X, a.Y,
              [&](int16_t i) { return a.SectionMark[i] % 2 == 0; }, 0, 2, 1);
  }

  void InnerLines() {
    store::ChainBuffer& c = p_.work.Chain;
    const auto& saved = p_.digitizer.GradedLists;
    Refit(c.Count, c.X, c.Y, c.Fixed, [&](int16_t i, float& x, float& y) {
      const auto k = static_cast<size_t>(i - 1);
      x = k < saved.chainX.size() ? saved.chainX[k] : c.X[i];
      y = k < saved.chainY.size() ? saved.chainY[k] : c.Y[i];
    });
    Stretches(store::ElemSymbolVertex, c.Count, c.X, c.Y,
              [&](int16_t i) { return c.SectionEnd[i] == 2 || c.SectionEnd[i] == 4; }, 0, 6, 5);
  }

  // A mark follows the two control points its anchor names.
  void Follow(DigiMark& m) {
    const store::TempPointList& t = p_.drawing.TempPoints;
    const int16_t a = m.anchor;
    if (a < 1 || a + 1 > t.Count) return;
    const auto& old = p_.work.TempMoves;
    vorlix::Tools& tools = *p_.tools;
    float x1 = old.OldX[a], y1 = old.OldY[a], x2 = old.OldX[a + 1], y2 = old.OldY[a + 1];
    tools.Depend(0, x1, y1, x2, y2);
    x1 = t.X[a], y1 = t.Y[a], x2 = t.X[a + 1], y2 = t.Y[a + 1];
    tools.Depend(1, x1, y1, x2, y2);
    float x = m.x, y = m.y;
    tools.Depend(2, x, y, m.x, m.y);
  }

  static float Base(const DigiMark& m) {
    if (m.anchor == 0 || m.anchor == kNoRule) return 0;
    return static_cast<float>(std::abs(static_cast<int32_t>(m.anchor)) * 12800 + m.label * 10);
  }

  void Notch(const DigiMark& m, float base) {
    float angle = 0;
    if (!NotchDirection(m, angle)) return;
    float length = p_.seams.NotchLength;
    if (length == 0) length = 5 / (p_.settings.UnitFactor != 0 ? p_.settings.UnitFactor : 1);
    const float sx = p_.pick.PickFoundX, sy = p_.pick.PickFoundY;
    Add(store::ElemNotchVertex, sx, sy, base);
    Add(store::ElemNotchVertex, sx + length * static_cast<float>(std::cos(angle)),
        sy + length * static_cast<float>(std::sin(angle)), base + (p_.seams.NotchType == 2 ? 1 : 3));
  }

  // The outline edge nearest the notch, turned a right angle inwards.
  bool NotchDirection(const DigiMark& m, float& radians) {
    p_.pick.PickCursorX = m.x, p_.pick.PickCursorY = m.y;
    const int16_t v = pieces::PickPointNearCursor(p_, 2);
    if (v == 0) return false;
    float q = 0;
    const int16_t next = s_.ElemNext[v];
    p_.tools->Angles(s_.ElemX[v], s_.ElemY[v], s_.ElemX[next], s_.ElemY[next], q);
    q += geomutil::SignedChainArea(p_, h_) < 0 ? 90.0f : -90.0f;
    radians = static_cast<float>(q * kRadian);
    return true;
  }

  // A notch of modes 1 to 4: by its angle (and width), or without one from
  // the outline (a TIIP notch of angle 0 points along angle 0).
  void BlockNotch(const DigiMark& m, float base) {
    const float length = Length(m);
    if (m.notchAngle == 0 && p_.digitizer.BlockOptions.Tiip == 0) {
      float radians = 0;
      if (!NotchDirection(m, radians)) return;
      const float bx = p_.pick.PickFoundX, by = p_.pick.PickFoundY;
      Add(store::ElemNotchVertex, bx, by, base);
      Add(store::ElemNotchVertex, bx + length * static_cast<float>(std::cos(radians)),
          by + length * static_cast<float>(std::sin(radians)), base + 3);
      return;
    }
    const double a = m.notchAngle * kRadian;
    const float tx = m.x + length * static_cast<float>(std::cos(a)), ty = m.y + length * static_cast<float>(std::sin(a));
    if (m.notchWidth != 0) {
      const float w = m.notchWidth / 2;
      const double right = a - std::numbers::pi / 2, left = a + std::numbers::pi / 2;
      Add(store::ElemNotchVertex, m.x + w * static_cast<float>(std::cos(right)), m.y + w * static_cast<float>(std::sin(right)), base);
      Add(store::ElemNotchVertex, tx, ty, base + 1);
      Add(store::ElemNotchVertex, m.x + w * static_cast<float>(std::cos(left)), m.y + w * static_cast<float>(std::sin(left)), base + 1);
    } else {
      Add(store::ElemNotchVertex, m.x, m.y, base);
      Add(store::ElemNotchVertex, tx, ty, base + 1);
    }
  }

  void InnerPoints() {
    const int16_t mode = p_.digitizer.BlockOptions.ImportPieceMode;
    auto& marks = p_.digitizer.DigiMarkList;
    auto& out = p_.outline;
    out.Count = 0;
    bool pairOpen = false;
    float pairX = 0, pairY = 0;
    bool runOpen = false;
    float startX0 = 0, startY0 = 0, startX = 0, startY = 0;
    size_t runStart = 0;
    p_.command.record.FamilyColour = p_.shell.layout.TextColour;
    for (size_t j = 0; j < marks.size(); ++j) {
      DigiMark& m = marks[j];
      const float x0 = m.x, y0 = m.y;
      if (m.anchor >= 1) Follow(m);
      const float base = Base(m);
      const int16_t kind = static_cast<int16_t>(((m.kind % 10) + 10) % 10);
      // An exchange block's kinds 8 and 9 are curve points as well.
      const bool curve = kind == 0 || kind == 5 || kind == 6 || kind == 7 || (mode != 0 && kind >= 8);
      if (mode != 0) {
        const auto& layout = p_.shell.layout;
        p_.command.record.FamilyColour = curve ? layout.DimensionColour : layout.TextColour;
        if (mode == 3) {
          const int16_t style = static_cast<int16_t>(m.kind / 10);
          p_.shell.layout.LineType = style != 0 ? style : saved_;
        }
      }
      if (curve) {
        pairOpen = false;
        if (out.Count < drafting::kOutlineBufferSize) {
          ++out.Count;
          out.X[out.Count] = m.x, out.Y[out.Count] = m.y, out.Pen[out.Count] = kind;
        }
        if (!runOpen) {
          runOpen = true;
          runStart = j;
          startX0 = x0, startY0 = y0, startX = m.x, startY = m.y;
          if (j + 1 < marks.size()) {
            const int16_t nk = static_cast<int16_t>(((marks[j + 1].kind % 10) + 10) % 10);
            if (nk == 0 || nk >= 5) Add(store::ElemNotchVertex, m.x, m.y, base);
          }
        } else if (m.anchor >= 0 && kind != 7) {
          // only extends the run
        } else {
          EndRun(runStart, j, startX0, startY0, startX, startY, x0, y0);
          const float endValue = kind == 5 || kind == 6 ? base + kind : kind == 7 ? base + 6 : base + 1;
          Add(store::ElemNotchVertex, m.x, m.y, endValue);
          if (kind == 7) {
            out.Count = 0;
            runOpen = false;
          } else {
            runStart = j;
            startX0 = x0, startY0 = y0, startX = m.x, startY = m.y;
          }
        }
      } else {
        runOpen = false;
        if (kind == 2) {
          if (mode == 0) Notch(m, base);
          else BlockNotch(m, base);
          pairOpen = false;
        } else if (kind == 3) {
          Add(store::ElemNotchVertex, m.x, m.y, base);
          Add(store::ElemNotchVertex, m.x + 2.5f / (p_.settings.UnitFactor != 0 ? p_.settings.UnitFactor : 1), m.y,
              base + (mode == 0 ? 9 : 8));
          pairOpen = false;
        } else if (mode != 0) {
          pairOpen = false;  // every other kind ends an internal line
        } else if (kind == 4) {
          pairOpen = !pairOpen;
          if (pairOpen) {
            pairX = m.x, pairY = m.y;
          } else {
            pieces::CrossOutlineNearEnds(p_, h_, store::ElemOutlineVertex, pairX, pairY, m.x, m.y);
            if (p_.crossings.Count > 1) {
              const float ax = p_.crossings.X[1], ay = p_.crossings.Y[1], bx = p_.crossings.X[2], by = p_.crossings.Y[2];
              Add(store::ElemNotchVertex, ax, ay, base);
              Add(store::ElemNotchVertex, bx, by, base + 4);
            }
          }
        } else if (kind == 9) {
          p_.command.record.FamilyColour = p_.shell.layout.HatchColour;
          Add(store::ElemPieceTextVertex, m.x, m.y, static_cast<float>(m.textRecord));
          p_.command.record.FamilyColour = p_.shell.layout.TextColour;
        } else {
          pairOpen = false;
        }
        out.Count = 0;
      }
      if (m.anchor == kNoRule) m.anchor = 0;
      m.anchor = static_cast<int16_t>(std::abs(static_cast<int32_t>(m.anchor)));
    }
    out.Count = 0;
  }

  // The points strictly inside a run follow its two ends.
  void EndRun(size_t first, size_t last, float sx0, float sy0, float sx, float sy, float ex0, float ey0) {
    auto& marks = p_.digitizer.DigiMarkList;
    vorlix::Tools& tools = *p_.tools;
    float a = sx0, b = sy0, c = ex0, d = ey0;
    tools.Depend(0, a, b, c, d);
    a = sx, b = sy, c = marks[last].x, d = marks[last].y;
    tools.Depend(1, a, b, c, d);
    for (size_t k = first + 1; k < last; ++k) {
      DigiMark& e = marks[k];
      float x = e.x, y = e.y;
      tools.Depend(2, x, y, e.x, e.y);
      const int16_t kind = static_cast<int16_t>(((e.kind % 10) + 10) % 10);
      // The stroke's own points keep numbers for the picks that name them.
      if (kind == 5 || kind == 6) Add(store::ElemNotchVertex, e.x, e.y, static_cast<float>(kind));
      else AddUnnumbered(store::ElemNotchVertex, e.x, e.y, 1.0f);
    }
  }

  // ---- Exchange blocks (mode 1 and above) ----

  static int16_t Tens(int32_t c) { return static_cast<int16_t>(c / 10 * 10); }
  static int16_t UnitsSigned(int32_t c) { return static_cast<int16_t>(c % 10); }
  void Vertex(int16_t type, float x, float y, float value, bool numbered) {
    if (numbered) Add(type, x, y, value);
    else AddUnnumbered(type, x, y, value);
  }

  void RefitSeam() {
    store::AuxPointBuffer& a = p_.work.Aux;
    const auto& saved = p_.digitizer.GradedLists;
    Refit(a.Count, a.X, a.Y, a.FixedMark, [&](int16_t i, float& x, float& y) {
      const auto k = static_cast<size_t>(i - 1);
      x = k < saved.auxX.size() ? saved.auxX[k] : a.X[i];
      y = k < saved.auxY.size() ? saved.auxY[k] : a.Y[i];
    });
  }

  // The seam line of an exchange block: a seam (type 62) or, from mode 5
  // without the symbol-line flag, a symbol line (type 63, codes 6 higher).
  void BlockSeamLine(const ImportBlockOptions& o) {
    store::AuxPointBuffer& a = p_.work.Aux;
    const auto& layout = p_.shell.layout;
    const bool symbol = o.ImportPieceMode >= 5 && o.SymbolLine == 0;
    const int16_t type = symbol ? store::ElemSymbolVertex : store::ElemSeamVertex;
    const int16_t e = symbol ? 6 : 0;
    p_.command.record.FamilyColour = symbol ? layout.GeometryColour : layout.DimensionColour;
    RefitSeam();
    const int16_t n = a.Count;
    auto kind = [&](int16_t i) -> int32_t { return a.SectionMark[i]; };
    Add(type, a.X[1], a.Y[1], Tens(kind(1)));
    if (o.HiddenPoints != 0) {
      for (int16_t i = 2; i <= n; ++i) {
        const int32_t k = kind(i);
        if (k < 0 && k % 2 != 0) {
          AddUnnumbered(type, a.X[i], a.Y[i], 1);
          continue;
        }
        const int16_t u = UnitsSigned(k);
        Add(type, a.X[i], a.Y[i], u == 0 ? 0.0f : static_cast<float>(Tens(k) + u + e));
      }
      return;
    }
    if (o.ImportPieceMode <= 5 || o.CurveRun != 0) {
      auto& control = p_.curve.CurveControlPoints;
      control.Count = 0;
      geomutil::AppendControlPoint(control, a.X[1], a.Y[1]);
      int16_t k = 1;
      for (int16_t t = 2; t <= n; ++t) {
        if (!geomutil::AppendControlPoint(control, a.X[t], a.Y[t])) {
          control.X[control.Count] = a.X[t];
          control.Y[control.Count] = a.Y[t];
        }
        if (kind(t) % 2 != 0 && t != n) continue;
        if (control.Count <= 2) {
          Add(type, a.X[t], a.Y[t], UnitsSigned(kind(t)) != 0 ? Tens(kind(t)) + 2 + e : Tens(kind(t)));
        } else {
          const int16_t m = geomutil::GenerateCurvePoints(p_);
          const auto& out = p_.outline;
          for (int16_t j = 2; j <= m - 1; ++j) {
            if (out.Pen[j] != 0) {
              if (k < n) ++k;
              Add(type, out.X[j], out.Y[j], static_cast<float>(Tens(kind(k)) + 1 + e));
            } else {
              AddUnnumbered(type, out.X[j], out.Y[j], 1);
            }
          }
          // No curve through them (two points coincide): the run stays a
          // polyline of its control points.
          if (m == 0)
            for (int16_t j = static_cast<int16_t>(k + 1); j < t; ++j) Add(type, a.X[j], a.Y[j], static_cast<float>(Tens(kind(j)) + 1 + e));
          Add(type, a.X[t], a.Y[t], static_cast<float>(Tens(kind(t)) + 2 + e));
        }
        control.Count = 0;
        geomutil::AppendControlPoint(control, a.X[t], a.Y[t]);
        k = t;
      }
      control.Count = 0;
      p_.outline.Count = 0;
      return;
    }
    for (int16_t i = 2; i <= n - 1; ++i) {
      int16_t u = UnitsSigned(kind(i));
      if (o.CornerConversion != 0) {
        if (u == 3) a.SectionMark[i] = static_cast<int16_t>(Tens(kind(i)) + 2);
        u = 2;
      }
      if (u < 0 || u >= 3) AddUnnumbered(type, a.X[i], a.Y[i], 1);
      else if (u == 0) Add(type, a.X[i], a.Y[i], Tens(kind(i)));
      else Add(type, a.X[i], a.Y[i], static_cast<float>(Tens(kind(i)) + u + e));
    }
    Add(type, a.X[n], a.Y[n], static_cast<float>(Tens(kind(n)) + 2 + e));
  }

  // The symbol lines of an exchange block: strokes of type 63.
  void BlockSymbolLines(const ImportBlockOptions& o) {
    store::ChainBuffer& c = p_.work.Chain;
    const auto& saved = p_.digitizer.GradedLists;
    Refit(c.Count, c.X, c.Y, c.Fixed, [&](int16_t i, float& x, float& y) {
      const auto k = static_cast<size_t>(i - 1);
      x = k < saved.chainX.size() ? saved.chainX[k] : c.X[i];
      y = k < saved.chainY.size() ? saved.chainY[k] : c.Y[i];
    });
    const auto& layout = p_.shell.layout;
    const int16_t mode = o.ImportPieceMode;
    const bool late = mode >= 6;
    const bool asRead = late || o.HiddenPoints != 0;
    std::vector<float> sx, sy;
    std::vector<int16_t> pen;
    auto endStroke = [&](int16_t type) {
      const size_t n = sx.size();
      if (n == 2) {
        Add(type, sx[1], sy[1], 6);
      } else if (n > 2) {
        int16_t m = 0;
        if (!asRead) {
          auto& control = p_.curve.CurveControlPoints;
          control.Count = 0;
          for (size_t j = 0; j < n; ++j)
            if (!geomutil::AppendControlPoint(control, sx[j], sy[j])) control.X[control.Count] = sx[j], control.Y[control.Count] = sy[j];
          m = geomutil::GenerateCurvePoints(p_);
          const auto& out = p_.outline;
          for (int16_t j = 2; j <= m - 1; ++j) Vertex(type, out.X[j], out.Y[j], out.Pen[j] != 0 ? 5.0f : 1.0f, out.Pen[j] != 0);
          control.Count = 0;
          p_.outline.Count = 0;
        }
        if (m == 0) {
          for (size_t j = 1; j + 1 < n; ++j) Vertex(type, sx[j], sy[j], pen[j] != 0 ? 5.0f : 1.0f, pen[j] != 0);
        }
        Add(type, sx[n - 1], sy[n - 1], 6);
      }
    };
    for (int16_t i = 1; i <= c.Count; ++i) {
      const int16_t kind = c.SectionEnd[i];
      if (mode >= 3) {
        const size_t k = static_cast<size_t>(i - 1);
        const int16_t style = k < o.SymbolStyles.size() ? o.SymbolStyles[k] : int16_t{0};
        p_.shell.layout.LineType = style != 0 ? style : saved_;
        p_.command.record.FamilyColour = kind < 3 ? layout.HatchColour : layout.GeometryColour;
      } else {
        p_.shell.layout.LineType = saved_;
        p_.command.record.FamilyColour = layout.HatchColour;
      }
      const bool goesOn = i > 1 && kind != 0 && (kind != 3 || late) && !sx.empty();
      if (goesOn) {
        sx.push_back(c.X[i]), sy.push_back(c.Y[i]);
        pen.push_back(kind == -1 || kind == 3 ? int16_t{0} : kind);
        if (sx.size() > geomutil::kMaxCurveControlPoints) {
          sx.erase(sx.end() - 2), sy.erase(sy.end() - 2), pen.erase(pen.end() - 2);
        }
      } else {
        sx.assign(1, c.X[i]), sy.assign(1, c.Y[i]), pen.assign(1, kind);
        Add(store::ElemSymbolVertex, c.X[i], c.Y[i], 0);
      }
      if (kind == 2 || kind == 4 || i == c.Count) {
        endStroke(store::ElemSymbolVertex);
        sx.assign(1, c.X[i]), sy.assign(1, c.Y[i]), pen.assign(1, kind);
      }
    }
    p_.shell.layout.LineType = saved_;
  }

  static float Attachment(const DigiMark& m) { return Base(m); }

  // The point a notch of modes 5 to 9 names by its references.
  void Referenced(const DigiMark& m, float& x, float& y) {
    if (m.anchor == 0 || m.anchor == kNoRule) return;
    const int16_t r = static_cast<int16_t>(std::abs(static_cast<int32_t>(m.anchor)));
    const store::AuxPointBuffer& a = p_.work.Aux;
    const store::TempPointList& t = p_.drawing.TempPoints;
    if (m.label != 2 && a.Count > 0) {
      if (r <= a.Count) x = a.X[r], y = a.Y[r];
    } else if (r <= t.Count) {
      x = t.X[r], y = t.Y[r];
    }
  }

  float Length(const DigiMark& m) const {
    if (m.notchLength != 0) return m.notchLength;
    return p_.seams.NotchLength;
  }
  float Millimetre() const { return 1 / (p_.settings.UnitFactor != 0 ? p_.settings.UnitFactor : 1); }

  // A notch by length and angle at (x, y); angle 0 takes the outline's
  // direction there (nothing without one). A notch item with a width is a
  // V about (x, y), as the exchange import makes it: a V notch read back
  // from a DXF keeps its kind.
  void AngledNotch(const DigiMark& m, float x, float y, float base, float tipAdd, bool notchItem = false) {
    const float length = Length(m);
    // A TIIP notch always points along its angle, 0 too.
    if (m.notchAngle != 0 || p_.digitizer.BlockOptions.Tiip != 0) {
      const double a = m.notchAngle * kRadian;
      const float tx = x + length * static_cast<float>(std::cos(a)), ty = y + length * static_cast<float>(std::sin(a));
      if (notchItem && m.notchWidth != 0 && std::isfinite(m.notchWidth)) {
        const float w = m.notchWidth / 2;
        const double right = a - std::numbers::pi / 2, left = a + std::numbers::pi / 2;
        Add(store::ElemNotchVertex, x + w * static_cast<float>(std::cos(right)), y + w * static_cast<float>(std::sin(right)), base);
        Add(store::ElemNotchVertex, tx, ty, base + tipAdd);
        Add(store::ElemNotchVertex, x + w * static_cast<float>(std::cos(left)), y + w * static_cast<float>(std::sin(left)),
            base + tipAdd);
        return;
      }
      Add(store::ElemNotchVertex, x, y, base);
      Add(store::ElemNotchVertex, tx, ty, base + tipAdd);
      return;
    }
    DigiMark at = m;
    at.x = x, at.y = y;
    float radians = 0;
    if (!NotchDirection(at, radians)) return;
    const float bx = p_.pick.PickFoundX, by = p_.pick.PickFoundY;
    Add(store::ElemNotchVertex, bx, by, base);
    Add(store::ElemNotchVertex, bx + length * static_cast<float>(std::cos(radians)),
        by + length * static_cast<float>(std::sin(radians)), base + tipAdd);
  }

  // The marks of modes 5 to 9: notches and hole marks only.
  void BlockMarks(const ImportBlockOptions& o) {
    p_.command.record.FamilyColour = p_.shell.layout.TextColour;
    for (DigiMark& m : p_.digitizer.DigiMarkList) {
      p_.shell.layout.LineType = m.lineStyle != 0 ? m.lineStyle : saved_;
      const float v = Attachment(m);
      if (m.kind == 2) {
        float x = m.x, y = m.y;
        Referenced(m, x, y);
        AngledNotch(m, x, y, v, 1, true);
      } else if (m.kind == 3) {
        Add(store::ElemNotchVertex, m.x, m.y, 0);
        Add(store::ElemNotchVertex, m.x + 2.5f * Millimetre(), m.y, 8);
      } else if (o.ImportPieceMode >= 6) {
        AngledNotch(m, m.x, m.y, 0, 1);
      }
    }
    p_.shell.layout.LineType = saved_;
  }

  Program& p_;
  store::ElementStore& s_;
  int16_t h_;
  int16_t saved_ = 0;
};

}  // namespace

void AddUnnumberedVertex(Program& p, int16_t type, float x, float y, float value) {
  auto& c = p.command;
  const int16_t macro = c.MacroLayer;
  c.MacroLayer = 0;
  int16_t e = 0;
  {
    // Live and in a replay alike: the numbering is off, whatever layer.
    const store::NumberingSuspended unnumbered(p);
    float v = value;
    e = store::AddObjectVertexCarryingNumber(p, type, x, y, v, 0);
  }
  c.MacroLayer = macro;
  // Stamped by the command as its numbered neighbours are.
  if (e != 0) store::StampCommandNumber(p, e);
}

void BuildDigitizedPieceFeatures(Program& p) {
  if (p.store.CurrentObject == 0) return;
  Builder(p).Run();
}

int16_t ConversionForm(const Program& p) {
  const auto& r = p.command.record;
  if (r.CommandPrefix != "Pcs") return 0;
  if (r.CommandVerb == "PcsAltPdg1" || r.CommandVerb == "AllAltPdg1") return 1;
  if (r.CommandVerb == "PcsAltPdg2" || r.CommandVerb == "AllAltPdg2") return 2;
  return 0;
}

bool StoreDigitizedPiece(Program& p) {
  store::TempPointList& t = p.drawing.TempPoints;
  DigitizerState& d = p.digitizer;
  if (t.Count < 3) return false;
  auto& c = p.command;
  const int16_t layer = p.layers.CurrentLayer;
  const int16_t form = ConversionForm(p);
  if (!Replaying(p)) {
    const bool journal = c.MacroLayer > 6;
    std::vector<std::string> lines;
    if (journal) {
      if (p.seams.NotchValueName.empty())
        lines.push_back(store::JournalLine().Int(-41).Int(p.seams.NotchType).Single(p.seams.NotchLength).text());
      else
        lines.push_back(store::JournalLine().Int(-42).Int(p.seams.NotchType).Str(p.seams.NotchValueName).text());
      lines.push_back(store::JournalLine().Int(-22).Int(p.work.CurveModeFlag).Int(p.settings.CurveSectionCount).text());
    }
    auto& count = p.layers.LayerCommandCount[layer];
    ++count;
    const int16_t piece = static_cast<int16_t>(p.layers.LayerObjectCounter[layer] + 1);
    int16_t points = t.Count;
    auto& q = p.viewScale.PreparedScaleCorrection;
    if (form != 0) {
      // A converted piece: its block replays from the picked piece's step,
      // and a piece that was digitized before keeps its correction.
      const auto& in = c.input;
      const int16_t source = in.StepPickObject[0];
      if (journal) {
        lines.push_back(store::JournalLine().Int(0).Str(c.record.CommandName).Int(1).Int(0).Int(count).text());
        const int16_t element = in.StepPickElement[0] != 0 ? p.store.ElemNumber[in.StepPickElement[0]] : int16_t{0};
        lines.push_back(store::JournalLine().Int(6).Int(source != 0 ? p.store.ElemNumber[source] : 0).Int(element).text());
      }
      if (const PieceCorrection* e = d.PieceCorrections.Find(source != 0 ? p.store.ElemNumber[source] : 0))
        if (e->Factor != 0 && (e->Cos != 0 || e->Sin != 0)) q = {e->Factor, q.Angle, e->Cos, e->Sin, e->OriginX, e->OriginY};
      for (int16_t i = 1; i <= t.Count; ++i) p.work.TempMoves.OldX[i] = t.X[i], p.work.TempMoves.OldY[i] = t.Y[i];
      // The seam and symbol points are their own base, so that the re-fit
      // keeps them; both forms journal them, so that a replay rebuilds the
      // seams and symbols the conversion shows.
      points = static_cast<int16_t>(t.Count + p.work.Aux.Count + p.work.Chain.Count);
      {
        auto& g = d.GradedLists;
        g.auxX.clear(), g.auxY.clear(), g.chainX.clear(), g.chainY.clear();
        for (int16_t i = 1; i <= p.work.Aux.Count; ++i) g.auxX.push_back(p.work.Aux.X[i]), g.auxY.push_back(p.work.Aux.Y[i]);
        for (int16_t i = 1; i <= p.work.Chain.Count; ++i)
          g.chainX.push_back(p.work.Chain.X[i]), g.chainY.push_back(p.work.Chain.Y[i]);
      }
    } else {
      if (journal) lines.push_back(store::JournalLine().Int(0).Str(c.record.CommandName).Int(0).Int(0).Int(count).text());
      p.work.Aux.Count = 0;
      p.work.Chain.Count = 0;
    }
    if (journal) {
      lines.push_back(store::JournalLine()
                          .Str("BF")
                          .Int(points)
                          .Int(static_cast<int32_t>(d.DigiMarkList.size()))
                          .Int(static_cast<int32_t>(d.DigiGradePointList.size()))
                          .Int(piece)
                          .text());
      lines.push_back(store::JournalLine().Single(q.Factor).Single(q.Cos).Single(q.Sin).Single(q.OriginX).Single(q.OriginY).text());
    }
    c.record.FamilyColour = p.shell.layout.GeometryColour;
    for (DigiGradePoint& g : d.DigiGradePointList) {
      g.label = static_cast<int16_t>(p.layers.LayerPointCounter[layer] + 1);
      store::AddPoint(p, store::ElemPoint, g.x, g.y, static_cast<float>(g.label) * 512 + piece, 1);
      if (journal) lines.push_back(Line(g.x, g.y, g.label, 0, 0));
    }
    c.record.FamilyColour = p.shell.layout.PatternColour;
    const auto seamAndSymbolRecords = [&] {
      const auto& a = p.work.Aux;
      for (int16_t i = 1; i <= a.Count; ++i) lines.push_back(Line(a.X[i], a.Y[i], a.SectionMark[i], 1, 0));
      const auto& ch = p.work.Chain;
      for (int16_t i = 1; i <= ch.Count; ++i) lines.push_back(Line(ch.X[i], ch.Y[i], ch.SectionEnd[i], 5, 0));
    };
    if (journal && form == 2) {
      lines.push_back(Line(t.X[1], t.Y[1], 0, 2, 0));
      for (int16_t i = 2; i <= t.Count; ++i) lines.push_back(Line(t.X[i], t.Y[i], t.PenCode[i], 2, 0));
      seamAndSymbolRecords();
    } else if (journal) {
      // Form 1 puts its seam and symbol records first: the reader re-bases
      // the codes of a plain outline that ends the block.
      if (form == 1) seamAndSymbolRecords();
      lines.push_back(Line(t.X[1], t.Y[1], 1, 0, 0));
      for (int16_t i = 2; i <= t.Count; ++i) lines.push_back(Line(t.X[i], t.Y[i], t.PenCode[i] - 1, 0, 0));
    }
    AnchorMarks(p);
    MarkRecords(p, lines);
    if (journal) {
      lines.push_back(store::JournalLine().Str("CE").Int(0).Int(0).Int(0).Int(0).text());
      AppendToJournal(p, lines);
    }
  }
  // The outline closes on its first point.
  const int16_t n = ++t.Count;
  t.X[n] = t.X[1], t.Y[n] = t.Y[1];
  p.work.TempMoves.OldX[n] = p.work.TempMoves.OldX[1], p.work.TempMoves.OldY[n] = p.work.TempMoves.OldY[1];
  t.Fixed[n] = t.Fixed[1];
  t.PenCode[n] = 2;
  t.VertexNumber[n] = n;
  return FinishDigitizedPiece(p);
}

bool FinishDigitizedPiece(Program& p) {
  if (!BuildDigitizedPiece(p)) return false;
  CompleteDigitizedPiece(p);
  return true;
}

bool BuildDigitizedPiece(Program& p, bool outlineWritten) {
  if (!outlineWritten) store::RebuildCurveObject(p, p.digitizer.GradeRatioMode, store::KindDigitizedPiece);
  if (p.store.CurrentObject == 0) return false;  // the store is full: message 16 was shown
  BuildDigitizedPieceFeatures(p);
  return true;
}

void CompleteDigitizedPiece(Program& p) {
  DigitizerState& d = p.digitizer;
  d.DigiMarkList.clear();
  d.DigiGradePointList.clear();
  store::ClearWorkBuffers(p, p.work.Chain.Count, p.outline.Count, p.work.Aux.Count);
  store::LoadCurveToTempPoints(p, p.store.CurrentObject);
  RegisterDigitizedPiece(p);
}

void RegisterDigitizedPiece(Program& p) {
  const int16_t h = p.store.CurrentObject;
  if (h == 0) return;
  DigitizerState& d = p.digitizer;
  // A converted piece is drawn by its conversion.
  if (ConversionForm(p) == 0) {
    store::ClearDrawingArea(p);
    store::LoadCurveToTempPoints(p, h);
    store::DrawObject(p, h, 5);
    store::DrawTempPoints(p, 1);
    store::CollectDigiPieceOutline(p, h);
  }
  if (PieceCorrection* e = d.PieceCorrections.Find(p.store.ElemNumber[h])) {
    const auto& q = p.viewScale.PreparedScaleCorrection;
    *e = {q.Factor, q.Cos, q.Sin, q.OriginX, q.OriginY};
  }
  if (p.sizeTable.CurrentSize != p.sizeTable.BaseSize) return;
  const int16_t frameBefore = d.ArrDigiSlots.CurrentFrame;
  AssignArrDigiSlot(p);
  if (d.CurrentArrDigiSlot == 0) {
    d.ArrDigiSlots.CurrentFrame = frameBefore;
    return;
  }
  ShowNewArrDigiSlot(p, h, frameBefore);
}

void AssignArrDigiSlot(Program& p) {
  DigitizerState& d = p.digitizer;
  const int16_t h = p.store.CurrentObject;
  const store::ElementStore& s = p.store;
  const float x = (s.ElemX[h] + s.ElemY[h]) / 2;
  const int16_t service = s.ElemNext[h];
  const float y = (s.ElemX[service] + s.ElemY[service]) / 2;
  int16_t frame = 2;
  if (x < 0 && y > 0) frame = 1;
  else if (x < 0 && y < 0) frame = 3;
  else if (x > 0 && y < 0) frame = 4;
  d.ArrDigiSlots.CurrentFrame = frame;
  d.CurrentArrDigiSlot = 0;
  auto& row = d.ArrDigiSlots.SlotPiece[static_cast<size_t>(frame)];
  for (int16_t slot = 1; slot <= kArrDigiSlots; ++slot) {
    if (row[static_cast<size_t>(slot)] != 0) continue;
    row[static_cast<size_t>(slot)] = s.ElemNumber[h];
    d.CurrentArrDigiSlot = slot;
    return;
  }
}

void FindArrDigiSlot(Program& p, int16_t number) {
  DigitizerState& d = p.digitizer;
  const int32_t wanted = number + (p.files.merge.MergeState == 1 ? p.files.merge.MergeObjectOffset : 0);
  for (int16_t frame = 1; frame <= kTabletFrames; ++frame)
    for (int16_t slot = 1; slot <= kArrDigiSlots; ++slot)
      if (d.ArrDigiSlots.SlotPiece[static_cast<size_t>(frame)][static_cast<size_t>(slot)] == wanted) {
        d.CurrentArrDigiSlot = slot;
        d.ArrDigiSlots.CurrentFrame = frame;
        return;
      }
  d.CurrentArrDigiSlot = 0;
  d.ArrDigiSlots.CurrentFrame = 2;
}

}  // namespace tamsu::digitizer
