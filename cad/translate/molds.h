// cad/translate: the mold executor of the prefix "Mld". Molds are sewing
// templates kept as plain point elements of the CurrentLayer: mold
// vertices (type 26) chained into polylines and mold texts (type 27). The
// executor makes them from the selected piece (its outline, seam, notches,
// symbols, labels and texts, whole or between two picks), as frames
// (polygons, rectangles around molds, rounded corners), clips them to a
// frame, joins and divides them, places signs, selects them and moves,
// copies, mirrors, turns or deletes the selection. The mold palette
// TemplateFrm (template_form.h) starts every command.
//
// Every verb that refuses takes back what it added, so the drawing never
// holds what the journal lacks; nothing is journaled then. The parameter
// records a verb writes stand before its command record:
//   -36 width          -37 "width text"    -38 width mode, source, 0
//   -75 count (the symbols' numbered vertices; read by the symbol family)
//   -79 kind, first number, last number, enter, leave (one cut)
//   -86 corner radius  -88 the four frame distances
//   -11 polygon corners   -12 the merge's two orientation flags
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::translate {

inline constexpr int16_t kMsgMoldTwice = 75;            // Yes/No: the mold or mold text is there already
inline constexpr int16_t kMsgMoldSelectedTwice = 46;    // a mold picked or framed is selected already
inline constexpr int16_t kMsgMoldSelectionFull = 280;   // the mold selection would pass 5,120 entries
inline constexpr int16_t kMsgFrameCutsFull = 281;       // a frame would cut molds in more than 512 places
inline constexpr int16_t kMsgMoldStripUnbuilt = 282;    // a strip's offset line could not be built

// Registers RunMoldCommand with the command engine and the design of the
// mold palette.
void RegisterMoldCommands(Program& p);

// Runs the finished command of the prefix "Mld" (also in a replay). A verb
// that took effect sets CommandDone; a verb of no row counts as a command
// without an executor (message 1000 live, skipped in a replay).
void RunMoldCommand(Program& p);

}  // namespace tamsu::translate
