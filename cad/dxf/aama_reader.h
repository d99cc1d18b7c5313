// cad/dxf: the two passes of the AAMA DXF import over files already read
// into memory, apart from the program, so that a whole run is parsed before
// anything of the drawing changes (and a fuzz target or a benchmark can run
// them alone).
//
//   header pass   every line that holds ":" is a header text (STYLE, DATE,
//                 TIME, AUTHOR, SIZE, SAMPLE SIZE, RULE, UNIT); the other
//                 lines are scanned for INSERT placements, EXTMIN and
//                 BLOCK entities.
//   rule header   the ".rul" beside the DXF: its NUMBER OF SIZES and SIZE
//                 LIST replace the size names.
//   entity pass   group-code pairs into the buffers of the piece being read
//                 (boundary, sew line, internal lines, notches and holes,
//                 grain and mirror lines, texts); at each piece end the
//                 piece's exchange record group is written: a "Dgt_BeginDigi"
//                 command record, the "AAMA:" header, options, grain and
//                 mirror lines, points, notches, texts and "CE".
//
// A failure (a number that is not one, a 226th size, a 501st file, a
// buffer past its limit) raises ImportFailure naming the file and the line.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {
class Tools;
}

namespace tamsu::dxf {

inline constexpr int16_t kMaxSizes = 225;
inline constexpr int32_t kMaxFiles = 500;
inline constexpr int32_t kMaxInserts = 5000;
inline constexpr int32_t kMaxLinePoints = 10240;
inline constexpr int32_t kMaxNotches = 5120;
inline constexpr int32_t kMaxPieceTexts = 500;
inline constexpr int32_t kRuleZero = 2147483647;  // the rule number of a "#0" text

struct AamaOptions {
  int16_t importKind = 0;     // DxfImportKind: 2 "Digi.", 3 "Sofa"; 0 for the buttons
  float resolution = 1;       // DxfResolutionFactor: file units per drawing unit; 0 reads as 1
  float unitFactor = 10;      // millimetres per drawing unit before the run
  bool exchangeUnit = false;  // a UNIT text asks whether cm become inch (or back)
  bool sameSample = false;
  bool reduceVertex = false, sameVertex = false, altVertex = false;
  bool sewIntoPiece = false, notchOnPiece = false, fixPosition = false;
  vorlix::Tools* tools = nullptr;  // maps carried notches in a Same Sample run
};

// One file of the run: the name the user knows it by (for messages) and its
// bytes (the repaired copy's, when the "Rally" repair made one).
struct DxfSource {
  std::string name;
  std::string bytes;
};

struct ImportFailure : std::runtime_error {
  ImportFailure(std::string file, int64_t line, const std::string& what)
      : std::runtime_error(what), file(std::move(file)), line(line) {}
  std::string file;
  int64_t line = 0;  // 0: the file as a whole
};

struct DxfInsert {
  std::string block;
  float x = 0, y = 0;  // divided by the run's scale
  float angle = 0;     // degrees, as read
};

// Asked at the first UNIT text when "Exchange Unit" is on: true (Yes) turns
// the file's centimetres into inches (metric) or its inches into centimetres.
using UnitQuestion = std::function<bool(bool metric)>;

struct AamaHeader {
  float scale = 1;  // DxfScale: every coordinate read is divided by it
  bool unitRead = false;
  float unitFactor = 10;
  // Millimetres per file unit, as the header's $INSUNITS (else its
  // $MEASUREMENT) gives it; 0 when the header names none. A named unit
  // sets the scale, whatever the DXF scale of the graph window.
  float fileUnitMm = 0;
  bool headerUnitFromInsUnits = false;
  std::string unitName;
  bool inchEighthsOff = false;  // a metric file switches the inch eighths off
  std::vector<std::string> sizes;
  std::vector<int16_t> piecesPerSize;
  int16_t currentSize = 0, baseSize = 0;
  std::string style, date, time, author, rule;
  std::vector<std::string> ruleNameOfFile;  // a multi-file run: per file
  bool multiFile = false;
  std::vector<DxfInsert> inserts;
  float extMinX = 0, extMinY = 0;
  int16_t blockCount = 0;
  int16_t firstTextKind = 0;  // 1 PIECE, 2 ANNOTATION, 3 CATEGORY, 4 QUANTITY, 5 SIZE...
  bool sameSampleMode = false;
};

// A header text's value with its double quotes made safe and, for a size
// name, its commas made blanks (the size list record is comma-separated).
std::string CleanSizeName(std::string_view value);

// The header pass over every file, in order; then "Null" when no size was
// named, the current and base size, and the Same Sample test.
void ReadAamaHeader(std::span<const DxfSource> files, const AamaOptions& o, const UnitQuestion& ask,
                    AamaHeader& h);

// The ".rul" header: NUMBER OF SIZES and SIZE LIST (read across lines);
// the current and base size follow the name they had. Raises
// std::runtime_error for a header it cannot take (h unchanged then). The
// names on the SIZE LIST line are read in capitals, those of the lines
// after it too unless `continuationAsWritten` (the TIIP reading).
void ReadRuleHeader(std::string_view bytes, AamaHeader& h, bool continuationAsWritten = false);

// The ".rul" taken whole before its header is used: not empty; each DELTA
// rule (but those with a type word) followed by at least 2 x sizeCount
// numbers, on its line or the lines after it, each a finite number; and
// the "END" line that closes the file. Raises RuleFileFault at the first
// fault.
struct RuleFileFault : std::runtime_error {
  RuleFileFault(int64_t line, const std::string& what) : std::runtime_error(what), line(line) {}
  int64_t line = 0;  // 1-based; 0 the file as a whole
};
void CheckRuleFile(std::string_view bytes, size_t sizeCount);

// A RULE value usable as a file name: not empty, no "\", "/", ":", "..",
// nor a control character.
bool IsBareFileName(std::string_view name);

// What the entity pass read of one block (or of the ENTITIES section,
// named "*ENTITIES"): the points its VERTEX, LINE and POINT entities gave
// per layer name, and its TEXT strings, in file order.
struct BlockCensus {
  std::string name;
  std::vector<std::pair<std::string, int32_t>> points;  // layer name, count; by first appearance
  std::vector<std::string> texts;
};

// What the entity pass wrote and changed.
struct AamaPieces {
  std::vector<BlockCensus> census;
  std::vector<std::string> lines;  // the record groups, one line each
  int16_t pieces = 0;
  int16_t commandCount = 0;  // the layer's LayerCommandCount afterwards
  int16_t pieceNumber = 0;   // the last PieceNumber given
  int32_t unmergedGroups = 0;  // Same Sample groups written as read (not each size once)
  // TIIP: the lines no piece takes, passed over (a LINE of a kind the reader
  // does not know, a LINE or POLYLINE outside every block): the first one's
  // line in the file and entity, and how many.
  int64_t passedOverLine = 0;
  std::string passedOverEntity;
  int32_t passedOver = 0;
};

// The entity pass over every file. Command numbers and piece numbers start
// after `commandCount` and `pieceNumber` (those of an empty layer: 0).
// SAMPLE SIZE texts may move h's current and base size. In h's Same Sample
// mode the pieces are merged group by group (same_sample.h).
AamaPieces ReadAamaPieces(std::span<const DxfSource> files, const AamaOptions& o, AamaHeader& h,
                          int16_t commandCount = 0, int16_t pieceNumber = 0);

// The size-list record's text: the tag ("AAMA SIZE:", "TIIP SIZE:"), a
// comma, and every size name followed by a comma.
std::string SizeListText(const AamaHeader& h, std::string_view tag = "AAMA SIZE:");

// ---- Shared by the DXF readers ----

// The section a group-code reader stands in.
enum DxfSection : int16_t {
  kSectionNone = 0,
  kSectionHeader = 1,
  kSectionTables = 2,
  kSectionBlocks = 3,
  kSectionEntities = 4
};

// The lines of a file: CR LF, CR or LF end a line. Only where each line
// starts is kept, four bytes a line where the file allows, as a file of
// short lines would otherwise take several times its size.
class DxfLines {
 public:
  explicit DxfLines(std::string_view bytes);
  size_t size() const { return count_; }
  std::string_view operator[](size_t k) const;

 private:
  uint64_t Start(size_t k) const { return wide_.empty() ? narrow_[k] : wide_[k]; }
  std::string_view bytes_;
  size_t count_ = 0;
  // The start of each line, then where the line after the last would start.
  std::vector<uint32_t> narrow_;
  std::vector<uint64_t> wide_;  // for a file past 4 GB
};
DxfLines SplitDxfLines(std::string_view bytes);
// Without blanks and tabs at either end.
std::string_view TrimBlanks(std::string_view s);

// Where a block's contents go: moved by the last INSERT of its name (less
// the block's base point and the drawing's EXTMIN) and turned about the
// block's origin by the INSERT's angle; as drawn with "Fix Position" or
// without an INSERT of its name.
struct BlockPlacement {
  float offX = 0, offY = 0, angle = 0, cos = 1, sin = 0;
  static BlockPlacement Of(const AamaHeader& h, const std::string& block, float baseX, float baseY, bool fixPosition);
  // False when the placed point is out of range.
  bool Place(float x, float y, float& ox, float& oy) const;
};

}  // namespace tamsu::dxf
