// cad/translate: "ChangeID", a piece's outline restarted at a picked
// control point, which takes the number 1; every other vertex keeps its
// number and the seam, notches, symbols and texts come over unchanged.
#include <cstdint>

#include "cad/geomutil/extents.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "cad/translate/translate.h"
#include "cad/translate/translate_internal.h"
#include "cad/words/messages.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;

// Copies the vertices after `from` up to and including `to` into the
// CurrentObject with their numbers and colours.
bool CopyVertexRange(Program& p, int16_t from, int16_t to) {
  ElementStore& s = p.store;
  for (int16_t v = from; v != to;) {
    v = s.ElemNext[v];
    p.command.record.FamilyColour = s.ElemAttr[v] / 10;
    p.shell.layout.LineType = static_cast<int16_t>(s.ElemAttr[v] % 10);
    float value = s.ElemValue[v];
    const int16_t number = s.ElemNumber[v] < 0 ? int16_t{0} : s.ElemNumber[v];
    if (store::AddObjectVertexCarryingNumber(p, s.ElemType[v], s.ElemX[v], s.ElemY[v], value, number) == 0) return false;
  }
  return true;
}

int32_t ElementCount(const ElementStore& s, int16_t h) {
  int32_t n = 1;
  for (int16_t e = h, end = store::ObjectEnd(s, h); e != end && n <= 65536; e = s.ElemNext[e]) ++n;
  return n;
}

}  // namespace

bool ChangeIdVerb(Program& p, TransformState&) {
  ElementStore& s = p.store;
  const int16_t old = s.CurrentObject;
  if (old <= 0 || (s.ElemType[old] != store::KindPiece && s.ElemType[old] != store::KindDigitizedPiece)) return false;
  const store::TempPointList& tp = p.drawing.TempPoints;
  const int16_t k = StepElement(p, 1);
  // The first control point already starts the outline.
  if (k < 2 || k > tp.Count) return false;
  const int16_t v = tp.VertexElement[k];
  const int16_t first = s.ElemNext[store::ServiceElement(s, old, 4)], last = store::SectionEnd(s, old, 1);
  bool inOutline = false;
  for (int16_t e = first;; e = s.ElemNext[e]) {
    if (e == v) inOutline = true;
    if (e == last || inOutline || e == store::ObjectEnd(s, old)) break;
  }
  if (!inOutline || v == first) return false;
  if (s.FreeElementCount - ElementCount(s, old) - 1 < store::kFreeCountFloor) {
    words::ShowMessage(p, store::kMsgStoreFull);
    return false;
  }
  const bool version4 = p.files.GraphFileVersion == 4 && Replaying(p);
  store::DrawTempPoints(p, 2);
  store::DrawObject(p, old, 0);
  store::BeginObject(p, store::KindPiece);
  const int16_t h = s.CurrentObject;
  if (h == 0 || h == old) {
    s.CurrentObject = old;
    store::DrawObject(p, old, 5);
    store::DrawTempPoints(p, 1);
    return false;
  }
  for (int16_t d = h, o = old, k2 = 0; k2 <= 4; ++k2, d = s.ElemNext[d], o = s.ElemNext[o]) {
    s.ElemX[d] = s.ElemX[o], s.ElemY[d] = s.ElemY[o], s.ElemValue[d] = s.ElemValue[o];
    if (k2 > 0 || version4) s.ElemNumber[d] = s.ElemNumber[o];
  }
  const int16_t savedStyle = p.shell.layout.LineType;
  bool made = true;
  {
    store::NumberingSuspended numbering(p);
    p.command.record.FamilyColour = s.ElemAttr[v] / 10;
    p.shell.layout.LineType = static_cast<int16_t>(s.ElemAttr[v] % 10);
    float pen = 0;
    const int16_t number = version4 ? (s.ElemNumber[v] < 0 ? int16_t{0} : s.ElemNumber[v]) : int16_t{1};
    made = store::AddObjectVertexCarryingNumber(p, s.ElemType[v], s.ElemX[v], s.ElemY[v], pen, number) != 0 &&
           CopyVertexRange(p, v, last) && CopyVertexRange(p, first, v);
    if (made && !(version4 && p.pieces.KeepNotchUnits == 0) && last != store::ObjectEnd(s, old))
      made = CopyVertexRange(p, last, store::ObjectEnd(s, old));
  }
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  p.shell.layout.LineType = savedStyle;
  if (!made) {  // cannot happen with the room checked; the old piece stays
    store::DeleteObject(p, h);
    s.CurrentObject = old;
    store::DrawObject(p, old, 5);
    store::DrawTempPoints(p, 1);
    return false;
  }
  store::DeleteObject(p, old);
  s.CurrentObject = h;
  store::LoadCurveToTempPoints(p, h);
  s.InsertAnchors[1] = 0;
  geomutil::UpdateObjectBounds(p, h);
  store::DrawObject(p, h, 5);
  store::DrawTempPoints(p, 1);
  return true;
}

}  // namespace tamsu::translate
