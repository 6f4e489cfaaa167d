#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test. Fast when all are present.
# dpkg-dev gives the build Debian's hardening flags and the package its library dependencies,
# which CPack finds with `file` (minimal, container and cloud images lack it); the install test
# validates the desktop entry and the software-centre metadata with desktop-file-utils and
# appstream, and the window's class and icon with x11-utils (xprop) under Xvfb. Internet play
# finds its path with libnice (ICE); the lobby signs relay credentials with OpenSSL's libcrypto;
# the tests run a coturn of their own as the relay, in a network namespace set up with iproute2. clang and its runtimes (libFuzzer) build the
# fuzz targets that ./test.sh runs; clang-format is the layout check .ci/run makes (tools/format-check).
set -euo pipefail

PACKAGES=(
  cmake g++ ninja-build pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libepoxy-dev libgl-dev libgl1-mesa-dri libglm-dev libbullet-dev libpugixml-dev libsqlite3-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libsndfile1-dev libenet-dev
  libnice-dev libssl-dev coturn iproute2
  fonts-dejavu-core xvfb xauth x11-utils libgtest-dev libbenchmark-dev
  dpkg-dev file desktop-file-utils appstream
  clang libclang-rt-dev clang-format
)

# One dpkg-query for all; packages it has never heard of print no line at all.
installed=" $(dpkg-query -W -f='${Package}:${db:Status-Status} ' "${PACKAGES[@]}" 2>/dev/null || true) "
missing=()
for p in "${PACKAGES[@]}"; do
  [[ "$installed" == *" $p:installed "* ]] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
echo "bootstrap: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  apt-get install -y --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq || true
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "bootstrap: missing packages and no root or sudo; please run as root:" >&2
  echo "  $line" >&2
  exit 1
fi
