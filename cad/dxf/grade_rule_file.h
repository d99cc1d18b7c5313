// cad/dxf: the grade-rule file (".rul") the DXF exports write beside their
// DXF with "Add Rule": for every grade point the blocks labelled "#n", how
// far the point lies in each size from its place in the base size.
//
//   line   text
//   1      "ANSI/AAMA VERSION: 1.0.0"
//   2      "Author: " & the DXF author text
//   3, 4   "Creation Date:" m/d/yyyy, "Creation Time:" h:m:s
//   5      "Units:" & the unit word
//   6      "Grade Rule Table:" & the rule table's base name
//   7      "Sample Size:" & the base size's name
//   8      "Number of Sizes: " & the count & " "
//   9      "Size List:" and, per size, four blanks and its name
//   10     "Rules Displayed as: Incremental"
//   then   per point n: "RULE: DELTA " & n, and one line holding, per size,
//          "   " dx ", " dy ("###0.0000", times the export scale), the
//          offsets from the base size
//   last   "END"
//
// Without the per-size geometry pool ("Virtual Data" off) each point's sizes
// are swapped through as it is labelled and its rule written at once. With
// the pool, the points are kept as RuleData.fil records (14 bytes: layer i16,
// piece i16, reference i16, X f32, Y f32; record n x SizeCount + size) and
// the rule pass after the DXF takes every size of each macro layer in one
// swap. RuleData.fil is emptied when the export begins. Both visit the sizes
// through the export's SizeVisit: only sizes the cache holds, and the drawing
// back in its start size at the end.
//
// A size in which the point is not found gives a step of 0; the next size
// steps from the last position found. The file is written to a temporary
// file renamed at the end: an export that fails keeps the old file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/dxf_text.h"

namespace tamsu {
struct Program;
}

namespace tamsu::dxf {

class SizeVisit;

inline constexpr const char* kRuleDataPath = "C:\\ProTamsu\\Temp\\RuleData.fil";
inline constexpr int32_t kRuleDataRecordLength = 14;

// One RuleData.fil record.
struct RuleDataRecord {
  int16_t layer = 0;      // the layer the point was labelled on
  int16_t piece = 0;      // piece number
  // point number; -1, -2 the first and second grain end; from -3 down an
  // unnumbered vertex by its place among the piece's elements (-3 the first)
  int16_t reference = 0;
  float x = 0, y = 0;     // drawing units, absolute
};

// The reference of an unnumbered vertex: its place among the elements after
// the piece's service elements, the first -3. 0 past what a reference holds.
inline constexpr int16_t kFirstPlaceReference = -3;
int16_t PlaceReference(int32_t place);

struct GradeRuleCollection {
  std::unique_ptr<::dxf::DxfLineWriter> out;  // the .rul
  std::string name;                           // its base name, which the DXF names as its rule table
  float S = 1;                                // the export scale
  bool pooled = false;                        // the points go through RuleData.fil
  int16_t sizes = 0;                          // SizeCount
  // The R12 export: rule 1 is all zeros and its points begin at 2; the
  // records carry layer 0 and the rule pass looks on the CurrentLayer alone.
  bool r12 = false;
  // The RuleData.fil records by number (index = record number).
  std::vector<RuleDataRecord> records;
  // The export's visit of the sizes; without one each call visits alone.
  SizeVisit* visit = nullptr;
};

// Names the rule table after the export's file `dxfPath` (its name up to
// the first ".") and opens its ".rul" beside it, writes lines 1 to 10 and,
// with "Virtual Data" on, empties RuleData.fil. The drawing's own rule
// table (ExchangeBaseName) is not touched. Error 5 when the table has no
// size.
void BeginGradeRuleFile(Program& p, GradeRuleCollection& g, const std::string& dxfPath, float scale,
                        const std::string& unitWord);
// Grade point n of `piece` on the CurrentLayer, at its base-size position.
void AddGradeRulePoint(Program& p, GradeRuleCollection& g, int32_t n, int16_t piece, int16_t reference, float x,
                       float y);
// Rule n with a zero offset in every size (the R12 export's rule 1).
void AddZeroGradeRule(Program& p, GradeRuleCollection& g, int32_t n);
// Whether piece `piece` holds the same elements in the same order, of the
// same types and numbers, in every size the export visits: only then is an
// unnumbered vertex found by its place the same point in each size. The
// store holds the size it held before, in pool mode under new element ids:
// the caller keeps no element id across the call.
bool VertexPlacesAgree(Program& p, GradeRuleCollection& g, int16_t piece);
// The rule pass over the kept records (with the pool), "END", and the file
// renamed into place.
void EndGradeRuleFile(Program& p, GradeRuleCollection& g, int32_t pointCount);

// The end of an export's DXF and, with `rules`, of its rule file: both are
// written out whole before either replaces its old file, the rule file
// first, so that neither a full disk nor a stop between them leaves a new
// DXF beside the old rule file, whose rules no longer fit it.
void ReplaceDxfAndRuleFile(Program& p, ::dxf::DxfLineWriter& dxf, GradeRuleCollection* rules, int32_t pointCount);
// Run between the two renames when set: lets a test stop the run there.
inline void (*BetweenPairRenames)() = nullptr;

}  // namespace tamsu::dxf
