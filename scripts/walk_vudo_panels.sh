#!/usr/bin/env bash
# Vudo's panels on a real display (Xvfb, openbox, X events by xdotool), on
# the skirt of skirt_garment.py (none of the tests' shirts): installed from
# the CD folder, the skirt in two sizes; every Set Layout panel opened from
# its menu item; every Auto Marker rule set, each followed by a lay (Start
# Lay, Optimal, Continue); the Plot window's batch windows (Batch Dora,
# Batch into NC) and the NC window; Edit Screen's Piece Stock Top; the unit
# changed to inches and back, the language to Chinese and back. After each
# step a screenshot, then the Redraw button (parameter bar, button 20) and
# a second one: checks.txt says which pairs differ and by how many pixels.
# After each lay the marker is saved, opened again and saved under a
# second name: checks.txt says whether the two files are the same bytes.
# Look at every screenshot.
#
#   PROTAMSU_XDISPLAY=../shared/tools/xdisplay.sh bash scripts/walk_vudo_panels.sh [SHOTS]
#
# Needs a build with the vudo and cd_image targets. Windows are found by
# their titles; places inside them are their controls' design positions.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-walk_panels_shots}
source "$ROOT/scripts/vudo_walk_lib.sh"

# Installed from the CD folder, then the skirt.
install_and_open Skirt skirt_garment.py
step garment_in_stock

[ "${WALK_UNTIL:-}" = start ] && exit 0

# 1. Every Set Layout panel from its menu item.
i=0
for panel in fabric_bed pcs_context lattice_match copy_piece overlap_partition group auto_marker measure; do
  i=$((i + 1)); menu Layout "$i"; step "panel_$panel"
done
close_tools

# 2. Each Auto Marker rule, then a lay; each lay saved, opened and saved again.
# Auto Marker's buttons: frame f (Rotation, Normal, Group), column c, row r.
auto() { close_tools; menu Layout 7; origin "Auto"; AX=$OX; AY=$OY; }
rule() { OX=$AX; OY=$AY; at $((51 + 172 * $1 + 82 * $2)) $((30 + 24 * $3)); sleep 0.5; }
lay() { OX=$AX; OY=$AY; at "$1" 106; sleep "${2:-6}"; }
relay() { menu File 8; xd_key Return; sleep 1; }
# A rule's answers typed one by one, then Escape ends its repeat.
answers() { local a; for a in "$@"; do typed "$a"; done; main 555 112; xd_key Escape; sleep 0.4; }
auto; lay 68; step start_lay; round_trip StartLay
for r in "rot_fix 0 1 1 N 1 90" "revers_180 0 0 0 N 2" "revers_fix 0 1 0 Y 1" "rotation 0 0 1 N 3 45" \
         "large_only 1 0 0 2" "no_laying 1 1 0 3" "rearrange 1 0 1 3 1"; do
  set -- $r; name=$1; shift 4
  relay; auto; rule $(echo "$r" | cut -d' ' -f2-4); answers "$@"
  step "rule_$name"
  lay 68; step "lay_after_$name"; round_trip "Lay_$name"
done
# The rules released.
auto; rule 0 0 2; rule 1 1 1; step rules_released
# A range group: a laid piece picked, End Range, released.
auto; rule 2 0 0; main 60 170; sleep 0.5; main 60 280; sleep 0.5; step range_picked
auto; rule 2 1 0; step end_range
auto; rule 2 0 1; step range_released
# Optimal for 2 s, its pass question answered No; Continue for 2 s.
relay; auto; OX=$AX; OY=$AY; at 490 106; xd_key ctrl+a; xd_type 2; lay 196 8
rest; xd_shot "$SHOTS/optimal_pass_question.png"; xd_type n; xd_key Return; sleep 1
step optimal; round_trip Optimal
relay; auto; lay 68; take=1; auto; OX=$AX; OY=$AY; at 490 106; xd_key ctrl+a; xd_type 2; lay 324 6
step continue; round_trip Continue
[ "${WALK_UNTIL:-}" = auto ] && exit 0

# 3. The Plot window's batch windows and the NC window.
plot() { menu File 6; tool; PX=$OX; PY=$OY; }
plot; step plot_window
OX=$PX; OY=$PY; at 455 173; sleep 1; step batch_dora
xd_windows | grep -E '"(Plotter|Batch|NC)' | sed 's/^ */window /' >>"$SHOTS/checks.txt"
plot; OX=$PX; OY=$PY; at 59 107; sleep 1.5; step nc_cut
origin "NC Cut"; at 189 132; sleep 1; step batch_into_nc
xd_windows | grep -E '"(Plotter|Batch|NC)' | sed 's/^ */window /' >>"$SHOTS/checks.txt"
# The marker in work changed since its save: Relay, then Batch into NC of StartLay.Mak.
relay
plot; OX=$PX; OY=$PY; at 59 107; sleep 1.5; origin "NC Cut"; at 189 132; sleep 1
origin "Batch into NC"; BX=$OX; BY=$OY
at 73 21; answer_dialog "$M/StartLay.Mak"; xd_key Escape; sleep 1
OX=$BX; OY=$BY; at 211 21; sleep 1; step batch_nc_question
xd_key Return; sleep 3; step batch_nc_written
check "batch NC: $(ls "$C/ProTamsu/DazEdev/Dora/" | grep -i '\.nc' | tr '\n' ' ')"
close_tools

# 4. Edit Screen's Piece Stock Top, then back; the window moved aside so
# that the strip shows.
menu File 3; xdotool windowmove "$(xd_wait_window "Edit Screen")" 1380 120; sleep 0.8
origin "Edit Screen"; at 50 96; step stock_top
origin "Edit Screen"; at 50 96; step stock_bottom
close_tools

# 5. Setup's Drawing page: the unit to inches, a save and an open; back
# to centimetres, the same marker opened again.
setup() { menu File 2; tool; at 196 21; sleep 0.8; }
relay; auto; lay 68; close_tools
check "length field in cm: $(xdotool getwindowname "$MAIN")"
setup; step setup_drawing
at 440 59; sleep 0.5; xd_type in; xd_key Return; sleep 1; step unit_inches
round_trip Inches
check "Inches.Mak line 1: $(head -1 "$M/Inches.Mak" | tr -d '\r')"
setup; at 440 59; sleep 0.5; xd_type cm; xd_key Return; sleep 1; step unit_back_to_cm
close_tools
menu File 5; origin "Marker File"; at 55 14; sleep 0.8; answer_dialog "$M/Inches.Mak"; step inches_marker_opened_in_cm
close_tools

# 6. The language: Chinese (Setup's English box), a few windows, then English.
setup; at 267 145; sleep 1.5; step chinese
close_tools
i=0
for panel in fabric_bed pcs_context lattice_match copy_piece overlap_partition group auto_marker measure; do
  i=$((i + 1)); menu Layout "$i"; step "chinese_panel_$panel"
done
plot; step chinese_plot_window
OX=$PX; OY=$PY; at 455 173; sleep 1; step chinese_batch_dora
plot; OX=$PX; OY=$PY; at 59 107; sleep 1.5; tool; at 189 132; sleep 1; step chinese_batch_into_nc
xd_windows | grep -v -E '"(vudo|Openbox|Qt Selection)' | sed 's/^ */window /' >>"$SHOTS/checks.txt"
close_tools
setup; at 267 145; sleep 1.5; step english_again
close_tools
