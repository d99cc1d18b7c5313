#!/usr/bin/env bash
# A marker maker's day in Vudo on a real display (Xvfb, openbox, X events by
# xdotool): install from the CD folder into an empty drive, open the example
# garment, assort three sizes, lay by hand with drags and keys, Start Lay,
# Optimal stopped by Escape with the pointer on the message row and on the
# stock strip, Optimal's pass question answered by typing, save, reopen,
# plot, print to PDF, NC, AAMA, the information window from its button,
# maximize and restore. Each step leaves a screenshot in the folder given
# (default walk_shots), and checks.txt there what the files written showed
# to their readers (hp2xx, pdftoppm, ezdxf); look at every screenshot.
# Needs a build with the vudo and cd_image targets, and the display helper
# PROTAMSU_XDISPLAY names (xd_start ...). Windows are found by their titles
# and clicked at places inside them, so a window opening elsewhere is
# still hit.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-walk_shots}
mkdir -p "$SHOTS"
SHOTS=$(cd "$SHOTS" && pwd)
source "${PROTAMSU_XDISPLAY:?the display helper script}"
export PROTAMSU_DRIVE_C=$(mktemp -d) HOME=$(mktemp -d) PROTAMSU_DRIVE_D="$ROOT/build/cd_image"
export LANG=en_US.UTF-8
C=$PROTAMSU_DRIVE_C
trap xd_stop EXIT
xd_start
: >"$SHOTS/checks.txt"
shot() { sleep "${2:-0.6}"; xd_shot "$SHOTS/$1.png"; echo "shot $1"; }
check() { echo "$*" | tee -a "$SHOTS/checks.txt"; }
# The client area's top-left corner on the screen of the window whose title
# holds $1: OX, OY.
origin() {
  local id
  id=$(xd_wait_window "$1") || return 1
  eval "$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ {print "OX=" $4} /Absolute upper-left Y/ {print "OY=" $4}')"
}
# A click at (x, y) of the window origin last found.
at() { xd_click $((OX + $1)) $((OY + $2)) "${3:-1}"; }
# The tool windows are closed before the main window's menus are used: they
# may lie over them.
close_tools() {
  local t id
  for t in "Garment Piece" "Auto Marker" "Marker File" Plotter Printer "NC Cut" Information; do
    id=$(xdotool search --onlyvisible --name "$t" 2>/dev/null | head -1)
    [ -n "$id" ] || continue
    xdotool windowactivate --sync "$id" 2>/dev/null; xd_key alt+F4; sleep 0.5
  done
}
# A file dialog: the file's whole path typed into its name field.
answer_dialog() { sleep 1.2; xd_key ctrl+a; xd_type "$1"; xd_key Return; sleep 1; }

# 0. Without a window manager first (openbox, started by xd_start, is
# stopped by its PID and started again after), into a drive of its own: the
# background covers the screen by itself, its picture whole.
kill "${XD_PIDS[1]}"; sleep 1.5
PROTAMSU_DRIVE_C=$(mktemp -d) xd_run "$PROTAMSU_DRIVE_D/install"
origin "Install Software"
at 77 95; shot 00_install_last_picture_without_window_manager 4
xd_windows | grep -i setup >>"$SHOTS/checks.txt"
xd_key Return; sleep 1
openbox >/dev/null 2>&1 &
XD_PIDS+=("$!"); sleep 1

# 1. Install from the CD into the empty drive: "Install All", then Setup;
# the last box waits over the background and its picture.
xd_run "$PROTAMSU_DRIVE_D/install"
origin "Install Software"
shot 01_install_first 1
at 77 95   # Setup
shot 02_install_last_picture 4
xd_key Return
shot 03_install_ended 1
(cd "$C" && find . -maxdepth 3 | sort | head -40) > "$SHOTS/installed.txt"

# 2. Vudo on the installed drive, the example garment in three sizes.
XD_LOG="$SHOTS/vudo.log" xd_run "$ROOT/build/marker/app/vudo"
xd_wait_window Vudo >/dev/null
shot 10_vudo_started 2
origin Vudo; MX=$OX; MY=$OY; echo "vudo origin $MX $MY"
main() { OX=$MX; OY=$MY; at "$@"; }
# Item $1 of the main window's File menu (its place from the menu's top),
# or of Set Layout with $2 set.
menu() { close_tools; if [ -n "${2:-}" ]; then main 72 8; else main 18 8; fi; main "${2:-85}" "$1"; sleep 1; }
main 18 8; shot 11_file_menu
EX=$(find "$C" -iname Shirt.Gar | head -1); echo "example $EX"
main 85 93; shot 12_garment_window 1
origin Garment
at 56 41; shot 13_garment_file_dialog 1.5
xd_type "$EX"; xd_key Return; shot 14_garment_loaded 2
# Three sizes, one garment each: the code list walks S, M, L, the assortment 1.
for size in 1 2 3; do
  at 340 85; xd_key Down Return
  [ "$size" = 3 ] || { at 340 41; xd_key Down Return; }
done
shot 15_assorted 1
at 340 125; shot 16_garment_ok 1

# 3. By hand. Stock picture s lies at (11 + 24 (s - 1), 552) of the main
# window, the fabric view from (1, 99) to (796, 419).
stock() { echo $((MX + 11 + 24 * ($1 - 1))) $((MY + 552)); }
fabric() { echo $((MX + $1)) $((MY + 99 + $2)); }
# A drag from stock picture $1 to fabric point ($2, $3), keys $4 pressed on the way.
drag() {
  read -r sx sy < <(stock "$1"); read -r fx fy < <(fabric "$2" "$3")
  xdotool mousemove --sync "$sx" "$sy" mousedown 1; sleep 0.3
  xdotool mousemove --sync $(((sx + fx) / 2)) $(((sy + fy) / 2)); sleep 0.2
  xdotool mousemove --sync "$fx" "$fy"; sleep 0.4
  [ -n "${4:-}" ] && xd_key $4
  xdotool mousemove --sync $((fx + 1)) "$fy"; sleep 0.2
  xdotool mousemove --sync "$fx" "$fy"; sleep 0.3
}
drop() { xdotool mouseup 1; sleep 0.5; }
drag 1 120 100; shot 20_dragging 0.2; drop
shot 21_dragged_laid
drag 2 330 100 space; shot 22_dragging_turned 0.2; drop
shot 23_turned_laid
# The pointer over the second piece, Left pushes it against the first.
read -r fx fy < <(fabric 330 100); xdotool mousemove --sync "$fx" "$fy"; xd_key Left
shot 24_pushed_left
drag 3 200 300 Prior; shot 25_dragging_mirrored 0.2; drop
shot 26_mirrored_laid
# Taken by a click, Escape puts it back into stock.
read -r sx sy < <(stock 4); xd_click "$sx" "$sy"; read -r fx fy < <(fabric 500 250); xdotool mousemove --sync "$fx" "$fy"
shot 27_carried 0.5
xd_key Escape; shot 28_escaped_to_stock

# 4. Start Lay, then Optimal for 20 s stopped by Escape with the pointer on
# the message row and on the stock strip.
auto_marker() { menu 154 100; origin "Auto Marker"; }
auto_marker; shot 30_auto_marker 0.5
at 67 106; shot 31_start_lay 6
for where in "230 84 message_row" "60 552 stock_strip"; do
  set -- $where
  auto_marker; at 488 106; xd_key ctrl+a; xd_type 20
  at 195 106; sleep 3
  xdotool mousemove --sync $((MX + $1)) $((MY + $2)); shot "32_optimal_running_$3" 1
  start=$(date +%s); xd_key Escape; sleep 1
  shot "33_optimal_escaped_$3" 0.5
  check "Optimal after Escape on the $3: $(($(date +%s) - start)) s"
done
# Optimal for 2 s; at its pass question the pointer goes over the fabric
# and y Enter is typed where the focus is.
auto_marker; at 488 106; xd_key ctrl+a; xd_type 2
at 195 106; sleep 6
shot 34_pass_question 0.3
read -r fx fy < <(fabric 400 200); xdotool mousemove --sync "$fx" "$fy"; sleep 0.2; xdotool mousemove --sync $((fx + 7)) $((fy + 3))
xd_type y; xd_key Return; sleep 6
shot 35_second_pass_question 0.3
xd_type n; xd_key Return; shot 36_passes_done 1

# 5. Saved, taken off the fabric (Relay) and opened again.
marker_file() { menu 113; origin "Marker File"; }
marker_file; shot 40_marker_file_window 0.5
at 55 40; answer_dialog "$C/ProTamsu/Marker/Day"; shot 41_saved 1
check "saved: $(ls -l "$C/ProTamsu/Marker/" | grep -i day)"
menu 180; shot 42_relay_question 0.5
xd_key Return; shot 43_relayed 1
marker_file; at 55 14; sleep 1; shot 44_open_question 0.3
xd_key Return; answer_dialog "$C/ProTamsu/Marker/Day.Mak"; shot 45_reopened 1.5

# 6. The plot to a file named without its extension, as Only Save writes it.
plot_window() { menu 136; origin Plotter; }
plot_window; shot 50_plot_window 0.5
at 58 82; answer_dialog "$C/ProTamsu/DazEdev/Dora/Day"; shot 51_plot_file_named 0.5
origin Plotter  # shown again after the dialog, maybe elsewhere
at 277 27; shot 52_only_save 0.3
at 454 53; shot 53_mini_marker_plotted 2
PLT=$(find "$C/ProTamsu/DazEdev/Dora" -iname 'Day*' | head -1)
check "plot file: ${PLT:-none}"
[ -n "$PLT" ] && hp2xx -q -m png -f "$SHOTS/54_plot_by_hp2xx.png" "$PLT" >/dev/null 2>&1 && check "hp2xx read it"

# 7. "Print Practic" with no printer: a PDF file, read by pdftoppm.
menu 157; origin Printer; shot 60_print_window 0.5
at 320 56; answer_dialog "$C/ProTamsu/Day.pdf"; shot 61_printed 3
if [ -f "$C/ProTamsu/Day.pdf" ]; then
  check "PDF: $(pdfinfo "$C/ProTamsu/Day.pdf" 2>/dev/null | grep -E 'Pages|Page size' | tr '\n' ' ')"
  pdftoppm -png -r 30 -f 1 -l 2 "$C/ProTamsu/Day.pdf" "$SHOTS/62_pdf_page" && check "pdftoppm drew pages 1 and 2"
else
  check "PDF: none written"
fi

# The mini marker, the whole marker on one page.
menu 157; origin Printer; at 192 103; answer_dialog "$C/ProTamsu/DayMini.pdf"; shot 63_mini_printed 2
if [ -f "$C/ProTamsu/DayMini.pdf" ]; then
  check "mini PDF: $(pdfinfo "$C/ProTamsu/DayMini.pdf" 2>/dev/null | grep -E 'Pages' | tr -s ' ')"
  pdftoppm -png -r 40 -f 1 -l 1 "$C/ProTamsu/DayMini.pdf" "$SHOTS/64_mini_pdf_page" && check "pdftoppm drew its page"
else
  check "mini PDF: none written"
fi

# 8. The NC window's cutter file.
plot_window; at 58 106; sleep 1.5; origin "NC Cut"; shot 70_nc_window 0.5
at 65 132; answer_dialog "$C/ProTamsu/DazEdev/Day.NC"; shot 71_nc_built 2
if [ -f "$C/ProTamsu/DazEdev/Day.NC" ]; then
  check "NC: $(wc -l <"$C/ProTamsu/DazEdev/Day.NC") lines, $(grep -c M0 "$C/ProTamsu/DazEdev/Day.NC") program end(s)"
else
  check "NC: none written"
fi

# 9. SAVE AAMA, read by ezdxf.
marker_file; at 167 152; answer_dialog "$C/ProTamsu/Marker/Day.dxf"; shot 80_aama_saved 1
if [ -f "$C/ProTamsu/Marker/Day.dxf" ]; then
  placed=$(/usr/bin/python3 "$ROOT/testing/ezdxf_placed.py" "$C/ProTamsu/Marker/Day.dxf" 2>&1)
  check "AAMA: $(grep -c insert <<<"$placed") pieces placed by ezdxf, $(grep audit <<<"$placed")"
else
  check "AAMA: none written"
fi

# 10. The information window from button 22 of the parameter toolbar, then
# maximized and restored by the title bar's buttons.
close_tools; main 450 59; shot 90_information_window 1.5
close_tools
xdotool getwindowgeometry "$(xd_wait_window Vudo)" | tee -a "$SHOTS/checks.txt"
xd_click $((MX + 772)) $((MY - 11)); shot 91_maximized 1.5
xdotool getwindowgeometry "$(xd_wait_window Vudo)" | tee -a "$SHOTS/checks.txt"
xdotool mousemove 960 8 click --repeat 2 1; shot 92_restored 1.5
xdotool getwindowgeometry "$(xd_wait_window Vudo)" | tee -a "$SHOTS/checks.txt"
