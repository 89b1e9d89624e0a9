#!/usr/bin/env bash
# Configures and builds the host with the embedded front end (and the tests).
# KAVIO_WARNINGS_AS_ERRORS=ON (or OFF) sets that CMake option on this build
# folder: the test command builds with it on, so no warning lands unseen.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${KAVIO_BUILD_DIR:-build}"
options=()
if [ -n "${KAVIO_WARNINGS_AS_ERRORS:-}" ]; then options+=(-DKAVIO_WARNINGS_AS_ERRORS="$KAVIO_WARNINGS_AS_ERRORS"); fi
if [ ! -f "$build_dir/build.ninja" ] || [ ${#options[@]} -gt 0 ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" "$@"
fi
cmake --build "$build_dir" -j"$(nproc)"
