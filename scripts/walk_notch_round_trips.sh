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
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_drive
mkdir -p "$GRAPH" "$PROTAMSU_DRIVE_C/ProTamsu/Dxf"
cp "$ROOT/cad/dxf/tests/fixtures/bodice_sizes.dxf" "$GRAPH/Bodice.dxf"
cp "$ROOT/cad/dxf/tests/fixtures/sleeve_sizes.dxf" "$GRAPH/Sleeve.dxf"
walk_display >/dev/null
walk_program
graph_window
shot graph-window

for piece in Bodice Sleeve; do
  p=${piece:0:1}
  same_sample
  aama_import; shot "$piece-open-dialog"
  file_named "$piece.dxf"; answer_all "$piece"; shot "$piece-imported"
  # Every size drawn where the grading puts it; the exports then write
  # every size (but "Add Rule", which writes one and the rule file).
  graph_grade
  [ "$piece" = Bodice ] && show_grading
  sleep 1; shot "$piece-every-size"
  same_sample
  add_rule; aama_export; file_named "${p}rule"; shot "$piece-exported-rule"
  add_rule; tiip_export; file_named "${p}tiip"; shot "$piece-exported-tiip"
  aama_export; file_named "${p}plain"; shot "$piece-exported-plain"
  aama_import; file_named "${p}rule.Dxf"; answer_all "$piece-rule"; shot "$piece-rule-imported"
  graph_grade; shot "$piece-rule-graded"
  same_sample
  tiip_import; file_named "${p}tiip.Dxf"; answer_all "$piece-tiip"; shot "$piece-tiip-imported"
  graph_grade; shot "$piece-tiip-graded"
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
