#!/usr/bin/env bash
# Walks two things in Tamsu on a real display, as a user does (see
# walk_tamsu.sh), on a drawing none of the tests use: three sizes of one
# code W (40, 44, 48), a W x 30 piece drawn by key-in and Easy pieces.
#  1. Garment > Measure: "Select Pcs", a code "Hem" measured by two clicks
#     beside the bottom corners, a code "Typed" by two typed points (2,0 and
#     30,0); graded at the view's zoom, then zoomed in by the toolbar's
#     "Zoom in" and graded again; the measure palette shows Hem 40 (the
#     clicks taken to the corners) and Typed 28 (the typed points kept), and
#     the size window is shot after each grade.
#  2. For a seam of 3 and of 5 (a program each): the piece with its seam,
#     an upright dart opened at (20, 0) with its pivot (20, 8), 1 from the
#     pivot and 2 wide, graded, and the AAMA export; ezdxf reads the cut
#     line and sew line of every size block the file holds and prints the
#     nearest and farthest a cut point stands from the sew line (the seam's
#     width; a square corner's mitre, which the sides' offsets meeting at
#     the mouth pass a little where the opening turned them past square).
#     Look at every screenshot.
#
#   bash scripts/walk_measures_and_dart_seams.sh [OUT]   # screenshots into OUT (default a new temporary folder)
#
# Needs the build and ../shared/tools/xdisplay.sh, as walk_tamsu.sh does.
OUT_ALL=${1:-$(mktemp -d)}
LIB="$(dirname "$0")/tamsu_walk_lib.sh"

drawing() {  # the size table and the piece, as step 0 of each part
  shot started
  menu_file; at 67 248; shot new-graphy
  size_window
  for s in S M L; do size_name "$s"; done
  code_name W
  local row=0 v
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
}

sizes_shown() {  # the size window, shot, closed
  size_window
  shot "$1"
  size_close
}

# ---- 1. The measures, graded at two zooms ----
(
  OUT=$OUT_ALL/measures
  # shellcheck source=scripts/tamsu_walk_lib.sh
  source "$LIB"
  walk_start
  drawing
  snap 1
  menu_garment; at 269 93; sleep 1
  shot measure-palette
  at 58 155; draw 20 0                # Select Pcs
  at 58 259; line Hem                 # New SizeName
  at 22 347                           # the straight length: its first picture
  draw 0.8 -0.6; draw 39.3 0.5
  shot hem-measured
  para 3                              # Key-in: the points typed
  at 58 259; line Typed
  at 22 347
  line 2,0; line 30,0
  shot typed-measured
  xd_key Escape
  grade
  sizes_shown sizes-after-grade-zoom-1
  # The toolbar's "Zoom in", its centre picked on the piece's middle.
  at 441 60; draw 20 15
  shot zoomed
  grade
  sizes_shown sizes-after-grade-zoomed
)

# ---- 2. A dart under seams of 3 and 5, read back from the AAMA file ----
for w in 3 5; do
  (
    OUT=$OUT_ALL/seam-$w
    # shellcheck source=scripts/tamsu_walk_lib.sh
    source "$LIB"
    walk_start
    drawing
    snap 1
    menu_garment; at 261 202; sleep 1
    at 58 156; draw 20 0
    at 58 200; line "$w"
    at 58 366; line Y
    shot seam
    menu_garment; at 261 156; sleep 1
    at 58 156; draw 20 0
    para 3                              # Key-in: the dart's point and pivot typed
    at 21 190; line 20,0; line 20,8; line 1; line 2
    shot dart-preview
    line Y
    shot dart
    grade
    snap 8
    shot all-sizes
    dxf_export 1 "dart-seam-$w"
    find "$PROTAMSU_DRIVE_C" -iname "dart-seam-$w*" -exec cp {} "$OUT/" \;
    /usr/bin/python3 - "$OUT" "$w" <<'PY' >&2
import glob, math, sys
import ezdxf
out, w = sys.argv[1], float(sys.argv[2])
def pts(e):
    return [(p[0], p[1]) for p in (e.points() if e.dxftype() == "POLYLINE" else e.get_points("xy"))]
def seg(q, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]; l2 = dx * dx + dy * dy
    t = 0 if l2 == 0 else max(0, min(1, ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / l2))
    return math.hypot(q[0] - a[0] - t * dx, q[1] - a[1] - t * dy)
files = [f for f in glob.glob(out + "/dart-seam-*") if f.lower().endswith(".dxf")]
for path in files:
    doc = ezdxf.readfile(path)
    for block in doc.blocks:
        lines = {}
        for e in block:
            if e.dxftype() in ("POLYLINE", "LWPOLYLINE"): lines.setdefault(e.dxf.layer, []).append(pts(e))
        if "1" not in lines or "14" not in lines: continue
        cut, sew = lines["1"][0], lines["14"][0]
        d = [min(seg(q, sew[i], sew[i + 1]) for i in range(len(sew) - 1)) for q in cut]
        # the points beside the dart's mouth: within w + 4 of it
        mouth = [x for q, x in zip(cut, d) if abs(q[0] - 20) <= w + 4 and q[1] < 1]
        print(f"walk: seam {w:g}, {path.split('/')[-1]} block {block.name}: {len(cut)} cut points, "
              f"nearest {min(d):.3f}, farthest {max(d):.3f}; at the mouth nearest {min(mouth) if mouth else 0:.3f}, "
              f"farthest {max(mouth) if mouth else 0:.3f} (width {w:g}, mitre {w * math.sqrt(2):.3f})")
PY
  )
done
echo "walk: screenshots in $OUT_ALL" >&2
