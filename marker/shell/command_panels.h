// marker/shell: the command panels docked beside the fabric view: the
// context panel ContextFrm (2100), the lattice panel LatticeFrm (2300), the
// copy panel CpyPcsFrm (2400), the partition panel PartFrm (2500), the
// group panel GroupFrm (2600) and the measure panel MeasureFrm (2800); the
// fabric panel FabricFrm (2000) uses the same start of its commands.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace marker {
struct Program;
}

namespace marker::shell {

// A command a panel starts: its keyword, the command words' (group, item)
// of its prompts (an item below 0 has none), its steps' input kinds and
// check rules, the step it repeats from (0 none), the entry code of step
// 1 and whether typed numbers are plain factors rather than lengths. A command of no steps runs at once.
struct PanelCommand {
  const char* keyword;
  int16_t group, item;
  int16_t stepCount;
  std::array<int16_t, 4> kinds{};
  std::array<const char*, 4> checks{};
  int16_t repeat = 0;
  int16_t code = 0;
  bool plainNumbers = false;  // typed numbers stay decimal ("NoDcAv")
};

inline constexpr int16_t kNoWords = -1;
inline constexpr int16_t kMoveGroupCode = 7, kSlideGroupCode = 8;

// Cancels the running command and starts `c`: the step table filled, the
// prompts asked for, step 1 current; the panel stays docked for the next
// command. One of no steps is executed at once and its status message
// stays.
void StartPanelCommand(Program& p, const PanelCommand& c);

void RegisterCommandPanels(Program& p);

// The context panel shows the label layout: "Dep. Pcs" offered only while
// the pieces carry dependent data (else its bit is cleared), "Dsp Grain"
// and "Normal"/"Dep. Pcs" as LabelLayoutMode says. Its boxes' clicks stay
// quiet meanwhile.
void SyncContextOptions(Program& p);

// The measure panel's DspMeasure shows `value`, and the message row
// `value` followed by `unit`, so that it stays in sight when the panel
// closes after the command; the context panel's LabLen the marker label,
// nothing while that panel is closed.
void ShowMeasureResult(Program& p, float value, std::string_view unit = {});
void ShowMarkerLabel(Program& p);

}  // namespace marker::shell
