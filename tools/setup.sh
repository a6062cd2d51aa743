#!/usr/bin/env bash
# Installs what Vexal needs on Debian 12 (as root), builds it, then starts it or runs every test.
#   tools/setup.sh run [document.vxl]   build and start Vexal
#   tools/setup.sh test                 build and run the whole test suite
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
case "$mode" in
    run|test) shift ;;
    *) echo "usage: $0 run [document] | test" >&2; exit 2 ;;
esac

# fonts-liberation2 stands in for Arial (same metrics), whose widths the element table is laid
# out for.
packages=(build-essential cmake pkg-config googletest libgtest-dev
          libwxgtk3.2-dev wx-common wx3.2-i18n libgl-dev libglu1-mesa-dev libgl1-mesa-dri
          libxcb1-dev
          fonts-dejavu-core fonts-liberation2
          gettext ngspice xvfb xauth clang-format)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=${VEXAL_BUILD_DIR:-build}
cmake_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
# The test build is the CI gate: any compiler warning fails it.
if [ "$mode" = test ]; then
    cmake_options+=(-DVEXAL_WARNINGS_AS_ERRORS=ON)
else
    cmake_options+=(-DVEXAL_WARNINGS_AS_ERRORS=OFF)
fi
cmake -S . -B "$build" "${cmake_options[@]}"
cmake --build "$build" -j "$(nproc)"

if [ "$mode" = test ]; then
    # The GUI tests need an X display; a virtual one serves every test. It must not reset
    # itself when its last client leaves: a test program connecting meanwhile is turned away.
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
        ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
else
    exec "$build/bin/vexal" "$@"
fi
