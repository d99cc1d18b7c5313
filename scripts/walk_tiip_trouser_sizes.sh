#!/usr/bin/env bash
# Walks a trouser front of five sizes (XS to XL, a seam of 1, its crotch a
# curve with a notch on it between two of its points, four notches on
# corners, base M or with WALK_BASE=XS base XS) through TIIP on a real
# display, as a user does: the drawing opened and graded, every size shown
# and the view zoomed out, then XS alone by the parameter toolbar's size
# list; the graph-file window's TIIP export, its import with "Same Sample"
# (Yes to dropping the drawing), the grade, every size and XS alone again;
# the TIIP export once more. The inked box of every size and of XS alone is
# printed for each view (XS stands inside the nest, at its side), and ezdxf
# lists each file's notches size by size and where each size's block
# stands. A screenshot after each step; look at every one.
#
#   bash scripts/walk_tiip_trouser_sizes.sh [OUT]
#   WALK_BASE=XS bash scripts/walk_tiip_trouser_sizes.sh [OUT]
#
# Needs the build, python3-ezdxf and ../shared/tools/xdisplay.sh
# (XDISPLAY_SH names another). The program gets a drive and a HOME of its own.
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_drive
mkdir -p "$GRAPH" "$PROTAMSU_DRIVE_C/ProTamsu/Dxf"
if [ "${WALK_BASE:-M}" = XS ]; then FRONT=trouser_front_base_xs.Gph; else FRONT=trouser_front_sizes.Gph; fi
cp "$ROOT/cad/dxf/tests/fixtures/$FRONT" "$GRAPH/Trouser.Gph"
walk_display >/dev/null
walk_program

# The toolbar's "Zoom out", its centre picked below the drawing's origin.
zoom_out() { at 464 60; sleep 0.5; at 700 650; sleep 1.5; }
# The parameter toolbar's size list (its button, then the list): size K
# (from 0) alone; the "all sizes" switch after it shows every size again.
size_alone() {  # size_alone K
  at 858 59; sleep 1; at 921 56; sleep 0.8
  xd_key Home; local k; for ((k = 0; k < $1; k++)); do xd_key Down; done
  xd_key Return; sleep 1.5
}
# The inked box (x0 y0 x1 y1 in screen pixels) of the drawing area in FILE.
inked() {
  convert "$1" -crop 997x658+$((MX + 120))+$((MY + 120)) +repage -fill black -opaque white -fuzz 10% -trim \
    -format '%X %Y %w %h' info: | awk '{x = $1 + 0; y = $2 + 0; print x, y, x + $3 - 1, y + $4 - 1}'
}
views() {  # views STEP [shown]: every size shown (the switch pressed unless shown already), then XS alone
  [ "${2:-}" = shown ] || show_grading
  sleep 1; zoom_out; zoom_out; shot "$1-every-size"
  local all; all=$(inked "$(last_shot "$1-every-size")")
  size_alone 0; shot "$1-xs-alone"
  echo "walk: $1: every size inked at $all, XS alone at $(inked "$(last_shot "$1-xs-alone")")" >&2
  show_grading; sleep 0.5; show_grading; sleep 1; shot "$1-every-size-again"
}

xd_key Escape
cmmd 5; sleep 1; line Trouser; sleep 2; shot opened
if box_up; then shot open-box; xd_key Return; fi
grade
views drawn
graph_window; shot graph-window
tiip_export; file_named Trip; shot exported
same_sample; tiip_import; file_named Trip.Dxf; answer_all import; shot imported
graph_grade  # its grade leaves every size shown
views imported shown
tiip_export; file_named Again; shot exported-again  # every size shown: every size written

# Each file's size blocks: where each stands (its INSERT and its cut line's
# box) and its notches.
for f in Trip.Dxf Again.Dxf; do
  [ -f "$GRAPH/$f" ] || { echo "walk: $f was not written" >&2; continue; }
  echo "== $f" >&2
  /usr/bin/python3 - "$GRAPH/$f" >&2 <<'PY'
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
at = {i.dxf.name: (i.dxf.insert.x, i.dxf.insert.y) for i in doc.modelspace().query('INSERT')}
for b in doc.blocks:
    if b.name.startswith('*'):
        continue
    x0, y0 = at.get(b.name, (0, 0))
    lines = b.query('POLYLINE')
    if not lines:
        continue
    # The first line is the cut line; a vertex with a direction is a notch on it.
    cut = [(v.dxf.location.x + x0, v.dxf.location.y + y0) for v in lines[0].vertices]
    notches = sum(1 for v in lines[0].vertices if v.dxf.hasattr('tangent'))
    if cut:
        xs, ys = [q[0] for q in cut], [q[1] for q in cut]
        print('  %-12s %s cut line x %.2f..%.2f y %.2f..%.2f, %d notches' % (
            b.name, 'inserted' if b.name in at else 'not inserted', min(xs), max(xs), min(ys), max(ys), notches))
PY
done
cp -r "$GRAPH" "$OUT/files"
echo "walk: screenshots in $OUT" >&2
