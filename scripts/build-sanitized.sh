#!/usr/bin/env bash
# Configures and builds the portable core, its C++ tests and the fuzz targets
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer, in a build
# folder of their own (build-sanitize). No Qt, no front end: quick to build.
# KAVIO_WARNINGS_AS_ERRORS=ON (or OFF) sets that CMake option, as for build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${KAVIO_SANITIZE_BUILD_DIR:-build-sanitize}"
options=()
if [ -n "${KAVIO_WARNINGS_AS_ERRORS:-}" ]; then options+=(-DKAVIO_WARNINGS_AS_ERRORS="$KAVIO_WARNINGS_AS_ERRORS"); fi
if [ ! -f "$build_dir/build.ninja" ] || [ ${#options[@]} -gt 0 ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DKAVIO_SANITIZE=ON -DKAVIO_FUZZ=ON "${options[@]}"
fi
cmake --build "$build_dir" -j"$(nproc)"
