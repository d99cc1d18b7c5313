#!/usr/bin/env bash
# Walks refused opens and imports in Tamsu on a real display, as a user
# does: a rectangle piece drawn (Garment > New Piece, "Rectangle"), then
# File > Graphy File and "Load" with a drawing past the store, "Load" with
# a drawing whose journal replays past it, and the AAMA import of a DXF
# whose pieces together pass it (refused before any question); Yes to
# dropping the unsaved piece at each open. A screenshot after each step;
# look at every one: each box names the file and the limit, and the piece
# stands as it was behind it and after it.
#
#   bash scripts/walk_refused_files.sh [OUT]   # screenshots into OUT (default a new temporary folder)
#   WALK_CHINESE=1 bash scripts/walk_refused_files.sh [OUT]   # the same in Chinese
#
# Needs the build and ../shared/tools/xdisplay.sh (XDISPLAY_SH names
# another). The program gets a drive and a HOME of its own.
OUT=${1:-$(mktemp -d)}
[ "${WALK_CHINESE:-0}" = 1 ] && WALK_LANGUAGE=chinese
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start
# The files are chosen through the dialogs later, so they are written now.
python3 - "$PROTAMSU_DRIVE_C" "$ROOT/cad/dxf/tests/fixtures/skirt_sizes.dxf" <<'PY'
import os, sys
drive, skirt = sys.argv[1], sys.argv[2]
for d in ("Graph", "Dxf"):
    os.makedirs(os.path.join(drive, "ProTamsu", d), exist_ok=True)
head = '6,"","",""\r\n0,0,0,"","",""\r\n'
def layer(l, n):
    return ("1,0,0,%d,0,0\r\n8,0,0,0,0,0\r\n" % l + "".join("21,0,0,%d,1.5,0\r\n" % (k % 500) for k in range(n))
            + "0,0,0,0,0,0\r\n")
journal = '1,0,0,8,0,0\r\n0,"Pt_Absolute",1,1,1\r\n101,3,4,"3,4"\r\n0,"UsPcs=0",0,0,0\r\n"0-0"\r\n'
open(os.path.join(drive, "ProTamsu/Graph/Big.Gph"), "wb").write((head + layer(1, 32767) + layer(2, 32767)).encode())
open(os.path.join(drive, "ProTamsu/Graph/Replayed.Gph"), "wb").write(
    (head + layer(1, 32766) + layer(2, 32766) + journal).encode())
sk = open(skirt, "rb").read().decode("latin-1")
b = sk.find("  0\r\nBLOCK\r\n"); e = sk.find("  0\r\nENDSEC", b)
front = sk[b:sk.find("  0\r\nBLOCK\r\n", b + 1)]
blocks = "".join(front.replace("FRONT", "F%d" % k, 1).replace("SIZE: S", "SIZE: M", 1) for k in range(7000))
open(os.path.join(drive, "ProTamsu/Dxf/Many.dxf"), "wb").write((sk[:b] + blocks + sk[e:]).encode("latin-1"))
PY

if [ "${WALK_CHINESE:-0}" = 1 ]; then GARMENT=175; else GARMENT=246; fi  # the menu's words are narrower in Chinese
at "$GARMENT" 8                 # Garment
at $((GARMENT + 26)) 28         # New Piece
at 17 438     # Rectangle
for v in 0,0 200 100; do xd_type "$v"; xd_key Return; done
xd_key Escape
shot piece-drawn
at 19 8       # File
at 64 113     # Graphy File
shot graph-file-window
for file in Big.Gph Replayed.Gph; do
  at 58 158   # Load
  shot "unsaved-question-$file"
  xd_key Return  # Yes, the default button
  sleep 1
  shot "open-dialog-$file"
  xd_type "$file"
  xd_key Return
  sleep 3
  shot "refused-$file"
  xd_key Return
  shot "after-$file"
done
at 34 573     # the AAMA import
sleep 1
shot import-dialog
xd_type "$PROTAMSU_DRIVE_C/ProTamsu/Dxf/Many.dxf"
xd_key Return
sleep 2
# The pieces together pass the store, which the first look at the file
# finds: the refusal comes before the name question and nothing is asked.
shot refused-dxf
xd_key Return
sleep 1
shot after-dxf
echo "walk: screenshots in $OUT" >&2
