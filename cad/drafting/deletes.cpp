// cad/drafting: the delete family "Del" (deletes.h).
#include "cad/drafting/deletes.h"

#include <array>

#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/words/messages.h"
#include "geometry/tools.h"

namespace tamsu::drafting {

namespace {

constexpr int16_t kMsgNoPattern = 42, kMsgFirstOfPattern = 43, kMsgLastOfPattern = 44, kMsgNothingDeleted = 45;
constexpr int16_t kHighlightPen = 5;

bool IsRunType(int16_t t) { return t == store::ElemOutlineVertex || t == store::ElemCurveVertex; }

// v starts a stretch: the element after it, inside v's object h, is of
// v's type with a value not 0.
bool StartsStretch(const store::ElementStore& s, int16_t h, int16_t v) {
  if (!IsRunType(s.ElemType[v]) || v == store::ObjectEnd(s, h)) return false;
  const int16_t w = s.ElemNext[v];
  return s.ElemType[w] == s.ElemType[v] && s.ElemValue[w] != 0;
}

// e is one of object h's elements (its header and service elements count).
bool InsideObject(const store::ElementStore& s, int16_t h, int16_t e) {
  const int16_t end = store::ObjectEnd(s, h);
  for (int16_t x = h, guard = 0; guard < store::kElemHi; x = s.ElemNext[x], ++guard) {
    if (x == e) return true;
    if (x == end) return false;
  }
  return false;
}

// h is a pattern of the current layer.
bool PatternOfLayer(const Program& p, int16_t h) {
  const store::ElementStore& s = p.store;
  const int16_t l = p.layers.CurrentLayer;
  const int16_t first = p.layers.LayerObjectFirst[l], last = p.layers.LayerObjectLast[l];
  if (h == 0 || first == 0 || s.ElemType[h] != store::KindPattern) return false;
  for (int16_t o = first, guard = 0; guard < store::kElemHi; o = store::NextObjectHeader(s, o), ++guard) {
    if (o == h) return true;
    if (o == last) return false;
  }
  return false;
}

DeletedElementRecord& Record(Program& p) { return p.drafting.DeletedElement; }

// The record still names an element of a pattern that exists; otherwise it
// is emptied. A record whose pattern went with its last element stays for
// the undo, which makes the pattern again.
bool RecordUsable(Program& p) {
  DeletedElementRecord& r = Record(p);
  if (r.anchor == 0) return false;
  if (r.objectGone) return true;
  const store::ElementStore& s = p.store;
  if (PatternOfLayer(p, r.object) && s.ElemNumber[r.object] == r.objectNumber && InsideObject(s, r.object, r.anchor))
    return true;
  r = {};
  return false;
}

// Refuses with `message`: the command ends without effect.
bool Refuse(Program& p, int16_t message) {
  words::ShowMessage(p, message);
  return false;
}

struct Kept {
  int16_t anchor, lineStyle;
  int32_t colour;
};
Kept Keep(const Program& p) {
  return {p.store.InsertAnchors[1], p.shell.layout.LineType, p.command.record.FamilyColour};
}

void TakeAttr(Program& p, int32_t attr) {
  p.command.record.FamilyColour = attr / 10;
  p.shell.layout.LineType = static_cast<int16_t>(attr % 10);
}

float AddVertex(Program& p, int16_t type, float x, float y, float value, int16_t draw) {
  MakeVertex(p, type, x, y, value, draw);
  return value;
}

void Erase(Program& p, int16_t e) { store::DrawElement(p, e, p.shell.layout.BackgroundColour); }

// ---- Dividing ------------------------------------------------------------------

void DivideElement(Program& p, int16_t v, float px, float py, int16_t previousPattern) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (v == 0 || h == 0 || s.ElemType[h] != store::KindPattern || !InsideObject(s, h, v)) return;
  const int16_t type = s.ElemType[v];
  if (!StartsStretch(s, h, v) && type != store::ElemArcVertex && type != store::ElemCircleVertex) return;
  geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  TakeAttr(p, s.ElemAttr[v]);
  const int32_t c = h == previousPattern ? geomutil::PenColour(kHighlightPen, p.shell.layout.BackgroundColour)
                                         : p.command.record.FamilyColour;
  if (IsRunType(type)) {
    const int16_t w = s.ElemNext[v];
    Erase(p, w);
    s.InsertAnchors[1] = v;
    AddVertex(p, type, px, py, 1, 1);
    store::DrawElement(p, w, c);
  } else if (type == store::ElemArcVertex) {
    float a = 0;
    const int16_t w = s.ElemNext[v];
    const float start = s.ElemX[w], end = s.ElemY[w];
    if (geomutil::AngleWithinArc(p, v, px, py, a) && geomutil::FixThousandths(start - a) != 0 &&
        geomutil::FixThousandths(end - a) != 0) {
      Erase(p, w);
      s.ElemY[w] = a;
      store::DrawElement(p, w, c);
      s.InsertAnchors[1] = w;
      AddVertex(p, store::ElemArcVertex, s.ElemX[v], s.ElemY[v], s.ElemValue[v], 0);
      AddVertex(p, store::ElemArcVertex, a, end, -1, 1);
    }
  } else {
    float a = 0;
    p.tools->Angles(s.ElemX[v], s.ElemY[v], px, py, a);
    if (geomutil::FixThousandths(a) != 0 && geomutil::FixThousandths(360 - a) != 0) {
      const float cx = s.ElemX[v], cy = s.ElemY[v], r = s.ElemValue[v];
      Erase(p, v);
      s.ElemType[v] = store::ElemArcVertex;
      store::NoteKindChanged(s);
      store::StampCommandNumber(p, v);
      s.InsertAnchors[1] = v;
      AddVertex(p, store::ElemArcVertex, 0, a, -1, 1);
      AddVertex(p, store::ElemArcVertex, cx, cy, r, 0);
      AddVertex(p, store::ElemArcVertex, a, 360, -1, 1);
    }
  }
  geomutil::UpdateObjectBounds(p, h);
  geomutil::ToggleLastPointMarker(p, 0, 0, 0);
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
}

bool DivideAtCrossing(Program& p, FinalElement& f) {
  f.pending = false;
  store::ElementStore& s = p.store;
  const auto& in = p.command.input;
  const Kept kept = Keep(p);
  const int16_t before = s.CurrentObject;
  const Point2 at = StepPoint(p, 1);
  s.CurrentObject = in.StepPickObject[0];
  DivideElement(p, in.StepPickElement[0], at.x, at.y, before);
  s.CurrentObject = in.StepPickObject2[0];
  DivideElement(p, in.StepPickElement2[0], at.x, at.y, before);
  s.CurrentObject = before;
  s.InsertAnchors[1] = kept.anchor;
  p.shell.layout.LineType = kept.lineStyle;
  return true;
}

// ---- Deleting -------------------------------------------------------------------

// Deletes element v of the CurrentObject and notes it in the record.
void DeleteElement(Program& p, int16_t v) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (v == 0 || h == 0 || !InsideObject(s, h, v) || v == h) return;
  DeletedElementRecord r;
  r.object = h;
  r.objectNumber = s.ElemNumber[h];
  r.anchor = s.ElemPrev[v];
  const int16_t w = s.ElemNext[v];
  r.type = s.ElemType[v];
  r.attr = s.ElemAttr[v];
  r.x = s.ElemX[v];
  r.y = s.ElemY[v];
  r.value = s.ElemValue[v];
  r.x2 = s.ElemX[w];
  r.y2 = s.ElemY[w];
  r.value2 = s.ElemValue[w];
  if (IsRunType(r.type)) {
    const bool stretch = StartsStretch(s, h, v);
    if (stretch) {
      r.attr = s.ElemAttr[w];
      Erase(p, w);
    }
    if (s.ElemValue[v] != 0) r.anchor = v;  // v still ends the stretch before
    else store::DeleteObjectVertex(p, v);
    if (!stretch) {
      r.type = 0;  // a lone run start: nothing to put back
    } else if (s.ElemType[h] != 0) {
      const int16_t x = s.ElemNext[w];
      if (w != store::ObjectEnd(s, h) && s.ElemType[x] == r.type && s.ElemValue[x] != 0) s.ElemValue[w] = 0;
      else store::DeleteObjectVertex(p, w);
    }
  } else if (r.type == store::ElemArcVertex) {
    Erase(p, w);
    store::DeleteObjectVertex(p, v);
    if (s.ElemType[h] != 0) store::DeleteObjectVertex(p, w);
  } else if (r.type == store::ElemCircleVertex) {
    Erase(p, v);
    store::DeleteObjectVertex(p, v);
  } else {
    r.type = 0;
    Erase(p, v);
    store::DeleteObjectVertex(p, v);
  }
  r.objectGone = s.ElemType[h] == 0 || s.ElemNumber[h] != r.objectNumber;
  if (!r.objectGone) geomutil::UpdateObjectBounds(p, h);
  Record(p) = r;
}

bool DeletePicked(Program& p, FinalElement& f) {
  f.pending = false;
  DeleteElement(p, StepElement(p, 1));
  return true;
}

// The element a stretch's end or an arc's angle element belongs to.
int16_t ElementOwning(const store::ElementStore& s, int16_t v) {
  const int16_t t = s.ElemType[v];
  if ((IsRunType(t) && s.ElemValue[v] != 0) || (t == store::ElemArcVertex && s.ElemValue[v] == -1 &&
                                                 s.ElemType[s.ElemPrev[v]] == store::ElemArcVertex))
    return s.ElemPrev[v];
  return v;
}

// Previous and next refer to the pattern the element was deleted from.
bool NeighbourUsable(Program& p) {
  if (p.store.CurrentObject == 0) return Refuse(p, kMsgNoPattern);
  if (!RecordUsable(p) || Record(p).objectGone || Record(p).object != p.store.CurrentObject)
    return Refuse(p, kMsgNothingDeleted);
  return true;
}

bool DeletePrevious(Program& p, FinalElement& f) {
  f.pending = false;
  if (!NeighbourUsable(p)) return false;
  const store::ElementStore& s = p.store;
  const int16_t anchor = Record(p).anchor;
  if (anchor == store::ServiceElement(s, s.CurrentObject, 4)) return Refuse(p, kMsgFirstOfPattern);
  DeleteElement(p, ElementOwning(s, anchor));
  return true;
}

bool DeleteNext(Program& p, FinalElement& f) {
  f.pending = false;
  if (!NeighbourUsable(p)) return false;
  const store::ElementStore& s = p.store;
  const int16_t anchor = Record(p).anchor;
  if (anchor == store::ObjectEnd(s, s.CurrentObject)) return Refuse(p, kMsgLastOfPattern);
  DeleteElement(p, s.ElemNext[anchor]);
  return true;
}

bool DeleteLast(Program& p, FinalElement& f) {
  f.pending = false;
  const store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (h == 0) return Refuse(p, kMsgNoPattern);
  const int16_t last = store::ObjectEnd(s, h);
  if (last == store::ServiceElement(s, h, 4)) return Refuse(p, kMsgNoPattern);
  DeleteElement(p, ElementOwning(s, last));
  return true;
}

bool UndoDelete(Program& p, FinalElement& f) {
  f.pending = false;
  store::ElementStore& s = p.store;
  if (!RecordUsable(p)) return Refuse(p, kMsgNothingDeleted);
  const DeletedElementRecord r = Record(p);
  const bool fresh = r.objectGone;
  if (fresh ? s.CurrentObject != 0 : s.CurrentObject != r.object) return Refuse(p, kMsgNothingDeleted);
  const Kept kept = Keep(p);
  TakeAttr(p, r.attr);
  if (fresh) {
    s.InsertAnchors[1] = 0;
    if (r.type != 0) store::BeginObject(p, store::KindPattern);
  } else {
    s.InsertAnchors[1] = r.anchor;
  }
  if (IsRunType(r.type)) {
    const int16_t a = s.InsertAnchors[1];
    if (fresh || !(s.ElemType[a] == r.type && s.ElemX[a] == r.x && s.ElemY[a] == r.y))
      AddVertex(p, r.type, r.x, r.y, 0, 0);
    const int16_t at = s.InsertAnchors[1] != 0 ? s.InsertAnchors[1] : store::ObjectEnd(s, s.CurrentObject);
    const int16_t n = s.ElemNext[at];
    if (!fresh && at != store::ObjectEnd(s, s.CurrentObject) && s.ElemType[n] == r.type && s.ElemX[n] == r.x2 &&
        s.ElemY[n] == r.y2) {
      s.ElemValue[n] = r.value2;
      store::DrawElement(p, n, geomutil::PenColour(kHighlightPen, p.shell.layout.BackgroundColour));
    } else {
      AddVertex(p, r.type, r.x2, r.y2, r.value2, 1);
    }
  } else if (r.type == store::ElemArcVertex) {
    AddVertex(p, store::ElemArcVertex, r.x, r.y, r.value, 0);
    AddVertex(p, store::ElemArcVertex, r.x2, r.y2, r.value2, 1);
  } else if (r.type == store::ElemCircleVertex) {
    AddVertex(p, store::ElemCircleVertex, r.x, r.y, r.value, 1);
  }
  if (s.CurrentObject != 0) geomutil::UpdateObjectBounds(p, s.CurrentObject);
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  Record(p) = {};
  s.InsertAnchors[1] = fresh ? int16_t{0} : kept.anchor;
  p.shell.layout.LineType = kept.lineStyle;
  return true;
}

constexpr std::array<VerbRow, 6> kVerbs = {{
    {"DivEle", DivideAtCrossing},
    {"DelOneEle", DeletePicked},
    {"DelPrevious", DeletePrevious},
    {"DelNext", DeleteNext},
    {"DelLast", DeleteLast},
    {"UndoDel", UndoDelete},
}};

}  // namespace

bool RunDeleteBranch(Program& p) {
  FinalElement f;
  return RunVerb(p, kVerbs, f);
}

void ForgetDeletedElement(Program& p, int16_t h) {
  DeletedElementRecord& r = Record(p);
  if (r.anchor != 0 && !r.objectGone && r.object == h) r = {};
}

}  // namespace tamsu::drafting
