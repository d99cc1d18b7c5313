#!/usr/bin/env bash
# Walks README's first pattern in Tamsu on a real display, as a user does:
# Xvfb with a window manager (openbox), X mouse and key events (xdotool),
# the keyboard focus wherever the last click left it (nothing is typed into
# the command line by a click on it), and a screenshot after each step.
# Look at every screenshot: the offscreen tests cannot see the focus, the
# window manager or a control hidden under another.
#
#   bash scripts/walk_tamsu.sh [OUT]    # screenshots into OUT (default a new temporary folder)
#
# Needs the build (scripts/run.sh builds it) and ../shared/tools/xdisplay.sh
# (XDISPLAY_SH names another). The program gets a drive and a HOME of its
# own. Positions are the default layout's, from the main window's corner.
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start

# 1. File > New Graphy (a fresh drawing: nothing asked), File > Size: the
#    sizes by "Add a size", the code Hip by "Add a code", its value in each
#    size after a click on the size's cell.
shot started
menu_file; shot file-menu; at 67 248; shot new-graphy
size_window
for s in S L XL M XXL; do size_name "$s"; done
shot sizes-named
code_name Hip
row=0
for v in 90 100 105 95 110; do size_value 0 $row "$v"; row=$((row + 1)); done
shot size-table
size_close
shot size-window-closed

# 2. "Key-in (typed coordinates)", Pattern > Segment: "Move to a point" at
#    0,0, then "Segment by dX and dY" round the bodice from formulas of Hip.
para 3
menu_pattern; at 160 28; sleep 1
at 59 183; line 0,0
at 59 447
for v in Hip/4 0 0 40 -Hip/4 0 0 -40; do line "$v"; done
xd_key Escape
shot outline

find_outline "$(last_shot outline)" 22.5 40

# 3. The snap pop-up's "Snap to all end points"; the command toolbar's
#    "Easy pieces", "Pick the control points of a new piece" near each
#    corner, "Finish the piece".
draw -10 -10 3
shot snap-popup
xd_key Escape
snap 3
cmmd 17
shot easy-pieces
at 24 637                      # "Pick the control points of a new piece"
draw 0.3 -0.3; draw 22.2 0.3   # near two corners: the snap takes the corners
line Hip/4,40                  # typed where the last click left the focus
draw 0.3 39.6
shot control-points
at 96 637                      # "Finish the piece"
shot piece
menu_garment
shot garment-menu
xd_key Escape

# 4. The snap pop-up's "Smart snap"; Garment > Seam.
snap 1
menu_garment; at 261 202; sleep 1
shot seam-palette
at 58 156; draw 11 0           # "Select Piece", a click on its outline
at 58 200; line 1              # "Default Value"
at 58 240; draw 22.5 0; draw 22.5 40; line 2   # "Change Value" on a side
at 58 366; line Y              # "Finish Seam"
shot seam

# 5. Garment > Notch: "Select Piece", "Notch at a control point" on two corners.
menu_garment; at 261 223; sleep 1
shot notch-palette
at 58 156; draw 11 40          # "Select Piece"
at 21 397; draw 22.5 40; draw 0 40; xd_key Escape   # "Notch at a control point" on the two top corners
shot notches

# 6. Garment > Darts: "Select Piece" and the piece; "Open a dart at a point
#    of the outline": the front edge, the pivot above, the dart's length
#    from the pivot and its width at the outline, typed; Y opens it.
menu_garment; at 261 156; sleep 1
at 58 156; draw 11 0
at 21 190; draw 11.25 0; draw 11.25 15; line 2; line Hip/45
shot dart-preview
line Y
shot dart
# Garment > Context: "Select Pcs" and the piece; "Piece Name", typed.
menu_garment; at 261 267; sleep 1
at 58 156; draw 11 40
at 58 362; line Front
shot label

# 7. File > Grade, its first picture "Grade the current layer"; the snap
#    pop-up's "Redraw with all graded sizes", "Redraw all layers" and
#    "Overall view".
grade
snap 8
shot all-sizes
snap 9
shot all-layers
snap 18
shot overall-view
# The parameter toolbar's "Piece display", its second picture: the outline
# and the dart with the seam from the next redraw ("Redraw all layers").
para 30
shot piece-display-list
at 621 119
snap 9
shot piece-display

# 8. Undo > Undo Last three times, the command toolbar's "Redo the last
#    undone command" three times: each picture is the store's.
for k in 1 2 3; do undo_last; shot "undo-$k"; done
for k in 1 2 3; do cmmd 39; shot "redo-$k"; done

# 9. File > Graphy File: "Export DXF AAMA" and "Export DXF TIIP", each
#    file's name typed into its save dialog; its "Garment" group's "Save
#    garment files for the marker".
dxf_export 1 walk-aama
dxf_export 2 walk-tiip
garment_files walk

# 10. Save (the command toolbar's disk): No to a size file of its own, the
#     name typed into the file dialog; File > New Graphy (saved: nothing
#     asked); open it again (the toolbar's folder); save it again.
save_drawing walk saved
menu_file; at 67 248
shot new-after-save
cmmd 5
shot open-dialog
line walk.Gph
shot opened
cp "$PROTAMSU_DRIVE_C/ProTamsu/Graph/walk.Gph" "$OUT/walk-first.Gph"
save_drawing walk saved-again
if cmp -s "$OUT/walk-first.Gph" "$PROTAMSU_DRIVE_C/ProTamsu/Graph/walk.Gph"; then
  echo "walk: saved again, the same bytes" >&2
else
  echo "walk: saved again, the bytes differ" >&2
fi
find "$PROTAMSU_DRIVE_C/ProTamsu" -iname 'walk*' -o -iname '*.Gar' >&2
