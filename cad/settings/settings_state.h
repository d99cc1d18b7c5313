// cad/settings: the settings of Tamsu as read from Setup.set and CadPara.Stp.
// The settings subsystem reads, edits and writes them; every other subsystem
// only reads them through Program.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ttf.h"

namespace tamsu::settings {

// The piece-text font chosen in the font dialog.
struct PieceTextFontChoice {
  std::string FaceName;
  uint8_t CharSet = 0;
  int32_t Weight = 400;
  uint8_t Italic = 0;
  uint8_t Quality = 0;
  uint8_t PitchAndFamily = 0;
};

inline constexpr int16_t kPieceTextsInStrokeFont = 1;  // PieceTextFont

// One plotter set-up of Setup.set.
struct PlotterSetup {
  int16_t DeviceCode = 10;              // PlotPortCode * 10 + plotter type
  std::string CommSettings = "9600,N,7,2";  // serial settings of the port
  int16_t PaperWidthIndex = 0;
  int16_t Resolution = 0;
  std::string Path;                     // network path
};

struct Settings {
  // Units and display
  int16_t InchEighthsOption = 0;  // 1: inch values shown and typed as whole and eighths
  int16_t EighthsDisplayOff = 0;  // set around work that must stay decimal although eighths are on
  float DisplayDigits = 2;        // decimals of displayed values
  std::string UnitName;           // the name of the drawing unit, shown in the area table's heads
  float UnitFactor = 1;           // millimetres per drawing unit (1 mm, 10 cm, 25.4 inch ...)
  int16_t CurveSectionCount = 3;    // equal parameter steps per curve span ("Section")
  int16_t DefaultSectionCount = 3;  // replaces CurveSectionCount whenever that is below 1

  // Read at start-up
  std::string SetupFilePath;       // the settings file the next read uses
  int16_t EnglishWords = 1;        // English word files ("e"), else Chinese ("c"); English until a file says
  int16_t AutoSaveParameters = 0;  // keep the working parameters in CadPara.Stp
  std::string SizeFolder = "C:\\ProTamsu\\DazEdev\\Size\\";  // the size-table folder
  float PaperLength = 0, PaperWidth = 0;  // plotter paper, drawing units
  std::array<PlotterSetup, 4> PlotterSetupTable{};  // slots 1..3; [0] unused
  int16_t CurrentPlotterType = 0;  // plotter type in use (set-up 1's code mod 10)
  // Texts: the piece-text font and the outline-glyph font.
  int16_t PieceTextFont = 0;          // 1 piece texts in the stroke font, else outline
  PieceTextFontChoice PieceFont;      // the piece-text font
  platform::LogFont OutlineFont;      // the font the outline glyphs are drawn in
  std::string OutlineFontName;        // its face name as a string
  // Height of automatically laid-out piece labels; 0 or less: 50 mm on the
  // screen, 10 mm when plotting or printing on the plot workspace.
  float PieceNameHeight = 0;
  std::string UiFontName;          // font of the status bars and the command line; empty: the system's
};

}  // namespace tamsu::settings
