#!/usr/bin/env bash
# Walks an AAMA export on a real display, in English and in Chinese: a
# graded drawing opened, the graph-file window's DXF frame, "Add Rule"
# off and on, the AAMA export with its file name typed into the dialog;
# after each export the message row tells the sizes the file holds. Look at
# every screenshot.
#
#   bash scripts/walk_exchange_sizes.sh [OUT]   # screenshots into OUT (default a new temporary folder)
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
# Menus by keyboard: the menu's place in the bar and the item's in it.
open_menu() {
  local menu=$1 item=$2 i
  xd_key Escape Escape
  sleep 0.2
  xd_key alt
  sleep 0.3
  for ((i = 0; i < menu; i++)); do xd_key Right; done
  xd_key Down
  for ((i = 0; i < item; i++)); do xd_key Down; done
  xd_key Return
  sleep 1
}

walk() {
  local language=$1 n=0
  shot() { sleep 0.8; n=$((n + 1)); xd_shot "$OUT/${language}_$(printf %02d $n)-$1.png"; }
  xd_start >/dev/null
  export PROTAMSU_DRIVE_C HOME
  PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d)
  "$ROOT/build/cad/app/tamsu_lay_data" "$ROOT/build/data" >/dev/null
  [ "$language" = chinese ] && sed -i '9s/^1/0/' "$PROTAMSU_DRIVE_C/ProTamsu/DazEdev/Setup/Setup.set"
  mkdir -p "$PROTAMSU_DRIVE_C/ProTamsu/Graph" "$PROTAMSU_DRIVE_C/ProTamsu/Dxf"
  cp "$ROOT/cad/dxf/tests/fixtures/skirt_sizes.dxf" "$PROTAMSU_DRIVE_C/ProTamsu/Graph/Skirt.dxf"
  XD_LOG="$OUT/$language.log" xd_run "$ROOT/build/cad/app/tamsu"
  sleep 3
  local main mx my
  main=$(xd_wait_window '^Tamsu')
  read -r mx my < <(corner "$main")
  echo "walk: main window at $mx,$my" >&2
  open_menu 0 4
  shot graph-window
  # The DXF frame's AAMA import (the upper AAMA picture): a skirt of sizes
  # S, M and L, its name typed into the open dialog.
  xd_click $((mx + 34)) $((my + 590)); sleep 1
  shot open-dialog
  xd_type Skirt.dxf; xd_key Return; sleep 2
  shot name-question
  xd_key alt+n; sleep 2  # the work name kept
  shot imported
  # The DXF frame's AAMA export (the lower AAMA picture), a name typed into
  # the save dialog: the message row tells the current size.
  xd_click $((mx + 33)) $((my + 712)); sleep 1
  shot save-dialog
  xd_type Plain; xd_key Return; sleep 2
  shot exported-plain
  # "Add Rule" ticked: the size written and the rule table for the others.
  xd_click $((mx + 14)) $((my + 664)); sleep 0.5
  xd_click $((mx + 33)) $((my + 712)); sleep 1
  xd_type Ruled; xd_key Return; sleep 2
  shot exported-ruled
  ls "$PROTAMSU_DRIVE_C/ProTamsu/Graph" "$PROTAMSU_DRIVE_C/ProTamsu/Dxf" >&2 || true
  xd_stop
}

walk english
walk chinese
echo "pictures in $OUT"
