// cad/geomutil: the state of the geometry utilities: the view's pixel size
// (DOT), the text store with its cache, the stroke font once read, the
// display scale and the snap, the command line's coordinate markers, the
// curve generator's control points and the merge numbering, with the pick
// state of pick_state.h. Plain data; the procedures are in the other headers
// of this folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cad/geomutil/pick_state.h"
#include "common/vb_array.h"

namespace tamsu {
struct Program;
}
namespace platform {
class OutlineFonts;
}
namespace platform::ui {
struct Control;
}

namespace tamsu::geomutil {

// ---- Text store, stroke font and glyph buffer -----------------------------------

struct TextStore {
  std::string CurrentText;  // the text last read, or last written
  float TextStoreCount = 0;  // the highest record in use; a new text takes the next

  // A regeneration of a layer in a size takes again the records its texts
  // took the last time (WriteNewTextRecord), in the order taken, so that
  // regrades, size switches and undo do not grow Text.fil.
  std::map<std::pair<int16_t, int16_t>, std::vector<float>> RegeneratedRecords;  // (layer, size) -> records
  std::vector<float>* Reusing = nullptr;  // the list of the regeneration under way; none outside one
  size_t ReuseNext = 0;                   // its next record

  // Write-through cache, valid while the file has the size and time seen last.
  std::map<int32_t, std::string> Cache;
  int64_t SeenSize = -1;  // -1: not seen yet
  std::filesystem::file_time_type SeenTime{};
};

// The stroke font as read from Alpha.wod: record r (from 1) at [r - 1].
struct StrokeFont {
  bool Read = false;     // the file has been read (a missing file reads as empty)
  std::vector<int16_t> A, B;
};


inline constexpr int kGlyphOutlineBufferSize = 10240;  // 16-bit values of one outline glyph

struct GeomUtilState {
  float UnitsPerPixel = 1;  // drawing units per pixel of the current view; the constant DOT
  TextStore Texts;          // Text.fil and CurrentText
  StrokeFont Stroke;        // Alpha.wod, read on first use
  std::array<int16_t, kGlyphOutlineBufferSize> GlyphOutlineBuffer{};  // one outline glyph, reused
  std::shared_ptr<platform::OutlineFonts> Fonts;  // the font library, opened on first use
};

// ---- Extents --------------------------------------------------------------------

// The drafting family measures its own objects, by kind; it registers the
// two measurers at start-up (RegisterExtentMeasurers). The dimension
// measurer computes and stores the extent of dimension h as
// UpdateObjectBounds would (drawing it with `colour` in measuring mode); the
// text framer gives the four corners of text h's frame box, or false when
// the text has none (then only its outline vertices count). A measurer never
// registered shows message 135.
using DimensionMeasurer = void (*)(Program& p, int16_t h, int32_t colour);
using TextFramer = bool (*)(Program& p, int16_t h, std::array<float, 4>& x, std::array<float, 4>& y);
struct ExtentMeasurers {
  DimensionMeasurer MeasureDimension = nullptr;
  TextFramer ComputeTextFrame = nullptr;
};

// ---- Display scale --------------------------------------------------------------

// The digitizer alignment: factor = measured / true length (0 = none yet),
// the measured line's angle (degrees), its cosine and sine, and the origin.
struct ScaleCorrectionValues {
  float Factor = 0, Angle = 0, Cos = 1, Sin = 0, OriginX = 0, OriginY = 0;
};

struct ViewScale {
  // Display scale.
  float BaseUnitsPerPixel = 1;  // drawing units per pixel at zoom 1 (from the settings)
  float DrawingAreaPixelWidth = 800, DrawingAreaPixelHeight = 600;
  float FullXMin = -400, FullXMax = 400, FullYMin = -300, FullYMax = 300;  // the view at zoom 1
  float CurrentZoom = 1;          // width of the view at zoom 1 over the shown width, rounded; XYMess panel 2
  float LifeSizeRatio = 0;        // drawing units per physical unit of screen at zoom 1; 0 not mm/cm/inch

  // The last-point marker: an XOR box of half-side 3 PickSize in white.
  int16_t LastPointShown = 0;     // 0 or -1
  float LastPointX = 0, LastPointY = 0;
  // While above 0 the box is kept off the screen: LastPointShown and the
  // point follow every request, and the box is drawn once the hold ends.
  int16_t LastPointHeld = 0;

  // Digitizer alignment.
  ScaleCorrectionValues ScaleCorrection;          // as measured
  ScaleCorrectionValues PreparedScaleCorrection;  // as applied to the points that follow
  float TabletDefaultOriginX = 0, TabletDefaultOriginY = 0;

  // Snap (read by the point snap and the grade-id pick).
  int16_t SnapMode = 0;
  int16_t SpecialSnapButton = 0;  // 1..3: ParaToolbar button 15..17 chosen (value + 14)
  float GridStepX = 10, GridStepY = 10;  // grid of snap mode 1; 0 no grid that way
  int16_t CursorImageIndex = 0;          // CursorList image of the drawing area outside the automatic snap

  ExtentMeasurers extentMeasurers;  // registered by the drafting family
};

inline constexpr int16_t kMsgSnapFailed = 130;

// ---- Keyboard entry -------------------------------------------------------------

inline constexpr int kTypedValueListSize = 6;  // values a list entry keeps
inline constexpr int16_t kSnapTypedCoordinates = 10;

// The crossing search the rule "Ino > 1" tests by: the piece commands'
// IntersectOffsetLineWithOutline, registered at start-up
// (RegisterCrossingSearch). It fills the CrossingList (mode 31: the line
// through (x1, y1), (x2, y2) near (x3, y3), shifted by offset to both sides)
// and returns the number of crossings. Never registered: no crossing.
using CrossingSearch = int16_t (*)(Program&, int16_t mode, float x1, float y1, float x2, float y2, float x3,
                                   float y3, float offset);

struct KeyboardEntryState {
  int16_t CoordinateMarkerX = 0;  // the last coordinate list held an X (or x)
  int16_t CoordinateMarkerY = 0;  // ... a Y (or y)
  float LastPickX = 0, LastPickY = 0;  // the last accepted point pick, after the pick offset

  CrossingSearch IntersectOffsetLineWithOutline = nullptr;
};

// ---- Curve generation -----------------------------------------------------------

inline constexpr int kMaxCurveControlPoints = 512;  // the generator's working arrays
inline constexpr int16_t kMsgOverControlPoints = 131;  // a section would exceed 512 control points

// Points 1..Count are in use; 0 when the list is free.
struct ControlPointList {
  int16_t Count = 0;
  vb::VbArray<float, 1, kMaxCurveControlPoints> X, Y;
};

struct CurveState {
  ControlPointList CurveControlPoints;  // the section being generated; the generator leaves it as it is
};

// ---- Merged journal lines -------------------------------------------------------

inline constexpr int kMaxMacroFields = 18;
inline constexpr std::string_view kSnapLineTitle = "Snap Pt";
inline constexpr std::string_view kSnapLinePrompt = "Data Format: 1,Snap,X,Y,Pat1,Pt1,Pat2,Pt2,Result";

}  // namespace tamsu::geomutil
