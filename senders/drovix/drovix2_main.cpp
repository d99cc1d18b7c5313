// drovix2: sends the plot files of its command line, one after the other, to
// the plotter of the hand-over file (see drovix.h for its pacing).
#include "senders/drovix/drovix.h"

int main(int argc, char** argv) { return drovix::RunDrovix(drovix::Build::Drovix2, argc, argv); }
