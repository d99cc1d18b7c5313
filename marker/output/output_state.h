// marker/output: the state of plotting, printing and NC cutting. Plain data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace marker::output {

// Point codes of a cut path.
inline constexpr int16_t kNcMove = 0, kNcMoveAlt = 20;   // knife up to the point
inline constexpr int16_t kNcCut = 1, kNcCutAlt = 21;     // cut to the point
inline constexpr int16_t kNcSharpCut = 121;              // cut to a sharp corner
inline constexpr int16_t kNcNotch = 28, kNcNotchCross = 29;

// The cut path of an NC cut: per path piece 1..PieceCount its points from
// Start[n] to Start[n + 1] - 1, its serial number in the cutting order and
// its label place; per point x, y and a code.
inline constexpr int16_t kMaxNcPieces = 4000;
struct NcCutPathTable {
  int16_t PieceCount = 0;
  int16_t SelectedPiece = 0;
  std::vector<int32_t> Start = std::vector<int32_t>(kMaxNcPieces + 2);
  std::vector<int16_t> Serial = std::vector<int16_t>(kMaxNcPieces + 1);
  std::vector<float> LabelX = std::vector<float>(kMaxNcPieces + 1), LabelY = std::vector<float>(kMaxNcPieces + 1);
  std::vector<float> X, Y;         // points from index 0
  std::vector<int16_t> Code;
  int16_t LookSerial = 0;          // "Look Serial": the serial numbers shown
  int16_t LookVertex = 0;          // "Look Vertex": every point circled
};

struct OutputState {
  int16_t ViewNcOption = 0;  // 1 "View NC": the fabric view shows only the cut paths
  NcCutPathTable NcCutPath;
  float PlotStepX = 1, PlotStepY = 1;  // plotter steps per marker unit
  int16_t ModifyLabelOption = 0;       // "ModifyLabel": the information texts are not rebuilt
  int16_t OneLabelOption = 0;          // "OneLabel": printed pages carry the label once
  int16_t PrintCharsPerLine = 0;       // printer width in twips / 144
  std::string MarkerInfoNamesText, MarkerInfoFiguresText;
};

}  // namespace marker::output
