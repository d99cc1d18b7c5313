#!/usr/bin/env bash
# Installs what is missing, builds Tamsu and what it needs at run time (no
# test and no benchmark: scripts/test.sh builds those), lays the data files
# the drive lacks into its ProTamsu tree, and starts Tamsu.
set -euo pipefail
PROTAMSU_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$PROTAMSU_ROOT/scripts/deps.sh"
# tamsu brings the geometry library it loads and the word, help, settings
# and picture files; tamsu_lay_data lays them with the stroke font and the
# senders' files; tolvane is the sender a plot to a serial plotter starts.
PROTAMSU_BUILD_TARGETS=(tamsu tamsu_lay_data alpha_wod dora_files tolvane)
source "$PROTAMSU_ROOT/scripts/build.sh"
"$PROTAMSU_ROOT/build/cad/app/tamsu_lay_data" "$PROTAMSU_ROOT/build/data" >/dev/null
# Tamsu looks for the suite's programs it starts in the folder
# PROTAMSU_PROGRAMS names, else beside itself; Tolvane is built in a folder
# of its own.
export PROTAMSU_PROGRAMS="${PROTAMSU_PROGRAMS:-$PROTAMSU_ROOT/build/senders/tolvane}"
exec "$PROTAMSU_ROOT/build/cad/app/tamsu" "$@"
