// marker/files: the marker file (.Mak) and the temporary marker Temp.Mak.
//
// A marker file holds one whole marker: the garment and its codes, the
// assortment lines with their stock, the fabric, every piece with its source
// points, position, angle and mirror state, the lattice, the match groups,
// the labels and the display options. It is text in the usual record form
// (vb::TextWriter's Write #), written as type 6; types 1 to 5 are read in
// their older layouts. Records 1 to 12 are always there; 13 to 36 are read
// while the file has data left, with defaults for what is missing.
//
// Writing goes to a temporary file renamed over the old one: a failed write
// (disk full, no folder) keeps the old file and shows message 1000.
// Reading checks the whole file (a file type of 1 to 6, counts and indexes
// inside the tables, every piece's points inside the store, text groups
// whole) before anything of the marker changes: a missing or damaged file
// shows message 1000 naming it and leaves the marker as it was. In the
// current layout the file may end between the records after record 12; a
// fault there, the end of the file inside a record or list included, keeps
// what was read and says the file was read only in part (message 85), and
// more than blanks after the last record is told (message 141). Counts that
// disagree (the garment pieces of the tail, the pieces the assortment lines
// build, the pieces read, with added copies in pairs) refuse the file with
// message 142 naming it; the marker stays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marker {
struct Program;
}

namespace marker::files {

inline constexpr std::string_view kTempMarkerFile = "C:\\ProTamsu\\Temp\\Temp.Mak";
inline constexpr std::string_view kMarkerFilter = "Vudo File|*.Mak|All File|*.*|";
inline constexpr int16_t kCurrentMarkerType = 6;

// MakFile words of the marker file window and the status bar.
inline constexpr int16_t kWordMarkerCaption = 210;
inline constexpr int16_t kWordMarkerReading = 224;
inline constexpr int16_t kWordMarkerWriting = 226;
inline constexpr int16_t kWordMarkerRead = 228;
inline constexpr int16_t kWordMarkerSaved = 230;

// The name a save writes to: the file name's own extension becomes "Mak"
// ("a.txt" gives "a.Mak"), a name without one gets ".Mak"; periods in the
// folders do not count.
std::string MarkerSaveName(std::string_view chosen);

// A save to `path` may write over what is there: true when no file is there,
// when it is `own` (the file the data came from, however the path names
// it), or when the user answers Yes to message 169 naming it.
bool MayWriteOver(Program& p, const std::string& path, const std::string& own);

// Writes the marker to MarkerFileName as type 6. False after a fault
// (message 1000 shown, the old file kept).
bool WriteMarkerFile(Program& p);

// A changed marker with pieces may be dropped only after Yes to message 6;
// true when there is nothing to lose or the user said Yes.
bool AskBeforeDropping(Program& p);

// Reads MarkerFileName into the marker, then recounts the stock, places
// every piece again and refreshes the views and captions; the marker read
// is as its file holds it (MarkerModified 0). False when the file could not
// be read (message 1000 shown, nothing changed).
bool ReadMarkerFile(Program& p);

// "LOAD Marker": a changed marker with pieces asks message 6 first; the
// file dialog; the read. A cancel or a failed read changes nothing.
void OpenMarkerFile(Program& p);

// "SAVE Marker": nothing without assortment lines; the overlap report when
// "DispOverArea" is on (the save goes on); the file dialog; a file there
// other than the marker's own is written over only after Yes (message 169);
// the write. A cancel, a No or a failed write changes nothing.
void SaveMarkerFile(Program& p);

// Button 9, "Save Temp" and the end of Vudo: cancels the running command
// first (a piece in hand goes back where it was taken), then writes the
// marker to Temp.Mak (nothing without assortment lines). MarkerFileName and
// MarkerModified stay.
bool SaveTempMarker(Program& p);

// Button 30: reads Temp.Mak back (a changed marker with pieces asks message
// 6 first). MarkerFileName stays; MarkerModified becomes 0 once read.
void RestoreTempMarker(Program& p);

}  // namespace marker::files
