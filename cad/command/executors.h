// cad/command: the executors a finished command is handed to, and the calls
// the engine makes into neighbouring subsystems. Executors live in the
// subsystems of their families and register here at start-up; a family whose
// executor is not registered is refused with a message and journals nothing.
// The services that remain are calls into the piece and digitizer commands
// above the engine and into the word loaders that tests still stand in for;
// an empty one does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "cad/digitizer/digitizer_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::command {

// One signature for every executor: it reads the CommandRecord and the
// StepInputBuffer, does the command, sets CommandDone when it took effect and
// writes its own parameter records.
using Executor = void (*)(Program&);

enum class ExecutorId : uint8_t {
  RunGeoPatCommand,            // families "Geo", "Pat"; prefix "Pol"
  RunPcsModifyCommand,         // prefix "Mod"
  RunMeaCommand,               // prefix "Mea"
  RunDartCommand,              // prefix "Dat"
  RunTranslationCommand,       // prefix "Tan"
  RunMoldCommand,              // prefix "Mld"
  RunSeamNotchSymbolCommand,   // prefixes "Sem", "Noc", "Sym"
  RunPcsCommand,               // the other piece prefixes
  RunDigitizeCommand,          // family "Pdg"
  RunDimCommand,
  RunTextCommand,
  RunHatchCommand,
  RunWorkspaceCommand,
  RunPlotWorkspaceCommand,
  RunGrdCommand,
  RunSizeGridCommand,          // "Siz_SizeData"
  DrawSizeGrid,                // after "Siz_CpyCode" / "Siz_CpySize"
  ImportAamaDxf,               // "Fil_LoadACAD" with kind 2 and above
  ImportAcadDxf,               // "Fil_LoadACAD" with kind below 2
  kCount
};
inline constexpr size_t kExecutorCount = static_cast<size_t>(ExecutorId::kCount);

struct ExecutorTable {
  std::array<Executor, kExecutorCount> entries{};  // nullptr = not registered: refused with a message
  const Executor& operator[](ExecutorId id) const { return entries[static_cast<size_t>(id)]; }
  Executor& operator[](ExecutorId id) { return entries[static_cast<size_t>(id)]; }
};

// The executor's procedure name ("RunDartCommand"), for messages.
std::string_view ExecutorName(ExecutorId id);
void RegisterExecutor(Program& p, ExecutorId id, Executor run);

// Word loaders that put step prompts into StepPrompts (group, item).
enum class WordLoader : uint8_t {
  Geometry, Pattern, Digitize, Piece, Annotation, Workspace, MainWindow, FileForm
};

// Calls into the command families above the engine that have no table of
// their own yet.
struct CommandServices {
  // Digitizing. CollectDigiPieceOutline fills the lists of a digitized piece.
  std::function<digitizer::DigiBlockLists(Program&, int16_t)> CollectDigiPieceOutline;
  // Words. TranslateCommandName replaces CommandName by its display name.
  std::function<void(Program&)> TranslateCommandName;
  std::function<void(Program&, WordLoader, int16_t, int16_t)> LoadFormWords;
  // Trace curves (piece construction).
  std::function<void(Program&, float, float, float, float)> MapTraceCurve;
  // Compare-size view.
  std::function<void(Program&, int16_t)> SwitchCompareSize;
};

}  // namespace tamsu::command
