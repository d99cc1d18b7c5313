#!/usr/bin/env bash
# Walks a collar band in Tamsu on a real display, as a user does (see
# walk_tamsu.sh): two codes over three sizes, the band's outline keyed in
# with a slanted front, an easy piece, the grade; then the plot window
# ("Only Save" with no plot file, then into a plot file that hp2xx reads),
# the molds' "Save Plot" over that file (its question answered No), the
# print window's "Print 1:1" at a corner whose page holds nothing and at
# one whose page holds the band (pdftoppm measures it), "Picture Size" and
# "Save Picture" (the bitmap's size), the size table printed in English,
# the language switched in the settings window and the size table printed
# again in Chinese. A screenshot after each step. Look at every screenshot.
#
#   bash scripts/walk_collar.sh [OUT]    # screenshots into OUT (default a new temporary folder)
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start
D=$PROTAMSU_DRIVE_C/ProTamsu

# 1. The sizes S, M, L and the codes Neck and Band.
shot started
size_table "S M L" "Neck 38 40 42" "Band 6 6.5 7"

# 2. Key-in, Pattern > Segment: Neck/2 long, Band high, the front slanted.
keyed_outline Neck/2 0 0 Band-1 -3 1 3-Neck/2 0 0 -Band
find_outline "$(last_shot outline)" 19 6

# 3. "Snap to all end points"; Easy pieces: the five corners, "Finish the piece".
easy_piece 0.2,0.2 18.8,0.2 18.8,4.8 16,5.8 0.2,5.8
grade

# 4. File > Plotter: "Only Save" with no plot file, "Plot 1:1": the box says
#    nothing was written. Then "Plot File" Collar.Plt and "Plot 1:1" again.
menu_file; at 51 183; sleep 1
at 13 487
at 58 685; sleep 1.5
shot only-save-no-file
xd_key Return
shot only-save-no-file-closed
at 58 444; sleep 1
line "$D/DazEdev/Dora/Collar.Plt"; sleep 0.5
at 58 685; sleep 2
shot plotted
(cd "$OUT" && hp2xx -m png -f collar-plot.png "$D/DazEdev/Dora/Collar.Plt" >/dev/null 2>&1) &&
  echo "walk: hp2xx read the plot: $(identify -format '%wx%h' "$OUT/collar-plot.png")" >&2
before=$(md5sum <"$D/DazEdev/Dora/Collar.Plt")

# 5. File > Template: "Make Molds" opened, "Save Plot" over Collar.Plt: the
#    question, answered No; the plot file stays.
menu_file; at 51 225; sleep 1
at 34 154
shot molds
at 59 518; sleep 1
shot molds-save-plot-question
xd_key alt+n
[ "$(md5sum <"$D/DazEdev/Dora/Collar.Plt")" = "$before" ] && echo "walk: the plot file stayed" >&2 ||
  echo "walk: the plot file CHANGED" >&2

# 6. File > Printer: "Print 1:1" at -1,-1 (its page holds nothing), then at 20,7.
menu_file; at 51 204; sleep 1
at 58 289; sleep 0.5
shot print-11-prompt
line "-1,-1"; sleep 1.5
shot print-11-empty-page
xd_key Return
at 58 289; sleep 0.5
line "20,7"; sleep 1.5
shot print-11-dialog
line "$D/collar11.pdf"; sleep 1.5
pdftoppm -r 72 -singlefile -gray "$D/collar11.pdf" "$OUT/collar11" &&
  echo "walk: the print's ink $(convert "$OUT/collar11.pgm" -negate -trim -format '%wx%h' info:) points at 72 to the inch" >&2

# 7. "Picture Size" 200 high, 300 wide; "Picture File"; "Save Picture" about 9.5,3.
at 58 463; line 200; line 300
at 58 486; sleep 1
line "$D/collar.bmp"; sleep 0.8
at 58 529; sleep 0.5
line "9.5,3"; sleep 1.5
shot save-picture-question
xd_key alt+y; sleep 1
shot picture-saved
echo "walk: the bitmap $(identify -format '%wx%h' "$D/collar.bmp")" >&2

# 8. The size table printed in English; File > Setup, "Paper and Plot",
#    "English" cleared; the size table printed again, now in Chinese.
at 58 312; sleep 1.5
line "$D/table_en.pdf"; sleep 1.5
menu_file; at 51 51; sleep 1.5
xd_click 534 215; sleep 0.8
xd_click 609 355; sleep 1.5
shot chinese
menu_file; sleep 0.6
shot chinese-file-menu
xd_key Escape
at 58 314; sleep 1.5
line "$D/table_cn.pdf"; sleep 1.5
shot chinese-size-table-printed
for l in en cn; do
  pdftoppm -r 100 -singlefile -png "$D/table_$l.pdf" "$OUT/table-$l"
  echo "walk: table_$l.pdf: $(pdftotext "$D/table_$l.pdf" - | head -2 | tr '\n' ' ')" >&2
done
