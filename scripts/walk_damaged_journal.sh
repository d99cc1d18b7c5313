#!/usr/bin/env bash
# Walks a damaged layer journal in Tamsu on a real display: two sizes of
# one code, two segments typed with a formula, one value of the journal
# made unreadable behind the program's back, then Undo > Modify Formula.
# The box names the layer, the command and the line; the drawing stays on
# screen behind it and after it. Look at every screenshot.
#
#   bash scripts/walk_damaged_journal.sh [OUT]
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start
menu_file; at 67 248
size_window
for s in S M; do size_name "$s"; done
code_name Hip
size_value 0 0 90; size_value 0 1 95
size_close
para 3
menu_pattern; at 160 28; sleep 1
at 59 183; line 0,0
at 59 447
for v in Hip/2 0 0 10; do line "$v"; done
xd_key Escape
shot drawn
J=$(find "$PROTAMSU_DRIVE_C" -iname "Layer7.Mac" | head -1)

# The first "3," value of the journal becomes a word.
sed -i '0,/^3,/s/^3,\(.*\)$/3,abc/' "$J"
grep -n abc "$J" >&2
at 450 8; shot undo-menu
at 500 68; sleep 1.5
shot formula-box
xd_key Return; sleep 1
shot formula-after
