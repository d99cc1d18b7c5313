// cad/command: the table of family executors.
#include "cad/command/executors.h"

#include <array>

#include "cad/program.h"

namespace tamsu::command {

std::string_view ExecutorName(ExecutorId id) {
  static constexpr std::array<std::string_view, kExecutorCount> kNames = {
      "RunGeoPatCommand",      "RunPcsModifyCommand",  "RunMeaCommand",
      "RunDartCommand",        "RunTranslationCommand", "RunMoldCommand",
      "RunSeamNotchSymbolCommand", "RunPcsCommand",     "RunDigitizeCommand",
      "RunDimCommand",         "RunTextCommand",       "RunHatchCommand",
      "RunWorkspaceCommand",   "RunPlotWorkspaceCommand", "RunGrdCommand",
      "RunSizeGridCommand",    "DrawSizeGrid",         "ImportAamaDxf",
      "ImportAcadDxf",         "ExportAamaDxf",        "ImportTiipDxf",
      "ExportLectraDxf",       "ExportAcadDxf",        "ExportTiipDxf",
      "SavePrintPicture"};
  return kNames[static_cast<size_t>(id)];
}

void RegisterExecutor(Program& p, ExecutorId id, Executor run) { p.command.executors[id] = run; }

void RegisterSeamModeQuery(Program& p, bool (*query)(const Program&)) { p.command.SeamModeQuery = query; }

void RegisterPieceEditWatch(Program& p, void (*before)(Program&), void (*after)(Program&)) {
  p.command.PieceEditBefore = before;
  p.command.PieceEditAfter = after;
}

}  // namespace tamsu::command
