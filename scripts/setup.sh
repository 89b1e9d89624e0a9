#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12 and nothing else.
# Safe to run again: packages already present are skipped by apt, npm ci is
# skipped when node_modules matches the lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

BUILD_PACKAGES=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev libqt6webenginecore6-bin
  libturbojpeg0-dev libbrotli-dev nlohmann-json3-dev libwebm-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev libavfilter-dev libpulse-dev
  libx11-dev libx11-xcb-dev libxcb1-dev libxcb-randr0-dev libxcb-shm0-dev
  libxcb-composite0-dev libxcb-xfixes0-dev libxcb-keysyms1-dev libxcb-xtest0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nodejs npm
)
TEST_PACKAGES=(
  xvfb xauth x11-utils xdotool xcompmgr openbox trayer dbus-x11
  ffmpeg chromium imagemagick fonts-dejavu-core
  pulseaudio pulseaudio-utils
  clang libclang-rt-14-dev strace
)

# Building the package renders its icons, takes screenshots of the app on a
# virtual display and checks the result; the tests build and install it.
PACKAGE_PACKAGES=(
  desktop-file-utils appstream lintian librsvg2-bin dpkg-dev
  xvfb xauth x11-utils xdotool imagemagick ffmpeg fonts-dejavu-core
)

want=("${BUILD_PACKAGES[@]}")
case "${1:-}" in
  --test) want+=("${TEST_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}") ;;
  --package) want+=("${PACKAGE_PACKAGES[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A machine that already has Node.js 18+ (from any source) keeps it.
if command -v node >/dev/null && node -e 'process.exit(+process.versions.node.split(".")[0] >= 18 ? 0 : 1)'; then
  filtered=()
  for p in "${missing[@]}"; do case "$p" in nodejs|npm) ;; *) filtered+=("$p");; esac; done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f web/node_modules/.package-lock.json ] || ! cmp -s web/package-lock.json web/node_modules/.kavio-lock; then
  (cd web && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.kavio-lock)
fi
