#!/usr/bin/env bash
# Walks the size window's AddVal, unit and ".8=1 in" boxes and the code-name
# picker handing a word to the waiting piece-text table, on a real display:
# Tamsu on its own drive, the drawing-information view of the status bar,
# File > Size, AddVal ticked, cm to inch, ".8=1 in" ticked, a code "Hip"
# added and typed, Garment > Context > Piece Texts, its "take a text"
# picture, the keyboard toolbar's code names and a click on "Hip".
# Screenshots go to the folder given (default /tmp).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-/tmp}
mkdir -p "$OUT"
source /work/shared/tools/xdisplay.sh
export PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d)
mkdir -p "$PROTAMSU_DRIVE_C/ProTamsu"
"$ROOT/build/cad/app/tamsu_lay_data" "$ROOT/build/data" >/dev/null
export PROTAMSU_PROGRAMS="$ROOT/build/senders/tolvane"
xd_start
xd_run "$ROOT/build/cad/app/tamsu"
xd_wait_window Tamsu >/dev/null
sleep 2
xd_shot "$OUT/size_0_started.png"
xd_click 575 141           # MessToolbar: the drawing-information view
sleep 0.5
xd_click 79 67             # File
sleep 1
xd_shot "$OUT/size_1_file_menu.png"
xd_click 105 132           # Size
sleep 1.5
xd_shot "$OUT/size_2_window.png"
xd_click 544 210           # AddVal: CpyCode, AddSize and ColumnData show it
sleep 1
xd_shot "$OUT/size_3_addval.png"
xd_click 819 238           # cm to inch: the status bar shows "in"
sleep 1
xd_shot "$OUT/size_4_inches.png"
xd_click 715 228           # .8=1 in: the status bar shows "in(1= 0.8)"
sleep 1
xd_shot "$OUT/size_5_eighths.png"
xd_click 819 313           # AddSize: a code, its name typed where the focus is
sleep 1
xdotool mousemove 500 330
sleep 0.3
xd_type 'Hip'
xd_key Return
sleep 1
xd_shot "$OUT/size_6_code.png"
xd_click 307 67            # Garment
sleep 1
xd_click 327 326           # Context
sleep 1.5
xd_click 119 702           # Piece Texts
sleep 1.5
xd_click 229 127           # the table's "take a text" picture
sleep 0.5
wid=$(xdotool search --onlyvisible --name "Piece Texts" | head -1)
xdotool windowmove "$wid" 1000 600   # off the keyboard toolbar it covers
sleep 1
xd_click 633 165           # the keyboard toolbar's code names
sleep 1.5
xd_shot "$OUT/size_7_picker.png"
xd_click 205 208           # "Hip": to the table, the command line stays empty
sleep 1
xd_shot "$OUT/size_8_picked.png"
xd_windows
xd_stop
