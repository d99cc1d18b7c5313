#!/usr/bin/env bash
# Opens Tamsu's palettes on a real display (Xvfb with openbox, keys sent as
# X events), in English and in Chinese, and takes a picture of the command
# area with each palette standing in it: the Grade palette (and the tip of
# its picture "Grade all layers"), Modify, Cut or Connect, Facing, New
# Piece, Grain and the three digitizing palettes. Look at every picture.
#
#   bash scripts/walk_palettes.sh [FOLDER]     # pictures into FOLDER (default /tmp/tamsu_palettes)
#
# Needs the build (tamsu, tamsu_lay_data and the data targets) in build/.
# Each language runs on its own temporary drive and HOME.
set -u  # the display helpers test for absent windows by failing commands
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-/tmp/tamsu_palettes}
mkdir -p "$OUT"
source "${XDISPLAY_SH:-$ROOT/../../shared/tools/xdisplay.sh}"

# Menus by keyboard, which reads the same in both languages: the menu's
# place in the bar (File 0, Digitize 3, Garment 4) and the item's in it.
open_menu() {
  local menu=$1 item=$2 i
  xd_key Escape Escape
  sleep 0.2
  xd_key alt
  sleep 0.3
  for ((i = 0; i < menu; i++)); do xd_key Right; done
  xd_key Down
  for ((i = 0; i < item; i++)); do xd_key Down; done
  xd_key Return
  sleep 1
}

# The command area and the drawing area's edge beside it.
shot_area() {
  local file=$1
  xd_shot "$OUT/full.png"
  convert "$OUT/full.png" -crop 320x720+50+150 +repage "$file"
}

walk() {
  local language=$1
  xd_start >/dev/null
  export PROTAMSU_DRIVE_C HOME
  PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d)
  "$ROOT/build/cad/app/tamsu_lay_data" "$ROOT/build/data" >/dev/null
  if [ "$language" = chinese ]; then
    # The ninth line of the settings file: 1 English words, 0 Chinese.
    sed -i '9s/^1/0/' "$PROTAMSU_DRIVE_C/ProTamsu/DazEdev/Setup/Setup.set"
  fi
  XD_LOG="$OUT/$language.log" xd_run "$ROOT/build/cad/app/tamsu"
  xd_wait_window Tamsu >/dev/null
  sleep 2
  shot_area "$OUT/${language}_start.png"
  local entry name menu item
  # The digitizing palettes after Arrange open with a tablet only.
  for entry in GradeFrm:0:6 ModifyFrm:4:2 CutFrm:4:4 FacingFrm:4:5 PieceFrm:4:0 GrainFrm:4:12 \
               ArrangeFrm:3:0 GCopyFrm:3:1 GrdDataFrm:3:2; do
    IFS=: read -r name menu item <<<"$entry"
    open_menu "$menu" "$item"
    shot_area "$OUT/${language}_${name}.png"
    if [ "$name" = GradeFrm ]; then
      # The pointer on the second grade picture: its tip.
      xdotool mousemove 121 308
      sleep 2
      shot_area "$OUT/${language}_GradeFrm_tip.png"
      xdotool mousemove 900 600
    fi
  done
  xd_stop
  rm -f "$OUT/full.png"
}

walk english
walk chinese
echo "pictures in $OUT"
