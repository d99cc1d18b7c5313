// marker/shell: the state of Vudo's shell: what the start-up keeps, the
// settings read from Setup.set and MarkPara.Stp, and the docked side panel.
// Plain data; the procedures are in startup.h, settings_files.h, panels.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/activation.h"
#include "platform/plot_handover.h"
#include "platform/ttf.h"

namespace marker::shell {

// One plotter set-up slot of Setup.set.
struct MarkerPlotterSetup {
  int16_t PackedCode = 0;      // PlotPortCode * 10 + plotter type
  std::string CommSettings;    // "9600,N,7,2"
  int16_t PaperWidthIndex = 0;
  int16_t Resolution = 0;
  std::string DevicePath;      // network or printer path
};

// The tracing device or the digitizer of Setup.set; carried.
struct MarkerDeviceSetup {
  int16_t PackedCode = 0;
  std::string CommSettings;
  int16_t SizeIndex = 0;
  int16_t Resolution = 0;
  std::string RecordFormat;
};

// A font of Setup.set (lines 24 and 25, 27 and 28).
struct MarkerFont {
  std::string FaceName;
  int16_t Charset = 0;
  int32_t Height = 0;
  int16_t Weight = 0, Italic = 0, Quality = 0, PitchAndFamily = 0;
};

// The font record handed to the TrueType outline library: PieceTextFont
// with the height -2000, the face name padded with NULs to 32 characters.
using MarkerFontRecord = platform::LogFont;

inline constexpr int kButtonEntries = 16;

// The settings Vudo reads from Setup.set. The fields of the pattern program
// that Vudo only carries come back in the same order and form.
struct MarkerSettings {
  int16_t SetupVersion = 0;
  // Line 2.
  int32_t DrawingCount = 0;
  float DrawingScale = 0;
  int16_t PaperSizeIndex = 0, OriginIndex = 0;
  int16_t AutoSaveParameters = 0;  // MarkPara.Stp is written and read with the settings
  // Lines 3 and 4.
  float MarkerUnitFactor = 0;      // millimetres per display unit
  std::string UnitName;            // as the file names it; a save writes MarkerUnitLabel
  float AngleFactor = 0;
  std::string AngleName;
  // Lines 5 to 8.
  MarkerDeviceSetup TraceInputSetup, DigitizerSetup;
  std::array<MarkerPlotterSetup, 4> PlotterSetupTable{};  // slots 1 to 3
  int16_t MkPlotterType = 0;       // packed code of slot 1 modulo 10
  float PlotPaperLength = 0, PlotPaperWidth = 0;
  // Line 9.
  int16_t MarkerEnglishFlag = 0;   // not 0: the "e" word files, 0: the "c" ones
  int16_t PatternFlag = 0;
  int16_t TraceButtonWord = 0, DigitizerButtonWord = 0;  // highest button * 10 + method
  std::array<std::string, kButtonEntries> TraceButtonTable{}, DigitizerButtonTable{};
  // Lines 11 and 12.
  std::string SetupFolder, SizeFolder, PictureFolder, GraphFolder, GarmentFolder, MarkerFolder;
  std::string PlotFolder;
  std::array<std::string, 3> PatternPlotTexts{};  // line 12, fields 2 to 4, the pattern program's
  std::array<double, 2> PatternPlotValues{};      // line 12, fields 5 and 6
  // Lines 13 to 20.
  float DimensionTextSize = 0;
  int16_t DimensionDecimals = 0;   // decimals of every length Vudo shows
  int16_t TextDirection = 0;
  float CharDistance = 0, RowDistance = 0;
  float TextWidth = 0, TextHeight = 0, TextAngle = 0;
  int16_t TextType = 0;
  int16_t ConnectFlag = 0, NearFlag = 0;
  float HatchAngle = 0, HatchWidth = 0;
  int16_t HatchType = 0;
  float PlotPaperRatioL = 0, PlotPaperRatioW = 0;
  float SeamValue = 0;
  int16_t NotchType = 0;
  float NotchValue = 0;
  int16_t Section = 0;
  float NameSize = 0;
  int16_t PieceTextType = 0;      // 1: plain characters of piece texts in the stroke font
  // Lines 21 to 23 (the fabric width is the fabric's).
  int16_t LoadRotateFlag = 0;
  float LoadRotation = 0;          // 1: free rotation (stored as 1.0001)
  int16_t DspNameFlag = 0, TailLineFlag = 0;
  int16_t DspCodeMode = 0, DspNumMode = 0, PaintPiecesFlag = 0;
  int16_t DspGrainMode = 0, DspStyleFlag = 0;
  std::array<int16_t, 4> DspContextFlags{};
  int16_t OverviewDrawFlag = 0;
  // Lines 24 to 31.
  MarkerFont PieceTextFont, DisplayFont;  // DisplayFont's face is the words' font
  int16_t CurrentPlotterSlot = 0;
  MarkerFontRecord FontRecord;     // MarkerFontRecord, built after every read
  // The unit as shown.
  std::string MarkerUnitLabel;     // " m", "cm", "mm", "ft", "in"
  int16_t MkInchEighthsFlag = 0;   // inch values shown as whole.eighths

  // The working options of Vudo's windows kept in MarkPara.Stp.
  int16_t GarDspQuantity = 0, GarOneArtOneCor = 0;
  int16_t MkFixPenFlag = 0, MkRelativePenFlag = 0, MkColorPenFlag = 0;
  std::array<int16_t, 6> MkPlotPenTable{};  // 1 pattern, 2 outline, 3 notch, 4 symbol, 5 drill
  int16_t PlotPaperRotation = 0;
  std::string MkPlotFileName;
  int16_t MkPlotOnlySaveFlag = 0, MkPlotRawSpoolFlag = 0;
  int16_t MkPrintMode = 0, MkColorPrintFlag = 0;
  std::string MkPrintPictureFile;
  int16_t FixDirection = 0, FixAssortFlag = 0;
  int16_t StockLabelOption = 0;
  std::array<int16_t, 3> LatticeOptions{};  // "Notch Match", "View Lattice", "View Slant"
  int16_t ShowOverlapFlag = 0, CopyAllCodesFlag = 0;
  int16_t ContextCheckNotch = 0, PartViewGrid = 0, PartDrawGrid = 0, PartViewMirror = 0;
  float PartGridSize = 0;
  int16_t MeasureSnapMode = 0;
};

// The arrangement of Marker, kept in MarkScrn.Stp.
struct ScreenSettings {
  float WindowLeft = 0, WindowTop = 0, WindowWidth = 0, WindowHeight = 0;  // twips; width 0: as designed
  int16_t FixedWindowWidth = 0, FixedWindowHeight = 0;  // twips the window is held at; 0 not fixed
  int16_t MenuDisplayMode = 0;     // 0 menus and command toolbar, 1 menus only, 2 command toolbar only
  int16_t CmmdToolbarPlace = 0, ParaToolbarPlace = 0, PssToolbarPlace = 0;  // 0 top, 1 bottom
  int16_t StockPanelTop = 0;       // 1 the stock panel under the top bars, 0 under the overview
  int16_t StockSameLevelFlag = 0;  // all stock pictures on one row
  std::array<int32_t, 12> PenColourTable{};  // VB colours of pens 2 to 13
};

// What the layout computes, in pixels of Marker's client area.
struct ScreenLayout {
  float WindowBorderX = 0, WindowCaptionY = 0;
  float TopBarsHeight = 0, WorkAreaHeight = 0;
  float FabricTop = 0, FabricHeight = 0, PreviousFabricHeight = 0;
  int16_t ScreenDialogLoading = 0; // ScrnFrm fills its controls: their clicks do nothing
  int16_t StockStripWideFlag = 0;  // the stock strip is wider than the window
  int32_t BackgroundColour = 0;    // pen 0: the background of FabricPict
};

// What the stock panel laid its pictures out for.
struct StockLayoutState {
  float BoxWidth = 0, BoxHeight = 0;  // the reference box, marker units
  int16_t LaidOutCode = 0;            // 0: the next full redraw lays the pictures out again
};

// What the plot and print windows keep while Vudo runs (not saved).
struct OutputWindowState {
  int16_t MkFormFilling = 0;      // 1 or 2 while the plot window sets its own controls
  int16_t PrinterFound = 0;       // the current printer was found in the print window's list; never reset
  int16_t IncludeInfoFlag = 0;    // "Include Info.": the marker report on the mini marker's page
  float PictureLength = 0, PictureWidth = 0;  // "Picture Size", marker units; 0 the picture box's own
  int32_t PicturePixelWidth = 0, PicturePixelHeight = 0;  // the picture saved; 0 the fabric view's visible part
  std::array<int16_t, 2> PrintLabelLayout{};  // characters a label row, label rows
};

// What the settings window SetFrm keeps while Vudo runs (not saved).
struct SettingsWindowState {
  int16_t SettingsTab = -1;         // page last filled; -1: the next tab switch fills
  int16_t SelectedPeripheral = 0;   // Peri: 0 tracing device, 1 digitizer, 2..4 plotter slots 1..3
  int16_t PathTarget = 0;           // the folder being chosen, 1 setup .. 7 plot; 0 none
  int16_t FontDialogBusy = 0;       // -1 while the font dialog is open
  int32_t FontDialogResult = 0;     // of the last font dialog, 0 cancelled
  std::string PickerFolder;         // the folder the path picker shows, ending in "\"
  int16_t Filling = 0;              // 1 while the window sets its own controls: their events do nothing
};

struct ShellState {
  platform::ToolsPtr MarkerToolsObject;  // the one Tools object, from start to exit
  std::optional<platform::InstanceLock> Instance;  // Vudo's hold on the drive
  int32_t SystemLocale = 0;       // the system default locale number at start
  std::string SetupFilePath;      // the settings file in use
  std::string MkPictureName;      // the picture the picture window shows; a garment's record 108 names it
  float WindowFrameHeight = 0;    // pixels of a tool window's caption and borders
  float TextSizeFactor = 0;       // piece-text size factor, 1 or 2 (kept in MarkPara.Stp)
  int16_t KbdFocusLost = 0;       // 1 while Kbd does not hold the focus
  float FabricScreenX = 0, FabricScreenY = 0;  // the fabric picture on the screen, twips
  int16_t OpenPanelCode = 0;      // the docked side panel, 0 none
  int16_t PanelToolbarButton = 0; // the CmmdToolbar button pressed for it, 0 none
  int16_t LengthDisplayMode = 0;  // 0 inches or centimetres, 1 yards, 2 yards and inches
  bool ShuttingDown = false;
  int16_t FormLoadingFlag = 0;    // 1 while a form copies values into its controls: no view is cleared or drawn
  int16_t NcSymmetryMode = 0;     // a click on a stock picture marks its kind: 1 horizontal, 2 vertical, 0 off
  int16_t NcSymmetryNoRotation = 0;  // "not to Rotation"
  std::string StatusUnitText;     // the unit of the last length status
  int16_t ShownMirror = 0, ShownFreeDrop = 0, ShownSlideMode = 0;  // what the tool images show
  std::array<int16_t, 17> ImageDown{};  // 1: ImageRotMir(i) shows pressed, a pixel lower
  int16_t FreeDrop = 0, SlideMode = 0;  // the rotate/mirror tool's drop options
  StockLayoutState stock;
  int16_t CurrentCodePieceCount = 0;  // pieces of a garment of the line the stock panel shows
  int16_t DspArrange = 0;         // "Arrange Pcs": stock pictures by descending area
  MarkerSettings settings;
  OutputWindowState outputWindows;
  SettingsWindowState setupWindow;
  ScreenSettings screen;
  ScreenLayout layout;
};

}  // namespace marker::shell
