#!/usr/bin/env bash
# Walks a pleated skirt panel and the cut palette's Keep Seam in Tamsu on a
# real display, as a user does: three sizes of one code, a panel Wd wide
# and 40 long with a seam of 1.5, a pleat parallel to its side (a refused
# count first, told in a box), the TIIP export right after the pleat, whose
# cut line ezdxf reads; the grade with every size shown; Keep Seam ticked,
# a cut picture pressed while it asks (told, and the question holds), the
# width typed, and a cut across the panel, whose picture must match the
# redraw after it. Look at every screenshot.
#
#   bash scripts/walk_pleat_keep_seam.sh [OUT]    # screenshots into OUT (default a new temporary folder)
#
# Needs the build and ../shared/tools/xdisplay.sh, as walk_tamsu.sh does.
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start

# 1. The sizes S, M, L and the code Wd.
shot started
size_window
for s in S M L; do size_name "$s"; done
code_name Wd
sleep 1
row=0
for v in 60 64 68; do size_value 0 $row "$v"; sleep 0.5; row=$((row + 1)); done
shot size-table
size_close

# 2. Key-in, Pattern > Segment: the panel from 0,0 by dX and dY.
para 3
menu_pattern; at 160 28; sleep 1
at 59 183; line 0,0
at 59 447
for v in Wd 0 0 40 -Wd 0 0 -40; do line "$v"; done
xd_key Escape
shot outline
find_outline "$(last_shot outline)" 60 40

# 3. "Snap to all end points"; Easy pieces: the four corners; "Finish the piece".
snap 3
cmmd 17
at 24 637
draw 0.2 0.2; draw 59.8 0.2; draw 59.8 39.8; draw 0.2 39.8
at 96 637
shot piece

# 4. Smart snap; Garment > Seam: 1.5 all round.
snap 1
menu_garment; at 261 202; sleep 1
at 58 156; draw 30 0
at 58 200; line 1.5
at 58 366; line Y
shot seam

# 5. Garment > Darts, "Pleats parallel to a line": upright through x = 20,
#    measured from 10,20, 10 away; a count of 0 first (refused, told in a
#    box, Enter closes it and the count is typed over), then one pleat 4
#    apart and 3 deep at both ends, towards the first control point.
menu_garment; at 261 156; sleep 1
shot dart-palette
at 58 156; draw 30 0
at 20 584
line 20,-5; line 20,45; line 10,20; line 10
line 0
shot refused-count
xd_key Return
shot refused-closed
line 1
for v in 4 4 3 3 0; do line "$v"; done
shot pleat-preview
line Y
shot pleated
snap 9
shot pleated-redrawn

# 6. The TIIP export right after the pleat.
dxf_export 2 panel-tiip
find "$PROTAMSU_DRIVE_C" -iname 'panel-*' -exec cp {} "$OUT/" \;

# 7. The grade; "Draw grading (all sizes)" on the parameter toolbar.
grade
para 34
snap 18
shot all-sizes

# 8. Garment > Cut or Connect: "Keep Seam" ticked; a cut picture pressed
#    while it asks (a box; Enter closes it); the width 1 typed; the cut
#    through a point parallel to a line, across at y = 25, Y.
menu_garment; at 261 114; sleep 1
shot cut-palette
at 58 202
shot keep-seam-asked
at 58 254
shot keep-seam-held
xd_key Return
shot keep-seam-box-closed
line 1
shot keep-seam-on
at 58 156; draw 30 0
at 58 254
line 0,25; line Wd,25; line 30,25
line Y
shot cut
xd_shot "$OUT/cut-live.png"
snap 9
shot cut-redrawn
xd_shot "$OUT/cut-redraw.png"
# The drawing area after the cut against the redraw after it: no pixel apart.
compare -metric AE -crop 997x658+$((MX + 120))+$((MY + 120)) "$OUT/cut-live.png" "$OUT/cut-redraw.png" null: 2>&1 |
  sed 's/^/walk: pixels the cut left otherwise than a redraw: /' >&2 || true

# 9. ezdxf reads the exported panel: a sew line and a cut line, the cut
#    line 1.5 outside the sew line on every side.
/usr/bin/python3 - "$OUT" <<'PY' >&2
import glob, sys
import ezdxf
for path in sorted(f for f in glob.glob(sys.argv[1] + "/panel-*") if f.lower().endswith(".dxf")):
    doc = ezdxf.readfile(path)
    for block in doc.blocks:
        lines = {}
        for e in block:
            if e.dxftype() in ("POLYLINE", "LWPOLYLINE"):
                pts = list(e.points()) if e.dxftype() == "POLYLINE" else list(e.get_points("xy"))
                lines.setdefault(e.dxf.layer, []).append([(p[0], p[1]) for p in pts])
        for layer, runs in sorted(lines.items()):
            for r in runs:
                xs = [p[0] for p in r]; ys = [p[1] for p in r]
                print(f"walk: {path.split('/')[-1]} block {block.name} layer {layer}: {len(r)} points, "
                      f"x {min(xs):.3f}..{max(xs):.3f}, y {min(ys):.3f}..{max(ys):.3f}")
PY
echo "walk: screenshots in $OUT" >&2
