// cad/files: saving and opening drawings as graph files (the layout is in
// graph_file_format.h), the main window's caption and its four recent
// drawings.
//
// A save writes a temporary file beside the target and renames it over the
// old one: a failed save (a folder that cannot be written, a journal that
// cannot be read) keeps the old file and the drawing's unsaved mark, and
// shows message 1000. An open reads and checks the whole file before it
// changes anything: a missing or damaged file leaves the drawing as it was
// (message 1000, its name off the recent list), and so does one refused
// only as it is put in place (OpenGraphFile). A cancelled dialog changes
// nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cad/files/files_state.h"
#include "common/vb_error.h"

namespace tamsu {
struct Program;
}

namespace tamsu::files {

// Opens a graph file. Nothing while BusyMode is not 0. Mode 1 asks message
// 331 first when the drawing has unsaved changes, and replaces the drawing;
// 2 and 3 add the file to it. Mode 3 reads GraphFileName as the caller (an
// import, on its work file) set it; 1 and 2 ask in the Open dialog, where a
// name typed without an extension takes ".Gph". Mode 0 is OpenDrawingFile.
// True when the file came in whole. A file refused after the drawing
// changed (its journals replay past the store, a replayed step fails or a
// question of the replay is answered No) gives back the drawing of before
// the open (drawing_hold.h), then is told (TellRefusedFile). With `refusal`
// nothing is told and no drawing held: the caller (an import, which changed
// the drawing before) holds it, and gets the fault to tell once it gave its
// drawing back.
bool OpenGraphFile(Program& p, int16_t mode, std::optional<vb::Error>* refusal = nullptr);
// Opens the graph file `path` in place of the drawing, as mode 1 does with
// a chosen file (a recent drawing, the rescue file, a drawing a table
// names). GraphFileName changes only when the file came in whole: a No to
// message 331 or a refused file leaves the drawing and its name as they
// were. True when the file came in.
bool OpenDrawingFile(Program& p, std::string path);
// Tells why the file `name` was refused: message 385 for a file the store or
// a layer cannot hold, 386 for a journal whose replay ended early, else
// message 1000; each names the file, then what was wrong.
void TellRefusedFile(Program& p, const std::string& name, const vb::Error& e);
// Saves the drawing to a graph file chosen in the Save dialog; a file there
// other than the drawing's own is replaced only after a Yes to message 387.
// A size table its size file does not hold (message 70 answered No, or the
// file not written or not there) is written into the drawing for that save.
void SaveGraphFile(Program& p);
// "Save" as the user asks for it: a drawing that holds nothing is not
// saved, and the user is told so (message 390); else SaveGraphFile.
void SaveDrawingAsked(Program& p);
// The drawing or the size table has changes that replacing the drawing
// would lose (what message 6 asks about).
bool UnsavedChanges(const Program& p);
// Before another drawing (opened or imported) replaces this one: true when
// nothing would be lost, or the user chose to drop the unsaved changes.
bool MayReplaceDrawing(Program& p);

// The name a save writes for `name`: the extension after the last dot of
// its file name becomes "Gph" (an existing "gph" keeps its case); a name
// without one gets ".Gph".
std::string GraphFileWithExtension(std::string_view name);

// The main window's caption: GraphFileName, " - ", and the caption after
// its last " - ".
void ShowFileNameInCaption(Program& p);
// direction >= 0 puts GraphFileName first in the recent drawings
// FileName1..4 (a name there moves up); below 0 removes it. Nothing for an
// empty name.
void UpdateRecentGraphMenu(Program& p, int16_t direction);

// The picture field of a graph file's first line: "" unless the picture
// window is shown with a picture, else its path, left, top, width, height.
std::string PictureFieldText(Program& p);
// Replaces the drawing by an empty one as an open does: the shell's reset
// (ResetDrawingData 1), or without the shell the store and the layer.
void ResetDrawingForOpen(Program& p);
// Gives the open the shell's drawing reset (see DrawingReset).
void RegisterDrawingReset(Program& p, DrawingReset reset);

// An open dialog titled by file-dialog title `title` (word 200 + title of
// the main window's words), with `filter`, offering `lastPath` (its folder,
// or `folder` when it is empty); the pop-up windows are hidden meanwhile.
// With `mustExist` the dialog takes only a file that is there. The chosen
// path, or none when the dialog was cancelled (or no desktop is there).
std::optional<std::string> ChooseOpenFile(Program& p, int16_t title, std::string_view filter,
                                          const std::string& lastPath, const std::string& folder, bool mustExist);
// The open dialog of a foreign-file import: title 8 (word 208), starting in
// the graph folder when `lastPath` is empty.
std::optional<std::string> ChooseImportFile(Program& p, std::string_view filter, const std::string& lastPath,
                                            bool mustExist = false);

}  // namespace tamsu::files
