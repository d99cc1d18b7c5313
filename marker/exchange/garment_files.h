// marker/exchange: the garment files an AAMA import writes: the .Gar of the
// garment and one .Gam a size. Each is first written whole into a
// temporary file beside it; only PutInPlace renames them over the files of
// those names, so a failed or refused import leaves the disk as it was.
#pragma once

#include <string>
#include <vector>

#include "marker/exchange/aama_reader.h"

namespace marker::exchange {

struct StagedFile {
  std::string temp, target;  // Windows paths
};

// The .Gam of a code: the garment's base name, the code name, ".Gam".
std::string GarmentSizePath(const std::string& base, const std::string& code);

// Writes base + ".Gar" and every code's .Gam as temporary files. With
// `blockRecords` (the AAMA marker import) each piece also carries its
// centre and block name (record 121); with `oneEach` (the marker imports)
// each piece's count is 1, as each is laid once. Raises the vb file
// errors; the temporary files written so far are then removed.
std::vector<StagedFile> WriteStagedGarment(const ImportedGarment& g, const std::string& base, float unitFactor,
                                           bool blockRecords, bool oneEach);

// Renames the staged files into place. False with the reason in *why when a
// target is read-only or a rename fails; the temporary files are removed.
bool PutInPlace(const std::vector<StagedFile>& files, std::string* why);
void RemoveStaged(const std::vector<StagedFile>& files);

// The copies a kind's quantity gives: none given counts once.
inline int16_t KindCopiesOf(int16_t quantity) { return quantity > 0 ? quantity : int16_t{1}; }

}  // namespace marker::exchange
