#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and its tests need,
# skipping those already present. Safe to run again.
set -eu
packages=(
  cmake make g++ pkg-config
  libncurses-dev libpng-dev zlib1g-dev libsixel-dev libxml2-dev
  libutf8proc-dev libharfbuzz-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  tmux python3 python3-numpy python3-scipy python3-pandas python3-cairosvg hp2xx hyperfine acl attr gnuplot-nox
  libeigen3-dev nlohmann-json3-dev libgsl-dev
  libcairo2-dev fontconfig fonts-dejavu-core tesseract-ocr librsvg2-bin qpdf poppler-utils groff-base man-db
  xterm xvfb x11-apps imagemagick xdotool locales
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
