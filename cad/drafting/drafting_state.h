// cad/drafting: the state of the drafting commands that the lower subsystems
// read. The OutlineBuffer is the point buffer shared by hatching, text
// outlines, piece intersections and trace curves: the scan-line routines of
// the drafting commands read it; the glyph drawers append the strokes of a
// text to it while strokes are being collected. The CrossingList holds the
// crossings of a line with an outline (or points located on it) as the last
// search left them; the crossing searches fill it, the pick validation's rule
// "Ino > 1" and the command engine's undo of the crossing entry operations
// read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/vb_array.h"
#include "platform/ttf.h"

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

inline constexpr int kOutlineBufferSize = 10240;  // points, numbered from 1

// Points 1..Count are in use.
struct OutlineBuffer {
  int16_t Count = 0;
  vb::VbArray<float, 1, kOutlineBufferSize> X;
  vb::VbArray<float, 1, kOutlineBufferSize> Y;
  vb::VbArray<int16_t, 1, kOutlineBufferSize> Pen;  // 1 = line to this point, 0 = move to it
};

inline constexpr int kCrossingListSize = 32;  // a scan drops the crossings beyond

// After IntersectScanLine only X is set, as positions along the scan line in
// the turned frame; after SortCrossings both hold drawing coordinates.
struct CrossingList {
  int16_t Count = 0;                            // entries 1..Count; 1 and 2 the pair a search chose
  std::array<float, kCrossingListSize + 1> X{}, Y{};  // entry 0 unused
};

// ---- The executor frame (executor_frame.h) --------------------------------------

// The family branches of RunGeoPatCommand, in the order their prefixes are
// tested: "Pt", "Ln", "EsSg", "EsCv", "Cr" or "Cir", "Mod" or "Mld" (the
// bends of the piece and mold families), "Arc", "Pol", "Del", "Crv", "Sgm",
// "Pat".
enum class GeoPatFamily : uint8_t {
  Point, Line, EasySegment, EasyCurve, Circle, Bend, Arc, Polyline, Delete, CurveEdit, Segment, Pattern, kCount
};
inline constexpr size_t kGeoPatFamilyCount = static_cast<size_t>(GeoPatFamily::kCount);

// A family branch: runs the verb of the current command and makes its
// elements; true when the command took effect (CommandDone).
using FamilyBranch = bool (*)(Program& p);

// The end of the last along-circle arc: the next repetition starts there.
struct RepeatMemory {
  float X = 0, Y = 0;
  float Element = 0, SecondElement = 0;  // the two elements that met there, as singles
};

// The text commands' own font, kept while TextFontRecord is borrowed for
// drawing other texts, and the place Txt_EditTex has reached.
struct SavedTextFontRecord {
  int16_t EditLine = 0;  // the text line Txt_EditTex edits next
  int16_t HeldEnd = 0;   // the object's end reference while Txt_EditTex works on a shortened text
  // Height, width, weight, italic, charset, quality, pitch and family and
  // the face name; an empty face: nothing saved yet.
  platform::LogFont Font;
};

// What the last element deletion removed, enough to put it back. The
// elements are named by id; the record is checked before every use (its
// object still a pattern of the current layer, its anchor inside it) and
// emptied when a command deletes its object.
struct DeletedElementRecord {
  int16_t object = 0;        // the CurrentObject when the element was deleted
  int16_t objectNumber = 0;  // its ElemNumber: a header freed and taken again is not the same object
  int16_t anchor = 0;        // the element after which the element goes back; 0 nothing to undo
  int16_t type = 0;          // 31, 34, 32 or 33; 0 when nothing that can be put back was removed
  int32_t attr = 0;          // colour * 10 + line style of the element
  float x = 0, y = 0, value = 0;     // its first vertex
  float x2 = 0, y2 = 0, value2 = 0;  // the element after it
  bool objectGone = false;   // the deletion took the pattern's last element: undo makes a new pattern
};

// A piece-text point a pattern carries into its piece: the TextPointBuffer
// of the pattern conversion (at most kWorkBufferSize points).
struct TextPoint {
  float X = 0, Y = 0;
  int16_t Code = 0;  // the TextStore record
};

// The easy palette's two layouts (segment frame or curve frame opened), which
// the shell's palette states lay out; registered at start-up.
using EasyPieceLayoutSetter = void (*)(Program& p, int16_t state);

struct DraftingState {
  EasyPieceLayoutSetter EasyPieceLayout = nullptr;
  std::array<FamilyBranch, kGeoPatFamilyCount> branches{};  // by GeoPatFamily; null = not built
  // Sides and rounded values of the records -11, -12, -13: slot n at [n - 1].
  // Live, the executors set them; a replay fills them from the record before
  // the command.
  std::array<int16_t, 3> MacroParameters{};
  // A parameter record the journal refused during the current command: the
  // frame takes the command's records off again and refuses the command.
  bool ParameterRecordLost = false;
  RepeatMemory repeatMemory;
  int16_t RelativeCoordinates = 0;  // "Relative Coor." of the segment palette
  // The curve creation. PendingCurveCommand is the command the curve being
  // drawn in CreateCrvFrm is handed to when the window closes ("Crv_OpenCrv",
  // "Crv_CloseCrv" or a piece command); the command engine's curve interlude
  // keeps the waiting command's name here too, and a "Pol" command counts to
  // the family "Pat" when it begins with "Crv", else to "Pcs".
  std::string PendingCurveCommand;
  int16_t ViewControlPoints = 0;           // "View Ctrl Pt": the drawing marks curves' control points
  // Kept in CadPara.Stp.
  int16_t ArcStepMode = 0;          // how arcs and circles are cut into steps
  int16_t ArcStepValue = 0;         // the step of that mode
  float HatchAngle2 = 0, HatchSpacing2 = 0;  // the cross hatch's second angle and spacing
  platform::LogFont TextFontRecord;  // the TrueType font of the text commands
  SavedTextFontRecord SavedTextFont;  // the text commands' own font, put back after a text
  std::string MeasuringLabelFont;      // the face of the text palette's measuring label LabLen
  int16_t TextFontActive = 0;  // the text commands work with a TrueType font of their own
  std::string TextFontName;    // its face name as a plain text
  // The shared scratch point: a text's anchor, advanced line by line, so
  // that after a text is drawn it holds where a further line would begin.
  float WorkPointX = 0, WorkPointY = 0;
  DeletedElementRecord DeletedElement;
  int16_t PolygonStart = 0;  // the ChainBuffer number of the first point of the polygon being snapped
  std::vector<TextPoint> TextPointBuffer;  // filled and emptied by a pattern conversion
  // The last hatch parameter record (-26) a replay read, until the command
  // whose block it is in takes it: a hatch command takes the hatch values,
  // a pattern conversion only the arc steps, which the reader set at once.
  struct PendingHatchRecord {
    bool pending = false;
    float angle = 0, spacing = 0, kind = 0;
  } PendingHatchParameters;  // the last deletion of the "Del" commands
  // A character's outline parked while it is filled.
  OutlineBuffer SecondOutlineBuffer;
};

}  // namespace tamsu::drafting
