#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks what a fresh
# machine gets from it: its name, its dependencies and its files.
#   debpackage.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }

deb=$work/zemlar_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work")"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6core5compat6 \
               fonts-liberation; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = zemlar ] || fail "the package is not called zemlar"

dpkg-deb -c "$deb" >"$work/contents"
for entry in ./usr/bin/zemlar ./usr/lib/zemlar/zemlar ./usr/lib/zemlar/ku/praha.txt \
             ./usr/lib/zemlar/duvod/duvod.txt ./usr/lib/zemlar/zameril/zameril.txt \
             ./usr/share/applications/zemlar.desktop \
             ./usr/share/icons/hicolor/scalable/apps/zemlar.svg \
             ./usr/share/icons/hicolor/48x48/apps/zemlar.png; do
  grep -qE " $entry( |$)" "$work/contents" || fail "the package lacks $entry"
done
grep -qF './usr/bin/zemlar -> ../lib/zemlar/zemlar' "$work/contents" ||
  fail "usr/bin/zemlar does not start the program in usr/lib/zemlar"
# Nothing the user owns may ship: an upgrade would overwrite it.
if grep -qiE '/(zr\.ini|ulozene|loga)' "$work/contents"; then fail "the package ships user files"; fi

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/zemlar.desktop" ||
  fail "the menu entry is not a valid desktop entry"
grep -qx 'Categories=Office;' "$work/root/usr/share/applications/zemlar.desktop" ||
  fail "the menu entry is not in Office"
icon=$(sed -n 's/^Icon=//p' "$work/root/usr/share/applications/zemlar.desktop")
for size in 16 22 24 32 48 64 128 256; do
  png=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] ||
    fail "the ${size}x${size} icon is missing or has the wrong size"
done
echo "PASS: $(basename "$deb")"
