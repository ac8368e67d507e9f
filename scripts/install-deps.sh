#!/usr/bin/env bash
# Installs what building, running and testing Zemlar needs (Debian 12 / Ubuntu).
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
packages=(
  build-essential cmake clang-format
  # clang with its sanitizer runtimes and libFuzzer, for the checked build
  clang libclang-rt-14-dev
  qt6-base-dev qt6-5compat-dev qt6-tools-dev qt6-tools-dev-tools libfontconfig-dev
  qt6-qpa-plugins libgl-dev
  # PDF/A-2b from Qt's PDF/A-1b; qpdf checks the files in the tests
  libqpdf-dev qpdf pkg-config
  # the signature of the update server's version file; signing PDFs with a
  # PKCS#12 file or a PKCS#11 token (libp11, the modules p11-kit registers)
  libssl-dev openssl libp11-dev libp11-kit-dev p11-kit
  # the time-stamp account's password in the desktop's keyring
  qtkeychain-qt6-dev
  # the signing tests: software tokens, a tool to fill them, pdfsig's certificate database,
  # and a keyring of their own (a private D-Bus bus, gnome-keyring, secret-tool to read it back)
  softhsm2 opensc libnss3-tools dbus gnome-keyring libsecret-tools
  # the metric twins of Arial, Times New Roman and Calibri, which the forms are laid out in
  fonts-liberation fonts-crosextra-carlito
  xvfb xauth xdotool imagemagick poppler-utils
  openbox desktop-file-utils dpkg-dev
  # a job opened from the file manager: its type, and the desktop's way to open it
  shared-mime-info libglib2.0-bin xdg-utils
  # the package's checks: lintian, hardening-check (devscripts), AppStream, man pages
  lintian devscripts appstream man-db
  cups cups-client cups-bsd printer-driver-cups-pdf
  python3 python3-icu
  qt6-translations-l10n
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
