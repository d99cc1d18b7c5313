#!/usr/bin/env python3
"""A plotter on the far end of a pseudo-terminal, for walking the senders:
prints the device of its near end, answers each "OE;" query with a line
and keeps what it receives in the file named by its one argument."""
import os, pty, select, sys, time

master, slave = pty.openpty()
print(os.ttyname(slave), flush=True)
received, answered = b"", 0
end = time.time() + float(os.environ.get("FAR_PLOTTER_SECONDS", "120"))
while time.time() < end:
    r, _, _ = select.select([master], [], [], 0.05)
    if not r:
        continue
    received += os.read(master, 4096)
    while (at := received.find(b"OE;", answered)) >= 0:
        os.write(master, b"0\r")
        answered = at + 3
    with open(sys.argv[1], "wb") as f:
        f.write(received)
