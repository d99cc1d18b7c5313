#!/usr/bin/env bash
# Walks a tablet fault on a real display, in English and in Chinese. The
# tablet is a pseudo-terminal on COM3 (scripts/pty_tablet.py) that sends a
# record without a number the first two times the program opens the line; the
# digitizer is set up in the settings file as the setup window keeps it.
#   Arrange palette: "Set Cmmd Area", the fault told; "Alter Select" refused
#   until Esc, pressed where the refusal left the focus; then it starts.
#   Digitize palette: "Begin Digitize", the fault told; "Select DigiPcs"
#   refused until Esc, pressed in the command line; then it starts.
#   "Begin Digitize" again, the tablet silent: Esc, pressed where the focus
#   is, ends the wait.
# A screenshot a step; look at every one.
#
#   bash scripts/walk_tablet_fault.sh [OUT]   # screenshots into OUT (default a new temporary folder)
#
# Needs the build and ../shared/tools/xdisplay.sh (XDISPLAY_SH names
# another). The program gets a drive and a HOME of its own.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
XDISPLAY_SH=${XDISPLAY_SH:-$ROOT/../shared/tools/xdisplay.sh}
[ -f "$XDISPLAY_SH" ] || XDISPLAY_SH=$ROOT/../../shared/tools/xdisplay.sh  # from a worktree
# shellcheck source=/dev/null
source "$XDISPLAY_SH"

corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'; }
# Menus by keyboard, which reads the same in both languages: the menu's
# place in the bar and the item's in it.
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
at() { xd_click $((MX + $1)) $((MY + $2)); sleep 0.3; }  # a click in the main window, client pixels

# The palettes' buttons and the command line, from the main window's corner.
set_cmmd_area() { at 58 589; }
alter_select() { at 58 511; }
begin_digitize() { at 58 159; }
select_digipcs() { at 58 204; }
command_line() { at 216 105; }
DIGITIZE_MENU=3 ARRANGE_ITEM=0 BEGIN_COPY_ITEM=1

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
  # The settings file's lines: 3 the unit (inches), 6 the digitizer (COM3,
  # its line, resolution 1, its record "XXXXX,YYYYY,FCL"), 9 the words (1
  # English, 0 Chinese) and the digitizer's button mode 150 with the codes
  # 0 to F.
  sed -i -e '3s/^.*\r$/25.4,"in"\r/' \
    -e '6s/^.*\r$/35,"9600,N,8,1",2,1,"XXXXX,YYYYY,FCL"\r/' \
    -e '9s/,[0-9]*,"[^"]*"\r$/,150,"0~1~2~3~4~5~6~7~8~9~A~B~C~D~E~F"\r/' "$setup"
  [ "$language" = chinese ] && sed -i '9s/^1/0/' "$setup"
  local name="$PROTAMSU_DRIVE_C/com3" fault='abcde,00000,0\r\n00010,00400,1\r\n'  # an X that is no number
  python3 "$ROOT/scripts/pty_tablet.py" "$name" "$fault" "$fault" "" >"$OUT/${language}_tablet.log" &
  TABLET=$!
  local i
  for i in $(seq 50); do [ -s "$name" ] && break; sleep 0.1; done
  PROTAMSU_COM3=$(cat "$name")
  xd_start >/dev/null
  XD_LOG="$OUT/$language.log" xd_run "$ROOT/build/cad/app/tamsu"
  sleep 3
  local main
  main=$(xd_wait_window '^Tamsu')
  read -r MX MY < <(corner "$main")
  echo "walk: $language, main window at $MX,$MY, tablet on $PROTAMSU_COM3" >&2

  # The arrange palette: the fault, the refusal, Esc where the focus is.
  open_menu $DIGITIZE_MENU $ARRANGE_ITEM
  shot arrange-palette
  set_cmmd_area; sleep 1.5
  shot set-cmmd-area-fault
  xd_key Return; sleep 0.5
  shot mode-holds
  alter_select; sleep 1
  shot alter-select-refused
  xd_key Return; sleep 0.5
  echo "walk: the focus is on the window \"$(xdotool getwindowfocus getwindowname)\"" >&2
  xd_key Escape
  shot esc-where-the-focus-is
  alter_select; sleep 1
  shot alter-select-starts
  command_line  # the command ended in the command line, whose window the menus are in
  xd_key Escape

  # The digitize palette: the fault, the refusal, Esc in the command line.
  open_menu $DIGITIZE_MENU $BEGIN_COPY_ITEM
  shot digitize-palette
  begin_digitize; sleep 1.5
  shot begin-digitize-fault
  xd_key Return; sleep 0.5
  shot mode-holds
  select_digipcs; sleep 1
  shot select-digipcs-refused
  xd_key Return; sleep 0.5
  command_line
  xd_key Escape
  shot esc-in-the-command-line
  select_digipcs; sleep 1
  shot select-digipcs-starts
  command_line
  xd_key Escape

  # The digitize palette again, the tablet silent: Esc, pressed where the
  # click left the focus, ends the wait for a record.
  begin_digitize; sleep 1.5
  shot begin-digitize-waits
  xd_key Escape
  shot esc-ends-the-wait
  select_digipcs; sleep 1
  shot select-digipcs-starts-after-the-wait
  cat "$OUT/${language}_tablet.log" >&2
  # Each road closed the line: the faults, and Esc during the wait.
  local closed
  closed=$(grep -c "line was closed" "$OUT/${language}_tablet.log" || true)
  [ "$closed" = 3 ] || { echo "walk: $language: the line was closed $closed times, not 3" >&2; exit 1; }
  stop_all
}

walk english
walk chinese
echo "pictures in $OUT"
