#!/usr/bin/env bash
# Walks a narrow dart near a corner under a wide seam in Tamsu on a real
# display, as a user does (see walk_tamsu.sh): three sizes of one code W
# (20, 22, 24), a W x 20 piece drawn by key-in and Easy pieces, its seam
# (5, then 4.99, a program each), then a dart opened in the lower edge at
# (14.88, 0) leaning toward the corner after it (its pivot (17.11, 12.64)),
# 1 from its pivot and 0.55 wide, graded. The offsets of its legs meet some
# 200 below it; the cut line must still go round the whole piece. Then the
# AAMA export with the "all sizes" switch on: ezdxf reads every block's cut
# line (layer 1) and sew line (layer 14) and prints how near and how far a
# cut point stands from the sew line and the area the cut line holds
# against the sew line's. Look at every screenshot.
#
#   bash scripts/walk_narrow_dart_seam.sh [OUT]   # screenshots into OUT (default a new temporary folder)
#
# Another piece's dart and seams may be given: SEAMS (the widths, one
# program each) and DART (the dart's point, pivot, distance and mouth; more
# darts, opened in turn, after a " / "), e.g.
#   SEAMS=2.46 DART="18.10,0 13.98,6.88 1 0.54" bash scripts/walk_narrow_dart_seam.sh
#   SEAMS=2.92 DART="5.31,0 1.24,8.77 1 1.20 / 15.12,0 16.22,7.58 1 1.57" bash scripts/walk_narrow_dart_seam.sh
#
# Needs the build and ../shared/tools/xdisplay.sh, as walk_tamsu.sh does.
OUT_ALL=${1:-$(mktemp -d)}
LIB="$(dirname "$0")/tamsu_walk_lib.sh"

DARTS=${DART:-14.88,0 17.11,12.64 1 0.55}
for w in ${SEAMS:-5 4.99}; do
  (
    OUT=$OUT_ALL/seam-$w
    # shellcheck source=scripts/tamsu_walk_lib.sh
    source "$LIB"
    walk_start
    shot started
    menu_file; at 67 248; shot new-graphy
    size_table "S M L" "W 20 22 24"
    keyed_outline W 0 0 20 -W 0 0 -20
    find_outline "$(last_shot outline)" 20 20
    easy_piece 0.2,0.2 19.8,0.2 19.8,19.8 0.2,19.8
    snap 1
    seam_of "$w" 10 0
    # The darts, their points typed (Key-in); the piece picked by its left side.
    mapfile -t opened < <(tr '/' '\n' <<<"$DARTS")
    for i in "${!opened[@]}"; do
      read -r -a dart <<<"${opened[$i]}"
      menu_garment; at 261 156; sleep 1
      para 3
      at 58 156; draw 0 10
      at 21 190; for v in "${dart[@]}"; do line "$v"; done
      shot "dart-$((i + 1))-preview"
      line Y
      shot "dart-$((i + 1))"
    done
    grade
    snap 8
    shot redrawn-with-the-sizes
    show_grading
    shot all-sizes-switched-on
    dxf_export 1 "sizes-${w/./}"  # no dot: it would start the extension
    find "$PROTAMSU_DRIVE_C" -iname "sizes-${w/./}*" -exec cp {} "$OUT/" \;
    mouths=(); for d in "${opened[@]}"; do d=${d# }; mouths+=("${d%%,*}"); done
    seam_figures "$OUT" "sizes-${w/./}" "$w" "${mouths[@]}"
  )
done
echo "walk: screenshots in $OUT_ALL" >&2
