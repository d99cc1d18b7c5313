#!/usr/bin/env bash
# Walks the AAMA export with "Add Rule" of a drawing of several pieces on a
# real display: a graded drawing of three pieces, the first with notches
# (a sleeve of sizes S, M and L, its cap a curve, with a notch on its
# underarm corner and one on the cap, then a plain copy of it and a
# mirrored plain copy, read by the graph-file window's AAMA import with
# "Same Sample"); graded; "Add Rule" ticked and the AAMA export written; ezdxf
# (testing/ezdxf_listing.py) must list a block for every piece and every
# INSERT's block; the file imported back with its rule file, graded, and
# exported again with every size shown; ezdxf compares that file with the
# one the walk began with, block by block and size by size (the cut line
# and every notch). Once with the sizes kept in the store, once with the
# grade window's "Virtual Data" (the sizes in the pool). Look at every
# screenshot.
#
#   bash scripts/walk_rule_export_pieces.sh [OUT]   # screenshots into OUT (default a new temporary folder)
#   WALK_ROADS=pool bash scripts/walk_rule_export_pieces.sh   # one road alone
#
# Needs the build, python3-ezdxf and ../shared/tools/xdisplay.sh
# (XDISPLAY_SH names another). The program gets a drive and a HOME of its own.
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"

# The drawing: the sleeve's blocks, then each once more as "Tri" and
# mirrored as "Flip", both without the notches, placed beside it.
make_three() {  # make_three SOURCE TARGET
  /usr/bin/python3 - "$1" "$2" <<'EOF'
import sys
lines = open(sys.argv[1], newline='').read().split('\r\n')
if lines[-1] == '':
    lines.pop()
ents, cur = [], []
for i in range(0, len(lines) - 1, 2):
    if lines[i].strip() == '0' and cur:
        ents.append(cur)
        cur = []
    cur.append((lines[i], lines[i + 1]))
ents.append(cur)
blocks, inserts, k = [], [], 0
while k < len(ents):
    if ents[k][0][1] == 'BLOCK':
        j = k
        while ents[j][0][1] != 'ENDBLK':
            j += 1
        blocks.append(ents[k:j + 1])
        k = j + 1
        continue
    if ents[k][0][1] == 'INSERT':
        inserts.append(ents[k])
    k += 1
def renamed(v, name, number):
    return name + '-' + v.split('-')[1] + '-' + str(number)
def copy(block, name, number, mirror):
    out = []
    for e in block:
        layer = next((v.strip() for c, v in e if c.strip() == '8'), '')
        if e[0][1] == 'POINT' and layer == '4':
            continue
        n = []
        for c, v in e:
            code = c.strip()
            if code == '2' and e[0][1] == 'BLOCK':
                v = renamed(v, name, number)
            if code == '1' and v.startswith('Piece Name:'):
                v = 'Piece Name:' + name
            if mirror and code in ('10', '11') and e[0][1] != 'BLOCK':
                v = '%.4f' % -float(v)
            n.append((c, v))
        out.append(n)
    return out
def placed(e, name, number, dx):
    return [(c, renamed(v, name, number) if c.strip() == '2' else '%.4f' % (float(v) + dx) if c.strip() == '10' else v)
            for c, v in e]
with open(sys.argv[2], 'w', newline='') as f:
    for e in ents:
        for c, v in e:
            f.write(c + '\r\n' + v + '\r\n')
        if e is blocks[-1][-1]:
            for name, number, mirror in (('Tri', 3, False), ('Flip', 4, True)):
                for b in blocks:
                    for x in copy(b, name, number, mirror):
                        for c, v in x:
                            f.write(c + '\r\n' + v + '\r\n')
        if e is inserts[-1]:
            for name, number, dx in (('Tri', 3, 60), ('Flip', 4, 120)):
                for i in inserts:
                    for c, v in placed(i, name, number, dx):
                        f.write(c + '\r\n' + v + '\r\n')
EOF
}

# ezdxf's blocks and INSERTs of a file: every INSERT names a block there.
list_blocks() {  # list_blocks FILE
  /usr/bin/python3 "$ROOT/testing/ezdxf_listing.py" "$1" >"$1.listing"
  echo "== $(basename "$1"): $(grep -c '^block ' "$1.listing") blocks" >&2
  grep '^block ' "$1.listing" >&2
  local missing=0 b
  for b in $(awk '/^insert / {print $2}' "$1.listing"); do
    grep -q "^block $b " "$1.listing" || { echo "walk: INSERT $b names no block" >&2; missing=1; }
  done
  return $missing
}

# Two files of every size compared by ezdxf, piece by piece and size by
# size (a block named Piece-Size-n): the cut line (layer 1) where the
# INSERT puts it, within 0.01, and the notches (layer-4 POINTs).
compare_sizes() {  # compare_sizes DRAWN BACK
  /usr/bin/python3 - "$1" "$2" <<'EOF'
import math, sys
import ezdxf
def pieces(path):
    doc = ezdxf.readfile(path)
    at = {i.dxf.name: (i.dxf.insert.x, i.dxf.insert.y) for i in doc.modelspace().query('INSERT')}
    out = {}
    for b in doc.blocks:
        if b.name.startswith('*') or b.name not in at:
            continue
        key = '-'.join(b.name.split('-')[:2])
        x0, y0 = at[b.name]
        cut = [(v.dxf.location.x + x0, v.dxf.location.y + y0) for p in b.query('POLYLINE[layer=="1"]') for v in p.vertices]
        notches = [(e.dxf.location.x + x0, e.dxf.location.y + y0) for e in b.query('POINT[layer=="4"]')]
        out[key] = (cut, notches)
    return out
drawn, back = pieces(sys.argv[1]), pieces(sys.argv[2])
bad = 0
def near(q, line):
    return min(math.hypot(q[0] - r[0], q[1] - r[1]) for r in line) if line else 1e9
for key in sorted(drawn):
    if key not in back:
        print('  %s: missing' % key); bad += 1; continue
    (c1, n1), (c2, n2) = drawn[key], back[key]
    off = max([near(q, c2) for q in c1] + [near(q, c1) for q in c2])
    noff = max([near(q, n2) for q in n1] + [0])
    ok = off < 0.01 and len(n1) == len(n2) and noff < 0.01
    bad += not ok
    print('  %-8s cut line %2d points off by %.4f, notches %d/%d off by %.4f %s' % (key, len(c1), off, len(n1), len(n2), noff, 'ok' if ok else 'DIFFERS'))
sys.exit(1 if bad else 0)
EOF
}

walk_display >/dev/null
for road in ${WALK_ROADS:-store pool}; do
  walk_drive
  mkdir -p "$GRAPH" "$PROTAMSU_DRIVE_C/ProTamsu/Dxf"
  make_three "$ROOT/cad/dxf/tests/fixtures/sleeve_sizes.dxf" "$GRAPH/Three.dxf"
  list_blocks "$GRAPH/Three.dxf"
  walk_program "$OUT/tamsu-$road.log"
  graph_window
  shot "$road-graph-window"
  same_sample
  aama_import; file_named Three.dxf; answer_all "$road-three"; shot "$road-three-imported"
  graph_grade "$([ $road = pool ] && echo pool || true)"
  show_grading; sleep 1; shot "$road-every-size"
  same_sample
  add_rule; aama_export; file_named Trule; shot "$road-exported-rule"
  add_rule
  list_blocks "$GRAPH/Trule.Dxf" || echo "walk ($road): the rule export lacks blocks" >&2
  aama_import; file_named Trule.Dxf; answer_all "$road-rule"; shot "$road-rule-imported"
  graph_grade; sleep 1; shot "$road-rule-graded"
  aama_export; file_named Tback; shot "$road-exported-back"
  list_blocks "$GRAPH/Tback.Dxf" || true
  echo "== $road: every size of Three.dxf against what came back" >&2
  compare_sizes "$GRAPH/Three.dxf" "$GRAPH/Tback.Dxf" >&2 || echo "walk ($road): a size differs" >&2
  cp -r "$GRAPH" "$OUT/files-$road"
  walk_program_end  # before the next road starts its own
done
echo "pictures in $OUT"
