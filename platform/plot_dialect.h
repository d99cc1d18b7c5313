// platform/plot_dialect: the part of the plotter languages that Tamsu's and
// Vudo's plot stream writers have in common: the number forms, the drawing-
// unit to plotter-step transform, the relative steps with their carried
// fractions, the chords of an arc and the HP-GL moves. Each program keeps its
// own tables (which words a plotter type gets, headers, line types, pens) and
// its own state; these routines only compute and format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform::plot {

// Plain number: the shortest form of the single value, at most seven
// significant digits, no blanks (1234, -56, 43180.5, 0.5).
std::string PlainNumber(float v);
// Padded number: a blank or "-", the digits of the plain form of |v|, one
// trailing blank (" 12 ", "-7 ", " 0.5 ").
std::string PaddedNumber(float v);
// List number: as the padded number, but without the "0" before the point of
// a value between -1 and 1 (" 12 ", "-.5 ").
std::string ListNumber(float v);

// Appends `line` and CR LF.
void AppendLine(std::string& out, std::string_view line);

// Drawing units to plotter steps: X = Fix((x - OriginX) * ScaleX + OffsetX).
struct StepTransform {
  float ScaleX = 0, ScaleY = 0;    // steps per drawing unit
  float OriginX = 0, OriginY = 0;  // the drawing point that maps to the offsets
  float OffsetX = 0, OffsetY = 0;  // steps added to every coordinate
};
float StepX(const StepTransform& t, float x);
float StepY(const StepTransform& t, float y);

// The relative steps of a plotter that moves by differences. Prev is the
// last position written, measured from the page window's minimum corner;
// Carry the fractions of a step not written yet.
struct RelativeStepState {
  float PrevX = 0, PrevY = 0;
  float CarryX = 0, CarryY = 0;
};
// The whole steps from Prev to (px, py) (already taken from the page
// window's minimum corner), truncated toward zero; the fractions are carried
// and Prev moves to the point.
void RelativeSteps(RelativeStepState& s, float scaleX, float scaleY, float px, float py, float& stepX, float& stepY);

// The number of chords of an arc from a1 to a2 degrees with radius r at the
// given scales: chords of about the same length on paper whatever the
// radius (2 to 30 degrees each), at least one.
int32_t ArcChordCount(float r, float scaleX, float scaleY, float a1, float a2);
// The angle of chord end i (1..count) of that arc; the last is a2 itself.
inline float ArcChordAngle(float a1, float a2, int32_t count, int32_t i) {
  return i >= count ? a2 : a1 + static_cast<float>(i) * ((a2 - a1) / static_cast<float>(count));
}

// HP-GL: "PA" x "," y ";"; the three lines of a pen-up move to a point
// ("PU;", "PA...;", "PD;").
std::string HpglAbsolute(float x, float y);
void AppendHpglPenUpMove(std::string& out, float x, float y);

// The span of one side of the plotter paper: 0 to the size, or, for a
// negative size (a plotter whose origin is the paper's middle), half the
// size to minus half the size.
std::pair<float, float> PaperSpan(float size);

}  // namespace platform::plot
