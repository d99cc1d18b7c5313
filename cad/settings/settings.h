// cad/settings: the settings of Tamsu as read from Setup.set and CadPara.Stp.
// The settings subsystem reads, edits and writes them; every other subsystem
// only reads them through Program.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tamsu {
struct Program;
}

namespace tamsu::settings {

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

  // Read at start-up
  int16_t EnglishWords = 1;        // English word files ("e"), else Chinese ("c"); English until a file says
  int16_t AutoSaveParameters = 0;  // keep the working parameters in CadPara.Stp
  std::string SizeFolder = "C:\\ProTamsu\\DazEdev\\Size\\";  // the size-table folder
  float PaperLength = 0, PaperWidth = 0;  // plotter paper, drawing units
  std::array<PlotterSetup, 4> PlotterSetupTable{};  // slots 1..3; [0] unused
  int16_t CurrentPlotterType = 0;  // plotter type in use (set-up 1's code mod 10)
  std::string UiFontName;          // font of the status bars and the command line; empty: the system's
};

// ---- Procedures (settings.cpp) -------------------------------------------------
// The files of this subsystem are not read or written yet. The start-up and
// the shut-down call these on every run, so they answer without a message:
// one on every start and end would be wrong.

// The rescue copies of the layer journals: 0 copies the last run's work
// files aside at start-up, 1 copies them back at shut-down.
void CopyLayerMacros(Program& p, int16_t direction);
// The working parameters CadPara.Stp, written at shut-down.
void WriteCadParameters(Program& p);

}  // namespace tamsu::settings
