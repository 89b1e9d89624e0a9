#!/usr/bin/env bash
# Fuzzes the index parser, the command-argument decoding and the WebM
# scanner and finalizer (libFuzzer, with AddressSanitizer and UBSan) for
# SECONDS each (default 20), seeded from the test fixtures. A crash stops
# with the input saved under build-sanitize/fuzz-crashes/ (add it to the
# fixtures of the C++ tests). Ends with the runs of each target.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
scripts/build-sanitized.sh >/dev/null
build_dir="${KAVIO_SANITIZE_BUILD_DIR:-build-sanitize}"
crashes="$build_dir/fuzz-crashes"
mkdir -p "$crashes"
export ASAN_OPTIONS="detect_leaks=1"

declare -A seeds=(
  [index_parser]="tests/fuzz/seeds/index"
  [command_args]="tests/fuzz/seeds/command_args"
  [webm_finalize]="tests/cpp/media/fixtures tests/cpp/media/fixtures/damaged"
)
declare -A runs=()
for target in index_parser command_args webm_finalize; do
  corpus="$build_dir/fuzz-corpus/$target"
  mkdir -p "$corpus"
  log="$build_dir/fuzz-$target.log"
  # shellcheck disable=SC2086  # the seed folders are separate arguments
  if ! "$build_dir/tests/fuzz/kavio_fuzz_$target" "$corpus" ${seeds[$target]} \
      -max_total_time="$seconds" -print_final_stats=1 -max_len=131072 -timeout=20 \
      -artifact_prefix="$crashes/$target-" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $target found a crash; the input is in $crashes" >&2
    exit 1
  fi
  runs[$target]=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
done
for target in index_parser command_args webm_finalize; do
  echo "fuzz-$target-seconds: $seconds"
  echo "fuzz-$target-runs: ${runs[$target]}"
done
