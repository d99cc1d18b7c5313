#!/usr/bin/env bash
# Installs what is missing, builds Tamsu and what it needs at run time (no
# test and no benchmark: scripts/test.sh builds those), lays the data files
# the drive lacks into its ProTamsu tree, and starts Tamsu.
set -euo pipefail
PROTAMSU_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$PROTAMSU_ROOT/scripts/deps.sh"
# tamsu brings the geometry library it loads and the word, help, settings
# and picture files; tamsu_lay_data lays them with the stroke font and the
# senders' files.
PROTAMSU_BUILD_TARGETS=(tamsu tamsu_lay_data alpha_wod dora_files)
source "$PROTAMSU_ROOT/scripts/build.sh"
"$PROTAMSU_ROOT/build/cad/app/tamsu_lay_data" "$PROTAMSU_ROOT/build/data" >/dev/null
exec "$PROTAMSU_ROOT/build/cad/app/tamsu" "$@"
