#!/usr/bin/env bash
# Walks a trouser front in Tamsu on a real display (see walk_tamsu.sh), the
# drawing dragged with the middle button after every step: the outline
# typed segment by segment, a pleat line, a rectangle piece beside it, the
# curve palette's "Open Curve" with its window "Create Curve" and its
# "Finish (Exit)", and the measure palette's "Pcs Area", closed with
# Escape. A screenshot after each step; look at every one: the picture
# moves inside its frame, never over the bars or the command area, and
# both windows stand at the drawing area's top beside the command area.
#
#   bash scripts/walk_trouser_pan.sh [OUT]                 # English
#   WALK_LANGUAGE=chinese bash scripts/walk_trouser_pan.sh [OUT]
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start
# menu M, item K (separators skipped), by keyboard as a user of the menus does
menu() { xd_key Escape; xd_key alt; sleep 0.3; local i; for ((i = 0; i < $1; i++)); do xd_key Right; done; xd_key Down; for ((i = 0; i < $2; i++)); do xd_key Down; done; xd_key Return; sleep 1; }
# a middle-button drag by DX DY from the drawing area's middle
pan() {
  local x=$((MX + 560)) y=$((MY + 380)) k
  xdotool mousemove --sync $x $y; sleep 0.2; xdotool mousedown 2; sleep 0.2
  for k in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove --sync $((x + $1 * k / 10)) $((y + $2 * k / 10)); sleep 0.05; done
  sleep 0.3; xdotool mouseup 2; sleep 0.3
}
shot started
# 1. Pattern > Segment, key-in: the trouser front's outline, waist to hem.
para 3
menu 2 0
at 59 183; line 0,0
at 59 447
for v in 24 0 3 -25 -4 -75 -18 0 -3 75 -2 25; do line "$v"; done
xd_key Escape
shot outline
pan -100 -100; shot outline-pan-up-left
pan 150 90; shot outline-pan-down-right
# 2. The pleat: a segment from the waist down 12.
at 59 183; line 12,0
at 59 447
for v in 0 -12; do line "$v"; done
xd_key Escape
pan -60 40; shot pleat-pan
# 3. Garment > New Piece
menu 4 0
shot new-piece-palette
# 4. "Rectangle" of the New Piece frame: a piece beside the trouser front.
at 17 437
shot rectangle-button
line 30,0; line 15; line 20
xd_key Escape
shot rectangle-piece
pan -120 60; shot rectangle-pan
# 5. Pattern > Curve, "Open Curve": the curve window.
menu 2 3
shot curve-palette
at 58 326
sleep 1
shot curve-window
pan -100 -100; shot curve-window-pan
xd_windows > "$OUT/windows-curve.txt" || true
CX=$((MX + 121)) CY=$((MY + 139))  # its client corner: the drawing area's top, beside the command area
xd_click $((CX + 50)) $((CY + 170)); sleep 1
shot curve-finished
# 6. Garment > Measure, "Pcs Area".
menu 4 3
shot measure-palette
at 58 611
sleep 1
shot pcs-area
pan 80 -60; shot pcs-area-pan
PX=$((MX + 201)) PY=$((MY + 139))
xd_click $((PX + 500)) $((PY + 60)); sleep 0.5; xd_key Escape; sleep 1
shot pcs-area-escaped
pan 100 100; shot end-pan
