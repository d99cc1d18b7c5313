// cad/settings: the settings of Tamsu as read from Setup.set and CadPara.Stp.
// The settings subsystem reads, edits and writes them; every other subsystem
// only reads them through Program.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ttf.h"

namespace tamsu {
struct Program;
}

namespace tamsu::settings {

// What the settings window keeps between its events.
struct SetupWindowState {
  int16_t FilledTab = -1;        // the page last filled; -1 refills the next
  int16_t FolderTarget = 0;      // the folder picker's path box, 1..7; 0 none
  bool Filling = false;          // the window fills its controls: their events change nothing
  std::string PickerFolder;      // the folder the picker stands in
  void (*UnitsShown)(Program&) = nullptr;  // the size window shows a new unit
  void (*LanguageChanged)(Program&) = nullptr;  // every window shown takes the new language
};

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

// The tracing device and the digitizer tablet of Setup.set.
struct InputDeviceSetup {
  int16_t DeviceCode = 10;                  // port (1..4 = COM1..COM4) * 10 + model
  std::string CommSettings = "9600,N,7,2";  // serial settings of the port
  int16_t TabletSizeIndex = 2;              // 0..5
  int16_t Resolution = 1000;                // lines per inch
  std::string DigitizerRecordFormat;
};

// One plotter set-up of Setup.set.
struct PlotterSetup {
  int16_t DeviceCode = 11;              // PlotPortCode * 10 + plotter type
  std::string CommSettings = "9600,N,7,2";  // serial settings of the port
  int16_t PaperWidthIndex = 0;
  int16_t Resolution = 1016;
  std::string Path;                     // network path
};

// A TrueType font record of Setup.set: the platform's logical-font fields.
struct SettingsFont {
  std::string FaceName = "Arial";
  uint8_t CharSet = 0;
  int16_t Height = -13;  // logical height, negative for a character height
  int16_t Points = 10;   // derived from Height, not stored
  int16_t Weight = 400;
  uint8_t Italic = 0;
  uint8_t Quality = 1;
  uint8_t PitchAndFamily = 34;
};

// The units of the unit list, in its order: millimetres per drawing unit.
struct UnitChoice {
  float Factor;
  const char* Name;
};
inline constexpr UnitChoice kUnitTable[] = {{1000, "m"}, {10, "cm"}, {1, "mm"}, {304.801f, "ft"}, {25.4f, "in"}};
// The degree as Setup.set has always held it (0.01745329), so that the
// built-in settings write the shipped file.
inline constexpr float kDegreeFactor = 0.01745329f;

inline constexpr const char* kSetupFolderPath = "C:\\ProTamsu\\DazEdev\\Setup\\";
inline constexpr const char* kDefaultPlotFolder = "C:\\ProTamsu\\DazEdev\\Dora\\";

// The values of Setup.set (and of an embedded settings block). The member
// initializers are the built-in settings, equal to data/defaults/Setup.set:
// a program whose settings file is missing or unreadable works with them.
struct Settings {
  // Units and display
  int16_t InchEighthsOption = 0;  // 1: inch values shown and typed as whole and eighths
  int16_t EighthsDisplayOff = 0;  // set around work that must stay decimal although eighths are on
  float DisplayDigits = 2;        // decimals of displayed values (0..5)
  std::string UnitName = "cm";    // the name of the drawing unit, shown in the area table's heads
  float UnitFactor = 10;          // millimetres per drawing unit (1 mm, 10 cm, 25.4 inch ...)
  float AngleFactor = kDegreeFactor;  // radians per typed angle unit
  std::string AngleUnitName = "Deg";
  int16_t CurveSectionCount = 3;    // equal parameter steps per curve span ("Section")
  int16_t DefaultSectionCount = 3;  // replaces CurveSectionCount whenever that is below 1; in no file

  // General values
  std::string SetupFilePath;       // the settings file the next read uses
  int32_t DrawingCount = 60000;    // "Drawing Count": kept and shown
  float DrawingScale = 1;          // 1, 1/4, 1/6, 1/10, 1/30, 1/50, 1/100 or 1/500
  int16_t PaperSizeIndex = 0;      // screen paper A0..A4
  int16_t OriginChoice = 0;        // "Set Origin": kept and shown
  int16_t EnglishWords = 1;        // English word files ("e"), else Chinese ("c")
  int16_t SetupReserved = 0;       // the second value of line 9, kept as read
  int16_t AutoSaveParameters = 0;  // keep the working parameters in CadPara.Stp
  float PaperLength = 500, PaperWidth = 150;  // plotter paper, drawing units
  float PaperRatioLength = 1, PaperRatioWidth = 1;

  // Devices
  InputDeviceSetup TraceInputSetup;
  InputDeviceSetup DigitizerSetup{21, "9600,N,7,2", 2, 1000, ""};
  std::array<PlotterSetup, 4> PlotterSetupTable{
      {{}, {}, {12, "9600,N,7,2", 0, 1016, ""}, {13, "9600,N,7,2", 0, 1016, ""}}};  // slots 1..3; [0] unused
  int16_t CurrentPlotterSlot = 1;  // plotter set-up in use, 1..3
  int16_t CurrentPlotterType = 1;  // plotter type in use (set-up 1's code mod 10)
  // The peripheral the settings window edits: 0 the tracing device, 1 the
  // digitizer, 2..4 plotter set-ups 1..3. In no file.
  int16_t PeripheralChoice = 0;
  // Cursor buttons: 30 + d (4 buttons) or 150 + d (16); mode \ 10 + 1 codes in use.
  int16_t TraceButtonMode = 30, DigitizerButtonMode = 30;
  std::array<std::string, 16> TraceButtonTable{"0", "1", "2", "3"};
  std::array<std::string, 16> DigitizerButtonTable{"0", "1", "2", "3"};

  // Folders
  std::string SetupFolder = kSetupFolderPath;
  std::string SizeFolder = "C:\\ProTamsu\\DazEdev\\Size\\";  // the size-table folder
  std::string PictureFolder = "C:\\ProTamsu\\DazEdev\\Picture\\";
  std::string GraphFolder = "C:\\ProTamsu\\Graph\\";
  std::string GarmentFolder = "C:\\ProTamsu\\Garment\\";
  std::string MarkerFolder = "C:\\ProTamsu\\Marker\\";
  std::string PlotFolder = kDefaultPlotFolder;

  // Drafting defaults
  float DimTextSize = 0.5f;
  int16_t TextDirection = 0;
  float TextCharSpacing = 0.2f, TextLineSpacing = 0.5f;
  float TextWidth = 0.5f, TextHeight = 0.7f, TextAngle = 0;
  int16_t TextKind = 0;
  int16_t HatchConnect = 0, HatchNearConnect = 0;
  float HatchAngle = 45, HatchSpacing = 0.5f, HatchKind = 0;
  float SeamValue = 1;
  int16_t NotchKind = 1;
  float NotchValue = 0.5f;
  float PieceNameSize = 1;
  float PieceNameAngle = 0;  // degrees, the angle of piece texts
  int16_t PieceNameTextKind = 0;

  // Options of the marker program, edited here
  int16_t LoadRotChk = 0;
  float ClothWidth = 150;
  int16_t DspNameChk = 1, TailLineChk = 0, DspCodChk = 1, DspNumChk = 1, DspCorChk = 0;
  int16_t DspGrainChk = 1, DspCtxChk = 1;
  float LoadRotation = 0;  // rotation given to pieces when loaded

  // Fonts: the one the text commands start with and the interface's.
  SettingsFont PieceStyleFont;
  SettingsFont DisplayFont;

  // Drawing units per screen pixel of the whole-sheet view is the view
  // scale's BaseUnitsPerPixel (UpdateDisplayScale).

  // Texts: the piece-text font and the outline-glyph font.
  int16_t PieceTextFont = 0;          // 1 piece texts in the stroke font, else outline
  PieceTextFontChoice PieceFont;      // the piece-text font
  platform::LogFont OutlineFont;      // the font the outline glyphs are drawn in
  std::string OutlineFontName;        // its face name as a string
  // Height of automatically laid-out piece labels; 0 or less: 50 mm on the
  // screen, 10 mm when plotting or printing on the plot workspace.
  float PieceNameHeight = 0;
  std::string UiFontName;          // font of the status bars and the command line; empty: the system's

  // The factor a DXF import multiplies its coordinates by; the unit choice
  // turns 1 into 10 going from inches to centimetres and back. In no file.
  float DxfResolutionFactor = 1;

  SetupWindowState SetupWindow;  // in no file

  // Working parameters (CadPara.Stp)
  int16_t PendingEliminateMode = 0;  // elimination mode 1..4 still to be journaled; 0 none
};

}  // namespace tamsu::settings
