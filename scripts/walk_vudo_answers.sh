#!/usr/bin/env bash
# What Vudo's windows show and answer, on a real display (Xvfb, openbox, X
# events by xdotool), on the skirt of skirt_garment.py: the range group's
# picks of the Group and Auto Marker panels and End Range; Copy Pcs with
# the copies a piece has; Interval clicked on empty fabric; Dora Mold with
# nothing to plot and the plotter window after its box; then in Chinese the
# Printer window, the information window, Edit Screen's pens, Setup's
# peripherals and the context panel. After each step a screenshot, the
# Redraw button and a second one: checks.txt says which pairs differ.
# Look at every screenshot.
#
#   PROTAMSU_XDISPLAY=../shared/tools/xdisplay.sh bash scripts/walk_vudo_answers.sh [SHOTS]
#
# Needs a build with the vudo and cd_image targets.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-walk_answers_shots}
source "$ROOT/scripts/vudo_walk_lib.sh"

# Installed from the CD folder, then the skirt.
install_and_open Skirt skirt_garment.py
step garment_in_stock


# Auto Marker's buttons: frame f (Rotation, Normal, Group), column c, row r.
auto() { close_tools; menu Layout 7; origin "Auto"; AX=$OX; AY=$OY; }
rule() { OX=$AX; OY=$AY; at $((51 + 172 * $1 + 82 * $2)) $((30 + 24 * $3)); sleep 0.5; }
lay() { OX=$AX; OY=$AY; at "$1" 106; sleep "${2:-6}"; }

# 1. Laid by Start Lay; a range group picked on the Group panel, then End
# Range; the same on the Auto Marker panel.
auto; lay 68; step start_lay
close_tools; menu Layout 6; tool; GX=$OX; GY=$OY
OX=$GX; OY=$GY; at 75 35; main 60 170; sleep 0.5; step group_first_pick
main 60 280; sleep 0.5; step group_second_pick
OX=$GX; OY=$GY; at 75 60; sleep 0.5; step group_end_range
auto; rule 2 0 0; main 200 170; sleep 0.5; main 200 280; sleep 0.5; step auto_range_picked
auto; rule 2 1 0; step auto_end_range
close_tools

# 2. Copy Pcs: the first code, Pat Id 1, Cpy No 1 (the piece's own count,
# then once more), each time the box it shows.
copy_once() {
  menu Layout 4; tool; CX=$OX; CY=$OY
  at 75 85; xd_key Down Return; sleep 0.3
  OX=$CX; OY=$CY; at 75 135; xd_key Down Return; sleep 0.3
  OX=$CX; OY=$CY; at 75 235; xd_key Down Down Return; sleep 0.3
  OX=$CX; OY=$CY; at 75 260; sleep 1
}
copy_once; rest; xd_shot "$SHOTS/copy_first.png"; xd_key Return; sleep 0.5; step copy_first_after
copy_once; rest; xd_shot "$SHOTS/copy_again_box.png"; xd_key Return; sleep 0.5; step copy_again_after
close_tools

# 3. Interval: two clicks on empty fabric, far right of the lay.
menu Layout 8; tool; at 75 210; main 1300 500; sleep 0.4; main 1500 500; sleep 1
rest; xd_shot "$SHOTS/interval_box.png"; xd_key Return; sleep 0.5; step interval_after
close_tools

# 4. Dora Mold with no mold line: its box, then the plotter window.
plot() { menu File 6; tool; PX=$OX; PY=$OY; }
plot; OX=$PX; OY=$PY; at 59 131; sleep 1.5
rest; xd_shot "$SHOTS/dora_mold_box.png"; xd_key Return; sleep 0.8; step dora_mold_after
xd_windows | grep -E '"(Plotter|Vudo)' | sed 's/^ */window /' >>"$SHOTS/checks.txt"
close_tools

# 5. In Chinese: the windows whose words were English.
setup() { menu File 2; tool; }
setup; at 196 21; sleep 0.8; at 267 145; sleep 1.5; close_tools
setup; step chinese_setup_peripherals
at 120 100; sleep 0.6; rest; xd_shot "$SHOTS/chinese_setup_device_list.png"; xd_key Escape
close_tools
menu File 7; step chinese_printer_window
close_tools
menu File 3; step chinese_edit_screen
close_tools
menu Layout 2; step chinese_context_panel
close_tools
main 463 59; sleep 1; step chinese_information_window
close_tools
setup; at 196 21; sleep 0.8; at 267 145; sleep 1.5; step english_again
close_tools
