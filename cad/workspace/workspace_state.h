// cad/workspace: the state of workspace selection and conversion: the
// selection the workspace commands build and the store deletes or draws.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "common/vb_array.h"

namespace tamsu {
struct Program;
}

namespace tamsu::workspace {

// The selection list the workspace commands gather and the transforms,
// conversions, hatch and mold commands, the journal replay and the point
// triples consume. Entries 1..SelCount keep the order they were added in;
// the two entries of a run (first vertex, last vertex, same owner) always
// stand next to each other, first vertex first. Kinds of entry:
//   geometry      SelNode = point, line or circle   SelOwner 0       SelTag 0
//   run (pair)    SelNode = first / last vertex     SelOwner = object SelTag 0
//   element       SelNode = arc, circle ... vertex  SelOwner = object SelTag 0
//   mark          SelNode = first notch/symbol vtx  SelOwner = piece  SelTag = target piece
//   whole object  SelNode 0                         SelOwner = object SelTag 2
//   mold range    SelNode = first mold vertex       SelOwner 0       SelTag = last vertex
// Single picks stop above 511 entries; frames are refused whole when they
// would pass the 5,120 the arrays hold.
inline constexpr int kWorkspaceSelectionSize = 5120;
inline constexpr int kSinglePickLimit = 511;  // a single pick adds nothing above this count

// SelAux: a value of any kind that only the hatch and mold commands set and
// read; every compaction moves it with the other fields.
using SelAuxValue = std::variant<double, std::string>;

struct WorkspaceSelection {
  int16_t SelCount = 0;                                           // entries in use, 0..5120
  vb::VbArray<int16_t, 1, kWorkspaceSelectionSize> SelNode;       // point or vertex; 0 whole object
  vb::VbArray<int16_t, 1, kWorkspaceSelectionSize> SelOwner;      // object header; 0 geometry
  vb::VbArray<int16_t, 1, kWorkspaceSelectionSize> SelTag;        // see the kinds above
  vb::VbArray<SelAuxValue, 1, kWorkspaceSelectionSize> SelAux;    // hatch and mold values
};

// The transforms and conversions of the selection ("Copy" .. "NocToPcs"):
// they build pieces and seams, so they live above the selection and are
// handed in at start-up (RegisterConversionCommands). False: not one of them.
using ConsumingVerbRunner = bool (*)(Program& p, const std::string& verb, bool& done);

struct WorkspaceState {
  WorkspaceSelection Selection;  // the WorkspaceSelection
  // Options of the conversion window, journaled in -80 by every transform;
  // every settings read sets them to 1, 0, 1.
  int16_t KeepSelection = 1;       // "Keep Select": the sources stay (and stay selected)
  int16_t DuplicateWorkspace = 0;  // "Duplicate Ws": the copies join the selection
  int16_t RepeatCount = 1;         // copies of Copy, Rotate, Increase and Shrink
  // Kept in CadPara.Stp.
  int16_t ElementMergeOption = 0;   // "Merge" 1, "New Pattern" 0
  ConsumingVerbRunner ConsumingVerbs = nullptr;  // see ConsumingVerbRunner; null: refused
};

}  // namespace tamsu::workspace
