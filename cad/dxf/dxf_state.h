// cad/dxf: the options of the DXF exchange, set by the graph-file window's
// boxes (GFileFrm) and read by the imports; the exchange values a run keeps
// afterwards. Nothing here is kept in a settings file: the options last for
// the program's run. The DXF scale of the window's list is the settings'
// DxfResolutionFactor.
#pragma once

#include <cstdint>
#include <string>

namespace tamsu::dxf {

struct DxfState {
  // The import and export options, 0 or 1 (each box's Click handler copies
  // its value here).
  int16_t ExchangeUnitOption = 0;   // "Exchange Unit": a UNIT text may turn cm into inch and back
  int16_t DiffPointOption = 0;      // "Diff. Point"
  int16_t AddRuleOption = 0;        // "Add Rule"
  int16_t LineArrangeOption = 0;    // "Line Arr."
  int16_t FixPositionOption = 0;    // "Fix Position": block contents keep their own coordinates
  int16_t SameSampleOption = 0;     // "Same Sample": every size of a piece merged onto the base size
  int16_t RallyFileOption = 0;      // "Rally File": bare line feeds repaired in a copy first
  int16_t ReduceVertexOption = 0;   // "Reduce Vtx.": runs of close curve points thinned
  int16_t SameVertexOption = 0;     // "Out = Sew Vtx."
  int16_t AltVertexOption = 0;      // "Alt. Vtx.": plain points become curve points
  int16_t SewIntoPieceOption = 0;   // the sewing line is taken as the piece
  int16_t NotchOnPieceOption = 0;   // notches on the outline become marks of its points

  // The scale of the last import: file units per drawing unit.
  float DxfScale = 1;
  // The last DXF file read or written; every DXF dialog offers it.
  std::string ExchangeFilePath;
  // The DATE, TIME and AUTHOR header texts of the last AAMA import.
  std::string ExchangeDate, ExchangeTime, ExchangeAuthor;
};

}  // namespace tamsu::dxf
