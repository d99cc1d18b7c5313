#!/usr/bin/env bash
# Walks Tamsu's words and keys on a real display, as a user does (see
# walk_tamsu.sh): a 200 x 100 piece typed; a rectangle started, the keys
# sent to the size window, then a click on the piece palette's empty area
# and the next corner typed (it must reach the step); Help (its name row in
# words); the Digitize and then the Workspace palette (the piece stays
# drawn); Undo Part (the list in words); the first Save (the toolbars and
# palettes stay where they stood); the grade's time box; the Molds palette
# with "Make Molds" open, "Net" chosen, reopened after another palette. A screenshot after each step. Look at every one.
#
#   bash scripts/walk_words_and_keys.sh [OUT]    # screenshots into OUT (default a new temporary folder)
OUT=${1:-$(mktemp -d)}
# shellcheck source=scripts/tamsu_walk_lib.sh
source "$(dirname "$0")/tamsu_walk_lib.sh"
walk_start
shot started

# File > Size: a size M with a code W of 200 (undo works in a size); the
# window stays open.
size_window
size_name M; code_name W; size_value 0 0 200

# Garment > New Piece, "Rectangle": 0,0, 200, 100.
menu_garment; at 270 28; sleep 1
at 17 438
for v in 0,0 200 100; do line "$v"; done
xd_key Escape
shot piece

# The rectangle again, waiting for its corner; a click on the size window's
# title gives it the keys; then a click on the palette's empty area and the
# corner typed: the prompt goes on to the width.
at 17 438
size_at 150 -11
shot keys-in-size-window
at 79 720
line 300,0
shot corner-after-palette-click
xd_key Escape
size_close

# Help: the name row; Help again closes the window.
at 562 8; sleep 1
shot help
at 562 8; sleep 0.5

# Digitize > Arrange, then Workspace > Select Geometry: the piece stays.
at 187 8; at 210 28; sleep 1
shot digitize-palette
at 391 8; at 420 28; sleep 1
shot workspace-palette

# Undo > Undo Part: the list of commands.
at 450 8; at 487 49; sleep 1
shot undo-part
at 471 149; sleep 0.5
shot undo-list
xd_key Escape
at 433 170; sleep 0.5  # Cancel

# The first Save since the start.
save_drawing Stays save

# File > Grade with the time ticked: the time box.
menu_file; at 50 160; sleep 1
at 87 255
at 22 249; sleep 1.5
shot time-box
xd_key Return

# File > Template: the Molds palette, "Make Molds" opened.
menu_file; at 59 225; sleep 1
shot molds
at 40 150
shot make-molds
# "Net" chosen; another palette; the Molds palette again: "Net" stays.
at 15 269
menu_garment; at 269 93; sleep 1
menu_file; at 59 225; sleep 1
at 40 150
shot make-molds-reopened
