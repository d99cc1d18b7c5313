#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
PROTAMSU_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$PROTAMSU_ROOT/scripts/deps.sh"
source "$PROTAMSU_ROOT/scripts/build.sh"
exec "$PROTAMSU_ROOT/build/demo/vorlix_demo" "$@"
