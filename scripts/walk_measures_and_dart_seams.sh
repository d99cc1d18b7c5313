#!/usr/bin/env bash
# Walks two things in Tamsu on a real display, as a user does (see
# walk_tamsu.sh), on a drawing none of the tests use: three sizes of one
# code W (40, 44, 48), a W x 30 piece drawn by key-in and Easy pieces.
#  1. Garment > Measure: "Select Pcs", a code "Hem" measured by two clicks
#     beside the bottom corners, a code "Typed" by two typed points (2,0 and
#     30,0); graded at the view's zoom, then zoomed in by the toolbar's
#     "Zoom in" and graded again; the measure palette shows Hem 40 (the
#     clicks taken to the corners) and Typed 28 (the typed points kept), and
#     the size window is shot after each grade.
#  2. For a seam of 3 and of 5 (a program each): the piece with its seam,
#     an upright dart opened at (20, 0) with its pivot (20, 8), 1 from the
#     pivot and 2 wide, graded, and the AAMA export; ezdxf reads the cut
#     line and sew line of every size block the file holds and prints the
#     nearest and farthest a cut point stands from the sew line (the seam's
#     width; a square corner's mitre, which the sides' offsets meeting at
#     the mouth pass a little where the opening turned them past square).
#     Look at every screenshot.
#
#   bash scripts/walk_measures_and_dart_seams.sh [OUT]   # screenshots into OUT (default a new temporary folder)
#
# Needs the build and ../shared/tools/xdisplay.sh, as walk_tamsu.sh does.
OUT_ALL=${1:-$(mktemp -d)}
LIB="$(dirname "$0")/tamsu_walk_lib.sh"

drawing() {  # the size table and the piece, as step 0 of each part
  shot started
  menu_file; at 67 248; shot new-graphy
  size_table "S M L" "W 40 44 48"
  keyed_outline W 0 0 30 -W 0 0 -30
  find_outline "$(last_shot outline)" 40 30
  easy_piece 0.3,0.3 39.7,0.3 39.7,29.7 0.3,29.7
}

sizes_shown() {  # the size window, shot, closed
  size_window
  shot "$1"
  size_close
}

# ---- 1. The measures, graded at two zooms ----
(
  OUT=$OUT_ALL/measures
  # shellcheck source=scripts/tamsu_walk_lib.sh
  source "$LIB"
  walk_start
  drawing
  snap 1
  menu_garment; at 269 93; sleep 1
  shot measure-palette
  at 58 155; draw 20 0                # Select Pcs
  at 58 259; line Hem                 # New SizeName
  at 22 347                           # the straight length: its first picture
  draw 0.8 -0.6; draw 39.3 0.5
  shot hem-measured
  para 3                              # Key-in: the points typed
  at 58 259; line Typed
  at 22 347
  line 2,0; line 30,0
  shot typed-measured
  xd_key Escape
  grade
  sizes_shown sizes-after-grade-zoom-1
  # The toolbar's "Zoom in", its centre picked on the piece's middle.
  at 441 60; draw 20 15
  shot zoomed
  grade
  sizes_shown sizes-after-grade-zoomed
)

# ---- 2. A dart under seams of 3 and 5, read back from the AAMA file ----
for w in 3 5; do
  (
    OUT=$OUT_ALL/seam-$w
    # shellcheck source=scripts/tamsu_walk_lib.sh
    source "$LIB"
    walk_start
    drawing
    snap 1
    seam_of "$w" 20 0
    menu_garment; at 261 156; sleep 1
    at 58 156; draw 20 0
    para 3                              # Key-in: the dart's point and pivot typed
    at 21 190; line 20,0; line 20,8; line 1; line 2
    shot dart-preview
    line Y
    shot dart
    grade
    snap 8
    shot all-sizes
    dxf_export 1 "dart-seam-$w"
    find "$PROTAMSU_DRIVE_C" -iname "dart-seam-$w*" -exec cp {} "$OUT/" \;
    seam_figures "$OUT" dart-seam- "$w" 20
  )
done
echo "walk: screenshots in $OUT_ALL" >&2
