// marker/files: the garment files of the pattern program as Vudo reads them,
// taken apart into plain records before anything of the marker changes. A
// damaged file (an item that is not of its type, a value out of its range,
// a file that ends early) raises a vb::Error; nothing is half-read.
//
// GarmentFile (.Gar), current layout (version 6): version, unit factor,
// inch-eighths option, code count n, kinds per garment k; n code names; then
// (tag, text1, text2) records to the end. Old layouts (1..5): version, unit
// factor (negative: inch eighths on), n, k; the names; (tag, text) records
// whose text holds text1 and text2 joined by an apostrophe and a grave
// accent.
//
// GarmentSizeFile (.Gam): k piece records in kind order. Current layout: the
// header records (a, b, tag > 100), the box (xmin, xmax, code),
// (ymin, ymax, code), then points (x, y, code) to the code -1; a point code
// is kind + 100 x digit + 1000 x style; a kind-50 text is followed by
// (height, angle, text). Old layouts: pairs (xmin, xmax), (ymin, ymax), then
// pairs to (32767, -32768); (32000, -32000) announces an inner point.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/vb_text_file.h"

namespace marker::files {

inline constexpr int16_t kCurrentGarmentVersion = 6;
inline constexpr int16_t kNewestGarmentVersion = 8;  // the version the DXF imports write
inline constexpr int16_t kTextPointKind = 50;

struct GarmentRecord {
  int16_t tag = 0;
  std::string text1, text2;
};

struct GarmentFileData {
  int16_t version = 0;
  float unitFactor = 0;      // millimetres per unit, always positive for old layouts
  int16_t inchEighths = 0;
  int16_t codeCount = 0;
  int16_t kindCount = 0;
  bool overCodes = false;    // more than `codeLimit` codes: names and records not read
  std::vector<std::string> codeNames;
  std::vector<GarmentRecord> records;
};

// Whether a version reads with the old layouts.
inline bool IsOldGarmentLayout(int16_t version) { return version >= 1 && version <= 5; }

// Reads a whole garment file. A code count above codeLimit stops after the
// header with overCodes set.
GarmentFileData ReadGarmentFile(vb::TextReader& r, int16_t codeLimit);

// A label header record of a .Gam piece (105/115, 106/116, 109/119).
struct GarmentLabel {
  bool present = false;
  float height = 0, angle = 0, x = 0, y = 0;
  std::string text;
  bool coloured = false;
  int32_t colour = 0;
};

// One entry of a piece: an outline or inner point, or a text (kind 50).
struct GarmentPoint {
  float x = 0, y = 0;
  int16_t kind = 0, style = 0, digit = 0;
  float textHeight = 0, textAngle = 0;  // kind 50
  std::string text;                     // kind 50
};

struct GarmentPiece {
  bool grain = false;
  float grainAngle = 0;
  bool emptyBox = false;        // record 101's flag
  std::array<float, 2> grainStart{}, grainEnd{};
  std::array<GarmentLabel, 3> labels;  // name, category, annotation
  bool quantityGiven = false;
  float quantity = 0;
  bool noteGiven = false;
  std::string note;
  bool headerSeen = false;      // any header record: the pieces carry dependent data
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // as read
  std::vector<GarmentPoint> outline, inner;
  bool checkNotch = false;      // a kind 60..69 entry
};

// Reads `kinds` piece records of a .Gam of garment version `version`; the
// old layouts move a repeated inner point by 3 mm (3 / unitFactor units).
std::vector<GarmentPiece> ReadGarmentSizeFile(vb::TextReader& r, int16_t version, int16_t kinds, float unitFactor);

}  // namespace marker::files
