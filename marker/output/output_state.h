// marker/output: the state of plotting, printing and NC cutting. Plain data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/plot_dialect.h"

namespace marker::output {

// Point codes of a cut path.
inline constexpr int16_t kNcMove = 0, kNcMoveAlt = 20;   // knife up to the point
inline constexpr int16_t kNcCut = 1, kNcCutAlt = 21;     // cut to the point
inline constexpr int16_t kNcSharpCut = 121;              // cut to a sharp corner
inline constexpr int16_t kNcNotch = 28, kNcNotchCross = 29;

// The cut path of an NC cut: per path piece 1..PieceCount its points from
// Start[n] to Start[n + 1] - 1, its serial number in the cutting order, its
// box and its centre (LabelX, LabelY); per point x, y and a code. Points
// run from index 1 without gaps; Start[PieceCount + 1] is the end entry
// (0, 0, code 0), the last element of X, Y and Code. Every edit goes
// through the path edits of nc_cut.h, which keep this.
inline constexpr int16_t kMaxNcPieces = 4000;
inline constexpr int32_t kMaxNcPathPoints = 655340;  // the end entry included
inline constexpr int32_t kMaxNcPiecePoints = 25600;
struct NcCutPathTable {
  int16_t PieceCount = 0;
  int16_t SelectedPiece = 0;       // the piece in work, 0 none
  int32_t CurrentPoint = 0;        // the picked path point, 0 none
  std::vector<int32_t> Start = std::vector<int32_t>(kMaxNcPieces + 2, 1);
  std::vector<int16_t> Serial = std::vector<int16_t>(kMaxNcPieces + 1);
  std::vector<float> LabelX = std::vector<float>(kMaxNcPieces + 1), LabelY = std::vector<float>(kMaxNcPieces + 1);
  std::vector<float> MinX = std::vector<float>(kMaxNcPieces + 1), MaxX = std::vector<float>(kMaxNcPieces + 1);
  std::vector<float> MinY = std::vector<float>(kMaxNcPieces + 1), MaxY = std::vector<float>(kMaxNcPieces + 1);
  std::vector<float> X = std::vector<float>(2), Y = std::vector<float>(2);  // index 0 unused
  std::vector<int16_t> Code = std::vector<int16_t>(2);
  int16_t LookSerial = 0;          // "Look Serial": the serial numbers shown
  int16_t LookVertex = 0;          // "Look Vertex": every point circled
};

// The NC window's options that steer the builder and the file.
struct NcSettings {
  float NcScale = 100;             // file units a marker unit: 1, 10, 100 or 1000
  float NcNotchDepth = 0;          // "NocDepth", marker units; 0 none
  float NcNotchWidth = 0;          // "NocWidth", marker units; 0 none
  int16_t NcNotchIToV = 0;         // "Noc I to V"
  int16_t NcKeepNotchI = 0;        // "Keep Noc I"
  float NcCurvature = 0;           // "Curvature=0.005", radians; 0 off
  int16_t NcFirstPointMode = 0;    // 0 the outline's own start, 1 left bottom, 2 the longest side's middle
  int16_t NcKeepSymbol = 0;        // "Keep Symbol"
  int16_t NcRoundOutline = 0;      // "Round up or down"
};

// The NC tools' work list, entries 1..Count.
inline constexpr int16_t kMaxNcFound = 32767;
struct NcFoundEntry {
  float X = 0, Y = 0;
  int16_t Piece = 0;
  int32_t Point = 0;
};
struct NcFoundList {
  int16_t Count = 0;
  std::vector<NcFoundEntry> Entries = std::vector<NcFoundEntry>(1);  // grows as entries are added
};

// The six NC undo files and the serial undo list of "Undo Serial".
inline constexpr int16_t kNcUndoSlots = 6;
inline constexpr int16_t kNcSerialUndoEntries = 16;
struct NcUndoRing {
  int16_t Position = 0;                        // the file saved last, 0 none
  std::array<int16_t, kNcUndoSlots + 1> Used{};  // 1..6
  std::string Path;                            // the file used last
  std::array<int16_t, kNcSerialUndoEntries + 1> SerialPiece{}, SerialBefore{};  // 1..16
};

// The plot stream writers' memory: where the pen stands, what was last
// written, the relative moves' carries and type 1's page shift. The scales
// are OutputState's PlotStepX, PlotStepY.
inline constexpr int16_t kLineTypeUnknown = -1;  // the next cut line type is always written
struct MkPlotStreamState {
  float OriginX = 0, OriginY = 0;  // the drawing point that maps to the offsets
  float OffsetX = 0, OffsetY = 0;  // plotter units added to every absolute coordinate
  platform::plot::RelativeStepState Relative;  // type 6: last position and carries
  int16_t PenContinues = 0;        // the pen stands at LastX, LastY
  float LastX = 0, LastY = 0;      // the end of the last segment, drawing units
  int16_t CurrentPen = 0;          // the pen last asked for; 0 none
  int16_t WrittenPen = 0;          // the pen written for it; -1 not plotted in this pass
  int16_t CurrentLineType = kLineTypeUnknown;  // the cut line type last written, 0 off
  float PageCount = 0, PageLength = 0;         // type 1: pages finished, plotter units a page
};

// The plot options of the plot window that the writers read.
struct MkPlotOptions {
  int16_t MkSetColorFlag = 0;                // "Set Color": pens 2 and 3 take the chosen colours
  std::array<int32_t, 7> MkUserPenColours{};  // entries 1 to 6, RGB
  int16_t MkPlotPass = 0;            // 0, 1 ordinary, 2 the cut-line pass, 3 the drill pass
  int16_t MkSelfDrawLineTypes = 0;   // "Self Draw LT": 0 off, 1 solid, 2 dashes drawn by the writer
  float MkLineTypeLength = 0;        // "Set LT Leng"; 0 the dialect's default
  float MkCutLineDash = 0, MkCutLineGap = 0;  // "Set Cut LT"; dash 0 the default, below 0 none
  int16_t MkKeepSegmentDirection = 0;  // 1: segments keep their direction (HP-GL export)
  // SAVE All's frame and texts: the points of piece AddedPiece from
  // AddedFirstPoint on, plotted whatever the display options; 0 none.
  int16_t AddedPiece = 0;
  int32_t AddedFirstPoint = 0;
  float MkPlotSizeValue = 0;         // type 4's "PS" value of a page change
  int16_t PlotNoFrameFlag = 0;       // "No Frame": no fabric edges, lattice, bed lines or labels
  int16_t PlotDraw1Cut1Flag = 0;     // "Draw 1 Cut 1": each piece drawn, then cut
  int16_t PlotMarkNameFlag = 0;      // "Marker Name": saved under the marker's name, not sent
  float PlotScale = 0;               // "ScalePlot": the plot enlarged this many times; 0 none
};

// The working values of one plot run.
struct MkPlotRun {
  float PlotStepsPerUnit = 0;           // plotter units a display unit
  std::array<float, 4> PlotBox{};       // the paper in plotter units: min x, min y, max x, max y
  float PlotPageSpanX = 0, PlotPageSpanY = 0;  // the marker one page covers
  float PageFeedLength = 0;             // plotter units fed at a page change (types 5, 6)
  float UsedFraction = 1;               // the part of a row's last page the marker fills
  int16_t PlotPageNumber = 0, FirstPlotPage = 0, PlotCopiesLeft = 0;
  float PlotMargin = 0;                 // around the whole marker, display units
  int16_t BedSelection = 0;             // the bed of a bed or mini plot, 0 none
  int16_t HeaderFirstFlag = 1;          // the next header is the run's first
  int16_t PlotPortCode = 0;             // of the current plotter set-up
  std::string PlotFileFolder;           // ends in a backslash
};

struct OutputState {
  int16_t ViewNcOption = 0;  // 1 "View NC": the fabric view shows only the cut paths
  NcCutPathTable NcCutPath;
  NcSettings Nc;
  std::string NcFilePath;      // the NC cutter file in use
  std::string NcLabel;         // its label word
  float NcCutLength = 0;       // the Q word, marker units; 0 none
  std::string NcCaption;       // what the NC window shows as its caption
  int16_t NcSerialCounter = 0;  // "ReSet Serial": the serial the last pick gave
  int16_t NcWindowBig = 1;      // the NC window shows all its controls, 0 only the editing ones
  NcFoundList NcFound;
  NcUndoRing NcUndo;
  float PlotStepX = 1, PlotStepY = 1;  // plotter steps per marker unit
  int16_t ModifyLabelOption = 0;       // "ModifyLabel": the information texts are not rebuilt
  int16_t OneLabelOption = 0;          // "OneLabel": printed pages carry the label once
  int16_t AvgLabelOption = 0;          // "AvgLabel": the information line gives the length a garment
  int16_t PlacementLabelOption = 0;    // "PlacementLabel": and the number of laid pieces
  int16_t PrintPathOption = 0;         // "Print Path": the marker file with its folders
  int16_t NetWidthOption = 0;          // "Net Width": the width the laid pieces take
  int16_t PrintCharsPerLine = 0;       // printer width in twips / 144
  std::string MarkerInfoNamesText, MarkerInfoFiguresText;
  std::array<float, 4> PaperCorners{};  // the plotter paper: MinX, MinY, MaxX, MaxY (SetPlotPaperExtent)
  std::vector<std::string> BatchMarkerFiles;  // the batch plot window's list, up to 32
  MkPlotRun PlotRun;
  MkPlotStreamState PlotStream;
  MkPlotOptions PlotOptions;
};

}  // namespace marker::output
