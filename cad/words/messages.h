// cad/words: the numbered messages. Every subsystem reports an error or asks
// the user through ShowMessage with a fixed number; the catalogue joins the
// records of the message word file ("eMess" or "cMess", chosen by EnglishWords
// at every call) with the values the message names, shows the box or input
// box, and leaves the reply in MessageAnswer or MessageInputText for the
// caller to test right after the call. The floating pop-up windows are
// hidden around every call (ShowPopupWindow -999 and 0).
//
// A box that records an answer first clears MessageAnswer; when the box
// cannot be built or shown the answer is the refusing one (No for a
// question, Cancel for retry, Abort for abort/retry/ignore, 0 for OK), so a
// caller never acts on the answer of an earlier box. An input box that fails
// leaves MessageInputText empty, as Cancel does.
//
// A record the message file does not hold (the file or the Menu folder is
// missing, the file is shorter, the record is damaged) takes its built-in
// English text, so every box says what it is about; a file that is there but
// cannot be read, or a damaged record, is also told once a run in a box of
// its own.
//
// Tests of other subsystems may set a Recorder: every message then goes to
// it instead of the catalogue and its result is the answer.
#pragma once

#include <cstdint>
#include <string_view>

#include "cad/words/words_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::words {

// The free messages whose whole text the caller prepares.
inline constexpr int16_t kMsgPreparedError = 1000;     // PreparedMessageText, OK; answer unchanged
inline constexpr int16_t kMsgPreparedQuestion = 1001;  // PreparedMessageText, Yes/No
inline constexpr int16_t kMsgUnsavedChanges = 6;       // closing with unsaved changes
inline constexpr int16_t kMsgOpenOverUnsaved = 331;    // opening a drawing over unsaved changes
inline constexpr int16_t kMsgGarmentNotGraded = 332;   // garment files written before the grade
inline constexpr int16_t kMsgNoMold = 340;             // "Mold" found no mold to write
inline constexpr int16_t kMsgPictureNotSaved = 351;    // a picture file could not be written, its name as extra
inline constexpr int16_t kMsgNoPictureSize = 352;      // a picture is asked before it has a size
inline constexpr int16_t kMsgStaleBusy = 381;          // a busy mark of an ended sender was cleared, its process as extra
inline constexpr int16_t kMsgPastTheStore = 385;       // a file the store cannot hold: the file and what it passes as extra
inline constexpr int16_t kMsgReplayCut = 386;          // a file whose journal replays in part: the file and the layer as extra
inline constexpr int16_t kMsgReplaceFile = 387;        // a save over a file that exists, its path as extra
inline constexpr int16_t kMsgGarmentUnnamed = 388;     // a garment given no name: nothing written
// A layer journal line the formula list cannot read; the extra is the layer,
// the command and the line, separated by tabs.
inline constexpr int16_t kMsgJournalLineUnreadable = 362;
inline constexpr int16_t kMsgNoDemoDrawings = 365;     // File > Demo finds no demo drawing
inline constexpr int16_t kMsgGarmentNotSaved = 369;    // garment files not written, the file and the fault as extra
inline constexpr int16_t kMsgDrawingNotSaved = 370;    // a drawing not saved, the file and the fault as extra
inline constexpr int16_t kMsgNewDrawing = 63;          // a new drawing is asked
inline constexpr int16_t kMsgAlreadyRunning = 132;     // another Tamsu holds the drive's work files
inline constexpr int16_t kMsgDeleteFile = 133;         // "Delete the file ...?", the path as extra
inline constexpr int16_t kMsgReplaySkipped = 134;     // a replay skipped journal lines, the count as extra
inline constexpr int16_t kMsgNotBuilt = 135;           // a command whose part of the program is not there yet
inline constexpr int16_t kMsgRedoLost = 136;           // a redo slot whose undone commands were not kept
inline constexpr int16_t kMsgHatchStoreFull = 141;     // stored hatch lines filled the AuxPointBuffer
inline constexpr int16_t kMsgFontChoice = 142;         // input box: the face name of the text font, the current as extra
inline constexpr int16_t kMsgNoSuchFont = 143;         // no installed font has the name given as extra
inline constexpr int16_t kMsgParallelCurveFull = 150;  // a parallel curve past its 5,120 points
inline constexpr int16_t kMsgGarmentPieceCounts = 159;  // the sizes of a garment hold different piece counts, named as extra
inline constexpr int16_t kMsgChainTooLong = 168;  // a pattern's chained outline passes the work buffer
inline constexpr int16_t kMsgChainGap = 169;      // a pattern's parts lie 10,000 units or more apart
inline constexpr int16_t kMsgPatternNoOutline = 395;  // a pattern with no line run or arc to chain
inline constexpr int16_t kMsgHatchBoundaryTooLong = 396;  // a piece's hatch boundary past what a scan crosses
inline constexpr int16_t kMsgKeepSeamAsked = 393;  // a palette picture pressed while the seam width to keep is asked

// Shows message `number` and waits for it to be closed. For 1000 and 1001 a
// non-empty `extra` becomes PreparedMessageText first. A number the catalogue
// does not list shows nothing and changes no reply.
void ShowMessage(Program& p, int16_t number, std::string_view extra = {});

// Before a save writes `path`: true when no file is there, when it is the
// file `own` (the one the data came from or was saved to last), or when the
// user answers Yes to message 387, which names it. A No leaves the file as
// it is, and the caller writes nothing.
bool MayReplaceFile(Program& p, std::string_view path, std::string_view own = {});

// The box style of a catalogue message (the platform's flags), or -1 for an
// input box or a number without a row. For tests and the help window.
int32_t MessageStyle(int16_t number);

}  // namespace tamsu::words
