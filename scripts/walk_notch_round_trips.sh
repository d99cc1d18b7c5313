#!/usr/bin/env bash
# Walks the notches' round trips on a real display: a graded bodice (a
# plain and a V notch on its top corners, a notch on its top side) and a
# graded sleeve (a notch on its underarm corner, one on its cap's curve),
# each of sizes S, M and L, imported with "Same Sample" by the graph-file
# window's AAMA import; exported with "Add Rule", as TIIP and as plain
# AAMA; the rule-file and TIIP files imported back. Each file written is
# listed by ezdxf (testing/ezdxf_listing.py --geometry) beside the one the
# walk began with: every size holds every notch, once. Look at every
# screenshot.
#
#   bash scripts/walk_notch_round_trips.sh [OUT]   # screenshots into OUT (default a new temporary folder)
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
n=0
shot() { sleep 0.8; n=$((n + 1)); xd_shot "$OUT/$(printf %02d $n)-$1.png"; }
at() { xd_click $((MX + $1)) $((MY + $2)); sleep 0.5; }  # client pixels of the main window
# The graph-file window's DXF frame, as File > Graph File lays it.
same_sample() { at 15 417; }
aama_import() { at 33 573; }
tiip_import() { at 85 573; }
add_rule() { at 15 643; }
aama_export() { at 33 689; }
tiip_export() { at 85 689; }
show_grading() { at 720 59; }  # the parameter toolbar's "all sizes" switch
# File > Grade, its first picture "Grade the current layer"; each question
# of the replay answered Yes (Enter).
# A box of the program's own (titled Tamsu) stands over the main window,
# whatever drawing the main window's title names.
box_up() { xdotool search --onlyvisible --name '^Tamsu$' | grep -vqx "$MAIN"; }
grade() {
  at 19 8; at 50 160; sleep 1
  at 22 249
  local k
  for k in 1 2 3 4 5 6; do sleep 0.8; box_up || break; shot "grade-question-$k"; xd_key Return; done
  sleep 1; shot graded
  graph_window  # its palette in place of the grade's
}
# A name typed into the file dialog the last click opened; a question the
# program then asks (the work name, writing over a file) answered No / Yes.
file_named() {
  sleep 1
  xd_type "$1"; xd_key Return; sleep 2
}
# The questions an import asks (drop the unsaved drawing; take the file's
# name), each shot and answered Yes.
answer_all() {
  local k
  for k in 1 2 3; do sleep 0.8; box_up || break; shot "$1-question-$k"; xd_key alt+y; sleep 2; done
}

xd_start >/dev/null
trap xd_stop EXIT
export PROTAMSU_DRIVE_C HOME
PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d)
"$ROOT/build/cad/app/tamsu_lay_data" "$ROOT/build/data" >/dev/null
GRAPH=$PROTAMSU_DRIVE_C/ProTamsu/Graph
mkdir -p "$GRAPH" "$PROTAMSU_DRIVE_C/ProTamsu/Dxf"
cp "$ROOT/cad/dxf/tests/fixtures/bodice_sizes.dxf" "$GRAPH/Bodice.dxf"
cp "$ROOT/cad/dxf/tests/fixtures/sleeve_sizes.dxf" "$GRAPH/Sleeve.dxf"
XD_LOG="$OUT/tamsu.log" xd_run "$ROOT/build/cad/app/tamsu"
sleep 3
MAIN=$(xd_wait_window '^Tamsu')
read -r MX MY < <(corner "$MAIN")
echo "walk: main window at $MX,$MY" >&2
graph_window() { xd_key Escape Escape; sleep 0.2; xd_key alt; sleep 0.3; xd_key Down Down Down Down Down Return; sleep 1; }
graph_window
shot graph-window

for piece in Bodice Sleeve; do
  p=${piece:0:1}
  same_sample
  aama_import; shot "$piece-open-dialog"
  file_named "$piece.dxf"; answer_all "$piece"; shot "$piece-imported"
  # Every size drawn where the grading puts it; the exports then write
  # every size (but "Add Rule", which writes one and the rule file).
  grade
  [ "$piece" = Bodice ] && show_grading
  sleep 1; shot "$piece-every-size"
  same_sample
  add_rule; aama_export; file_named "${p}rule"; shot "$piece-exported-rule"
  add_rule; tiip_export; file_named "${p}tiip"; shot "$piece-exported-tiip"
  aama_export; file_named "${p}plain"; shot "$piece-exported-plain"
  aama_import; file_named "${p}rule.Dxf"; answer_all "$piece-rule"; shot "$piece-rule-imported"
  grade; shot "$piece-rule-graded"
  same_sample
  tiip_import; file_named "${p}tiip.Dxf"; answer_all "$piece-tiip"; shot "$piece-tiip-imported"
  grade; shot "$piece-tiip-graded"
  same_sample
done
ls -l "$GRAPH" >&2

# Every notch of every size in each file written, as ezdxf reads it.
for piece in Bodice Sleeve; do
  p=${piece:0:1}
  for f in "$piece.dxf" "${p}rule.Dxf" "${p}tiip.Dxf" "${p}plain.Dxf"; do
    [ -f "$GRAPH/$f" ] || { echo "walk: $f was not written" >&2; continue; }
    /usr/bin/python3 "$ROOT/testing/ezdxf_listing.py" --geometry "$GRAPH/$f" >"$OUT/$f.listing" || true
    echo "== $f" >&2
    awk '/^block/ {b = $2} /^  notch|^  point 4 / {c[b]++} END {for (k in c) print "  " k, c[k], "notches"}' "$OUT/$f.listing" | sort >&2
  done
done
cp -r "$GRAPH" "$OUT/files"
echo "pictures in $OUT"
