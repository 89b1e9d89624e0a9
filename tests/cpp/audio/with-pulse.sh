#!/usr/bin/env bash
# Runs a command against a private PulseAudio server, then ends it.
#   with-pulse.sh [--no-microphone] -- command [args...]
# The server has one output, a null sink "kavio_speakers" (its monitor is the
# system audio), and, unless --no-microphone, a microphone "kavio_microphone"
# fed from a pipe (48 kHz mono s16le), the default input. The command sees
# PULSE_SERVER and KAVIO_TEST_MICROPHONE_PIPE.
set -euo pipefail

microphone=yes
while [ $# -gt 0 ]; do
  case "$1" in
    --no-microphone) microphone=no; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "with-pulse.sh: no command given" >&2; exit 2; }

runtime="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT

modules=(-L "module-native-protocol-unix socket=$runtime/native auth-anonymous=1"
         -L "module-null-sink sink_name=kavio_speakers rate=48000")
if [ "$microphone" = yes ]; then
  modules+=(-L "module-pipe-source source_name=kavio_microphone file=$runtime/microphone format=s16le rate=48000 channels=1")
fi
# -n: none of the machine's default modules (no real devices, no D-Bus).
HOME="$runtime" XDG_RUNTIME_DIR="$runtime" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
  --log-target=stderr --log-level=error "${modules[@]}" 2>"$runtime/server.log" &
server_pid=$!

export PULSE_SERVER="unix:$runtime/native"
for _ in $(seq 100); do
  if pactl info >/dev/null 2>&1; then break; fi
  sleep 0.05
done
pactl info >/dev/null || { cat "$runtime/server.log" >&2; echo "with-pulse.sh: the server did not start" >&2; exit 1; }
pactl set-default-sink kavio_speakers
if [ "$microphone" = yes ]; then
  pactl set-default-source kavio_microphone
  export KAVIO_TEST_MICROPHONE_PIPE="$runtime/microphone"
fi
"$@"
