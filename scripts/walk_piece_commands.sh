#!/usr/bin/env bash
# Walks the piece commands in Tamsu on a real display, as a user does (see
# walk_tamsu.sh): a back yoke of one code over three sizes, Bk wide and 12
# high, with a seam of 1; a facing 4 deep from its top edge, its side named
# by a plain point; the yoke widened by 4 on the translation palette; a cut
# across it confirmed by Enter; the grade; the garment files for the marker,
# whose size files give each piece's extents in every size. The keyboard
# focus stays wherever the last click left it; a screenshot after each
# step. Look at every screenshot.
#
#   bash scripts/walk_piece_commands.sh [OUT]    # screenshots into OUT (default a new temporary folder)
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start

# The garment files NAME for the marker, and each size file's pieces: the
# cut line's extents and, for a piece with a seam, the sew line's (the
# points of class 10) and the allowance on each side.
garment_report() {
  garment_files "$1"
  local f
  for f in "$PROTAMSU_DRIVE_C"/ProTamsu/Garment/"$1"?*.Gam; do
    tr -d '\r' <"$f" | awk -F, -v f="$(basename "$f")" '
      function report() {
        if (cx0 == "") return
        printf "walk: %s piece: cut line %.3f x %.3f", f, cx1 - cx0, cy1 - cy0
        if (sx0 != "") printf ", sew line %.3f x %.3f, allowance %.3f %.3f %.3f %.3f", sx1 - sx0, sy1 - sy0, sx0 - cx0, cx1 - sx1, sy0 - cy0, cy1 - sy1
        printf "\n"
        cx0 = cx1 = cy0 = cy1 = sx0 = sx1 = sy0 = sy1 = ""
      }
      $3 == -1 { report(); extents = 0; next }
      $3 == 100 { extents++; next }
      extents == 2 && NF == 3 && $3 !~ /"/ && $3 >= 0 {
        c = $3 % 100
        if (c < 10) { if (cx0 == "" || $1 < cx0) cx0 = $1; if (cx1 == "" || $1 > cx1) cx1 = $1; if (cy0 == "" || $2 < cy0) cy0 = $2; if (cy1 == "" || $2 > cy1) cy1 = $2 }
        else if (c < 20) { if (sx0 == "" || $1 < sx0) sx0 = $1; if (sx1 == "" || $1 > sx1) sx1 = $1; if (sy0 == "" || $2 < sy0) sy0 = $2; if (sy1 == "" || $2 > sy1) sy1 = $2 }
      }' >&2
  done
}

# 1. The sizes S, M, L and the code Bk.
shot started
size_window
for s in S M L; do size_name "$s"; done
code_name Bk
sleep 1
row=0
for v in 40 42 44; do size_value 0 $row "$v"; sleep 0.5; row=$((row + 1)); done
shot size-table
size_close

# 2. Key-in, Pattern > Segment: the outline from 0,0 by dX and dY.
para 3
menu_pattern; at 160 28; sleep 1
at 59 183; line 0,0
at 59 447
for v in Bk 0 0 12 -Bk 0 0 -12; do line "$v"; done
xd_key Escape
shot outline
find_outline "$(last_shot outline)" 40 12

# 3. "Snap to all end points"; Easy pieces: the four corners; "Finish the piece".
snap 3
cmmd 17
at 24 637
draw 0.2 -0.2; draw 39.8 0.2; draw 39.8 11.8; draw 0.2 11.8
at 96 637
shot piece

# 4. Smart snap; Garment > Seam: 1 all round.
snap 1
menu_garment; at 261 202; sleep 1
at 58 156; draw 20 0
at 58 200; line 1
at 58 366; line Y
shot seam

# 5. Garment > Facing, "parallel at a distance": the top edge, the side
#    named by the plain point 20,6, 4 deep; the control point at the top
#    left corner; the mirror axis through 20,20 (angle 0).
menu_garment; at 261 135; sleep 1
shot facing-palette
at 58 156; draw 20 0
at 20 276
line 0,12; line Bk,12; line 20,6; line 4
draw 0 12
line 20,20
shot facing

# 6. Garment > Translation, "Widen the piece by a length in x": 4; the
#    grade and the garment files, each size's sew line 4 wider, its
#    allowance still 1.
menu_garment; at 261 179; sleep 1
shot translation-palette
at 58 156; draw 20 0
at 20 424; line 4
xd_key Escape
shot widened
grade
garment_report widened

# 7. Garment > Cut or Connect, "a cut line through a point parallel to a
#    line": 0,6 / Bk,6 / 20,6, then Enter on the empty command line.
menu_garment; at 261 114; sleep 1
shot cut-palette
at 58 156; draw 20 0
at 58 254
line 0,6; line Bk,6; line 20,6
shot cut-line
xd_key Return
shot cut

# 8. The grade, the snap pop-up's "Redraw with all graded sizes", and the
#    garment files; each size file's pieces by their extents.
grade
snap 8
shot all-sizes
garment_report yoke
