// cad/command: execution of a finished command — dispatch to the executor of
// its family, the small commands of the empty family, journaling, and the
// journaling switch put back for the next command.
#include <cmath>
#include <optional>
#include <string>

#include "cad/command/internal.h"
#include "cad/command/journal.h"
#include "cad/command/view.h"
#include "cad/geomutil/pick_runs.h"
#include "cad/store/layers.h"
#include "common/vb_error.h"

namespace tamsu::command {

namespace {

// The executor of a family (and, for "Pcs", of the prefix); nullopt for the
// empty family and for a family the table does not list.
std::optional<ExecutorId> ExecutorFor(std::string_view family, std::string_view prefix) {
  using E = ExecutorId;
  if (family == "Geo" || family == "Pat") return E::RunGeoPatCommand;
  if (family == "Pcs") {
    struct Row { std::string_view prefix; E id; };
    static constexpr Row kPieces[] = {
        {"Mod", E::RunPcsModifyCommand},       {"Mea", E::RunMeaCommand},
        {"Dat", E::RunDartCommand},            {"Tan", E::RunTranslationCommand},
        {"Mld", E::RunMoldCommand},            {"Pol", E::RunGeoPatCommand},
        {"Sem", E::RunSeamNotchSymbolCommand}, {"Noc", E::RunSeamNotchSymbolCommand},
        {"Sym", E::RunSeamNotchSymbolCommand},
    };
    for (const auto& row : kPieces)
      if (row.prefix == prefix) return row.id;
    return E::RunPcsCommand;
  }
  struct Row { std::string_view family; E id; };
  static constexpr Row kOthers[] = {
      {"Pdg", E::RunDigitizeCommand}, {"Dim", E::RunDimCommand},        {"Tex", E::RunTextCommand},
      {"Hat", E::RunHatchCommand},    {"Wks", E::RunWorkspaceCommand},  {"Plt", E::RunPlotWorkspaceCommand},
      {"Grd", E::RunGrdCommand},
  };
  for (const auto& row : kOthers)
    if (row.family == family) return row.id;
  return std::nullopt;
}

// Refuses a command whose executor is not part of this build.
void RefuseUnavailable(Program& p) {
  p.command.MacroLayer = 0;
  Message(p, 1000, "The command \"" + p.command.record.CommandName + "\" is not available in this version.");
}

// Runs a registered executor; false when none is registered.
bool RunExecutor(Program& p, ExecutorId id) {
  const Executor run = p.command.executors[id];
  if (!run) return false;
  run(p);
  return true;
}

// A typed number taken to the nearest integer (half to even, as CInt), or
// nullopt when it is no Integer.
std::optional<int16_t> WholeNumber(float v) {
  const double r = std::nearbyint(static_cast<double>(v));
  if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
  return static_cast<int16_t>(r);
}

// "Siz_CpyCode": the values of size s into size t for every code; into a
// neighbour size with "AddVal" set the neighbour is extrapolated. Sizes
// outside 1..SizeCount copy nothing.
void CopySizeValues(Program& p, int16_t s, int16_t t) {
  auto& table = p.sizeTable;
  const int16_t n = table.SizeCount;
  if (s < 1 || t < 1 || s > n || t > n || s == t) return;
  for (int16_t c = 1; c <= table.CodeCount; ++c) {
    float v = table.Value(c, s);
    if (t == s + 1 && s > 1) {
      if (table.SizeExtrapolate) v = 2 * table.Value(c, s) - table.Value(c, s - 1);
    } else if (s == t + 1 && s + 1 <= n) {
      if (table.SizeExtrapolate) v = 2 * table.Value(c, s) - table.Value(c, s + 1);
    }
    table.Value(c, t) = v;
  }
}

// "Siz_CpySize": the values of code a into code b for every size. Codes
// outside 1..CodeCount copy nothing.
void CopyCodeValues(Program& p, int16_t a, int16_t b) {
  auto& table = p.sizeTable;
  const int16_t n = table.CodeCount;
  if (a < 1 || b < 1 || a > n || b > n || a == b) return;
  for (int16_t s = 1; s <= table.SizeCount; ++s) table.Value(b, s) = table.Value(a, s);
}

// The length's range is tested on the value as typed and the value kept
// is its nearest whole number: 40.6 is in range and keeps 41 (a character
// position of the label, so 41 names one more). The mode stays one of the
// three a label has.
void SetDivision(int16_t a, float b, int16_t& mode, int16_t& length) {
  if (a > 0 && a < 4) mode = a;
  length = (b > 0 && b < 41) ? WholeNumber(b).value_or(0) : int16_t{0};
  if (mode == 0) length = 0;
}

// The commands of the empty family, carried out here and never journaled.
void RunEmptyFamily(Program& p) {
  auto& c = p.command;
  const std::string& name = c.record.CommandName;
  const int16_t a = WholeNumber(c.input.StepValue[0]).value_or(0);
  if (name == "Siz_SizeData" || name == "Siz_DelCode" || name == "Siz_DelSize") {
    if (!RunExecutor(p, ExecutorId::RunSizeGridCommand)) RefuseUnavailable(p);
  } else if (name == "Siz_CpyCode" || name == "Siz_CpySize") {
    const auto wa = WholeNumber(c.input.StepValue[0]), wb = WholeNumber(c.input.StepValue[1]);
    if (wa && wb) (name == "Siz_CpyCode" ? CopySizeValues : CopyCodeValues)(p, *wa, *wb);
    RunExecutor(p, ExecutorId::DrawSizeGrid);
  } else if (name == "Fil_LoadACAD") {
    c.DxfImportKind = a;
    if (!RunExecutor(p, a >= 2 ? ExecutorId::ImportAamaDxf : ExecutorId::ImportAcadDxf)) RefuseUnavailable(p);
  } else if (name == "Fil_DiviGroup") {
    SetDivision(a, c.input.StepValue[1], p.garmentDivision.GroupDivideMode, p.garmentDivision.GroupDivideLength);
  } else if (name == "Fil_DiviFile") {
    SetDivision(a, c.input.StepValue[1], p.garmentDivision.FileDivideMode, p.garmentDivision.FileDivideLength);
  } else if (name == "Lpt_InputPictLw") {
    // The sides are typed in screen points, as the picture's messages say:
    // the bitmap is the size the user asked for, whatever the zoom.
    c.PrintPictPixelHeight = c.input.StepValue[0];
    c.PrintPictPixelWidth = c.input.StepValue[1];
    if (const float q = p.drawing.PickSize; q > 0) {
      c.PrintPictureHeight = c.PrintPictPixelHeight * q;
      c.PrintPictureWidth = c.PrintPictPixelWidth * q;
    }
  } else if (name == "Lpt_SavePict") {
    if (!RunExecutor(p, ExecutorId::SavePrintPicture)) RefuseUnavailable(p);
  }
}

}  // namespace

bool CommandHasExecutor(const Program& p) {
  const auto& r = p.command.record;
  const auto id = ExecutorFor(r.CommandFamily, r.CommandPrefix);
  return id && p.command.executors[*id] != nullptr;
}

void ExecuteCommand(Program& p) {
  auto& c = p.command;
  auto& r = c.record;
  if (c.HelpWindowVisible) {
    // Help mode explains the command and runs nothing. Journaling is off for
    // this command only: the next real command is journaled as always.
    // The example clip is the one command that acts while help is shown.
    if (r.CommandName == kClipExampleCommand) PaintHelpExampleClip(p);
    c.MacroLayer = c.JournalLayer;
    return;
  }
  r.CommandDone = 0;
  // A command that empties and refills lists (a cut deleting point after
  // point, an export swapping sizes) writes Temp.Mac once, at its end.
  store::TempMacHold tempMac(p);
  if (r.CommandFamily.empty()) {
    c.MacroLayer = 0;
    RunEmptyFamily(p);
  } else {
    const auto id = ExecutorFor(r.CommandFamily, r.CommandPrefix);
    // A piece command may change outlines under finished seams.
    const bool pieceCommand = id && r.CommandFamily == "Pcs";
    if (pieceCommand && c.PieceEditBefore) c.PieceEditBefore(p);
    if (!id || !RunExecutor(p, *id)) RefuseUnavailable(p);
    else if (pieceCommand && c.PieceEditAfter) c.PieceEditAfter(p);
  }
  try {
    if (c.MacroLayer > 6 && r.CommandDone != 0) JournalCommand(p);
    if (c.DigiBlockRewrite != 0) RewriteDigiBlock(p);
  } catch (const vb::Error& e) {
    Message(p, 1000, e.description);
  }
  try {
    tempMac.End();
  } catch (const vb::Error& e) {
    Message(p, 1000, e.description);
  }
  // The hovers after the command find the pick grids ready for what it wrote.
  geomutil::SettleLayerRuns(p.store, p.layers);
  // The kept pick numbers belong to this command's journal pass, written or not.
  if (c.MacroLayer > 6) c.input.KeepPickNumbers = 0;
  c.MacroLayer = c.JournalLayer;
  c.ReplayState[1] = c.ReplayState[0];
  // A replayed command that differed from its recorded trace: the user
  // chooses to compare on (Yes) or to stop the replay.
  auto& t = p.traces;
  if (t.GradeTraceMode == 3 && t.TraceMismatchCommand != 0) {
    const int16_t answer = Message(p, 87);
    t.TraceMismatchFound = 0;
    t.TraceMismatchCommand = answer == 6 ? int16_t{0} : int16_t{-1};
  }
}

}  // namespace tamsu::command
