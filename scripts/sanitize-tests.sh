#!/usr/bin/env bash
# Runs the portable core's C++ tests once more, built with AddressSanitizer
# and UndefinedBehaviorSanitizer: any memory error or undefined behaviour
# fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-sanitized.sh
build_dir="${KAVIO_SANITIZE_BUILD_DIR:-build-sanitize}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build_dir" --output-on-failure -j2
