#!/usr/bin/env bash
# Where Tamsu's pop-up windows stand and where the keys go, and the words
# and pictures they show, on a real display (Xvfb, openbox, X events by
# xdotool), with the command area on the left and then on the right:
#   - Save of an empty drawing says why nothing is saved;
#   - the piece-text and piece-use tables (Garment > Context, "Piece Texts",
#     "Piece Use") stand at the drawing's top beside the command area;
#   - the curve window (Pattern > Curve, "Open Curve") stands against the
#     command area without covering the curve palette, asks for the curve's
#     points at once, takes three typed points and closes on Escape, the
#     curve stored;
#   - the symbol palette's pictures;
#   - with the size window open, a width of 0 refused by its box: the width
#     typed after the box reaches the rectangle's step;
#   - the switch to Chinese (File > Setup, "English" unticked) with the
#     molds palette standing: its words, the title, the file dialog's words.
# A screenshot a step into OUT (default a new temporary folder): look at
# every one.
#
#   bash scripts/walk_windows_and_words.sh [OUT]
OUT=${1:-$(mktemp -d)}
ROOT_OUT=$OUT
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"

# ---- The command area on the left ----
OUT=$ROOT_OUT/left
walk_start
shot started
cmmd 6; sleep 1; shot empty-save
xd_key Return; sleep 0.5
text_tables 59
curve_window 59
at 246 8; at 267 244; sleep 1; shot symbol-palette
size_window
shot size-window
at 246 8; at 272 28; sleep 0.5
at 17 438; line 0,0
line 0; sleep 0.8; shot refused-width-box
xd_key Return; sleep 0.8
line 200; line 100; sleep 0.5
shot rectangle-after-box
xd_stop; trap - EXIT

# ---- The command area on the right ----
OUT=$ROOT_OUT/right
n=0
walk_drive
area_right
walk_display
walk_program
shot started
RIGHT_X=$(($(xwininfo -id "$MAIN" | awk '/Width/ {print $NF}') - 61))
text_tables "$RIGHT_X"
curve_window "$RIGHT_X"
xd_stop; trap - EXIT
# ---- The switch to Chinese with the molds palette standing ----
OUT=$ROOT_OUT/chinese
n=0
walk_start
at 246 8; at 272 28; sleep 0.5
at 17 438; for v in 0,0 200 100; do line "$v"; done
xd_key Escape
save_drawing Flap saved
menu_file; at 59 225; sleep 1; at 40 154; sleep 0.5   # File > Template, its "Make Molds"
shot molds-english
menu_file; at 50 51; sleep 1.5
SET=$(xd_wait_window '^Settings')
read -r SX SY < <(corner "$SET")
xd_click $((SX + 192)) $((SY + 16)); sleep 1
shot setup-paper-tab
xd_click $((SX + 267)) $((SY + 156)); sleep 2
shot switched-to-chinese
xd_key Escape; sleep 0.5
cmmd 5; sleep 1.5
box_up && { shot open-question; xd_key Return; sleep 1; }
shot open-dialog-chinese
xd_key Escape; sleep 0.5
shot after-open-dialog
xd_stop; trap - EXIT
echo "walk: screenshots in $ROOT_OUT"
