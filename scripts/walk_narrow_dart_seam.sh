#!/usr/bin/env bash
# Walks a narrow dart near a corner under a wide seam in Tamsu on a real
# display, as a user does (see walk_tamsu.sh): three sizes of one code W
# (20, 22, 24), a W x 20 piece drawn by key-in and Easy pieces, its seam
# (5, then 4.99, a program each), then a dart opened in the lower edge at
# (14.88, 0) leaning toward the corner after it (its pivot (17.11, 12.64)),
# 1 from its pivot and 0.55 wide, graded. The offsets of its legs meet some
# 200 below it; the cut line must still go round the whole piece. Then the
# AAMA export with the "all sizes" switch on: ezdxf reads every block's cut
# line (layer 1) and sew line (layer 14) and prints how near and how far a
# cut point stands from the sew line and the area the cut line holds
# against the sew line's. Look at every screenshot.
#
#   bash scripts/walk_narrow_dart_seam.sh [OUT]   # screenshots into OUT (default a new temporary folder)
#
# Another piece's dart and seams may be given: SEAMS (the widths, one
# program each) and DART (the dart's point, pivot, distance and mouth; more
# darts, opened in turn, after a " / "), e.g.
#   SEAMS=2.46 DART="18.10,0 13.98,6.88 1 0.54" bash scripts/walk_narrow_dart_seam.sh
#   SEAMS=2.92 DART="5.31,0 1.24,8.77 1 1.20 / 15.12,0 16.22,7.58 1 1.57" bash scripts/walk_narrow_dart_seam.sh
#
# Needs the build and ../shared/tools/xdisplay.sh, as walk_tamsu.sh does.
OUT_ALL=${1:-$(mktemp -d)}
LIB="$(dirname "$0")/tamsu_walk_lib.sh"

show_grading() { at 720 59; }  # the parameter toolbar's "all sizes" switch

DARTS=${DART:-14.88,0 17.11,12.64 1 0.55}
for w in ${SEAMS:-5 4.99}; do
  (
    OUT=$OUT_ALL/seam-$w
    # shellcheck source=scripts/tamsu_walk_lib.sh
    source "$LIB"
    walk_start
    shot started
    menu_file; at 67 248; shot new-graphy
    size_window
    for s in S M L; do size_name "$s"; done
    code_name W
    row=0
    for v in 20 22 24; do size_value 0 $row "$v"; row=$((row + 1)); done
    shot size-table
    size_close
    para 3
    menu_pattern; at 160 28; sleep 1
    at 59 183; line 0,0
    at 59 447
    for v in W 0 0 20 -W 0 0 -20; do line "$v"; done
    xd_key Escape
    shot outline
    find_outline "$(last_shot outline)" 20 20
    snap 3
    cmmd 17
    at 24 637
    draw 0.2 0.2; draw 19.8 0.2; draw 19.8 19.8; draw 0.2 19.8
    at 96 637
    shot piece
    # The seam.
    snap 1
    menu_garment; at 261 202; sleep 1
    at 58 156; draw 10 0
    at 58 200; line "$w"
    at 58 366; line Y
    shot seam
    # The darts, their points typed (Key-in); the piece picked by its left side.
    mapfile -t opened < <(tr '/' '\n' <<<"$DARTS")
    for i in "${!opened[@]}"; do
      read -r -a dart <<<"${opened[$i]}"
      menu_garment; at 261 156; sleep 1
      para 3
      at 58 156; draw 0 10
      at 21 190; for v in "${dart[@]}"; do line "$v"; done
      shot "dart-$((i + 1))-preview"
      line Y
      shot "dart-$((i + 1))"
    done
    grade
    snap 8
    shot redrawn-with-the-sizes
    show_grading
    shot all-sizes-switched-on
    dxf_export 1 "sizes-${w/./}"  # no dot: it would start the extension
    find "$PROTAMSU_DRIVE_C" -iname "sizes-${w/./}*" -exec cp {} "$OUT/" \;
    /usr/bin/python3 - "$OUT" "$w" <<'PY' >&2
import glob, math, sys
import ezdxf
out, w = sys.argv[1], float(sys.argv[2])
def seg(q, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]; l2 = dx * dx + dy * dy
    t = 0 if l2 == 0 else max(0, min(1, ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / l2))
    return math.hypot(q[0] - a[0] - t * dx, q[1] - a[1] - t * dy)
def area(r):
    return sum(r[i][0] * r[(i + 1) % len(r)][1] - r[(i + 1) % len(r)][0] * r[i][1] for i in range(len(r))) / 2
files = sorted(f for f in glob.glob(out + "/*") if f.lower().endswith(".dxf"))
if not files: print(f"walk: seam {w:g}: no DXF file written")
for path in files:
    doc = ezdxf.readfile(path)
    names = []
    for block in doc.blocks:
        lines = {}
        for e in block:
            if e.dxftype() == "POLYLINE": lines.setdefault(e.dxf.layer, []).append([(p[0], p[1]) for p in e.points()])
        if "1" not in lines or "14" not in lines: continue
        names.append(block.name)
        cut, sew = lines["1"][0], lines["14"][0]
        d = [min(seg(q, sew[i], sew[i + 1]) for i in range(len(sew) - 1)) for q in cut]
        print(f"walk: seam {w:g}, {path.split('/')[-1]} block {block.name}: {len(cut)} cut points, "
              f"nearest {min(d):.3f}, farthest {max(d):.3f} (width {w:g}, mitre {w * math.sqrt(2):.3f}); "
              f"cut area {area(cut):.1f} against the sew line's {area(sew):.1f}")
    print(f"walk: seam {w:g}, {path.split('/')[-1]}: blocks {' '.join(names)}")
PY
  )
done
echo "walk: screenshots in $OUT_ALL" >&2
