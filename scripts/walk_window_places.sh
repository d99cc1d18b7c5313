#!/usr/bin/env bash
# Tool windows stay where they stand, to the pixel, on a real display
# (Xvfb, openbox, X events by xdotool). Vudo: the example marker opened, the
# Parts window (Set Layout > Overlap / Partition) and Setup opened; five
# rounds of a refused command's box (Any Pos), SAVE Marker's dialog (a
# marker saved) and Setup's SAVE dialog (cancelled); then Setup dragged by
# the user, which keeps its new place through a box and a dialog; the main
# window minimized and restored; the language switched to Chinese and back.
# Tamsu: the Size window through five rounds of its Save and LOAD dialogs,
# and its main window minimized and restored. After each step every window
# is measured (its frame's corner: the client's corner less the frame the
# window manager reports); one that moved by a pixel ends the walk with 1.
# ROUNDS sets the number of rounds (5). Each step leaves a screenshot in the
# folder given (default walk_window_places_shots), and a window found moved
# one more; look at every one. Needs a build with the vudo, tamsu and
# tamsu_lay_data targets and the display helper PROTAMSU_XDISPLAY names
# (xd_start ...).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-walk_window_places_shots}
mkdir -p "$SHOTS"
SHOTS=$(cd "$SHOTS" && pwd)
source "${PROTAMSU_XDISPLAY:?the display helper script}"
export PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d) LANG=en_US.UTF-8
C=$PROTAMSU_DRIVE_C
"$ROOT/build/cad/app/tamsu_lay_data" "$ROOT/build/data" >/dev/null
mkdir -p "$C/ProTamsu/Pelvo/Vudo" "$C/ProTamsu/Garment" "$C/ProTamsu/Marker"
cp "$ROOT"/build/data/examples/Mark/* "$C/ProTamsu/Pelvo/Vudo/"
trap xd_stop EXIT
xd_start
status=0
n=0
shot() { sleep "${2:-0.3}"; n=$((n + 1)); xd_shot "$SHOTS/$(printf %02d $n)_$1.png"; echo "shot $1"; }
id_of() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
# "frame-x frame-y client-x client-y" of the window whose title matches $1
# (or of window id:N: a title in Chinese is not matched by xdotool).
place() {
  local id cx cy ext l t
  if [[ $1 == id:* ]]; then id=${1#id:}; else id=$(id_of "$1"); fi
  [ -n "$id" ] || { echo "none"; return 0; }
  read -r cx cy < <(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
  ext=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
  IFS=', ' read -r l _ t _ <<<"${ext:-0, 0, 0, 0}"
  echo "$((cx - l)) $((cy - t)) $cx $cy"
}
# The client's corner of the window $1: OX, OY (for clicks inside it).
origin() { local p; p=$(place "$1"); read -r _ _ OX OY <<<"$p"; }
at() { xd_click $((OX + $1)) $((OY + $2)) "${3:-1}"; }
declare -A BASE
# The windows named (label=title pattern) as they stand now become the places to keep.
keep() { local w; for w in "$@"; do BASE[${w%%=*}]=$(place "${w#*=}"); echo "keep ${w%%=*}: ${BASE[${w%%=*}]}"; done; }
# Each window named still where it was kept, after step $1.
check() {
  local step=$1 w now; shift
  sleep 1.2
  for w in "$@"; do
    now=$(place "${w#*=}")
    if [ "$now" != "${BASE[${w%%=*}]}" ]; then
      local id; if [[ ${w#*=} == id:* ]]; then id=${w#*=id:}; else id=$(id_of "${w#*=}"); fi
      echo "MOVED after $step: ${w%%=*} from ${BASE[${w%%=*}]} to $now; $(xwininfo -id "$id" -tree 2>/dev/null | grep -i 'parent window'); $(xwininfo -id "$id" 2>/dev/null | grep 'Map State')"
      xd_shot "$SHOTS/moved_$(date +%s%N).png"
      sleep 2; echo "  2 s later: $(place "${w#*=}")"
      status=1
    fi
  done
}

# ---- Vudo ----
XD_LOG="$SHOTS/vudo.log" xd_run "$ROOT/build/marker/app/vudo"
VUDO_PID=${XD_PIDS[-1]}
xd_wait_window Vudo >/dev/null; sleep 2
origin '^Vudo'; MX=$OX; MY=$OY
main() { OX=$MX; OY=$MY; at "$@"; }
dialog() { sleep 1.2; xd_key ctrl+a; xd_type "$1"; xd_key Return; sleep 1.5; }
# The example marker (the command toolbar's Open), the Parts window, Setup.
main 118 31; dialog "$C/ProTamsu/Pelvo/Vudo/Shirt.Mak"
main 72 8; sleep 0.5; main 100 111; sleep 1.5
xd_wait_window '^Parts$' >/dev/null
main 11 31; sleep 1.5
xd_wait_window '^Setup' >/dev/null
sleep 1
V=("main=^Vudo" "parts=^Parts$" "setup=^Setup")
keep "${V[@]}"
shot vudo_parts_and_setup
for round in $(seq "${ROUNDS:-5}"); do
  origin '^Parts$'; at 75 290; sleep 1          # Any Pos: refused, in a box
  [ $round = 1 ] && shot vudo_box
  xd_key Return; check "box $round" "${V[@]}"
  main 136 31; sleep 1.2                        # SAVE Marker's dialog
  [ $round = 1 ] && shot vudo_save_marker_dialog
  xd_key ctrl+a; xd_type "$C/ProTamsu/Marker/Walk$round"; xd_key Return
  check "SAVE Marker $round" "${V[@]}"
  origin '^Setup'; at 127 241; sleep 1.2        # Setup's SAVE dialog, cancelled
  [ $round = 1 ] && shot vudo_setup_save_dialog
  xd_key Escape; check "Setup's SAVE dialog $round" "${V[@]}"
  shot "vudo_after_round_$round"
done
ls "$C/ProTamsu/Marker/" | grep -ci walk | sed 's/^/markers saved: /'
# The user drags Setup by its title bar: its new place is kept.
origin '^Setup'
xdotool mousemove --sync $((OX + 300)) $((OY - 10)) mousedown 1; sleep 0.3
xdotool mousemove --sync $((OX + 350)) $((OY - 40)); sleep 0.2
xdotool mousemove --sync $((OX + 400)) $((OY - 57)); sleep 0.3
xdotool mouseup 1; sleep 1.2
[ "$(place '^Setup')" != "${BASE[setup]}" ] || { echo "Setup did not move under the drag"; status=1; }
keep "setup=^Setup"
shot vudo_setup_dragged
origin '^Parts$'; at 75 290; sleep 1; xd_key Return; check "box after the drag" "${V[@]}"
origin '^Setup'; at 127 241; sleep 1.2; xd_key Escape; check "dialog after the drag" "${V[@]}"
shot vudo_after_the_drag
# The main window minimized and restored.
MAIN=$(id_of '^Vudo')
xdotool windowminimize "$MAIN"; sleep 1.5
shot vudo_minimized
xdotool windowactivate "$MAIN" 2>/dev/null || xdotool windowmap "$MAIN"
check "minimize and restore" "${V[@]}"
shot vudo_restored
# Chinese and back: Setup > Drawing > Font > English.
PARTS=$(id_of '^Parts$'); SETUP=$(id_of '^Setup')
origin '^Setup'; at 192 18; sleep 0.8
shot vudo_drawing_page
at ${ENGLISH_AT:-267 145}; sleep 2
shot vudo_chinese
check "the switch to Chinese" "main=^Vudo" "parts=id:$PARTS" "setup=id:$SETUP"
origin "id:$SETUP"; at ${ENGLISH_AT:-267 145}; sleep 2
check "the switch back to English" "${V[@]}"
shot vudo_english_again
kill "$VUDO_PID"; sleep 1

# ---- Tamsu ----
XD_LOG="$SHOTS/tamsu.log" xd_run "$ROOT/build/cad/app/tamsu"
xd_wait_window '^Tamsu' >/dev/null; sleep 2
origin '^Tamsu'; MX=$OX; MY=$OY
main 19 7; sleep 0.4; main 45 72; sleep 1.5
xd_wait_window '^Size' >/dev/null; sleep 1
T=("main=^Tamsu" "size=^Size")
keep "${T[@]}"
shot tamsu_size_window
for round in $(seq "${ROUNDS:-5}"); do
  origin '^Size'; at 477 13; sleep 1.2         # Save: its dialog, cancelled
  [ $round = 1 ] && shot tamsu_size_save_dialog
  xd_key Escape; check "Size's Save dialog $round" "${T[@]}"
  origin '^Size'; at 452 13; sleep 1.2         # LOAD: its dialog, cancelled
  [ $round = 1 ] && shot tamsu_size_load_dialog
  xd_key Escape; check "Size's LOAD dialog $round" "${T[@]}"
done
shot tamsu_after_rounds
MAIN=$(id_of '^Tamsu')
xdotool windowminimize "$MAIN"; sleep 1.5
xdotool windowactivate "$MAIN" 2>/dev/null || xdotool windowmap "$MAIN"
check "Tamsu minimized and restored" "${T[@]}"
shot tamsu_restored
[ $status = 0 ] && echo "every window stayed where it was" || echo "a window moved"
exit $status
