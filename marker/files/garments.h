// marker/files: garments into the marker: the two loaders, the versions of a
// marker's garments, and the build of the piece set from the assortment
// lines.
//
// Nothing of the marker changes until the files it needs have been read
// whole: a garment file or garment size file that cannot be opened or read
// shows message 1000 naming it, and the marker stays as it was. So does a
// build that would pass 4,000 pieces, the point store, or 25,600 points in
// one piece: it is refused with its limit message before a piece is made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "marker/words/piece_set_messages.h"

namespace marker {
struct Program;
}

namespace marker::files {

// The piece set's limit and fault messages (marker/words).
using words::kWordOver80Codes;
using words::kWordOver4000Pieces;
using words::kWordOverPoints;
using words::kWordMaybeLoseData;
using words::kWordOverFabricWidth;
using words::kWordGarmentUnreadable;
using words::kWordPiecePoints;
using words::ShowPieceSetMessage;

// MakFile words of the garment window and the status bar.
inline constexpr int16_t kWordGarmentCaption = 170;
inline constexpr int16_t kWordGarmentLoading = 190;
inline constexpr int16_t kWordAssortBuilding = 192;
inline constexpr int16_t kWordGarmentReady = 194;

inline constexpr std::string_view kGarmentFilter = "Garment(Pcs) File (*.Gar)|*.Gar|All File (*.*)|*.*";

// Where the installed example garment and marker lie.
inline constexpr std::string_view kExampleFolder = "C:\\ProTamsu\\Pelvo\\Vudo\\";

// The folder an open dialog starts in while no file of its kind was chosen:
// `folder` (of the settings), or, while that holds no file ending in
// `extension` (".Gar", any case) and the example folder holds one, the
// example folder, so that a first look finds a file to open.
std::string FirstOpenFolder(const std::string& folder, std::string_view extension);

// The garment file dialog, in the folder of GarmentFilePath (without one,
// the garment folder, as FirstOpenFolder gives it for an open), the tool
// windows hidden around it. False on a cancel.
bool ChooseGarmentPath(Program& p, bool mustExist, std::string& chosen);

// A garment path without the last extension of its file name: the base the
// code names and ".Gam" are added to.
std::string GarmentBaseOf(std::string_view path);

// Whether the pieces of the marker may go: a changed marker with pieces
// asks message 6 first. False on a No.
bool MayDropMarkerPieces(Program& p);

// "LOAD GarPcs": a changed marker with pieces asks message 6 first; the file
// dialog chooses a .Gar (a cancel changes nothing); its codes replace the
// marker's, one garment of the first code is built to measure the points a
// garment takes, and the marker is left with codes and no lines or pieces.
// A settings file named by the garment is read only after a Yes to message
// 84 naming it, and then sets only the drawing values (units, fonts, sizes).
void LoadGarmentsIntoMarker(Program& p);

// "Add LOAD": one more .Gar appended after the codes loaded (nothing while
// none is); more than 80 in all is refused and the codes stay. With
// AssortMode 0 the lines and pieces go, as after a load.
void AddGarmentsToMarker(Program& p);

// The version of each code's garment file, one read per file; a file that
// cannot be read gives its codes and the later ones `markerType`.
void ReadGarmentVersions(Program& p, int16_t markerType);

struct GarmentPiece;

// Whether one garment of these pieces fits the marker: no piece over 25,600
// points, at most 400 slots, the point store. Shows the limit message (a
// piece's names `path`) and returns false when not.
bool GarmentFitsMarker(Program& p, const std::vector<GarmentPiece>& pieces, const std::string& path);

// Rebuilds every garment piece from the assortment lines (nothing without
// lines). refresh 1 also measures the pieces and makes the last line the
// stock line. Returns false when refused (the message shown, nothing
// changed).
bool BuildMarkerPieceSet(Program& p, int16_t refresh);

}  // namespace marker::files
