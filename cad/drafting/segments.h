// cad/drafting: the segment family "Sgm": pattern lines of straight segments
// in the CurrentObject, mostly continued from its end vertex E (the vertex
// insertion anchor, else the object's last element, when it is an outline
// vertex). The executor frame hands the family its verb.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

inline constexpr int16_t kMsgNoEndVertex = 48;     // the drawing holds no outline segment to go on from
inline constexpr int16_t kMsgNoInsertVertex = 40;  // Sgm_IsrPos on a pen-up or curve vertex

// The "Sgm" branch of RunGeoPatCommand: RunSegmentCommand with CommandVerb.
bool RunSegmentBranch(Program& p);

// Runs the segment verb (the part after "Sgm_") from the StepInputBuffer.
// True when the command took effect; false when it ended early or the verb
// needs an end vertex and the object has none (message 48, also in replay).
// Vertices added before an early end stay.
bool RunSegmentCommand(Program& p, std::string_view verb);

// The verbs that go on from the end vertex and have no start of their own.
bool SegmentNeedsEndVertex(std::string_view verb);

// The label text of an imported piece text without the caption/tip
// separator, which would cut the stored record short.
std::string StripWordSeparator(std::string_view label);

}  // namespace tamsu::drafting
