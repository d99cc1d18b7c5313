// cad/store: state of neighbouring subsystems that the store reads (and a few
// fields it resets), declared here until their owners hold it. Each group
// names its owner; when the owner's header declares a field, the field moves
// there and the store reads it from that place. Nothing here is the store's.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/vb_array.h"

namespace tamsu::store {

// The workspace commands' selection: entry i (1..5120) holds a vertex or
// node, its owner object (0 for a point) and a third value (above 1 when the
// whole owner is selected).
inline constexpr int kWorkspaceSelectionSize = 5120;
struct WorkspaceSelection {
  int16_t Count = 0;
  vb::VbArray<int16_t, 1, kWorkspaceSelectionSize> Element;
  vb::VbArray<int16_t, 1, kWorkspaceSelectionSize> Owner;
  vb::VbArray<int16_t, 1, kWorkspaceSelectionSize> Whole;
};

struct Neighbours {
  // Command engine.
  int16_t StepFirstRunFlag = 0;  // step operations 12, 16, 17 prepare once while it is 0

  // Application shell and main window (colours from Screen.Stp, RGB).
  int32_t DrawingBackColour = 0;
  int32_t GeoColour = 0, PatColour = 0, HatColour = 0, DimColour = 0, TexColour = 0;
  int16_t CurrentLineType = 0;                 // line type digit of new points and vertices
  int16_t StatusPanelView = 22;                // 23: panel 1 shows FreeElementCount
  std::array<int16_t, 5> DisplaySwitches{1, 1, 1, 1, 1};  // points, patterns and pieces, dimensions, texts, hatches
  int16_t RedrawSize = 0;                      // size chosen in the redraw list; 0 none
  int16_t UndoWindowOpen = 0;
  int16_t FormulaWindowOpen = 0;
  int16_t MoldWindowOpen = 0;

  // Dora and print output.
  int16_t MoldOutputPass = 0;   // 1 while the mold window plots, saves or previews

  // Pattern files: the graph file last opened and a merge in progress.
  int16_t GraphFileVersion = 6;
  int16_t MergePointOffset = 0, MergeObjectOffset = 0;
  int16_t MergeLastPoint = 0, MergeLastObject = 0;
  std::string SetupFilePath, SizeFilePath, StyleName, ExchangeBaseName, GraphFileName;

  // Sizes and grading.
  int16_t CurrentSize = 0;  // the size whose geometry the store holds; 0 none
  int16_t SizeCount = 0;    // sizes of the active size table

  // Workspace selection and conversion.
  WorkspaceSelection workspace;
};

}  // namespace tamsu::store
