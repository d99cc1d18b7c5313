// drovix2: sends the plot files of its command line, or chosen in its window,
// one after the other, to the plotter of the hand-over file (see drovix.h
// for its pacing).
#include "senders/drovix/app/drovix_window.h"

int main(int argc, char** argv) { return drovix::DrovixMain(drovix::Build::Drovix2, argc, argv); }
