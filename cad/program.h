// cad: the state of Tamsu from start-up to exit. Program only aggregates:
// each member's type is a plain struct in the state header of the subsystem
// that owns it (cad/<owner>/<owner>_state.h), and a new variable goes into
// its owner's state header, one name for one thing. State headers and this
// one may be included from every layer; a procedure header only from its own
// layer and higher ones (scripts/check_layers.py gives the order, lowest
// first). Procedure headers forward-declare tamsu::Program; .cpp files and
// tests include this header.
//
// A subsystem calls its owner's procedures directly. Where a lower one
// dispatches by a code or a name (executors by family, step operations and
// rubber-band figures by code, object drawers by kind), its state holds a
// table of plain function pointers that the higher one fills at start-up by
// its Register... call (shell::StartProgram; a test's set-up likewise).
// A procedure whose owner is not built yet keeps its declaration in the
// owner's folder and a body that calls words::RefuseNotBuilt (message 135
// naming it), with a row in cad/app/tests/not_built_test.cpp; building it
// replaces the body and removes the row.
//
// Tests take a fresh Program on a temporary drive from
// testing/program_fixture.h and drive commands with testing/command_driver.h.
#pragma once

#include "cad/command/command_state.h"
#include "cad/digitizer/digitizer_state.h"
#include "cad/drafting/drafting_state.h"
#include "cad/dxf/dxf_state.h"
#include "cad/files/files_state.h"
#include "cad/geomutil/geomutil_state.h"
#include "cad/grading/grading_state.h"
#include "cad/pieces/pieces_state.h"
#include "cad/plot/plot_state.h"
#include "cad/seams/seams_state.h"
#include "cad/settings/settings_state.h"
#include "cad/shell/shell_state.h"
#include "cad/store/store_state.h"
#include "cad/translate/translate_state.h"
#include "cad/words/words_state.h"
#include "cad/workspace/workspace_state.h"

namespace platform {
struct Services;
}
namespace vorlix {
class Tools;
}

namespace tamsu {

struct Program {
  vorlix::Tools* tools = nullptr;  // ToolsObject, created at start-up, never released early
  platform::Services* os = nullptr;  // windows, canvas, files, printer, serial; none: nothing is shown
  words::WordsState words;         // the open word file
  command::CommandState command;   // the current command, its inputs and the journaling switch
  grading::SizeTable sizeTable;    // the active size table, its current, base and compare sizes and its file
  grading::GradingState grading;   // the extra size tables and the grade views
  files::FilesState files;         // the graph file last opened and a merge in progress
  files::GarmentDivision garmentDivision;  // groups and files of the garment output
  dxf::DxfState dxf;               // the DXF exchange's options and the last exchange file
  store::ElementStore store;       // the element arrays, the ring and its free list
  store::LayerTable layers;        // the layer list tables and the current layer
  store::LayerJournals journals;   // the paths of the current layer journal and the side journal
  store::GradeTraces traces;       // DeBug.fil and ReCompose.fil
  store::SizeGeometryCache sizeCache;  // the geometry of every size while grading
  store::DrawingState drawing;     // the output device, the view and the temporary points
  store::ElementTextState elementTexts;  // the last measured text box
  words::Messages messages;        // where numbered messages go
  words::PopupWindowStack popups;  // the floating windows open, in the order opened
  shell::ShellState shell;         // the session values, the window layout, the cursor and palette slots
  settings::Settings settings;     // units, display, text fonts and the curve sections
  geomutil::GeomUtilState geomutil;  // DOT, the text store, the stroke font, the outline buffer
  geomutil::KeyboardEntryState keyboard;  // the command line's coordinate markers and the last pick
  geomutil::ViewScale viewScale;   // the display scale, the last-point box, the digitizer alignment, the snap
  drafting::DraftingState drafting;  // the drafting palettes' switches
  pieces::PiecesState pieces;      // the control-point views and the trace curve chosen
  seams::SeamsState seams;         // the notch length and the seam values' readiness
  workspace::WorkspaceState workspace;  // the WorkspaceSelection
  translate::TranslateState translate;  // the grain and label options
  digitizer::DigitizerState digitizer;  // the digitized piece shown and its grade-point lists
  plot::PlotState plot;            // the pens by class, the plot passes, the frame and the nest
  drafting::CrossingList crossings;  // the crossings the last search left
  drafting::OutlineBuffer outline;  // the OutlineBuffer: generated curves, hatch figures, scan lines
  geomutil::CurveState curve;      // CurveControlPoints of the curve generator
  store::WorkBuffers work;         // the ChainBuffer, the AuxPointBuffer and the curve editing state
  store::FormulaLists formulas;    // the formula window's list of the journal's typed values
  geomutil::PickState pick;        // the segment foot and the piece area table
  store::RedrawState redraw;       // the highlights, the buffer colours, the object drawing's labels
};

}  // namespace tamsu
