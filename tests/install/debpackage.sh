#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks what a fresh
# machine gets from it: its name, its dependencies, its files and their
# places, lintian's verdict, the binary's hardening, the AppStream data, and
# (as root) an install, a start and a purge that leaves the user's files alone.
#   debpackage.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
installed=
cleanup() {
  if [ -n "$installed" ]; then apt-get purge -y -qq zemlar >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }

deb=$work/zemlar_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work")"

# Dependencies: the libraries as dpkg-shlibdeps names them, the fonts and Qt's
# translations; nothing that helps nothing.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6core5compat6 \
               libqt6network6 libqt6keychain1 libqpdf29 libssl3 fonts-liberation \
               fonts-crosextra-carlito qt6-translations-l10n; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
[ -z "$(dpkg-deb -f "$deb" Recommends)" ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
[ "$(dpkg-deb -f "$deb" Package)" = zemlar ] || fail "the package is not called zemlar"

dpkg-deb -c "$deb" >"$work/contents"
for entry in ./usr/bin/zemlar ./usr/share/zemlar/ku/praha.txt \
             ./usr/share/zemlar/duvod/duvod.txt ./usr/share/zemlar/zameril/zameril.txt \
             ./usr/share/applications/zemlar.desktop ./usr/share/mime/packages/zemlar.xml \
             ./usr/share/metainfo/cz.zemlar.zemlar.metainfo.xml \
             ./usr/share/man/man1/zemlar.1.gz ./usr/share/doc/zemlar/copyright \
             ./usr/share/doc/zemlar/changelog.gz ./usr/share/lintian/overrides/zemlar \
             ./usr/share/icons/hicolor/scalable/apps/zemlar.svg \
             ./usr/share/icons/hicolor/48x48/apps/zemlar.png; do
  grep -qE " $entry( |$)" "$work/contents" || fail "the package lacks $entry"
done
if grep -qE ' \./usr/lib/' "$work/contents"; then fail "files in /usr/lib: $(grep ' ./usr/lib/' "$work/contents")"; fi
# Nothing the user owns may ship: an upgrade would overwrite it.
if grep -qiE '/(zr\.ini|ulozene|loga)' "$work/contents"; then fail "the package ships user files"; fi

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/zemlar.desktop" ||
  fail "the menu entry is not a valid desktop entry"
grep -qx 'Categories=Office;' "$work/root/usr/share/applications/zemlar.desktop" ||
  fail "the menu entry is not in Office"
grep -qx 'MimeType=application/x-zemlar-job;' "$work/root/usr/share/applications/zemlar.desktop" ||
  fail "the menu entry does not open jobs"
icon=$(sed -n 's/^Icon=//p' "$work/root/usr/share/applications/zemlar.desktop")
for size in 16 22 24 32 48 64 128 256; do
  png=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] ||
    fail "the ${size}x${size} icon is missing or has the wrong size"
done
appstreamcli validate --no-net --pedantic \
  "$work/root/usr/share/metainfo/cz.zemlar.zemlar.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "the AppStream metainfo is not valid"; }
grep -qE '^(E|W|I|P):' "$work/appstream.log" && { cat "$work/appstream.log" >&2; fail "AppStream has remarks"; }

# Lintian: no error and no warning; the one override explains itself.
lintian --pedantic --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian"; }
if grep -qE '^(E|W):' "$work/lintian.log"; then cat "$work/lintian.log" >&2; fail "lintian"; fi

# Every protection of Debian's hardening flags: PIE, stack protector, fortify,
# relro and bind-now. (Control-flow protection is compiled in, but the checker
# looks for a mark that only a binary whose every object, the distribution's
# start files too, carries it gets; stack-clash it reports without failing.)
hardening-check --nocfprotection "$work/root/usr/bin/zemlar" >"$work/hardening.log" 2>&1 ||
  { cat "$work/hardening.log" >&2; fail "hardening-check"; }

# Installed as a user installs it: apt takes the dependencies from what is
# there; started; purged. The user's files stay as they were.
if [ "$(id -u)" -ne 0 ]; then
  echo "PASS (no install as $(id -un): apt needs root): $(basename "$deb")"
  exit 0
fi
if dpkg-query -W -f='${Status}' zemlar 2>/dev/null | grep -q "ok installed"; then
  fail "zemlar is already installed here; the test will not touch that installation"
fi
home=$work/home
mkdir -p "$home/.local/share/Zemlar/Ulozene"
printf '[Nastaveni]\r\nROK=2026\r\n' >"$home/.local/share/Zemlar/zr.ini"
printf '257\r\n' >"$home/.local/share/Zemlar/Ulozene/257.zpm"
snapshot() { (cd "$home" && find . -printf '%p %y %s\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(snapshot)
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
[ "$(HOME=$home /usr/bin/zemlar --version)" = "Zemlar 3.02" ] || fail "the installed zemlar --version"
[ -f /usr/share/zemlar/ku/praha.txt ] || fail "the region lists were not installed"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq zemlar >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log" >&2; fail "apt-get purge failed"; }
installed=
[ ! -e /usr/bin/zemlar ] && [ ! -e /usr/share/zemlar ] || fail "the purge left files behind"
[ "$(snapshot)" = "$before" ] || fail "the user's folder changed"
echo "PASS: $(basename "$deb") installed, started and purged"
