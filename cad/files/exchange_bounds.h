// cad/files: the exchange imports' first look at a file, before it is read
// whole. A DXF block holds one piece of one size, and the entities outside
// any block pieces of their own; each VERTEX and POINT entity becomes at
// least one element of the store, a LINE two, and a block's piece its
// service elements besides. An import run replaces the
// drawing, every piece of every file of the run on the one layer it
// imports to: a run of more of them than the store gives out can never be
// imported, however the rest of the files read. With Same Sample on, the
// blocks of a piece's sizes become one piece: then each block (and what
// stands outside any) must fit. The ACAD import drafts every VERTEX and
// LINE into the one layer likewise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsu::files::exchange {

// What the files of one import run put into the store, counted as each is
// looked at.
struct StoreTally {
  bool blocksMerge = false;  // Same Sample: a piece's sizes merge into one piece
  int64_t elements = 0;      // over the run's files so far
  // The ACAD import: every entity a drafting command of the one layer, no
  // block a piece; it reads entity names as written and passes POINT over.
  bool drafted = false;
  // The AAMA import of the buttons, its notches not made marks of the
  // outline: a notch or hole POINT of a block takes two elements, a point
  // and its mark, where it adds one to the piece.
  bool aamaNotches = false;
  // The AAMA import of layers as named (not "Digi.", which draws its LINEs
  // on layers of its own): a POINT or LINE counts only on a layer whose
  // points the reader keeps (AamaPointUse, AamaLineUse).
  bool aamaLayers = false;
  // Its notches on the outline are marks of the outline's points, no
  // elements of their own: a notch POINT is not counted.
  bool notchesMark = false;
};

// The layer the AAMA reader takes from a group 8 name, in capitals, whatever
// came before it: -1 where it depends on the entity or the kind of import.
int16_t AamaLayerOfName(std::string_view upperName);

// What the AAMA reader makes of a POINT or a LINE on a layer (the reader's
// own, AamaLayerOfName's where the name fixes it): the points it keeps, of
// the piece's lines, notches and holes, or a mark on points it has already.
enum class AamaUse : uint8_t {
  Nothing,   // passed over
  Mark,      // a turn or curve point: marks the outline's point there
  Notch,     // a notch of the piece
  Hole,      // a drill hole of the piece
  Boundary,  // points of the cut line
  Sew,       // points of the sew line
  Internal,  // points of an internal line
  Mirror,    // the mirror line, its last two points
  Grain,     // the grain line, its last two points
};
AamaUse AamaPointUse(int16_t layer);
AamaUse AamaLineUse(int16_t layer);

// Reads the file at `windowsPath` a megabyte at a time, adding its entities
// to `tally`. The reason, naming the limit passed (and the block, when one
// block passes it alone), when the run comes to more elements than the
// store can take; "" otherwise, also when the file cannot be read (the
// reader that follows tells that).
std::string DxfPastTheStore(const std::string& windowsPath, StoreTally& tally);
// A run of the one file, its blocks not merged.
std::string DxfBlockPastTheStore(const std::string& windowsPath);

}  // namespace tamsu::files::exchange
