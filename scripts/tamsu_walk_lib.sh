# shellcheck shell=bash
# The helpers the Tamsu walks share (sourced by every walk_*.sh of Tamsu): a real display (Xvfb with openbox, X events by xdotool),
# Tamsu started on a drive and a HOME of its own, clicks at the default
# layout's positions from the main window's corner, typing wherever the
# last click left the keyboard focus, and a numbered screenshot a step.
#
#   OUT=folder; source scripts/tamsu_walk_lib.sh; walk_start
#   (WALK_LANGUAGE=chinese before walk_start: the program in Traditional Chinese)
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
XDISPLAY_SH=${XDISPLAY_SH:-$ROOT/../shared/tools/xdisplay.sh}
[ -f "$XDISPLAY_SH" ] || XDISPLAY_SH=$ROOT/../../shared/tools/xdisplay.sh  # from a worktree
# shellcheck source=/dev/null
source "$XDISPLAY_SH"

# The client area's corner on the screen, as the window system has it.
corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'; }

# walk_start is the three steps below; a walk that starts Tamsu again on
# another drive (or on the same one) takes them one by one.
walk_start() { walk_drive; walk_display; walk_program "$OUT/tamsu.log"; }

walk_drive() {  # a new drive and HOME, the program's data laid on the drive
  mkdir -p "$OUT"
  export PROTAMSU_DRIVE_C HOME
  PROTAMSU_DRIVE_C=$(mktemp -d)
  HOME=$(mktemp -d)
  "$ROOT/build/cad/app/tamsu_lay_data" "$ROOT/build/data" >/dev/null
  # WALK_LANGUAGE=chinese: Setup.set's language line says Traditional Chinese.
  if [ "${WALK_LANGUAGE:-english}" = chinese ]; then sed -i '9s/^1/0/' "$PROTAMSU_DRIVE_C/ProTamsu/DazEdev/Setup/Setup.set"; fi
  GRAPH=$PROTAMSU_DRIVE_C/ProTamsu/Graph
}

# The display ends with the walk. Under set -e a program that has ended
# already (File > END) would stop xd_stop at its kill and leave the rest
# running: the kills go on past it.
# WALK_SCREEN=WxH before walk_start: a screen of that size (a small
# laptop's 1024x768) in place of the display's own 1920x1080.
walk_display() {
  if [ -n "${WALK_SCREEN:-}" ]; then walk_screen "$WALK_SCREEN"; else xd_start; fi
  trap 'xd_stop || true' EXIT
}
walk_screen() {  # walk_screen WxH: xd_start's display, of another size
  xd_need || return 1
  local d=70 i
  while [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ]; do d=$((d + 1)); done
  Xvfb ":$d" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
  XD_PIDS=("$!")
  export DISPLAY=":$d"
  for i in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  XD_PIDS+=("$!")
  sleep 0.5
  echo "walk: display $DISPLAY, $1" >&2
}

walk_program() {  # walk_program [LOG]: Tamsu started; its main window in MAIN, its corner in MX, MY
  XD_LOG="${1:-$OUT/tamsu.log}" xd_run "$ROOT/build/cad/app/tamsu"
  sleep 3  # the window is mapped again once its frame is known: its id is the last one
  MAIN=$(xd_wait_window '^Tamsu')
  read -r MX MY < <(corner "$MAIN")
  echo "walk: main window at $MX,$MY" >&2
}

walk_program_end() {  # the program walk_program started last ends, by its PID
  kill "${XD_PIDS[-1]}" 2>/dev/null || true
  wait "${XD_PIDS[-1]}" 2>/dev/null || true
  unset 'XD_PIDS[-1]'
  sleep 1
}

n=0
shot() {  # shot NAME: a screenshot OUT/NN-NAME.png
  sleep 0.8
  n=$((n + 1))
  xd_shot "$OUT/$(printf %02d $n)-$1.png"
}
last_shot() { printf '%s/%02d-%s.png' "$OUT" "$n" "$1"; }
at() { xd_click $((MX + $1)) $((MY + $2)) "${3:-1}"; sleep 0.4; }  # a click in the main window
line() { xd_type "$1"; xd_key Return; sleep 0.3; }                # typed where the focus is, then Enter

# The main window's menus and toolbars (client pixels).
menu_file() { at 19 8; }
# The menu bar's words are narrower in Chinese: its menus stand further left.
menu_x() {  # menu_x ENGLISH-X CHINESE-X
  if [ "${WALK_LANGUAGE:-english}" = chinese ]; then echo "$2"; else echo "$1"; fi
}
menu_pattern() { at "$(menu_x 131 93)" 8; }
menu_garment() { at "$(menu_x 246 176)" 8; }
undo_last() { local x; x=$(menu_x 450 295); at "$x" 8; at $((x + 37)) 28; }  # Undo > Undo Last
cmmd() {  # cmmd BUTTON: the command toolbar's button
  local x
  case $1 in
    2) x=34 ;; 5) x=87 ;; 6) x=110 ;; 12) x=219 ;; 17) x=319 ;; 30) x=588 ;; 31) x=611 ;;
    28) x=542 ;; 33) x=657 ;; 34) x=680 ;; 38) x=741 ;; 39) x=765 ;;
  esac
  at "$x" 31
}
para() {  # para BUTTON: the parameter toolbar's button
  local x
  case $1 in 3) x=42 ;; 30) x=633 ;; 34) x=720 ;; esac
  at "$x" 59
}

# The size window: File > Size, then its client corner in SX, SY.
size_window() {
  menu_file; at 45 72
  sleep 1
  SIZE=$(xd_wait_window '^Size|^尺寸')  # its title in English or in Chinese
  read -r SX SY < <(corner "$SIZE")
}
size_at() { xd_click $((SX + $1)) $((SY + $2)); sleep 0.4; }
size_name() { size_at 477 63; line "$1"; }   # "Add a size", its name typed
code_name() { size_at 477 113; line "$1"; }  # "Add a code", its name typed
size_value() { size_at $((73 + 46 * $1)) $((70 + 17 * $2)); line "$3"; }  # size_value COLUMN ROW VALUE (from 0)
size_close() { size_at 508 -11; }           # the frame's close button

# Where the drawing shows its points: the outline's corners (0, 0) and
# (W, H) of the base size are the corners of what the screenshot FILE
# shows inked; draw X Y [BUTTON] then clicks at the drawing's point X, Y.
find_outline() {  # find_outline FILE W H
  read -r PX0 PY0 PX1 PY1 < <(convert "$1" -crop 997x658+$((MX + 120))+$((MY + 120)) +repage \
    -fill black -opaque white -fuzz 10% -trim -format '%X %Y %w %h' info: |
    awk '{x = $1 + 0; y = $2 + 0; print x, y + $4 - 1, x + $3 - 1, y}')
  OW=$2 OH=$3
  echo "walk: the outline from $PX0,$PY0 to $PX1,$PY1 in the drawing area" >&2
}
draw() {
  xd_click "$(awk -v x="$1" -v a="$PX0" -v b="$PX1" -v m="$MX" -v w="$OW" 'BEGIN {printf "%d", m + 120 + a + (b - a) * x / w}')" \
    "$(awk -v y="$2" -v a="$PY0" -v b="$PY1" -v m="$MY" -v h="$OH" 'BEGIN {printf "%d", m + 120 + a + (b - a) * y / h}')" "${3:-1}"
  sleep 0.4
}

snap() {  # snap BUTTON: a button of the snap pop-up a right click in the drawing opens
  local id sx sy
  draw -10 -10 3
  id=$(xd_wait_window '^Snap')
  read -r sx sy < <(corner "$id")
  xd_click $((sx + 10 + 23 * ($1 - 1))) $((sy + 15))
  sleep 0.4
}

# The grade: File > Grade (with "pool" its "Virtual Data" ticked first,
# the sizes kept in the pool), its first picture "Grade the current
# layer"; a question of the replay is shot and answered Yes (Enter), as a
# user would.
grade() {  # grade [pool]
  menu_file; at 50 160; sleep 1
  shot grade-palette
  if [ "${1:-}" = pool ]; then
    at 12 675; sleep 0.5
    if box_up; then shot virtual-data-question; xd_key Return; sleep 0.5; fi
    shot virtual-data
  fi
  at 22 249
  local k
  for k in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.8
    box_up || break
    shot "grade-question-$k"
    xd_key Return
  done
  sleep 0.2
  shot graded
}

# A box of Tamsu's own (titled Tamsu) stands over the main window, whatever
# drawing the main window's title names.
box_up() { xdotool search --onlyvisible --name '^Tamsu$' | grep -vqx "$MAIN"; }

# File > Graph File's window (by the keyboard: the menu's sixth entry) and
# its DXF frame, as it lays it out.
graph_window() { xd_key Escape Escape; sleep 0.2; xd_key alt; sleep 0.3; xd_key Down Down Down Down Down Return; sleep 1; }
same_sample() { at 15 417; }
aama_import() { at 33 573; }
tiip_import() { at 85 573; }
add_rule() { at 15 643; }
aama_export() { at 33 689; }
tiip_export() { at 85 689; }
show_grading() { at 720 59; }  # the parameter toolbar's "all sizes" switch
graph_grade() { grade "$@"; graph_window; }  # the grade, then the graph-file window's palette again
# A name typed into the file dialog the last click opened.
file_named() { sleep 1; xd_type "$1"; xd_key Return; sleep 2; }
# The questions an import asks (drop the unsaved drawing; take the file's
# name), each shot and answered Yes.
answer_all() {  # answer_all STEP
  local k
  for k in 1 2 3; do sleep 0.8; box_up || break; shot "$1-question-$k"; xd_key alt+y; sleep 2; done
}

# Save (the command toolbar's disk) of the drawing NAME.Gph: No to a size
# file of its own, the name typed into the file dialog (a drawing saved
# before offers its name: Enter takes it), Yes to writing over it.
save_drawing() {  # save_drawing NAME STEP
  cmmd 6
  shot "$2-question"
  xd_key alt+n
  shot "$2-dialog"
  line "$1"
  sleep 0.5
  # The dialog's own question whether to write over the file.
  if [ "$(xdotool search --onlyvisible --name 'Save the Graph File|^Tamsu$' | wc -l)" -gt 1 ]; then
    shot "$2-replace"
    xd_key alt+y
  fi
  shot "$2"
}

# The command area on the right: the screen settings' layout line says so
# before the program starts (Setup > Screen, "Command Forms: Right").
area_right() {
  local f
  for f in "$PROTAMSU_DRIVE_C"/ProTamsu/DazEdev/Setup/*Screen.Stp; do sed -i '12s/^\([0-9]*,[0-9]*,[0-9]*,[0-9]*\),0,/\1,1,/' "$f"; done
}

# The close box of the window whose title matches $1 (its frame's right end).
close_window() {
  local id x y w
  id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
  [ -n "$id" ] || return 0
  read -r x y < <(corner "$id")
  w=$(xwininfo -id "$id" | awk '/Width/ {print $NF}')
  xd_click $((x + w - 8)) $((y - 10)); sleep 0.6
}

# Garment > Context, then its "Piece Texts" (X = the palette's button
# column) and "Piece Use"; each table shot and closed by its frame's box.
text_tables() {  # text_tables X
  at 246 8; at 267 267; sleep 0.8
  at "$1" 642; sleep 1; shot piece-text-table
  close_window 'Piece Texts|Pcs Context'
  at "$1" 666; sleep 1; shot piece-use-table
  close_window 'Piece Use|Set Pcs Use'
  shot tables-closed
}

# Pattern > Curve, "Open Curve": three typed points, then Escape.
curve_window() {  # curve_window X
  at 131 8; at 184 91; sleep 0.8
  at "$1" 327; sleep 1; shot curve-window
  for v in 10,10 60,40 120,20; do line "$v"; done
  shot curve-points-typed
  xd_key Escape; sleep 0.8
  shot curve-escaped
}

# File > Graphy File's "Garment" group (its title opens it): "Save garment
# files for the marker", the name typed into its dialog; a box it shows
# then is shot and taken (Enter).
garment_files() {  # garment_files NAME
  menu_file; at 64 114; sleep 1
  at 29 745
  shot garment-group
  at 57 529
  shot garment-dialog
  line "$1"
  sleep 1
  if box_up; then shot garment-question; xd_key Return; fi
  shot garment-files
}

# File > Graphy File's "*.DXF" export pictures: AAMA (1) or TIIP (2); the
# file's name typed into the save dialog.
dxf_export() {  # dxf_export 1|2 NAME
  menu_file; at 64 114; sleep 1
  at $((34 + 52 * ($1 - 1))) 688
  shot "dxf-$2-dialog"
  line "$2"
  shot "dxf-$2-written"
}

# The size window: File > Size, the sizes named, then each code named with
# its values down the sizes (all the codes named before any value).
size_table() {  # size_table "S M L" "CODE V1 V2 V3" ...
  size_window
  local s column col=0 row v
  for s in $1; do size_name "$s"; done
  shift
  for column in "$@"; do code_name "${column%% *}"; done
  for column in "$@"; do
    row=0
    for v in ${column#* }; do size_value "$col" "$row" "$v"; row=$((row + 1)); done
    col=$((col + 1))
  done
  shot size-table
  size_close
}

# Key-in, Pattern > Segment: an outline from 0,0 by the moves typed, one a
# line, then Escape; shot as "outline".
keyed_outline() {  # keyed_outline MOVE...
  para 3
  menu_pattern; at 160 28; sleep 1
  at 59 183; line 0,0
  at 59 447
  local v
  for v in "$@"; do line "$v"; done
  xd_key Escape
  sleep 2  # the outline drawn whole before its picture is measured
  shot outline
}

# "Snap to all end points", Easy pieces on the drawing's points X,Y (see
# draw), "Finish the piece"; shot as "piece".
easy_piece() {  # easy_piece X,Y ...
  snap 3
  cmmd 17
  at 24 637
  local q
  for q in "$@"; do draw "${q%,*}" "${q#*,}"; done
  at 96 637
  shot piece
}

# Garment > Seam: the piece picked at the drawing's X,Y, the seam's width
# typed, "Finish Seam" and Y; shot as "seam".
seam_of() {  # seam_of WIDTH X Y
  menu_garment; at 261 202; sleep 1
  at 58 156; draw "$2" "$3"
  at 58 200; line "$1"
  at 58 366; line Y
  shot seam
}

# The size table written by the size window's Save as NAME.siz; its sizes
# and values printed.
size_figures() {  # size_figures NAME
  size_window
  shot "$1-size-window"
  size_at 477 13; sleep 1.2
  line "$1"; sleep 1
  if box_up; then shot "$1-size-question"; xd_key alt+y; sleep 0.8; fi
  size_close
  local f; f=$(find "$PROTAMSU_DRIVE_C" -iname "$1.siz" | head -1)
  if [ -n "$f" ]; then
    echo "walk: $1: $(tr -d '\r' <"$f" | grep -v '^999' | tr '\n' ' ')" >&2
  else
    echo "walk: $1: no size file written" >&2
  fi
}

# The frame of the window whose title matches $1 against the main window's
# menus, toolbars and command line (its top 120 px) and its command area
# (120 px wide at the side SIDE): printed, and whether they meet (the
# frames' borders may touch: a pixel of overlap is theirs).
clear_of_bars() {  # clear_of_bars TITLE SIDE
  local id x y w h mw
  id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
  [ -n "$id" ] || { echo "walk: no window '$1'" >&2; return 0; }
  read -r x y < <(corner "$id")
  w=$(xwininfo -id "$id" | awk '/Width/ {print $NF}')
  h=$(xwininfo -id "$id" | awk '/Height/ {print $NF}')
  mw=$(xwininfo -id "$MAIN" | awk '/Width/ {print $NF}')
  local ax0=$MX ax1=$((MX + 120))
  [ "$2" = right ] && ax0=$((MX + mw - 120)) ax1=$((MX + mw))
  local verdict=clear
  if [ "$y" -lt $((MY + 120)) ]; then verdict="OVER THE MENUS OR THE COMMAND LINE"; fi
  if [ "$x" -lt $((ax1 - 1)) ] && [ $((x + w)) -gt $((ax0 + 1)) ]; then verdict="OVER THE COMMAND AREA"; fi
  echo "walk: $2: '$1' at $x,$y ${w}x$h; command area $ax0..$ax1, bars above $((MY + 120)): $verdict" >&2
}

# The DXF files OUT/NAME* read back by ezdxf: for each block that holds a
# cut line (layer 1) and a sew line (layer 14), how near and how far the cut
# line, walked in steps of 0.05 along its sides, stands from the sew line
# (the seam's width; at most a square corner's mitre), the same beside each
# dart's mouth (MOUTH: where a dart opens on the lower edge, from the sew
# line's left side), and the areas the two lines hold.
seam_figures() {  # seam_figures OUT NAME WIDTH [MOUTH...]
  /usr/bin/python3 - "$@" >&2 <<'PY'
import glob, math, sys
import ezdxf
out, name, w = sys.argv[1], sys.argv[2], float(sys.argv[3])
mouths = [float(m) for m in sys.argv[4:]]
def pts(e):
    return [(p[0], p[1]) for p in (e.points() if e.dxftype() == "POLYLINE" else e.get_points("xy"))]
def seg(q, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]; l2 = dx * dx + dy * dy
    t = 0 if l2 == 0 else max(0, min(1, ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / l2))
    return math.hypot(q[0] - a[0] - t * dx, q[1] - a[1] - t * dy)
def area(r):
    return abs(sum(r[i][0] * r[(i + 1) % len(r)][1] - r[(i + 1) % len(r)][0] * r[i][1] for i in range(len(r)))) / 2
files = sorted(f for f in glob.glob(out + "/" + name + "*") if f.lower().endswith(".dxf"))
if not files: print(f"walk: seam {w:g}: no DXF file written")
for path in files:
    doc = ezdxf.readfile(path)
    names = []
    for block in doc.blocks:
        lines = {}
        for e in block:
            if e.dxftype() in ("POLYLINE", "LWPOLYLINE"): lines.setdefault(e.dxf.layer, []).append(pts(e))
        if "1" not in lines or "14" not in lines: continue
        names.append(block.name)
        cut, sew = lines["1"][0], lines["14"][0]
        ring = sew if sew[0] == sew[-1] else sew + [sew[0]]
        walk = []
        for a, b in zip(cut, cut[1:]):
            k = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.05))
            walk += [(a[0] + (b[0] - a[0]) * i / k, a[1] + (b[1] - a[1]) * i / k) for i in range(k)]
        d = [min(seg(q, ring[i], ring[i + 1]) for i in range(len(ring) - 1)) for q in walk]
        x0, y0 = min(q[0] for q in sew), min(q[1] for q in sew)
        near = [x for q, x in zip(walk, d) if q[1] < y0 + 1 and any(abs(q[0] - x0 - m) <= w + 4 for m in mouths)]
        # nearer than the width is a fault; past a square corner's mitre is
        # what a corner sharper than square gives (a slanted dart's mouth)
        verdict = ("NEARER THAN THE WIDTH" if min(d) < w - 0.01 else
                   "past the square mitre" if max(d) > w * math.sqrt(2) + 0.01 else "holds")
        beside = f"; beside the mouths nearest {min(near):.3f}, farthest {max(near):.3f}" if near else ""
        print(f"walk: seam {w:g}, {path.split('/')[-1]} block {block.name}: {len(cut)} cut points, "
              f"nearest {min(d):.3f}, farthest {max(d):.3f}{beside} (width {w:g}, mitre {w * math.sqrt(2):.3f}): "
              f"{verdict}; cut area {area(cut):.1f} against the sew line's {area(sew):.1f}")
    print(f"walk: seam {w:g}, {path.split('/')[-1]}: blocks {' '.join(names)}")
PY
}
