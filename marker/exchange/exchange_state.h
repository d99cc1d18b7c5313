// marker/exchange: the options of the DXF and HP-GL exchange, kept for the
// imports and exports whatever window set them, and the work buffers the
// DXF imports read a piece into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace marker::exchange {

struct ExchangeOptions {
  float DxfScaleFactor = 0;        // DxfResolution: DXF coordinates are divided by it; 0 counts as 1
  int16_t DxfRallyOption = 0;      // RallyConversion: a file of bare line feeds is first copied one record a line
  int16_t DxfDiffPointOption = 0;  // "Diff. Point" of the DXF exports
  std::string MarkerExchangePath;  // the DXF file chosen last; it presets the next DXF dialog
};

// One slot of a work buffer: a point and its mark (a text takes three slots
// marked 50: anchor, then height and angle, then its text number).
struct ImportPoint {
  float X = 0, Y = 0;
  int16_t Mark = 0;
};

inline constexpr int32_t kImportOutlineCapacity = 51200;
inline constexpr int32_t kImportLineCapacity = 25600;  // sew lines, internal lines
inline constexpr int32_t kImportNotchCapacity = 5120;

// A work buffer of the DXF imports. Positions are counted from 1, as the
// marks that remember where a polyline began (0: none).
struct ImportBuffer {
  explicit ImportBuffer(int32_t capacity) : Capacity(capacity) {}
  int32_t Capacity;
  std::vector<ImportPoint> Points;
  int32_t StartMark = 0;

  int32_t Count() const { return static_cast<int32_t>(Points.size()); }
  ImportPoint& At(int32_t position) { return Points[static_cast<size_t>(position - 1)]; }
  void Clear() { Points.clear(), StartMark = 0; }
};

}  // namespace marker::exchange
