// cad/seams: what the symbol verbs share across their files (symbols.h
// describes the commands). Internal to the seam, notch and symbol executor.
#pragma once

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

// The verbs of the other files; true: the verb took effect.
bool PallLnDist(Program& p);
bool Hatch(Program& p);
bool Hole(Program& p);

}  // namespace tamsu::seams::symbols
