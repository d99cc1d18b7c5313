// marker/files: the marker's piece set as the file routines keep it: the
// totals, the pieces and their points. The code and line tables follow with
// their readers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace marker::files {

inline constexpr int16_t kMaxMarkerPieces = 4000;
inline constexpr int32_t kFirstPointSlot = -32768;    // slots -32768..-32764 are piece 0's
inline constexpr int32_t kLastPointSlot = 655340;
inline constexpr int32_t kPointSlots = kLastPointSlot - kFirstPointSlot + 1;  // 688109

inline constexpr int16_t kMaxMarkerCodes = 80;
inline constexpr int32_t kMarkerPointCapacity = 688000;  // points the store takes for garments

// One code (garment size) read from the garment files: the fields the
// capacity list reads so far.
struct MarkerCode {
  std::string CodeName;
  int16_t CodeKindCount = 0;          // piece kinds of one garment
  int32_t CodePointsPerGarment = 0;   // point slots one garment takes
  int16_t CodeLaidGarments = 0;       // garments in the marker
  int16_t CodeAssortCount = 0;        // the assortment quantity entered
  int16_t CodeAssortDelta = 0;        // the quantity to add or take away
};

// One piece of the marker; piece 0 is the fabric frame. Only the fields the
// views read so far.
struct MarkerPiece {
  int32_t FirstPoint = 0;      // first slot in MarkerPointStore
  int16_t OutlineCount = 0;    // outline points from FirstPoint
  int16_t InnerCount = 0;      // inner points after the outline
  int16_t LaidFlag = 0;        // 0 in stock, else laid on the fabric
  float PosX = 0, PosY = 0;    // the reference point on the fabric
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0;  // box relative to the reference point
  float PlacedXMin = 0, PlacedXMax = 0, PlacedYMin = 0, PlacedYMax = 0;  // box of the placed outline
  float PieceAngle = 0;
  int16_t MirrorFlags = 0;     // 0, 1 placed y negated, 2 placed x negated
  float FixAssortAngle = 0;    // the reference angle and flags kept for "Fix Assort"
  int16_t FixAssortFlags = 0;
};

// The points of every piece, as read (source) and as laid (placed), by
// slot -32768..655340.
struct PointStore {
  std::vector<float> SourceX, SourceY, PlacedX, PlacedY;
  PointStore()
      : SourceX(kPointSlots), SourceY(kPointSlots), PlacedX(kPointSlots), PlacedY(kPointSlots) {}
  static size_t At(int32_t slot) { return static_cast<size_t>(slot - kFirstPointSlot); }
};

inline constexpr int16_t kImportBufferEntries = 25600;

// The marker's work point list: x, y and kind of entries 0..Count-1.
struct MarkerImportBuffer {
  int16_t Count = 0;
  std::vector<float> X = std::vector<float>(kImportBufferEntries), Y = std::vector<float>(kImportBufferEntries);
  std::vector<int16_t> Kind = std::vector<int16_t>(kImportBufferEntries);
  bool Overflowed = false;  // a point found the list full and was dropped; its filler reports it
};

struct MarkerPieceSet {
  int16_t GarmentCodeCount = 0;  // codes read, 0..80
  std::array<MarkerCode, kMaxMarkerCodes + 1> MarkerCodeTable{};  // codes 1..80
  int16_t AssortMode = 0;        // 0 plain assortment, 1 "Add Assort", -1 "Del. Assort"
  int16_t SelectedGarmentSize = 0;  // the code chosen in the garment window
  int32_t AssortPointsInUse = 0;
  int16_t AssortPiecesInUse = 0;
  int16_t AssortCapacity = 0;    // garments of the chosen code that still fit
  int16_t AssortLineCount = 0;   // assortment lines, 0..80
  int16_t MarkerPieceCount = 0;  // pieces in use, 0..4000
  int16_t GarmentPieceCount = 0; // pieces built from the garments; copies follow in pairs
  int16_t CurrentMarkerPiece = 0;
  int16_t MarkerModified = 0;    // 1 once a placement changed the marker since it was loaded or saved
  std::array<MarkerPiece, kMaxMarkerPieces + 1> MarkerPieceTable{};
  PointStore MarkerPointStore;  // the points of every piece
  MarkerImportBuffer ImportBuffer;  // MarkerImportBuffer
};

}  // namespace marker::files
