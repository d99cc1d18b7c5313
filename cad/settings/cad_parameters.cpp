// cad/settings: the working parameters CadPara.Stp (settings.h). The file
// holds lines of exactly eight Write # fields; kLines gives, line by line,
// which value each field keeps. A dash field is written as 0 and read into
// nothing. Lines 1 to 24 must be there; lines 25 and 26 (the mold line) are
// read only when the file goes on, so an older file keeps the mold values.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/settings/settings.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"

namespace tamsu::settings {

namespace {

using vb::TextReader;

// One field of a line and the value it keeps.
struct Field {
  enum Kind : uint8_t {
    Dash,       // written as 0, read into nothing
    One,        // written as 1, read into nothing
    I16,        // i16
    Kept,       // i16 written, read and dropped
    Byte,       // 8-bit unsigned, written as a number
    I32,        // i32
    F32,        // single
    Variant,    // a single written as the integer 0 when it is 0
    Text,       // quoted text
    Face,       // a LogFont's face name, as text
    KeepNotch,  // the keep-notch option, packed as tens * 10 + units
    Rotation,   // an angle of 0, 90 or 270 degrees, kept as the state 0, 1 or 2
  } kind = Dash;
  int16_t& (*i16)(Program&) = nullptr;
  uint8_t& (*byte)(Program&) = nullptr;
  int32_t& (*i32)(Program&) = nullptr;
  float& (*f32)(Program&) = nullptr;
  std::string& (*text)(Program&) = nullptr;
  platform::LogFont& (*face)(Program&) = nullptr;
};

constexpr Field D{};
constexpr Field kOne{Field::One};
constexpr Field I(int16_t& (*a)(Program&)) { Field f{Field::I16}; f.i16 = a; return f; }
constexpr Field Kept(int16_t& (*a)(Program&)) { Field f{Field::Kept}; f.i16 = a; return f; }
constexpr Field B(uint8_t& (*a)(Program&)) { Field f{Field::Byte}; f.byte = a; return f; }
constexpr Field L(int32_t& (*a)(Program&)) { Field f{Field::I32}; f.i32 = a; return f; }
constexpr Field F(float& (*a)(Program&)) { Field f{Field::F32}; f.f32 = a; return f; }
constexpr Field V(float& (*a)(Program&)) { Field f{Field::Variant}; f.f32 = a; return f; }
constexpr Field T(std::string& (*a)(Program&)) { Field f{Field::Text}; f.text = a; return f; }
constexpr Field Face(platform::LogFont& (*a)(Program&)) { Field f{Field::Face}; f.face = a; return f; }
constexpr Field kKeepNotch{Field::KeepNotch};
constexpr Field Rotation(int16_t& (*a)(Program&)) { Field f{Field::Rotation}; f.i16 = a; return f; }

using Line = std::array<Field, 8>;
constexpr int kRequiredLines = 24;

// clang-format off
const Line kLines[] = {
  // 1: what the garment files hold
  {I([](Program& p) -> int16_t& { return p.files.MarkSeamXorPiece; }),
   I([](Program& p) -> int16_t& { return p.files.MarkPiece; }),
   I([](Program& p) -> int16_t& { return p.files.MarkSeam; }),
   I([](Program& p) -> int16_t& { return p.files.MarkNotch; }),
   I([](Program& p) -> int16_t& { return p.files.MarkSymbol; }),
   I([](Program& p) -> int16_t& { return p.files.MarkPieceText; }), D, D},
  // 2: the garment division, the grain direction, the size tables' colours
  {I([](Program& p) -> int16_t& { return p.garmentDivision.GroupDivideLength; }),
   I([](Program& p) -> int16_t& { return p.garmentDivision.FileDivideLength; }),
   I([](Program& p) -> int16_t& { return p.files.MarkGrainDirection; }),
   I([](Program& p) -> int16_t& { return p.garmentDivision.GroupDivideMode; }),
   I([](Program& p) -> int16_t& { return p.garmentDivision.FileDivideMode; }), D, D,
   I([](Program& p) -> int16_t& { return p.grading.GridColourScheme; })},
  // 3: the grade window, the undo window's "Save"
  {I([](Program& p) -> int16_t& { return p.grading.PlusGD; }),
   I([](Program& p) -> int16_t& { return p.grading.MinusGD; }),
   I([](Program& p) -> int16_t& { return p.grading.ViewProcessMode; }), D, D, D, kOne,
   I([](Program& p) -> int16_t& { return p.shell.UndoSaveOption; })},
  // 4: paper, plot size, pen mode
  {F([](Program& p) -> float& { return p.settings.PaperLength; }),
   F([](Program& p) -> float& { return p.settings.PaperWidth; }),
   F([](Program& p) -> float& { return p.plot.PlotDrawingSize[0]; }),
   V([](Program& p) -> float& { return p.plot.PlotDrawingSize[1]; }),
   I([](Program& p) -> int16_t& { return p.plot.PlotFixPenFlag; }),
   I([](Program& p) -> int16_t& { return p.plot.PlotRelativePenFlag; }),
   I([](Program& p) -> int16_t& { return p.plot.PlotColourPenFlag; }), D},
  // 5: the pens of the six plot classes
  {I([](Program& p) -> int16_t& { return p.plot.PlotClassPens[0]; }),
   I([](Program& p) -> int16_t& { return p.plot.PlotClassPens[1]; }),
   I([](Program& p) -> int16_t& { return p.plot.PlotClassPens[2]; }),
   I([](Program& p) -> int16_t& { return p.plot.PlotClassPens[3]; }),
   I([](Program& p) -> int16_t& { return p.plot.PlotClassPens[4]; }),
   I([](Program& p) -> int16_t& { return p.plot.PlotClassPens[5]; }), D, D},
  // 6: plot frame, rotation, file, paper ratios
  {I([](Program& p) -> int16_t& { return p.plot.PlotFrameFlag; }),
   Rotation([](Program& p) -> int16_t& { return p.plot.PaperRotation; }),
   T([](Program& p) -> std::string& { return p.plot.PlotFileName; }),
   I([](Program& p) -> int16_t& { return p.plot.PlotOnlySaveFlag; }),
   F([](Program& p) -> float& { return p.settings.PaperRatioLength; }),
   F([](Program& p) -> float& { return p.settings.PaperRatioWidth; }), D, D},
  // 7: the print window
  {I([](Program& p) -> int16_t& { return p.plot.PrintOrientation; }), D, D,
   I([](Program& p) -> int16_t& { return p.plot.ColourPrintFlag; }),
   T([](Program& p) -> std::string& { return p.plot.PictureFileName; }), D, D, D},
  // 8: curves, arcs, control points, relative coordinates
  {I([](Program& p) -> int16_t& { return p.work.CurveModeFlag; }),
   I([](Program& p) -> int16_t& { return p.settings.CurveSectionCount; }),
   I([](Program& p) -> int16_t& { return p.drafting.ArcStepMode; }),
   I([](Program& p) -> int16_t& { return p.drafting.ArcStepValue; }),
   I([](Program& p) -> int16_t& { return p.pieces.ViewPatternControls; }),
   I([](Program& p) -> int16_t& { return p.digitizer.ViewMaxPcsOption; }),
   I([](Program& p) -> int16_t& { return p.drafting.RelativeCoordinates; }),
   I([](Program& p) -> int16_t& { return p.pieces.ViewSeamControls; })},
  // 9: the tablet frame (written, not read back), the grade data's forms and methods
  {Kept([](Program& p) -> int16_t& { return p.digitizer.ArrDigiSlots.CurrentFrame; }),
   I([](Program& p) -> int16_t& { return p.digitizer.DependSizeOption; }),
   I([](Program& p) -> int16_t& { return p.digitizer.GradeDisplayIncrement; }),
   I([](Program& p) -> int16_t& { return p.digitizer.GradeInputIncrement; }),
   I([](Program& p) -> int16_t& { return p.pieces.PieceGradeMethod; }),
   I([](Program& p) -> int16_t& { return p.digitizer.GradeRatioMode; }), D, D},
  // 10: digitized pieces
  {I([](Program& p) -> int16_t& { return p.digitizer.ModifyNotchMode; }),
   I([](Program& p) -> int16_t& { return p.digitizer.SeeAllDigitizedPieces; }),
   I([](Program& p) -> int16_t& { return p.digitizer.IncludePointsOption; }),
   I([](Program& p) -> int16_t& { return p.digitizer.DirectModifyOption; }),
   I([](Program& p) -> int16_t& { return p.digitizer.SelectPointAndPiece; }), D, D, D},
  // 11: grade method, grade-point lists, grade source
  {I([](Program& p) -> int16_t& { return p.digitizer.GradeMethod; }),
   I([](Program& p) -> int16_t& { return p.digitizer.GradePointLabelMode; }), D, D, D, D,
   I([](Program& p) -> int16_t& { return p.digitizer.GradeSourceOption; }), D},
  // 12: trace curves, modify, measure; the elimination mode (not read back)
  {I([](Program& p) -> int16_t& { return p.pieces.TraceCurveOption; }),
   I([](Program& p) -> int16_t& { return p.pieces.ModifyOption; }),
   I([](Program& p) -> int16_t& { return p.pieces.MeasureControlPoints; }), D,
   Kept([](Program& p) -> int16_t& { return p.settings.PendingEliminateMode; }), D, D, D},
  // 13: cut
  {I([](Program& p) -> int16_t& { return p.pieces.SetApartOption; }),
   I([](Program& p) -> int16_t& { return p.pieces.KeepSeamOn; }),
   F([](Program& p) -> float& { return p.pieces.KeepSeamWidth; }),
   T([](Program& p) -> std::string& { return p.pieces.KeepSeamRuleName; }), kKeepNotch, D, D, D},
  // 14: facing, "Auto Curve"
  {F([](Program& p) -> float& { return p.pieces.FacingValue; }), D, D, D,
   I([](Program& p) -> int16_t& { return p.command.AutoCurveMode; }), D, D, D},
  // 15: seam and notch
  {F([](Program& p) -> float& { return p.settings.SeamValue; }), D, D, D,
   I([](Program& p) -> int16_t& { return p.settings.NotchKind; }),
   F([](Program& p) -> float& { return p.settings.NotchValue; }), D, D},
  // 16: piece labels
  {I([](Program& p) -> int16_t& { return p.translate.ShowSizeCode; }),
   I([](Program& p) -> int16_t& { return p.translate.NamePositionOption; }),
   I([](Program& p) -> int16_t& { return p.translate.UseLabelParams; }), D,
   F([](Program& p) -> float& { return p.settings.PieceNameSize; }),
   F([](Program& p) -> float& { return p.settings.PieceNameAngle; }),
   I([](Program& p) -> int16_t& { return p.settings.PieceNameTextKind; }), D},
  // 17: PieceStyleFont
  {T([](Program& p) -> std::string& { return p.settings.PieceStyleFont.FaceName; }),
   B([](Program& p) -> uint8_t& { return p.settings.PieceStyleFont.CharSet; }),
   I([](Program& p) -> int16_t& { return p.settings.PieceStyleFont.Height; }), D,
   I([](Program& p) -> int16_t& { return p.settings.PieceStyleFont.Weight; }),
   B([](Program& p) -> uint8_t& { return p.settings.PieceStyleFont.Italic; }),
   B([](Program& p) -> uint8_t& { return p.settings.PieceStyleFont.Quality; }),
   B([](Program& p) -> uint8_t& { return p.settings.PieceStyleFont.PitchAndFamily; })},
  // 18: grain
  {I([](Program& p) -> int16_t& { return p.translate.ShowGrain; }),
   I([](Program& p) -> int16_t& { return p.translate.DoubleGrainFlag; }),
   I([](Program& p) -> int16_t& { return p.translate.DependentGrainText; }), D, D, D, D, D},
  // 19: dimensions
  {F([](Program& p) -> float& { return p.settings.DimTextSize; }),
   F([](Program& p) -> float& { return p.settings.DisplayDigits; }), D, D, D, D, D, D},
  // 20: texts
  {I([](Program& p) -> int16_t& { return p.settings.TextDirection; }),
   F([](Program& p) -> float& { return p.settings.TextCharSpacing; }),
   F([](Program& p) -> float& { return p.settings.TextLineSpacing; }), D,
   F([](Program& p) -> float& { return p.settings.TextWidth; }),
   F([](Program& p) -> float& { return p.settings.TextHeight; }),
   F([](Program& p) -> float& { return p.settings.TextAngle; }),
   I([](Program& p) -> int16_t& { return p.settings.TextKind; })},
  // 21: the TrueType font of the text commands
  {Face([](Program& p) -> platform::LogFont& { return p.drafting.TextFontRecord; }),
   B([](Program& p) -> uint8_t& { return p.drafting.TextFontRecord.CharSet; }),
   L([](Program& p) -> int32_t& { return p.drafting.TextFontRecord.Height; }),
   L([](Program& p) -> int32_t& { return p.drafting.TextFontRecord.Width; }),
   L([](Program& p) -> int32_t& { return p.drafting.TextFontRecord.Weight; }),
   B([](Program& p) -> uint8_t& { return p.drafting.TextFontRecord.Italic; }),
   B([](Program& p) -> uint8_t& { return p.drafting.TextFontRecord.Quality; }),
   B([](Program& p) -> uint8_t& { return p.drafting.TextFontRecord.PitchAndFamily; })},
  // 22
  {D, D, D, D, D, D, D, D},
  // 23: hatches
  {I([](Program& p) -> int16_t& { return p.settings.HatchConnect; }),
   I([](Program& p) -> int16_t& { return p.settings.HatchNearConnect; }),
   F([](Program& p) -> float& { return p.settings.HatchAngle; }),
   F([](Program& p) -> float& { return p.settings.HatchSpacing; }),
   F([](Program& p) -> float& { return p.settings.HatchKind; }),
   F([](Program& p) -> float& { return p.drafting.HatchAngle2; }),
   F([](Program& p) -> float& { return p.drafting.HatchSpacing2; }), D},
  // 24: workspace selection and conversion
  {I([](Program& p) -> int16_t& { return p.workspace.ElementMergeOption; }), D,
   I([](Program& p) -> int16_t& { return p.workspace.KeepSelection; }),
   I([](Program& p) -> int16_t& { return p.workspace.DuplicateWorkspace; }),
   I([](Program& p) -> int16_t& { return p.workspace.RepeatCount; }), D, D, D},
  // 25
  {D, D, D, D, D, D, D, D},
  // 26: molds
  {F([](Program& p) -> float& { return p.translate.MoldWidth; }),
   F([](Program& p) -> float& { return p.translate.MoldCornerRadius; }),
   F([](Program& p) -> float& { return p.translate.MoldFrameDistances[0]; }),
   F([](Program& p) -> float& { return p.translate.MoldFrameDistances[1]; }),
   F([](Program& p) -> float& { return p.translate.MoldFrameDistances[2]; }),
   F([](Program& p) -> float& { return p.translate.MoldFrameDistances[3]; }), D, D},
};
// clang-format on
static_assert(std::size(kLines) == 26);

std::string FaceText(const platform::LogFont& f) {
  std::string s(f.FaceName.data(), strnlen(f.FaceName.data(), f.FaceName.size()));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void SetFace(platform::LogFont& f, const std::string& name) {
  f.FaceName.fill('\0');
  std::memcpy(f.FaceName.data(), name.data(), std::min(name.size(), f.FaceName.size() - 1));
}

// A value read from the file, before any is taken.
using Value = std::variant<int16_t, int32_t, float, std::string>;

int16_t InputByte(TextReader& r) {
  const int16_t v = r.InputInteger();
  if (v < 0 || v > 255) vb::Raise(vb::kErrOverflow, "Overflow: a byte value of " + std::to_string(v));
  return v;
}

// Reads one line's fields into `out`, checking each against its kind.
void ReadLine(TextReader& r, const Line& line, std::vector<Value>& out) {
  for (const Field& f : line) {
    switch (f.kind) {
      case Field::Dash: case Field::One: r.InputString(); break;
      case Field::Kept: r.InputInteger(); break;
      case Field::I16: case Field::KeepNotch: case Field::Rotation: out.emplace_back(r.InputInteger()); break;
      case Field::Byte: out.emplace_back(InputByte(r)); break;
      case Field::I32: out.emplace_back(r.InputLong()); break;
      case Field::F32: case Field::Variant: out.emplace_back(r.InputSingle()); break;
      case Field::Text: case Field::Face: out.emplace_back(r.InputString()); break;
    }
  }
}

// Puts the values read into their owners, in the order read.
void TakeLine(Program& p, const Line& line, const std::vector<Value>& values, size_t& at) {
  for (const Field& f : line) {
    switch (f.kind) {
      case Field::Dash: case Field::One: case Field::Kept: break;
      case Field::I16: f.i16(p) = std::get<int16_t>(values[at++]); break;
      case Field::KeepNotch: {
        const int16_t v = std::get<int16_t>(values[at++]);
        p.pieces.KeepNotchTens = static_cast<int16_t>(v / 10);
        p.pieces.KeepNotchUnits = static_cast<int16_t>(v % 10);
        break;
      }
      case Field::Rotation: {
        // The check box's states; any other value leaves the paper unturned.
        const int16_t v = std::get<int16_t>(values[at++]);
        f.i16(p) = v == 1 ? int16_t{90} : v == 2 ? int16_t{270} : int16_t{0};
        break;
      }
      case Field::Byte: f.byte(p) = static_cast<uint8_t>(std::get<int16_t>(values[at++])); break;
      case Field::I32: f.i32(p) = std::get<int32_t>(values[at++]); break;
      case Field::F32: case Field::Variant: f.f32(p) = std::get<float>(values[at++]); break;
      case Field::Text: f.text(p) = std::get<std::string>(values[at++]); break;
      case Field::Face: SetFace(f.face(p), std::get<std::string>(values[at++])); break;
    }
  }
}

// What the reading leaves true after the lines that need it.
void AfterRead(Program& p) {
  files::GarmentDivision& g = p.garmentDivision;
  if (g.GroupDivideMode == 0) g.GroupDivideLength = 0;
  if (g.FileDivideMode == 0) g.FileDivideLength = 0;
  p.digitizer.SelectPointAndPiece = p.digitizer.SeeAllDigitizedPieces;
  if (p.digitizer.GradePointLabelMode > 4) p.digitizer.GradePointLabelMode = 0;
  SettingsFont& font = p.settings.PieceStyleFont;
  try {
    font.Points = geomutil::FontPointsFromHeight(font.Height);
  } catch (const vb::Error&) {
    font = SettingsFont{};  // a height no font has
    font.Points = geomutil::FontPointsFromHeight(font.Height);
  }
}

std::string LineText(Program& p, const Line& line) {
  std::string text;
  for (const Field& f : line) {
    if (!text.empty()) text += ',';
    switch (f.kind) {
      case Field::Dash: text += vb::WriteRecord(int16_t{0}); break;
      case Field::One: text += vb::WriteRecord(int16_t{1}); break;
      case Field::I16: case Field::Kept: text += vb::WriteRecord(f.i16(p)); break;
      case Field::Rotation: {
        const int16_t a = f.i16(p);
        text += vb::WriteRecord(a == 90 ? int16_t{1} : a == 270 ? int16_t{2} : int16_t{0});
        break;
      }
      case Field::KeepNotch:
        text += vb::WriteRecord(static_cast<int16_t>(p.pieces.KeepNotchTens * 10 + p.pieces.KeepNotchUnits));
        break;
      case Field::Byte: text += vb::WriteRecord(int16_t{f.byte(p)}); break;
      case Field::I32: text += vb::WriteRecord(f.i32(p)); break;
      case Field::F32: text += vb::WriteRecord(f.f32(p)); break;
      case Field::Variant:
        text += f.f32(p) == 0 ? vb::WriteRecord(int16_t{0}) : vb::WriteRecord(f.f32(p));
        break;
      case Field::Text: text += vb::WriteRecord(f.text(p)); break;
      case Field::Face: text += vb::WriteRecord(FaceText(f.face(p))); break;
    }
  }
  return text;
}

}  // namespace

void ReadCadParameters(Program& p) {
  std::vector<Value> values;
  size_t lines = 0;  // lines read whole
  try {
    TextReader r(kCadParametersFile);
    for (; lines < std::size(kLines); ++lines) {
      if (lines == kRequiredLines && r.Eof()) break;
      std::vector<Value> line;
      ReadLine(r, kLines[lines], line);
      values.insert(values.end(), line.begin(), line.end());
    }
  } catch (const vb::Error& e) {
    // A first run has no file: nothing to say. A damaged one is told, so the
    // user knows why the last run's options are gone; it changes nothing,
    // unless only the optional mold lines are damaged.
    if (e.number == vb::kErrFileNotFound || e.number == vb::kErrPathNotFound) return;
    words::ShowMessage(p, words::kMsgPreparedError, std::string(kCadParametersFile) + ": " + e.description);
    if (lines < kRequiredLines) return;
    lines = kRequiredLines;
  }
  size_t at = 0;
  for (size_t k = 0; k < lines; ++k) TakeLine(p, kLines[k], values, at);
  AfterRead(p);
}

bool WriteCadParameters(Program& p) {
  if (p.digitizer.GradePointLabelMode > 4) p.digitizer.GradePointLabelMode = 0;
  try {
    vb::TextWriter w(kCadParametersFile, vb::TextWriter::Mode::Replace);
    for (const Line& line : kLines) w.Print(LineText(p, line));
    w.Close();
    return true;
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, std::string(kCadParametersFile) + ": " + e.description);
    return false;
  }
}

}  // namespace tamsu::settings
