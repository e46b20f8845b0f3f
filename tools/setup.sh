#!/usr/bin/env bash
# Shared set-up for run.sh and test.sh: installs the Debian packages the build
# needs when any is missing, then configures and builds in Release.
set -euo pipefail

PACKAGES=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils
  clang-format
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build <source> <build dir> [cmake options...]: the options (a sanitizer, a
# compiler) are given at every configure, so a build folder keeps its kind.
build() {
  local top="$1" dir="$2"
  shift 2
  local generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  # Configure every time: a layer folder joins the build when it appears.
  if [ -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$dir" "$@" >/dev/null
  else
    cmake -S "$top" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "$@"
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}
