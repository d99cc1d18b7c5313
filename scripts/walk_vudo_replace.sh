#!/usr/bin/env bash
# What Vudo asks before a save replaces a file, on a real display (Xvfb,
# openbox, X events by xdotool), on the vest of vest_garment.py: Copy Pcs
# (the copies a piece has, then an empty list), Measure > Interval (empty
# fabric, then two corners of a laid piece clicked against the outline's
# order), and each chooser that writes a user's file over an existing one:
# SAVE AAMA of the marker and of the garment, HP-GL SAVE All and SAVE Pcs,
# the marker and piece lists' SAVE, the plot file and the picture file. No
# must leave the file and the names as they were, Yes replaces or takes the
# name. After each step a screenshot, the Redraw button and a second one:
# checks.txt says which pairs differ. Look at every screenshot.
#
#   PROTAMSU_XDISPLAY=../shared/tools/xdisplay.sh bash scripts/walk_vudo_replace.sh [SHOTS]
#
# Needs a build with the vudo and cd_image targets (VUDO names another vudo).
# Places inside windows are their controls' places as shown; a combo box's
# list opens with its first entry marked, so Down moves to the second.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-walk_replace_shots}
source "$ROOT/scripts/vudo_walk_lib.sh"
shot() { rest 0.8; xd_shot "$SHOTS/$1.png"; }
bytes() { [ -f "$1" ] && md5sum <"$1" | cut -c1-8 || echo none; }
# over NAME FILE OPEN: FILE holds the user's own bytes; OPEN (commands)
# opens the chooser; FILE typed, No, then again and Yes.
over() {
  local name=$1 file=$2; shift 2
  mkdir -p "$(dirname "$file")"; printf "the user's file\r\n" >"$file"
  local before; before=$(bytes "$file")
  eval "$*"; answer_dialog "$file"; shot "${name}_question"; sleep 0.8; xd_key alt+n; sleep 1
  check "$name over $(basename "$file"), No: $([ "$(bytes "$file")" = "$before" ] && echo kept || echo CHANGED), title: $(xdotool getwindowname "$MAIN")"
  step "${name}_no"
  eval "$*"; answer_dialog "$file"; sleep 0.8; xd_key alt+y; sleep 1
  check "$name over $(basename "$file"), Yes: $([ "$(bytes "$file")" = "$before" ] && echo "bytes as they were" || echo "replaced, $(wc -c <"$file") bytes")"
  step "${name}_yes"
}

install_and_open Vest vest_garment.py
close_tools; menu Layout 7; tool; at 68 106; sleep 6; close_tools
step start_lay

# 1. Copy Pcs: code 40, Pat Id 1 (the front, two a garment), Cpy No 1; the
# same again (the box of the copies it has); then the lists empty.
copy() {
  local cx=$OX cy=$OY
  at 75 85; sleep 0.3; xd_key Down Return; sleep 0.3; OX=$cx; OY=$cy
  at 75 135; sleep 0.3; xd_key Return; sleep 0.3; OX=$cx; OY=$cy
  at 75 235; sleep 0.3; xd_key Down Return; sleep 0.3; OX=$cx; OY=$cy
  at 75 260; sleep 1
}
menu Layout 4; tool; copy; step copy_one_of_two
tool; copy; shot copy_again_box; xd_key Return; sleep 0.5; step copy_again_after_box
close_tools; menu Layout 4; tool; at 75 260; sleep 1; shot copy_empty_box; xd_key Return; sleep 0.5; step copy_empty_after_box
close_tools

# 2. Interval: two clicks on empty fabric, then the back's right-hand
# corners from the top (against the outline's order): its side, 46 cm.
menu Layout 8; tool; at 75 210; main 400 300; sleep 0.4; main 600 300; sleep 1
shot interval_box; xd_key Return; sleep 0.5; step interval_empty_after_box
tool; at 75 210; sleep 0.6; main 114 129; sleep 0.6; main 114 218; sleep 1
step interval_two_corners
close_tools

# 3. The choosers over existing files.
over save_aama_marker "$M/Over.dxf" 'close_tools; menu File 5; origin "Marker File"; at 168 153'
over hpgl_save_all "$M/OverAll.plt" 'close_tools; menu File 5; origin "Marker File"; at 298 105; sleep 0.6; typed Lot7; typed Vest; sleep 0.5'
over hpgl_save_pcs "$M/OverPcs.plt" 'close_tools; menu File 5; origin "Marker File"; at 298 131'
over save_aama_garment "$C/ProTamsu/Garment/OverGar.dxf" 'close_tools; menu File 4; origin Garment; at 56 144'
over marker_list "$M/Over.Nam" 'close_tools; menu File 5; origin "Marker File"; at 56 93; sleep 1.5; origin "Marker Files"; at 199 12'
over piece_list "$M/Over.Pcs" 'close_tools; menu File 5; origin "Marker File"; at 56 119; sleep 1.5; origin "Marker Piece"; at 199 12'
D=$C/ProTamsu/DazEdev/Dora
close_tools; menu File 6; tool; at 58 83; answer_dialog "$D/First.Plt"
over plot_file "$D/Over.Plt" 'close_tools; menu File 6; tool; at 58 83'
close_tools; menu File 6; tool; at 58 83; sleep 1.2; shot plot_file_proposed; xd_key Escape; sleep 0.8
P=$C/ProTamsu/Graph; mkdir -p "$P"
close_tools; menu File 7; tool; at 442 57; answer_dialog "$P/First.bmp"
over picture_file "$P/Over.bmp" 'close_tools; menu File 7; tool; at 442 57'
close_tools; menu File 7; tool; shot picture_file_label
close_tools
