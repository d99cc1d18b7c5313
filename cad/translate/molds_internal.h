// cad/translate: what the mold verbs share inside this folder: the working
// record of one call of RunMoldCommand (molds.h), the walks over the molds
// of the CurrentLayer's point list and the mold-making routines.
//
// A mold is a chain of ElemMoldVertex elements (type 26) in the point list:
// a first vertex whose rounded value is divisible by 10, then the following
// vertices whose value is not. A mold text (type 27) is a mold of one
// element. Every walk stays inside the CurrentLayer's point list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/program.h"

namespace tamsu::translate {

// What a verb ended in.
enum class MoldExit : uint8_t { Done, Refused };

// One entry of a strip being put together: the number flag (the source
// vertex's number, 0 for an unnumbered one) and the code flag (the mold
// vertex gets code flag + 1).
struct StripPoint {
  float x = 0, y = 0;
  int16_t number = 0, code = 0;
};
using Strip = std::vector<StripPoint>;

// The working record of one call. It notes where the layer stood, so that
// a refused command takes back every element it added and leaves store,
// counters and journal as they were.
struct MoldRun {
  explicit MoldRun(Program& p);
  Program& p;
  bool replaying;          // ReplayState[1] at the call
  int16_t numberingLayer;  // the numbering switch at the call
  int16_t replayNumbering;
  int16_t layer;           // the CurrentLayer
  int16_t pointCounter;    // its LayerPointCounter at the call
  float textCount;         // TextStoreCount at the call
  int16_t lastPoint;       // its last point at the call
  std::vector<int16_t> added;  // the mold elements this call added, in order
  int32_t numberedTotal = 0;   // "AllSymBringMold": numbered vertices the symbols gave
};

// ---- Numbering and adding ---------------------------------------------------------

// Numbering as at the call (on) or suspended (off).
void Numbering(MoldRun& m, bool on);
// AddPoint in the colour of construction geometry; the element is noted
// for the refusal. 0 when the store refused it (message 16 shown).
int16_t AddMoldElement(MoldRun& m, int16_t type, float x, float y, float value, int16_t draw);
// Takes back every element of m.added and the counters (the refusal exit).
void TakeBack(MoldRun& m);
// Writes one parameter record to the layer journal while it records.
void WriteMoldRecord(MoldRun& m, const std::string& line);

// ---- Walks ------------------------------------------------------------------------

int16_t VertexCode(const Program& p, int16_t e);  // rounded value mod 10
bool InLayer(const Program& p, int16_t e);          // e is a point of the CurrentLayer
bool IsMoldVertex(const Program& p, int16_t e);
// A following vertex: type 26 with a code not divisible by 10.
bool IsFollowing(const Program& p, int16_t e);
// The first vertex of the mold that holds e (e itself for a text).
int16_t MoldFirst(const Program& p, int16_t e);
// The last vertex of the mold that starts at first (first for a text).
int16_t MoldLast(const Program& p, int16_t first);
// The numbered vertex at or before e on its mold, or the mold's first vertex.
int16_t NumberedAtOrBefore(const Program& p, int16_t e);
// The vertex count of the mold first..last.
int MoldCount(const Program& p, int16_t first, int16_t last);

// ---- The mold-making routines ---------------------------------------------------

// Asks message 75 before a mold (strip non-empty) or a mold text (text
// non-empty) is made twice. False: the user declined, the command refuses.
bool CheckMoldDuplicate(MoldRun& m, const Strip& strip, const std::string& text);
// Adds the strip as one mold (nothing for fewer than 2 points); false when
// the command is to be refused (No to message 75, the store full).
bool AddMoldFromStrip(MoldRun& m, const Strip& strip);
// Moves the ends of the strip by the values of steps 3 and 4 ("-" clips to
// the seam line). False: a "-" end without two crossings.
bool AdjustMoldEnds(MoldRun& m, Strip& strip);
// Records -36 or -37, then -38; redraws the piece and the molds.
void JournalMoldParameters(MoldRun& m);
// MoldWidth after the 0.0001 rule (the setting itself takes it).
float UsedMoldWidth(Program& p);

// The verbs, by file. Each returns its exit.
MoldExit MoldWidVerb(MoldRun& m);
MoldExit BringMoldVerb(MoldRun& m);
MoldExit AllNotchBringMoldVerb(MoldRun& m);
MoldExit NotchBringMoldVerb(MoldRun& m);
MoldExit AllSymBringMoldVerb(MoldRun& m);
MoldExit SymBringMoldVerb(MoldRun& m);
MoldExit ContextBringMoldVerb(MoldRun& m);
MoldExit TextBringMoldVerb(MoldRun& m);
MoldExit Mold2PtsVerb(MoldRun& m);
MoldExit KeepInnerPartVerb(MoldRun& m);
MoldExit MoldPolygonVerb(MoldRun& m);
MoldExit MoldFrameDisVerb(MoldRun& m);
MoldExit MoldFrameVerb(MoldRun& m);
MoldExit MoldRadiusVerb(MoldRun& m);
MoldExit BendVerb(MoldRun& m);
MoldExit MergeMoldVerb(MoldRun& m);
MoldExit DivMoldVerb(MoldRun& m);
MoldExit SignMoldVerb(MoldRun& m);
MoldExit SelectMoldVerb(MoldRun& m);
MoldExit FrmSelMoldVerb(MoldRun& m);
MoldExit TransformMoldVerb(MoldRun& m);  // "MoveMold", "CopyMold", "MirrorMold", "RotateMold", "Rel2ptsMold"
MoldExit DelSelMoldVerb(MoldRun& m);
MoldExit DelAllMoldVerb(MoldRun& m);

}  // namespace tamsu::translate
