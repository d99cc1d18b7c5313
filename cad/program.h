// cad: the state of Tamsu from start-up to exit. Program only aggregates:
// each member's type lives in the header of the subsystem that owns it, and
// only .cpp files include this header (subsystem headers forward-declare
// tamsu::Program). Tests build a fresh Program on a temporary drive.
#pragma once

#include "cad/command/command.h"
#include "cad/drafting/drafting_state.h"
#include "cad/drafting/outline_buffer.h"
#include "cad/files/garment_division.h"
#include "cad/geomutil/geomutil.h"
#include "cad/geomutil/keyboard_entry.h"
#include "cad/geomutil/macro_renumber.h"
#include "cad/geomutil/pick_state.h"
#include "cad/geomutil/spline.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/size_table.h"
#include "cad/settings/settings.h"
#include "cad/shell/messages.h"
#include "cad/shell/shell.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/formula_lists.h"
#include "cad/store/layers.h"
#include "cad/store/neighbours.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_hooks.h"
#include "cad/store/traces.h"
#include "cad/words/words.h"
#include "geometry/tools.h"

namespace tamsu {

struct Program {
  vorlix::Tools* tools = nullptr;  // ToolsObject, created at start-up, never released early
  words::WordsState words;         // the open word file
  command::CommandState command;   // the current command, its inputs and the journaling switch
  grading::SizeTable sizeTable;    // grade values by rule code and size
  files::GarmentDivision garmentDivision;  // groups and files of the garment output
  store::ElementStore store;       // the element arrays, the ring and its free list
  store::LayerTable layers;        // the layer list tables and the current layer
  store::LayerJournals journals;   // the paths of the current layer journal and the side journal
  store::GradeTraces traces;       // DeBug.fil and ReCompose.fil
  store::SizeGeometryCache sizeCache;  // the geometry of every size while grading
  store::StoreHooks storeHooks;    // the drawer and the calls the store makes into its neighbours
  store::DrawingState drawing;     // the output device, the view and the temporary points
  store::ElementTextState elementTexts;  // the last measured text box and the fonts of element texts
  store::Neighbours neighbours;    // neighbours' state the store reads until their owners hold it
  shell::Messages messages;        // where numbered messages go
  shell::ShellState shell;         // the platform, the window layout, pop-ups and palette slots
  settings::Settings settings;     // units and display settings
  geomutil::GeomUtilState geomutil;  // DOT, the text store, the stroke font, the outline buffer
  geomutil::KeyboardEntryState keyboard;  // the command line's coordinate markers and its neighbours
  geomutil::ViewScale viewScale;   // the display scale, the last-point box, the digitizer alignment, the snap
  drafting::CrossingList crossings;  // the crossings the last search left
  drafting::OutlineBuffer outline;  // the OutlineBuffer: generated curves, hatch figures, scan lines
  geomutil::CurveState curve;      // CurveControlPoints and the section counts of the curve generator
  geomutil::MergeRenumbering merge;  // the command offset of a graph file being merged
  store::WorkBuffers work;         // the ChainBuffer, the AuxPointBuffer and the curve editing state
  store::FormulaLists formulas;    // the formula window's list of the journal's typed values
  geomutil::PickState pick;        // the cursor being picked, the pick details, the piece area table
  store::RedrawState redraw;       // the highlights, the buffer colours, the object drawing's labels
};

}  // namespace tamsu
