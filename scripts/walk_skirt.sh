#!/usr/bin/env bash
# Walks a second pattern in Tamsu on a real display, as a user does (see
# walk_tamsu.sh): a skirt of two codes over three sizes, its side seam a
# curve through a point typed as a formula of both codes, a dart, a seam of
# two widths, notches, a grain line, a label, the grade, three undos and
# redos, save, New, open and save again, and the AAMA and TIIP exports
# through their dialogs. The keyboard focus stays wherever the last click
# left it; a screenshot after each step. Look at every screenshot.
#
#   bash scripts/walk_skirt.sh [OUT]    # screenshots into OUT (default a new temporary folder)
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start

# 1. The sizes S, M, L and the codes Hip and Len, each value after a click
#    on its cell.
shot started
size_window
for s in S M L; do size_name "$s"; done
code_name Hip
code_name Len
row=0
for v in 90 96 102; do size_value 0 $row "$v"; row=$((row + 1)); done
row=0
for v in 40 42 44; do size_value 1 $row "$v"; row=$((row + 1)); done
shot size-table
size_close
shot size-window-closed

# 2. Key-in, Pattern > Segment: the outline from 0,0 by dX and dY.
para 3
menu_pattern; at 160 28; sleep 1
at 59 183; line 0,0
at 59 447
for v in Hip/4 0 0 Len -Hip/4 0 0 -Len; do line "$v"; done
xd_key Escape
shot outline
find_outline "$(last_shot outline)" 22.5 40

# 3. "Snap to all end points"; Easy pieces: the corners clicked, the side
#    seam's middle typed as a formula point; "Corner or curve point" on the
#    typed point (typed again) makes the side a curve; "Finish the piece".
snap 3
cmmd 17
at 24 637
draw 0.3 -0.3; draw 22.2 0.3
line "Hip/4+Len/40,Len/2"
draw 22.2 39.6; draw 0.3 39.6
shot control-points
at 60 637
line "Hip/4+Len/40,Len/2"
xd_key Escape
shot curve-point
at 96 637
shot piece

# 4. Smart snap; Garment > Seam: 1 all round, 2 on the curved side.
snap 1
menu_garment; at 261 202; sleep 1
at 58 156; draw 11 0
at 58 200; line 1
at 58 240; draw 22.5 0; draw 22.5 40; line 2
at 58 366; line Y
shot seam

# 5. Garment > Notch: a notch at each top corner.
menu_garment; at 261 223; sleep 1
at 58 156; draw 11 40
at 21 397; draw 22.5 40; draw 0 40; xd_key Escape
shot notches

# 6. Garment > Darts: a dart at the hem's middle, Hip/45 wide.
menu_garment; at 261 156; sleep 1
at 58 156; draw 11 0
at 21 190; draw 11.25 0; draw 11.25 15; line 2; line Hip/45
line Y
shot dart

# 7. The grain (the command toolbar's "Grain"): "Select Pcs" and the
#    piece, "Grain 2 Pts" between two clicks, no shortening.
cmmd 34; sleep 1
at 59 156; draw 11 40
at 59 236; draw 6 8; draw 6 32; line 0
xd_key Escape
shot grain

# 8. Garment > Context: the label "Skirt".
menu_garment; at 261 267; sleep 1
at 58 156; draw 11 40
at 58 362; line Skirt
shot label

# 9. The grade; the snap pop-up's "Redraw with all graded sizes".
grade
snap 8
shot all-sizes

# 10. Three undos and three redos.
for k in 1 2 3; do undo_last; shot "undo-$k"; done
for k in 1 2 3; do cmmd 39; shot "redo-$k"; done

# 11. Save (No to a size file of its own), New, open, save again.
save_drawing skirt saved
menu_file; at 67 248
shot new-after-save
cmmd 5
shot open-dialog
line skirt.Gph
shot opened
cp "$PROTAMSU_DRIVE_C/ProTamsu/Graph/skirt.Gph" "$OUT/skirt-first.Gph"
save_drawing skirt saved-again
cmp -s "$OUT/skirt-first.Gph" "$PROTAMSU_DRIVE_C/ProTamsu/Graph/skirt.Gph" &&
  echo "walk: saved again, the same bytes" >&2 || echo "walk: saved again, the bytes differ" >&2

# 12. The grade of the drawing opened (an export writes the sizes graded
#     since it was opened), then the AAMA and TIIP exports through their
#     dialogs.
grade
dxf_export 1 skirt-aama
dxf_export 2 skirt-tiip
find "$PROTAMSU_DRIVE_C/ProTamsu" -iname 'skirt*' >&2
