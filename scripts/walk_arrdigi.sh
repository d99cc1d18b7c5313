#!/usr/bin/env bash
# Walks the ArrDigi window on a real display: Tamsu on its own drive, the
# digitizing palette opened from the Digitize menu, help mode on, a click
# on the first slot. Screenshots go to the folder given (default /tmp).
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
xd_shot "$OUT/arrdigi_0_started.png"
xd_click 247 67            # Digitize
sleep 1
xd_shot "$OUT/arrdigi_1_menu.png"
xd_click 281 108           # Begin Copy: the digitizing palette and ArrDigi
sleep 1.5
xd_shot "$OUT/arrdigi_2_palette.png"
xd_windows
xd_click 903 91            # the help button: help mode
sleep 1
xd_click 505 831           # slot 1 in help mode: its help, no slot marked
sleep 1.5
xd_shot "$OUT/arrdigi_3_slot_help.png"
xd_stop
