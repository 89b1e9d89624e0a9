#!/usr/bin/env bash
# Capture benchmark: our capture of a 1920x1080 and a 3840x2160 Xvfb screen
# with changing content against ffmpeg's x11grab + MJPEG of the same screen.
#   bench/capture/run.sh [build-dir]      (default: build; builds nothing)
# Prints "name: value" lines per screen (1080p-*, 4k-*): the per-frame
# milliseconds of each stage, the frames per second of the real worker, CPU
# milliseconds per frame of ours and of ffmpeg (and of the X server behind
# each); then capture-cpu-vs-ffmpeg, our CPU seconds per 1080p frame divided
# by ffmpeg's; last page-fps-1080p, the frames per second the real app's main
# page draws from a 1080p capture.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [ "${1:-}" = "--inside-xvfb" ]; then
  # One screen, run by with-xvfb.sh: $2 label, $3 bench binary, $4 painter.
  label="$2" bench="$3" painter="$4"
  size="$(xdpyinfo | awk '/dimensions:/ && !seen {print $2; seen = 1}')"
  "$painter" &
  painter_pid=$!
  trap 'kill "$painter_pid" 2>/dev/null || true; wait "$painter_pid" 2>/dev/null || true' EXIT
  sleep 1
  "$bench" --label "$label" --frames 120 --seconds 10 --server-pid "$KAVIO_XVFB_PID"

  frames=300
  server_ticks() { awk '{print $14 + $15}' "/proc/$KAVIO_XVFB_PID/stat"; }
  server_before="$(server_ticks)"
  # Bash's own timer reports the child's user and system CPU seconds.
  # -fps_mode cfr: x11grab can stamp two grabs alike, which the MJPEG
  # encoder refuses mid-run ("Invalid pts"); constant-rate output avoids it.
  times_file="$(mktemp)"
  TIMEFORMAT="%U %S %R"
  { time ffmpeg -nostdin -hide_banner -loglevel error -f x11grab -framerate 30 -video_size "$size" -i "$DISPLAY" \
      -vf scale=1920:-2 -c:v mjpeg -q:v 4 -fps_mode cfr -frames:v "$frames" -f null - 2>&4; } 4>&2 2>"$times_file"
  server_after="$(server_ticks)"
  read -r user system elapsed <"$times_file"
  rm -f "$times_file"
  hz="$(getconf CLK_TCK)"
  awk -v l="$label" -v u="$user" -v s="$system" -v e="$elapsed" -v n="$frames" -v sb="$server_before" \
    -v sa="$server_after" -v hz="$hz" 'BEGIN {
      printf "%s-ffmpeg-fps: %.1f\n", l, n / e
      printf "%s-ffmpeg-cpu-ms-per-frame: %.2f\n", l, 1000 * (u + s) / n
      printf "%s-ffmpeg-server-cpu-ms-per-frame: %.2f\n", l, 1000 * (sa - sb) / hz / n
    }'
  exit 0
fi

build="${1:-build}"
find_binary() {
  local found
  found="$(find "$build" -type f -name "$1" -perm -u+x 2>/dev/null | head -n 1)"
  [ -n "$found" ] || { echo "run.sh: $1 not found under $build; build the project first" >&2; exit 1; }
  echo "$found"
}
bench="$(find_binary kavio_capture_bench)"
painter="$(find_binary kavio_bench_screen_painter)"
with_xvfb="$here/../../tests/cpp/capture/with-xvfb.sh"

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
for screen in 1080p:1920x1080 4k:3840x2160; do
  label="${screen%%:*}"
  "$with_xvfb" --size "${screen#*:}" -- "$here/run.sh" --inside-xvfb "$label" "$bench" "$painter" | tee -a "$results"
done

# End to end in the real app: frames drawn per second on the main page and the
# CPU of the host with its web processes. The frame rate is printed last.
page_results="$(node "$here/page-fps.mjs" "$build")"
grep -v '^page-fps-1080p:' <<<"$page_results" || true

value() { awk -v k="$1:" '$1 == k {print $2}' "$results"; }
for label in 4k 1080p; do
  ratio="$(awk -v a="$(value "$label-worker-cpu-ms-per-frame")" -v b="$(value "$label-ffmpeg-cpu-ms-per-frame")" \
    'BEGIN {printf "%.2f", a / b}')"
  with_server="$(awk -v a="$(value "$label-worker-cpu-ms-per-frame")" -v as="$(value "$label-worker-server-cpu-ms-per-frame")" \
    -v b="$(value "$label-ffmpeg-cpu-ms-per-frame")" -v bs="$(value "$label-ffmpeg-server-cpu-ms-per-frame")" \
    'BEGIN {printf "%.2f", (a + as) / (b + bs)}')"
  echo "$label-cpu-vs-ffmpeg-with-server: $with_server"
  if [ "$label" = 4k ]; then echo "4k-cpu-vs-ffmpeg: $ratio"; else echo "capture-cpu-vs-ffmpeg: $ratio"; fi
done
grep '^page-fps-1080p:' <<<"$page_results"
