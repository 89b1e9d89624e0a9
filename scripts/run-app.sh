#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kavio.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec ./build/mirelo-recorder-desktop "$@"
