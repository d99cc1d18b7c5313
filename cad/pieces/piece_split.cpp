// cad/pieces: SplitPieceAlongCurve (piece_split.h).
#include "cad/pieces/piece_split.h"

#include <array>
#include <cmath>
#include <string>

#include "cad/geomutil/text_store.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/traces.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

using store::ElementStore;

constexpr float kSetApartMillimetres = 20;

bool Zero(float v) { return std::fabs(v) < 0.001f; }  // FixThousandths gives 0

// The cut line as the caller left it, put back on return: the seam build
// reuses the AuxPointBuffer, and the second call of a cut must insert the
// same points with their own numbers and pen codes.
struct CutLineCopy {
  int16_t count = 0;
  std::array<float, kCutLineCapacity + 1> x{}, y{};
  std::array<int16_t, kCutLineCapacity + 1> number{}, pen{};
};

class Splitter {
 public:
  Splitter(Program& p, int16_t mode, int16_t source) : p_(p), s_(p.store), mode_(mode), source_(source) {}

  SplitResult Run() {
    store::AuxPointBuffer& a = p_.work.Aux;
    if (a.Count > kCutLineCapacity) return SplitResult::CutLineTooLong;
    TakeCopies();
    if (mode_ == 2 && p_.pieces.SetApartOption != 0) SetApartShift();
    if (!StartPiece()) {
      PutBack();
      return SplitResult::NoPiece;
    }
    piece_ = s_.CurrentObject;
    type_ = store::ElemOutlineVertex;
    if (mode_ == 1) {
      WrapAround(store::ServiceElement(s_, source_, 4), store::SectionEnd(s_, source_, 1));
    } else {
      InBetween();
    }
    outlineDirection_ = p_.pieces.DirectionFlag;
    if (p_.pieces.KeepSeamOn != 0) BuildSeam();
    Numbering(true);
    bool carried = true;
    if (p_.pieces.KeepNotchUnits != 0 && (mode_ == 1 || p_.files.GraphFileVersion != 4))
      carried = CarryPieceMarks(p_, mode_, source_, dx_, dy_);
    p_.command.record.FamilyColour = p_.shell.layout.PatternColour;
    PutBack();
    p_.pieces.DirectionFlag = outlineDirection_;
    FirstVerticesPenUp();
    if (p_.traces.GradeTraceMode > 1) store::TraceObjectVertices(p_, piece_);
    return carried ? SplitResult::Built : SplitResult::MarksTooMany;
  }

 private:
  // ---- Numbering and copying ----------------------------------------------------

  // Vertices are numbered from the piece's counters while on; off, they
  // carry the number passed (0 unnumbered).
  void Numbering(bool on) {
    if (on) {
      s_.NumberingLayer = p_.command.MacroLayer;
      p_.command.ReplayState[1] = p_.command.ReplayState[0];
    } else {
      s_.NumberingLayer = 0;
      p_.command.ReplayState[1] = 0;
    }
  }

  int16_t Add(int16_t type, float x, float y, float value, int16_t number) {
    return store::AddObjectVertexCarryingNumber(p_, type, x + dx_, y + dy_, value, number);
  }

  // v into the new piece with its number, colour and line style.
  void Copy(int16_t v) {
    p_.command.record.FamilyColour = s_.ElemAttr[v] / 10;
    p_.shell.layout.LineType = static_cast<int16_t>(s_.ElemAttr[v] % 10);
    Add(s_.ElemType[v], s_.ElemX[v], s_.ElemY[v], s_.ElemValue[v], s_.ElemNumber[v]);
  }

  bool Coincides(int k, int16_t v) const {
    return Zero(p_.crossings.X[k] - s_.ElemX[v]) && Zero(p_.crossings.Y[k] - s_.ElemY[v]);
  }

  int16_t AddCrossing(int k, int16_t number = 0) {
    return Add(type_, p_.crossings.X[k], p_.crossings.Y[k], 2, number);
  }

  void EdgeColour() {
    p_.command.record.FamilyColour =
        type_ == store::ElemOutlineVertex ? p_.shell.layout.PatternColour : p_.shell.layout.DimensionColour;
    p_.shell.layout.LineType = lineType_;
  }

  // ---- Entry and return ------------------------------------------------------------

  void TakeCopies() {
    const store::AuxPointBuffer& a = p_.work.Aux;
    for (int k = 1; k <= 2; ++k) crossX_[k] = p_.crossings.X[k], crossY_[k] = p_.crossings.Y[k];
    crossVertex_[0] = p_.pieces.CrossingVertex[0];
    crossVertex_[1] = p_.pieces.CrossingVertex[1];
    lineType_ = p_.shell.layout.LineType;
    cut_.count = a.Count;
    for (int16_t i = 1; i <= a.Count; ++i) {
      cut_.x[i] = a.X[i], cut_.y[i] = a.Y[i];
      cut_.number[i] = a.PointMark[i], cut_.pen[i] = a.SectionMark[i];
    }
  }

  void PutBack() {
    store::AuxPointBuffer& a = p_.work.Aux;
    for (int k = 1; k <= 2; ++k) p_.crossings.X[k] = crossX_[k], p_.crossings.Y[k] = crossY_[k];
    p_.pieces.CrossingVertex[0] = crossVertex_[0];
    p_.pieces.CrossingVertex[1] = crossVertex_[1];
    p_.shell.layout.LineType = lineType_;
    a.Count = cut_.count;
    for (int16_t i = 1; i <= cut_.count; ++i) {
      a.X[i] = cut_.x[i], a.Y[i] = cut_.y[i];
      a.PointMark[i] = cut_.number[i], a.SectionMark[i] = cut_.pen[i];
    }
  }

  void FirstVerticesPenUp() {
    const int16_t s4 = store::ServiceElement(s_, piece_, 4);
    const int16_t outlineEnd = store::SectionEnd(s_, piece_, 1);
    if (outlineEnd != s4) s_.ElemValue[s_.ElemNext[s4]] = 0;
    if (store::SectionEnd(s_, piece_, 2) != 0) s_.ElemValue[s_.ElemNext[outlineEnd]] = 0;
  }

  // ---- The new piece -----------------------------------------------------------------

  // The header and service elements of the source; each label gets a text
  // record of its own, so that editing one part's label leaves the other's.
  bool StartPiece() {
    store::BeginObject(p_, store::KindPiece);
    const int16_t n = s_.CurrentObject;
    if (n == 0) return false;
    s_.ElemValue[n] = s_.ElemValue[source_];
    for (int k = 1; k <= 4; ++k) {
      const int16_t from = store::ServiceElement(s_, source_, k), to = store::ServiceElement(s_, n, k);
      s_.ElemNumber[to] = s_.ElemNumber[from];
      if (k == 2 || k == 3) s_.ElemX[to] = s_.ElemX[from], s_.ElemY[to] = s_.ElemY[from];
      s_.ElemValue[to] = k == 1 ? 1.0f : (k == 4 ? 0.0f : s_.ElemValue[from]);
      if (k == 4) s_.ElemX[to] = s_.ElemY[to] = 0;
    }
    const int16_t from = store::ServiceElement(s_, source_, 4), to = store::ServiceElement(s_, n, 4);
    s_.ElemX[to] = LabelCopy(s_.ElemX[from]);
    s_.ElemY[to] = LabelCopy(s_.ElemY[from]);
    s_.ElemValue[to] = LabelCopy(s_.ElemValue[from]);
    return true;
  }

  // A new record holding the text of label record `record`; 0 for none or
  // when the text store cannot be written (told once by the message). Only
  // the text goes: a part's labels are laid out afresh along its own grain
  // line, as the place, size and angle the piece had may stand on the other
  // part, beyond a set-apart part or outside a mirrored facing.
  float LabelCopy(float record) {
    if (record == 0) return 0;
    try {
      std::string text = geomutil::ReadTextRecord(p_, record);
      float size = 0, angle = 0, x = 0, y = 0;
      int32_t colour = 0;
      store::DrawElementText(p_, 1, text, size, angle, x, y, colour);
      return geomutil::WriteNewTextRecord(p_, text);
    } catch (const vb::Error& e) {
      words::ShowMessage(p_, words::kMsgPreparedError, e.description);
      return 0;
    }
  }

  // ---- The builds --------------------------------------------------------------------

  // The chain after b up to e, the stretch after CrossingVertex[0] up to
  // and with CrossingVertex[1] replaced by the cut line.
  void WrapAround(int16_t b, int16_t e) {
    const int16_t a1 = p_.pieces.CrossingVertex[0], a2 = p_.pieces.CrossingVertex[1];
    Numbering(false);
    bool cutDone = false;
    int16_t v = b;
    while (v != e) {
      v = s_.ElemNext[v];
      if (v == a1 && !cutDone) {
        cutDone = true;
        if (!Coincides(1, v)) Copy(v);
        EdgeColour();
        Numbering(true);
        cutStart_ = AddCrossing(1);
        InsertCutLine();
        cutEnd_ = AddCrossing(2);
        Numbering(false);
        if (!Reaches(v, a2, e)) break;  // the ends are not in chain order: the part ends at the cut
        v = a2;
      } else {
        Copy(v);
      }
    }
    Numbering(true);
  }

  // True when `to` comes at or after `from` in the chain ending at e.
  bool Reaches(int16_t from, int16_t to, int16_t e) const {
    for (int16_t v = from;; v = s_.ElemNext[v]) {
      if (v == to) return true;
      if (v == e) return false;
    }
  }

  void InBetween() {
    const int16_t a1 = p_.pieces.CrossingVertex[0], a2 = p_.pieces.CrossingVertex[1];
    const int16_t e = type_ == store::ElemOutlineVertex ? store::SectionEnd(s_, source_, 1)
                                                        : store::SectionEnd(s_, source_, 2);
    if (p_.files.GraphFileVersion == 4) {
      Numbering(false);
      AddCrossing(1, 1);
    } else {
      AddCrossing(1);
    }
    Numbering(false);
    for (int16_t v = a1; v != a2 && v != e;) {
      v = s_.ElemNext[v];
      if (v != a2) Copy(v);
    }
    if (a1 != a2 && !Coincides(2, a2)) Copy(a2);
    EdgeColour();
    Numbering(true);
    cutStart_ = AddCrossing(2);
    InsertCutLine();
    cutEnd_ = AddCrossing(1);
    Numbering(true);
  }

  void InsertCutLine() {
    const store::AuxPointBuffer& a = p_.work.Aux;
    if (a.Count == 0) return;
    int16_t& flag = p_.pieces.DirectionFlag;
    flag = flag == 0 ? int16_t{-1} : int16_t{0};
    const bool backwards = flag != 0;
    for (int16_t k = 1; k <= a.Count; ++k) {
      const int16_t i = backwards ? static_cast<int16_t>(a.Count + 1 - k) : k;
      Numbering(a.PointMark[i] != 0);
      Add(type_, a.X[i], a.Y[i], a.SectionMark[i] != 0 ? 2.0f : 1.0f, 0);
    }
    Numbering(true);
  }

  // ---- The set-apart shift -------------------------------------------------------------

  // 20 mm square to the chord between the crossings, towards the side the
  // in-between part lies on.
  void SetApartShift() {
    const float L = kSetApartMillimetres / p_.settings.UnitFactor;
    const float x1 = p_.crossings.X[1], y1 = p_.crossings.Y[1];
    const float x2 = p_.crossings.X[2], y2 = p_.crossings.Y[2];
    const bool horizontal = std::fabs(y1 - y2) <= 0.01f;
    const float k = horizontal ? 0.0f : (x2 - x1) / (y1 - y2);
    const int16_t a1 = p_.pieces.CrossingVertex[0], a2 = p_.pieces.CrossingVertex[1];
    const int16_t sourceEnd = store::SectionEnd(s_, source_, 1);
    // Both ends on one segment: the vertices of the piece current on entry
    // (the mode-1 part of a cut) lie on the other side.
    const bool other = a1 == a2 && s_.CurrentObject != 0;
    int16_t v = other ? store::ServiceElement(s_, s_.CurrentObject, 4) : a1;
    const int16_t otherEnd = other ? store::SectionEnd(s_, s_.CurrentObject, 1) : int16_t{0};
    for (int guard = 0; guard < 65536 && v != a2 && v != sourceEnd && (!other || v != otherEnd); ++guard) {
      v = s_.ElemNext[v];
      const float x = s_.ElemX[v], y = s_.ElemY[v];
      if (horizontal) {
        if (y == y1) continue;
        dx_ = 0, dy_ = (y > y1 ? 1.0f : -1.0f) * L;
        break;
      }
      const float q = (x - x1) + (y - y1) * k;
      if (q == 0) continue;
      dx_ = (q > 0 ? 1.0f : -1.0f) * L / std::sqrt(k * k + 1), dy_ = dx_ * k;
      break;
    }
    if (other) dx_ = -dx_, dy_ = -dy_;
  }

  // ---- The seam line along the cut -----------------------------------------------------

  void BuildSeam() {
    if (store::SectionEnd(s_, source_, 2) == 0) return;
    store::AuxPointBuffer& a = p_.work.Aux;
    store::LoadCurveToTempPoints(p_, piece_);
    PiecesState& ps = p_.pieces;
    for (int16_t k = 1; k <= p_.drawing.TempPoints.Count && k <= kParallelPoints; ++k) {
      ps.SegmentWidth[k] = -ps.KeepSeamWidth;
      ps.TaperWidth[k] = 0, ps.CornerKind[k] = 0, ps.TaperKey[k] = 0;
    }
    const int16_t level = p_.settings.PendingEliminateMode;
    p_.settings.PendingEliminateMode = 0;
    int16_t parallelMode = -1, first = cutStart_, last = cutEnd_;
    const bool built = BuildParallelCurve(p_, parallelMode, first, last);
    p_.settings.PendingEliminateMode = level;
    store::LoadCurveToTempPoints(p_, source_);
    if (!built || a.Count < 2) return;
    if (mode_ == 2)
      for (int16_t i = 1; i <= a.Count; ++i) a.X[i] -= dx_, a.Y[i] -= dy_;
    if (!LengthenToSourceSeam()) return;
    TakeCutLineEnds(p_);
    if (!LocateOnSourceSeam()) return;
    type_ = store::ElemSeamVertex;
    if (p_.pieces.DirectionFlag == -1) {
      std::swap(p_.pieces.CrossingVertex[0], p_.pieces.CrossingVertex[1]);
      std::swap(p_.crossings.X[1], p_.crossings.X[2]);
      std::swap(p_.crossings.Y[1], p_.crossings.Y[2]);
      InBetween();
    } else {
      p_.pieces.DirectionFlag = -1;
      WrapAround(store::SectionEnd(s_, source_, 1), store::SectionEnd(s_, source_, 2));
    }
  }

  // Each end of the parallel line onto the source's seam line, along its
  // end segment. A line that does not meet the seam line there gives no
  // seam line at all: an end left where an earlier search put it would draw
  // a seam across the piece.
  bool LengthenToSourceSeam() {
    store::AuxPointBuffer& a = p_.work.Aux;
    const int16_t n = a.Count;
    CrossOutlineNearEnds(p_, source_, 62, a.X[n], a.Y[n], a.X[n - 1], a.Y[n - 1]);
    if (p_.crossings.Count < 2) return false;
    const float ex = p_.crossings.X[1], ey = p_.crossings.Y[1];
    CrossOutlineNearEnds(p_, source_, 62, a.X[1], a.Y[1], a.X[2], a.Y[2]);
    if (p_.crossings.Count < 2) return false;
    a.X[1] = p_.crossings.X[1], a.Y[1] = p_.crossings.Y[1];
    a.X[n] = ex, a.Y[n] = ey;
    return true;
  }

  // CrossingVertex of the two seam crossings along the source seam chain;
  // DirectionFlag 0 when crossing 1 comes first, -1 when crossing 2 does.
  bool LocateOnSourceSeam() {
    int16_t& flag = p_.pieces.DirectionFlag;
    flag = 1;
    p_.pieces.CrossingVertex[0] = p_.pieces.CrossingVertex[1] = 0;
    const int16_t last = store::SectionEnd(s_, source_, 2);
    for (int16_t a = s_.ElemNext[store::SectionEnd(s_, source_, 1)]; a != last; a = s_.ElemNext[a]) {
      const int16_t b = s_.ElemNext[a];
      int foundHere = 0;
      for (int k = 1; k <= 2; ++k) {
        int16_t& found = p_.pieces.CrossingVertex[k - 1];
        if (found != 0) continue;
        const float x = p_.crossings.X[k], y = p_.crossings.Y[k];
        const auto on = [](float pa, float pb, float c) {
          return std::fabs(std::fabs(pa - c) + std::fabs(pb - c) - std::fabs(pa - pb)) < 0.001f;
        };
        if (!on(s_.ElemX[a], s_.ElemX[b], x) || !on(s_.ElemY[a], s_.ElemY[b], y)) continue;
        found = Coincides(k, b) ? b : a;
        ++foundHere;
        if (flag == 1) flag = k == 1 ? int16_t{0} : int16_t{-1};
      }
      // Both on this segment (a notch cut from one edge): the one nearer
      // its start comes first, whichever was looked for first.
      if (foundHere == 2) {
        const auto from = [&](int k) {
          return std::hypot(p_.crossings.X[k] - s_.ElemX[a], p_.crossings.Y[k] - s_.ElemY[a]);
        };
        flag = from(1) <= from(2) ? int16_t{0} : int16_t{-1};
      }
    }
    return p_.pieces.CrossingVertex[0] != 0 && p_.pieces.CrossingVertex[1] != 0;
  }

  Program& p_;
  ElementStore& s_;
  const int16_t mode_;
  const int16_t source_;
  int16_t piece_ = 0;
  int16_t type_ = store::ElemOutlineVertex;
  float dx_ = 0, dy_ = 0;
  int16_t lineType_ = 0;
  float crossX_[3] = {}, crossY_[3] = {};
  int16_t crossVertex_[2] = {};
  CutLineCopy cut_;
  int16_t cutStart_ = 0, cutEnd_ = 0;
  int16_t outlineDirection_ = 0;
};

}  // namespace

SplitResult SplitPieceAlongCurve(Program& p, int16_t mode, int16_t source) {
  return Splitter(p, mode, source).Run();
}

}  // namespace tamsu::pieces
