#!/usr/bin/env bash
# Walks README's first pattern in Tamsu on a real display, as a user does:
# Xvfb with a window manager (openbox), X mouse and key events (xdotool),
# the keyboard focus wherever the last click left it (nothing is typed into
# the command line by a click on it), and a screenshot after each step.
# Look at every screenshot: the offscreen tests cannot see the focus, the
# window manager or a control hidden under another.
#
#   bash scripts/walk_tamsu.sh [OUT]    # screenshots into OUT (default a new temporary folder)
#
# Needs the build (scripts/run.sh builds it) and ../shared/tools/xdisplay.sh
# (XDISPLAY_SH names another). The program gets a drive and a HOME of its
# own. Positions are the default layout's, from the main window's corner.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
XDISPLAY_SH=${XDISPLAY_SH:-$ROOT/../shared/tools/xdisplay.sh}
[ -f "$XDISPLAY_SH" ] || XDISPLAY_SH=$ROOT/../../shared/tools/xdisplay.sh  # from a worktree
# shellcheck source=/dev/null
source "$XDISPLAY_SH"

export PROTAMSU_DRIVE_C
PROTAMSU_DRIVE_C=$(mktemp -d)
export HOME
HOME=$(mktemp -d)
"$ROOT/build/cad/app/tamsu_lay_data" "$ROOT/build/data" >/dev/null
xd_start
trap xd_stop EXIT
XD_LOG="$OUT/tamsu.log" xd_run "$ROOT/build/cad/app/tamsu"
sleep 3  # the window is mapped again once its frame is known: its id is the last one
MAIN=$(xd_wait_window '^Tamsu$')
# The client area's corner on the screen, as the window system has it.
corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'; }
read -r MX MY < <(corner "$MAIN")
echo "walk: main window at $MX,$MY" >&2

n=0
shot() {  # shot NAME: a screenshot OUT/NN-NAME.png
  sleep 0.8
  n=$((n + 1))
  xd_shot "$OUT/$(printf %02d $n)-$1.png"
}
at() { xd_click $((MX + $1)) $((MY + $2)) "${3:-1}"; sleep 0.4; }  # a click in the main window
line() { xd_type "$1"; xd_key Return; sleep 0.3; }                # typed where the focus is, then Enter

# The main window's menus and toolbars (client pixels).
menu_file() { at 19 8; }
menu_pattern() { at 131 8; }
menu_garment() { at 246 8; }
cmmd() {  # cmmd BUTTON: the command toolbar's button
  local x
  case $1 in
    2) x=34 ;; 5) x=87 ;; 6) x=110 ;; 12) x=219 ;; 17) x=319 ;; 30) x=588 ;; 31) x=611 ;;
    28) x=542 ;; 33) x=657 ;; 34) x=680 ;; 38) x=741 ;; 39) x=765 ;;
  esac
  at "$x" 31
}
para() {  # para BUTTON: the parameter toolbar's button
  local x
  case $1 in 3) x=42 ;; esac
  at "$x" 59
}
draw() { at $((DX + $1)) $((DY - $2)) "${3:-1}"; }  # a click at drawing units x, y (see scale below)

# 1. File > New Graphy (a fresh drawing: nothing asked), File > Size: the
#    sizes by "Add a size", the code Hip by "Add a code", its value in each
#    size after a click on the size's cell.
shot started
menu_file; shot file-menu; at 67 248; shot new-graphy
menu_file; at 45 72
sleep 1
SIZE=$(xd_wait_window '^Size')
read -r SX SY < <(corner "$SIZE")
size_at() { xd_click $((SX + $1)) $((SY + $2)); sleep 0.4; }
for s in S L XL M XXL; do size_at 477 63; line "$s"; done
shot sizes-named
size_at 477 113; line Hip
row=0
for v in 90 100 105 95 110; do size_at 73 $((70 + 17 * row)); line "$v"; row=$((row + 1)); done
shot size-table
size_at 508 -11  # the frame's close button
shot size-window-closed

# 2. "Key-in (typed coordinates)", Pattern > Segment: "Move to a point" at
#    0,0, then "Segment by dX and dY" round the bodice from formulas of Hip.
para 3
menu_pattern; at 160 28; sleep 1
at 59 183; line 0,0
at 59 447
for v in Hip/4 0 0 40 -Hip/4 0 0 -40; do line "$v"; done
xd_key Escape
shot outline

# Where the drawing shows its points: the outline's corners (0,0) and
# (Hip/4, 40) of the base size S (Hip 90) are the corners of what is drawn.
read -r PX0 PY0 PX1 PY1 < <(convert "$OUT/$(printf %02d $n)-outline.png" -crop 997x658+$((MX + 120))+$((MY + 120)) +repage \
  -fill black -opaque white -fuzz 10% -trim -format '%X %Y %w %h' info: |
  awk '{x = $1 + 0; y = $2 + 0; print x, y + $4 - 1, x + $3 - 1, y}')
draw() {  # draw X Y [BUTTON]: a click at the drawing's point X, Y
  xd_click "$(awk -v x="$1" -v a="$PX0" -v b="$PX1" -v m="$MX" 'BEGIN {printf "%d", m + 120 + a + (b - a) * x / 22.5}')" \
    "$(awk -v y="$2" -v a="$PY0" -v b="$PY1" -v m="$MY" 'BEGIN {printf "%d", m + 120 + a + (b - a) * y / 40}')" "${3:-1}"
  sleep 0.4
}
echo "walk: the outline from $PX0,$PY0 to $PX1,$PY1 in the drawing area" >&2

# 3. The snap pop-up's "Snap to all end points"; the command toolbar's
#    "Easy pieces", "Pick the control points of a new piece" near each
#    corner, "Finish the piece".
draw -10 -10 3
shot snap-popup
snap() {  # snap BUTTON: a button of the snap pop-up that the last right click opened
  local id sx sy
  id=$(xd_wait_window '^Snap')
  read -r sx sy < <(corner "$id")
  xd_click $((sx + 10 + 23 * ($1 - 1))) $((sy + 15))
  sleep 0.4
}
snap 3
cmmd 17
shot easy-pieces
at 17 462                      # "Pick the control points of a new piece"
draw 0.3 -0.3; draw 22.2 0.3   # near two corners: the snap takes the corners
line Hip/4,40                  # typed where the last click left the focus
draw 0.3 39.6
shot control-points
at 71 462                      # "Finish the piece"
shot piece
menu_garment
shot garment-menu
xd_key Escape

# 4. The snap pop-up's "Smart snap"; Garment > Seam.
draw -10 -10 3; snap 1
menu_garment; at 261 202; sleep 1
shot seam-palette
at 58 156; draw 11 0           # "Select Piece", a click on its outline
at 58 200; line 1              # "Default Value"
at 58 240; draw 22.5 0; draw 22.5 40; line 2   # "Change Value" on a side
at 58 366; line Y              # "Finish Seam"
shot seam

# 5. Garment > Notch: "Select Piece", "Notch at a control point" on two corners.
menu_garment; at 261 223; sleep 1
shot notch-palette
at 58 156; draw 11 40          # "Select Piece"
at 21 397; draw 22.5 40; draw 0 40; xd_key Escape   # "Notch at a control point" on the two top corners
shot notches

# 6. Garment > Darts: "Select Piece" and the piece; "Open a dart at a point
#    of the outline": the front edge, the pivot above, the dart's length
#    from the pivot and its width at the outline, typed; Y opens it.
menu_garment; at 261 156; sleep 1
at 58 156; draw 11 0
at 21 190; draw 11.25 0; draw 11.25 15; line 2; line Hip/45
shot dart-preview
line Y
shot dart
# Garment > Context: "Select Pcs" and the piece; "Piece Name", typed.
menu_garment; at 261 267; sleep 1
at 58 156; draw 11 40
at 58 362; line Front
shot label

# 7. File > Grade, its grade button (the palette's first button); the snap
#    pop-up's "Redraw with all graded sizes".
menu_file; at 50 160; sleep 1
shot grade-palette
at 41 241
# A question of the replay is shown and answered Yes (Enter), as a user would.
for k in 1 2 3 4 5 6 7 8 9 10; do
  sleep 0.8
  [ "$(xdotool search --onlyvisible --name '^Tamsu$' | wc -l)" -gt 1 ] || break
  shot "grade-question-$k"
  xd_key Return
done
shot graded
draw -10 -10 3; snap 8
shot all-sizes

# 8. Undo three times, redo three times (the command toolbar's arrows):
#    each picture is the store's.
for k in 1 2 3; do cmmd 38; shot "undo-$k"; done
for k in 1 2 3; do cmmd 39; shot "redo-$k"; done

# 9. Save (the command toolbar's disk): No to a size file of its own, the
#    name typed into the file dialog; File > New Graphy (saved: nothing
#    asked); open it again (the toolbar's folder).
cmmd 6
shot save-question
xd_key alt+n
shot save-dialog
line walk
shot saved
menu_file; at 67 248
shot new-after-save
cmmd 5
shot open-dialog
line walk.Gph
shot opened
