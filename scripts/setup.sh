#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Trovik needs.
# Idempotent: runs apt-get only for what is missing, and 'apt-get update' at most once.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-multimedia-dev libqt6multimedia6
  qt6-qpa-plugins libgl-dev qtkeychain-qt6-dev
  libjpeg62-turbo-dev libexif-dev libcurl4-openssl-dev zlib1g-dev
  libqrencode-dev libmicrohttpd-dev
  libgtest-dev libbenchmark-dev
  # runtime: sound through GStreamer, fonts for the pictures and controls
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-tools
  fonts-cantarell fonts-dejavu-core xdg-utils
  # tests, demo and benchmarks
  xvfb xauth xdotool imagemagick liblnk-utils python3 python3-pyftpdlib
  libjpeg-turbo-progs libvips-tools libvips-dev x11-utils tesseract-ocr tesseract-ocr-eng
  zbar-tools desktop-file-utils libglib2.0-bin xdg-user-dirs curl
  chromium  # the phone's page, opened as a phone would
  # the screen reader's view: the accessibility bus, read through AT-SPI on a session bus
  dbus dbus-x11 at-spi2-core python3-pyatspi python3-gi gir1.2-atspi-2.0
  qt6-wayland weston gir1.2-glib-2.0  # the program on a Wayland desktop
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
