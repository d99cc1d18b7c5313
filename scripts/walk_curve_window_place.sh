#!/usr/bin/env bash
# Where the curve window (Pattern > Curve, "Open Curve") stands on a real
# display (Xvfb, openbox, X events by xdotool), run after run: with the
# command area on the left and on the right, in English and in Chinese, at
# its first opening, opened again, after a Save and after a cancelled File >
# Open. Each place is printed against the main window's corner and must be
# the same every time: under the command line's row, beside the command
# area. A screenshot a step into OUT (default a new temporary folder): look
# at them.
#
#   bash scripts/walk_curve_window_place.sh [OUT] [RUNS]
OUT=${1:-$(mktemp -d)}
RUNS=${2:-2}
ROOT_OUT=$OUT
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"

# The curve window: the shown window of ours that is neither the main
# window nor a box, 150 to 260 pixels wide (its title decides).
curve_id() {
  local id w h
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$id" = "$MAIN" ] && continue
    w=$(xwininfo -id "$id" | awk '/Width/ {print $NF}')
    h=$(xwininfo -id "$id" | awk '/Height/ {print $NF}')
    if [ "$w" -ge 150 ] && [ "$w" -le 260 ] && [ "$h" -ge 150 ] && [ "$h" -le 230 ]; then echo "$id"; return; fi
  done
}
place() {  # place WHEN: the curve window's client corner from the main window's
  local id cx cy mx my
  id=$(curve_id)
  if [ -z "$id" ]; then echo "walk: $SIDE $WALK_LANGUAGE run $run $1: no curve window" >&2; return; fi
  read -r cx cy < <(corner "$id")
  read -r mx my < <(corner "$MAIN")
  echo "walk: $SIDE $WALK_LANGUAGE run $run $1: $((cx - mx)),$((cy - my))" >&2
}
open_curve() { menu_pattern; at "$(menu_x 184 120)" 91; sleep 0.8; at "$X" 327; sleep 1.5; }

for WALK_LANGUAGE in ${WALK_LANGUAGES:-english chinese}; do
  for SIDE in left right; do
    for run in $(seq "$RUNS"); do
      OUT=$ROOT_OUT/$WALK_LANGUAGE-$SIDE-$run
      n=0
      walk_drive
      if [ "$SIDE" = right ]; then area_right; fi
      walk_display
      walk_program
      X=59
      if [ "$SIDE" = right ]; then X=$(($(xwininfo -id "$MAIN" | awk '/Width/ {print $NF}') - 61)); fi
      open_curve; place first; shot first
      xd_key Escape; sleep 0.8
      at "$X" 327; sleep 1.5; place again; shot again
      xd_key Escape; sleep 0.5
      at 246 8; at 272 28; sleep 0.5
      at 17 438; for v in 0,0 200 100; do line "$v"; done
      xd_key Escape
      save_drawing Flap saved
      open_curve; place after-save; shot after-save
      xd_key Escape; sleep 0.5
      cmmd 5; sleep 1.5
      if box_up; then xd_key Return; sleep 1; fi
      xd_key Escape; sleep 0.8
      open_curve; place after-open; shot after-open
      xd_stop; trap - EXIT
    done
  done
done
