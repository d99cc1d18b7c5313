// marker/shell: Vudo's main window Marker: its menus, toolbars, status bars,
// command line and the three pictures (FabricPict the fabric view, oView the
// overview, RtMr the rotate/mirror palette), and its load, resize and unload.
//
// File menu: Load Picture, -, Setup, Edit Screen, Garment Piece File, Marker
// File, -, Plot, Printer, -, Relay, -, END. Set Layout: Fabric / Bed, Pcs
// Context, LatticeMatch, Copy Piece, Overlap / Partition, Group, Auto
// Marker, Measure. Then UnDo, ReDo, ExitCmmd, Save Temp on the bar itself.
#pragma once

#include <string_view>

namespace platform::ui {
struct Form;
}
namespace marker {
struct Program;
}

namespace marker::shell {

inline constexpr std::string_view kMarkerWindow = "Marker";
inline constexpr float kMinMarkerWidth = 4800, kMinMarkerHeight = 3600;  // twips

// Registers the design of Marker.
void RegisterMarkerWindow(Program& p);

// Marker, loaded on first use.
platform::ui::Form& MarkerWindow(Program& p);

// The close rule of the close box and of END: a marker changed since it was
// loaded or saved that holds a piece asks message 6, and only Yes ends the
// program (QuitMarker). Returns true when the program ends.
bool RequestMarkerClose(Program& p);

}  // namespace marker::shell
