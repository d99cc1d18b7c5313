// marker: the state of Vudo from start-up to exit. Program only aggregates:
// each member's type lives in the state header of the subsystem that owns
// it; subsystem headers forward-declare marker::Program.
#pragma once

#include "marker/command/command_state.h"
#include "marker/exchange/exchange_state.h"
#include "marker/files/files_state.h"
#include "marker/output/output_state.h"
#include "marker/placement/placement_state.h"
#include "marker/shell/shell_state.h"
#include "marker/view/view_state.h"
#include "marker/words/words_state.h"

namespace platform {
struct Services;
}
namespace vorlix {
class Tools;
}

namespace marker {

struct Program {
  vorlix::Tools* tools = nullptr;    // MarkerToolsObject, created at start-up
  platform::Services* os = nullptr;  // windows, canvas, printer; none: nothing is shown
  words::WordsState words;           // file 17, the messages' replies, the form stack
  shell::ShellState shell;           // start-up values, settings, the docked panel
  files::MarkerPieceSet pieces;      // the codes, lines and pieces of the marker
  command::MarkerFabric fabric;      // fabric width and length limit
  command::MarkerStepTable steps;    // the running command's steps
  command::MarkerCommandTables commandTables;  // the routines behind keywords and step codes
  output::OutputState output;       // the NC view switch
  exchange::ExchangeOptions exchange;  // the DXF and HP-GL exchange options
  view::MarkerCanvases canvases;     // the rasters of the main window's pictures
  view::MarkerView view;             // frame, view window and scales
  view::MarkerTextState texts;       // MText.fil, the stroke font, the outline fonts
  command::MarkerDisplayOptions display;   // how laid pieces are drawn
  placement::PieceOutlineBuffer outline;   // PieceOutlineBuffer
  view::ScanCrossingList crossings;        // ScanCrossingList
  command::MatchGroupTable match;          // MatchGroupTable
  command::MarkerLattice lattice;          // MarkerLattice
  placement::MatchResults matched;         // the located notch and the last drop's match
  placement::MarkerSelection selection;    // MarkerSelection
  placement::PieceOverlapList overlaps;    // PieceOverlapList
  placement::BumpContactState bump;        // BumpContactState
  placement::HandPlacingState placing;     // PlacementUndoRing and the hand-laying flags
  command::WorkPolyline work;              // WorkPolyline
  command::StoredMeasures measures;        // StoredMeasures
  command::PieceGapTable gaps;             // PieceGapTable and PieceGapSetting
  command::PieceRangeGroups ranges;        // PieceRangeGroups
  command::MarkerCommandValues values;     // the mark notch size, the measured interval
  placement::AutoLayState autoLay;         // the automatic lay's rules
};

}  // namespace marker
