#!/usr/bin/env bash
# What Vudo's windows show and answer, on a real display (Xvfb, openbox, X
# events by xdotool), on the skirt of skirt_garment.py: the range group's
# picks of the Group and Auto Marker panels and End Range; Copy Pcs with
# the copies a piece has; Interval clicked on empty fabric; Dora Mold with
# nothing to plot and the plotter window after its box; then in Chinese the
# Printer window, the information window, Edit Screen's pens, Setup's
# peripherals and the context panel. After each step a screenshot, the
# Redraw button and a second one: checks.txt says which pairs differ.
# Look at every screenshot.
#
#   PROTAMSU_XDISPLAY=../shared/tools/xdisplay.sh bash scripts/walk_vudo_answers.sh [SHOTS]
#
# Needs a build with the vudo and cd_image targets.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-walk_answers_shots}
mkdir -p "$SHOTS"
SHOTS=$(cd "$SHOTS" && pwd)
source "${PROTAMSU_XDISPLAY:?the display helper script}"
export PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d) PROTAMSU_DRIVE_D="$ROOT/build/cd_image"
export LANG=en_US.UTF-8
C=$PROTAMSU_DRIVE_C
M=$C/ProTamsu/Marker
trap xd_stop EXIT
xd_start
: >"$SHOTS/checks.txt"
n=0
check() { echo "$*" | tee -a "$SHOTS/checks.txt"; }
# The client area's corner of the window whose title holds $1: OX, OY.
origin() {
  local id
  id=$(xd_wait_window "$1") || return 1
  eval "$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ {print "OX=" $4} /Absolute upper-left Y/ {print "OY=" $4}')"
}
# The tool window shown last (the uppermost but the main window), whatever
# the language of its title: OX, OY.
tool() {
  local id last=""
  sleep 0.5
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    xdotool getwindowname "$id" 2>/dev/null | grep -q -E '^(Vudo|vudo|Openbox|Qt )' && continue
    last=$id
  done
  [ -n "$last" ] || { echo "no tool window" >&2; return 1; }
  eval "$(xwininfo -id "$last" 2>/dev/null | awk '/Absolute upper-left X/ {print "OX=" $4} /Absolute upper-left Y/ {print "OY=" $4}')"
}
at() { xd_click $((OX + $1)) $((OY + $2)) "${3:-1}"; }
main() { OX=$MX; OY=$MY; at "$@"; }
# The pointer rests in the screen's corner for every screenshot, so that no
# control shows the pointer over it.
rest() { xdotool mousemove --sync 1910 1070; sleep "${1:-0.6}"; }
# step NAME: a screenshot, the Redraw button, a second one, the two compared.
# The window active before the Redraw is made active again after it, so
# that only the drawing may differ; where it differs is told as the box of
# the pixels that differ (WxH+X+Y on the screen).
step() {
  n=$((n + 1))
  local tag active ox=$OX oy=$OY; tag=$(printf "%02d_%s" "$n" "$1")
  rest 0.8
  xd_shot "$SHOTS/${tag}_a.png"
  active=$(xdotool getactivewindow 2>/dev/null)
  main 417 59   # Redraw
  [ -n "$active" ] && xdotool windowactivate --sync "$active" 2>/dev/null
  rest 0.8
  xd_shot "$SHOTS/${tag}_b_redrawn.png"
  if compare -metric AE "$SHOTS/${tag}_a.png" "$SHOTS/${tag}_b_redrawn.png" /dev/null 2>"$SHOTS/ae.txt"; then
    check "$tag: as the Redraw"
  else
    compare "$SHOTS/${tag}_a.png" "$SHOTS/${tag}_b_redrawn.png" -compose src -highlight-color red -lowlight-color none "$SHOTS/diff.png" 2>/dev/null
    check "$tag: DIFFERS from the Redraw by $(cat "$SHOTS/ae.txt") pixels in $(convert "$SHOTS/diff.png" -trim -format '%wx%h%O' info: 2>/dev/null)"
  fi
  OX=$ox; OY=$oy
}
# Every tool window shown closed (they may lie over the main window's menus).
close_tools() {
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$id" = "$MAIN" ] && continue
    xdotool getwindowname "$id" 2>/dev/null | grep -q -E '^(Vudo|vudo|Openbox|Qt )' && continue
    xdotool windowactivate --sync "$id" 2>/dev/null; xd_key alt+F4; sleep 0.4
  done
}
# Item $2 (from 1, separators not counted) of the main window's menu $1
# (File or Layout), walked to by the arrow keys as a user may.
menu() {
  close_tools
  if [ "$1" = File ]; then main 18 8; else main 72 8; fi
  sleep 0.3
  local i; for ((i = 0; i < $2; i++)); do xd_key Down; done
  xd_key Return; sleep 1
}
# A value typed into the typing box of the main window, then Return.
typed() { main 555 112; xd_key ctrl+a; xd_type "$1"; xd_key Return; sleep 0.4; }
answer_dialog() { sleep 1.2; xd_key ctrl+a; xd_type "$1"; xd_key Return; sleep 1.2; }

# Saved as $1.Mak, opened again, saved as $1_again.Mak: the same bytes.
round_trip() {
  menu File 5; origin "Marker File"
  at 55 40; answer_dialog "$M/$1.Mak"
  origin "Marker File"; at 55 14; sleep 0.8
  xd_windows | grep -q -i "question\|Vudo  *(" && true
  answer_dialog "$M/$1.Mak"
  origin "Marker File"; at 55 40; answer_dialog "$M/$1_again.Mak"
  if [ ! -f "$M/$1.Mak" ]; then
    check "$1: NOT SAVED"
  elif cmp -s "$M/$1.Mak" "$M/$1_again.Mak"; then
    check "$1: saved, reopened, saved again: the same $(wc -c <"$M/$1.Mak") bytes"
  else
    check "$1: saved again after the reopen DIFFERS: $(diff <(tr -d '\r' <"$M/$1.Mak") <(tr -d '\r' <"$M/$1_again.Mak") | head -4 | tr '\n' ' ')"
  fi
  close_tools
}

# Installed from the CD folder, then the skirt.
xd_run "$PROTAMSU_DRIVE_D/install"
origin "Install Software"
at 77 95; sleep 4; xd_key Return; sleep 1
mkdir -p "$C/ProTamsu/Garment"
python3 "$ROOT/scripts/skirt_garment.py" "$C/ProTamsu/Garment"

XD_LOG="$SHOTS/vudo.log" xd_run "$ROOT/build/marker/app/vudo"
MAIN=$(xd_wait_window Vudo)
sleep 2
origin Vudo; MX=$OX; MY=$OY
check "main window at $MX,$MY"
menu File 4; origin Garment
at 56 41; answer_dialog "$C/ProTamsu/Garment/Skirt.Gar"
at 340 85; xd_key Down Return; at 340 41; xd_key Down Return; at 340 85; xd_key Down Return
at 340 125; sleep 1
step garment_in_stock


# Auto Marker's buttons: frame f (Rotation, Normal, Group), column c, row r.
auto() { close_tools; menu Layout 7; origin "Auto"; AX=$OX; AY=$OY; }
rule() { OX=$AX; OY=$AY; at $((51 + 172 * $1 + 82 * $2)) $((30 + 24 * $3)); sleep 0.5; }
lay() { OX=$AX; OY=$AY; at "$1" 106; sleep "${2:-6}"; }

# 1. Laid by Start Lay; a range group picked on the Group panel, then End
# Range; the same on the Auto Marker panel.
auto; lay 68; step start_lay
close_tools; menu Layout 6; tool; GX=$OX; GY=$OY
OX=$GX; OY=$GY; at 75 35; main 60 170; sleep 0.5; step group_first_pick
main 60 280; sleep 0.5; step group_second_pick
OX=$GX; OY=$GY; at 75 60; sleep 0.5; step group_end_range
auto; rule 2 0 0; main 200 170; sleep 0.5; main 200 280; sleep 0.5; step auto_range_picked
auto; rule 2 1 0; step auto_end_range
close_tools

# 2. Copy Pcs: the first code, Pat Id 1, Cpy No 1 (the piece's own count,
# then once more), each time the box it shows.
copy_once() {
  menu Layout 4; tool; CX=$OX; CY=$OY
  at 75 85; xd_key Down Return; sleep 0.3
  OX=$CX; OY=$CY; at 75 135; xd_key Down Return; sleep 0.3
  OX=$CX; OY=$CY; at 75 235; xd_key Down Down Return; sleep 0.3
  OX=$CX; OY=$CY; at 75 260; sleep 1
}
copy_once; rest; xd_shot "$SHOTS/copy_first.png"; xd_key Return; sleep 0.5; step copy_first_after
copy_once; rest; xd_shot "$SHOTS/copy_again_box.png"; xd_key Return; sleep 0.5; step copy_again_after
close_tools

# 3. Interval: two clicks on empty fabric, far right of the lay.
menu Layout 8; tool; at 75 210; main 1300 500; sleep 0.4; main 1500 500; sleep 1
rest; xd_shot "$SHOTS/interval_box.png"; xd_key Return; sleep 0.5; step interval_after
close_tools

# 4. Dora Mold with no mold line: its box, then the plotter window.
plot() { menu File 6; tool; PX=$OX; PY=$OY; }
plot; OX=$PX; OY=$PY; at 59 131; sleep 1.5
rest; xd_shot "$SHOTS/dora_mold_box.png"; xd_key Return; sleep 0.8; step dora_mold_after
xd_windows | grep -E '"(Plotter|Vudo)' | sed 's/^ */window /' >>"$SHOTS/checks.txt"
close_tools

# 5. In Chinese: the windows whose words were English.
setup() { menu File 2; tool; }
setup; at 196 21; sleep 0.8; at 267 145; sleep 1.5; close_tools
setup; step chinese_setup_peripherals
at 120 100; sleep 0.6; rest; xd_shot "$SHOTS/chinese_setup_device_list.png"; xd_key Escape
close_tools
menu File 7; step chinese_printer_window
close_tools
menu File 3; step chinese_edit_screen
close_tools
menu Layout 2; step chinese_context_panel
close_tools
main 463 59; sleep 1; step chinese_information_window
close_tools
setup; at 196 21; sleep 0.8; at 267 145; sleep 1.5; step english_again
close_tools
