#!/usr/bin/env bash
# Takes cancelled by Escape, then every key, on a real display (Xvfb,
# openbox, xdotool): a skirt of three pieces in two sizes made here, laid by
# hand; a piece taken from the fabric and one from stock, each put back by
# Escape, then Space, the arrows, Page Up and Page Down over empty fabric and
# over a laid piece, each shot compared with the full redraw that follows
# (the Relay question answered No); then Relay and Save Temp from the menu
# with a piece in hand. Screenshots go to the folder given.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-walk_shots}
mkdir -p "$SHOTS"
SHOTS=$(cd "$SHOTS" && pwd)
source "${PROTAMSU_XDISPLAY:?the display helper script}"
export PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d) PROTAMSU_DRIVE_D="$ROOT/build/cd_image"
export LANG=${WALK_LANG:-en_US.UTF-8}
C=$PROTAMSU_DRIVE_C
trap xd_stop EXIT
xd_start
: >"$SHOTS/checks.txt"
shot() { sleep "${2:-0.6}"; xd_shot "$SHOTS/$1.png"; echo "shot $1"; }
check() { echo "$*" | tee -a "$SHOTS/checks.txt"; }
origin() {
  local id
  id=$(xd_wait_window "$1") || return 1
  eval "$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ {print "OX=" $4} /Absolute upper-left Y/ {print "OY=" $4}')"
}
at() { xd_click $((OX + $1)) $((OY + $2)) "${3:-1}"; }

# Installed, then a skirt: front and back panels (trapezoids) and a
# waistband, sizes S and M.
xd_run "$PROTAMSU_DRIVE_D/install"
origin "Install Software"
at 77 95; sleep 4; xd_key Return; sleep 1
mkdir -p "$C/ProTamsu/Garment"
python3 "$ROOT/scripts/skirt_garment.py" "$C/ProTamsu/Garment"

XD_LOG="$SHOTS/vudo.log" xd_run "$ROOT/build/marker/app/vudo"
xd_wait_window Vudo >/dev/null
sleep 2
origin Vudo; MX=$OX; MY=$OY
main() { OX=$MX; OY=$MY; at "$@"; }
shot 00_started 0.5
xd_windows | grep -i vudo >>"$SHOTS/checks.txt"
# The garment, both sizes one garment each.
main 18 8; main 85 93; sleep 1
origin Garment
at 56 41; sleep 1.5; xd_key ctrl+a; xd_type "$C/ProTamsu/Garment/Skirt.Gar"; xd_key Return; sleep 2
for size in 1 2; do
  at 340 85; xd_key Down Return
  [ "$size" = 2 ] || { at 340 41; xd_key Down Return; }
done
at 340 85; xd_key Down Return; at 340 41; xd_key Down Return
shot 01_assorted 0.5
at 340 125; sleep 1
shot 02_stock 0.5

# Stock picture s (64 pixels a picture at this garment) and the fabric view,
# whose top is under the parameter bar's two rows at the start size.
stock() { echo $((MX + 34 + 64 * ($1 - 1))) $((MY + 552)); }
fabric() { echo $((MX + $1)) $((MY + 128 + $2)); }
move() { read -r fx fy < <(fabric "$1" "$2"); xdotool mousemove --sync "$fx" "$fy"; sleep 0.3; }
click_fabric() { move "$1" "$2"; xdotool click 1; sleep 0.5; }
take_stock() { read -r sx sy < <(stock "$1"); xd_click "$sx" "$sy"; sleep 0.5; }
# Two pieces laid by hand, then the ring of takes.
take_stock 1; click_fabric 60 90
take_stock 1; click_fabric 250 90
shot 10_two_laid 0.5
# The full redraw: the Relay question answered No ends the running command,
# which draws the views again whole.
redraw() { main 18 8; main 85 180; sleep 0.8; xd_key Escape; sleep 0.8; }
n=0
for take in fabric stock; do
  for key in space Left Up Right Down Prior Next; do
    for where in empty piece; do
      n=$((n + 1)); tag=$(printf "%02d_%s_%s_%s" $((n + 10)) "$take" "$key" "$where")
      if [ "$take" = fabric ]; then click_fabric 60 90; else take_stock 3; fi
      move 450 200; xd_shot "$SHOTS/${tag}_0_in_hand.png"; xd_key Escape; sleep 0.4
      if [ "$where" = empty ]; then move 500 220; else move 180 92; fi
      xd_key "$key"; sleep 0.5
      xd_shot "$SHOTS/${tag}_a_after_key.png"
      redraw
      xd_shot "$SHOTS/${tag}_b_redrawn.png"
      if compare -metric AE "$SHOTS/${tag}_a_after_key.png" "$SHOTS/${tag}_b_redrawn.png" /dev/null 2>"$SHOTS/ae.txt"; then
        check "$tag: the screen after the key is the redraw"
      else
        check "$tag: DIFFERS from the redraw by $(cat "$SHOTS/ae.txt") pixels"
      fi
      # Back as it was: UnDo when the key changed something.
      [ "$where" = piece ] && { main 132 8; sleep 0.6; }
    done
  done
done

# Relay answered No and Save Temp from the menu with a piece in hand.
take_stock 3; move 450 200
shot 80_in_hand 0.3
main 18 8; main 85 180; sleep 0.8
shot 81_relay_question 0.3
xd_key Escape; sleep 0.8
shot 82_relay_no 0.5
take_stock 3; move 450 200
shot 83_in_hand_again 0.3
main 307 8; sleep 1
shot 84_save_temp 0.5
check "Temp.Mak: $(ls -l "$C/ProTamsu/Temp/Temp.Mak" 2>&1)"
