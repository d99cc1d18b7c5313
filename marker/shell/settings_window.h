// marker/shell: Vudo's settings window SetFrm ("Setup", form 11, panel code
// 1100 from the File menu's "Setup" and CmmdToolbar button 1) and its button
// window ButtonFrm ("Button Corresponding", form 2). SetFrm's four pages
// edit the marker's settings in memory at once: 0 the input devices and
// plotter set-ups, 1 drawing count, scale, paper, unit, angle, plot paper,
// fonts and language, 2 the piece, hatch, text, dimension and marker
// display options, 3 the folders. "LOAD", "SAVE" and "Delete" read, write
// and delete settings files; Setup.set changes only through "SAVE".
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::shell {

void RegisterSettingsWindows(Program& p);

// Places and shows SetFrm with its words, entry 0 of Peri chosen when none
// is; the window shown already comes to the front.
void OpenSettingsWindow(Program& p);

// Fills the page of SSTab's current tab unless it was the last filled
// (SettingsTab -1 always fills).
void FillSetupDialogTab(Program& p);
void FillPeripheralTab(Program& p);
void FillSpecificationTab(Program& p);
void FillPropertyTab(Program& p);
void FillPathTab(Program& p);

// The font of piece texts (0) or of the display (1), typed by its name into
// message 131; nothing while a choice is open, a cancelled one changes
// nothing.
void ChooseMarkerFont(Program& p, int16_t& which);

// The words of SetFrm and ButtonFrm in the language now chosen, on the page
// SetFrm shows, its lists chosen again from the settings (ReloadMarkerWords).
void ReloadSettingsWindowWords(Program& p);

}  // namespace marker::shell
