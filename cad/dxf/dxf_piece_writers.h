// cad/dxf: the piece blocks of the DXF exports. Every exported piece becomes
// one BLOCK (grain line, outline and sew line with their points, notches,
// drill holes and internal lines, piece texts, piece labels), all relative to
// the centre of the piece's extent and multiplied by the export scale, and
// one INSERT that places it. The block walk chooses the pieces, layers and
// sizes; the INSERT pass walks the same way, so each INSERT names the block
// written for the same piece and size. Called by the AAMA export's document
// writer; the R12 and TIIP exports take the same writers with their own
// departures set in the run.
//
// A piece object (kind 6 or 7) as the writers read it:
//   element    ElemX             ElemY             ElemValue        ElemAttr
//   header     least X           greatest X                         last element
//   service 1  least Y           greatest Y                         end of run A
//   service 2  grain end 2 X     grain end 2 Y     grain angle      end of run B (0 none)
//   service 3  grain end 1 X     grain end 1 Y     quantity         end of run C (0 none)
//   service 4  name record       category record   annotation rec.  end of run D (0 none)
// Run A follows service 4; with run B, A is the sew line and B the outline.
// Run C holds notches, drill holes and internal lines, run D piece texts and
// inner lines. A vertex's ElemNumber is its point number (0 unnumbered), its
// ElemValue the pen and curve code (nearest whole number, modulo 10).
//
// Layers written: 1 outline and labels, 2 and 3 points of even and odd
// codes, 4 notches, 7 grain line, 8 internal lines and piece texts, 13 drill
// holes, 14 sew line; "#n" grade-point labels go on the layer of their point.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/dxf_text.h"

namespace tamsu {
struct Program;
}

namespace tamsu::dxf {

struct GradeRuleCollection;
class SizeVisit;

// The most points one mark or inner run may hold (the stroke buffer); the
// release-12 writers keep their point numbers in half as many entries.
inline constexpr int32_t kStrokeBufferPoints = 10240;
inline constexpr int32_t kR12StrokePoints = 5120;
// The most pieces one layer gives the graded walk.
inline constexpr int32_t kGradedWalkPieces = 1024;

// One point of a run being cut into strokes, relative to the block origin
// and not yet scaled.
struct StrokePoint {
  float x = 0, y = 0;
  int32_t pen = 0;     // pen code
  int16_t number = 0;  // point number, 0 unnumbered
  int16_t place = 0;   // with the rule file: the reference of an unnumbered point by its place, else 0
};

// The file the writers write: AAMA, or release 12 for Lectra (POINTs and,
// with "Add Rule", "#" labels) or for AutoCAD (no POINT, no label), or
// TIIP's release 12 (everything on layer 1, each line's role and point
// number in a 999 comment before it; tiip_export.h).
enum class DxfDialect : uint8_t { Aama, LectraR12, AcadR12, Tiip };

// The state the writers of one export share.
struct DxfExportRun {
  DxfDialect dialect = DxfDialect::Aama;
  ::dxf::DxfLineWriter* out = nullptr;  // the DXF file
  float S = 1;                          // DxfScale: every coordinate and length written is multiplied by it
  bool addRule = false;                 // "Add Rule" (Lectra's alone in R12): "#" labels at the base size, the rule file
  bool diffPoint = false;               // "Diff. Point": unnumbered vertices left out
  bool lineArrange = false;             // "Line Arr.": INSERTs in a row
  GradeRuleCollection* rules = nullptr;  // with addRule: where the labelled points go
  SizeVisit* visit = nullptr;            // the export's visit of the sizes (size_visit.h)
  std::string ruleTable;                 // the rule table the file names: its own with "Add Rule"

  int32_t UnnamedPieceCounter = 0;  // names blocks of pieces without a name label
  int32_t TiipEntitySerial = 0;     // TIIP: the last point number given in a comment
  int16_t namingSize = 0;           // TIIP: the size naming the blocks and INSERTs of layers 1 to 6
  int32_t piecesWithoutRunA = 0;    // TIIP: pieces left out for want of an outline run (in a size or more)
  int32_t RulePointCount = 0;       // the last "#" number given (R12 begins at 1: its first label is "#2")
  float RowPosition = 0;            // X of the next INSERT in a row
  // The piece being written: its header, number and block origin.
  int16_t piece = 0, pieceNumber = 0;
  std::string blockName;  // AAMA and R12: its block's name, which names an unnamed piece in its label too
  // With the rule file: every size holds the piece's elements in the same
  // places, so an unnumbered point is a grade point found by its place. Asked
  // before the block is begun, for the question visits the sizes.
  bool placesAgree = false;
  float cx = 0, cy = 0;
  std::vector<StrokePoint> strokes;  // the stroke buffer, indexed from 1 (entry 0 unused)
  // TIIP: the starts of the V notches the cut line of the piece carries, so
  // that its mark run does not write them again as inner lines.
  std::vector<std::pair<float, float>> tiipVNotches;
};

// A V notch's stroke: from its start two drawn legs of one length, the
// second ending with pen code 1.
bool IsVNotchStroke(const DxfExportRun& r, int32_t first, int32_t last);

// The elements of a run: after `start` up to and including `end`, never past
// the piece's last element.
std::vector<int16_t> RunElements(const Program& p, const DxfExportRun& r, int16_t start, int16_t end);
// The end of the last present run before run k (2..4) of the piece, else
// its service 4.
int16_t RunStart(const Program& p, int16_t header, int k);
// A vertex's code: its value to the nearest whole number (halves to the
// even one; beyond any code 0), and the pen code, that modulo 10.
int64_t NearestCode(float value);
int32_t PenCode(float value);
// The stroke buffer emptied (entry 0 stands unused) and one point appended;
// past the dialect's limit error 9 is raised.
void ClearStrokes(DxfExportRun& r);
void PushStroke(DxfExportRun& r, const StrokePoint& s);
// The name of size s ("" beyond the table).
const std::string& SizeName(const Program& p, int16_t s);

// Which of the two passes a walk makes.
enum class PieceWalkWrites { Blocks, Inserts };

// Writes the blocks (or the INSERTs) of every exported piece. Graded when
// all sizes or one size is shown and "Add Rule" is off: the macro layers
// give one block per piece and size the size cache holds, pieces first,
// sizes within a piece, through the run's size visit (one of its own when
// the run has none); afterwards the size current at the start is current
// again with its geometry on layers 7 to 12. A plain walk writes the size
// current at the start; with the rule file it visits the sizes before a
// block whose unnumbered points need their places compared, and finds the
// layer's objects again after it. The current layer is walked layer
// by layer and restored, also when an error ends the walk. More than kGradedWalkPieces pieces on a layer or
// kStrokeBufferPoints points in a run raise error 9. The TIIP blocks are
// graded whatever is shown, and a TIIP piece without an outline run gets
// neither block nor INSERT (the blocks pass counts it).
void WalkExportPieces(Program& p, DxfExportRun& r, PieceWalkWrites writes);
// True when the walk gives every size of the macro layers.
bool GradedExport(const Program& p, const DxfExportRun& r);

// The block's name: the name label & "-" & size & "-" & piece number, or
// size & "-" & the next unnamed-piece count (TIIP: the piece number).
std::string PieceBlockName(Program& p, DxfExportRun& r, int16_t header);
// One BLOCK for the piece whose header is given, in the CurrentSize. An
// R12 block holds the piece at its drawing position unless "Line Arr." is
// set (then about its centre), lists the sew line before the outline and
// the grain line after the runs, and lays its labels out at X 0.
void WritePieceBlock(Program& p, DxfExportRun& r, int16_t header);
// One INSERT of the piece's block, at the piece's centre or in the row (R12:
// at (0, 0) or in the row).
void WritePieceInsert(Program& p, DxfExportRun& r, int16_t header);

// The writers inside a block, in the order the block holds them.
void WriteGrainLine(Program& p, DxfExportRun& r);
void WriteOutlinePolyline(Program& p, DxfExportRun& r, int16_t start, int16_t end, const char* layer);
void WriteMarkRun(Program& p, DxfExportRun& r, int16_t start, int16_t end);
void WriteInnerRun(Program& p, DxfExportRun& r, int16_t start, int16_t end);
void WritePieceLabels(Program& p, DxfExportRun& r);
// Strokes of the stroke buffer, first and last index.
void WriteStroke(Program& p, DxfExportRun& r, int32_t first, int32_t last);
void WriteNotchStroke(Program& p, DxfExportRun& r, int32_t first, int32_t last);
// A TEXT on layer 1; x, y relative to the block origin, height and angle
// unscaled (angle left out when 0).
void WriteTextEntity(DxfExportRun& r, const std::string& text, float x, float y, float height, float angle);
// "#n" on the layer given, handed to the rule collection with the point's
// absolute base-size position. The R12 export's first label writes rule 1,
// all zeros, before it.
void WriteRulePointLabel(Program& p, DxfExportRun& r, int16_t layer, float dx, float dy, int16_t reference);

// Fixed lines as they stand, one after another.
void WriteDxfLines(::dxf::DxfLineWriter& o, std::initializer_list<std::string_view> lines);

// The eight document texts of ENTITIES on layer 1 at X 0, height 0.4, Y 3.5
// down to 0: style name, date, time, author, sample size, rule table,
// units, tolerance.
void WriteDocumentTexts(Program& p, DxfExportRun& r, const std::string& unitWord);

}  // namespace tamsu::dxf
