// cad/digitizer: one tablet record of a digitizing run: the point goes, by
// the key of the cursor button, to the control points, the marks, the curve
// being entered or the grade points; D takes the latest point back, C
// discards the run and F finishes the piece.
#include <algorithm>
#include <cmath>
#include <string>

#include "cad/command/command.h"
#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/geomutil/spline.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/output_device.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_number.h"

namespace tamsu::digitizer {

namespace {

constexpr int16_t kGroup = 1;
constexpr int16_t kYellow = 3, kRed = 2, kGreen = 4, kBlue = 6, kMagenta = 7, kErase = 0;

int32_t Pen(const Program& p, int16_t i) { return geomutil::PenColour(i, p.shell.layout.BackgroundColour); }

void Marker(Program& p, int16_t style, float x, float y, int16_t colour) {
  store::DrawPointMarker(p, style, x, y, Pen(p, colour));
}

void HideLastPoint(Program& p) { geomutil::ToggleLastPointMarker(p, 0, 0, -1); }

class Record {
 public:
  explicit Record(Program& p) : p_(p), d_(p.digitizer), t_(p.drawing.TempPoints) {}

  void Run() {
    auto& in = p_.command.input;
    x_ = in.StepX[0];
    y_ = in.StepY[0];
    geomutil::ApplyScaleCorrection(p_, x_, y_);
    const std::string key = in.StepText[0];
    const bool curveKey = key.size() == 1 && key[0] >= '5' && key[0] <= '8';
    // D takes back only the latest curve point and leaves the curve open.
    if (!curveKey && key != "D" && !d_.PendingCurveList.empty()) AbandonCurve();
    const char k = key.size() == 1 ? key[0] : '\0';
    if (k >= '0' && k <= '9') words::LoadDigitizeFormWords(p_, kGroup, static_cast<int16_t>(20 + (k - '0')));
    else if (k == 'D') words::LoadDigitizeFormWords(p_, kGroup, 30);
    else if (k == 'C') words::LoadDigitizeFormWords(p_, kGroup, 31);
    switch (k) {
      case '0':
      case '1': ControlPoint(k); break;
      case '2':
      case '3':
      case '4': Mark(k); break;
      case '5':
      case '6':
      case '7':
      case '8': CurvePoint(k); break;
      case '9': GradePoint(); break;
      case 'D': TakeBack(); break;
      case 'C': ResetDigitizing(p_); break;
      case 'F': Finish(); return;
      default: ClearLaterPrompts(); break;
    }
    command::ShowStepPrompts(p_);
  }

 private:
  void ClearLaterPrompts() {
    auto& r = p_.command.record;
    for (size_t i = 1; i < 4; ++i) r.StepPrompts[i].clear(), r.ExtraPrompts[i].clear();
  }

  // A point of the same list at exactly this place: message 41.
  template <class List, class X, class Y>
  bool Duplicate(const List& list, X xOf, Y yOf) {
    for (const auto& e : list)
      if (xOf(e) == x_ && yOf(e) == y_) {
        words::ShowMessage(p_, kMsgDuplicatePoint);
        return true;
      }
    return false;
  }
  bool DuplicateControlPoint() {
    for (int16_t i = 1; i <= t_.Count; ++i)
      if (t_.X[i] == x_ && t_.Y[i] == y_) {
        words::ShowMessage(p_, kMsgDuplicatePoint);
        return true;
      }
    return false;
  }
  // A point a full list cannot take is refused aloud; nothing changes.
  void Full() { words::ShowMessage(p_, kMsgListFull); }

  void ControlPoint(char k) {
    if (t_.Count >= kControlPointLimit) return Full();
    HideLastPoint(p_);
    if (DuplicateControlPoint()) return;
    const int16_t i = ++t_.Count;
    t_.X[i] = x_, t_.Y[i] = y_;
    p_.work.TempMoves.OldX[i] = x_, p_.work.TempMoves.OldY[i] = y_;
    t_.VertexNumber[i] = i;
    t_.VertexElement[i] = 0;
    t_.PenCode[i] = i == 1 ? int16_t{0} : int16_t{1};
    t_.Fixed[i] = i == 1 ? 1 : 0;
    if (k == '1') t_.PenCode[i] = 2;
    Marker(p_, store::kMarkCross, x_, y_, kYellow);
    if (i == 1) {
      Marker(p_, store::kMarkCross, x_, y_, kRed);
      Marker(p_, store::kMarkSquare, x_, y_, kRed);
      Marker(p_, store::kMarkCircle, x_, y_, kRed);
    }
    if (k == '1') Marker(p_, store::kMarkSquare, x_, y_, kGreen);
    Stored(k);
  }

  void Mark(char k) {
    auto& marks = d_.DigiMarkList;
    if (marks.size() >= kDigitizedMarkLimit - 1) return Full();
    HideLastPoint(p_);
    if (Duplicate(marks, [](const DigiMark& m) { return m.x; }, [](const DigiMark& m) { return m.y; })) return;
    DigiMark m;
    m.x = x_, m.y = y_, m.kind = static_cast<int16_t>(k - '0');
    marks.push_back(m);
    Marker(p_, store::kMarkCross, x_, y_, kGreen);
    Stored(k);
  }

  void GradePoint() {
    auto& g = d_.DigiGradePointList;
    if (g.size() >= kTabletGradePoints) return Full();
    HideLastPoint(p_);
    if (Duplicate(g, [](const DigiGradePoint& e) { return e.x; }, [](const DigiGradePoint& e) { return e.y; })) return;
    g.push_back({x_, y_, 0});
    Marker(p_, store::kMarkPlus, x_, y_, kMagenta);
    Stored('9');
  }

  void CurvePoint(char k) {
    auto& pending = d_.PendingCurveList;
    if (pending.size() >= kPendingCurvePoints) return Full();
    HideLastPoint(p_);
    if (k != '8' && Duplicate(pending, [](const PendingCurvePoint& e) { return e.x; },
                              [](const PendingCurvePoint& e) { return e.y; }))
      return;
    pending.push_back({x_, y_, static_cast<int16_t>(k == '6' || pending.empty() ? 1 : 0)});
    Marker(p_, store::kMarkSmallCircle, x_, y_, kBlue);
    if (k == '7' || k == '8') {
      pending.back().end = 1;
      if (k == '7' && pending.size() < 2) {
        Marker(p_, store::kMarkSmallCircle, x_, y_, kErase);
        pending.clear();
      } else if (k == '8' && pending.size() < 4) {
        for (const auto& e : pending) Marker(p_, store::kMarkSmallCircle, e.x, e.y, kErase);
        pending.clear();
      } else if (k == '8') {
        pending.back().x = pending.front().x;
        pending.back().y = pending.front().y;
      }
      GenerateCurve();
    }
    Stored(k);
  }

  // The pending curve into the DigiMarkList, stretch by stretch.
  void GenerateCurve() {
    auto& pending = d_.PendingCurveList;
    auto& marks = d_.DigiMarkList;
    auto& control = p_.curve.CurveControlPoints;
    auto& out = p_.outline;
    bool full = false;
    if (!pending.empty()) {
      control.Count = 0;
      geomutil::AppendControlPoint(control, pending[0].x, pending[0].y);
      int16_t s = 1;
      for (size_t j = 1; j < pending.size(); ++j) {
        if (!geomutil::AppendControlPoint(control, pending[j].x, pending[j].y)) {
          words::ShowMessage(p_, kMsgStretchFull);
          control.X[control.Count] = pending[j].x;
          control.Y[control.Count] = pending[j].y;
        }
        if (pending[j].end != 1) continue;
        if (control.Count > 2) {
          geomutil::GenerateCurvePoints(p_);
        }
        if (control.Count <= 2 || out.Count == 0) {
          // A straight stretch, also where the curve cannot be generated.
          out.Count = 0;
          for (int16_t c = 1; c <= control.Count; ++c) {
            ++out.Count;
            out.X[out.Count] = control.X[c];
            out.Y[out.Count] = control.Y[c];
            out.Pen[out.Count] = c;
          }
        }
        for (int16_t i = s; i <= out.Count; ++i) {
          // A full list takes no more of the curve; no mark is overwritten.
          if (marks.size() >= kDigitizedMarkLimit) {
            full = true;
            break;
          }
          DigiMark m;
          m.x = out.X[i], m.y = out.Y[i], m.kind = out.Pen[i] != 0 ? int16_t{5} : int16_t{0};
          marks.push_back(m);
        }
        if (!marks.empty() && !full) marks.back().kind = 6;
        s = 2;
        const float lx = control.X[control.Count], ly = control.Y[control.Count];
        control.Count = 0;
        geomutil::AppendControlPoint(control, lx, ly);
      }
    }
    if (!marks.empty()) marks.back().kind = 7;
    pending.clear();
    out.Count = 0;
    control.Count = 0;
    if (full) Full();
  }

  // Any other key while a curve is open: its points are taken back.
  void AbandonCurve() {
    auto& pending = d_.PendingCurveList;
    while (!pending.empty()) {
      Marker(p_, store::kMarkSmallCircle, pending.front().x, pending.front().y, kErase);
      pending.erase(pending.begin());
      PopKey();
    }
    p_.outline.Count = 0;
  }

  std::string PopKey() {
    auto& h = d_.DigitizerKeyHistory;
    const std::string key = h[0];
    std::rotate(h.begin(), h.begin() + 1, h.end());
    h.back().clear();
    return key;
  }

  void TakeBack() {
    const std::string key = PopKey();
    if (key.empty()) return;
    HideLastPoint(p_);
    const char k = key[0];
    if ((k == '0' || k == '1') && t_.Count > 0) {
      const int16_t i = t_.Count;
      if (i == 1) Marker(p_, store::kMarkCircle, t_.X[i], t_.Y[i], kErase);
      if (t_.PenCode[i] == 2) Marker(p_, store::kMarkSquare, t_.X[i], t_.Y[i], kErase);
      Marker(p_, store::kMarkCross, t_.X[i], t_.Y[i], kErase);
      --t_.Count;
    } else if (k >= '2' && k <= '4' && !d_.DigiMarkList.empty()) {
      Marker(p_, store::kMarkCross, d_.DigiMarkList.back().x, d_.DigiMarkList.back().y, kErase);
      d_.DigiMarkList.pop_back();
    } else if (k >= '5' && k <= '8' && !d_.PendingCurveList.empty()) {
      Marker(p_, store::kMarkSmallCircle, d_.PendingCurveList.back().x, d_.PendingCurveList.back().y, kErase);
      d_.PendingCurveList.pop_back();
    } else if (k == '9' && !d_.DigiGradePointList.empty()) {
      Marker(p_, store::kMarkPlus, d_.DigiGradePointList.back().x, d_.DigiGradePointList.back().y, kErase);
      d_.DigiGradePointList.pop_back();
    }
    geomutil::ToggleLastPointMarker(p_, x_, y_, 0);
  }

  // The common tail of a stored point.
  void Stored(char k) {
    auto& h = d_.DigitizerKeyHistory;
    std::rotate(h.rbegin(), h.rbegin() + 1, h.rend());
    h[0] = std::string(1, k);
    auto& r = p_.command.record;
    r.StepPrompts[2] = "( X=" + vb::CStr(x_) + " )";
    r.StepPrompts[3] = "( Y=" + vb::CStr(y_) + " )";
    geomutil::ToggleLastPointMarker(p_, x_, y_, 1);
    geomutil::ToggleLastPointMarker(p_, x_, y_, 0);
  }

  void AutoArrange() {
    float minX = t_.X[1], maxX = t_.X[1], minY = t_.Y[1], maxY = t_.Y[1];
    for (int16_t i = 2; i <= t_.Count; ++i) {
      minX = std::min(minX, t_.X[i]), maxX = std::max(maxX, t_.X[i]);
      minY = std::min(minY, t_.Y[i]), maxY = std::max(maxY, t_.Y[i]);
    }
    const float w = maxX - minX, h = maxY - minY;
    if (d_.AutoArrangeX > 0 && d_.AutoArrangeX + w > p_.viewScale.FullXMax) {
      d_.AutoArrangeX = 0;
      d_.AutoArrangeY += d_.AutoArrangeRowHeight;
      d_.AutoArrangeRowHeight = 0;
    }
    const float dx = d_.AutoArrangeX - minX, dy = d_.AutoArrangeY - minY;
    for (int16_t i = 1; i <= t_.Count; ++i) {
      t_.X[i] += dx, t_.Y[i] += dy;
      p_.work.TempMoves.OldX[i] += dx, p_.work.TempMoves.OldY[i] += dy;
    }
    for (auto& g : d_.DigiGradePointList) g.x += dx, g.y += dy;
    for (auto& m : d_.DigiMarkList) m.x += dx, m.y += dy;
    d_.AutoArrangeX += w + (p_.settings.UnitFactor == 10 ? 2.5f : 1.0f);
    d_.AutoArrangeRowHeight = std::max(d_.AutoArrangeRowHeight, h);
  }

  // Kind-4 marks survive only in consecutive pairs.
  void PairLineEnds() {
    auto& marks = d_.DigiMarkList;
    bool on = false;
    for (size_t i = 0; i < marks.size(); ++i) {
      if (marks[i].kind == 4) {
        on = !on;
      } else if (on) {
        on = false;
        marks[i - 1].kind = -999;
      }
    }
    if (on && !marks.empty()) marks.back().kind = -999;
    std::erase_if(marks, [](const DigiMark& m) { return m.kind == -999; });
  }

  void Finish() {
    if (t_.Count < 3) {
      words::ShowMessage(p_, kMsgTooFewPoints);
    } else {
      if (d_.AutoArrange != 0) AutoArrange();
      PairLineEnds();
      StoreDigitizedPiece(p_);
    }
    ClearLaterPrompts();
    command::ClearCommand(p_);
    auto& r = p_.command.record;
    r.StepCount = -1;
    words::LoadDigitizeFormWords(p_, kGroup, 32);
    command::ShowPromptDisplay(p_);
  }

  Program& p_;
  DigitizerState& d_;
  store::TempPointList& t_;
  float x_ = 0, y_ = 0;
};

}  // namespace

void HandleDigitizerRecord(Program& p) {
  auto& r = p.command.record;
  if (r.RecordFromStep == 0) {
    ResetDigitizing(p);
    p.viewScale.TabletDefaultOriginX = p.digitizer.TabletFrameCentreX;
    p.viewScale.TabletDefaultOriginY = p.digitizer.TabletFrameCentreY;
    geomutil::PrepareScaleCorrection(p);
  }
  Record(p).Run();
}

}  // namespace tamsu::digitizer
