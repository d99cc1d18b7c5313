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

namespace marker::shell {

// One plotter set-up slot of Setup.set.
struct MarkerPlotterSetup {
  int16_t PackedCode = 0;      // PlotPortCode * 10 + plotter type
  std::string CommSettings;    // "9600,N,7,2"
  int16_t PaperWidthIndex = 0;
  float Resolution = 0;
  std::string DevicePath;      // network or printer path
};

// The settings Vudo reads from Setup.set; the fields it only carries come
// back in the same order and form.
struct MarkerSettings {
  int16_t MarkerEnglishFlag = 0;  // not 0: the "e" word files, 0: the "c" ones
  float MarkerUnitFactor = 0;     // millimetres per display unit
  std::string MarkerUnitLabel;    // " m", "cm", "mm", "ft", "in"
  int16_t AutoSaveParameters = 0; // MarkPara.Stp is written and read with the settings
  std::array<MarkerPlotterSetup, 4> PlotterSetupTable{};  // slots 1 to 3
  int16_t CurrentPlotterSlot = 0;
  int16_t MkPlotterType = 0;      // packed code of slot 1 modulo 10
  std::string PlotFolder;
  std::string UiFontName;         // the face name of DisplayFont
};

struct ShellState {
  platform::ToolsPtr MarkerToolsObject;  // the one Tools object, from start to exit
  std::optional<platform::InstanceLock> Instance;  // Vudo's hold on the drive
  int32_t SystemLocale = 0;       // the system default locale number at start
  std::string SetupFilePath;      // the settings file in use
  float WindowFrameHeight = 0;    // pixels of a tool window's caption and borders
  float TextSizeFactor = 0;       // piece-text size factor, 1 or 2
  int16_t KbdFocusLost = 0;       // 1 while Kbd does not hold the focus
  float FabricScreenX = 0, FabricScreenY = 0;  // the fabric picture on the screen, twips
  int16_t OpenPanelCode = 0;      // the docked side panel, 0 none
  int16_t PanelToolbarButton = 0; // the CmmdToolbar button pressed for it, 0 none
  int16_t LengthDisplayMode = 0;  // 0 inches or centimetres, 1 yards, 2 yards and inches
  bool ShuttingDown = false;
  MarkerSettings settings;
};

}  // namespace marker::shell
