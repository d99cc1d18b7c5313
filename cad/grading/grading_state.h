// cad/grading: the state of grading. The size table holds single-precision
// grade values by rule code (1..CodeCount, at most 15,000) and size
// (1..SizeCount, at most 225). The size window edits it, the grade rules
// read it, the journal replay grades with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamsu::grading {

inline constexpr int16_t kMaxSizes = 225;
inline constexpr int16_t kMaxCodes = 15000;

struct SizeTable {
  int16_t SizeCount = 0;        // sizes in use
  int16_t CodeCount = 0;        // rule codes in use
  int16_t SizeExtrapolate = 0;  // "AddVal" of SizeFrm: copying into a neighbour size extrapolates
  std::vector<float> values;    // (code - 1) * kMaxSizes + (size - 1), grown on demand
  std::vector<std::string> CodeNames;  // name of code c at [c - 1]; the evaluator takes the first exact match

  // The value of code c at size s; c in 1..kMaxCodes, s in 1..kMaxSizes.
  float& Value(int16_t c, int16_t s) {
    const size_t i = static_cast<size_t>(c - 1) * kMaxSizes + static_cast<size_t>(s - 1);
    if (values.size() <= i) values.resize(static_cast<size_t>(c) * kMaxSizes, 0.0f);
    return values[i];
  }
};

struct GradingState {
  int16_t CurrentSize = 0;   // the size whose geometry the store holds; 0 none
  int16_t BaseSize = 0;      // the base size of the size table
  int16_t CompareSize = 0;   // the size shown against the base size
  int16_t GradeViewSize = 0;  // the size drawn alone in the grade views; 0 none
  std::string SizeFilePath;  // the size file the next read or write uses
  std::vector<std::string> SizeNames;  // the name of size s at [s - 1]

  // Options of the grade and size windows, kept in CadPara.Stp.
  int16_t PlusGD = 0;             // "Plus": the sizes above the base size
  int16_t MinusGD = 0;            // "Minus": the sizes below it
  int16_t ViewProcessMode = 0;    // "View Process"
  int16_t GridColourScheme = 0;   // the size tables' "BackColor" switch
};

}  // namespace tamsu::grading
