#!/usr/bin/env bash
# Walks the plot senders on a real display (Xvfb, openbox, real X events):
# Drovix started with no file shows its window, takes two plot files
# through its open dialog and sends them to a plotter on a pseudo-terminal
# (scripts/far_plotter.py answers its queries); Tolvane, started by a plot
# job for a port that cannot be opened, shows its box. Screenshots go to
# the folder given (default /tmp/walk_senders); look at each.
#
#   scripts/walk_senders.sh [shots folder]     (after building drovix1 and tolvane)
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${BUILD_DIR:-$here/build}/senders
shots=${1:-/tmp/walk_senders}
mkdir -p "$shots"
source /work/shared/tools/xdisplay.sh
drive=$(mktemp -d) home=$(mktemp -d)
export PROTAMSU_DRIVE_C=$drive HOME=$home
dora=$drive/ProTamsu/DazEdev/Dora
mkdir -p "$dora"
printf '1,1,0\r\n"9600,N,7,2","",""\r\n' >"$dora/SetPlot.Stp"
printf 'IN;\r\nPA10,10;\r\nPD20,20;\r\n' >"$dora/A.Plt"
printf 'SP2;\r\n' >"$dora/B.Plt"

xd_start || exit 1
# The far plotter: its device is COM1.
coproc FAR { python3 "$here/scripts/far_plotter.py" "$shots/received.bin"; }
read -r device <&"${FAR[0]}"
XD_PIDS+=("$FAR_PID")
export PROTAMSU_COM1=$device

xd_run "$bin/drovix/drovix1"
win=$(xd_wait_window Plotter) || { echo "no Drovix window"; xd_stop; exit 1; }
sleep 0.5
# X, Y: the window's client area on the screen.
X=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {print $4}')
Y=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ {print $4}')
xd_shot "$shots/1_window.png"
# "Plot File Name" at 150, 120 twips (10, 8 px), 115 x 21 px.
xd_click $((X + 67)) $((Y + 18)); sleep 1
xd_shot "$shots/2_dialog.png"
xd_type "$dora/A.Plt"; xd_key Return; sleep 1
xd_type "$dora/B.Plt"; xd_key Return; sleep 1
xd_shot "$shots/3_dialog_again.png"
xd_key Escape; sleep 0.5
xd_shot "$shots/4_list.png"
# "Plotting" at 150, 1710 twips (10, 114 px).
xd_click $((X + 67)) $((Y + 124)); sleep 2
xd_shot "$shots/5_plotted.png"
echo "received: $(cat "$shots/received.bin")"
# "End Plot" at 150, 3300 twips (10, 220 px).
xd_click $((X + 67)) $((Y + 230)); sleep 0.5
xd_windows | grep -c Plotter | sed 's/^/Drovix windows left: /'

# Tolvane for a port that cannot be opened.
printf '1,1,1\r\n"9600,N,7,2","",""\r\n' >"$dora/SetPlot.Stp"
PROTAMSU_COM1=$drive/no-such-port xd_run "$bin/tolvane/tolvane"
xd_wait_window sio_open >/dev/null || echo "no Tolvane box"
sleep 0.5
xd_shot "$shots/6_tolvane_box.png"
xd_key Return; sleep 0.5
xd_windows | grep -c sio_open | sed 's/^/Tolvane boxes left: /'
xd_stop
rm -rf "$drive" "$home"
