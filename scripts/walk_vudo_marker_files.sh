#!/usr/bin/env bash
# A marker day on a real display (Xvfb, openbox, X events by xdotool) about
# the marker's own name and figures, on a trouser garment written here, or
# with WALK_GARMENT=Vest the vest of vest_garment.py (none of the tests'
# garments): Delete Marker answered No and Yes, each
# followed by SAVE Marker (checks.txt: the title, the files and their
# bytes); END with a piece in hand, turned and mirrored, and Temp.Mak as
# the next start reads it; Setup's LOAD of a settings file in inches over
# the centimetre marker, and the figures saved; a match group laid by hand
# with Start Match and Fix Match, and saved. After each step a screenshot,
# then the Redraw button and a second one: checks.txt says which pairs
# differ and by how many pixels. Look at every screenshot.
#
#   PROTAMSU_XDISPLAY=../shared/tools/xdisplay.sh bash scripts/walk_vudo_marker_files.sh [SHOTS]
#
# Needs a build with the vudo and cd_image targets. Windows are found by
# their titles; places inside them are their controls' places as shown.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-walk_marker_files_shots}
source "$ROOT/scripts/vudo_walk_lib.sh"
shot() { rest 0.8; xd_shot "$SHOTS/$1.png"; }
title() { xdotool getwindowname "$MAIN"; }
# Stock picture s (from 1) of this garment's strip, where the screen shows it.
GARMENT=${WALK_GARMENT:-Trouser}
if [ "$GARMENT" = Vest ]; then STOCK_X=(0 33 102 172); else STOCK_X=(0 34 105 150); fi
stock() { echo $((MX + STOCK_X[$1])) $((MY + 548)); }
fabric() { echo $((MX + $1)) $((MY + 99 + $2)); }
# Stock picture $1 taken by a click and laid by a click at fabric point ($2, $3).
lay() {
  read -r sx sy < <(stock "$1"); xd_click "$sx" "$sy"; sleep 0.4
  read -r fx fy < <(fabric "$2" "$3"); xdotool mousemove --sync "$fx" "$fy"; sleep 0.3; xd_click "$fx" "$fy"; sleep 0.5
}
# The Marker File window's button $1 (LoadMarker 1, SaveMarker 2, DelMarker 3).
markfile() { menu File 5; origin "Marker File"; at 55 $((14 + 26 * ($1 - 1))); }

# A trouser of two sizes, three kinds: legs and a pocket, in centimetres.
trouser() {
  python3 - "$1" <<'PY'
import sys, os
out = sys.argv[1]
def num(v): return ("%.3f" % v).rstrip("0").rstrip(".")
def kinds(s):
    return [("FrontLeg", [(0, 0), (100 * s, 4 * s), (100 * s, 26 * s), (0, 30 * s)]),
            ("BackLeg", [(0, 0), (102 * s, 3 * s), (102 * s, 31 * s), (0, 36 * s)]),
            ("Pocket", [(0, 0), (18 * s, 0), (18 * s, 14 * s), (9 * s, 18 * s), (0, 14 * s)])]
def gam(s):
    lines = []
    for name, pts in kinds(s):
        xs = [p[0] for p in pts]; ys = [p[1] for p in pts]
        x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
        lines += ["0,0,101", "%s,%s,0" % (num(x0 + (x1 - x0) * .2), num((y0 + y1) / 2)),
                  "%s,%s,0" % (num(x0 + (x1 - x0) * .8), num((y0 + y1) / 2)), "1,0,105",
                  '%s,%s,"%s"' % (num((x0 + x1) / 2), num((y0 + y1) / 2), name), "1,0,110",
                  "%s,%s,0" % (num(x0), num(x1)), "%s,%s,0" % (num(y0), num(y1))]
        for i, (x, y) in enumerate(pts + [pts[0]]):
            lines.append("%s,%s,%d" % (num(x), num(y), 1000 if i == 0 else 1001))
        lines.append("0,0,-1")
    return "\r\n".join(lines) + "\r\n"
gar = ["6,10,0,2,3", '"30"', '"32"', '0,"Trouser",""', '1,"FrontLeg",""', '2,"BackLeg",""', '3,"Pocket",""']
open(os.path.join(out, "Trouser.Gar"), "w", newline="").write("\r\n".join(gar) + "\r\n")
for code, s in [("30", 0.96), ("32", 1.0)]:
    open(os.path.join(out, "Trouser%s.Gam" % code), "w", newline="").write(gam(s))
PY
}
start_vudo() {
  XD_LOG="$SHOTS/vudo.log" xd_run "${VUDO:-$ROOT/build/marker/app/vudo}"
  MAIN=$(xd_wait_window Vudo)
  sleep 2
  origin Vudo; MX=$OX; MY=$OY
}
open_trouser() {
  menu File 4; origin Garment
  at 56 41; answer_dialog "$C/ProTamsu/Garment/$GARMENT.Gar"
  at 340 85; xd_key Down Return; at 340 41; xd_key Down Return; at 340 85; xd_key Down Return
  at 340 125; sleep 1
}

xd_run "$PROTAMSU_DRIVE_D/install"
origin "Install Software"
at 77 95; sleep 4; xd_key Return; sleep 1
mkdir -p "$C/ProTamsu/Garment" "$M"
if [ "$GARMENT" = Vest ]; then python3 "$ROOT/scripts/vest_garment.py" "$C/ProTamsu/Garment"; else trouser "$C/ProTamsu/Garment"; fi
start_vudo
check "main window at $MX,$MY"
open_trouser
step garment_in_stock
lay 1 150 80; lay 2 150 220; lay 3 450 100
step laid_by_hand
[ "${WALK_UNTIL:-}" = start ] && exit 0

bytes() { [ -f "$1" ] && md5sum <"$1" | cut -c1-8 || echo none; }
files() { check "  title: $(title)"; for f in A B C; do check "  $f.Mak: $(bytes "$M/$f.Mak")"; done; }
yes() { sleep 0.8; xd_key alt+y; sleep 1; }
no() { sleep 0.8; xd_key alt+n; sleep 1; }

# WALK_ONLY=match walks the match group alone, after the lay.
if [ "${WALK_ONLY:-}" != match ]; then
# 1. Saved as A.Mak; B.Mak and C.Mak are other markers of the user's.
markfile 2; answer_dialog "$M/A.Mak"; sleep 1
printf '"",6,10,1,1,0\r\n' >"$M/B.Mak"; cp "$M/B.Mak" "$M/C.Mak"
check "saved as A.Mak"; files
step saved_as_A
# Delete Marker, B.Mak, No: nothing deleted, the marker is still A.Mak.
markfile 3; answer_dialog "$M/B.Mak"; shot delete_B_question; no
check "Delete Marker B.Mak answered No"; files
step delete_no
# SAVE Marker: the dialog proposes A.Mak; Enter writes it, no question.
markfile 2; sleep 1.2; shot save_proposes; xd_key Return; sleep 1.5
check "SAVE Marker, the name proposed taken"; files
step save_after_no
# SAVE Marker over B.Mak asks; No writes nothing.
markfile 2; answer_dialog "$M/B.Mak"; shot save_over_B_question; no
check "SAVE Marker over B.Mak answered No"; files
step save_over_no
# Delete Marker, C.Mak, Yes: deleted, the marker is still A.Mak.
markfile 3; answer_dialog "$M/C.Mak"; yes
check "Delete Marker C.Mak answered Yes"; files
step delete_yes
markfile 2; sleep 1.2; shot save_proposes_after_yes; xd_key Return; sleep 1.5
check "SAVE Marker after the Yes, the name proposed taken"; files
step save_after_yes
close_tools

# 2. Save Temp, then a laid piece taken, PageUp and Space in hand, END.
main 305 8; sleep 1
cp "$C/ProTamsu/Temp/Temp.Mak" "$SHOTS/temp_before.mak"
read -r fx fy < <(fabric 150 80); xdotool mousemove --sync "$fx" "$fy"; xd_click "$fx" "$fy"; sleep 0.5
xd_key Prior; sleep 0.3; xd_key space; sleep 0.3
xdotool mousemove --sync $((fx + 40)) $((fy + 30)); sleep 0.4
xd_shot "$SHOTS/in_hand_turned_mirrored.png"
menu File 9; sleep 0.8; shot end_question; yes; sleep 2
check "END with a piece in hand: Vudo $(xdotool search --onlyvisible --name Vudo >/dev/null 2>&1 && echo still runs || echo ended)"
if cmp -s "$SHOTS/temp_before.mak" "$C/ProTamsu/Temp/Temp.Mak"; then check "  Temp.Mak as the Save Temp before the take wrote it"
else check "  Temp.Mak DIFFERS: $(diff <(tr -d '\r' <"$SHOTS/temp_before.mak") <(tr -d '\r' <"$C/ProTamsu/Temp/Temp.Mak") | head -4 | tr '\n' ' ')"; fi
# The next start, Temp.Mak read back by LOAD Marker.
start_vudo
markfile 1; answer_dialog "$C/ProTamsu/Temp/Temp.Mak"; sleep 1
check "the next start, Temp.Mak opened: $(title)"
step next_start_temp_marker
close_tools

# 3. Setup's LOAD of a settings file in inches over this centimetre marker.
sed 's/^10,"cm"/25.4,"in"/' "$C/ProTamsu/DazEdev/Setup/Setup.set" >"$C/ProTamsu/DazEdev/Setup/Inch.set"
markfile 2; answer_dialog "$M/Cm.Mak"; sleep 1
menu File 2; tool; check "Setup at $OX,$OY"; shot setup_window
at 44 241; answer_dialog "$C/ProTamsu/DazEdev/Setup/Inch.set"; sleep 1
shot setup_loaded_inches
close_tools
step inch_settings_loaded
markfile 2; answer_dialog "$M/Inch.Mak"; sleep 1
check "Cm.Mak   line 1: $(head -1 "$M/Cm.Mak" | tr -d '\r')  line 2: $(sed -n 2p "$M/Cm.Mak" | tr -d '\r')"
check "Inch.Mak line 1: $(head -1 "$M/Inch.Mak" | tr -d '\r')  line 2: $(sed -n 2p "$M/Inch.Mak" | tr -d '\r')"
close_tools
fi

# 4. A match group laid by hand: Relay, Start Match, two stock pieces
# dropped, Fix Match; then saved.
menu File 8; yes
menu Layout 3; tool; LX=$OX; LY=$OY; check "Lattice at $LX,$LY"
shot lattice_window
OX=$LX; OY=$LY; at 73 260; sleep 0.6
# Dropped right of the Lattice window, which lies over the fabric's left.
lay 1 420 70; lay 2 420 220
step match_two_dropped
OX=$LX; OY=$LY; at 73 285; sleep 0.6
step match_fixed
markfile 2; answer_dialog "$M/Match.Mak"; sleep 1
check "Match.Mak line 2: $(sed -n 2p "$M/Match.Mak" | tr -d '\r')"
close_tools
step match_saved
