// cad/digitizer: the state of the digitizer input: the lists a digitized
// piece is collected into, from which its block of the journal is rewritten.
#pragma once

#include <cstdint>
#include <vector>

namespace tamsu::digitizer {

// What a digitized-piece block of the journal is rewritten from.
struct DigiBlockLists {
  struct GradePoint { float x, y; int16_t label; };
  struct TempPoint { float x, y; int16_t flag; };  // flag: the list's third flag array
  struct OutlinePoint { float x, y; int16_t kind, rule1, rule2; };
  std::vector<GradePoint> grade;      // DigiGradePointList
  std::vector<TempPoint> temp;        // TempPointList entries 1..count
  std::vector<OutlinePoint> outline;  // DigiOutlineList
};

struct DigitizerState {
  int16_t SeeAllDigitizedPieces = 0;  // "See All Pdg"
  int16_t DigitizedPieceObject = 0;   // the piece the digitize workspace works on
};

}  // namespace tamsu::digitizer
