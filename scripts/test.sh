#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
PROTAMSU_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$PROTAMSU_ROOT/scripts/deps.sh"
source "$PROTAMSU_ROOT/scripts/build.sh"
cd "$PROTAMSU_ROOT/build"
ctest --output-on-failure -j "$(nproc)"
