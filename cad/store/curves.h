// cad/store: curve regeneration and rebuild. A curve is kept as a short chain
// of control points; everything drawn or stored between them is generated
// (spline.h). The three routines here share one rule for cutting a chain into
// curve sections:
//   RegenerateCurve      the ChainBuffer follows its moved fixed points and
//                        its preview is generated into the AuxPointBuffer;
//   RebuildCurveObject   the TempPointList follows its moved fixed points and
//                        is written into the store as a new object;
//   LoadCurveIntoBuffer  the closed outline the TempPointList would give is
//                        previewed in the AuxPointBuffer.
// Callers: the drafting commands, the step operations and rubber band, the
// piece, dart, seam and modify commands, digitizing, the imports and the redraw.
//
// A curve object written by RebuildCurveObject:
//   header    ElemValue = CurveSectionCount * 10 + CurveModeFlag
//   vertices  type 31, ElemValue = tens(code) + 0 (first vertex), 1 (a point
//             on a curve) or 2 (the end of a straight segment or of a curve
//             section); tens(c) is c / 10 truncated, times 10.
// Only control points are numbered; generated points are not, so loading the
// object back (LoadCurveToTempPoints) gives the control points again.
//
// Limits: a section holds at most 512 control points; a preview that would
// not fit the 10,240 points of the AuxPointBuffer is refused whole.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::store {

inline constexpr int16_t kRebuildStretch = 1;  // mode of RebuildCurveObject; other values: similarity

// Rebuilds the AuxPointBuffer from the ChainBuffer. follow != 0 first moves
// the inner points of every run between fixed points with the similarity
// that carries the run's old ends onto the new ones. In a version-4 drawing a
// section is cut after 16 control points (SectionEnd is set for good). A
// section of more than 512 control points shows message 131 once and is
// generated through 512 whose last is its end. Empties the OutlineBuffer and
// CurveControlPoints at the end.
void RegenerateCurve(Program& p, int16_t follow);

// Makes the points of the TempPointList follow their moved fixed points
// (mode kRebuildStretch: each axis keeps its relative place in its run; other
// modes: the similarity of the run's ends). With kind > 0 writes them as a new
// object of that kind, the CurrentObject, with the generated curve points
// between the control points; every section ends at its own end point, also
// when its curve cannot be generated (it is then written as a polyline). When
// the store fills up on the way the object is deleted again and none is current.
void RebuildCurveObject(Program& p, int16_t mode, int16_t kind);

// Erases the drawn AuxPointBuffer and previews in it the closed outline of the
// TempPointList. closingShown 0 erases the closing stretch of the preview.
// Nothing while a journal is replayed without "View Process".
void LoadCurveIntoBuffer(Program& p, int16_t closingShown);

}  // namespace tamsu::store
