// senders/drovix: Drovix's window DrovixFrm, "Plotter", for a Drovix started
// without files. "Plot File Name" asks the open dialog again and again for
// the batch, one file each time, until it is cancelled (a new choice forgets
// the old list; files past the 512th are not kept), and lists them as
// "n:path"; "Plotting" sends the list (with an empty list it ends the
// program), showing the file being plotted, and then names in one box the
// files that were not sent; "End Plot" ends the program, in the middle of a
// batch once the batch has stopped at its next wait, freed the plotter it
// holds and named the files it did not send. The window has no
// close box: those two buttons are the ways out.
#pragma once

#include <string>
#include <string_view>

#include "senders/drovix/drovix.h"

namespace platform::ui {
struct Ui;
struct Dialogs;
}  // namespace platform::ui

namespace drovix {

inline constexpr std::string_view kDrovixWindow = "DrovixFrm";
inline constexpr std::string_view kPlotFolder = "C:\\ProTamsu\\DazEdev\\Dora\\";

// What the window works on while the program runs.
struct DrovixProgram {
  platform::ui::Ui& ui;
  platform::ui::Dialogs& dialogs;
  Batch& batch;
  std::string SendPath;  // the file chosen last; the next dialog starts there
};

// Registers DrovixFrm; Batch's events are then the window's (the file being
// plotted shown, pending window events run).
void RegisterDrovixWindow(DrovixProgram& d);
// The Events of a Batch the window shows.
void DrovixWindowEvents();

// The body of the three programs: with files named on the command line they
// are sent at once (RunDrovix); without, the window. Returns the exit code.
int DrovixMain(Build build, int argc, char** argv);

}  // namespace drovix
