#!/usr/bin/env bash
# Walks the ArrDigi window with a tablet on a real display, in English and in
# Chinese: Tamsu on its own drive and HOME, the digitizing palette opened
# from the Digitize menu by keyboard, "Begin Digitize" with the tablet on
# COM3 (scripts/pty_tablet.py) sending two pieces inside a 24 x 18 inch
# tablet, the second's records right after the first one's F, then C E. Then
# Frame 2, Frame 1, a click on slot 1 and Escape. A screenshot a step; look
# at every one.
#
#   bash scripts/walk_arrdigi_tablet.sh [OUT]   # screenshots into OUT (default a new temporary folder)
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
XDISPLAY_SH=${XDISPLAY_SH:-$ROOT/../shared/tools/xdisplay.sh}
[ -f "$XDISPLAY_SH" ] || XDISPLAY_SH=$ROOT/../../shared/tools/xdisplay.sh  # from a worktree
# shellcheck source=/dev/null
source "$XDISPLAY_SH"

corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'; }
open_menu() {
  local menu=$1 item=$2 i
  xd_key alt
  sleep 0.3
  for ((i = 0; i < menu; i++)); do xd_key Right; done
  xd_key Down
  for ((i = 0; i < item; i++)); do xd_key Down; done
  xd_key Return
  sleep 1.5
}
at() { xd_click $((MX + $1)) $((MY + $2)); sleep 0.3; }  # a click from the main window's corner

# Two squares of 8 x 6 counts (inches here), by key 1, each begun by B and
# ended by F; C E ends the loop.
RECORDS=""
rec() { RECORDS+=$(printf '%05d,%05d,%s' "$1" "$2" "$3")'\r\n'; }
for x0 in 2 12; do
  rec 20 16 B; rec $x0 2 1; rec $((x0 + 8)) 2 1; rec $((x0 + 8)) 8 1; rec $x0 8 1; rec $x0 2 F
done
rec 20 16 C; rec 20 16 E

TABLET=""
stop_all() {
  xd_stop
  if [ -n "$TABLET" ]; then kill "$TABLET" 2>/dev/null || true; fi
  TABLET=""
}
trap stop_all EXIT

walk() {
  local language=$1 n=0
  shot() { sleep 0.8; n=$((n + 1)); xd_shot "$OUT/${language}_$(printf %02d $n)-$1.png"; }
  export PROTAMSU_DRIVE_C HOME PROTAMSU_COM3
  PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d)
  "$ROOT/build/cad/app/tamsu_lay_data" "$ROOT/build/data" >/dev/null
  local setup="$PROTAMSU_DRIVE_C/ProTamsu/DazEdev/Setup/Setup.set"
  # Lines 3 (inches), 6 (the digitizer on COM3) and 9 (the words, the
  # button mode 150 with the codes 0 to F), as walk_tablet_fault.sh sets them.
  sed -i -e '3s/^.*\r$/25.4,"in"\r/' \
    -e '6s/^.*\r$/35,"9600,N,8,1",2,1,"XXXXX,YYYYY,FCL"\r/' \
    -e '9s/,[0-9]*,"[^"]*"\r$/,150,"0~1~2~3~4~5~6~7~8~9~A~B~C~D~E~F"\r/' "$setup"
  [ "$language" = chinese ] && sed -i '9s/^1/0/' "$setup"
  local name="$PROTAMSU_DRIVE_C/com3" i
  python3 "$ROOT/scripts/pty_tablet.py" "$name" "$RECORDS" "" >"$OUT/${language}_tablet.log" &
  TABLET=$!
  for i in $(seq 50); do [ -s "$name" ] && break; sleep 0.1; done
  PROTAMSU_COM3=$(cat "$name")
  xd_start >/dev/null
  XD_LOG="$OUT/$language.log" xd_run "$ROOT/build/cad/app/tamsu"
  sleep 3
  local main
  main=$(xd_wait_window '^Tamsu')
  read -r MX MY < <(corner "$main")
  open_menu 3 1         # Digitize, Begin Copy: the digitizing palette and ArrDigi
  shot palette-opened   # Frame 1 pressed
  at 58 159; sleep 3    # Begin Digitize: both pieces, in slots 1 and 2 of frame 1
  shot digitized
  at 502 738            # Frame 2: empty
  shot frame-2
  at 422 738            # Frame 1: both thumbnails again
  shot frame-1
  at 444 775            # slot 1: its piece selected, the slot marked
  shot slot-1
  xd_key Escape
  shot escape
  cat "$OUT/${language}_tablet.log" >&2
  stop_all
}

walk english
walk chinese
echo "pictures in $OUT"
