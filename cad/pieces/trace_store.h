// cad/pieces: the trace-curve store, 36 slots of free-form curves traced on
// the digitizer or with the mouse, or copied from a piece, kept to be laid
// onto pieces later. Its files, in C:\ProTamsu\DazEdev\Poly\ (text records,
// fields by ","):
//
//   Poly0.Cuv   36 lines; line i slot i: point count, format, sections
//               (format 4 for every curve this program stores; 0: the pen
//               codes of the curve file are read as 0)
//   PolyN.Cuv   slot N (1..36): exactly count lines of X, Y (single),
//               pen code (integer)
//
// Pen codes: 0 a generated point, 1 a smooth control point, -1 a corner
// (every curve starts with one), 9 pen up (a new stroke begins).
//
// The index is the authority: a curve file is read only for the count the
// index gives, and only for a slot of at least 2 points. A damaged or short
// file gives empty slots and a message (199 the index, 200 a curve file);
// nothing is written back until a command stores a curve. Files are written
// into a temporary file and renamed over the old one; a failed write is told
// (message 201) and leaves the old file.
//
// The current curve (CurrentTraceSlot's) is held in the OutlineBuffer, which
// other commands overwrite: it is read again when a slot is chosen and at the
// start of every placement.
#pragma once

#include <cstdint>
#include <string>

#include "cad/pieces/pieces_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr int16_t kTraceCurvePoints = 10240;  // the OutlineBuffer's points
inline constexpr int16_t kTracePenUp = 9;
inline constexpr int16_t kTraceFormat = 4;
inline constexpr int16_t kMsgTraceIndexDamaged = 199;  // Poly0.Cuv missing or damaged, as extra
inline constexpr int16_t kMsgTraceCurveDamaged = 200;  // a PolyN.Cuv missing or short, its name as extra
inline constexpr int16_t kMsgTraceWriteFailed = 201;   // a file of the store not written, the fault as extra

// The Windows path of slot's file: 0 the index, 1..36 a curve.
std::string TraceSlotPath(int16_t slot);

// mode 1 reads, -1 writes slot's file (0 the index). A curve slot of fewer
// than 2 points touches no file and leaves its preview as it is; otherwise
// `draw` non-zero draws the slot's preview, 0 clears it. False when a file
// could not be read or written (told by its message).
bool ReadWriteTraceSlot(Program& p, int16_t mode, int16_t slot, int16_t draw);

// The current curve's points (1..count) in the OutlineBuffer's arrays.
int16_t CurrentTracePointCount(const Program& p);

// The 68 x 52 pixel preview of a slot: the scale and where point (x, y) is
// drawn (u, v), the box's centre at (33, 25), y upwards. False for a curve
// whose points all coincide: the box keeps what it shows.
struct TracePreviewScale {
  float scale = 0, cx = 0, cy = 0;
  float U(float x) const { return 33 + scale * (x - cx); }
  float V(float y) const { return 25 - scale * (y - cy); }
};
bool TracePreviewOf(const Program& p, int16_t count, TracePreviewScale& s);

// The current curve and its mirror image across its chord as a rubber
// band (show non-zero), or that preview erased (0).
void PreviewTraceCurve(Program& p, int16_t show);

// The current curve's control points into the ChainBuffer, the curve through
// them into the AuxPointBuffer, drawn in red; the curve itself is kept.
void DrawTraceCurve(Program& p);

// Draws the current curve carried so that its first point lies on A and
// its last on B (the command engine's trace-curve map).
void MapTraceCurve(Program& p, float ax, float ay, float bx, float by);

// Reads the current curve and puts it, centred on the origin, into the
// AuxPointBuffer for placement (AuxNumber 1 a control point, -1 a stroke
// start; AuxPen 1 at corners and stroke starts) and its shape into
// PolylineBufferA, where the drawing area's placement keys turn and scale
// it from (their increment, zoom and angle start again at 0.1, 1 and 0).
// A shown rubber band is erased first and the drawing area takes the
// keyboard.
void PrepareTraceCurve(Program& p);

// The replay's readers of the laid curve's records (after grading's own):
//   -63, TraceMappingMode (the pieces' TraceCurveOption: 0 Reference,
//        1 Mapping Onto); the AuxPointBuffer is emptied
//   -64, X, Y, AuxNumber, AuxPen: one point appended
void RegisterTraceRecords(Program& p);

// Registers with the command engine what placing a trace curve needs: the
// entry operations -82 (DrawTraceCurve) and -84 (the centred curve moved to
// the point of step 1 and drawn), the undo of the previews of -81 and -83,
// and the rubber-band figure 173 (the centred curve at the cursor; a point
// with AuxNumber -1 starts a new stroke).
void RegisterTraceOperations(Program& p);

// The AuxPointBuffer segment nearest to PickCursorX/Y within 64 pixels,
// its foot into PickFoundX/Y; 0 for none.
int16_t NearestWorkSegment(Program& p);

}  // namespace tamsu::pieces
