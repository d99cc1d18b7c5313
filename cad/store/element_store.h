// cad/store: the element store, the data model of the pattern program. Owns
// the element arrays, the one ring that joins them (ElemNext, ElemPrev), its
// free list and the layer list tables. Every command changes the drawing only
// through the operations below and reads it by walking the runs of the ring;
// redraw, picking and the file readers walk it too. It never draws by itself:
// what it adds or erases is drawn by the element and object drawing
// (draw_elements.h, draw_objects.h).
//
// The ring. Following ElemNext from any id but 0 visits all 65,535 other ids.
// It is cut into runs that never interleave:
//   free list      FreeListHead .. FreeListTail
//   layer points   LayerPointFirst[l] .. LayerPointLast[l]
//   layer objects  LayerObjectFirst[l] .. end reference of LayerObjectLast[l]
// A new list is begun in front of the free head; a run grows only inside
// itself; a freed element goes behind the free tail. ElemPrev is always the
// inverse of ElemNext. Id 0 is never allocated and links only to itself.
//
// An object is a contiguous part of its layer's object run:
//   header            ElemType = kind, ElemAttr = end reference (last element),
//                     ElemNumber = object number
//   service 1..4      ElemType = kind, ElemAttr = end of section k (0 empty),
//                     ElemNumber = vertex counter of section k
//   vertices          section after section
// The next object's header is the element after the end reference.
// Piece sections: 1 outline (numbers from 1), 2 seam (10001), 3 notches
// (20001), 4 symbols, piece texts, mold lines (25001). Texts: 1 anchor and
// lines, 2 outline (10001).
#pragma once

#include <cstdint>

#include "common/vb_array.h"

namespace tamsu {
struct Program;
}

namespace tamsu::store {

inline constexpr int kElemLo = -32768;
inline constexpr int kElemHi = 32767;
template <class T>
using ElementArray = vb::VbArray<T, kElemLo, kElemHi>;  // one entry per element id

inline constexpr int kLayerCount = 13;  // layer tables 1..13; 1..12 can be made current
inline constexpr int16_t kFirstJournaledLayer = 7;
inline constexpr int16_t kLastJournaledLayer = 12;
using LayerArray = vb::VbArray<int16_t, 1, kLayerCount>;

// FreeElementCount after a reset. It is what is shown, not the true number of
// free ids (65,535): allocation stops below kFreeCountFloor, three ids short
// of the whole ring, so 65,532 allocations succeed after a reset.
inline constexpr int32_t kFreeCountAfterReset = 60000;
inline constexpr int32_t kFreeCountFloor = -5531;
inline constexpr int16_t kMsgStoreFull = 16;

// Element type codes of points and vertices.
inline constexpr int16_t ElemPoint = 21;
inline constexpr int16_t ElemInfiniteLine = 22;  // a*x + b*y = c: a X, b Y, c Value
inline constexpr int16_t ElemCircle = 23;        // centre X, Y, radius Value
inline constexpr int16_t ElemEasySegmentVertex = 24;
inline constexpr int16_t ElemEasyCurveVertex = 25;
inline constexpr int16_t ElemMoldVertex = 26;
inline constexpr int16_t ElemMoldText = 27;
inline constexpr int16_t ElemOutlineVertex = 31;
inline constexpr int16_t ElemArcVertex = 32;     // the element after it holds the angles
inline constexpr int16_t ElemCircleVertex = 33;
inline constexpr int16_t ElemCurveVertex = 34;
inline constexpr int16_t ElemTextAnchor = 51;
inline constexpr int16_t ElemTextLine = 52;
inline constexpr int16_t ElemHatchLine = 55;
inline constexpr int16_t ElemSeamVertex = 62;
inline constexpr int16_t ElemSymbolVertex = 63;
inline constexpr int16_t ElemNotchVertex = 64;
inline constexpr int16_t ElemPieceTextVertex = 65;
inline constexpr int16_t ElemMoldLineVertex = 67;

// Object kinds (type of a header and of its service elements).
inline constexpr int16_t KindPattern = 2;
inline constexpr int16_t KindDimension = 3;
inline constexpr int16_t KindText = 4;
inline constexpr int16_t KindHatch = 5;
inline constexpr int16_t KindPiece = 6;
inline constexpr int16_t KindDigitizedPiece = 7;

// Vertex number bases of the sections (the first vertex takes base + 1).
inline constexpr int16_t kSeamNumberBase = 10000;
inline constexpr int16_t kNotchNumberBase = 20000;
inline constexpr int16_t kSymbolNumberBase = 25000;

// Codes of DeletePieceSection.
inline constexpr int16_t kDeleteSeams = 62;
inline constexpr int16_t kDeleteNotches = 64;
inline constexpr int16_t kDeleteSymbols = 63;
inline constexpr int16_t kDeleteSymbolsKeepTexts = -63;

// The element arrays and the free list. Sizes: 65,536 entries each.
struct ElementStore {
  ElementArray<int16_t> ElemType;     // type code; object kind for headers and service elements; 0 free
  ElementArray<int16_t> ElemCommand;  // recorded command that made or restamped it
  ElementArray<int32_t> ElemAttr;     // colour*10 + line type; header: end reference; service: section end
  ElementArray<int16_t> ElemNumber;   // point, object or vertex number; service: section counter
  ElementArray<float> ElemX, ElemY;   // coordinates, drawing units (other meanings by type)
  ElementArray<float> ElemValue;      // radius, c, pen code, TextStore record ...
  ElementArray<int16_t> ElemNext;     // successor in the ring
  ElementArray<int16_t> ElemPrev;     // predecessor in the ring

  int16_t FreeListHead = 0;  // allocation takes it; 0 until the first reset built the ring
  int16_t FreeListTail = 0;  // freeing appends behind it
  // Starts apart from kFreeCountAfterReset: the reset rebuilds the ring only
  // when the count differs from it, and the first reset must build it.
  int32_t FreeElementCount = 0;
  int16_t StoreFullWarned = 0;  // message 16 shown for the refusal in progress
  int16_t DrawingChanged = 0;   // 1 after any allocation or free; the graph-file reader and writer clear it

  // Working references.
  int16_t CurrentObject = 0;             // header of the object being built or edited
  int16_t InsertAnchors[2] = {0, 0};     // [0] point, [1] vertex insertion anchor; 0 = append
  int16_t ClearedLastPoint = 0;          // last point of the layer when the area was last cleared
  int16_t ClearedObject = 0;             // current pattern object at that clearing
  int16_t ClearedObjectEnd = 0;          // its end reference at that clearing
  int16_t NumberingLayer = 0;            // points and vertices are numbered while this + ReplayState[1] != 0
  int16_t KeepPointNumbers = 0;          // version-4 drawings keep point numbers across an emptied list
};

// The layer list tables, index 1..13, and the current layer.
struct LayerTable {
  LayerArray LayerPointFirst;     // first element of the point list; 0 empty
  LayerArray LayerPointLast;      // last element of the point list
  LayerArray LayerObjectFirst;    // header of the first object; 0 empty
  LayerArray LayerObjectLast;     // header of the last object
  LayerArray LayerPointCounter;   // last point number given
  LayerArray LayerObjectCounter;  // last object number given
  LayerArray LayerCommandCount;   // commands recorded in the layer's journal
  LayerArray LayerInUse;          // 1 when the layer holds or held data its journal describes
  int16_t CurrentLayer = 1;       // 1..12
};

// ---- Walking -----------------------------------------------------------------

// The end reference of an object header: its last element.
inline int16_t ObjectEnd(const ElementStore& s, int16_t h) { return static_cast<int16_t>(s.ElemAttr[h]); }
// Service element k (1..4) of the object h.
int16_t ServiceElement(const ElementStore& s, int16_t h, int k);
// The end of section k (1..4) of h; 0 when empty.
int16_t SectionEnd(const ElementStore& s, int16_t h, int k);
// The header after h in its object run (meaningful only before the run's last).
inline int16_t NextObjectHeader(const ElementStore& s, int16_t h) { return s.ElemNext[ObjectEnd(s, h)]; }
// The pen digit of a vertex: its value rounded half to even, modulo 10 (sign of the value).
int16_t PenDigit(float value);

// ---- Reset, allocation and freeing --------------------------------------------

// True when the drawing reset has to rebuild the store: an element was
// allocated or freed since the last reset (FreeElementCount is not its reset
// value, or the size cache holds sizes of the drawing), or none was ever made.
bool StoreResetNeeded(const Program& p);
// Rebuilds the ring from the Tools link arrays (InitTamsu), frees every
// element, zeroes the layer tables 1..13 and empties the size geometry cache.
// mode 2 marks layers 7..12 that held elements as in use (other modes clear
// their flags) and keeps layers 1..6 whole: their elements, ids, lists,
// counters and command counts; FreeElementCount is then 60000 less what they
// hold. The working references are cleared: they named old elements.
void ResetElementStore(Program& p, int16_t mode);
// Moves e from its place in the ring to directly after a. e is not a or 0.
void RelinkElement(Program& p, int16_t e, int16_t a);
// Takes the free head and places it after a. Returns it, or a when refused
// (store full: message 16, shown once until an allocation succeeds again).
int16_t AllocElement(Program& p, int16_t anchor);
// Moves e behind the free tail and clears its type; its fields stay.
void FreeElement(Program& p, int16_t e);
// ElemCommand(e) = LayerCommandCount of the current layer, plus 1 while a
// journaled layer records (the number the command will receive).
void StampCommandNumber(Program& p, int16_t e);

// ---- Points --------------------------------------------------------------------

// Adds a point-list element of the current layer behind its last point (or
// the point insertion anchor). Returns the new element; 0 when the store is
// full (nothing changed, an empty list stays empty). draw != 0 draws it.
int16_t AddPoint(Program& p, int16_t type, float x, float y, float value, int16_t draw);
// Removes p from the current layer's point list and frees it.
void DeletePoint(Program& p, int16_t pt);
// Erases and deletes every point of type t of the current layer.
void DeletePointsOfType(Program& p, int16_t t);

// ---- Objects -------------------------------------------------------------------

// Starts a new object of the kind (or reuses an empty last one) as the
// CurrentObject, after cleaning up a degenerate last object. An object whose
// header and four service elements do not all fit is refused like an
// element (message 16 once): nothing is taken and no object is current.
void BeginObject(Program& p, int16_t kind);
// Adds a vertex to the CurrentObject (beginning one by CommandFamily when
// none is current) in the section its type belongs to. flag 0: not drawn;
// flag < 0 or > 1000: not drawn and -flag is the forced number used while
// numbering is off. value may be changed (a chain start is pen-up). Returns
// the vertex (possibly an element it joined), 0 when the store is full.
int16_t AddObjectVertex(Program& p, int16_t type, float x, float y, float& value, int16_t flag);
// Takes the CurrentObject out of the layer's object-list bounds; frees nothing.
void RemoveObjectFromLayer(Program& p);
// Removes v from the CurrentObject and frees it; the object goes with its last vertex.
void DeleteObjectVertex(Program& p, int16_t v);
// Deletes the object h with all its elements (nothing for 0).
void DeleteObject(Program& p, int16_t h);
// Erases and deletes every object of kind k (2..7) of the current layer.
void DeleteObjectsOfKind(Program& p, int16_t k);
// Deletes a section of the piece h: kDeleteSeams, kDeleteNotches,
// kDeleteSymbols, kDeleteSymbolsKeepTexts.
void DeletePieceSection(Program& p, int16_t h, int16_t code);
// Deletes what the WorkspaceSelection lists, then empties it.
void DeleteMarkedObjects(Program& p);
// The pen digit of the symbol figure that v starts, else 0.
int16_t SymbolPenCode(const Program& p, int16_t v);

}  // namespace tamsu::store
