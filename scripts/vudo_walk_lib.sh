# What the walks of Vudo on a real display share: a display, a drive of
# their own, and the helpers that find windows, click in them, take the
# screenshots and compare each with a Redraw. Sourced by scripts/walk_vudo_*.sh
# after they set ROOT and SHOTS; PROTAMSU_XDISPLAY names the display helper.
mkdir -p "$SHOTS"
SHOTS=$(cd "$SHOTS" && pwd)
source "${PROTAMSU_XDISPLAY:?the display helper script}"
export PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d) PROTAMSU_DRIVE_D="$ROOT/build/cd_image"
export LANG=en_US.UTF-8
C=$PROTAMSU_DRIVE_C
M=$C/ProTamsu/Marker
trap xd_stop EXIT
xd_start
: >"$SHOTS/checks.txt"
n=0
check() { echo "$*" | tee -a "$SHOTS/checks.txt"; }
# The client area's corner of the window whose title holds $1: OX, OY.
origin() {
  local id
  id=$(xd_wait_window "$1") || return 1
  eval "$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ {print "OX=" $4} /Absolute upper-left Y/ {print "OY=" $4}')"
}
# The tool window shown last (the uppermost but the main window), whatever
# the language of its title: OX, OY.
tool() {
  local id last=""
  sleep 0.5
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    xdotool getwindowname "$id" 2>/dev/null | grep -q -E '^(Vudo|vudo|Openbox|Qt )' && continue
    last=$id
  done
  [ -n "$last" ] || { echo "no tool window" >&2; return 1; }
  eval "$(xwininfo -id "$last" 2>/dev/null | awk '/Absolute upper-left X/ {print "OX=" $4} /Absolute upper-left Y/ {print "OY=" $4}')"
}
at() { xd_click $((OX + $1)) $((OY + $2)) "${3:-1}"; }
main() { OX=$MX; OY=$MY; at "$@"; }
# The pointer rests in the screen's corner for every screenshot, so that no
# control shows the pointer over it.
rest() { xdotool mousemove --sync 1910 1070; sleep "${1:-0.6}"; }
# step NAME: a screenshot, the Redraw button, a second one, the two compared.
# The window active before the Redraw is made active again after it, so
# that only the drawing may differ; where it differs is told as the box of
# the pixels that differ (WxH+X+Y on the screen).
step() {
  n=$((n + 1))
  local tag active ox=$OX oy=$OY; tag=$(printf "%02d_%s" "$n" "$1")
  rest 0.8
  xd_shot "$SHOTS/${tag}_a.png"
  active=$(xdotool getactivewindow 2>/dev/null)
  main 417 59   # Redraw
  [ -n "$active" ] && xdotool windowactivate --sync "$active" 2>/dev/null
  rest 0.8
  xd_shot "$SHOTS/${tag}_b_redrawn.png"
  if compare -metric AE "$SHOTS/${tag}_a.png" "$SHOTS/${tag}_b_redrawn.png" /dev/null 2>"$SHOTS/ae.txt"; then
    check "$tag: as the Redraw"
  else
    compare "$SHOTS/${tag}_a.png" "$SHOTS/${tag}_b_redrawn.png" -compose src -highlight-color red -lowlight-color none "$SHOTS/diff.png" 2>/dev/null
    check "$tag: DIFFERS from the Redraw by $(cat "$SHOTS/ae.txt") pixels in $(convert "$SHOTS/diff.png" -trim -format '%wx%h%O' info: 2>/dev/null)"
  fi
  OX=$ox; OY=$oy
}
# Every tool window shown closed (they may lie over the main window's menus).
close_tools() {
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$id" = "$MAIN" ] && continue
    xdotool getwindowname "$id" 2>/dev/null | grep -q -E '^(Vudo|vudo|Openbox|Qt )' && continue
    xdotool windowactivate --sync "$id" 2>/dev/null; xd_key alt+F4; sleep 0.4
  done
}
# Item $2 (from 1, separators not counted) of the main window's menu $1
# (File or Layout), walked to by the arrow keys as a user may.
menu() {
  close_tools
  if [ "$1" = File ]; then main 18 8; else main 72 8; fi
  sleep 0.3
  local i; for ((i = 0; i < $2; i++)); do xd_key Down; done
  xd_key Return; sleep 1
}
# A value typed into the typing box of the main window, then Return.
typed() { main 555 112; xd_key ctrl+a; xd_type "$1"; xd_key Return; sleep 0.4; }
answer_dialog() { sleep 1.2; xd_key ctrl+a; xd_type "$1"; xd_key Return; sleep 1.2; }

# Installed from the CD folder, garment $1 written by scripts/$2, Vudo
# started (VUDO names another program) and $1.Gar opened, one garment of
# each of its two sizes assorted: MAIN, MX, MY.
install_and_open() {
  xd_run "$PROTAMSU_DRIVE_D/install"
  origin "Install Software"
  at 77 95; sleep 4; xd_key Return; sleep 1
  mkdir -p "$C/ProTamsu/Garment" "$M"
  python3 "$ROOT/scripts/$2" "$C/ProTamsu/Garment"
  XD_LOG="$SHOTS/vudo.log" xd_run "${VUDO:-$ROOT/build/marker/app/vudo}"
  MAIN=$(xd_wait_window Vudo)
  sleep 2
  origin Vudo; MX=$OX; MY=$OY
  check "main window at $MX,$MY"
  menu File 4; origin Garment
  at 56 41; answer_dialog "$C/ProTamsu/Garment/$1.Gar"
  at 340 85; xd_key Down Return; at 340 41; xd_key Down Return; at 340 85; xd_key Down Return
  at 340 125; sleep 1
}

# Saved as $1.Mak, opened again, saved as $1_again.Mak: the same bytes.
round_trip() {
  menu File 5; origin "Marker File"
  at 55 40; answer_dialog "$M/$1.Mak"
  origin "Marker File"; at 55 14; sleep 0.8
  xd_windows | grep -q -i "question\|Vudo  *(" && true
  answer_dialog "$M/$1.Mak"
  origin "Marker File"; at 55 40; answer_dialog "$M/$1_again.Mak"
  if [ ! -f "$M/$1.Mak" ]; then
    check "$1: NOT SAVED"
  elif cmp -s "$M/$1.Mak" "$M/$1_again.Mak"; then
    check "$1: saved, reopened, saved again: the same $(wc -c <"$M/$1.Mak") bytes"
  else
    check "$1: saved again after the reopen DIFFERS: $(diff <(tr -d '\r' <"$M/$1.Mak") <(tr -d '\r' <"$M/$1_again.Mak") | head -4 | tr '\n' ' ')"
  fi
  close_tools
}
