// cad/store: the element store operations (the ring, allocation, points and
// objects). The layout of the ring and of objects is in element_store.h.
#include "cad/store/element_store.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/geomutil/point_numbers.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "cad/store/chains.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/layers.h"
#include "cad/store/size_cache.h"
#include "cad/store/traces.h"
#include "common/vb_number.h"
#include "platform/ui_model.h"

namespace tamsu::store {

namespace {


LayerTable& L(Program& p) { return p.layers; }
int16_t Cur(Program& p) { return p.layers.CurrentLayer; }

// Numbering is on while NumberingLayer + ReplayState[1] is not 0.
bool NumberingOn(Program& p) { return p.store.NumberingLayer + p.command.ReplayState[1] != 0; }

bool LayerHasPoints(Program& p, int16_t l) { return p.layers.LayerPointFirst[l] != 0; }
bool LayerHasObjects(Program& p, int16_t l) { return p.layers.LayerObjectFirst[l] != 0; }

// A journaled layer whose point or object list is begun is in use, however
// the element came (a live command, a replay, a restore from the pool); the
// flag goes back to 0 only when both lists are emptied.
void MarkLayerInUse(Program& p, int16_t l) {
  if (l >= kFirstJournaledLayer && l <= kLastJournaledLayer) p.layers.LayerInUse[l] = 1;
}

// Panel 1 of the main window's status bar InfoMess shows the free count
// while the message toolbar's free-count view (23) is chosen.
void ShowCount(Program& p) {
  if (p.shell.MessToolbarMode != 23) return;
  platform::ui::Control* info = geomutil::MainWindowControl(p, "InfoMess");
  if (info && !info->panels.empty()) info->panels[0].text = vb::CStr(p.store.FreeElementCount);
}

void Draw(Program& p, int16_t e, int32_t rgb) { DrawElement(p, e, rgb); }

void DrawByKind(Program& p, int16_t h, int16_t colour) { DrawObjectOfKind(p, h, colour); }

int16_t KindOfFamily(const std::string& family) {
  if (family == "Pcs") return KindPiece;
  if (family == "Pdg") return KindDigitizedPiece;
  if (family == "Dim") return KindDimension;
  if (family == "Tex") return KindText;
  if (family == "Hat") return KindHatch;
  return KindPattern;
}

bool IsPiece(int16_t kind) { return kind == KindPiece || kind == KindDigitizedPiece; }
bool IsSymbolSectionType(int16_t t) {
  return t == ElemSymbolVertex || t == ElemPieceTextVertex || t == ElemMoldLineVertex;
}

void SetSectionEnd(ElementStore& s, int16_t h, int k, int16_t end) { s.ElemAttr[ServiceElement(s, h, k)] = end; }

// The end of the nearest non-empty section from k down to 1; service element
// 4 when all are empty (a reused object has no outline end to follow).
int16_t AnchorBehindSections(const ElementStore& s, int16_t h, int k) {
  for (; k >= 1; --k)
    if (int16_t e = SectionEnd(s, h, k)) return e;
  return ServiceElement(s, h, 4);
}

// A refused allocation: message 16, shown once until an allocation succeeds again.
void RefuseFullStore(Program& p) {
  ElementStore& s = p.store;
  ++s.StoreRefusals;
  if (s.StoreFullWarned == 0) {
    s.StoreFullWarned = 1;
    if (s.StoreFullQuiet == 0) words::ShowMessage(p, kMsgStoreFull);
  }
}

void InitServiceElement(Program& p, int16_t e, int16_t kind, int k) {
  ElementStore& s = p.store;
  s.ElemType[e] = kind;
  NoteKindChanged(s);
  s.ElemAttr[e] = 0;
  s.ElemNumber[e] = 0;
  s.ElemX[e] = 0;
  s.ElemY[e] = 0;
  s.ElemValue[e] = k == 3 ? 1.0f : 0.0f;  // the quantity of a piece starts at 1
  StampCommandNumber(p, e);
}

}  // namespace

// ---- Walking -----------------------------------------------------------------


// ---- Reset, allocation and freeing --------------------------------------------

// Deleting every element brings the count back to its reset value; sizes set
// aside in the cache still show that elements were made since the reset.
bool StoreResetNeeded(const Program& p) {
  return p.store.FreeElementCount != kFreeCountAfterReset || SizeCacheInUse(p);
}

void ResetElementStore(Program& p, int16_t mode) {
  ElementStore& s = p.store;
  LayerTable& lt = L(p);
  // Mode 2 keeps the layers below the journaled ones: no journal can rebuild
  // them. Their elements keep ids and fields; everything else, including the
  // geometry of other sizes set aside in the ring, goes back to the free list.
  const bool keepBase = mode == 2 && s.FreeListHead != 0;
  struct Kept { int16_t id, type; };
  std::vector<Kept> kept;
  auto keepRun = [&](int16_t first, int16_t last) {
    for (int16_t e = first;; e = s.ElemNext[e]) {
      kept.push_back({e, s.ElemType[e]});
      if (e == last) break;
    }
  };
  if (keepBase)
    for (int16_t l = 1; l < kFirstJournaledLayer; ++l) {
      if (LayerHasPoints(p, l)) keepRun(lt.LayerPointFirst[l], lt.LayerPointLast[l]);
      if (LayerHasObjects(p, l)) keepRun(lt.LayerObjectFirst[l], ObjectEnd(s, lt.LayerObjectLast[l]));
    }

  int16_t ignored = 0;
  p.tools->InitTamsu(ignored);
  s.FreeListHead = p.tools->oHead();
  s.FreeListTail = p.tools->oTail();
  const vorlix::LinkArray next = p.tools->oBw();
  const vorlix::LinkArray prev = p.tools->oFw();
  std::copy(next.v.begin(), next.v.end(), s.ElemNext.v.begin());
  std::copy(prev.v.begin(), prev.v.end(), s.ElemPrev.v.begin());
  ++s.LayoutChanges;
  s.ElemType.Erase();
  // The kept runs are taken out of the new free list in their old order and
  // placed one behind the other in front of the free head, as new lists
  // begin, so they stay runs of their own.
  for (const Kept& k : kept) {
    s.ElemType[k.id] = k.type;
    if (k.id == s.FreeListHead) {
      s.FreeListHead = s.ElemNext[k.id];  // already in front of the new head
      continue;
    }
    if (k.id == s.FreeListTail) s.FreeListTail = s.ElemPrev[k.id];
    const int16_t a = s.ElemPrev[s.FreeListHead];
    if (a != k.id) RelinkElement(p, k.id, a);
  }
  s.FreeElementCount = kFreeCountAfterReset - static_cast<int32_t>(kept.size());
  ShowCount(p);

  for (int16_t l = kFirstJournaledLayer; l <= kLastJournaledLayer; ++l) {
    if (mode == 2) {
      if (LayerHasPoints(p, l) || LayerHasObjects(p, l)) lt.LayerInUse[l] = 1;
    } else {
      lt.LayerInUse[l] = 0;
    }
  }
  // Layer 13 too: its lists would name elements of the old ring.
  for (int l = keepBase ? kFirstJournaledLayer : 1; l <= kLayerCount; ++l) {
    lt.LayerCommandCount[l] = 0;
    lt.LayerPointFirst[l] = lt.LayerPointLast[l] = 0;
    lt.LayerObjectFirst[l] = lt.LayerObjectLast[l] = 0;
    lt.LayerPointCounter[l] = lt.LayerObjectCounter[l] = 0;
  }
  s.StoreFullWarned = 0;
  s.CurrentObject = 0;
  s.InsertAnchors[0] = s.InsertAnchors[1] = 0;
  s.ClearedLastPoint = s.ClearedObject = s.ClearedObjectEnd = 0;
  ResetSizeGeometryCache(p);
}

void RelinkElement(Program& p, int16_t e, int16_t a) {
  ElementStore& s = p.store;
  assert(e != 0 && e != a);
  ++s.LayoutChanges;
  s.ElemNext[s.ElemPrev[e]] = s.ElemNext[e];
  s.ElemPrev[s.ElemNext[e]] = s.ElemPrev[e];
  s.ElemNext[e] = s.ElemNext[a];
  s.ElemPrev[s.ElemNext[a]] = e;
  s.ElemNext[a] = e;
  s.ElemPrev[e] = a;
}

int16_t AllocElement(Program& p, int16_t anchor) {
  ElementStore& s = p.store;
  if (s.FreeListHead == 0) return anchor;  // the ring was never built: nothing to give
  if (s.FreeElementCount < kFreeCountFloor) {
    RefuseFullStore(p);
    return anchor;
  }
  s.StoreFullWarned = 0;
  const int16_t e = s.FreeListHead;
  s.FreeListHead = s.ElemNext[e];
  if (e != anchor) RelinkElement(p, e, anchor);
  s.FreeElementCount -= 1;
  ShowCount(p);
  s.DrawingChanged = 1;
  s.RunChanged = 1;
  return e;
}

void FreeElement(Program& p, int16_t e) {
  ElementStore& s = p.store;
  const int16_t t = s.FreeListTail;
  s.FreeListTail = e;
  if (e != t) RelinkElement(p, e, t);
  s.ElemType[e] = 0;
  NoteKindChanged(s);
  s.FreeElementCount += 1;
  ShowCount(p);
  s.DrawingChanged = 1;
  s.RunChanged = 1;
}

void StampCommandNumber(Program& p, int16_t e) {
  int32_t n = L(p).LayerCommandCount[Cur(p)];
  // A journaled command takes its number when its record is written after
  // it ran; a repetition has its record already and keeps that number.
  if (p.command.MacroLayer >= kFirstJournaledLayer && p.command.record.RecordFromStep == 0) n += 1;
  p.store.ElemCommand[e] = static_cast<int16_t>(n);
}

// ---- Points --------------------------------------------------------------------

int16_t AddPoint(Program& p, int16_t type, float x, float y, float value, int16_t draw) {
  ElementStore& s = p.store;
  LayerTable& lt = L(p);
  const int16_t l = Cur(p);
  // The layer's point numbers end at 32767: a wrapped number would name an
  // older point in the journal.
  if (NumberingOn(p) && lt.LayerPointCounter[l] >= 32767) {
    RefuseFullStore(p);
    return 0;
  }
  const bool indexed = geomutil::PointNumbersCurrent(s, lt, l);
  int16_t anchor = s.InsertAnchors[0] != 0 ? s.InsertAnchors[0] : lt.LayerPointLast[l];
  bool begun = false;
  if (anchor == 0) {
    // A new list begins in front of the free head.
    lt.LayerPointFirst[l] = s.FreeListHead;
    anchor = lt.LayerPointLast[l] = s.ElemPrev[s.FreeListHead];
    begun = true;
  }
  // Inserted behind the element before the first point ("before the first
  // point"): the new point begins the list.
  const bool front = !begun && anchor != lt.LayerPointLast[l] && anchor == s.ElemPrev[lt.LayerPointFirst[l]];
  const int16_t pt = AllocElement(p, anchor);
  if (pt == anchor) {
    if (begun) lt.LayerPointFirst[l] = lt.LayerPointLast[l] = 0;  // an empty list stays empty
    return 0;
  }
  if (anchor == lt.LayerPointLast[l]) lt.LayerPointLast[l] = pt;
  if (front) lt.LayerPointFirst[l] = pt;
  if (s.InsertAnchors[0] != 0) s.InsertAnchors[0] = pt;
  s.ElemType[pt] = type;
  NoteKindChanged(s);
  s.ElemAttr[pt] = p.command.record.FamilyColour * 10 + p.shell.layout.LineType;
  s.ElemX[pt] = x;
  s.ElemY[pt] = y;
  s.ElemValue[pt] = value;
  if (NumberingOn(p)) {
    lt.LayerPointCounter[l] += 1;
    s.ElemNumber[pt] = lt.LayerPointCounter[l];
  } else {
    s.ElemNumber[pt] = 0;
  }
  StampCommandNumber(p, pt);
  if (indexed) geomutil::NotePointAdded(s, lt, l, pt);
  if (draw != 0) Draw(p, pt, p.shell.layout.GeometryColour);
  if (p.traces.GradeTraceMode > 1) {
    int16_t n = s.ElemNumber[pt];
    TraceDebugNumber(p, n);
  }
  if (begun) MarkLayerInUse(p, l);
  // Temp.Mac is written last: a file error then finds the list whole.
  if (begun) WriteTempMacHeader(p);
  return pt;
}

void DeletePoint(Program& p, int16_t pt) {
  ElementStore& s = p.store;
  LayerTable& lt = L(p);
  const int16_t l = Cur(p);
  if (s.ElemType[pt] == 0) return;  // freed already (a stale id): nothing to delete
  const bool emptied = lt.LayerPointFirst[l] == lt.LayerPointLast[l];
  if (emptied) {
    lt.LayerPointFirst[l] = lt.LayerPointLast[l] = 0;
    s.ClearedLastPoint = 0;
    if (!LayerHasObjects(p, l)) {
      lt.LayerInUse[l] = 0;
      lt.LayerCommandCount[l] = 0;
    }
    const bool keep = p.files.GraphFileVersion == 4 && s.KeepPointNumbers != 0 && LayerHasObjects(p, l);
    if (!keep) lt.LayerPointCounter[l] = 0;
  } else {
    if (pt == s.ClearedLastPoint) s.ClearedLastPoint = s.ElemPrev[pt];
    if (pt == lt.LayerPointFirst[l]) lt.LayerPointFirst[l] = s.ElemNext[pt];
    if (pt == lt.LayerPointLast[l]) lt.LayerPointLast[l] = s.ElemPrev[pt];
  }
  if (p.files.merge.MergePointOffset != 0 && lt.LayerPointLast[l] == p.files.MergeLastPoint &&
      p.command.ReplayState[1] > 0)
    lt.LayerPointCounter[l] = p.files.merge.MergePointOffset;
  FreeElement(p, pt);
  if (emptied) WriteTempMacHeader(p);
}

void DeletePointsOfType(Program& p, int16_t t) {
  ElementStore& s = p.store;
  LayerTable& lt = L(p);
  const int16_t l = Cur(p);
  if (lt.LayerPointFirst[l] == 0) return;
  const int16_t first = lt.LayerPointFirst[l];
  const int16_t last = lt.LayerPointLast[l];
  for (int16_t e = first;; e = s.ElemNext[e]) {
    if (s.ElemType[e] == t) Draw(p, e, p.shell.layout.BackgroundColour);
    if (e == last) break;
  }
  for (int16_t e = first;;) {
    const int16_t next = s.ElemNext[e];
    const bool end = e == last;
    if (s.ElemType[e] == t) DeletePoint(p, e);
    if (end) break;
    e = next;
  }
  WriteTempMacHeader(p);
}

// ---- Objects -------------------------------------------------------------------

void BeginObject(Program& p, int16_t kind) {
  ElementStore& s = p.store;
  LayerTable& lt = L(p);
  const int16_t l = Cur(p);
  s.InsertAnchors[1] = 0;

  // Clean-up of a degenerate last object.
  int16_t h = lt.LayerObjectLast[l];
  if (h != 0) {
    const int16_t hk = s.ElemType[h];
    if (hk == KindPattern && ObjectEnd(s, h) == ServiceElement(s, h, 5)) {
      const int16_t v = ObjectEnd(s, h);
      if (s.ElemType[v] == ElemOutlineVertex && s.ElemValue[v] == 0) DeleteObject(p, h);  // a lone pen-up move
      if (lt.LayerObjectCounter[l] == p.files.merge.MergeObjectOffset)
        lt.LayerObjectCounter[l] = static_cast<int16_t>(p.files.merge.MergeObjectOffset + 1);
    } else if (IsPiece(hk)) {
      const int16_t s1 = ServiceElement(s, h, 1);
      const bool flat = s.ElemX[h] == s.ElemY[h] || s.ElemX[s1] == s.ElemY[s1];
      int count = 1;
      for (int16_t e = h; e != ObjectEnd(s, h) && count <= 7; e = s.ElemNext[e]) ++count;
      if (flat && count <= 7) DeleteObject(p, h);
    }
  }

  // Reuse of an empty last object.
  h = lt.LayerObjectLast[l];
  if (h != 0) {
    const int16_t hk = s.ElemType[h];
    if ((hk == 0 || hk == KindPattern || IsPiece(hk)) && ObjectEnd(s, h) == ServiceElement(s, h, 4)) {
      s.CurrentObject = h;
      s.ElemType[h] = kind;
      NoteKindChanged(s);
      s.ElemX[h] = s.ElemY[h] = s.ElemValue[h] = 0;
      StampCommandNumber(p, h);
      int16_t e = h;
      for (int k = 1; k <= 4; ++k) {
        e = s.ElemNext[e];
        InitServiceElement(p, e, kind, k);
      }
      return;
    }
  }

  // The header and its four service elements are taken together or not at
  // all. Taking a few and giving them back would let each retry succeed once
  // and show message 16 again for every vertex a command adds.
  // Object numbers end at 32767 likewise.
  if ((s.FreeListHead != 0 && s.FreeElementCount - 4 < kFreeCountFloor) || lt.LayerObjectCounter[l] >= 32767) {
    RefuseFullStore(p);
    s.CurrentObject = 0;
    return;
  }

  int16_t anchor;
  const bool begun = h == 0;
  if (begun) {
    lt.LayerObjectFirst[l] = s.FreeListHead;
    anchor = s.ElemPrev[s.FreeListHead];
  } else {
    anchor = ObjectEnd(s, h);
  }

  // Header and four service elements; should one still be refused (a ring
  // never built), the elements already taken go back and the layer's list
  // is as before.
  int16_t taken[5] = {};
  int16_t prev = anchor;
  for (int k = 0; k < 5; ++k) {
    const int16_t e = AllocElement(p, prev);
    if (e == prev) {
      for (int j = k - 1; j >= 0; --j) FreeElement(p, taken[j]);
      if (begun) lt.LayerObjectFirst[l] = 0;
      s.CurrentObject = 0;
      return;
    }
    taken[k] = prev = e;
    if (k > 0) InitServiceElement(p, e, kind, k);
  }
  const int16_t hdr = taken[0];
  s.CurrentObject = hdr;
  lt.LayerObjectCounter[l] += 1;
  s.ElemType[hdr] = kind;
  NoteKindChanged(s);
  s.ElemAttr[hdr] = taken[4];
  s.ElemNumber[hdr] = lt.LayerObjectCounter[l];
  s.ElemX[hdr] = s.ElemY[hdr] = s.ElemValue[hdr] = 0;
  StampCommandNumber(p, hdr);
  s.ElemAttr[taken[1]] = taken[4];  // the empty outline section ends at service element 4
  lt.LayerObjectLast[l] = hdr;
  if (p.files.GraphFileVersion == 4 && kind == KindDigitizedPiece) s.KeepPointNumbers = 1;
  if (begun) MarkLayerInUse(p, l);
  if (begun) WriteTempMacHeader(p);
}

namespace {

int16_t AddVertex(Program& p, int16_t type, float x, float y, float& value, bool drawn, int16_t forced) {
  ElementStore& s = p.store;
  if (s.CurrentObject == 0) BeginObject(p, KindOfFamily(p.command.record.CommandFamily));
  const int16_t h = s.CurrentObject;
  if (h == 0) return 0;  // the store is full

  const bool v4 = p.files.GraphFileVersion == 4;
  const int16_t oldEnd = ObjectEnd(s, h);
  int16_t anchor = s.InsertAnchors[1] != 0 ? s.InsertAnchors[1] : oldEnd;
  int16_t counter = ServiceElement(s, h, 1);  // the service element that numbers the vertex
  bool join = false;
  const int16_t kind = s.ElemType[h];
  auto isChain = [](int16_t t) { return t == ElemOutlineVertex || t == ElemCurveVertex; };

  if (kind == KindPattern) {
    if (isChain(type)) {
      if (s.ElemType[anchor] == type) {
        if (value == 0 && s.ElemValue[anchor] == 0) join = true;
      } else {
        value = 0;  // a chain starts pen-up
      }
    } else if (isChain(s.ElemType[anchor]) && s.ElemValue[anchor] == 0) {
      join = true;
    }
  } else if (kind == KindText) {
    if (type == ElemTextLine) {
      if (s.ElemType[anchor] != ElemTextLine) anchor = AnchorBehindSections(s, h, 1);
    } else if (type == ElemOutlineVertex) {
      counter = ServiceElement(s, h, 2);
      if (s.ElemNumber[counter] == 0) s.ElemNumber[counter] = kSeamNumberBase;
      if (s.ElemType[anchor] == ElemOutlineVertex) {
        if (value == 2 && s.ElemValue[anchor] == 2) s.ElemValue[anchor] = 1;
      } else {
        anchor = AnchorBehindSections(s, h, 2);
        if (v4) s.ElemNumber[counter] = kSeamNumberBase;
      }
    }
  } else if (IsPiece(kind)) {
    if (type == ElemOutlineVertex) {
      if (s.ElemType[anchor] != ElemOutlineVertex) anchor = AnchorBehindSections(s, h, 1);
    } else if (type == ElemSeamVertex) {
      counter = ServiceElement(s, h, 2);
      if (s.ElemNumber[counter] == 0) s.ElemNumber[counter] = kSeamNumberBase;
      if (s.ElemType[anchor] != ElemSeamVertex) {
        anchor = AnchorBehindSections(s, h, 2);
        if (v4) s.ElemNumber[counter] = kSeamNumberBase;
      }
    } else if (type == ElemNotchVertex) {
      counter = ServiceElement(s, h, 3);
      if (s.ElemNumber[counter] == 0) s.ElemNumber[counter] = kNotchNumberBase;
      if (s.ElemType[anchor] != ElemNotchVertex) {
        const bool wasEmpty = SectionEnd(s, h, 3) == 0;
        anchor = AnchorBehindSections(s, h, 3);
        if (v4 && wasEmpty) s.ElemNumber[counter] = kNotchNumberBase;
      }
    } else if (IsSymbolSectionType(type)) {
      counter = ServiceElement(s, h, 4);
      if (s.ElemNumber[counter] == 0) s.ElemNumber[counter] = kSymbolNumberBase;
      if (!IsSymbolSectionType(s.ElemType[anchor])) {
        const bool wasEmpty = SectionEnd(s, h, 4) == 0;
        anchor = AnchorBehindSections(s, h, 4);
        if (v4 && wasEmpty) s.ElemNumber[counter] = kSymbolNumberBase;
      }
    }
  }

  int16_t v = anchor;
  if (!join) {
    v = AllocElement(p, anchor);
    if (v == anchor) return 0;
    if (anchor == oldEnd) s.ElemAttr[h] = v;
    if (s.InsertAnchors[1] != 0) s.InsertAnchors[1] = v;
    if (s.ElemAttr[counter] == 0 || s.ElemAttr[counter] == anchor) s.ElemAttr[counter] = v;
    if (NumberingOn(p)) {
      int16_t& c = s.ElemNumber[counter];
      c = c >= 32767 ? int16_t{-32767} : static_cast<int16_t>(c + 1);
      s.ElemNumber[v] = c;
    } else {
      s.ElemNumber[v] = forced;
      if (s.ElemNumber[counter] < forced) s.ElemNumber[counter] = forced;
    }
  }
  s.ElemType[v] = type;
  NoteKindChanged(s);
  s.ElemAttr[v] = p.command.record.FamilyColour * 10 + p.shell.layout.LineType;
  s.ElemX[v] = x;
  s.ElemY[v] = y;
  s.ElemValue[v] = value;
  StampCommandNumber(p, v);

  if ((p.command.ReplayState[0] == 0 || p.drawing.output.ViewProcessMode != 0) && drawn) {
    int16_t pen = 5;
    switch (type) {
      case ElemSeamVertex: pen = 3; break;
      case ElemNotchVertex: pen = 4; break;
      case ElemSymbolVertex: pen = p.command.record.FamilyColour == p.shell.layout.GeometryColour ? 7 : 6; break;
      case ElemPieceTextVertex: pen = 6; break;
      case ElemMoldLineVertex: pen = 7; break;
      default: break;
    }
    Draw(p, v, geomutil::PenColour(pen, p.shell.layout.BackgroundColour));
  }
  return v;
}

}  // namespace

int16_t AddObjectVertex(Program& p, int16_t type, float x, float y, float& value, int16_t flag) {
  return AddVertex(p, type, x, y, value, flag > 0 && flag <= 1000, 0);
}

int16_t AddObjectVertexCarryingNumber(Program& p, int16_t type, float x, float y, float& value, int16_t number) {
  if (number < 0) return 0;
  return AddVertex(p, type, x, y, value, false, number);
}

namespace {

// RemoveObjectFromLayer without its Temp.Mac; true when the object list is
// now empty and Temp.Mac is due. The deletions write it after their frees,
// so that a file error finds no element outside every run.
bool TakeObjectOutOfLayer(Program& p) {
  ElementStore& s = p.store;
  LayerTable& lt = L(p);
  const int16_t l = Cur(p);
  const int16_t h = s.CurrentObject;
  const bool emptied = lt.LayerObjectFirst[l] == lt.LayerObjectLast[l];
  if (emptied) {
    lt.LayerObjectFirst[l] = lt.LayerObjectLast[l] = 0;
    lt.LayerObjectCounter[l] = 0;
    if (!LayerHasPoints(p, l)) {
      lt.LayerInUse[l] = 0;
      lt.LayerCommandCount[l] = 0;
    }
  } else {
    if (h == lt.LayerObjectFirst[l]) {
      lt.LayerObjectFirst[l] = NextObjectHeader(s, h);
    } else if (h == lt.LayerObjectLast[l]) {
      int16_t before = lt.LayerObjectFirst[l];
      for (int16_t e = before; e != h; e = NextObjectHeader(s, e)) before = e;
      lt.LayerObjectLast[l] = before;
    }
  }
  s.CurrentObject = 0;
  s.ClearedObjectEnd = 0;
  if (p.files.merge.MergeObjectOffset != 0 && lt.LayerObjectLast[l] == p.files.MergeLastObject && p.command.ReplayState[1] > 0)
    lt.LayerObjectCounter[l] = p.files.merge.MergeObjectOffset;
  return emptied;
}

}  // namespace

void RemoveObjectFromLayer(Program& p) {
  if (TakeObjectOutOfLayer(p)) WriteTempMacHeader(p);
}

void DeleteObject(Program& p, int16_t h) {
  ElementStore& s = p.store;
  if (h == 0 || ObjectEnd(s, h) == 0) return;
  const int16_t end = ObjectEnd(s, h);
  s.CurrentObject = h;
  const bool emptied = TakeObjectOutOfLayer(p);
  int16_t e;
  do {
    e = s.ElemNext[h];
    FreeElement(p, e);
  } while (e != end);
  FreeElement(p, h);
  if (emptied) WriteTempMacHeader(p);
}

void DeleteObjectVertex(Program& p, int16_t v) {
  ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  // A free element is no vertex: freeing it again would count it twice and
  // move it within the free list (a stale vertex id can name one).
  if (h == 0 || s.ElemType[v] == 0) return;
  if (v == s.InsertAnchors[1]) s.InsertAnchors[1] = 0;
  if (v == s.ClearedObjectEnd) s.ClearedObjectEnd = s.ElemPrev[v];
  const int16_t s1 = ServiceElement(s, h, 1);
  const int16_t s4 = ServiceElement(s, h, 4);
  if (p.files.GraphFileVersion == 4 && s.ElemType[v] == ElemOutlineVertex &&
      s.ElemNumber[v] == s.ElemNumber[s1]) {
    int16_t greatest = 0;
    if (ObjectEnd(s, h) != s4) {
      for (int16_t e = s.ElemNext[s4];; e = s.ElemNext[e]) {
        if (e != v && s.ElemType[e] == ElemOutlineVertex) greatest = std::max(greatest, s.ElemNumber[e]);
        if (e == ObjectEnd(s, h)) break;
      }
    }
    s.ElemNumber[s1] = greatest;
  }
  const bool hadNone = ObjectEnd(s, h) == s4;
  if (v == ObjectEnd(s, h)) s.ElemAttr[h] = s.ElemPrev[v];
  if (hadNone || ObjectEnd(s, h) == s4) {
    if (!hadNone) FreeElement(p, v);
    const bool emptied = TakeObjectOutOfLayer(p);
    const int16_t service[4] = {s1, ServiceElement(s, h, 2), ServiceElement(s, h, 3), s4};
    for (int16_t e : service) FreeElement(p, e);
    FreeElement(p, h);
    if (emptied) WriteTempMacHeader(p);
    return;
  }
  // Section ends that stood at v move back; a section whose new end is not of
  // its own types is empty. Section 1 of every kind follows, so no service
  // element keeps the id of a freed vertex.
  const int16_t kind = s.ElemType[h];
  const int16_t before = s.ElemPrev[v];
  if (SectionEnd(s, h, 1) == v) SetSectionEnd(s, h, 1, before);
  auto repair = [&](int k, auto belongs) {
    if (SectionEnd(s, h, k) != v) return;
    SetSectionEnd(s, h, k, belongs(s.ElemType[before]) ? before : int16_t{0});
  };
  if (IsPiece(kind)) {
    repair(2, [](int16_t t) { return t == ElemSeamVertex; });
    repair(3, [](int16_t t) { return t == ElemNotchVertex; });
    repair(4, IsSymbolSectionType);
  } else if (kind == KindText) {
    repair(2, [](int16_t t) { return t == ElemOutlineVertex; });
  }
  FreeElement(p, v);
}

void DeleteObjectsOfKind(Program& p, int16_t k) {
  if (k < KindPattern || k > KindDigitizedPiece) return;
  ElementStore& s = p.store;
  LayerTable& lt = L(p);
  const int16_t l = Cur(p);
  if (lt.LayerObjectFirst[l] == 0) return;
  const int16_t last = lt.LayerObjectLast[l];
  for (int16_t h = lt.LayerObjectFirst[l];;) {
    const bool end = h == last;
    const int16_t next = end ? int16_t{0} : NextObjectHeader(s, h);
    if (s.ElemType[h] == k) {
      DrawByKind(p, h, 0);
      DeleteObject(p, h);
    }
    if (end) break;
    h = next;
  }
}

void DeletePieceSection(Program& p, int16_t h, int16_t code) {
  ElementStore& s = p.store;
  if (h == 0) return;
  int section;
  switch (code) {
    case kDeleteSeams: section = 2; break;
    case kDeleteNotches: section = 3; break;
    case kDeleteSymbols:
    case kDeleteSymbolsKeepTexts: section = 4; break;
    default: return;
  }
  int16_t start = AnchorBehindSections(s, h, section - 1);
  const int16_t sectionEnd = SectionEnd(s, h, section);
  if (sectionEnd == 0) return;
  DrawObjectOfKind(p, h, 0);

  if (section == 4) {
    const int16_t saved = s.CurrentObject;
    s.CurrentObject = h;
    for (int16_t e = s.ElemNext[start]; s.ElemType[h] != 0; e = s.ElemNext[start]) {
      if (code == kDeleteSymbolsKeepTexts && s.ElemType[e] == ElemPieceTextVertex) {
        start = e;
      } else if (s.ElemType[e] == ElemSymbolVertex) {
        DeleteObjectVertex(p, e);
        s.CurrentObject = h;
      } else {
        break;
      }
    }
    const bool gone = s.ElemType[h] == 0;  // it held nothing but symbols
    s.CurrentObject = gone && saved == h ? int16_t{0} : saved;
    if (gone) return;
  } else {
    SetSectionEnd(s, h, section, 0);
    if (sectionEnd == ObjectEnd(s, h)) s.ElemAttr[h] = start;
    int16_t e;
    do {
      e = s.ElemNext[start];
      if (e == s.InsertAnchors[1]) s.InsertAnchors[1] = 0;  // never insert behind a freed vertex
      if (e == s.ClearedObjectEnd) s.ClearedObjectEnd = start;
      FreeElement(p, e);
    } while (e != sectionEnd);
  }
  geomutil::UpdateObjectBounds(p, h);
  DrawObjectOfKind(p, h, -1);
}

void DeleteMarkedObjects(Program& p) {
  ElementStore& s = p.store;
  workspace::WorkspaceSelection& sel = p.workspace.Selection;
  const int16_t saved = s.CurrentObject;
  // The entries' types before any deletion: an entry whose vertex an earlier
  // entry freed (the same run marked twice) is passed over, with the run end
  // that pairs with it, by the type it had.
  std::vector<int16_t> marked(static_cast<size_t>(std::max<int16_t>(sel.SelCount, 0)) + 1, 0);
  for (int i = 1; i <= sel.SelCount; ++i) marked[static_cast<size_t>(i)] = s.ElemType[sel.SelNode[i]];
  for (int i = 1; i <= sel.SelCount; ++i) {
    const int16_t v = sel.SelNode[i];
    const int16_t o = sel.SelOwner[i];
    const int16_t w = sel.SelTag[i];
    if (o == 0) {
      // A point marked twice (a selection replayed with its pick twice) is
      // freed once.
      if (v != 0 && s.ElemType[v] != 0) DeletePoint(p, v);
      continue;
    }
    if (s.ElemType[o] == 0) continue;  // deleted by an earlier entry
    if (v == 0) {
      if (w > 1) DeleteObject(p, o);
      continue;
    }
    s.CurrentObject = o;
    const int16_t t = s.ElemType[v];
    if (t == 0) {
      const int16_t was = marked[static_cast<size_t>(i)];
      if (was != ElemArcVertex && was != ElemCircleVertex && was != ElemSymbolVertex && was != ElemNotchVertex) ++i;
      continue;
    }
    if (t == ElemArcVertex) {
      const int16_t angles = s.ElemNext[v];
      DeleteObjectVertex(p, v);
      if (s.ElemType[o] != 0) DeleteObjectVertex(p, angles);
    } else if (t == ElemCircleVertex) {
      DeleteObjectVertex(p, v);
    } else if (t == ElemSymbolVertex || t == ElemNotchVertex) {
      int16_t e = v;
      do {
        const int16_t next = s.ElemNext[e];
        DeleteObjectVertex(p, e);
        e = next;
      } while (s.ElemType[o] != 0 && s.ElemType[e] == t && PenDigit(s.ElemValue[e]) != 0);
    } else if (i < sel.SelCount) {
      const int16_t w2 = sel.SelNode[++i];
      // The segment must lie in the object behind v; a stale entry deletes nothing.
      bool found = false;
      for (int16_t e = v; e != ObjectEnd(s, o); e = s.ElemNext[e])
        if (s.ElemNext[e] == w2) { found = true; break; }
      if (found) {
        for (int16_t e = s.ElemNext[v]; e != w2;) {
          const int16_t next = s.ElemNext[e];
          DeleteObjectVertex(p, e);
          e = next;
        }
        const int16_t after = s.ElemNext[w2];
        const bool continues = s.ElemType[after] == s.ElemType[w2] && s.ElemValue[after] != 0 &&
                               (s.ElemType[w2] == ElemOutlineVertex || s.ElemType[w2] == ElemCurveVertex) &&
                               w2 != ObjectEnd(s, o);
        if (continues) s.ElemValue[w2] = 0;  // the pen-up start of the rest
        else DeleteObjectVertex(p, w2);
        if (s.ElemType[o] != 0 && s.ElemValue[v] == 0) DeleteObjectVertex(p, v);
      }
    }
    if (s.ElemType[o] != 0) geomutil::UpdateObjectBounds(p, o);
  }
  sel.SelCount = 0;
  s.CurrentObject = saved != 0 && s.ElemType[saved] != 0 ? saved : int16_t{0};
  ClearChainBuffer(p);
}

int16_t SymbolPenCode(const Program& p, int16_t v) {
  const ElementStore& s = p.store;
  if (s.ElemType[v] != ElemSymbolVertex || PenDigit(s.ElemValue[v]) != 0) return 0;
  int16_t digit = 0;
  for (int16_t e = s.ElemNext[v]; s.ElemType[e] == ElemSymbolVertex && PenDigit(s.ElemValue[e]) != 0;
       e = s.ElemNext[e])
    digit = PenDigit(s.ElemValue[e]);
  return digit;
}

NumberingSuspended::NumberingSuspended(Program& p)
    : p_(p), layer_(p.store.NumberingLayer), replay_(p.command.ReplayState[1]) {
  p.store.NumberingLayer = 0;
  p.command.ReplayState[1] = 0;
}

NumberingSuspended::~NumberingSuspended() {
  p_.store.NumberingLayer = layer_;
  p_.command.ReplayState[1] = replay_;
}

}  // namespace tamsu::store
