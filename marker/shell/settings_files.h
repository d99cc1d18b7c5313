// marker/shell: Vudo's settings files.
//
// Setup.set (SetupFilePath, at start C:\ProTamsu\DazEdev\Setup\Setup.set), the
// suite's settings, shared with Tamsu: text, one record a line, fields by
// commas, strings in double quotes. Vudo reads versions 1 to 6 and writes 6:
//   1  version
//   2  drawing count, DrawingScale, PaperSizeIndex, origin index, AutoSaveParameters
//   3  MarkerUnitFactor, unit name           4  AngleFactor, angle name
//   5  tracing device: packed code, settings, size index, resolution, record format
//   6  digitizer, the same                   7  plotter slot 1: packed code, settings,
//                                               paper width index, resolution, path
//   8  PlotPaperLength, PlotPaperWidth
//   9  English flag, a pattern flag, trace button word, its button list ("~"),
//      digitizer button word, its list (entries: word / 10 + 1, at most 16)
//   10 ""                                    11 setup, size, picture, graph, garment, marker folders
//   12 PlotFolder, then three texts and two numbers of the pattern program
//   13 dimension size, decimals              14 text direction, character and row distance
//   15 text width, height, angle, type       16 connect, near, hatch angle, width, type
//   17 paper ratios L and W, four zeros      18 seam value
//   19 notch type, notch value               20 section, name size, name text type, three zeros
//   21 LoadRotateFlag, fabric width, DspNameFlag, TailLineFlag
//   22 DspCodeMode, DspNumMode, PaintPiecesFlag
//   23 DspGrainMode, context flag, LoadRotation, three zeros      (when the file goes on)
//   24, 25 PieceTextFont: name, charset, height, 0; weight, italic, quality, pitch
//   26 six zeros                             (when the file goes on)
//   27, 28 DisplayFont, as 24 and 25
//   29 999 (nothing follows) or a value, four zeros, CurrentPlotterSlot  (when the file goes on)
//   30, 31 plotter slots 2 and 3, as line 7
// Versions 1 to 5 with a second value below 3000 are the old layout, read
// field by field with its conversions; with 3000 or more they go on as 6.
//
// MarkPara.Stp (C:\ProTamsu\DazEdev\Setup\), the working options of Vudo's
// windows: 12 lines of 8 fields, the fields marked 0 written as 0 and skipped:
//   1  LoadRotateFlag, LoadRotation, 0, 0, AssortMode, "Dsp. Quantity", "1 Arti. 1 Cor.", 0
//   2  PlotPaperLength, PlotPaperWidth, 0, 0, fix, relative and colour pen flags, 0
//   3  0, plot pens 1 to 5, 0, 0
//   4  0, PlotPaperRotation, MkPlotFileName, only-save flag, paper ratios L and W, raw spool flag, 0
//   5  MkPrintMode, 0, 0, colour print flag, MkPrintPictureFile, 0, 0, 0
//   6  TextSizeFactor, FixDirection, FixAssortFlag, five zeros
//   7  DspNameFlag, DspCodeMode, DspNumMode, DspGrainMode, DspStyleFlag, 0, 0, 0
//   8  0, TailLineFlag, PaintPiecesFlag, StockLabelOption, context flags 1 to 3, 0
//   9  "Notch Match", "View Lattice", "View Slant", ShowOverlapFlag, four zeros
//   10 CopyAllCodesFlag, seven zeros
//   11 "Check Notch", 0, "View Grid", "Draw Grid", grid size, 0, "View Mirror", 0
//   12 MeasureSnapMode, seven zeros (not read back)
//
// The load rotation, in both files: LoadRotation 1 means free rotation. With
// LoadRotateFlag set a writer turns 0 into 90 and 1 into 1.0001; a reader
// turns exactly 1 or 0.9999 into 90 and exactly 1.0001 into 1.
//
// Both files are rewritten whole through a temporary file; a fault shows
// message 1000 and leaves the old file.
#pragma once

#include <cstdint>
#include <string_view>

namespace marker {
struct Program;
}

namespace marker::shell {

inline constexpr std::string_view kMarkParaFile = "C:\\ProTamsu\\DazEdev\\Setup\\MarkPara.Stp";
inline constexpr std::string_view kDefaultPlotFolder = "C:\\ProTamsu\\DazEdev\\Dora\\";

// When MkReadSettingsFile reads MarkPara.Stp after Setup.set.
enum class MarkParaRead : uint8_t {
  WithOption,  // only with AutoSaveParameters on (every later read)
  Always,      // whatever the option says (the start-up)
};

// The settings Vudo starts from when Setup.set cannot be read: those of the
// Setup.set shipped with the suite.
void LoadShippedSettings(Program& p);

// Reads SetupFilePath. With AutoSaveParameters on, MarkPara.Stp is written
// first and read after. A fault ends the reading where it happened: what was
// read stays, the rest keeps its value. After any read CurrentPlotterSlot 0
// becomes 1, an empty PlotFolder the Dora folder, empty font names "System",
// and the font record and the unit label follow. Returns false on a fault.
bool MkReadSettingsFile(Program& p, MarkParaRead markPara = MarkParaRead::WithOption);

// Writes SetupFilePath in version 6. False after a fault (message 1000 shown).
bool MkWriteSettingsFile(Program& p);

// Reads MarkPara.Stp; a fault ends it silently, values read before it stay.
void ReadMarkParaFile(Program& p);

// Writes MarkPara.Stp. False after a fault (message 1000 shown).
bool WriteMarkParaFile(Program& p);

// Reads the settings file `path` (one a garment file names) for its drawing
// values only: units, fonts, text, label and notch sizes. Devices, ports,
// folders, paths and every other value stay. False when it cannot be read
// (nothing changed).
bool ReadSettingsDrawingValues(Program& p, std::string_view path);

// Takes MarkerEnglishFlag from the settings file at SetupFilePath (the
// shipped settings where it cannot be read) and nothing else, for a box
// shown before start-up reads the settings.
void ReadSettingsLanguage(Program& p);

// The load rotation as a file stores it, and as the program takes it back.
float EncodeLoadRotation(int16_t loadRotateFlag, float rotation);
float DecodeLoadRotation(float stored);

// The unit label (" m", "cm", "mm", "ft", "in") and the inch-eighths flag
// from MarkerUnitFactor, and the length panel of UseMess.
void SetMarkerUnit(Program& p);

// Makes `factor` (millimetres per unit) the marker's unit. Every length of
// the marker in memory (pieces, points, fabric, beds, lattice, match
// offsets, allowances, measures) is multiplied by the old factor over the
// new one, so the marker keeps its size and a file written next holds
// figures in the unit it names. Redraws the fabric view when a marker is
// shown.
void ChangeMarkerUnit(Program& p, float factor);

}  // namespace marker::shell
