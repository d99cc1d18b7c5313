#!/usr/bin/env bash
# Walks the piece-area window in Tamsu on a real display, as a user does
# (see walk_tamsu.sh): a 40 x 12 piece drawn by key-in and Easy pieces,
# Garment > Measure, its "Piece Areas" button; the window's geometry as the
# window manager has it; then the window dragged by its title bar and its
# geometry again; Escape closes it. A screenshot after each step. Look at
# every screenshot.
#
#   bash scripts/walk_piece_area.sh [OUT]    # screenshots into OUT (default a new temporary folder)
#   WALK_LANGUAGE=chinese bash scripts/walk_piece_area.sh [OUT]
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start
# The menus' places: the Chinese titles are narrower, the menu bar taller.
if [ "${WALK_LANGUAGE:-english}" = chinese ]; then
  segment_palette() { at 91 8; at 120 31; sleep 1; }   # 紙樣 > 線段
  measure_menu() { at 175 8; shot garment-menu; at 200 96; sleep 1; }  # 成衣 > 量測
else
  segment_palette() { menu_pattern; at 160 28; sleep 1; }  # Pattern > Segment
  measure_menu() { menu_garment; shot garment-menu; at 269 93; sleep 1; }  # Garment > Measure
fi
shot started

# Key-in, Pattern > Segment: the outline from 0,0 by dX and dY.
para 3
segment_palette
at 59 183; line 0,0
at 59 447
for v in 40 0 0 12 -40 0 0 -12; do line "$v"; done
xd_key Escape
shot outline
find_outline "$(last_shot outline)" 40 12

# "Snap to all end points"; Easy pieces: the four corners; "Finish the piece".
snap 3
cmmd 17
at 24 637
draw 0.2 -0.2; draw 39.8 0.2; draw 39.8 11.8; draw 0.2 11.8
at 96 637
shot piece

measure_menu
shot measure-palette

# "Pcs Area": the window, where the window manager placed its frame.
shown() { xdotool search --onlyvisible --name '.' 2>/dev/null | sort; }
BEFORE=$(shown)
at 58 611; sleep 1.5
shot piece-area
AREA=$(comm -13 <(echo "$BEFORE") <(shown) | head -1)
[ -n "$AREA" ] || { echo "walk: no area window" >&2; exit 1; }
frame() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'; }
read -r AX AY AW AH < <(frame "$AREA")
echo "walk: the area window $AREA at $AX,$AY, $AW x $AH" >&2

# Dragged by its title bar 150 right and 100 down, then left alone a while
# (a repaint must not put it back).
xdotool mousemove --sync $((AX + AW / 2)) $((AY - 10)) mousedown 1
sleep 0.3
for k in 1 2 3 4 5; do xdotool mousemove --sync $((AX + AW / 2 + 30 * k)) $((AY - 10 + 20 * k)); sleep 0.1; done
xdotool mouseup 1
sleep 1.5
read -r BX BY BW BH < <(frame "$AREA")
echo "walk: after the drag at $BX,$BY, $BW x $BH (moved $((BX - AX)),$((BY - AY)))" >&2
shot piece-area-dragged

# Escape in the window closes it.
xd_key Escape; sleep 1
shot piece-area-closed
xd_windows >&2
