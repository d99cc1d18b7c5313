#!/usr/bin/env python3
"""A tablet on a pseudo-terminal, for walks that need one on a COM port.

    python3 scripts/pty_tablet.py NAME_FILE RECORDS [RECORDS ...]

Writes the terminal's name into NAME_FILE (give it to the program as
PROTAMSU_COM<n>), then sends the first RECORDS when the program opens the
line, the second at the next opening, and so on; the last stand for every
opening after. Backslash escapes such as \\r\\n are read as such; an empty
RECORDS sends nothing, a tablet left untouched. Runs until it is ended.

The program takes the line out of canonical mode when it sets the port up
and empties its input just after, so the records go out a moment after the
mode changes. Once the program closes the line, canonical mode is put back,
so the next opening shows again. Each event is told on standard output.
"""
import os
import select
import sys
import termios
import time


def canonical(fd):
    return bool(termios.tcgetattr(fd)[3] & termios.ICANON)


def set_canonical(fd):
    attrs = termios.tcgetattr(fd)
    attrs[3] |= termios.ICANON
    termios.tcsetattr(fd, termios.TCSANOW, attrs)


def slave_closed(fd):
    poller = select.poll()
    poller.register(fd, select.POLLHUP)
    return any(ev & select.POLLHUP for _, ev in poller.poll(0))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    name_file = sys.argv[1]
    sets = [a.encode("latin-1").decode("unicode_escape").encode("latin-1") for a in sys.argv[2:]]
    master, slave = os.openpty()
    set_canonical(master)
    name = os.ttyname(slave)
    os.close(slave)  # the program's opening is the only one
    with open(name_file, "w") as f:
        f.write(name + "\n")
    print("tablet: on " + name, flush=True)
    opening = 0
    while True:
        records = sets[min(opening, len(sets) - 1)]
        opening += 1
        while canonical(master):
            time.sleep(0.002)
        time.sleep(0.1)
        os.write(master, records)
        print("tablet: the line was set up; sent " + repr(records), flush=True)
        while not slave_closed(master):
            time.sleep(0.01)
        # What the program has not read goes with the line.
        termios.tcflush(master, termios.TCIOFLUSH)
        set_canonical(master)
        print("tablet: the line was closed", flush=True)


if __name__ == "__main__":
    main()
