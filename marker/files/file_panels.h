// marker/files: the side panels of the marker's files, docked by the shell:
// the garment panel GarFileFrm (code 1400, form 30) and the marker file
// panel MarkFileFrm (code 1500, form 31). Their buttons call the loaders,
// the assortment and the marker file routines; the exchange buttons call the
// exchange formats. Every button first cancels the running command.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::files {

void RegisterGarmentPanel(Program& p);
void RegisterMarkerFilePanel(Program& p);

// "Delete GarPcs": the dialog chooses a garment file; every pattern file of
// its codes (the garment path without its last extension, the code name,
// ".Gam") must exist and every code name be a plain file name (no "\", "/",
// ":" or ".."), else message 1000 says why and nothing is deleted. After a
// Yes to message 93 naming the garment file the pattern files and then the
// garment file are deleted.
void DeleteGarmentFiles(Program& p);

// "New GarPcs": the dialog chooses a garment path (it need not exist); the
// codes and lines that referred to the old garment base refer to the new
// one. No file is read or written.
void RenameGarment(Program& p);

// "Delete Marker": the dialog chooses a marker file, which becomes
// MarkerFileName; after a Yes to message 93 naming it, it is deleted. A
// failed deletion shows message 1000 with the reason.
void DeleteMarkerFile(Program& p);

// The DXF scale factors of the panel's list "DXFReso", by entry.
inline constexpr float kDxfScaleFactors[] = {1,   10,   2.54f, 25.4f, 40, 100, 1000, 1016, 0.1f, 1 / 2.54f,
                                             0.01f, 1 / 25.4f};

}  // namespace marker::files
