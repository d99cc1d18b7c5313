#!/usr/bin/env bash
# Walks a yoke with a dart under a seam wider than half the dart's mouth in
# Tamsu on a real display, as a user does: four sizes of one code, the yoke
# drawn with typed segments (its top slanted), a seam 3 wide, a dart opened
# in its lower edge 2 to 2.3 wide, the grade, and the AAMA export of every
# size. ezdxf then reads each size's cut line, which must be one ring that
# never crosses itself. Look at every screenshot.
#
#   bash scripts/walk_seam_dart.sh [OUT]    # screenshots into OUT (default a new temporary folder)
#
# Needs the build and ../shared/tools/xdisplay.sh, as walk_tamsu.sh does.
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start

# 1. File > New Graphy, File > Size: sizes S M L XL, the code Hip.
shot started
menu_file; at 67 248; shot new-graphy
size_window
for s in S M L XL; do size_name "$s"; done
code_name Hip
row=0
for v in 90 95 100 105; do size_value 0 $row "$v"; row=$((row + 1)); done
shot size-table
size_close

# 2. "Key-in", Pattern > Segment: the yoke from (0, 0), Hip/2 wide, 10 high
#    at its side and 14 at its front.
para 3
menu_pattern; at 160 28; sleep 1
at 59 183; line 0,0
at 59 447
for v in Hip/2 0 0 10 -Hip/2 4 0 -14; do line "$v"; done
xd_key Escape
shot outline
find_outline "$(last_shot outline)" 45 14

# 3. "Snap to all end points", "Easy pieces": the four corners, "Finish the piece".
snap 3
cmmd 17
at 24 637
draw 0.3 0.3; draw 44.7 0.3; draw 44.7 9.7; draw 0.3 13.7
shot control-points
at 96 637
shot piece

# 4. Smart snap; Garment > Seam: "Select Piece", "Default Value" 3, "Finish Seam".
snap 1
menu_garment; at 261 202; sleep 1
at 58 156; draw 20 0
at 58 200; line 3
at 58 366; line Y
shot seam

# 5. Garment > Darts: "Select Piece"; "Open a dart at a point of the
#    outline" at (15, 0), its pivot (15, 9), 2 from the pivot, Hip/45 wide.
menu_garment; at 261 156; sleep 1
at 58 156; draw 20 0
at 21 190; draw 15 0; draw 15 9; line 2; line Hip/45
shot dart-preview
line Y
shot dart

# 6. File > Grade; "Redraw with all graded sizes"; the AAMA and TIIP exports.
grade
snap 8
shot all-sizes
snap 18
shot overall-view
dxf_export 1 yoke-aama
dxf_export 2 yoke-tiip
find "$PROTAMSU_DRIVE_C" -iname 'yoke-*' -exec cp {} "$OUT/" \;

# 7. ezdxf reads every size's cut line (layer 1) in each file and looks for
#    crossings.
/usr/bin/python3 - "$OUT" <<'PY' >&2
import glob, sys
import ezdxf
paths = [f for f in glob.glob(sys.argv[1] + "/yoke-*") if f.lower().endswith(".dxf")]
def cross(r):
    k = [q for i, q in enumerate(r) if i == 0 or q != r[i - 1]]
    if len(k) > 1 and k[0] == k[-1]: k.pop()
    n = len(k); found = []
    o = lambda a, b, c: (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    for i in range(n):
        for j in range(i + 2, n):
            if i == 0 and j == n - 1: continue
            a, b, c, d = k[i], k[(i + 1) % n], k[j], k[(j + 1) % n]
            d1, d2, d3, d4 = o(c, d, a), o(c, d, b), o(a, b, c), o(a, b, d)
            apart = (d1 > 0 and d2 > 0) or (d1 < 0 and d2 < 0) or (d3 > 0 and d4 > 0) or (d3 < 0 and d4 < 0)
            boxes = max(a[0], b[0]) < min(c[0], d[0]) or max(c[0], d[0]) < min(a[0], b[0]) or \
                    max(a[1], b[1]) < min(c[1], d[1]) or max(c[1], d[1]) < min(a[1], b[1])
            if not apart and not boxes: found.append((i, j, a))
    return found
sizes = 0
for path in sorted(paths):
  doc = ezdxf.readfile(path)
  for block in doc.blocks:
    for e in block:
        if e.dxftype() in ("POLYLINE", "LWPOLYLINE") and e.dxf.layer == "1":
            pts = [(round(p[0], 6), round(p[1], 6)) for p in (e.points() if e.dxftype() == "POLYLINE" else e.get_points("xy"))]
            sizes += 1
            c = cross(pts)
            ys = [p[1] for p in pts]
            print(f"walk: {path.split('/')[-1]} block {block.name}: cut line of {len(pts)} points, lowest y {min(ys):.3f}, crossings {len(c)} {c[:3]}")
print(f"walk: {sizes} cut lines read by ezdxf")
PY
