#!/usr/bin/env bash
# Walks slanted darts under wide seams in Tamsu on a real display, as a user
# does (see walk_tamsu.sh), on a drawing none of the tests use: three sizes
# of one code W (40, 44, 48), a W x 30 piece drawn by key-in and Easy
# pieces. For a seam of 3 and of 5 (a program each): the seam, then two
# darts opened in the lower edge, one at (12, 0) leaning right (its pivot
# (17, 9)) and one at (28, 0) leaning left (its pivot (23, 9)), each 1 from
# its pivot and 2 wide, graded. Then the AAMA export twice:
#  - after "Redraw with all graded sizes" of the snap pop-up, which draws
#    the sizes once and leaves the display switch as it was: the export
#    writes the size shown alone;
#  - after the parameter toolbar's "all sizes" switch: a block per size.
# ezdxf reads every block's cut line (layer 1) and sew line (layer 14) and
# prints how near and how far a cut point stands from the sew line, over
# the piece and beside each dart's mouth (the seam's width; a square
# corner's mitre). Look at every screenshot.
#
#   bash scripts/walk_slanted_dart_seams.sh [OUT]   # screenshots into OUT (default a new temporary folder)
#
# Needs the build and ../shared/tools/xdisplay.sh, as walk_tamsu.sh does.
OUT_ALL=${1:-$(mktemp -d)}
LIB="$(dirname "$0")/tamsu_walk_lib.sh"

show_grading() { at 720 59; }  # the parameter toolbar's "all sizes" switch

for w in 3 5; do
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
    for v in 40 44 48; do size_value 0 $row "$v"; row=$((row + 1)); done
    shot size-table
    size_close
    para 3
    menu_pattern; at 160 28; sleep 1
    at 59 183; line 0,0
    at 59 447
    for v in W 0 0 30 -W 0 0 -30; do line "$v"; done
    xd_key Escape
    shot outline
    find_outline "$(last_shot outline)" 40 30
    snap 3
    cmmd 17
    at 24 637
    draw 0.3 0.3; draw 39.7 0.3; draw 39.7 29.7; draw 0.3 29.7
    at 96 637
    shot piece
    # The seam.
    snap 1
    menu_garment; at 261 202; sleep 1
    at 58 156; draw 20 0
    at 58 200; line "$w"
    at 58 366; line Y
    shot seam
    # The darts, their points typed (Key-in); the piece picked by its left side.
    menu_garment; at 261 156; sleep 1
    for dart in "12,0 17,9" "28,0 23,9"; do
      read -r where pivot <<<"$dart"
      para 3
      at 58 156; draw 0 15
      at 21 190; line "$where"; line "$pivot"; line 1; line 2
      shot "dart-preview-${where%%,*}"
      line Y
      shot "dart-${where%%,*}"
    done
    grade
    snap 8
    shot redrawn-with-the-sizes
    dxf_export 1 "once-$w"
    show_grading
    shot all-sizes-switched-on
    dxf_export 1 "sizes-$w"
    find "$PROTAMSU_DRIVE_C" -iname "once-$w*" -exec cp {} "$OUT/" \;
    find "$PROTAMSU_DRIVE_C" -iname "sizes-$w*" -exec cp {} "$OUT/" \;
    /usr/bin/python3 - "$OUT" "$w" <<'PY' >&2
import glob, math, sys
import ezdxf
out, w = sys.argv[1], float(sys.argv[2])
def seg(q, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]; l2 = dx * dx + dy * dy
    t = 0 if l2 == 0 else max(0, min(1, ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / l2))
    return math.hypot(q[0] - a[0] - t * dx, q[1] - a[1] - t * dy)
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
        # beside a mouth: within w + 4 of where a dart opened, below the edge
        x0 = min(q[0] for q in sew)
        mouth = [x for q, x in zip(cut, d) if q[1] < min(p[1] for p in sew) + 1 and
                 min(abs(q[0] - x0 - 12), abs(q[0] - x0 - 28)) <= w + 4]
        print(f"walk: seam {w:g}, {path.split('/')[-1]} block {block.name}: {len(cut)} cut points, "
              f"nearest {min(d):.3f}, farthest {max(d):.3f}; beside the mouths nearest {min(mouth):.3f}, "
              f"farthest {max(mouth):.3f} (width {w:g}, mitre {w * math.sqrt(2):.3f})")
    print(f"walk: seam {w:g}, {path.split('/')[-1]}: blocks {' '.join(names)}")
PY
  )
done
echo "walk: screenshots in $OUT_ALL" >&2
