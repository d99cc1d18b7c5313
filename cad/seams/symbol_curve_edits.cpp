// cad/seams: a symbol's curve edited through its control points
// ("Sym_ModifySymbol3" and the older "Sym_ModifySymbol", 1 and 2,
// "Sym_InsertSymbol", "Sym_AlterVtxSymbol", "Sym_DelPtSymbol"). The
// surviving control points keep their vertex numbers. A free new position
// is journaled against the neighbours (-3) or as an offset (-2, an end
// point), so that a replay in another size places it likewise.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/drafting/drafting_state.h"
#include "cad/geomutil/extents.h"
#include "cad/pieces/piece_select.h"
#include "cad/program.h"
#include "cad/seams/symbol_verbs.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/element_store.h"
#include "cad/store/redraw.h"
#include "geometry/tools.h"

namespace tamsu::seams::symbols {

namespace {

constexpr int kWalkLimit = 32767;
constexpr int16_t kCurveFlagRecord = -21, kReferenceRecord = -3, kOffsetRecord = -2;
constexpr int16_t kSmooth = 0, kCorner = 1, kStroke = 9;

enum class Edit { Move, Insert, Corner, Remove };

struct Control {
  float x, y;
  int16_t kind;
  int16_t vertex;  // 0 for the inserted point
};

int16_t KindOf(float code) {
  if (code == 9) return kStroke;
  return static_cast<int32_t>(code) % 2 != 0 ? kSmooth : kCorner;
}

void EmptyWorkBuffers(Program& p) {
  int16_t c = 0, o = 0, a = 0;
  store::DrawHighlightMarkers(p, p.work.Chain.Count, c, p.outline.Count, o, p.work.Aux.Count, a);
  store::ClearWorkBuffers(p, p.work.Chain.Count, p.outline.Count, p.work.Aux.Count);
}

bool Run(Program& p, Edit edit) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  const int16_t picked = p.command.input.StepElement[0];
  if (h == 0 || picked <= 0 || s.ElemType[picked] != store::ElemSymbolVertex || !p.tools) return false;
  // A generated point is no control point.
  if (s.ElemValue[picked] == 1) return false;
  int16_t first = picked;
  for (int n = 0; n < kWalkLimit && s.ElemValue[first] != 0; ++n) {
    const int16_t back = s.ElemPrev[first];
    if (back == 0 || s.ElemType[back] != store::ElemSymbolVertex) break;
    first = back;
  }
  std::vector<int16_t> all{first};
  const int16_t end = store::ObjectEnd(s, h);
  for (int16_t v = first; v != end && all.size() < static_cast<size_t>(kWalkLimit);) {
    v = s.ElemNext[v];
    if (v == 0 || s.ElemType[v] != store::ElemSymbolVertex || s.ElemValue[v] == 0) break;
    all.push_back(v);
  }
  const int16_t last = all.back();
  std::vector<Control> list{{s.ElemX[first], s.ElemY[first], kCorner, first}};
  int at = 0;  // the picked (or inserted) entry, 0-based
  for (size_t k = 1; k < all.size(); ++k) {
    const int16_t v = all[k];
    if (s.ElemValue[v] == 1) continue;
    int16_t kind = KindOf(s.ElemValue[v]);
    if (v == picked && edit == Edit::Corner && kind != kStroke) kind = kind == kSmooth ? kCorner : kSmooth;
    list.push_back({s.ElemX[v], s.ElemY[v], kind, v});
    if (v == picked) at = static_cast<int>(list.size()) - 1;
  }
  if (edit == Edit::Insert) {
    ++at;
    list.insert(list.begin() + at, Control{0, 0, kSmooth, 0});
    if (at == static_cast<int>(list.size()) - 1) return false;  // no point after the last
  }
  if (edit == Edit::Move || edit == Edit::Insert) EmptyWorkBuffers(p);
  Records r;
  const bool live = !Replaying(p);
  if (live) r.Add(p, kCurveFlagRecord, p.work.CurveModeFlag, p.settings.CurveSectionCount);
  if (edit == Edit::Move || edit == Edit::Insert) {
    auto& in = p.command.input;
    const bool free = in.StepSnapKind[1] == 0;
    const bool inner = at > 0 && at < static_cast<int>(list.size()) - 1;
    // The reference points: the neighbours, or both ends for the oldest name.
    const bool ends = p.command.record.CommandVerb == "ModifySymbol";
    const Control& before = list[static_cast<size_t>(ends ? 0 : at - (inner ? 1 : 0))];
    const Control& after = list[static_cast<size_t>(ends ? list.size() - 1 : at + (inner ? 1 : 0))];
    float nx = in.StepX[1], ny = in.StepY[1];
    grading::GradingState& g = p.grading;
    Control& point = list[static_cast<size_t>(at)];
    if (!live && free && g.ReplayTransformMode == -2 && edit == Edit::Move) {
      nx = point.x + g.ReplayOffsetX, ny = point.y + g.ReplayOffsetY;
    } else if (!live && free && g.ReplayTransformMode == -3 && inner) {
      float x1 = g.ReplayPoints[0], y1 = g.ReplayPoints[1], x2 = g.ReplayPoints[2], y2 = g.ReplayPoints[3];
      p.tools->Depend(0, x1, y1, x2, y2);
      float bx = before.x, by = before.y, ax = after.x, ay = after.y;
      p.tools->Depend(1, bx, by, ax, ay);
      float jx = in.StepJournalX[1], jy = in.StepJournalY[1];
      p.tools->Depend(2, jx, jy, nx, ny);
    } else if (live && free) {
      if (inner) r.Add(p, kReferenceRecord, before.x, before.y, after.x, after.y);
      else if (edit == Edit::Move) r.Add(p, kOffsetRecord, nx - point.x, ny - point.y);
    }
    if (!live) g.ReplayTransformMode = 0;
    point.x = nx, point.y = ny;
  }
  if (edit == Edit::Corner && (at == 0 || at == static_cast<int>(list.size()) - 1 || list.size() < 3))
    return true;  // an end point or a short symbol: nothing to switch
  if (edit == Edit::Remove) {
    if (list.size() <= 2) {
      ErasePiece(p);
      DeletePickedSymbol(p);
      if (s.CurrentObject != 0) {
        geomutil::UpdateObjectBounds(p, h);
        ShowPiece(p);
      }
      AppendLines(p, r.lines);
      return true;
    }
    list.erase(list.begin() + at);
  }
  // The curve through the control list.
  store::ChainBuffer& c = p.work.Chain;
  store::ClearChainBuffer(p);
  for (size_t k = 0; k < list.size() && c.Count < store::kWorkBufferSize; ++k) {
    ++c.Count;
    c.X[c.Count] = list[k].x, c.Y[c.Count] = list[k].y;
    c.PenFlag[c.Count] = k == 0 || list[k].kind == kStroke ? 0 : 1;
    c.SectionEnd[c.Count] = list[k].kind;
    c.Fixed[c.Count] = 0;
  }
  c.SectionEnd[1] = 1, c.Fixed[1] = 1;
  if (c.SectionEnd[c.Count] == kSmooth) c.SectionEnd[c.Count] = 1;
  c.Fixed[c.Count] = 1;
  store::RegenerateCurve(p, 0);
  store::ClearChainBuffer(p);
  store::AuxPointBuffer& a = p.work.Aux;
  if (a.Count < 2) {
    store::ClearAuxPointBuffer(p);
    return false;
  }
  ErasePiece(p);
  const std::string& verb = p.command.record.CommandVerb;
  const bool inPlace = (verb == "ModifySymbol3" || verb == "ModifySymbol2") && edit == Edit::Move &&
                       a.Count == static_cast<int16_t>(all.size());
  if (inPlace) {
    for (size_t k = 0; k < all.size(); ++k) s.ElemX[all[k]] = a.X[k + 1], s.ElemY[all[k]] = a.Y[k + 1];
    store::ClearAuxPointBuffer(p);
  } else if (verb == "ModifySymbol" || verb == "ModifySymbol1") {
    DeletePickedSymbol(p);
    pieces::DrawPointBuffer(p, 1);
  } else {
    // The numbers of the inner control points, in order; the inserted
    // point's slot empty, the removed point's number dropped.
    std::vector<int16_t> numbers;
    for (size_t k = 1; k + 1 < list.size(); ++k) numbers.push_back(list[k].vertex ? s.ElemNumber[list[k].vertex] : -1);
    for (size_t k = all.size() - 1; k >= 2; --k) store::DeleteObjectVertex(p, all[k - 1]);
    s.ElemX[first] = a.X[1], s.ElemY[first] = a.Y[1];
    s.ElemX[last] = a.X[a.Count], s.ElemY[last] = a.Y[a.Count];
    int32_t& family = p.command.record.FamilyColour;
    family = p.shell.layout.HatchColour;
    s.InsertAnchors[1] = first;
    int16_t& numbering = p.store.NumberingLayer;
    int16_t& reissued = p.command.ReplayState[1];
    const int16_t keptNumbering = numbering, keptReissued = reissued;
    size_t next = 0;
    for (int i = 2; i < a.Count; ++i) {
      numbering = 0, reissued = 0;
      if (a.PointMark[i] != 0) {
        float value = a.PointMark[i] == -1 ? 9.0f : a.SectionMark[i] != 0 ? 6.0f : 5.0f;
        const int16_t number = next < numbers.size() ? numbers[next] : int16_t{0};
        ++next;
        if (number == -1) {
          numbering = keptNumbering, reissued = keptReissued;
          store::AddObjectVertex(p, store::ElemSymbolVertex, a.X[i], a.Y[i], value, 0);
        } else {
          store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, a.X[i], a.Y[i], value, number);
        }
      } else {
        float value = 1;
        store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, a.X[i], a.Y[i], value, 0);
      }
    }
    numbering = keptNumbering, reissued = keptReissued;
    family = p.shell.layout.PatternColour;
    s.InsertAnchors[1] = 0;
    store::ClearAuxPointBuffer(p);
  }
  geomutil::UpdateObjectBounds(p, h);
  ShowPiece(p);
  AppendLines(p, r.lines);
  return true;
}

}  // namespace

bool ModifySymbol(Program& p) { return Run(p, Edit::Move); }
bool InsertSymbol(Program& p) { return Run(p, Edit::Insert); }
bool AlterVtxSymbol(Program& p) { return Run(p, Edit::Corner); }
bool DelPtSymbol(Program& p) { return Run(p, Edit::Remove); }

}  // namespace tamsu::seams::symbols
