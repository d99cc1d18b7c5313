#!/usr/bin/env bash
# Walks an AAMA import with "Same Sample" in Tamsu on a real display, as a
# user does: File > Graph File, the DXF frame, "Same Sample" ticked, the
# AAMA import button, a file of every size that names a rule table chosen
# in the dialog, No to naming the drawing after it. A screenshot after each
# step; look at every one: the two pieces come in once each.
#
#   bash scripts/walk_dxf_import.sh [OUT]   # screenshots into OUT (default a new temporary folder)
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

export PROTAMSU_DRIVE_C
PROTAMSU_DRIVE_C=$(mktemp -d)
export HOME
HOME=$(mktemp -d)
"$ROOT/build/cad/app/tamsu_lay_data" "$ROOT/build/data" >/dev/null
mkdir -p "$PROTAMSU_DRIVE_C/ProTamsu/Dxf"
cp "$ROOT/cad/dxf/tests/fixtures/every_size_ruled.dxf" "$PROTAMSU_DRIVE_C/ProTamsu/Dxf/sizes.dxf"
cp "$ROOT/cad/dxf/tests/fixtures/EverySizeRule.rul" "$PROTAMSU_DRIVE_C/ProTamsu/Dxf/EverySizeRule.rul"
xd_start
trap xd_stop EXIT
XD_LOG="$OUT/tamsu.log" xd_run "$ROOT/build/cad/app/tamsu"
sleep 3
MAIN=$(xd_wait_window '^Tamsu$')
corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'; }
read -r MX MY < <(corner "$MAIN")
echo "walk: main window at $MX,$MY" >&2

n=0
shot() {  # shot NAME: a screenshot OUT/NN-NAME.png
  sleep 0.8
  n=$((n + 1))
  xd_shot "$OUT/$(printf %02d $n)-$1.png"
}
at() { xd_click $((MX + $1)) $((MY + $2)) "${3:-1}"; sleep 0.4; }  # a click in the main window

at 19 8
shot file-menu
at 66 114
shot graph-file-window
at 15 421
shot same-sample-ticked
at 34 590
sleep 1
shot import-dialog
xd_type "$PROTAMSU_DRIVE_C/ProTamsu/Dxf/sizes.dxf"
xd_key Return
sleep 1
shot name-question
xd_key alt+n
sleep 1.5
shot imported
