#!/usr/bin/env bash
# Walks the drawing area's pointer on a real display (Xvfb and openbox, X
# mouse and key events), as a user meets it: the plain pointer with no
# command and under the default guide, then the step-kind pointers of the
# parameter toolbar's "Cursor guide" (its fourth picture) at a point step,
# a typed-value step, a piece pick, a control-point pick and a notch pick,
# and the plain pointer back after Esc (at once, the mouse not moved) and
# after a command ends; the smart snap's magnet, the pan hand, a yellow
# background's plain pointer.
#
#   bash scripts/walk_step_cursor.sh [OUT [chinese]]    # into OUT (default a new temporary folder)
#
# With "chinese" the program runs in Traditional Chinese; the palettes'
# places are the same in both languages.
#
# A screenshot leaves the pointer out, so at each step the pointer's own
# image, as the X server shows it, is written by testing/tools/cursor_shot.c
# (built here) to OUT/NN-NAME-cursor.png, eight times enlarged on grey, and
# its size and hot spot to OUT/cursors.txt, beside the screenshot
# OUT/NN-NAME.png. Each image is also compared with the CursorList picture
# the step should show; cursors.txt says which picture matched.
OUT=${1:-$(mktemp -d)}
WALK_LANGUAGE=${2:-english}
rm -f "$OUT"/[0-9][0-9]-*
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
CURSOR_SHOT=$(mktemp -d)/cursor_shot
cc -O1 -o "$CURSOR_SHOT" "$ROOT/testing/tools/cursor_shot.c" -lX11 -lXfixes
walk_start
# The menus' places: the Chinese titles are narrower, the menu bar taller.
if [ "$WALK_LANGUAGE" = chinese ]; then
  segment_palette() { at 91 8; at 120 31; sleep 1; }   # 紙樣 > 線段
  notch_palette() { at 175 8; at 200 225; sleep 1; }   # 成衣 > 剪口
else
  segment_palette() { menu_pattern; at 160 28; sleep 1; }  # Pattern > Segment
  notch_palette() { menu_garment; at 261 223; sleep 1; }   # Garment > Notch
fi
PICTURES=$PROTAMSU_DRIVE_C/ProTamsu/DazEdev/Picture

# over X Y: the pointer moved over the main window's client point, twice
# so that the drawing area sees a move.
over() { xdotool mousemove $((MX + $1)) $((MY + $2)); sleep 0.3; xdotool mousemove $((MX + $1 + 3)) $((MY + $2 + 2)); sleep 0.8; }
over_drawing() {  # over_drawing X Y: over the drawing's point X, Y (after find_outline)
  over "$(awk -v x="$1" -v a="$PX0" -v b="$PX1" -v w="$OW" 'BEGIN {printf "%d", 120 + a + (b - a) * x / w}')" \
    "$(awk -v y="$2" -v a="$PY0" -v b="$PY1" -v h="$OH" 'BEGIN {printf "%d", 120 + a + (b - a) * y / h}')"
}
# pointer NAME EXPECTED [here]: the pointer shot over the drawing area's
# middle (with "here" where the mouse stands, not moved); EXPECTED the
# CursorList picture it should be ("-" a pointer of the system's own, as
# over a toolbar).
pointer() {
  [ "${3:-}" = here ] || over 560 420
  shot "$1"
  local base; base=$(last_shot "$1"); base=${base%.png}
  local info; info=$("$CURSOR_SHOT" "$base-cursor.pam")
  convert "$base-cursor.pam" -background '#808080' -flatten -scale 800% "$base-cursor.png"
  local matched=-
  # The expected picture first: 1 and 3 are the same white cross.
  for k in "$2" 01 02 03 04 05 06 07 08 09 10 11 12; do
    # The pointer the server shows against the picture file: no pixel apart.
    if [ "$(compare -metric AE "$base-cursor.pam" "$PICTURES/CursorList$k.png" null: 2>&1)" = 0 ]; then matched=$k; break; fi
  done
  echo "$(basename "$base"): $info, CursorList $matched, expected $2" | tee -a "$OUT/cursors.txt" >&2
}

guide() {  # guide N: the parameter toolbar's "Cursor guide", its Nth picture
  at 894 59; sleep 0.8
  at 901 $((100 + 20 * ($1 - 1)))  # the picture list opens below the button, 20 px a picture
  sleep 0.5
}

: >"$OUT/cursors.txt"
# 1. No command, the default guide (none): the plain pointer for the black
#    background. A point step under that guide keeps it.
pointer idle 01
segment_palette
at 59 183
pointer point-step-no-guide 01
xdotool mousedown 2; sleep 0.3; over 580 430
pointer pan-no-guide 09 here
xdotool mouseup 2; sleep 0.3; over 560 420
pointer pan-no-guide-released 01 here
xd_key Escape

# 2. "Cursor guide", its fourth picture: the step-kind pointers. With no
#    command the plain pointer still.
guide 4
shot guide-chosen
pointer idle-step-guide 01
# 3. Pattern > Segment, "Move to a point": a point step; over the toolbar
#    the system's own pointer. The point typed ("Key-in"), then "Segment by
#    dX and dY": a typed-value step; a rectangle's sides typed; Esc.
para 3
segment_palette
at 59 183
pointer point-step 04
over 300 31
pointer point-step-over-toolbar - here
line 0,0
at 59 447
pointer value-step 05
for v in 30 0 0 40 -30 0 0 -40; do line "$v"; done
pointer value-step-after-sides 05
xd_key Escape
pointer after-escape-unmoved 01 here
pointer after-escape 01

# 4. The command toolbar's "Easy pieces", "Pick the control points of a new
#    piece": a point step; the four corners picked (the snap to end points
#    takes them, Key-in off); "Make a control point a corner": a
#    control-point pick; "Finish the piece": the command ends; "Delete a
#    piece": a piece pick, then Esc.
find_outline "$(last_shot after-escape)" 30 40
para 3
snap 3
cmmd 17
at 24 637
pointer control-points 04
draw 0.3 -0.3; draw 29.7 0.3; draw 29.7 39.7; draw 0.3 39.7
at 59 637
pointer corner-pick 07
at 96 637
pointer piece-finished 01
at 59 675
pointer piece-pick 06
xd_key Escape
pointer piece-pick-escaped-unmoved 01 here
pointer piece-pick-escaped 01

# 5. Garment > Notch: "Select Piece", a click on the outline; "Notch at a
#    control point" on a corner; "Delete a notch": a notch pick.
notch_palette
at 58 156
pointer notch-select-piece 06
draw 15 0
at 21 397
pointer notch-control-point 07
draw 30 40; xd_key Escape
shot notch-palette
at 59 672
pointer notch-pick 08
xd_key Escape
pointer notch-pick-escaped-unmoved 01 here
pointer notch-pick-escaped 01

# 6. Under "Smart snap" a point step over an outline shows the magnet, off
#    it the step's own pointer. The middle button held: the pan hand; let
#    go, the step's pointer again.
snap 1
segment_palette
at 59 183
pointer smart-point-step 04
over_drawing 29.8 39.8
pointer smart-over-outline 12 here
over 560 420
xdotool mousedown 2; sleep 0.3; over 580 430
pointer pan-held 09 here
xdotool mouseup 2; sleep 0.3; over 560 420
pointer pan-released 04 here

# 7. "Cursor guide", its first picture (none) while the step waits: the
#    plain pointer; Esc.
guide 1
pointer point-step-guide-off 01
xd_key Escape
pointer end 01

# 8. Tamsu again on a yellow background (the screen file's first colour):
#    the plain pointer chosen for it (picture 3) stands out, a point step
#    under the step-kind guide shows its own.
xd_stop
find "$PROTAMSU_DRIVE_C/ProTamsu" -iname '*Screen.Stp' -exec sed -i '6s/^[0-9]*,/65535,/' {} +
xd_start
XD_LOG="$OUT/tamsu-yellow.log" xd_run "$ROOT/build/cad/app/tamsu"
sleep 3
MAIN=$(xd_wait_window '^Tamsu$')
read -r MX MY < <(corner "$MAIN")
pointer yellow-idle 03
guide 4
segment_palette
at 59 183
pointer yellow-point-step 04
xd_key Escape

if grep -v 'CursorList \([0-9-]*\), expected \1$' "$OUT/cursors.txt" >&2; then
  echo "walk: a pointer was not the one expected" >&2
  exit 1
fi
echo "walk: every pointer as expected" >&2
