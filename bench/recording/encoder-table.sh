#!/usr/bin/env bash
# The table behind the recording's codec choice: every candidate setting of
# encoder_bench on the busy 1080p screen (Xvfb with the painter), one after
# the other on the same screen. Prints `setting-name: value` lines.
#   bench/recording/encoder-table.sh [build-dir] [seconds-per-setting]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
seconds="${2:-15}"
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../../tests/cpp/capture/with-xvfb.sh" --size 1920x1080 -- bash -c '
  build="$1"; seconds="$2"
  "$build/bench/capture/kavio_bench_screen_painter" & painter=$!
  trap "kill $painter" EXIT
  sleep 1
  echo "load-before: $(cut -d" " -f1 /proc/loadavg)"
  run() {
    name="$1"; shift
    "$build/bench/recording/kavio_encoder_bench" --seconds "$seconds" "$@" | sed "s/^/$name-/"
  }
  run vp8-speed8 --codec vp8 --speed 8 --threads 1
  run vp8-speed12 --codec vp8 --speed 12 --threads 1
  run vp8-speed16 --codec vp8 --speed 16 --threads 1
  run vp8-speed8-static --codec vp8 --speed 8 --threads 1 --static-thresh 100
  run vp8-speed8-2threads --codec vp8 --speed 8 --threads 2
  run vp9-speed8-rowmt --codec vp9 --speed 8 --threads 2
  run vp9-speed8-screen --codec vp9 --speed 8 --threads 2 --screen
  echo "load-after: $(cut -d" " -f1 /proc/loadavg)"
' _ "$build" "$seconds"
