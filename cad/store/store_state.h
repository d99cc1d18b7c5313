// cad/store: the state of the store and its drawing: the element arrays and
// their ring, the layer tables and journals, the grade traces, the size
// geometry cache, the output device and the temporary points, the work
// buffers, the formula list and what the redraw keeps between passes. Plain
// data; the procedures are in the store's other headers.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cad/drafting/drafting_state.h"
#include "common/vb_array.h"
#include "platform/paths.h"
#include "common/vb_file_handle.h"
#include "platform/ttf.h"

namespace tamsu {
struct Program;
}
namespace platform {
class Canvas;
class Printer;
class PlotStream;
}  // namespace platform

namespace tamsu::store {

// ---- The element store and the layer tables -------------------------------------
inline constexpr int kElemLo = -32768;
inline constexpr int kElemHi = 32767;
template <class T>
using ElementArray = vb::VbArray<T, kElemLo, kElemHi>;  // one entry per element id

// An element array whose writes are noticed: every access that may write
// (the index of a store not taken const, a fill, a copy over it) marks it,
// and what is laid out from its values (the pick grid) takes the marks to
// know which may have changed. An index is listed as it is written, up to
// kListedMost of them; a fill, a copy over it or more writes than that mark
// the whole array. Read through a const store it marks nothing.
template <class T>
class MarkedElementArray {
 public:
  static constexpr int kLo = kElemLo;
  static constexpr int kHi = kElemHi;
  static constexpr size_t kListedMost = 4096;
  MarkedElementArray() = default;
  MarkedElementArray(const MarkedElementArray& o) : a_(o.a_) {}
  MarkedElementArray& operator=(const MarkedElementArray& o) {
    a_ = o.a_;
    MarkAll();
    return *this;
  }

  T& operator[](int i) {
    if (i != last_) Mark(i);
    return a_[i];
  }
  const T& operator[](int i) const { return a_[i]; }
  void Erase() {
    MarkAll();
    a_.Erase();
  }
  void Fill(const T& x) {
    MarkAll();
    a_.Fill(x);
  }
  // Appends to `ids` the indices written since the last call and returns
  // true; false when any entry may have been written (then `ids` is left as
  // it was). Every mark is taken.
  bool TakeWritten(std::vector<int16_t>& ids) const {
    const bool listed = !all_;
    if (listed) ids.insert(ids.end(), listed_.begin(), listed_.end());
    listed_.clear();
    all_ = false;
    last_ = kNone;
    return listed;
  }

 private:
  static constexpr int kNone = kElemHi + 1;
  void Mark(int i) {
    last_ = i;  // a run of accesses to one entry is listed once
    if (all_) return;
    if (listed_.size() < kListedMost) {
      listed_.push_back(static_cast<int16_t>(i));
    } else {
      MarkAll();
    }
  }
  void MarkAll() {
    all_ = true;
    listed_.clear();
  }
  vb::VbArray<T, kElemLo, kElemHi> a_;
  mutable std::vector<int16_t> listed_;  // the indices written, while !all_
  mutable bool all_ = true;              // any entry may have been written
  mutable int last_ = kNone;             // the index listed last
};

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
// The data elements of dimensions (services 2 to 4 of a dimension object).
inline constexpr int16_t ElemDimCurveLength = 41;
inline constexpr int16_t ElemDimHorizontal = 42;
inline constexpr int16_t ElemDimVertical = 43;
inline constexpr int16_t ElemDimSlant = 44;
inline constexpr int16_t ElemDimAngle = 45;
inline constexpr int16_t ElemDimRadius = 46;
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

// ---- Pick runs ------------------------------------------------------------------
// A layer's runs of the ring laid out as arrays, so that the pick searches
// scan them by element kind instead of following ElemNext. They hold ids
// and positions only, never coordinates, numbers or values, which the
// searches read from the element arrays as they go. They stand for the ring
// and the element kinds as they were at LayoutChanges == BuiltAt, with the
// layer table's bounds below; object ends are checked on every scan. The store owns them beside the ring they mirror: only the store
// relinks, and every search of every folder above reads the same runs.
inline constexpr uint8_t kPickClassPoint = 0;   // points, mold texts, vertices before another kind: a box
inline constexpr uint8_t kPickClassVertex = 1;  // easy-segment, easy-curve and mold vertices before their like:
                                                // a box, the segment to the next, its midpoint
inline constexpr uint8_t kPickClassLine = 2;    // infinite lines
inline constexpr uint8_t kPickClassCircle = 3;  // circles
inline constexpr uint8_t kPickClassOther = 4;   // anything else: always scanned
inline constexpr int kPickClasses = 5;

struct PickObjectRun {
  int16_t Header = 0;
  int16_t Kind = 0;         // ElemType of the header when laid out
  int32_t End = 0;          // its end reference then
  int32_t FirstPos = 0;     // position of the first element after service element 4
  int32_t EndPos = 0;       // position of the end reference
  bool Plain = true;        // no arc or circle vertices: the box test covers every element
};

// Where the point run's elements lie: a grid of cells over the boxes within
// which each position's tests could accept the cursor, each position listed
// in every cell its box meets (pick_runs.cpp). Laid out for one layout of the
// runs and one value of the coordinates' changes, and carried on to later
// values by the positions written since (Moved); where that cannot be (too
// many written), it is laid out again only once the coordinates held over a
// few scans, so that a drag that moves everything at every step does not lay
// it out at every step.
struct PickGrid {
  bool Built = false;
  bool Ready = false;            // current for the search under way
  bool Taken = false;            // a search took it since the last settling (SettleLayerRuns)
  uint32_t RunsAt = 0;           // the runs' layout it was laid out for
  uint32_t CoordsAt = 0;         // the coordinates' changes then
  uint32_t ScansAt = 0;          // the coordinates' changes the scans below were made at
  mutable int32_t Scans = 0;     // point scans made without the grid at ScansAt
  double X0 = 0, Y0 = 0;         // the grid's corner
  double PerX = 0, PerY = 0;     // cells per drawing unit
  double Largest = 0;            // the largest coordinate in a box
  int32_t Cols = 0, Rows = 0;
  std::vector<int32_t> CellStart;  // Cols * Rows + 1 offsets into CellPos
  std::vector<int32_t> CellPos;    // the positions of each cell, ascending
  std::vector<int32_t> Always;     // positions every search lists: wide or unbounded boxes
  // The lines by direction and offset: each bucket holds lines whose
  // directions lie within HalfTurn of its middle (cosine, sine), sorted by
  // their signed distance from (LineX0, LineY0); LineAlways those every
  // search lists (no direction, coordinates not finite or too large).
  struct LineBucket {
    double Cos = 1, Sin = 0, HalfTurn = 0;
    int32_t Begin = 0, End = 0;  // into LineOffset and LineOrder
  };
  std::vector<LineBucket> LineBuckets;
  std::vector<double> LineOffset;
  std::vector<int32_t> LineOrder;  // the positions, in LineOffset's order
  std::vector<int32_t> LineAlways;
  double LineX0 = 0, LineY0 = 0;
  double LineFarthest = 0;         // the largest distance of a line from the drawing's origin
  // The positions whose coordinates were written since the layout, which
  // every search lists (their cells as laid out may no longer hold them),
  // and, by element id + 32768, the position of each element of the run.
  std::vector<int32_t> Moved;
  std::vector<uint8_t> IsMoved;  // by position
  std::vector<int32_t> PosOf;    // -1 for an element not in the run
  // The objects of the runs (by index in Objects) in the same cells, by the
  // boxes their headers hold; ObjectAlways those every search lists (wide
  // or unbounded boxes, and boxes written since the layout). PosOf holds
  // -2 - j for the two elements that hold object j's box.
  std::vector<int32_t> ObjectCellStart;
  std::vector<int32_t> ObjectCellPos;
  std::vector<int32_t> ObjectAlways;
  std::vector<uint8_t> ObjectIsAlways;  // by object
  // A search's work space, kept from search to search: the bits of the
  // positions or objects listed (all clear between searches).
  mutable std::vector<uint64_t> Bits;
  mutable std::vector<uint64_t> ObjectBits;
};

struct LayerPickRuns {
  bool Built = false;
  uint32_t BuiltAt = 0;
  uint32_t Serial = 0;  // which layout of the runs this is
  int16_t PointFirst = 0, PointLast = 0, ObjectFirst = 0, ObjectLast = 0;
  bool Usable = false;  // false when the runs did not close as the layer table says
  std::vector<int16_t> PointIds;                                 // the point run in ring order
  std::array<std::vector<int32_t>, kPickClasses> PointClassPos;  // positions in PointIds by class
  std::array<std::vector<int16_t>, kPickClasses> PointClassIds;  // the elements there
  std::array<std::vector<int16_t>, kPickClasses> PointClassNext;  // the element after each; 0 after the last
  std::vector<uint8_t> PointClass;                               // the class of each position
  std::vector<int16_t> PointNext;                                // the element after each; 0 after the last
  std::vector<int16_t> ObjectIds;                                // the object run in ring order
  std::vector<PickObjectRun> Objects;                            // its objects in order
  PickGrid Grid;
};

struct PickRunIndex {
  std::array<LayerPickRuns, kLayerCount + 1> Layers;  // by layer, [0] unused
  uint32_t Layouts = 0;       // layouts made, to tell them apart
  bool GridAllowed = true;    // false: every search scans the runs whole
  // The ids whose coordinates were written at the coordinates' changes
  // after WrittenFrom (ElementStore::CoordinateChanges): those of change
  // WrittenFrom + 1 + k from WrittenStart[k] on. Emptied, WrittenFrom then
  // the change, when a change wrote more than can be listed.
  std::vector<int16_t> Written;
  std::vector<uint32_t> WrittenStart;
  uint32_t WrittenFrom = 1;
};

// A layer's points by number: the first point of its run holding each
// number, as a walk of the run finds it. Laid out for one LayoutChanges and
// the layer's bounds then; AddPoint keeps it up to date as it appends, the
// points it appended taken in at the next look-up with the numbers they
// have then (a file reader numbers a point after adding it).
struct LayerPointNumbers {
  bool Built = false;
  uint32_t BuiltAt = 0;
  int16_t PointFirst = 0, PointLast = 0;
  std::vector<int16_t> ByNumber;  // 65,536 entries, by number + 32768; 0 none
  std::vector<int16_t> Numbers;   // the numbers entered, to clear them
  std::vector<int16_t> Appended;  // points appended since, in their order
};

struct PointNumberIndex {
  std::array<LayerPointNumbers, kLayerCount + 1> Layers;  // by layer, [0] unused
};

// The element arrays and the free list. Sizes: 65,536 entries each.
struct ElementStore {
  ElementArray<int16_t> ElemType;     // type code; object kind for headers and service elements; 0 free
  ElementArray<int16_t> ElemCommand;  // recorded command that made or restamped it
  ElementArray<int32_t> ElemAttr;     // colour*10 + line type; header: end reference; service: section end
  ElementArray<int16_t> ElemNumber;   // point, object or vertex number; service: section counter
  MarkedElementArray<float> ElemX, ElemY;  // coordinates, drawing units (other meanings by type)
  MarkedElementArray<float> ElemValue;     // radius, c, pen code, TextStore record ...
  ElementArray<int16_t> ElemNext;     // successor in the ring
  ElementArray<int16_t> ElemPrev;     // predecessor in the ring

  int16_t FreeListHead = 0;  // allocation takes it; 0 until the first reset built the ring
  int16_t FreeListTail = 0;  // freeing appends behind it
  // Starts apart from kFreeCountAfterReset: the reset rebuilds the ring only
  // when the count differs from it, and the first reset must build it.
  int32_t FreeElementCount = 0;
  int16_t StoreFullWarned = 0;  // message 16 shown for the refusal in progress
  int32_t StoreRefusals = 0;    // every element refused, for a caller that must know
  int16_t StoreFullQuiet = 0;   // a caller tells a full store itself (an open): message 16 is not shown
  int16_t DrawingChanged = 0;   // 1 after any allocation or free; the graph-file reader and writer clear it
  // 1 once this run changed the drawing: an allocation, a free, a drawing
  // opened or a new drawing. Shut-down restores the last run's work files
  // only while it is 0.
  int16_t RunChanged = 0;

  // Working references.
  int16_t CurrentObject = 0;             // header of the object being built or edited
  int16_t InsertAnchors[2] = {0, 0};     // [0] point, [1] vertex insertion anchor; 0 = append
  int16_t ClearedLastPoint = 0;          // last point of the layer when the area was last cleared
  int16_t ClearedObject = 0;             // current pattern object at that clearing
  int16_t ClearedObjectEnd = 0;          // its end reference at that clearing
  int16_t NumberingLayer = 0;            // points and vertices are numbered while this + ReplayState[1] != 0
  int16_t KeepPointNumbers = 0;          // version-4 drawings keep point numbers across an emptied list

  // Counts the changes of the ring's links and of element kinds: every
  // relink, every rebuild and every kind set on an element (NoteKindChanged).
  // The pick runs are laid out for one value of it.
  uint32_t LayoutChanges = 1;
  // Counts the times the coordinate arrays were found written (pick_runs.h).
  uint32_t CoordinateChanges = 1;
  PickRunIndex PickRuns;  // see PickRunIndex
  // A cache of what the ring holds, filled by the look-ups that read it.
  mutable PointNumberIndex PointNumbers;
};


// The regeneration of a journaled layer for a size, by journal replay
// (grading's RegenerateSize), which the layer switch calls; registered at
// start-up (RegisterSizeRegenerator).
using SizeRegenerator = void (*)(Program& p, int16_t size);

// The reset of the executors' working values that a fresh journaled layer,
// a journal replay and the graph-file reader share (grading's
// ResetExecutorWorkingValues); registered with the regenerator.
using WorkingValuesReset = void (*)(Program& p);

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
  SizeRegenerator RegenerateSize = nullptr;  // see SizeRegenerator
  WorkingValuesReset ResetWorkingValues = nullptr;  // see WorkingValuesReset
};

// ---- Layer journals -------------------------------------------------------------
inline constexpr std::string_view kTempFolder = "C:\\ProTamsu\\Temp\\";
inline constexpr std::string_view kSideJournalPath = "C:\\ProTamsu\\Temp\\Layer0.Mac";
inline constexpr std::string_view kTempMacPath = "C:\\ProTamsu\\Temp\\Temp.Mac";

struct LayerJournals {
  std::string LayerMacroPath;   // journal of the current journaled layer
  std::string SideJournalPath;  // the side journal, Layer0.Mac
  // While a regrade, a swap, a command or a replay rebuilds a layer, Temp.Mac
  // would be rewritten at every list begun or emptied; it is written once
  // when the outermost hold ends instead, with the state it leaves.
  int16_t TempMacHeld = 0;      // the holds open (a regrade, a swap, a command ...)
  bool TempMacPending = false;  // a rewrite was held
  // Temp.Mac as this program last wrote it. A rewrite with the same text
  // onto the same file is skipped: each costs a sync and a rename, and a
  // size regenerates the header it already has.
  std::string TempMacText;                // what was written
  platform::FileIdentity TempMacWritten;  // the file just after
};

// ---- Grade traces ---------------------------------------------------------------
inline constexpr std::string_view kDebugTracePath = "C:\\ProTamsu\\Temp\\DeBug.fil";
inline constexpr std::string_view kRecomposeTracePath = "C:\\ProTamsu\\Temp\\ReCompose.fil";
inline constexpr int kDebugRecordLength = 4;
inline constexpr int kRecomposeRecordLength = 16;
inline constexpr int kTraceSearchLimit = 100;  // records stepped over to find the command again

// Trace modes: 0 off, 1 on and idle, 2 recording, 3 comparing (DeBug) or reading back (ReCompose).
struct GradeTraces {
  int16_t GradeTraceMode = 0;
  int16_t RecomposeMode = 0;
  int32_t DebugRecordNumber = 0;      // last DeBug.fil record written or read
  int32_t RecomposeRecordNumber = 0;  // last ReCompose.fil record written or read
  vb::FileHandle DebugFile;           // open while a recording or compare runs
  vb::FileHandle RecomposeFile;       // open while a recording or read-back runs
  int16_t TraceMismatchCommand = 0;   // command of the first difference; 0 none; -1 stop the replay
  int16_t TraceMismatchExpected = 0;  // the recorded value there
  int16_t TraceMismatchFound = 0;     // >0 the number found; -1 replay ahead; -2 trace ahead; 0 none
};

// ---- The size geometry cache ----------------------------------------------------
inline constexpr int kCacheSizes = 225;
inline constexpr int kCacheLayers = 6;  // layers 7..12
inline constexpr int32_t kPoolRecords = 1280000;

struct SizeCacheSlot {
  int16_t Cached = 0;               // 1 while the slot holds a pool copy
  int16_t SavedCommandCount = 0;    // LayerCommandCount
  int16_t SavedPointCounter = 0;    // LayerPointCounter
  int16_t SavedObjectCounter = 0;   // LayerObjectCounter
  int32_t PointStart = 0;           // pool: record before the first point (0 none); bounds: LayerPointFirst
  int32_t PointEnd = 0;             // pool: last point record; bounds: LayerPointLast
  int32_t ObjectStart = 0;          // pool: record before the first object element; bounds: LayerObjectFirst
  int32_t ObjectEnd = 0;            // pool: last object record; bounds: LayerObjectLast
  int32_t RecordCount = 0;          // pool records the copy holds
};

// One element as the pool keeps it.
struct PoolRecord {
  int16_t Type = 0;
  int16_t Command = 0;
  int32_t Attr = 0;
  int16_t Number = 0;
  float X = 0, Y = 0, Value = 0;
  int32_t Next = 0;  // next record on the chain
};

struct SizeGeometryCache {
  std::vector<SizeCacheSlot> Slots = std::vector<SizeCacheSlot>(kCacheSizes * kCacheLayers);
  std::vector<PoolRecord> Pool;      // record i at [i], [0] unused; taken at the first reset
  int32_t PoolHead = 1;              // first free record: the next copy goes there
  int32_t PoolLast = kPoolRecords;   // the record just before PoolHead
  int32_t PoolTail = kPoolRecords;   // last free record
  int32_t PoolFreeCount = kPoolRecords;  // records from PoolHead to PoolTail
  int16_t VirtualData = 0;           // 1 pool mode, 0 bounds mode
  int16_t CachedLayer = 0;           // the pair whose pool copy the store holds now; 0 none
  int16_t CachedSize = 0;
  bool PoolInResetOrder = false;     // no copy since the last reset: the chain still runs 1, 2, 3 ...
};

// ---- The output device and the temporary points ---------------------------------
// The visible window in drawing units, y up. A point is inside when
// XMin <= x <= XMax and YMin <= y <= YMax (edges included).
struct ViewRect {
  float XMin = -200, XMax = 200;
  float YMin = -150, YMax = 150;
};

// Where a primitive goes. Read on every call; set only around one RedrawAll
// (print and plot) or by the preview and the replay. ReplayState, the fifth
// member of the group, is the command engine's (p.command.ReplayState).
struct OutputDeviceState {
  int16_t ViewProcessMode = 0;  // 0: nothing drawn during a replay; 1 "View Process"; 2 strokes collected
  int16_t PlotState = 0;        // -1 rubber band, 0 idle, 1 redraw, 2 plot stream
  int16_t PrintMode = 0;        // 0 screen, 1 printer colour, 2 printer black, 3/4 preview colour/black
  int16_t TrueSizeOutput = 0;  // 1 while the plot workspace prints (small plus markers)
};

// Print modes.
inline constexpr int16_t kPrintColour = 1;
inline constexpr int16_t kPrintBlack = 2;
inline constexpr int16_t kPreviewColour = 3;
inline constexpr int16_t kPreviewBlack = 4;

// The devices. Not owned.
struct OutputDevices {
  platform::Canvas* CadPict = nullptr;      // the drawing area
  platform::Printer* printer = nullptr;     // the printer object
  platform::PlotStream* plot = nullptr;     // the plot stream of the plot routine
};

// The TempPointList entries that marker drawing reads: the vertices a command
// picked up for editing, entries 1..Count.
inline constexpr int kTempPointListSize = 10240;
struct TempPointList {
  int16_t Count = 0;
  vb::VbArray<float, 1, kTempPointListSize> X, Y;
  vb::VbArray<int16_t, 1, kTempPointListSize> PenCode;        // even: corner; odd: smooth
  vb::VbArray<int32_t, 1, kTempPointListSize> Fixed;          // non-zero: placed or moved by the user
  vb::VbArray<int16_t, 1, kTempPointListSize> VertexNumber;   // ElemNumber of the vertex
  vb::VbArray<int16_t, 1, kTempPointListSize> VertexElement;  // its element id
};

// A closed figure handed to the hatcher: points in order, the first repeated
// at the end by the caller when it closes.
struct HatchFigure {
  std::vector<float> X, Y;
};

// The figures of the element drawing that the drafting family draws, by
// kind; it registers them at start-up (RegisterFigureDrawers). The hatcher
// fills a closed figure with lines at `angle` degrees, `spacing` apart,
// through DrawLine; the arrow head has its tip at (x2, y2) and points away
// from (x1, y1).
using FigureHatcher = void (*)(Program& p, const HatchFigure& f, float angle, float spacing, int32_t colour);
using ArrowHeadDrawer = void (*)(Program& p, float x1, float y1, float x2, float y2, float size, int32_t colour);
struct FigureDrawers {
  FigureHatcher HatchFigureLines = nullptr;  // symbol figures of pieces
  ArrowHeadDrawer DrawArrowHead = nullptr;   // piece-text lines that end in an arrow
};

// The drawing state of the program (Program::drawing).
struct DrawingState {
  OutputDeviceState output;
  OutputDevices devices;
  ViewRect ViewWindow;        // set by SetDrawingScale and the zoom and pan commands
  float PickSize = 1;         // one pixel in drawing units; markers are multiples of it
  // GDI pen cache of the drawing area. Whoever selects a new pen into the
  // canvas sets ScreenPenValid to 0.
  int32_t LastScreenPenX = 0, LastScreenPenY = 0;  // pixel where the pen was left
  int16_t ScreenPenValid = 0;  // 1 once a segment was drawn with the selected pen
  int16_t DrawnLineStyle = 0;  // line type digit of the element being drawn
  float DrawnObjectArea = 0;   // signed area of the object last measured or drawn
  TempPointList TempPoints;
  int16_t GridShown = 0;      // the full redraw left the grid on the screen
  FigureDrawers figures;      // the drafting family's figures, registered at start-up
};

// ---- Element texts --------------------------------------------------------------
inline constexpr std::string_view kTextFieldSeparator = "'`";

// Modes of DrawElementText.
inline constexpr int16_t kTextSplitAndDraw = 0;
inline constexpr int16_t kTextSplit = 1;     // the placement is written back
inline constexpr int16_t kTextDraw = 2;      // the text is drawn as given, not split
inline constexpr int16_t kTextMeasure = 3;   // split, then the corners go to TextBoxX, TextBoxY

struct ElementTextState {
  // The corners of the last measured text, counter-clockwise from the start
  // of the base line; also written by the text objects' box routine.
  std::array<float, 4> TextBoxX{}, TextBoxY{};
};

// ---- Work buffers ---------------------------------------------------------------
inline constexpr int kWorkBufferSize = 10240;
inline constexpr int16_t kMsgCurveTooLong = 397;  // a curve with more points than a work buffer holds
inline constexpr int16_t kMaxClosedChain = 508;  // a closed chain and its wrap points stay within 512

template <class T>
using WorkArray = vb::VbArray<T, 1, kWorkBufferSize>;

// The control points of one curve chain being edited.
struct ChainBuffer {
  int16_t Count = 0;
  WorkArray<float> X, Y;        // current position
  WorkArray<float> OldX, OldY;  // position before the change the regeneration follows
  WorkArray<int16_t> PenFlag;   // non-zero: a line is drawn from the previous point
  WorkArray<int16_t> SectionEnd;  // non-zero: a curve section ends here; 9: and no line leads to it
  WorkArray<int32_t> Fixed;     // non-zero: placed or moved by the user; the points between follow
  int16_t ChainPickPosition = 0;  // position in the chain of the element picked
  int16_t ChainFirstElement = 0;  // first and last element of the run loaded
  int16_t ChainLastElement = 0;
  std::array<int16_t, 3> ChainMarks{};  // positions noted by the step operations
};

// A generated curve or preview.
struct AuxPointBuffer {
  int16_t Count = 0;
  WorkArray<float> X, Y;
  WorkArray<int16_t> PointMark;    // > 0 a control point (its number in its section), 0 generated,
                                   // -1 a control point reached without a line
  WorkArray<int16_t> SectionMark;  // non-zero at the ends of curve sections; 2 an end of odd code
  WorkArray<int32_t> FixedMark;    // non-zero at fixed control points and at both ends
};

// The TempPointList's positions before a change, entry i for its point i.
struct TempPointMoves {
  WorkArray<float> OldX, OldY;
};

struct WorkBuffers {
  ChainBuffer Chain;
  AuxPointBuffer Aux;
  TempPointMoves TempMoves;
  int16_t CurveModeFlag = 0;    // the curve palettes' style, kept with CurveSectionCount in -21 and CadPara.Stp
  float LegacyGrainAngle = 0;   // degrees, noted in version-4 drawings by the grain-angle command
};

// ---- The formula window's list --------------------------------------------------
struct FormulaLists {
  std::vector<std::string> FormulaEntries;  // items of the formula window's Formula list
  int16_t FormulaIndex = -1;    // the entry being worked on; -1 none
  int16_t FormulaChanged = 0;   // an entry was changed since the list was loaded
};

// ---- Object drawing -------------------------------------------------------------
inline constexpr int kCapturedLabelCount = 3;

// The drawer of an object of one kind; colour as for DrawObject. The store
// draws patterns, pieces and digitized pieces itself; the drafting family
// draws dimensions, texts and hatches and registers their drawers at
// start-up (RegisterObjectDrawer). Every drawing of an object goes through
// the drawer of its kind.
using ObjectDrawer = void (*)(Program& p, int16_t header, int16_t colour);
// Lays out or writes the molds of a layer while MoldPlotMode is 1 (the plot
// family's WritePatternPointTriples, registered at start-up).
using MoldLayerWriter = void (*)(Program& p, int16_t layer);
inline constexpr int kObjectKinds = 6;  // kinds 2 (pattern) to 7 (digitized piece)

struct ObjectDrawingState {
  std::array<ObjectDrawer, kObjectKinds> ObjectDrawers{};  // by kind, from 2; the store fills its own at reset
  int16_t LabelCaptureCount = 0;    // 0 normally; 1 asks DrawObject to capture; +1 per label
  std::array<std::string, kCapturedLabelCount> CapturedLabels;  // in the form of a stored label
  int16_t GerberPieceCounter = 0;       // the last piece header "N" n "*D2*" of the cutter stream
  MoldLayerWriter WriteMoldLayer = nullptr;  // the mold output pass of a layer
};

// ---- Redraw ---------------------------------------------------------------------
// BufferColourMemory entries.
inline constexpr int kMemChain = 0;
inline constexpr int kMemOutline = 1;
inline constexpr int kMemAux = 2;
inline constexpr int kMemPolylineA = 3;
inline constexpr int kMemPolylineB = 4;

struct RedrawState {
  drafting::OutlineBuffer PolylineBufferA;  // polylines the commands preview or build
  drafting::OutlineBuffer PolylineBufferB;
  std::array<int16_t, 5> BufferColourMemory{};  // kMem* order; 0 erased or never drawn
  int16_t TemplateMarksMode = 0;                // mode of the last DrawTemplate
  // First and last element of range 1, then of range 2; 0 none. A range is
  // the elements after its first up to and including its last.
  std::array<int16_t, 4> MarkedRanges{};

  ObjectDrawingState objects;  // the drawers by kind, the object drawing's capture and counter
};

// ---- Walking ----------------------------------------------------------------
// Whoever sets an element's ElemType calls this, so that the pick runs laid
// out by kind are laid out again.
inline void NoteKindChanged(ElementStore& s) { ++s.LayoutChanges; }

// Queries of the arrays alone, read by every layer that walks the store.

// The end reference of an object header: its last element.
inline int16_t ObjectEnd(const ElementStore& s, int16_t h) { return static_cast<int16_t>(s.ElemAttr[h]); }
// Service element k (1..4) of the object h.
inline int16_t ServiceElement(const ElementStore& s, int16_t h, int k) {
  int16_t e = h;
  for (int i = 0; i < k; ++i) e = s.ElemNext[e];
  return e;
}
// The end of section k (1..4) of h; 0 when empty.
inline int16_t SectionEnd(const ElementStore& s, int16_t h, int k) {
  return static_cast<int16_t>(s.ElemAttr[ServiceElement(s, h, k)]);
}
// Whether h is a piece, drawn or digitized. A text, line or dimension drawn
// after a piece's selection takes the current object while the piece's
// points stay listed: the darts and the modifications, which rework the
// current piece by those points, ask this first.
inline bool IsPieceObject(const ElementStore& s, int16_t h) {
  return h != 0 && (s.ElemType[h] == KindPiece || s.ElemType[h] == KindDigitizedPiece);
}
// How many of an object's service elements end a section of its vertices:
// patterns and pieces four, texts two (anchor and lines, outline), hatches
// and dimensions one. The others hold data of their own.
inline int ObjectSectionCount(int16_t kind) {
  switch (kind) {
    case KindPattern:
    case KindPiece:
    case KindDigitizedPiece: return 4;
    case KindText: return 2;
    default: return 1;
  }
}
// Whether service element k (1..4) of an object of `kind` may have `type`:
// the kind itself, or from the second on the data a kind keeps there (texts
// their parameters, type 51; hatches theirs, 55; dimensions a data element
// of any type).
inline bool ServiceTypeFits(int16_t kind, int k, int16_t type) {
  if (type == kind) return true;
  if (k < 2) return false;
  switch (kind) {
    case KindText: return type == ElemTextAnchor;
    case KindHatch: return type == ElemHatchLine;
    case KindDimension: return type != 0;
    default: return false;
  }
}
// The header after h in its object run (meaningful only before the run's last).
inline int16_t NextObjectHeader(const ElementStore& s, int16_t h) { return s.ElemNext[ObjectEnd(s, h)]; }
// The pen digit of a vertex: its value rounded half to even, modulo 10 (sign
// of the value). Pen codes are small; a wild value that would overflow is
// read as pen up.
inline int16_t PenDigit(float value) {
  if (!(std::fabs(value) < 2147483647.0f)) return 0;
  const long r = std::lrint(value);
  return static_cast<int16_t>(r % 10);
}

}  // namespace tamsu::store
