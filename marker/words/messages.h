// marker/words: Vudo's numbered messages. Every question, warning and error
// Vudo puts before the user goes through MarkerMessage with a fixed number:
// the texts are records of the MakMess word file in the language of
// MarkerEnglishFlag, chosen at every call; the box kind follows the number;
// the answer is left in MarkerMessageAnswer (MarkerInputText for the input
// box) for the caller to test right after the call. The registered tool
// windows are hidden around the box (ShowMarkerForm -999 and 0).
//
// The answer is cleared before every box: until the user answers it is the
// refusing one (No for a question, Abort for Abort/Retry/Ignore, 0 for OK),
// so a box that cannot be shown never passes on an earlier answer; an input
// box not shown leaves MarkerInputText empty, as Cancel does. A record that
// cannot be read (no word folder, a record without its end) does not hide
// the box: it shows the message number instead of its text.
//
// Tests of other subsystems may set Recorder: every message then goes there.
#pragma once

#include <cstdint>
#include <string_view>

namespace marker {
struct Program;
}

namespace marker::words {

inline constexpr int16_t kMkMsgRotationAngle = 0;     // input box: free rotation angle
inline constexpr int16_t kMkMsgChangedMarker = 6;     // a changed marker about to be dropped (ending, opening)
inline constexpr int16_t kMkMsgHandOverBusy = 29;     // the plot hand-over is held
inline constexpr int16_t kMkMsgMatchGroups = 31;      // the match groups of MatchGroupTable, a line each
inline constexpr int16_t kMkMsgRelay = 60;            // take every piece off the fabric
inline constexpr int16_t kMkMsgAlreadyRunning = 82;   // another Vudo holds the drive's work files
inline constexpr int16_t kMkMsgNotBuilt = 83;         // a window or command not in Vudo yet
inline constexpr int16_t kMkMsgGarmentSettings = 84;  // Yes/No: take the settings file a garment names
inline constexpr int16_t kMkMsgMarkerPartRead = 85;  // a marker file read up to a fault in its tail
inline constexpr int16_t kMkMsgOverlapTotal = 86;     // MarkerMessageText, then the total overlap `extra`
inline constexpr int16_t kMkMsgOverlapPartial = 87;   // the same, and that some pairs are not measured exactly
inline constexpr int16_t kMkMsgNoSuchBed = 89;        // a bed plot of a bed not there or empty, with its number
inline constexpr int16_t kMkMsgDeleteFile = 93;       // Yes/No: delete the file `extra` names
inline constexpr int16_t kMkMsgNoMatchGroup = 109;   // no match group to list
inline constexpr int16_t kMkMsgBedRefused = 110;     // "ModBedLW": the bed `extra` names cannot take the sizes
inline constexpr int16_t kMkMsgBatchSkipped = 112;   // a batch skipped the markers `extra` lists, unreadable
inline constexpr int16_t kMkMsgPrintFailed = 113;    // a print did not go to the printer, `extra` why
inline constexpr int16_t kMkMsgAutoInStock = 104;     // the pieces an automatic lay left in stock, `extra` their count
inline constexpr int16_t kMkMsgAutoRangeCount = 105;  // a range group takes 2 to 128 laid pieces
inline constexpr int16_t kMkMsgAutoNothing = 106;     // no pieces or no fabric width to lay on
inline constexpr int16_t kMkMsgImportStopped = 116;  // a DXF import refused: `extra` the file, line and why
inline constexpr int16_t kMkMsgReplaceGarment = 117; // Yes/No: an import replaces the garment file `extra` names
inline constexpr int16_t kMkMsgHpglNotImported = 124; // an HP-GL piece import refused: `extra` the file, line and why
inline constexpr int16_t kMkMsgHpglNotWritten = 125; // an HP-GL piece export stopped before its plot: `extra` why
inline constexpr int16_t kMkMsgInsertsNotLaid = 118; // a marker import laid a block once: `extra` the INSERTs left
inline constexpr int16_t kMkMsgFontName = 131;       // input box: the name of a font, `extra` the current one
inline constexpr int16_t kMkMsgNoSuchFont = 132;     // no installed font has the name `extra`
inline constexpr int16_t kMkMsgSetupKept = 133;      // Delete keeps the settings file `extra`: in use or Setup.set
inline constexpr int16_t kMkMsgStockNotExported = 135;  // a marker DXF left out the pieces in stock, `extra` their count
inline constexpr int16_t kMkMsgHpglCut = 139;  // an HP-GL file read up to an instruction cut at its end, `extra` where
inline constexpr int16_t kMkMsgMarkerTrailing = 141;  // a marker file read whole with more after its last record, `extra` the file
inline constexpr int16_t kMkMsgMarkerCounts = 142;    // a marker file refused: its piece counts disagree, `extra` file and counts
inline constexpr int16_t kMkMsgNoPrinter = 143;     // a print with no printer set up on this computer
inline constexpr int16_t kMkMsgPlotNothing = 144;   // a plot that draws nothing: no file written, `extra` its name
inline constexpr int16_t kMkMsgNothingLaid = 150;   // an NC file or print of a marker with nothing laid: none written, `extra` the file
inline constexpr int16_t kMkMsgPlotNoFile = 153;    // Only Save with no plot file chosen: nothing written
inline constexpr int16_t kMkMsgStaleBusy = 167;     // a busy mark of an ended sender was cleared, its process as extra
inline constexpr int16_t kMkMsgAutoRulesReleased = 168;  // taking every piece off the fabric released the automatic lay's rules too
inline constexpr int16_t kMkMsgReplaceFile = 169;   // Yes/No: a save would write over the file `extra` names
inline constexpr int16_t kMkMsgNcViewPanel = 155;   // a panel refused while the fabric view shows the NC cut path
inline constexpr int16_t kMkMsgPlotNotWritten = 160;  // a plot file or its hand-over not written, `extra` the cause
inline constexpr int16_t kMkMsgSetupTextRefused = 134;  // the text `extra` cannot be kept in the settings
inline constexpr int16_t kMkMsgCopyUnchanged = 170;  // Copy Pcs chose the copies the kind has: `extra` code, Pat Id and Cpy No
inline constexpr int16_t kMkMsgCopyChoose = 171;     // Copy Pcs without a code, a Pat Id or a Cpy No chosen
inline constexpr int16_t kMkMsgIntervalVertex = 172;  // an interval pick that is no vertex of a laid piece
inline constexpr int16_t kMkMsgPreparedError = 1000;  // MarkerMessageText, OK
inline constexpr int16_t kMkMsgPreparedQuestion = 1001;  // MarkerMessageText, Yes/No

// Shows message `number`. For 1000 and 1001 a non-empty `extra` becomes
// MarkerMessageText first; 80 and 81 show `extra` as their count; 83 and 84
// show it on their second line, as do 93, 110 and 132 to 134; the input box 131
// proposes `extra`; 86 and 87 show MarkerMessageText with
// `extra` as the total overlap area under it. A number without a row shows nothing and keeps the
// answers, but still opens and closes the word file.
void MarkerMessage(Program& p, int16_t number, std::string_view extra = {});

// The box style of a message (the platform's flags), -1 for the input box or
// a number without a row.
int32_t MarkerMessageStyle(int16_t number);

// Shows message 83 naming `what` ("GarFileFrm", "files::SaveTempMarker"):
// the answer of a window or procedure whose part of Vudo is not built yet.
void RefuseNotBuilt(Program& p, std::string_view what);

}  // namespace marker::words
