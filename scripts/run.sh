#!/usr/bin/env bash
# Installs what is missing, builds, lays the data files the drive lacks into
# its ProTamsu tree, and starts Tamsu.
set -euo pipefail
PROTAMSU_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$PROTAMSU_ROOT/scripts/deps.sh"
source "$PROTAMSU_ROOT/scripts/build.sh"
"$PROTAMSU_ROOT/build/cad/app/tamsu_lay_data" "$PROTAMSU_ROOT/build/data" >/dev/null
exec "$PROTAMSU_ROOT/build/cad/app/tamsu" "$@"
