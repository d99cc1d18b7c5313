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
#include "cad/store/store_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// ---- Walking -----------------------------------------------------------------

// ObjectEnd, ServiceElement, SectionEnd, NextObjectHeader and PenDigit read
// the store's arrays only; they are in store_state.h, for every layer.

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
// full or the layer's point numbers are used up at 32767 (message 16;
// nothing changed, an empty list stays empty). draw != 0 draws it.
int16_t AddPoint(Program& p, int16_t type, float x, float y, float value, int16_t draw);
// Removes p from the current layer's point list and frees it.
void DeletePoint(Program& p, int16_t pt);
// Erases and deletes every point of type t of the current layer.
void DeletePointsOfType(Program& p, int16_t t);

// ---- Objects -------------------------------------------------------------------

// Starts a new object of the kind (or reuses an empty last one) as the
// CurrentObject, after cleaning up a degenerate last object. An object whose
// header and four service elements do not all fit, or whose number would
// pass 32767, is refused like an element (message 16 once): nothing is
// taken and no object is current.
void BeginObject(Program& p, int16_t kind);
// Adds a vertex to the CurrentObject (beginning one by CommandFamily when
// none is current) in the section its type belongs to, numbered by its
// run's counter while numbering is on. flag 1..1000: drawn; any other: not
// drawn. value may be changed (a chain start is pen-up). Returns the vertex
// (possibly an element it joined), 0 when the store is full.
int16_t AddObjectVertex(Program& p, int16_t type, float x, float y, float& value, int16_t flag);
// The same for a vertex copied with its number, never drawn: while
// numbering is off it keeps `number` (0 = unnumbered) and the run's counter
// is raised to at least it. A negative number is refused (0 returned,
// nothing added): numbers below 0 never enter the store this way.
int16_t AddObjectVertexCarryingNumber(Program& p, int16_t type, float x, float y, float& value, int16_t number);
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

// While it lives, vertices are added with the numbers given, the store
// numbering nothing (NumberingLayer and the replay's numbering switch off);
// both come back as they were at its end.
class NumberingSuspended {
 public:
  explicit NumberingSuspended(Program& p);
  ~NumberingSuspended();
  NumberingSuspended(const NumberingSuspended&) = delete;
  NumberingSuspended& operator=(const NumberingSuspended&) = delete;

 private:
  Program& p_;
  int16_t layer_, replay_;
};

}  // namespace tamsu::store
