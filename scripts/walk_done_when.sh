#!/usr/bin/env bash
# The whole walk of a bodice front in Tamsu on a real display, as a user
# does (see walk_tamsu.sh), on a pattern no test uses: sizes S, M, L of the
# codes Bw (24, 25.5, 27) and Ln (18, 18.8, 19.6), a Bw x Ln outline keyed
# in, an easy piece on its corners whose right side is a curve through
# the typed point Bw+1.5,Ln/2 (graded with them).
#  1. Garment > Measure: "Select Pcs"; "Across" by two clicks beside the
#     bottom corners (taken to the corners: Bw); "Typed" by the typed
#     points 3,0 and 21,0 (18 in every size); "Side" by two clicks beside
#     the left corners (Ln) with "Add Length" of the typed 5,Ln and 15,Ln
#     added (Ln + 10). Graded, the size table saved and printed; zoomed
#     in ("Zoom in"), "Across2" clicked beside the bottom corners at the
#     new zoom, graded again and printed: Across and Across2 both Bw in
#     every size, Typed 18, Side Ln + 10.
#  2. The piece-text and piece-use tables (Garment > Context) and the curve
#     window (Pattern > Curve, "Open Curve"), with the command area on the
#     left and, in a program of its own, on the right: each frame printed
#     against the menus, the command line's row and the command area, none
#     covered; Escape after each.
#  3. File > Plotter: the bodice plotted 1:1 into a plot file that hp2xx
#     draws; its pen-down points on the curved side are counted (a curve
#     drawn as its chord has two) and its width printed: Bw + the bulge.
#  4. The Molds palette and Make Molds open, File > Setup, "English"
#     cleared: their words, the title keeping the drawing's name, then
#     the Open dialog in Chinese (cancelled by Escape).
#  5. For a seam of 3 and of 5 (a program each): the seam, a dart opened
#     in the lower edge at 8,0, pivot 8,7, 1 from the pivot and 4 wide,
#     graded, every size shown, the AAMA export; ezdxf reads every size's
#     cut line and sew line and prints the nearest and farthest cut point
#     from the sew line (the seam's width; at most a square corner's
#     mitre).
# A screenshot a step into OUT (default a new temporary folder): look at
# every one.
#
#   bash scripts/walk_done_when.sh [OUT] [PARTS]   # PARTS: any of 1 2 3 4 5 (default all)
#
# Needs the build, hp2xx, /usr/bin/python3 with ezdxf and
# ../shared/tools/xdisplay.sh (XDISPLAY_SH names another).
OUT_ALL=${1:-$(mktemp -d)}
PARTS=${2:-1 2 3 4 5}
LIB="$(dirname "$0")/tamsu_walk_lib.sh"
want() { [[ " $PARTS " == *" $1 "* ]]; }

bodice() {  # the size table, the outline and the piece, from a new start
  shot started
  size_table "S M L" "Bw 24 25.5 27" "Ln 18 18.8 19.6"
  keyed_outline Bw 0 0 Ln -Bw 0 0 -Ln
  find_outline "$(last_shot outline)" 24 18
  snap 3
  cmmd 17
  at 24 637
  draw 0.3 0.3; draw 23.7 0.3
  line Bw+1.5,Ln/2
  draw 23.7 17.7; draw 0.3 17.7
  at 60 637
  line Bw+1.5,Ln/2
  xd_key Escape
  at 96 637
  xd_key Escape
  shot piece
  PIECE_SHOT=$(last_shot piece)
  snap 1
}

# The bodice's white outline in the screenshot FILE, for draw: its left
# side and its bottom and top edges are the box of what is white; its right
# side stands Bw (24) to the right at the scale the height gives, the
# curve bulging past it.
find_piece() {  # find_piece FILE
  read -r PX0 PY0 PY1 < <(convert "$1" -crop 997x658+$((MX + 120))+$((MY + 120)) +repage \
    -fill black +opaque white -trim -format '%X %Y %w %h' info: |
    awk '{x = $1 + 0; y = $2 + 0; print x, y + $4 - 1, y}')
  PX1=$(awk -v a="$PX0" -v b="$PY0" -v c="$PY1" 'BEGIN {printf "%d", a + (b - c) * 24 / 18}')
  OW=24 OH=18
  echo "walk: the bodice from $PX0,$PY0 to $PX1,$PY1 in the drawing area" >&2
}

windows_on() {  # windows_on SIDE X: the two tables and the curve window
  at "$(menu_x 246 176)" 8; at 267 267; sleep 0.8
  at "$2" 642; sleep 1; shot "$1-piece-text-table"
  clear_of_bars 'Piece Texts|Pcs Context' "$1"
  echo "walk: $1: the keys are with $(xdotool getwindowfocus getwindowname 2>/dev/null)" >&2
  xd_key Escape; sleep 0.5; shot "$1-piece-text-escape"
  echo "walk: $1: after Escape the piece-text table is $(xdotool search --onlyvisible --name "Piece Texts|Pcs Context" >/dev/null 2>&1 && echo STILL OPEN || echo closed)" >&2
  close_window 'Piece Texts|Pcs Context' || true
  at "$2" 666; sleep 1; shot "$1-piece-use-table"
  clear_of_bars 'Piece Use|Set Pcs Use' "$1"
  echo "walk: $1: the keys are with $(xdotool getwindowfocus getwindowname 2>/dev/null)" >&2
  xd_key Escape; sleep 0.5; shot "$1-piece-use-escape"
  echo "walk: $1: after Escape the piece-use table is $(xdotool search --onlyvisible --name "Piece Use|Set Pcs Use" >/dev/null 2>&1 && echo STILL OPEN || echo closed)" >&2
  close_window 'Piece Use|Set Pcs Use' || true
  menu_pattern; at 184 91; sleep 0.8
  at "$2" 327; sleep 1; shot "$1-curve-window"
  clear_of_bars '^Create Curve' "$1"
  xd_key Escape; sleep 0.8
  shot "$1-curve-escaped"
  echo "walk: $1: after Escape the curve window is $(xdotool search --onlyvisible --name '^Create Curve' >/dev/null 2>&1 && echo STILL OPEN || echo closed)" >&2
}

# ---- 1. The measures at two zooms; 2. the windows, command area left; 3. the plot; 4. Chinese ----
if want 1 || want 2 || want 3 || want 4; then (
  OUT=$OUT_ALL/left
  # shellcheck source=scripts/tamsu_walk_lib.sh
  source "$LIB"
  walk_start
  bodice
  if want 1; then
    menu_garment; at 269 93; sleep 1
    shot measure-palette
    at 58 155; draw 12 0                # Select Pcs
    at 58 259; line Across              # New SizeName
    at 22 347                           # "Measure Length"
    draw 0.5 -0.4; draw 23.4 0.4
    shot across-measured
    para 3                              # Key-in: the points typed
    at 58 259; line Typed
    at 22 347
    line 3,0; line 21,0
    shot typed-measured
    snap 1                              # back to clicks: the control-point snap
    at 58 259; line Side
    at 22 347
    draw -0.4 0.5; draw 0.4 17.5
    shot side-clicked
    para 3
    at 58 347                           # "Add Length", typed
    line 5,18; line 15,18
    shot side-measured
    xd_key Escape; shot measure-escape
    snap 1
    grade
    size_figures zoom-1
    at 441 60; draw 12 9                # "Zoom in", its centre on the bodice
    sleep 1
    shot zoomed
    find_piece "$(last_shot zoomed)"
    menu_garment; at 269 93; sleep 1
    at 58 259; line Across2
    at 22 347
    draw 0.3 -0.2; draw 23.7 0.2
    shot across2-measured
    xd_key Escape
    grade
    size_figures zoomed
  fi
  save_drawing Bodice saved
  if want 2; then windows_on left 59; fi
  if want 3; then
    D=$PROTAMSU_DRIVE_C/ProTamsu
    menu_file; at 51 183; sleep 1
    shot plotter-window
    at 13 487                                 # "Only Save": into the plot file alone
    at 58 444; sleep 1
    line "$D/DazEdev/Dora/Bodice.Plt"; sleep 0.5
    at 58 685; sleep 2
    shot plotted
    if box_up; then shot plot-box; xd_key Return; sleep 0.5; fi
    xd_key Escape; shot plot-escape
    if [ -s "$D/DazEdev/Dora/Bodice.Plt" ]; then
      cp "$D/DazEdev/Dora/Bodice.Plt" "$OUT/"
      (cd "$OUT" && hp2xx -m png -f bodice-plot.png Bodice.Plt >/dev/null 2>&1) &&
        echo "walk: hp2xx drew the plot: $(identify -format '%wx%h' "$OUT/bodice-plot.png")" >&2
      # The screen's bodice: the box of its white outline in the piece's
      # screenshot, its width in cm at the scale its height (Ln, 18) gives.
      box=$(convert "$PIECE_SHOT" -crop 997x658+$((MX + 120))+$((MY + 120)) +repage -fill black +opaque white -trim -format '%w %h' info:)
      echo "walk: the screen's bodice: $box px, $(echo "$box" | awk '{printf "%.1f x 18 cm", 18 * ($1 - 1) / ($2 - 1)}')" >&2
      /usr/bin/python3 - "$OUT/Bodice.Plt" >&2 <<'PY'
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
x0, right = min(xs), max(xs)
print('walk: the plot: %d pen-down points, %.1f x %.1f mm' % (len(pts), right - x0, max(ys) - min(ys)))
# The curved side: pen-down points more than 2 mm right of the chord's
# corners at Bw (240 mm from the left side) and short of the bulge.
side = {p for p in pts if p[0] > x0 + 242}
print('walk: the plot\'s width %.1f mm (Bw 240 mm, the curve bulging past it); %d pen-down points on the curved side between its corners (a chord has none)' % (
    right - x0, len(side)))
PY
    else
      echo "walk: no plot file written" >&2
    fi
  fi
  if want 4; then
    menu_file; at 59 225; sleep 1; at 40 154; sleep 0.5   # File > Template, its "Make Molds"
    shot palettes-english
    echo "walk: the title before the switch: $(xdotool getwindowname "$MAIN")" >&2
    menu_file; at 50 51; sleep 1.5
    SET=$(xd_wait_window '^Settings')
    read -r SX SY < <(corner "$SET")
    xd_click $((SX + 192)) $((SY + 16)); sleep 1
    shot setup-paper-tab
    xd_click $((SX + 267)) $((SY + 156)); sleep 2
    shot switched-to-chinese
    echo "walk: the title after the switch: $(xdotool getwindowname "$MAIN")" >&2
    xd_key Escape; sleep 0.5
    shot after-the-switch
    cmmd 5; sleep 1.5
    if box_up; then shot open-question; xd_key alt+n; sleep 1; fi
    shot open-dialog-chinese
    xd_key Escape; sleep 0.8
    shot open-escaped
  fi
  xd_stop; trap - EXIT

  if want 2; then
    OUT=$OUT_ALL/right
    n=0
    FIRST=$PROTAMSU_DRIVE_C
    walk_drive
    area_right
    (cd "$FIRST" && find . \( -name Bodice.Gph -o -iname '*.siz' \) -exec cp --parents {} "$PROTAMSU_DRIVE_C/" \;)
    walk_display
    walk_program
    cmmd 5; sleep 1; line Bodice; sleep 2
    shot bodice-opened
    RIGHT_X=$(($(xwininfo -id "$MAIN" | awk '/Width/ {print $NF}') - 61))
    windows_on right "$RIGHT_X"
  fi
); fi

# ---- 5. A dart under seams of 3 and 5, read back from the AAMA file ----
if want 5; then for w in 3 5; do
  (
    OUT=$OUT_ALL/seam-$w
    # shellcheck source=scripts/tamsu_walk_lib.sh
    source "$LIB"
    walk_start
    bodice
    menu_garment; at 261 202; sleep 1
    at 58 156; draw 12 0
    at 58 200; line "$w"
    at 58 366; line Y
    shot seam
    menu_garment; at 261 156; sleep 1
    para 3                              # Key-in: the dart's point and pivot typed
    at 58 156; draw 0 9
    at 21 190; line 8,0; line 8,7; line 1; line 4
    shot dart-preview
    line Y
    shot dart
    grade
    show_grading
    shot all-sizes
    dxf_export 1 "bodice-seam-$w"
    find "$PROTAMSU_DRIVE_C" -iname "bodice-seam-$w*" -exec cp {} "$OUT/" \;
    seam_figures "$OUT" "bodice-seam-$w" "$w" 8
  )
done; fi
echo "walk: screenshots in $OUT_ALL" >&2
