#!/usr/bin/env bash
# Vudo's smaller windows on a real display (Xvfb, openbox, X events by
# xdotool): the main window dragged aside and its tool windows opening over
# its fabric view; Setup's Property page; Load Picture with its button and a
# picture chosen; the garment dialog where the example lies; Start Lay;
# Practic with Only Save and what the message field tells; the NC window's
# notch sizes; three maximize-and-restore rounds; Edit Screen's Save and the
# window reopening where it was. Each step leaves a screenshot in the folder
# given (default walk_windows_shots); look at every one. Needs a build with
# the vudo and tamsu_lay_data targets, and the display helper
# PROTAMSU_XDISPLAY names (xd_start ...). Ends with 1 when the window grew
# over the rounds or did not reopen where it was saved.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-walk_windows_shots}
mkdir -p "$SHOTS"
source "${PROTAMSU_XDISPLAY:?the display helper script}"
export PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d) LANG=en_US.UTF-8
# The installed data, the example in Vudo's folder and the empty work folders,
# as the installer leaves them.
"$ROOT/build/cad/app/tamsu_lay_data" "$ROOT/build/data" >/dev/null
mkdir -p "$PROTAMSU_DRIVE_C/ProTamsu/Pelvo/Vudo" "$PROTAMSU_DRIVE_C/ProTamsu/Garment" "$PROTAMSU_DRIVE_C/ProTamsu/Marker"
cp "$ROOT"/build/data/examples/Mark/* "$PROTAMSU_DRIVE_C/ProTamsu/Pelvo/Vudo/"
trap xd_stop EXIT
xd_start
shot() { sleep "${2:-0.6}"; xd_shot "$SHOTS/$1.png"; echo "shot $1"; }
# A window's corner as xdotool gives it; `at` clicks at an offset from it.
# The offsets below are those of the 1920 x 1080 screen with openbox.
origin() { eval "$(xdotool getwindowgeometry --shell "$1")"; OX=$X; OY=$Y; echo "$2 at $OX,$OY ${WIDTH}x$HEIGHT"; }
at() { xd_click $((OX + $1)) $((OY + $2)) "${3:-1}"; }
geo() { eval "$(xdotool getwindowgeometry --shell "$win")"; echo "$1 ${X},${Y} ${WIDTH}x${HEIGHT}"; }
# The close box of a window still shown (a window may have closed itself).
close() {
  local g; g=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 0
  eval "$g"; xd_click $((X + WIDTH - 10)) $((Y - 31)); sleep 0.5
}
status=0

XD_LOG="$SHOTS/vudo.log" xd_run "$ROOT/build/marker/app/vudo"
win=$(xd_wait_window Vudo)
sleep 2
# 1. The main window dragged aside; Setup (command toolbar button 1) opens over its fabric view.
xdotool windowmove "$win" 300 200; sleep 1
origin "$win" main; MX=$OX; MY=$OY
at 10 11; sleep 1
sw=$(xd_wait_window "Setup"); origin "$sw" setup
shot 01_setup_over_the_fabric
at 317 -2; shot 02_setup_property 0.8   # the Property tab
close "$sw"
# 2. Load Picture: the button shows once the picture is clicked; it chooses the picture.
OX=$MX; OY=$MY
at 17 -13; shot 03_file_menu
at 67 8; sleep 1; pw=$(xd_wait_window "Picture"); origin "$pw" picture; PX=$OX; PY=$OY
shot 04_picture_window
at 60 40; shot 05_picture_clicked
xdotool mousemove $((PX + 7)) $((PY - 13)); shot 06_picture_button_tip 2
at 7 -13; shot 07_picture_dialog 1.5
xd_type "$PROTAMSU_DRIVE_C/ProTamsu/DazEdev/Picture/Kavrel.jpg"; xd_key Return; shot 08_picture_shown 1.5
close "$pw"
# 3. The garment window and its dialog, which opens where the example lies.
OX=$MX; OY=$MY
at 17 -13; sleep 0.5; at 84 73; sleep 1.2
gw=$(xd_wait_window "Garment"); origin "$gw" garment; GX=$OX; GY=$OY
shot 10_garment_window
at 55 21; shot 11_garment_dialog_folder 1.5
xd_key ctrl+a; xd_type "$PROTAMSU_DRIVE_C/ProTamsu/Pelvo/Vudo/Shirt.Gar"; xd_key Return; sleep 2
for size in 1 2 3; do
  at 340 21; xd_key Down Return
  at 340 65; xd_key Down Return
done
shot 12_assorted 0.5
at 340 106; shot 13_garment_ok 1
# 4. Start Lay from the Auto Marker window.
OX=$MX; OY=$MY
at 71 -12; sleep 0.5; at 99 134; sleep 1.2
aw=$(xd_wait_window "Auto"); origin "$aw" auto
shot 14_auto_marker
at 66 86; shot 15_start_lay 5
close "$aw"
# 5. Practic with Only Save into a plot file named without its extension.
OX=$MX; OY=$MY; at 17 -13; sleep 0.5; at 43 117; sleep 1.2
plw=$(xd_wait_window "Plot"); origin "$plw" plot; LX=$OX; LY=$OY
shot 16_plot_window
at 57 63; sleep 1.5; xd_key ctrl+a; xd_type "$PROTAMSU_DRIVE_C/ProTamsu/DazEdev/Dora/Practic"; xd_key Return; sleep 1
at 277 8; sleep 0.3   # Only Save
at 453 94; shot 17_practic_asks_copies 0.8
xd_type 1; xd_key Return; shot 18_practic_written 2
ls -l "$PROTAMSU_DRIVE_C/ProTamsu/DazEdev/Dora/" | grep -i practic || { echo "no Practic.Plt"; status=1; }
# 6. The NC window's notch sizes: the tip, the question, the values shown.
OX=$MX; OY=$MY; at 17 -13; sleep 0.5; at 43 117; sleep 1.2
OX=$LX; OY=$LY; at 57 87; sleep 1.5
nw=$(xd_wait_window "NC Cut"); origin "$nw" nc; NX=$OX; NY=$OY
shot 20_nc_window
xdotool mousemove $((NX + 64)) $((NY + 68)); shot 21_nc_depth_tip 2
at 64 68; shot 22_nc_depth_asked
xd_type 3; xd_key Return; sleep 0.8
at 187 68; sleep 0.4; xd_type 1.5; xd_key Return; shot 23_nc_sizes_set 0.8
close "$nw"
# 7. Three rounds of maximize and restore (the title bar double-clicked): the size stays.
OX=$MX; OY=$MY
geo before; BEFORE="${WIDTH}x${HEIGHT}"
for i in 1 2 3; do
  xdotool mousemove --sync $((MX + 300)) $((MY - 30)) click --repeat 2 --delay 80 1; sleep 2; geo maximized
  [ $i = 1 ] && shot 24_maximized
  xdotool mousemove --sync 900 8 click --repeat 2 --delay 80 1; sleep 2; geo restored
done
[ "${WIDTH}x${HEIGHT}" = "$BEFORE" ] || { echo "the window grew from $BEFORE to ${WIDTH}x${HEIGHT}"; status=1; }
shot 25_restored_thrice
# 8. Edit Screen's Save keeps the window's place; END, and Vudo opens there again.
PLACE="${X},${Y}"
at 17 -13; sleep 0.5; at 64 52; sleep 1.2
scw=$(xd_wait_window "Screen"); origin "$scw" screen
shot 26_edit_screen
at 303 76; sleep 0.8   # Save
head -1 "$PROTAMSU_DRIVE_C/ProTamsu/DazEdev/Setup/eMarkScrn.Stp"
OX=$MX; OY=$MY; at 17 -13; sleep 0.5; at 44 184; shot 27_end_question 1.5
xd_click 1034 538; sleep 2   # Yes: drop the unsaved lay
XD_LOG="$SHOTS/vudo2.log" xd_run "$ROOT/build/marker/app/vudo"
sleep 3; win=$(xd_wait_window Vudo); geo reopened
[ "${X},${Y}" = "$PLACE" ] || { echo "reopened at ${X},${Y}, not at $PLACE"; status=1; }
shot 28_reopened
exit $status
