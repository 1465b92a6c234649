#!/usr/bin/env bash
# Installs every Debian package the build, the editor and the tests need.
# Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config
  qtbase5-dev libqt5svg5-dev qttools5-dev-tools qt5-image-formats-plugins
  libboost-all-dev libgoogle-glog-dev libquazip1-qt5-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libopencv-dev libopencv-contrib-dev opencv-data
  libtiff-dev libexiv2-dev libfontconfig-dev zlib1g-dev libzstd-dev libjpeg62-turbo-dev
  libpng-dev
  python3-onnx
  qtbase5-private-dev libxcb1-dev
  xvfb xauth x11-apps x11-utils xdotool strace openbox
  libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
