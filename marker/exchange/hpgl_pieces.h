// marker/exchange: the pieces of an HP-GL plot file, read into tables of
// their own (the marker is not touched until the whole file has been read).
//
// Every closed outline (its last point equal to its first) at least 20 mm
// wide or high becomes a piece, where the file draws it. Lines and labels
// join a piece by the inside count: in mode 0 ("LOAD Pcs") only those
// inside it, and a closed outline inside the piece before it (not a frame
// of 5 points around all the pieces) becomes inner lines of that piece; in
// mode 1 ("LOAD All") everything pending when a piece is made joins it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marker::exchange {

struct HpglPoint {
  float X = 0, Y = 0;
  int16_t Kind = 0;  // 0/1 outline, 40/41 inner line, 51 a label record's four points
};

struct HpglPiece {
  std::vector<HpglPoint> Points;  // the outline, then the inner points
  int16_t OutlineCount = 0;
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  float PosX = 0, PosY = 0;  // the centre of the outline's extents
};

// Nothing: the file draws no point at all (an empty file too); NoPiece: no
// outline in it closes; OutOfRange: a point that is not finite.
enum class HpglReadFault { None, BadNumber, Pieces, Points, Pending, Labels, OutOfRange, Nothing, NoPiece };

struct HpglPieceSet {
  std::vector<HpglPiece> Pieces;
  // The label texts in the order of their text records (a label record's
  // fourth point holds its number, from 1).
  std::vector<std::string> Texts;
  HpglReadFault Fault = HpglReadFault::None;
  std::string FaultNumber, FaultMnemonic;  // a bad number as it stood, and its instruction
  int64_t FaultLine = 0;
  // The file ends inside an instruction (an x without its y): what came
  // before it was read, and the last line says where it stopped.
  bool Cut = false;
  int64_t LastLine = 0;
};

struct HpglReadSettings {
  float PlotterUnitsPerUnit = 40;  // resolution x MarkerUnitFactor / 25.4
  float MarkerUnitFactor = 1;      // millimetres per marker unit
  int16_t Mode = 0;                // 0 "LOAD Pcs", 1 "LOAD All"
  // Each pen-down stroke, as it is read (none: nothing drawn).
  void (*Stroke)(void* context, float x1, float y1, float x2, float y2) = nullptr;
  void* StrokeContext = nullptr;
  // After every 200 items.
  void (*Events)(void* context) = nullptr;
};

inline constexpr int16_t kHpglMostPieces = 4000;
inline constexpr int32_t kHpglMostPoints = 688000;  // the store's points for pieces
inline constexpr int32_t kHpglOutlinePoints = 5120;
inline constexpr int32_t kHpglPendingEntries = 25600;
inline constexpr int32_t kHpglLabels = 5120;
inline constexpr int32_t kHpglPiecePoints = 25600;  // inner points of one piece
inline constexpr int32_t kHpglMostTexts = 32767;    // label texts of the whole marker

// Reads `text`; the result holds what was read up to a fault (Fault says
// which; None when the whole file was read and it holds a piece).
HpglPieceSet ReadHpglPieces(std::string_view text, const HpglReadSettings& settings);

}  // namespace marker::exchange
