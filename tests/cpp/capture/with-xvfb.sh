#!/usr/bin/env bash
# Runs a command against a private Xvfb (and optionally openbox), then ends
# exactly the processes it started.
#   with-xvfb.sh [--wm openbox] [--size WxH] [--xvfb-arg ARG]... -- command [args...]
# The command sees DISPLAY, KAVIO_TEST_WM (openbox or none) and KAVIO_XVFB_PID.
set -euo pipefail

wm=none
size=1280x800
xvfb_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --wm) wm="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --xvfb-arg) xvfb_args+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "with-xvfb.sh: no command given" >&2; exit 2; }

started=()
cleanup() {
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[i]}" 2>/dev/null || true
    wait "${started[i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it once it accepts
# clients: choosing one here would race with other runs started alongside.
# -noreset: a bare server would otherwise reset whenever its last client
# disconnects, refusing the next test's connection for a moment.
start_xvfb() {
  local number_file
  number_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "${xvfb_args[@]+"${xvfb_args[@]}"}" \
    3>"$number_file" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 100); do
    if [ "$(wc -l <"$number_file")" -ge 1 ]; then
      started+=("$pid")
      display=":$(tr -d '[:space:]' <"$number_file")"
      rm -f "$number_file"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f "$number_file"
  return 1
}
# Two servers starting at the same moment can both reach for one number and
# one of them gives up; it is simply started again.
display=""
for attempt in 1 2 3 4 5; do
  start_xvfb && break
  sleep "0.$((RANDOM % 5 + attempt))"
done
[ -n "$display" ] || { echo "with-xvfb.sh: Xvfb did not start" >&2; exit 1; }
xdpyinfo -display "$display" >/dev/null 2>&1 || { echo "with-xvfb.sh: Xvfb $display does not answer" >&2; exit 1; }

if [ "$wm" = openbox ]; then
  DISPLAY="$display" openbox --sm-disable >/dev/null 2>&1 &
  started+=($!)
  # Ready once it names its check window on the root.
  for _ in $(seq 100); do
    DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
fi

set +e
DISPLAY="$display" KAVIO_TEST_WM="$wm" KAVIO_XVFB_PID="${started[0]}" "$@"
status=$?
set -e
exit "$status"
