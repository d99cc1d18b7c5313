// cad/geomutil: element look-ups. Journal lines and commands name points,
// objects and vertices by number; these turn the numbers into element ids of
// the CurrentLayer. While a graph file is merged (MergeState 1) the numbers
// are the merged file's and are shifted by the merge offsets; after a
// version-4 graph file was opened a number that is not found falls back to
// the last element of the list searched. Also two quick geometric tests on
// stored elements. Nothing here changes the drawing (a point is found by
// number through the store's index of points, which the look-up lays out).
//
// Callers: the journal replay and grading, pick validation, the step
// operations, object drawing and plotting, the DXF exports, the piece and
// digitizer commands; AngleWithinArc the nearest-element search and the snap.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// The point of the CurrentLayer whose ElemNumber is `number` (shifted while
// merging); 0 when none, or the layer's last point after a version-4 file.
int16_t FindPointByNumber(const Program& p, int16_t number);
// The object header of the CurrentLayer with that number, likewise.
int16_t FindObjectByNumber(const Program& p, int16_t number);
// The vertex of object h numbered `number` in any of the four number ranges
// (a plain number first, then seam, notch, symbol); 0 when none, or the
// object's last element after a version-4 file.
int16_t FindObjectVertex(const Program& p, int16_t h, int16_t number);
// In the object numbered `pattern` (or the caller's h when pattern is 0; h is
// then left alone, else it becomes the object found or 0), the vertex of
// `number` and `type`, searched in the section of that type: notches for the
// outline and seam types, section 4 for symbols, piece texts and mold lines.
// A second pass takes the number in any range and any type. Returns 0 when none.
int16_t FindElementInPattern(const Program& p, int16_t pattern, int16_t& h, int16_t number, int16_t type);
// The vertex after which the next vertex of the current pattern object goes
// (its insertion anchor, else its last element) when it has `type`; else 0.
int16_t LinkedElementOfType(const Program& p, int16_t type);
// The 1-based TempPointList slot whose VertexNumber is `number`; 0 when none.
int16_t FindTempPoint(const Program& p, int16_t number);
// True when the extent of object h overlaps the ViewWindow (touching counts).
bool ObjectInView(const Program& p, int16_t h);
// True when the direction from the centre of arc a to (px, py) lies within the
// arc's range; `angle` then holds that direction inside the range (350..370
// takes 5 as 365). Without a radius above 0, false and `angle` is untouched;
// otherwise a miss leaves the plain direction 0..360 in `angle`.
bool AngleWithinArc(const Program& p, int16_t a, float px, float py, float& angle);

}  // namespace tamsu::geomutil
