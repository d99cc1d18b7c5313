#!/usr/bin/env bash
# A marker maker's day in Vudo on a real display (Xvfb, openbox, X events by
# xdotool): install from the CD folder into an empty drive, open the example
# garment, assort sizes, lay by hand, Start Lay, Optimal stopped by Escape
# with the pointer on the message row and on the stock strip, the plot, NC
# and print windows, the information window from its button, maximize and
# restore. Each step leaves a screenshot in the folder given (default
# walk_shots); look at every one. Needs a build with the vudo and cd_image
# targets, and the display helper PROTAMSU_XDISPLAY names (xd_start ...).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-walk_shots}
mkdir -p "$SHOTS"
source "${PROTAMSU_XDISPLAY:?the display helper script}"
export PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d) PROTAMSU_DRIVE_D="$ROOT/build/cd_image"
export LANG=en_US.UTF-8
trap xd_stop EXIT
xd_start
shot() { sleep "${2:-0.6}"; xd_shot "$SHOTS/$1.png"; echo "shot $1"; }
# The window's top-left corner on the screen (its client area).
origin() { eval "$(xdotool getwindowgeometry --shell "$1")"; OX=$X; OY=$Y; }
at() { xd_click $((OX + $1)) $((OY + $2)) "${3:-1}"; }

# 1. Install from the CD into the empty drive: "Install All", then Setup,
# and each later page with its default button.
xd_run "$PROTAMSU_DRIVE_D/install"
win=$(xd_wait_window "Install Software")
shot 01_install_first 1
origin "$win"; echo "origin $OX $OY"
at 77 95   # Setup
shot 02_install_setup 3
for page in 3 4 5 6; do
  xd_key Return
  shot "0${page}_install_page" 2
done
(cd "$PROTAMSU_DRIVE_C" && find . -maxdepth 3 | sort | head -40) > "$SHOTS/installed.txt"

# 2. Vudo on the installed drive.
xd_key Return  # the installer's last box, if it still waits
XD_LOG="$SHOTS/vudo.log" xd_run "$ROOT/build/marker/app/vudo"
win=$(xd_wait_window Marker) || win=$(xd_wait_window Vudo)
shot 10_vudo_started 2
origin "$win"; echo "vudo origin $OX $OY"
xdotool getwindowgeometry "$win"
# Screen positions below are those of the window as openbox first places it
# (800 x 600, centred on the 1920 x 1080 screen).
xd_click 579 268; shot 11_file_menu
EX=$(find "$PROTAMSU_DRIVE_C" -iname Shirt.Gar | head -1); echo "example $EX"
xd_click 646 353; shot 12_garment_window 1
gw=$(xd_wait_window "Garment"); xdotool getwindowgeometry "$gw" 2>/dev/null
xd_click 186 196; shot 13_garment_file_dialog 1.5
xd_type "$EX"; xd_key Return; shot 14_garment_loaded 2
# Three sizes, one garment each: the code list walks S, M, L, the assortment 1.
for size in 1 2 3; do
  xd_click 470 240; xd_key Down Return
  [ "$size" = 3 ] || { xd_click 470 196; xd_key Down Return; }
done
shot 15_assorted 1
xd_click 470 280; shot 15_garment_ok 1
# The information button of the parameter toolbar, where the screen shows it.
xd_click 1011 319; shot 16_information_window 1.5
xd_key Escape
# Maximized and restored: the buttons of the title bar.
xd_click 1333 249; shot 17_maximized 1.5
xdotool getwindowgeometry "$win"
xdotool mousemove 960 8 click --repeat 2 1; shot 18_restored 1.5
xdotool getwindowgeometry "$win"
xd_click 790 127   # the information window closes
xd_click 633 268; shot 19_set_layout_menu 1
xd_click 661 414; shot 20_auto_marker 1.5
aw=$(xd_wait_window "Auto"); xdotool getwindowgeometry "$aw" 2>/dev/null
xd_click 198 261; shot 21_start_lay 6
# Optimal for 20 s, stopped by Escape with the pointer on the message row,
# then on the stock strip.
for where in "800 346 message_row" "700 810 stock_strip"; do
  set -- $where
  xd_click 633 268; xd_click 661 414; sleep 1
  xd_click 619 261; xd_key ctrl+a; xd_type 20
  xd_click 326 261; sleep 3
  xdotool mousemove --sync "$1" "$2"; shot "22_optimal_running_$3" 1
  start=$(date +%s); xd_key Escape; sleep 1
  shot "23_optimal_escaped_$3" 0.5
  echo "Optimal after Escape on the $3: $(( $(date +%s) - start )) s" | tee -a "$SHOTS/optimal.txt"
done
