// cad/seams: what the symbol verbs share across their files (symbols.h
// describes the commands). Internal to the seam, notch and symbol executor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/vb_text_file.h"

namespace tamsu {
struct Program;
}

namespace tamsu::seams::symbols {

inline constexpr int16_t kFirstJournaledLayer = 7;
inline constexpr int16_t kSelectedColour = 5;

bool Journaled(const Program& p);
bool Replaying(const Program& p);
// The typed value and the point of step k (1-based).
float& StepValue(Program& p, int k);
float StepX(const Program& p, int k);
float StepY(const Program& p, int k);

// Lines appended to the layer journal; a write fault shows message 1000.
void AppendLines(Program& p, const std::vector<std::string>& lines);
void AppendLine(Program& p, const std::string& line);

// The current piece erased before a change and drawn as the selected piece after it.
void ErasePiece(Program& p);
void ShowPiece(Program& p);

// The parameter records of one command, written only once it took effect,
// so that a refused command leaves the journal as it was.
struct Records {
  std::vector<std::string> lines;
  template <class... F>
  void Add(const Program& p, const F&... fields) {
    if (Journaled(p)) lines.push_back(vb::WriteRecord(fields...));
  }
};

// The user's loop elimination level kept while a symbol's parallel lines
// are built with level 3, and given back on every way out.
class BuildLevel {
 public:
  explicit BuildLevel(Program& p);
  ~BuildLevel();
  BuildLevel(const BuildLevel&) = delete;
  BuildLevel& operator=(const BuildLevel&) = delete;

 private:
  Program& p_;
  int16_t kept_;
};

// What the piece holds before a command adds its marks, so that a command
// that fails halfway takes back what it added, with the vertex counters.
class SymbolMark {
 public:
  explicit SymbolMark(Program& p);
  void TakeBack();

 private:
  Program& p_;
  int16_t piece_;
  int16_t end_ = 0;
  std::array<int16_t, 4> counters_{};
};

// The parallel line's stretch between the control points of steps 1 and 2
// at the step-3 distance, and the stretch of the closed parallel line at d
// between the feet of the points of steps 1 and 2, into the AuxPointBuffer;
// the level they were built with goes into r. False: no line.
// BuildParallelRun gives the two list entries in the order it ran them.
bool BuildParallelRun(Program& p, Records& r, int16_t* first = nullptr, int16_t* second = nullptr);
bool ParallelStretchBetweenPicks(Program& p, Records& r, float d);

// The verbs of the other files; true: the verb took effect.
bool PallLnDist(Program& p);
bool Hatch(Program& p);
bool Hole(Program& p);
bool Shrink(Program& p);
bool Elastic(Program& p);
bool ParallelCling(Program& p);
bool Connect(Program& p);
bool Extract(Program& p);
bool CornerArrow(Program& p);
bool DoubleLine(Program& p);
bool PressLining(Program& p);
bool HatchedBox(Program& p);
bool MoveSymbol(Program& p);
bool CopySymbol(Program& p);
bool DelOneSymbol(Program& p);
bool AlongDivSymbol(Program& p);
bool MirrorPartPcs(Program& p);
bool ChnPat(Program& p);
bool ChnPcs(Program& p);
bool ChnText(Program& p);
bool ChnNotch(Program& p);
bool ChnMold(Program& p);
bool TextAlongLn(Program& p);
bool ModifySymbol(Program& p);
bool InsertSymbol(Program& p);
bool AlterVtxSymbol(Program& p);
bool DelPtSymbol(Program& p);
// The vertices of the symbol picked at step 1, its first (pen 0) vertex
// first; empty when the pick is no symbol vertex of the current piece.
std::vector<int16_t> PickedSymbol(const Program& p);
// Deletes the symbol of the vertex picked at step 1; false when none.
bool DeletePickedSymbol(Program& p);

}  // namespace tamsu::seams::symbols
