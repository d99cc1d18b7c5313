// marker/shell: Vudo's settings files (settings_files.h).
#include "marker/shell/settings_files.h"

#include <cmath>
#include <exception>

#include "common/setup_fields.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/shipped_setup.h"
#include "marker/shell/toolbars.h"
#include "marker/view/redraw.h"
#include "marker/view/texts.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr float kFreeRotation = 1;
constexpr float kFreeRotationStored = 1.0001f;
constexpr float kOldFreeRotation = 0.9999f;
constexpr int32_t kEndOfSlots = 999;
constexpr int32_t kOldLayoutLimit = 3000;
constexpr int32_t kFontRecordHeight = -2000;

// A button list of Setup.set: the codes of entries 0 to word / 10, joined
// by "~". Fewer entries than the word announces, or more than 16, is a fault.
void ParseButtonList(int16_t word, const std::string& list, std::array<std::string, kButtonEntries>& table) {
  const int last = word / 10;
  if (last < 0 || last >= kButtonEntries) vb::Raise(vb::kErrSubscript, "Subscript out of range: button list");
  size_t from = 0;
  for (int k = 0; k <= last; ++k) {
    const size_t to = list.find('~', from);
    if (to == std::string::npos && k < last) vb::Raise(vb::kErrSubscript, "Subscript out of range: button list");
    table[static_cast<size_t>(k)] = list.substr(from, to == std::string::npos ? std::string::npos : to - from);
    from = to == std::string::npos ? list.size() : to + 1;
  }
}

void ReadFont(vb::TextReader& r, MarkerFont& f) {
  r.Input(f.FaceName, f.Charset, f.Height);
  vb::SkipFields(r);
  r.Input(f.Weight, f.Italic, f.Quality, f.PitchAndFamily);
}

void ReadPlotterSlot(vb::TextReader& r, MarkerPlotterSetup& s) {
  r.Input(s.PackedCode, s.CommSettings, s.PaperWidthIndex, s.Resolution, s.DevicePath);
}

void ReadDevice(vb::TextReader& r, MarkerDeviceSetup& d) {
  r.Input(d.PackedCode, d.CommSettings, d.SizeIndex, d.Resolution, d.RecordFormat);
}

std::string UnitNameOf(float factor, const std::string& name) {
  if (factor == 1000) return " m";
  if (factor == 10) return "cm";
  if (factor == 1) return "mm";
  if (factor == 304.801f) return "ft";
  if (factor == 25.4f) return "in";
  return name;
}

// Version 6 from line 2's second field on.
void ReadVersion6(Program& p, vb::TextReader& r) {
  MarkerSettings& s = p.shell.settings;
  r.Input(s.DrawingScale, s.PaperSizeIndex, s.OriginIndex, s.AutoSaveParameters);
  r.Input(s.MarkerUnitFactor, s.UnitName);
  r.Input(s.AngleFactor, s.AngleName);
  ReadDevice(r, s.TraceInputSetup);
  ReadDevice(r, s.DigitizerSetup);
  ReadPlotterSlot(r, s.PlotterSetupTable[1]);
  s.MkPlotterType = static_cast<int16_t>(s.PlotterSetupTable[1].PackedCode % 10);
  r.Input(s.PlotPaperLength, s.PlotPaperWidth);
  std::string traceList, digitizerList;
  r.Input(s.MarkerEnglishFlag, s.PatternFlag, s.TraceButtonWord, traceList, s.DigitizerButtonWord, digitizerList);
  ParseButtonList(s.TraceButtonWord, traceList, s.TraceButtonTable);
  ParseButtonList(s.DigitizerButtonWord, digitizerList, s.DigitizerButtonTable);
  vb::SkipFields(r);
  r.Input(s.SetupFolder, s.SizeFolder, s.PictureFolder, s.GraphFolder, s.GarmentFolder, s.MarkerFolder);
  r.Input(s.PlotFolder, s.PatternPlotTexts[0], s.PatternPlotTexts[1], s.PatternPlotTexts[2],
          s.PatternPlotValues[0], s.PatternPlotValues[1]);
  r.Input(s.DimensionTextSize, s.DimensionDecimals);
  r.Input(s.TextDirection, s.CharDistance, s.RowDistance);
  r.Input(s.TextWidth, s.TextHeight, s.TextAngle, s.TextType);
  r.Input(s.ConnectFlag, s.NearFlag, s.HatchAngle, s.HatchWidth, s.HatchType);
  r.Input(s.PlotPaperRatioL, s.PlotPaperRatioW);
  vb::SkipFields(r, 4);
  r.Input(s.SeamValue);
  r.Input(s.NotchType, s.NotchValue);
  r.Input(s.Section, s.NameSize, s.PieceTextType);
  vb::SkipFields(r, 3);
  r.Input(s.LoadRotateFlag, p.fabric.FabricWidth, s.DspNameFlag, s.TailLineFlag);
  r.Input(s.DspCodeMode, s.DspNumMode, s.PaintPiecesFlag);
  s.DspStyleFlag = s.DspNameFlag;
  if (r.Eof()) return;
  r.Input(s.DspGrainMode, s.DspContextFlags[0], s.LoadRotation);
  vb::SkipFields(r, 3);
  if (s.DspGrainMode == -1) s.DspGrainMode = 3;
  s.LoadRotateFlag = s.LoadRotation != 0 ? 1 : 0;
  s.LoadRotation = DecodeLoadRotation(s.LoadRotation);
  ReadFont(r, s.PieceTextFont);
  for (size_t k = 1; k <= 3; ++k) s.DspContextFlags[k] = s.DspContextFlags[0];
  if (r.Eof()) return;
  vb::SkipFields(r, 6);
  ReadFont(r, s.DisplayFont);
  if (r.Eof()) return;
  int32_t first = 0;
  r.Input(first);
  vb::SkipFields(r, 4);
  int16_t slot = 0;
  r.Input(slot);
  if (first == kEndOfSlots) return;
  s.CurrentPlotterSlot = slot;
  ReadPlotterSlot(r, s.PlotterSetupTable[2]);
  ReadPlotterSlot(r, s.PlotterSetupTable[3]);
}

// Versions 1 to 5 before the drawing count: field by field, with the
// conversions of the pattern program.
void ReadOldLayout(Program& p, vb::TextReader& r, float drawingScale) {
  MarkerSettings& s = p.shell.settings;
  s.DrawingScale = drawingScale;
  r.Input(s.PaperSizeIndex);
  vb::SkipFields(r, 2);
  r.Input(s.MarkerUnitFactor, s.AngleFactor);
  vb::SkipFields(r, 2);
  MarkerPlotterSetup& plot = s.PlotterSetupTable[1];
  r.Input(s.TraceInputSetup.PackedCode, s.DigitizerSetup.PackedCode, plot.PackedCode);
  vb::SkipFields(r);
  r.Input(s.UnitName, s.AngleName);
  vb::SkipFields(r, 2);
  r.Input(s.TraceInputSetup.CommSettings, s.DigitizerSetup.CommSettings, plot.CommSettings);

  s.UnitName = UnitNameOf(s.MarkerUnitFactor, s.UnitName);
  s.AngleName = s.AngleFactor == 1 ? "Rad" : "Deg";
  static constexpr int16_t kTraceCodes[] = {10, 12, 11, 13, 14};
  static constexpr const char* kTraceSettings[] = {"9600,N,7,2", "9600,N,7,2", "9600,N,7,2", "9600,E,7,2",
                                                   "9600,N,8,1"};
  MarkerDeviceSetup& trace = s.TraceInputSetup;
  if (trace.PackedCode >= 0 && trace.PackedCode <= 4) {
    trace.CommSettings = kTraceSettings[trace.PackedCode];
    trace.PackedCode = kTraceCodes[trace.PackedCode];
  }
  MarkerDeviceSetup& dig = s.DigitizerSetup;
  dig.PackedCode = static_cast<int16_t>(dig.PackedCode % 10);
  dig.SizeIndex = 2;
  static constexpr const char* kDigitizerSettings[] = {"", "9600,N,7,2", "9600,E,7,2", "9600,N,7,2",
                                                       "9600,N,8,1", "9600,N,8,1", "9600,E,7,2"};
  if (dig.PackedCode >= 1 && dig.PackedCode <= 6) dig.CommSettings = kDigitizerSettings[dig.PackedCode];
  dig.PackedCode = static_cast<int16_t>(dig.PackedCode + 20);
  const int16_t oldPort = static_cast<int16_t>(plot.PackedCode / 10);
  int16_t type = static_cast<int16_t>(plot.PackedCode % 10);
  switch (type) {
    case 1: case 2: case 3: plot.CommSettings = "9600,E,7,1"; break;
    case 4: plot.CommSettings = "19200,N,8,1"; break;
    case 5: case 6: case 7: case 9: plot.CommSettings = "9600,N,8,1"; break;
    case 8:
      plot.CommSettings = "9600,E,7,1";
      type = 2;
      plot.PackedCode = static_cast<int16_t>(oldPort * 10 + type);
      break;
    default: break;
  }
  s.MkPlotterType = type;
  switch (oldPort) {
    case 1: plot.PackedCode = static_cast<int16_t>(plot.PackedCode + 10); break;
    case 3: plot.PackedCode = static_cast<int16_t>(plot.PackedCode + 30); break;
    case 5: plot.PackedCode = static_cast<int16_t>(plot.PackedCode + 50); break;
    case 0: case 2: case 4: plot.PackedCode = static_cast<int16_t>(plot.PackedCode + 20); break;
    default: break;
  }

  if (!r.Eof()) {
    r.Input(s.DrawingCount);
    vb::SkipFields(r, 2);
  }
  if (!r.Eof()) vb::SkipFields(r, 2);
  if (!r.Eof()) {
    r.Input(s.SetupFolder, s.SizeFolder, s.PictureFolder, s.GraphFolder);
    vb::SkipFields(r, 3);
    r.Input(s.GarmentFolder, s.MarkerFolder);
  }
  if (!r.Eof()) {
    vb::SkipFields(r, 8);
    r.Input(s.DimensionTextSize, s.DimensionDecimals);
    vb::SkipFields(r);
    r.Input(s.TextDirection, s.CharDistance, s.RowDistance, s.TextWidth, s.TextHeight, s.TextAngle, s.TextType);
    r.Input(s.ConnectFlag, s.NearFlag, s.HatchAngle, s.HatchWidth, s.HatchType);
    vb::SkipFields(r, 6);
    r.Input(s.PlotPaperLength, s.PlotPaperWidth, s.SeamValue);
    vb::SkipFields(r);
    r.Input(s.NotchType, s.NotchValue);
    vb::SkipFields(r, 6);
    r.Input(s.LoadRotateFlag, p.fabric.FabricWidth);
    vb::SkipFields(r);
    r.Input(s.TailLineFlag, s.DspCodeMode, s.DspNumMode, s.PaintPiecesFlag);
    s.TextType = s.TextType == 0 ? int16_t{2} : s.TextType == 1 ? int16_t{0} : s.TextType == -1 ? int16_t{1}
                                                                                           : s.TextType;
    s.ConnectFlag = static_cast<int16_t>(std::abs(s.ConnectFlag));
    s.NearFlag = static_cast<int16_t>(std::abs(s.NearFlag));
  }
  s.DspStyleFlag = 1;
  s.DspNameFlag = 1;
}

// Setup.set from `r` into the settings; raises on the first fault.
void ReadSetupFields(Program& p, vb::TextReader& r) {
  MarkerSettings& s = p.shell.settings;
  r.Input(s.SetupVersion);
  if (s.SetupVersion >= 1 && s.SetupVersion <= 5) {
    const double second = r.InputDouble();
    if (second >= kOldLayoutLimit) {
      s.DrawingCount = vb::CLng(second);
      ReadVersion6(p, r);
    } else {
      ReadOldLayout(p, r, vb::CSng(second));
    }
  } else {
    r.Input(s.DrawingCount);
    ReadVersion6(p, r);
  }
  s.OverviewDrawFlag = 1;
  if (s.LoadRotation == 0 && s.LoadRotateFlag != 0) s.LoadRotation = 90;
}

// The font record of the TrueType library from PieceTextFont.
void BuildFontRecord(Program& p) {
  MarkerSettings& s = p.shell.settings;
  MarkerFontRecord f;
  f.Height = kFontRecordHeight;
  f.Weight = s.PieceTextFont.Weight;
  f.Italic = static_cast<uint8_t>(s.PieceTextFont.Italic);
  f.CharSet = static_cast<uint8_t>(s.PieceTextFont.Charset);
  f.Quality = static_cast<uint8_t>(s.PieceTextFont.Quality);
  f.PitchAndFamily = static_cast<uint8_t>(s.PieceTextFont.PitchAndFamily);
  s.FontRecord = f;
  view::MkSetTrueTypeFontName(p, s.PieceTextFont.FaceName);
}

// What follows every read of Setup.set, faulty or not.
void AfterSettingsRead(Program& p) {
  MarkerSettings& s = p.shell.settings;
  if (s.CurrentPlotterSlot == 0) s.CurrentPlotterSlot = 1;
  if (s.PlotFolder.empty()) s.PlotFolder = std::string(kDefaultPlotFolder);
  if (s.PieceTextFont.FaceName.empty()) s.PieceTextFont.FaceName = "System";
  BuildFontRecord(p);
  if (s.DisplayFont.FaceName.empty()) s.DisplayFont.FaceName = "System";
  SetMarkerUnit(p);
}

// A unit read from a file over `before` converts the marker in memory as
// the unit list does; the plotter's paper keeps the figures the file gave,
// and the fabric too unless a marker is in memory, whose fabric is its own.
void TakeFileUnit(Program& p, float before, float fabricWidth) {
  MarkerSettings& s = p.shell.settings;
  const float read = s.MarkerUnitFactor;
  if (read == before) return;
  const float paperL = s.PlotPaperLength, paperW = s.PlotPaperWidth;
  const bool marker = p.pieces.MarkerPieceCount > 0;
  const float fabric = p.fabric.FabricWidth;
  s.MarkerUnitFactor = before;
  if (marker) p.fabric.FabricWidth = fabricWidth;
  ChangeMarkerUnit(p, read);
  s.PlotPaperLength = paperL, s.PlotPaperWidth = paperW;
  if (!marker) p.fabric.FabricWidth = fabric;
}

void Failed(Program& p, const std::exception& e) {
  words::MarkerMessage(p, words::kMkMsgPreparedError, e.what());
}

}  // namespace

float EncodeLoadRotation(int16_t loadRotateFlag, float rotation) {
  if (loadRotateFlag == 0) return rotation;
  if (rotation == 0) return 90;
  if (rotation == kFreeRotation) return kFreeRotationStored;
  return rotation;
}

float DecodeLoadRotation(float stored) {
  if (stored == kFreeRotation || stored == kOldFreeRotation) return 90;
  if (stored == kFreeRotationStored) return kFreeRotation;
  return stored;
}

void LoadShippedSettings(Program& p) {
  vb::TextReader r = vb::TextReader::FromBytes(std::string(kShippedSetup));
  ReadSetupFields(p, r);
  AfterSettingsRead(p);
}

void ReadSettingsLanguage(Program& p) {
  const MarkerSettings keep = p.shell.settings;
  const float fabricWidth = p.fabric.FabricWidth;
  vb::TextReader shipped = vb::TextReader::FromBytes(std::string(kShippedSetup));
  ReadSetupFields(p, shipped);
  try {
    vb::TextReader r(p.shell.SetupFilePath);
    ReadSetupFields(p, r);
  } catch (const vb::Error&) {
    // A settings file that cannot be read leaves the shipped language.
  }
  const int16_t english = p.shell.settings.MarkerEnglishFlag;
  p.shell.settings = keep;
  p.fabric.FabricWidth = fabricWidth;
  p.shell.settings.MarkerEnglishFlag = english;
}

bool MkReadSettingsFile(Program& p, MarkParaRead markPara) {
  MarkerSettings& s = p.shell.settings;
  if (s.AutoSaveParameters != 0) WriteMarkParaFile(p);
  bool ok = true;
  const float unit = s.MarkerUnitFactor;
  const float fabricWidth = p.fabric.FabricWidth;
  try {
    vb::TextReader r(p.shell.SetupFilePath);
    ReadSetupFields(p, r);
  } catch (const vb::Error&) {
    ok = false;
  }
  TakeFileUnit(p, unit, fabricWidth);
  // At start-up the working options are read even without a readable Setup.set.
  if (markPara == MarkParaRead::Always || (ok && s.AutoSaveParameters != 0)) ReadMarkParaFile(p);
  AfterSettingsRead(p);
  return ok;
}

bool MkWriteSettingsFile(Program& p) {
  MarkerSettings& s = p.shell.settings;
  try {
    vb::TextWriter w(p.shell.SetupFilePath, vb::TextWriter::Mode::Replace);
    s.SetupVersion = 6;
    auto slot = [&w](const MarkerPlotterSetup& t) {
      w.Write(t.PackedCode, t.CommSettings, t.PaperWidthIndex, t.Resolution, t.DevicePath);
    };
    auto device = [&w](const MarkerDeviceSetup& d) {
      w.Write(d.PackedCode, d.CommSettings, d.SizeIndex, d.Resolution, d.RecordFormat);
    };
    auto font = [&w](const MarkerFont& f) {
      w.Write(f.FaceName, f.Charset, f.Height, int16_t{0});
      w.Write(f.Weight, f.Italic, f.Quality, f.PitchAndFamily);
    };
    const int16_t z = 0;
    w.Write(s.SetupVersion);
    w.Write(s.DrawingCount, s.DrawingScale, s.PaperSizeIndex, s.OriginIndex, s.AutoSaveParameters);
    w.Write(s.MarkerUnitFactor, s.MarkerUnitLabel);
    w.Write(s.AngleFactor, s.AngleName);
    device(s.TraceInputSetup);
    device(s.DigitizerSetup);
    slot(s.PlotterSetupTable[1]);
    w.Write(s.PlotPaperLength, s.PlotPaperWidth);
    w.Write(s.MarkerEnglishFlag, s.PatternFlag, s.TraceButtonWord,
            vb::JoinButtonList(s.TraceButtonWord, s.TraceButtonTable), s.DigitizerButtonWord,
            vb::JoinButtonList(s.DigitizerButtonWord, s.DigitizerButtonTable));
    w.Write(std::string());
    w.Write(s.SetupFolder, s.SizeFolder, s.PictureFolder, s.GraphFolder, s.GarmentFolder, s.MarkerFolder);
    w.Write(s.PlotFolder, s.PatternPlotTexts[0], s.PatternPlotTexts[1], s.PatternPlotTexts[2],
            s.PatternPlotValues[0], s.PatternPlotValues[1]);
    w.Write(s.DimensionTextSize, s.DimensionDecimals);
    w.Write(s.TextDirection, s.CharDistance, s.RowDistance);
    w.Write(s.TextWidth, s.TextHeight, s.TextAngle, s.TextType);
    w.Write(s.ConnectFlag, s.NearFlag, s.HatchAngle, s.HatchWidth, s.HatchType);
    w.Write(s.PlotPaperRatioL, s.PlotPaperRatioW, z, z, z, z);
    w.Write(s.SeamValue);
    w.Write(s.NotchType, s.NotchValue);
    w.Write(s.Section, s.NameSize, s.PieceTextType, z, z, z);
    w.Write(s.LoadRotateFlag, p.fabric.FabricWidth, s.DspNameFlag, s.TailLineFlag);
    w.Write(s.DspCodeMode, s.DspNumMode, s.PaintPiecesFlag);
    w.Write(s.DspGrainMode, s.DspContextFlags[0], EncodeLoadRotation(s.LoadRotateFlag, s.LoadRotation), z, z, z);
    font(s.PieceTextFont);
    w.Write(z, z, z, z, z, z);
    font(s.DisplayFont);
    w.Write(z, z, z, z, z, s.CurrentPlotterSlot);
    slot(s.PlotterSetupTable[2]);
    slot(s.PlotterSetupTable[3]);
    w.Close();
  } catch (const vb::Error& e) {
    Failed(p, e);
    return false;
  }
  return true;
}

void ReadMarkParaFile(Program& p) {
  MarkerSettings& s = p.shell.settings;
  try {
    vb::TextReader r(kMarkParaFile);
    r.Input(s.LoadRotateFlag, s.LoadRotation);
    vb::SkipFields(r, 2);
    r.Input(p.pieces.AssortMode, s.GarDspQuantity, s.GarOneArtOneCor);
    vb::SkipFields(r);
    s.LoadRotateFlag = s.LoadRotation == 0 ? 0 : 1;
    s.LoadRotation = DecodeLoadRotation(s.LoadRotation);
    // The garment panel's boxes show these; the piece set reads its own copy.
    p.pieces.DspQuantityOption = s.GarDspQuantity;
    words::UpdateRotateCaption(p);
    r.Input(s.PlotPaperLength, s.PlotPaperWidth);
    vb::SkipFields(r, 2);
    r.Input(s.MkFixPenFlag, s.MkRelativePenFlag, s.MkColorPenFlag);
    vb::SkipFields(r, 2);
    for (size_t k = 1; k <= 5; ++k) r.Input(s.MkPlotPenTable[k]);
    vb::SkipFields(r, 3);
    r.Input(s.PlotPaperRotation, s.MkPlotFileName, s.MkPlotOnlySaveFlag, s.PlotPaperRatioL, s.PlotPaperRatioW,
            s.MkPlotRawSpoolFlag);
    vb::SkipFields(r);
    r.Input(s.MkPrintMode);
    vb::SkipFields(r, 2);
    r.Input(s.MkColorPrintFlag, s.MkPrintPictureFile);
    vb::SkipFields(r, 3);
    r.Input(p.shell.TextSizeFactor, s.FixDirection, s.FixAssortFlag);
    vb::SkipFields(r, 5);
    r.Input(s.DspNameFlag, s.DspCodeMode, s.DspNumMode, s.DspGrainMode, s.DspStyleFlag);
    vb::SkipFields(r, 3);
    if (s.DspGrainMode == -1) s.DspGrainMode = 3;
    vb::SkipFields(r);
    r.Input(s.TailLineFlag, s.PaintPiecesFlag, s.StockLabelOption, s.DspContextFlags[1], s.DspContextFlags[2],
            s.DspContextFlags[3]);
    vb::SkipFields(r);
    r.Input(s.LatticeOptions[0], s.LatticeOptions[1], s.LatticeOptions[2], s.ShowOverlapFlag);
    vb::SkipFields(r, 4);
    r.Input(s.CopyAllCodesFlag);
    vb::SkipFields(r, 7);
    r.Input(s.ContextCheckNotch);
    vb::SkipFields(r);
    r.Input(s.PartViewGrid, s.PartDrawGrid, s.PartGridSize);
    vb::SkipFields(r);
    r.Input(s.PartViewMirror);
    vb::SkipFields(r);
    vb::SkipFields(r, 8);
  } catch (const vb::Error&) {
    // A missing or short file leaves the options it did not reach.
  }
}

bool WriteMarkParaFile(Program& p) {
  const MarkerSettings& s = p.shell.settings;
  try {
    vb::TextWriter w(kMarkParaFile, vb::TextWriter::Mode::Replace);
    const int16_t z = 0;
    w.Write(s.LoadRotateFlag, EncodeLoadRotation(s.LoadRotateFlag, s.LoadRotation), z, z, p.pieces.AssortMode,
            s.GarDspQuantity, s.GarOneArtOneCor, z);
    w.Write(s.PlotPaperLength, s.PlotPaperWidth, z, z, s.MkFixPenFlag, s.MkRelativePenFlag, s.MkColorPenFlag, z);
    w.Write(z, s.MkPlotPenTable[1], s.MkPlotPenTable[2], s.MkPlotPenTable[3], s.MkPlotPenTable[4],
            s.MkPlotPenTable[5], z, z);
    w.Write(z, s.PlotPaperRotation, s.MkPlotFileName, s.MkPlotOnlySaveFlag, s.PlotPaperRatioL, s.PlotPaperRatioW,
            s.MkPlotRawSpoolFlag, z);
    w.Write(s.MkPrintMode, z, z, s.MkColorPrintFlag, s.MkPrintPictureFile, z, z, z);
    w.Write(p.shell.TextSizeFactor, s.FixDirection, s.FixAssortFlag, z, z, z, z, z);
    w.Write(s.DspNameFlag, s.DspCodeMode, s.DspNumMode, s.DspGrainMode, s.DspStyleFlag, z, z, z);
    w.Write(z, s.TailLineFlag, s.PaintPiecesFlag, s.StockLabelOption, s.DspContextFlags[1], s.DspContextFlags[2],
            s.DspContextFlags[3], z);
    w.Write(s.LatticeOptions[0], s.LatticeOptions[1], s.LatticeOptions[2], s.ShowOverlapFlag, z, z, z, z);
    w.Write(s.CopyAllCodesFlag, z, z, z, z, z, z, z);
    w.Write(s.ContextCheckNotch, z, s.PartViewGrid, s.PartDrawGrid, s.PartGridSize, z, s.PartViewMirror, z);
    w.Write(s.MeasureSnapMode, z, z, z, z, z, z, z);
    w.Close();
  } catch (const vb::Error& e) {
    Failed(p, e);
    return false;
  }
  return true;
}

void SetMarkerUnit(Program& p) {
  MarkerSettings& s = p.shell.settings;
  const float f = s.MarkerUnitFactor;
  s.MarkerUnitLabel = UnitNameOf(f, s.MarkerUnitLabel);
  if (f != 25.4f) s.MkInchEighthsFlag = 0;
  // Nothing is laid yet while Vudo has no placement: the length panel
  // shows zero in the unit.
  if (!p.os) return;
  ui::Form* main = ui::FindForm(p.os->windows, "Marker");
  ui::Control* use = main ? main->Find("UseMess") : nullptr;
  if (!use || use->panels.size() < 2) return;
  ShowMarkerLengthStatus(p);
}

void ChangeMarkerUnit(Program& p, float factor) {
  MarkerSettings& s = p.shell.settings;
  const float before = s.MarkerUnitFactor;
  s.MarkerUnitFactor = factor;
  if (before <= 0 || factor <= 0 || before == factor) return;
  const float k = before / factor;
  auto scale = [k](float& v) { v *= k; };
  auto scale2 = [k](std::array<float, 2>& v) { v[0] *= k, v[1] *= k; };
  files::MarkerPieceSet& m = p.pieces;
  files::PointStore& st = m.MarkerPointStore;
  for (std::vector<float>* v : {&st.SourceX, &st.SourceY, &st.PlacedX, &st.PlacedY})
    for (float& x : *v) x *= k;
  st.SourceChanged();
  for (int16_t n = 0; n <= m.MarkerPieceCount; ++n) {
    files::MarkerPiece& pc = m.Piece(n);
    for (float* v : {&pc.PosX, &pc.PosY, &pc.XMin, &pc.XMax, &pc.YMin, &pc.YMax, &pc.PlacedXMin, &pc.PlacedXMax,
                     &pc.PlacedYMin, &pc.PlacedYMax, &pc.PiecePerimeter})
      scale(*v);
    pc.PieceArea *= k * k;
    for (files::LabelRecord* l : {&pc.NameLabel, &pc.CategoryLabel, &pc.AnnotationLabel})
      for (float* v : {&l->Height, &l->X, &l->Y, &l->PlacedX, &l->PlacedY}) scale(*v);
    scale2(pc.GrainStart), scale2(pc.GrainEnd), scale2(pc.PlacedGrainStart), scale2(pc.PlacedGrainEnd);
  }
  for (int32_t i = 0; i < m.ImportBuffer.Count; ++i) scale(m.ImportBuffer.X[static_cast<size_t>(i)]), scale(m.ImportBuffer.Y[static_cast<size_t>(i)]);
  command::MarkerFabric& f = p.fabric;
  for (float* v : {&f.FabricWidth, &f.UsedLength, &f.SlantOffset, &f.TotalBedLength, &f.PatternPerimeter,
                   &f.TailLineTopX, &f.TailLineBottomX, &f.EndLineX})
    scale(*v);
  if (f.SlantMode == 1) scale(f.SlantValue);
  f.PatternArea *= k * k;
  for (float& v : f.BedLength) scale(v);
  for (float& v : f.BedWidth) scale(v);
  f.MarkerLengthLimit = 160000 / factor;  // 160 m
  command::MarkerLattice& l = p.lattice;
  for (float* v : {&l.XPitch, &l.YPitch, &l.XOrigin, &l.YOrigin}) scale(*v);
  for (float& v : l.XOffsets) scale(v);
  for (float& v : l.YOffsets) scale(v);
  for (float& v : p.match.RefDx) scale(v);
  for (float& v : p.match.RefDy) scale(v);
  for (float& v : p.gaps.Value) scale(v);
  for (auto& row : p.measures.X)
    for (float& v : row) scale(v);
  for (auto& row : p.measures.Y)
    for (float& v : row) scale(v);
  for (float* v : {&p.values.MarkNotchDepth, &p.values.MarkNotchWidth, &p.values.MeasuredInterval}) scale(*v);
  // The plotter's paper is typed in the unit too, and a marker read converts
  // it from the unit before: kept the same size here as well.
  scale(s.PlotPaperLength), scale(s.PlotPaperWidth);
  // What is derived from the points is derived again, as a marker read does,
  // so that a save now writes what a save after opening that file writes.
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    placement::ComputePieceAreaPerimeter(p, n);
    placement::PlacePieceGeometry(p, n);
  }
  placement::UpdateMarkerLength(p);
  if (p.canvases.FabricPict) {
    view::ResetFabricView(p);
    // The overview too is drawn anew: it kept the old figures' lines.
    view::ClearMarkerViews(p);
    view::RedrawMarker(p);
  }
}

}  // namespace marker::shell

namespace marker::shell {

bool ReadSettingsDrawingValues(Program& p, std::string_view path) {
  const MarkerSettings keep = p.shell.settings;
  const float fabricWidth = p.fabric.FabricWidth;
  bool ok = true;
  try {
    vb::TextReader r(path);
    ReadSetupFields(p, r);
  } catch (const vb::Error&) {
    ok = false;
  }
  const MarkerSettings read = p.shell.settings;
  p.shell.settings = keep;
  p.fabric.FabricWidth = fabricWidth;
  if (!ok) return false;
  MarkerSettings& s = p.shell.settings;
  ChangeMarkerUnit(p, read.MarkerUnitFactor);
  s.UnitName = read.UnitName;
  s.AngleFactor = read.AngleFactor;
  s.AngleName = read.AngleName;
  s.DimensionTextSize = read.DimensionTextSize;
  s.DimensionDecimals = read.DimensionDecimals;
  s.TextDirection = read.TextDirection;
  s.CharDistance = read.CharDistance, s.RowDistance = read.RowDistance;
  s.TextWidth = read.TextWidth, s.TextHeight = read.TextHeight, s.TextAngle = read.TextAngle;
  s.TextType = read.TextType;
  s.NotchType = read.NotchType, s.NotchValue = read.NotchValue;
  s.NameSize = read.NameSize;
  s.PieceTextType = read.PieceTextType;
  s.PieceTextFont = read.PieceTextFont;
  s.DisplayFont = read.DisplayFont;
  AfterSettingsRead(p);
  return true;
}

}  // namespace marker::shell
