#!/usr/bin/env bash
# Builds Kavio's Debian package, build/package/mirelo-recorder-desktop_<version>_<arch>.deb:
# the executable, its desktop entry, icons, AppStream metadata with
# screenshots taken of the real app, and the dependencies its libraries need.
# Checks the result with desktop-file-validate, appstreamcli and lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --package
scripts/build.sh

name=mirelo-recorder-desktop
app_id=com.dovena.mirelo.recorder
version="$(sed -n 's/.*kVersion = "\(.*\)";/\1/p' src/lib/app_config.h)"
arch="$(dpkg --print-architecture)"
maintainer="Kavio developers <packages@kavio.example>"
homepage="https://kavio.example/"
out="${KAVIO_BUILD_DIR:-build}/package"
root="$out/root"
deb="$out/${name}_${version}_${arch}.deb"
# Dated by the last commit, so the same sources give the same package.
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}"

rm -rf "$root" "$out/screenshots" "$deb"
mkdir -p "$root/DEBIAN"

install -D -m 0755 "${KAVIO_BUILD_DIR:-build}/$name" "$root/usr/bin/$name"
strip --remove-section=.comment --remove-section=.note "$root/usr/bin/$name"

install -D -m 0644 "packaging/$app_id.desktop" "$root/usr/share/applications/$app_id.desktop"
icons="$root/usr/share/icons/hicolor"
install -D -m 0644 packaging/icon.svg "$icons/scalable/apps/$app_id.svg"
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$icons/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" packaging/icon.svg -o "$icons/${size}x${size}/apps/$app_id.png"
done

docs="$root/usr/share/doc/$name"
install -D -m 0644 packaging/copyright "$docs/copyright"
release_date="$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)"
printf '%s (%s) stable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' \
  "$name" "$version" "$version" "$maintainer" "$(date -u -R -d "@$SOURCE_DATE_EPOCH")" | gzip -9n > "$docs/changelog.gz"
mkdir -p "$root/usr/share/man/man1"
gzip -9n < "packaging/$name.1" > "$root/usr/share/man/man1/$name.1.gz"

# The screenshots are published beside the package at the address the
# metadata names; software centres fetch them from there.
echo "package: taking screenshots of the app"
screenshots="$(node packaging/screenshots.mjs "$out/screenshots" "${homepage}screenshots/$version")"
mkdir -p "$root/usr/share/metainfo"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
awk -v shots="$screenshots" -v version="$version" -v date="$release_date" '
  /@SCREENSHOTS@/ { print shots; next }
  { gsub(/@VERSION@/, version); gsub(/@DATE@/, date); print }' "packaging/$app_id.metainfo.xml.in" > "$metainfo"
chmod 0644 "$metainfo"

# dpkg-shlibdeps reads debian/control of a source tree; an empty one will do.
shlibs="$(mktemp -d)"
trap 'rm -rf "$shlibs"' EXIT
mkdir -p "$shlibs/debian"
touch "$shlibs/debian/control"
depends="$(cd "$shlibs" && dpkg-shlibdeps -O "$OLDPWD/$root/usr/bin/$name" | sed -n 's/^shlibs:Depends=//p')"
# Not linked but run: the web engine's helper process starts every page.
# Debian's shlibs for the web engine name it today; the package needs it either way.
case ", $depends," in
  *", libqt6webenginecore6-bin"[\ ,]*) ;;
  *) depends="$depends, libqt6webenginecore6-bin" ;;
esac

installed_size="$(du -sk --exclude=DEBIAN "$root" | cut -f1)"
cat > "$root/DEBIAN/control" <<CONTROL
Package: $name
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $installed_size
Depends: $depends
Recommends: xdg-utils
Section: video
Priority: optional
Homepage: $homepage
Description: Kavio, a private desktop screen recorder
 Record the whole screen, one window, a browser window or the webcam, with a
 round presenter bubble from the webcam, the microphone and the system's
 sound. Pause, resume and mark chapters from floating controls, the tray menu
 or global hotkeys. Every recording becomes one WebM file in a folder of
 yours; nothing is uploaded and there is no account. A built-in editor trims,
 splits, reorders and decorates a recording and exports the edit as a new one.
CONTROL
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null

echo "package: checking $deb"
# Debian 12's desktop-file-validate (0.26) predates SingleMainWindow of the
# desktop entry format 1.5; every other finding still fails the build.
findings="$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" |
  grep -v 'key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"' || true)"
if [ -n "$findings" ]; then echo "$findings" >&2; exit 1; fi
# --no-net: the screenshots are not published yet when the package is built.
appstreamcli validate --no-net --explain "$metainfo"
lintian --fail-on error "$deb"
echo "package: $deb"
