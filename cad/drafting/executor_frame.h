// cad/drafting: the executor frame every drafting family shares.
//
// RunGeoPatCommand is the executor of the families "Geo" and "Pat" and of
// the prefix "Pol"; RegisterExecutors hands it to the command engine. It
// chooses the family branch by CommandPrefix, in a fixed order; each family
// registers its branch with RegisterFamilyBranch (a family that has none
// registered is refused like an unknown one). A branch chooses its verb from
// a table of VerbRows with RunVerb: the verb computes the final element's
// values into a FinalElement and returns false when the construction has no
// solution; the branch then makes the final element while it is pending.
// The frame sets CommandDone only when the branch took effect, so a refused
// or failed command is never journaled; a command whose parameter record
// the journal refused leaves the journal at its length before the command.
//
// Parameter records: a verb that decides a side or rounds a value keeps it
// in MacroParameters and journals it with KeepMacroParameters (live only, on
// a journaled layer); in a replay it reads the slots the replay filled.
//
// Palette buttons: one PaletteButton row per button; RunPaletteButton runs
// the button's handler (stepped, step-less, or step-less with a question).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "cad/command/command_state.h"
#include "cad/drafting/drafting_state.h"
#include "cad/words/form_words.h"

namespace platform::ui {
struct Control;
}

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

// ---- The executor -------------------------------------------------------------

void RunGeoPatCommand(Program& p);
// Registers RunGeoPatCommand with the command engine and the branches of
// the families built here.
void RegisterExecutors(Program& p);
void RegisterFamilyBranch(Program& p, GeoPatFamily family, FamilyBranch branch);

// Refuses the current command as one this program does not know: a message,
// and nothing is journaled.
void RefuseUnknownCommand(Program& p);

// ---- Verbs ----------------------------------------------------------------------

// The values of the element a family makes at its end: a point's or
// vertex's position and value, a line's (a, b, c), a circle's or arc's
// centre and radius and an arc's angles. A verb that made all its elements
// itself, or deletes, clears pending.
struct FinalElement {
  bool pending = true;
  float x = 0, y = 0, value = 0;
  float start = 0, end = 0;
};

using VerbRun = bool (*)(Program& p, FinalElement& f);  // false: no solution
struct VerbRow {
  std::string_view verb;
  VerbRun run;
};

// Runs the row whose verb is CommandVerb; false when the verb found no
// solution or is not in the rows (then refused with RefuseUnknownCommand).
bool RunVerb(Program& p, std::span<const VerbRow> rows, FinalElement& f);

// ---- Step inputs ------------------------------------------------------------------

struct Point2 {
  float x = 0, y = 0;
};
// Step n (1..12) of the StepInputBuffer.
Point2 StepPoint(const Program& p, int n);          // StepX, StepY
Point2 StepRecordedPoint(const Program& p, int n);  // the position the journal recorded
float StepValue(const Program& p, int n);
int16_t StepElement(const Program& p, int n);        // the picked (or first snapped) element
int16_t StepSecondElement(const Program& p, int n);  // the second element of an intersection snap

// The second flag of ReplayState: the command is re-issued from a journal.
bool Replaying(const Program& p);

// ---- Parameter records -------------------------------------------------------------

// Live: puts values into MacroParameters(1..n) and journals the record
// `code` with them while the command is journaled. Replaying: nothing (the
// replay filled the slots). A write fault shows message 1000 and gives
// false: the verb then changes nothing and returns false, and the frame cuts
// the journal back to its length before the command (a command journaled
// without its record would build other geometry in a replay).
[[nodiscard]] bool KeepMacroParameters(Program& p, int16_t code, std::initializer_list<int16_t> values);
// Appends one parameter record ("-13,1,-1,0") while the command is journaled
// and not replayed; false after a write fault, as KeepMacroParameters.
[[nodiscard]] bool WriteParameterRecord(Program& p, int16_t code, std::span<const int16_t> values);

// ---- Making elements ----------------------------------------------------------------

// True when every value is a finite number: nothing else may reach the store.
bool AllFinite(std::initializer_list<float> values);
// AddPoint with the draw flag 1; 0 when refused (a value not finite, the
// store or the layer's numbering full).
int16_t MakePoint(Program& p, int16_t type, float x, float y, float value);
// AddObjectVertex; 0 when refused likewise.
int16_t MakeVertex(Program& p, int16_t type, float x, float y, float value, int16_t draw);
// Erases and deletes the point-list element picked at step 1.
void DeletePickedPoint(Program& p);

// ---- Palette buttons ------------------------------------------------------------------

struct PaletteStep {
  int16_t kind = 0;  // 0 ends the list
  std::string_view pickMode = {}, check = {};
  int16_t op = 0;
};

enum class ButtonForm : uint8_t {
  Stepped,    // the steps below, then StartCommand
  Stepless,   // executed at once
  ScratchAll  // executed at once after the question, the help of helpCode while Hp is open
};

// The loader of a palette's words (cad/words/form_words.h).
using FormWordLoader = void (*)(Program& p, int16_t group, int16_t item);

struct PaletteButton {
  std::string_view control;  // the control's name
  std::string_view caption;  // captioned buttons; empty for a picture button
  std::string_view command;
  std::array<PaletteStep, command::kMaxSteps> steps{};
  int16_t repeat = 0;
  FormWordLoader words = words::LoadGeometryFormWords;
  int16_t group = 0, item = 0;  // arguments of the word loader
  ButtonForm form = ButtonForm::Stepped;
  int16_t question = 0;  // ScratchAll: the Yes/No message
  int16_t helpCode = 0;  // ScratchAll: the menu code whose help Hp shows
  int16_t preselect = 0;  // the PreselectKind the command asks for (4 a text); 0 none
};

// Number of steps of a row (its leading steps of non-zero kind).
int16_t StepCountOf(const PaletteButton& b);
// The button's handler; `picture` is the picture of a picture button, put
// into the help window's icon.
void RunPaletteButton(Program& p, const PaletteButton& b, std::string_view picture = {});
// The row of `control` among rows; nullptr when none.
const PaletteButton* FindButton(std::span<const PaletteButton> rows, std::string_view control);

// Makes `c` a picture button: it shows Picture\Btn<its name>.png (drawn from
// data/pictures/palette_buttons.txt) and no caption; the palette's words give
// its tip. Buttons of one name show one picture on every palette.
void MakePictureButton(platform::ui::Control& c);

}  // namespace tamsu::drafting
