// cad/settings: Setup.set and the settings block of graph files (settings.h).
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/settings/settings.h"
#include "cad/store/chains.h"
#include "cad/words/messages.h"
#include "common/setup_fields.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "platform/paths.h"
#include "platform/ui_dialogs.h"

namespace tamsu::settings {

namespace {

using vb::TextReader;
using vb::TextWriter;

constexpr int16_t kGroupAbsent = 999;
constexpr int16_t kLastButtonMode = 159;
constexpr int16_t kLastPaperSizeIndex = 4;  // A0..A4

uint8_t InputByte(TextReader& r) {
  const int16_t v = r.InputInteger();
  if (v < 0 || v > 255) vb::Raise(vb::kErrOverflow);
  return static_cast<uint8_t>(v);
}

// A unit or angle factor of 0 would divide every value by zero: it is a
// value of the wrong kind, and the reading ends there.
float InputFactor(TextReader& r) {
  const float f = r.InputSingle();
  if (!(f > 0) || !std::isfinite(f)) vb::Raise(vb::kErrInvalidCall, "Setup file: unit factor " + vb::CStr(f));
  return f;
}

// "a~b~c~d" into entries 0..mode \ 10; the entries after it keep theirs.
void SplitButtonTable(std::string joined, int16_t mode, std::array<std::string, 16>& table) {
  if (mode > kLastButtonMode || mode / 10 < 0) vb::Raise(vb::kErrSubscript, "Setup file: button mode");
  const int n = mode / 10;
  std::array<std::string, 16> t = table;
  for (int i = 0; i < n; ++i) {
    const size_t k = joined.find('~');
    if (k == std::string::npos) vb::Raise(vb::kErrInvalidCall, "Setup file: button table");
    t[static_cast<size_t>(i)] = joined.substr(0, k);
    joined.erase(0, k + 1);
  }
  t[static_cast<size_t>(n)] = joined;
  table = t;
}

void ReadInputDevice(TextReader& r, InputDeviceSetup& d) {
  r.Input(d.DeviceCode, d.CommSettings, d.TabletSizeIndex, d.Resolution, d.DigitizerRecordFormat);
}

void ReadPlotter(TextReader& r, PlotterSetup& s) {
  r.Input(s.DeviceCode, s.CommSettings, s.PaperWidthIndex, s.Resolution, s.Path);
}

void ReadFontName(TextReader& r, SettingsFont& f) {
  f.FaceName = r.InputString();
  f.CharSet = InputByte(r);
  f.Height = r.InputInteger();
  vb::SkipFields(r, 1);
}

void ReadFontStyle(TextReader& r, SettingsFont& f) {
  f.Weight = r.InputInteger();
  f.Italic = InputByte(r);
  f.Quality = InputByte(r);
  f.PitchAndFamily = InputByte(r);
}

// Version 6 from the drawing scale (line 2's second value) onward.
void ReadVersion6(TextReader& r, Settings& s) {
  r.Input(s.DrawingScale, s.PaperSizeIndex, s.OriginChoice, s.AutoSaveParameters);
  s.UnitFactor = InputFactor(r);
  s.UnitName = r.InputString();
  s.AngleFactor = InputFactor(r);
  s.AngleUnitName = r.InputString();
  ReadInputDevice(r, s.TraceInputSetup);
  ReadInputDevice(r, s.DigitizerSetup);
  ReadPlotter(r, s.PlotterSetupTable[1]);
  s.CurrentPlotterType = static_cast<int16_t>(s.PlotterSetupTable[1].DeviceCode % 10);
  r.Input(s.PaperLength, s.PaperWidth);
  r.Input(s.EnglishWords, s.SetupReserved, s.TraceButtonMode);
  SplitButtonTable(r.InputString(), s.TraceButtonMode, s.TraceButtonTable);
  s.DigitizerButtonMode = r.InputInteger();
  SplitButtonTable(r.InputString(), s.DigitizerButtonMode, s.DigitizerButtonTable);
  vb::SkipFields(r, 1);
  r.Input(s.SetupFolder, s.SizeFolder, s.PictureFolder, s.GraphFolder, s.GarmentFolder, s.MarkerFolder);
  s.PlotFolder = r.InputString();
  vb::SkipFields(r, 5);
  r.Input(s.DimTextSize, s.DisplayDigits);
  r.Input(s.TextDirection, s.TextCharSpacing, s.TextLineSpacing);
  r.Input(s.TextWidth, s.TextHeight, s.TextAngle, s.TextKind);
  r.Input(s.HatchConnect, s.HatchNearConnect, s.HatchAngle, s.HatchSpacing, s.HatchKind);
  r.Input(s.PaperRatioLength, s.PaperRatioWidth);
  vb::SkipFields(r, 4);
  r.Input(s.SeamValue);
  r.Input(s.NotchKind, s.NotchValue);
  r.Input(s.CurveSectionCount, s.PieceNameSize, s.PieceNameTextKind);
  vb::SkipFields(r, 3);
  r.Input(s.LoadRotChk, s.ClothWidth, s.DspNameChk, s.TailLineChk);
  r.Input(s.DspCodChk, s.DspNumChk, s.DspCorChk);
  if (!r.Eof()) {
    r.Input(s.DspGrainChk, s.DspCtxChk, s.LoadRotation);
    vb::SkipFields(r, 3);
    ReadFontName(r, s.PieceStyleFont);
    ReadFontStyle(r, s.PieceStyleFont);
  }
  if (!r.Eof()) {
    vb::SkipFields(r, 6);
    ReadFontName(r, s.DisplayFont);
    ReadFontStyle(r, s.DisplayFont);
  }
  if (!r.Eof() && r.InputInteger() != kGroupAbsent) {
    vb::SkipFields(r, 4);
    s.CurrentPlotterSlot = r.InputInteger();
    ReadPlotter(r, s.PlotterSetupTable[2]);
    ReadPlotter(r, s.PlotterSetupTable[3]);
  }
}

// The layout of versions 1 to 5 after its first value, the drawing scale.
void ReadOldLayout(TextReader& r, Settings& s, float scale) {
  s.DrawingScale = scale;
  s.PaperSizeIndex = r.InputInteger();
  vb::SkipFields(r, 2);
  s.UnitFactor = InputFactor(r);
  s.AngleFactor = InputFactor(r);
  vb::SkipFields(r, 2);
  int16_t trace = 0, digitizer = 0, plotter = 0;
  r.Input(trace, digitizer, plotter);
  vb::SkipFields(r, 1);
  r.Input(s.UnitName, s.AngleUnitName);
  vb::SkipFields(r, 2);
  std::string traceComm, digitizerComm, plotterComm;
  r.Input(traceComm, digitizerComm, plotterComm);
  for (const UnitChoice& u : kUnitTable)
    if (s.UnitFactor == u.Factor) s.UnitName = u.Name;
  s.AngleUnitName = s.AngleFactor == 1 ? "Rad" : "Deg";

  InputDeviceSetup& t = s.TraceInputSetup;
  static constexpr struct { int16_t code; const char* comm; } kTrace[] = {
      {10, "9600,N,7,2"}, {12, "9600,N,7,2"}, {11, "9600,N,7,2"}, {13, "9600,E,7,2"}, {14, "9600,N,8,1"}};
  t.DeviceCode = trace, t.CommSettings = traceComm;
  if (trace >= 0 && trace <= 4) t.DeviceCode = kTrace[trace].code, t.CommSettings = kTrace[trace].comm;

  InputDeviceSetup& d = s.DigitizerSetup;
  const int16_t model = static_cast<int16_t>(digitizer % 10);
  static constexpr const char* kDigitizerComm[] = {nullptr,      "9600,N,7,2", "9600,E,7,2", "9600,N,7,2",
                                                   "9600,N,8,1", "9600,N,8,1", "9600,E,7,2"};
  d.TabletSizeIndex = 2;
  d.CommSettings = model >= 1 && model <= 6 ? kDigitizerComm[model] : digitizerComm;
  d.DeviceCode = static_cast<int16_t>(20 + model);

  PlotterSetup& pl = s.PlotterSetupTable[1];
  const int16_t port = static_cast<int16_t>(plotter / 10);
  int16_t type = static_cast<int16_t>(plotter % 10);
  pl.CommSettings = plotterComm;
  switch (type) {
    case 1: case 2: case 3: pl.CommSettings = "9600,E,7,1"; break;
    case 4: pl.CommSettings = "19200,N,8,1"; break;
    case 5: case 6: case 7: case 9: pl.CommSettings = "9600,N,8,1"; break;
    case 8: type = 2, pl.CommSettings = "9600,E,7,1"; break;
    default: break;
  }
  s.CurrentPlotterType = type;
  if (port >= 0 && port <= 5) {
    const int16_t newPort = port == 1 || port == 3 || port == 5 ? port : int16_t{2};
    pl.DeviceCode = static_cast<int16_t>(newPort * 10 + type);
  } else {
    pl.DeviceCode = plotter % 10 == 8 ? int16_t{2} : plotter;
  }

  if (r.Eof()) return;
  s.DrawingCount = r.InputLong();
  vb::SkipFields(r, 2);
  if (r.Eof()) return;
  vb::SkipFields(r, 2);
  if (r.Eof()) return;
  r.Input(s.SetupFolder, s.SizeFolder, s.PictureFolder, s.GraphFolder);
  vb::SkipFields(r, 3);
  r.Input(s.GarmentFolder, s.MarkerFolder);
  if (r.Eof()) return;
  vb::SkipFields(r, 8);
  r.Input(s.DimTextSize, s.DisplayDigits);
  vb::SkipFields(r, 1);
  r.Input(s.TextDirection, s.TextCharSpacing, s.TextLineSpacing, s.TextWidth, s.TextHeight, s.TextAngle, s.TextKind);
  s.TextKind = s.TextKind == 0 ? int16_t{2} : s.TextKind == 1 ? int16_t{0} : s.TextKind == -1 ? int16_t{1} : s.TextKind;
  r.Input(s.HatchConnect, s.HatchNearConnect, s.HatchAngle, s.HatchSpacing, s.HatchKind);
  s.HatchConnect = static_cast<int16_t>(std::abs(s.HatchConnect));
  s.HatchNearConnect = static_cast<int16_t>(std::abs(s.HatchNearConnect));
  vb::SkipFields(r, 6);
  r.Input(s.PaperLength, s.PaperWidth, s.SeamValue);
  vb::SkipFields(r, 1);
  r.Input(s.NotchKind, s.NotchValue);
  vb::SkipFields(r, 6);
  r.Input(s.LoadRotChk, s.ClothWidth);
  vb::SkipFields(r, 1);
  r.Input(s.TailLineChk, s.DspCodChk, s.DspNumChk, s.DspCorChk);
}

// Reads the layout from its version on into `s`, as far as it goes; raises
// the fault that ended it. `block` reads the end record of an embedded block.
void ReadLayout(TextReader& r, Settings& s, bool block) {
  const int16_t version = r.InputInteger();
  if (version >= 1 && version <= 5) {
    const float first = r.InputSingle();
    if (first < 3000) {
      ReadOldLayout(r, s, first);
      s.DspNameChk = 1;
      return;
    }
    s.DrawingCount = vb::CLng(first);
  } else {
    s.DrawingCount = r.InputLong();
  }
  ReadVersion6(r, s);
  if (block) vb::SkipFields(r, 2);
}

// What every read leaves true of the values, whether it ended early or not:
// a plotter slot and a plot folder to use, a curve section count of at
// least 1 and its default, a drawing scale above 0 and a screen paper of
// the list (the display scale divides by both), and fonts with a face and
// a weight.
void ApplyReadDefaults(Settings& s) {
  const Settings defaults;
  if (!(s.DrawingScale > 0) || !std::isfinite(s.DrawingScale)) s.DrawingScale = defaults.DrawingScale;
  if (s.PaperSizeIndex < 0 || s.PaperSizeIndex > kLastPaperSizeIndex) s.PaperSizeIndex = defaults.PaperSizeIndex;
  if (s.LoadRotation == 0 && s.LoadRotChk != 0) s.LoadRotation = 90;
  if (s.CurrentPlotterSlot == 0) s.CurrentPlotterSlot = 1;
  if (s.PlotFolder.empty()) s.PlotFolder = kDefaultPlotFolder;
  if (s.CurveSectionCount < 1) s.CurveSectionCount = 3;
  if (s.DefaultSectionCount < 1) s.DefaultSectionCount = s.CurveSectionCount;
  for (SettingsFont* f : {&s.PieceStyleFont, &s.DisplayFont}) {
    if (f->FaceName.empty() || f->Weight == 0) *f = SettingsFont{};
    f->Points = geomutil::FontPointsFromHeight(f->Height);
  }
}

// The working values that depend on the settings, after every read.
void RefreshAfterRead(Program& p) {
  p.workspace.KeepSelection = 1;
  p.workspace.DuplicateWorkspace = 0;
  p.workspace.RepeatCount = 1;
  p.seams.SeamValueName.clear();
  p.seams.NotchValueName.clear();
  if (p.settings.UnitFactor != 25.4f) p.settings.InchEighthsOption = 0;
  store::ShowSectionCount(p);
  UpdateDisplayScale(p);
}

void WriteInputDevice(TextWriter& w, const InputDeviceSetup& d) {
  w.Write(d.DeviceCode, d.CommSettings, d.TabletSizeIndex, d.Resolution, d.DigitizerRecordFormat);
}

void WritePlotter(TextWriter& w, const PlotterSetup& s) {
  w.Write(s.DeviceCode, s.CommSettings, s.PaperWidthIndex, s.Resolution, s.Path);
}

void WriteFont(TextWriter& w, const SettingsFont& f) {
  w.Write(f.FaceName, int16_t{f.CharSet}, f.Height, int16_t{0});
  w.Write(f.Weight, int16_t{f.Italic}, int16_t{f.Quality}, int16_t{f.PitchAndFamily});
}

void WriteLayout(TextWriter& w, const Settings& s) {
  constexpr int16_t z = 0;
  w.Write(kSetupFileVersion);
  w.Write(s.DrawingCount, s.DrawingScale, s.PaperSizeIndex, s.OriginChoice, s.AutoSaveParameters);
  w.Write(s.UnitFactor, s.UnitName);
  w.Write(s.AngleFactor, s.AngleUnitName);
  WriteInputDevice(w, s.TraceInputSetup);
  WriteInputDevice(w, s.DigitizerSetup);
  WritePlotter(w, s.PlotterSetupTable[1]);
  w.Write(s.PaperLength, s.PaperWidth);
  w.Write(s.EnglishWords, s.SetupReserved, s.TraceButtonMode, vb::JoinButtonList(s.TraceButtonMode, s.TraceButtonTable),
          s.DigitizerButtonMode, vb::JoinButtonList(s.DigitizerButtonMode, s.DigitizerButtonTable));
  w.Write("");
  w.Write(s.SetupFolder, s.SizeFolder, s.PictureFolder, s.GraphFolder, s.GarmentFolder, s.MarkerFolder);
  w.Write(s.PlotFolder, "", "", "", z, z);
  w.Write(s.DimTextSize, s.DisplayDigits);
  w.Write(s.TextDirection, s.TextCharSpacing, s.TextLineSpacing);
  w.Write(s.TextWidth, s.TextHeight, s.TextAngle, s.TextKind);
  w.Write(s.HatchConnect, s.HatchNearConnect, s.HatchAngle, s.HatchSpacing, s.HatchKind);
  w.Write(s.PaperRatioLength, s.PaperRatioWidth, z, z, z, z);
  w.Write(s.SeamValue);
  w.Write(s.NotchKind, s.NotchValue);
  w.Write(s.CurveSectionCount, s.PieceNameSize, s.PieceNameTextKind, z, z, z);
  w.Write(s.LoadRotChk, s.ClothWidth, s.DspNameChk, s.TailLineChk);
  w.Write(s.DspCodChk, s.DspNumChk, s.DspCorChk);
  w.Write(s.DspGrainChk, s.DspCtxChk, s.LoadRotation, z, z, z);
  WriteFont(w, s.PieceStyleFont);
  w.Write(z, z, z, z, z, z);
  WriteFont(w, s.DisplayFont);
  w.Write(z, z, z, z, z, s.CurrentPlotterSlot);
  WritePlotter(w, s.PlotterSetupTable[2]);
  WritePlotter(w, s.PlotterSetupTable[3]);
}

bool Writable(const Settings& s) { return s.UnitFactor != 0 && s.AngleFactor != 0; }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

void ReadSetupFile(Program& p) {
  Settings& s = p.settings;
  if (s.AutoSaveParameters != 0) WriteCadParameters(p);
  Settings read = s;
  bool whole = true;
  try {
    TextReader r(s.SetupFilePath);
    ReadLayout(r, read, false);
  } catch (const vb::Error&) {
    // The values read so far stay; the others keep theirs.
    whole = false;
  }
  s = read;
  // The working parameters override what the settings file also holds.
  if (whole && s.AutoSaveParameters != 0) ReadCadParameters(p);
  ApplyReadDefaults(s);
  RefreshAfterRead(p);
}

void ReadSetupFile(Program&, TextReader& file, Settings& into) {
  Settings read = into;
  vb::SkipFields(file, 2);  // the start record
  ReadLayout(file, read, true);
  ApplyReadDefaults(read);
  into = read;
}

bool WriteSetupFile(Program& p) {
  const Settings& s = p.settings;
  if (!Writable(s)) return false;
  try {
    TextWriter w(s.SetupFilePath, TextWriter::Mode::Replace);
    WriteLayout(w, s);
    w.Close();
    return true;
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, s.SetupFilePath + ": " + e.description);
    return false;
  }
}

void WriteSetupFile(Program& p, TextWriter& file) {
  if (!Writable(p.settings)) return;
  file.Write(kSetupBlockMarker, kSetupBlockStart);
  WriteLayout(file, p.settings);
  file.Write(kSetupBlockMarker, kSetupBlockEnd);
}

void UpdateDisplayScale(Program& p) {
  const Settings& s = p.settings;
  p.grading.GradeViewSize = 0;
  const double units = (static_cast<double>(s.PaperSizeIndex) + 2) / 3 * s.DrawingScale * s.UnitFactor;
  // A scale or unit of 0 has no view to lay out; the last one stays.
  if (units != 0 && std::isfinite(1 / units)) p.viewScale.BaseUnitsPerPixel = static_cast<float>(1 / units);
  geomutil::SetDrawingScale(p);
}

void DeleteSetupFile(Program& p) {
  const std::string& path = p.settings.SetupFilePath;
  const size_t slash = path.find_last_of('\\');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string setupFolder = p.settings.SetupFolder.empty() ? kSetupFolderPath : p.settings.SetupFolder;
  const std::string lower = Lower(name);
  if (Lower(folder) != Lower(setupFolder) || lower == "setup.set" || lower.size() <= 4 ||
      lower.substr(lower.size() - 4) != ".set")
    return;
  words::ShowMessage(p, words::kMsgDeleteFile, path);
  if (p.messages.MessageAnswer != platform::ui::kAnswerYes) return;
  std::error_code ec;
  std::filesystem::remove(platform::HostPath(path), ec);  // a file already gone is no fault
}

}  // namespace tamsu::settings
