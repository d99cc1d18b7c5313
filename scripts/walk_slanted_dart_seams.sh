#!/usr/bin/env bash
# Walks slanted darts under wide seams in Tamsu on a real display, as a user
# does (see walk_tamsu.sh), on a drawing none of the tests use: three sizes
# of one code W (40, 44, 48), a W x 30 piece drawn by key-in and Easy
# pieces. For a seam of 3 and of 5 (a program each): the seam, then two
# darts opened in the lower edge, one at (12, 0) leaning right (its pivot
# (17, 9)) and one at (28, 0) leaning left (its pivot (23, 9)), each 1 from
# its pivot and 2 wide, graded. Then the AAMA export twice:
#  - after "Redraw with all graded sizes" of the snap pop-up, which draws
#    the sizes once and leaves the display switch as it was: the export
#    writes the size shown alone;
#  - after the parameter toolbar's "all sizes" switch: a block per size.
# ezdxf reads every block's cut line (layer 1) and sew line (layer 14) and
# prints how near and how far a cut point stands from the sew line, over
# the piece and beside each dart's mouth (the seam's width; a square
# corner's mitre). Look at every screenshot.
#
#   bash scripts/walk_slanted_dart_seams.sh [OUT]   # screenshots into OUT (default a new temporary folder)
#
# Needs the build and ../shared/tools/xdisplay.sh, as walk_tamsu.sh does.
OUT_ALL=${1:-$(mktemp -d)}
LIB="$(dirname "$0")/tamsu_walk_lib.sh"

for w in 3 5; do
  (
    OUT=$OUT_ALL/seam-$w
    # shellcheck source=scripts/tamsu_walk_lib.sh
    source "$LIB"
    walk_start
    shot started
    menu_file; at 67 248; shot new-graphy
    size_table "S M L" "W 40 44 48"
    keyed_outline W 0 0 30 -W 0 0 -30
    find_outline "$(last_shot outline)" 40 30
    easy_piece 0.3,0.3 39.7,0.3 39.7,29.7 0.3,29.7
    snap 1
    seam_of "$w" 20 0
    # The darts, their points typed (Key-in); the piece picked by its left side.
    menu_garment; at 261 156; sleep 1
    for dart in "12,0 17,9" "28,0 23,9"; do
      read -r where pivot <<<"$dart"
      para 3
      at 58 156; draw 0 15
      at 21 190; line "$where"; line "$pivot"; line 1; line 2
      shot "dart-preview-${where%%,*}"
      line Y
      shot "dart-${where%%,*}"
    done
    grade
    snap 8
    shot redrawn-with-the-sizes
    dxf_export 1 "once-$w"
    show_grading
    shot all-sizes-switched-on
    dxf_export 1 "sizes-$w"
    find "$PROTAMSU_DRIVE_C" -iname "once-$w*" -exec cp {} "$OUT/" \;
    find "$PROTAMSU_DRIVE_C" -iname "sizes-$w*" -exec cp {} "$OUT/" \;
    seam_figures "$OUT" once- "$w" 12 28
    seam_figures "$OUT" sizes- "$w" 12 28
  )
done
echo "walk: screenshots in $OUT_ALL" >&2
