#!/usr/bin/env bash
# Walks a back yoke in Tamsu on a real display, as a user does, a pattern
# no test uses: sizes S, M, L, XL of the codes Yk (36 to 42) and Dp (10 to
# 13), a Yk x Dp outline keyed in, an easy piece on its corners whose
# right side is a curve through the typed point 37,5.
#  1. Garment > Measure: "Select Pcs", the straight length "Across" by two
#     clicks beside the bottom corners (taken to the corners: Yk), "Typed"
#     by two typed points 4,0 and 30,0 (26 in every size); graded at the
#     view's zoom, zoomed in by the toolbar's "Zoom in" and graded again;
#     after each grade the size table is saved from the size window and its
#     figures printed: the same at both zooms.
#  2. The piece-text and piece-use tables (Garment > Context) and the curve
#     window (Pattern > Curve, "Open Curve"), with the command area on the
#     left and, in a program of its own, on the right: each window's frame
#     is printed beside the palette's and the menus' (none may cover them).
#  3. File > Plotter: the yoke plotted 1:1 into a plot file, which hp2xx
#     draws; the plot's width is printed: Yk plus the curve's bulge
#     (about 37 cm in S on paper as on screen; 36 if the curve were its chord).
#  4. Measure's palette and Make Molds open, File > Setup, "English"
#     cleared: their words switch at once, and the title keeps the drawing's
#     name.
# A screenshot a step into OUT (default a new temporary folder): look at
# every one.
#
#   bash scripts/walk_yoke_measures_windows.sh [OUT]
#
# Needs the build, hp2xx and ../shared/tools/xdisplay.sh (XDISPLAY_SH
# names another). Each program gets a drive and a HOME of its own.
OUT=${1:-$(mktemp -d)}
ROOT_OUT=$OUT
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"

# The side's curve point, typed (WALK_CURVE_POINT: another).
CURVE_POINT=${WALK_CURVE_POINT:-37,5}
yoke() {  # the size table, the outline and the piece
  size_table "S M L XL" "Yk 36 38 40 42" "Dp 10 11 12 13"
  keyed_outline Yk 0 0 Dp -Yk 0 0 -Dp
  find_outline "$(last_shot outline)" 36 10
  snap 3
  cmmd 17
  at 24 637
  draw 0.3 0.3; draw 35.7 0.3
  line "$CURVE_POINT"
  draw 35.7 9.7; draw 0.3 9.7
  at 60 637
  line "$CURVE_POINT"
  xd_key Escape
  at 96 637
  shot piece
  snap 1
}

windows_on() {  # windows_on SIDE X
  at "$(menu_x 246 176)" 8; at 267 267; sleep 0.8
  at "$2" 642; sleep 1; shot "$1-piece-text-table"
  clear_of_bars 'Piece Texts|Pcs Context' "$1"
  close_window 'Piece Texts|Pcs Context'
  at "$2" 666; sleep 1; shot "$1-piece-use-table"
  clear_of_bars 'Piece Use|Set Pcs Use' "$1"
  close_window 'Piece Use|Set Pcs Use'
  menu_pattern; at 184 91; sleep 0.8
  at "$2" 327; sleep 1; shot "$1-curve-window"
  clear_of_bars '^Create Curve' "$1"
  xd_key Escape; sleep 0.8
  shot "$1-curve-escaped"
}

# ---- 1. The measures at two zooms; 2. the windows, command area left ----
OUT=$ROOT_OUT/left
walk_start
yoke
menu_garment; at 269 93; sleep 1
shot measure-palette
at 58 155; draw 18 0                # Select Pcs
at 58 259; line Across              # New SizeName
at 22 347                           # the straight length: its first picture
draw 0.6 -0.5; draw 35.5 0.4
shot across-measured
para 3                              # Key-in: the points typed
at 58 259; line Typed
at 22 347
line 4,0; line 30,0
shot typed-measured
xd_key Escape
grade
size_figures zoom-1
at 441 60; draw 18 5                # "Zoom in", its centre on the yoke
shot zoomed
grade
size_figures zoomed
save_drawing Yoke saved
windows_on left 59

# ---- 3. The 1:1 plot ----
D=$PROTAMSU_DRIVE_C/ProTamsu
menu_file; at 51 183; sleep 1
at 13 487                                 # "Only Save": into the plot file alone
at 58 444; sleep 1
line "$D/DazEdev/Dora/Yoke.Plt"; sleep 0.5
at 58 685; sleep 2
shot plotted
if box_up; then shot plot-box; xd_key Return; sleep 0.5; fi
if [ -s "$D/DazEdev/Dora/Yoke.Plt" ]; then
  (cd "$OUT" && hp2xx -m png -f yoke-plot.png "$D/DazEdev/Dora/Yoke.Plt" >/dev/null 2>&1) &&
    echo "walk: hp2xx drew the plot: $(identify -format '%wx%h' "$OUT/yoke-plot.png")" >&2
  cp "$D/DazEdev/Dora/Yoke.Plt" "$OUT/"
  # The pen-down points, in mm (40 plotter units a mm): the top edge's rise
  # over the line through its two upper corners, and how many points it has.
  /usr/bin/python3 - "$D/DazEdev/Dora/Yoke.Plt" >&2 <<'PY'
import re, sys
text = open(sys.argv[1], errors='replace').read()
pts, down = [], False
for cmd, args in re.findall(r'(PU|PD|PA)([-\d.,\s]*)', text):
    nums = [float(v) for v in re.findall(r'-?\d+(?:\.\d+)?', args)]
    if cmd == 'PU': down = False
    if cmd == 'PD': down = True
    for i in range(0, len(nums) - 1, 2):
        if down: pts.append((nums[i] / 40, nums[i + 1] / 40))
if not pts:
    print('walk: the plot holds no pen-down point'); sys.exit()
xs, ys = [p[0] for p in pts], [p[1] for p in pts]
print('walk: the plot: %d pen-down points, %.1f x %.1f mm' % (len(pts), max(xs) - min(xs), max(ys) - min(ys)))
# The curve's pen-down points between the side's corners (x past the
# chord at Yk): a curve drawn as its chord has none.
right = max(xs)
print('walk: the plot\'s rightmost point stands %.1f mm right of its leftmost; %d points lie within 10 mm of it' % (
    right - min(xs), len({p for p in pts if p[0] > right - 10})))
PY
else
  echo "walk: no plot file written" >&2
fi

# ---- 4. The switch to Chinese with palettes open ----
menu_garment; at 269 93; sleep 1          # Measure's palette
menu_file; at 59 225; sleep 1; at 40 154; sleep 0.5   # File > Template, its "Make Molds"
shot palettes-english
xdotool getwindowname "$MAIN" >&2
menu_file; at 50 51; sleep 1.5
SET=$(xd_wait_window '^Settings')
read -r SX SY < <(corner "$SET")
xd_click $((SX + 192)) $((SY + 16)); sleep 1
xd_click $((SX + 267)) $((SY + 156)); sleep 2
shot switched-to-chinese
echo "walk: the title after the switch: $(xdotool getwindowname "$MAIN")" >&2
xd_key Escape; sleep 0.5
shot after-the-switch
xd_stop; trap - EXIT

# ---- 2. The windows, command area right ----
OUT=$ROOT_OUT/right
n=0
FIRST=$PROTAMSU_DRIVE_C
walk_drive
area_right
# The yoke and the size files of part 1 (the drawing names the one the size
# window saved last) come along, each where it was.
(cd "$FIRST" && find . \( -name Yoke.Gph -o -iname '*.siz' \) -exec cp --parents {} "$PROTAMSU_DRIVE_C/" \;)
walk_display
walk_program
cmmd 5; sleep 1; line Yoke; sleep 2   # the yoke saved in part 1, by the toolbar's open
shot yoke-opened
RIGHT_X=$(($(xwininfo -id "$MAIN" | awk '/Width/ {print $NF}') - 61))
windows_on right "$RIGHT_X"
echo "walk: screenshots in $ROOT_OUT" >&2
