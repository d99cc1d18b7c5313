// cad/workspace: the state of workspace selection and conversion: the
// selection the workspace commands build and the store deletes or draws.
#pragma once

#include <cstdint>

#include "common/vb_array.h"

namespace tamsu::workspace {

// Entry i (1..5120) holds a vertex or node, its owner object (0 for a point)
// and a third value (above 1 when the whole owner is selected).
inline constexpr int kWorkspaceSelectionSize = 5120;
struct WorkspaceSelection {
  int16_t Count = 0;
  vb::VbArray<int16_t, 1, kWorkspaceSelectionSize> Element;
  vb::VbArray<int16_t, 1, kWorkspaceSelectionSize> Owner;
  vb::VbArray<int16_t, 1, kWorkspaceSelectionSize> Whole;
};

struct WorkspaceState {
  WorkspaceSelection Selection;  // the WorkspaceSelection
  // Options of the conversion window; every settings read sets them to 1, 0, 1.
  int16_t KeepSelectOption = 1;       // "Keep Select"
  int16_t DuplicateWsOption = 0;      // "Duplicate Ws"
  int16_t ConversionRepeatCount = 1;
  // Kept in CadPara.Stp.
  int16_t ElementMergeOption = 0;   // "Merge" 1, "New Pattern" 0
  int16_t ModifyNotchMode = 0;      // the digitize-copy window's edit mode
  int16_t IncludePointsOption = 0;  // "Include Pt"
  int16_t DirectModifyOption = 0;   // "Direct Modi." 1, "After Grade" 0
};

}  // namespace tamsu::workspace
