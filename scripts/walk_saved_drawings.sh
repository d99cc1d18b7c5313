#!/usr/bin/env bash
# Walks a drawing saved one day and opened the next in Tamsu on a real
# display, as a user does: README's sizes and bodice with notches on its
# two top corners, two rectangle pieces beside it, the grade; Save with
# "Save it to its size file too?" No and the name Flap; File > END. Tamsu
# started again on the same drive: the toolbar's open with "Flap" typed
# (no extension), the grade. Saved as Sleeve, changed, then the recent
# drawing Flap answered No to dropping the changes: the caption still names
# Sleeve, and Save proposes Sleeve.Gph and writes it; Flap.Gph stays byte
# for byte. A screenshot after each step; look at every one.
#
#   bash scripts/walk_saved_drawings.sh [OUT]    # screenshots into OUT (default a new temporary folder)
#   WALK_CHINESE=1 bash scripts/walk_saved_drawings.sh [OUT]
#
# Needs the build and ../shared/tools/xdisplay.sh (XDISPLAY_SH names
# another). The program gets a drive and a HOME of its own.
OUT=${1:-$(mktemp -d)}
[ "${WALK_CHINESE:-0}" = 1 ] && WALK_LANGUAGE=chinese
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start
GARMENT=$(menu_x 246 176)

# The sizes and the code, as README's first step.
size_window
for s in S L XL M XXL; do size_name "$s"; done
code_name Hip
row=0
for v in 90 100 105 95 110; do size_value 0 $row "$v"; row=$((row + 1)); done
size_close
shot size-table

# The bodice's outline from formulas of Hip, its piece on the corners, the
# notches on its two top corners.
para 3
menu_pattern; at 160 28; sleep 1
at 59 183; line 0,0
at 59 447
for v in Hip/4 0 0 40 -Hip/4 0 0 -40; do line "$v"; done
xd_key Escape
shot outline
find_outline "$(last_shot outline)" 22.5 40
snap 3
cmmd 17
at 24 637
draw 0.3 -0.3; draw 22.2 0.3; line Hip/4,40; draw 0.3 39.6
at 96 637
shot first-piece
snap 1
menu_garment; at 261 202; sleep 1
at 58 156; draw 11 0           # Seam: "Select Piece", a click on its outline
at 58 200; line 1              # "Default Value"
at 58 366; line Y              # "Finish Seam"
shot seam
menu_garment; at 261 223; sleep 1
at 58 156; draw 11 40
at 21 397; draw 22.5 40; draw 0 40; xd_key Escape
shot notches

# Two rectangle pieces beside it (Garment > New Piece, "Rectangle").
for corner in 40,0 60,0; do
  at "$GARMENT" 8; at $((GARMENT + 26)) 28; sleep 1
  at 17 438
  line "$corner"; line 12; line 20
  xd_key Escape
done
snap 18
shot three-pieces

grade
cp "$(last_shot graded)" "$OUT/graded-first-run.png"

# Save: No to the size file, the name Flap.
save_drawing Flap saved
ls -l "$GRAPH" >&2
md5sum "$GRAPH/Flap.Gph" | tee "$OUT/flap.md5" >&2

# File > END; Tamsu started again on the same drive.
menu_file
shot file-menu
END_Y=${END_Y:-294}
at 40 "$END_Y"
sleep 2
shot ended
if box_up; then shot end-question; xd_key Return; sleep 1; fi
walk_program "$OUT/tamsu-second.log"
shot started-again

# The toolbar's open, "Flap" typed without its extension; the grade.
cmmd 5
shot open-dialog
line Flap
sleep 2
shot opened
if box_up; then shot open-refused; xd_key Return; fi
snap 18
grade

# Saved as Sleeve; a change (Undo Last); the recent drawing Flap answered No.
save_drawing Sleeve sleeve-saved
undo_last
shot changed
menu_file
shot recent-list
at 60 "${RECENT2_Y:-339}"   # the second recent drawing: Flap
sleep 1
shot recent-question
xd_key alt+n
sleep 1
shot recent-declined
xdotool getwindowname "$MAIN" | tee "$OUT/caption-after-no.txt" >&2
cmmd 6
shot save-after-no-question
xd_key alt+n
sleep 1
shot save-after-no-dialog
xd_key Return
sleep 1
if box_up; then shot save-after-no-box; xd_key alt+n; fi
shot save-after-no
if md5sum -c "$OUT/flap.md5" >&2; then echo "walk: Flap.Gph as it was" >&2; else echo "walk: Flap.Gph CHANGED" >&2; fi
ls -l "$GRAPH" >&2
echo "walk: screenshots in $OUT" >&2
