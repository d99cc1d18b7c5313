#!/usr/bin/env bash
# Walks Tamsu's picture, palette, undo and calculator windows on a real
# display (Xvfb and openbox, real X mouse and key events), on a drive and
# HOME of their own. Screenshots go to the folder given (default /tmp/walk):
#   01 the Easy pieces palette in its segment layout, an easy segment drawn
#   02 the palette in its curve layout (the mouse over the curve frame)
#   03 the print window
#   04 "Save Picture": the rectangle to place
#   05 the picture in place of the drawing area, the question asked
#   06 the drawing back in its own colours; 07 the saved bitmap itself
#   08 "Clip Example" in help mode: the clip in the help window's example
#   09 the undo window; 10 its command list dropped down in help mode
#   11 the calculator: a wrap; 12 a sign change of the wrapped line
#   13 the Swift Key window; 14 the same after the window manager made it larger
#   15 the Edit Screen window made larger: its own size back, its layout page;
#   16 its command toolbar page
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-/tmp/walk}
mkdir -p "$OUT"
source /work/shared/tools/xdisplay.sh
export PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d)
mkdir -p "$PROTAMSU_DRIVE_C/ProTamsu"
"$ROOT/build/cad/app/tamsu_lay_data" "$ROOT/build/data" >/dev/null
xd_start
trap xd_stop EXIT
XD_LOG="$OUT/tamsu.log" xd_run "$ROOT/build/cad/app/tamsu"
sleep 3
MAIN=$(xd_wait_window '^Tamsu$')
corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'; }
read -r MX MY < <(corner "$MAIN")
at() { xd_click $((MX + $1)) $((MY + $2)); sleep 0.4; }          # a click in the main window's client area
hover() { xdotool mousemove $((MX + $1)) $((MY + $2)); sleep 0.3; xdotool mousemove $((MX + $1 + 2)) $((MY + $2 + 1)); sleep 0.8; }
line() { xd_type "$1"; xd_key Return; sleep 0.3; }
shot() { sleep 0.8; xd_shot "$OUT/$1.png"; }

# A size, so that the undo window has a size to draw again.
at 19 7; at 45 72; sleep 1
SIZE=$(xd_wait_window '^Size')
read -r SX SY < <(corner "$SIZE")
xd_click $((SX + 477)) $((SY + 63)); sleep 0.4; line S
xd_click $((SX + 508)) $((SY - 11)); sleep 0.8   # the size window's close button

# The Easy pieces palette (Geometry > Circle (Geo)): an easy segment, then
# the mouse over the curve frame's title.
at 69 7; at 99 70; sleep 1.5
at 24 213; at 439 290; at 839 540; xd_key Escape
shot 01_easy_segment_layout
hover 41 512
shot 02_easy_curve_layout

# File > Printer: the picture's size (60 high, 80 wide), its file, Save Picture.
at 19 7; at 52 204; sleep 1.5
shot 03_print_window
at 59 464; line 60; line 80
at 59 486; sleep 1.5; line walk.bmp; sleep 1
at 59 529; hover 644 392
shot 04_save_picture_rectangle
at 644 392; sleep 1
shot 05_save_picture_question
xd_key Return; sleep 1                            # Yes
shot 06_after_save
PICT=$(find "$PROTAMSU_DRIVE_C" -iname walk.bmp | head -1)
if [ -n "$PICT" ]; then identify "$PICT"; convert "$PICT" "$OUT/07_saved_bitmap.png"; else echo "walk: no picture saved" >&2; fi

# Help mode (the command toolbar's help button), Clip Example, a click
# below the help window.
at 842 31; sleep 1
at 58 399; hover 824 582; at 824 582; sleep 1
shot 08_clip_in_help
at 842 31; sleep 1                                # help mode off

# Undo > Undo Part: the undo window; in help mode its list drops down.
at 450 7; at 487 49; sleep 1.5
UNDO=$(xd_wait_window '^List All Command')
shot 09_undo_window
at 842 31; sleep 1
HP=$(xd_wait_window '^Help$')
xdotool windowmove "$HP" 900 560; sleep 0.8     # the help window off the undo window
read -r UX UY < <(corner "$UNDO")
UW=$(xwininfo -id "$UNDO" | awk '/Width:/ {print $NF}')
xd_click $((UX + UW - 12)) $((UY + 10)); sleep 1   # the list's arrow
shot 10_undo_list_help
xd_key Escape; at 842 31; sleep 1

# The calculator (the keyboard toolbar's button) over "12" on the command
# line: the key below the centre wraps it, the one above changes its sign.
at 203 105; xd_type 12
at 640 106; sleep 1
CALC=$(xd_wait_window '^Calculator')
read -r CX CY < <(corner "$CALC")
at 900 650; xd_click $((CX + 90)) $((CY + 53)); sleep 0.5; xd_type 5
shot 11_calculator_wrap
at 900 650; xd_click $((CX + 90)) $((CY + 9)); sleep 0.5
shot 12_calculator_sign

# The Swift Key window (the parameter toolbar's last button), then made
# larger by the window manager: it takes its own size back.
xd_key Escape
at 948 58; sleep 1.5
SWIFT=$(xd_wait_window '^Swift Key')
shot 13_swift_key
xdotool windowsize "$SWIFT" 700 600; sleep 1
xd_windows | grep -i swift
shot 14_swift_key_resized

# File > Edit Screen, made larger by the window manager; then its second page.
xd_key Escape
at 19 7; at 65 93; sleep 1.5
SCRN=$(xd_wait_window '^Edit Screen')
xdotool windowsize "$SCRN" 900 600; sleep 1
xd_windows | grep -i 'edit screen'
shot 15_edit_screen_resized
read -r EX EY < <(corner "$SCRN")
xd_click $((EX + 150)) $((EY + 16)); sleep 1      # the "Command Toolbar" tab
shot 16_edit_screen_command_page
