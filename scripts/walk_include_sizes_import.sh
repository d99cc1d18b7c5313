#!/usr/bin/env bash
# Walks the AAMA import with "Include Sizes" ticked in Tamsu on a real
# display, as a user does: File > Graphy File, "Include Sizes" ticked, the
# AAMA import button: refused, the box naming the box and the size window's
# Save; File > Size, its Save (the disk), a size file named in the dialog:
# the title names it; the AAMA import again, the skirt chosen, No to naming
# the drawing after it: the pieces come in. A screenshot after each step;
# look at every one.
#
#   bash scripts/walk_include_sizes_import.sh [OUT]   # screenshots into OUT (default a new temporary folder)
#   WALK_CHINESE=1 bash scripts/walk_include_sizes_import.sh [OUT]   # the same in Chinese
#
# Needs the build and ../shared/tools/xdisplay.sh (XDISPLAY_SH names
# another). The program gets a drive and a HOME of its own.
OUT=${1:-$(mktemp -d)}
[ "${WALK_CHINESE:-0}" = 1 ] && WALK_LANGUAGE=chinese
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start
mkdir -p "$PROTAMSU_DRIVE_C/ProTamsu/Dxf"
cp "$ROOT/cad/dxf/tests/fixtures/skirt_sizes.dxf" "$PROTAMSU_DRIVE_C/ProTamsu/Dxf/skirt.dxf"

at 19 8       # File
at 64 113     # Graphy File
at 13 245     # Include Sizes
shot include-sizes-ticked
at 34 573     # the AAMA import
sleep 1
shot refused-no-size-file
xd_key Return
# File > Size, its client corner in SX, SY (titled "尺寸" in Chinese).
menu_file; at 45 72
sleep 1
if [ "${WALK_CHINESE:-0}" = 1 ]; then SIZE=$(xd_wait_window '^尺寸'); else SIZE=$(xd_wait_window '^Size'); fi
read -r SX SY < <(corner "$SIZE")
shot size-window
size_at 477 12  # its Save, the disk
sleep 1
shot save-dialog
xd_type "$PROTAMSU_DRIVE_C/ProTamsu/DazEdev/Size/Mine.siz"
xd_key Return
sleep 1
shot saved-title-names-the-file
size_close
at 34 573     # the AAMA import again
sleep 1
shot import-dialog
xd_type "$PROTAMSU_DRIVE_C/ProTamsu/Dxf/skirt.dxf"
xd_key Return
sleep 1
shot name-question
xd_key Tab     # from Yes, the default button, to No
xd_key space
sleep 1.5
shot imported
echo "walk: screenshots in $OUT" >&2
