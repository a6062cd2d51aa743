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
# out for. locales holds the sources from which the tests build a German locale when the machine
# has none. poppler-utils' pdftotext and pdftoppm tell the tests where the texts of a printed page
# stand and what its pixels show.
packages=(build-essential cmake pkg-config googletest libgtest-dev
          libwxgtk3.2-dev wx-common wx3.2-i18n libgl-dev libglu1-mesa-dev libgl1-mesa-dri
          libxcb1-dev
          fonts-dejavu-core fonts-liberation2
          gettext locales xvfb xauth clang-format poppler-utils)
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

# The simulator: ngspice 46 from Debian's bookworm-backports suite. Its build has the KLU sparse
# solver, which the default options line names; bookworm's own ngspice 39 lacks it and is many
# times slower on fine grids. A machine whose sources list the backports already keeps them as
# they are (a second entry for the suite with another keyring would make apt refuse to work);
# otherwise the suite is added on the archive that the machine uses for bookworm, with the same
# keyring. tools/apt_sources.sh reads the sources as apt does.
ngspice_version=$(dpkg-query -W -f='${Version}' ngspice 2>/dev/null || true)
if [ -z "$ngspice_version" ] || ! dpkg --compare-versions "$ngspice_version" ge 46; then
    echo "Installing ngspice from bookworm-backports"
    export DEBIAN_FRONTEND=noninteractive
    shopt -s nullglob
    apt_sources=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list
                 /etc/apt/sources.list.d/*.sources)
    shopt -u nullglob
    if ! bash tools/apt_sources.sh has-suite bookworm-backports "${apt_sources[@]}"; then
        stanza=$(bash tools/apt_sources.sh backports-stanza "${apt_sources[@]}") || exit 1
        printf '%s\n' "$stanza" > /etc/apt/sources.list.d/bookworm-backports.sources
    fi
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends -t bookworm-backports ngspice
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
    run_suite() {
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
            ctest --test-dir "$1" --output-on-failure -j "$(nproc)"
    }
    run_suite "$build"

    # The whole suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer: a
    # memory fault, a leak or undefined behaviour in the program fails the test that meets it.
    # The plain build above is the warning gate. The suppressions name the libraries' own
    # leaks; the accessibility bridge, which GTK would load at start and which leaks on every
    # start, is not loaded. The sanitizer runtime of g++ 12 takes some blocks of thread-local
    # storage for a layout of old C libraries and then, now and then, crashes in its leak
    # check at the end of a test; it needs not to watch __tls_get_addr, since the C library
    # allocates those blocks on the heap, where the leak check finds them anyway.
    sanitize_build="${build}-sanitize"
    cmake -S . -B "$sanitize_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVEXAL_WARNINGS_AS_ERRORS=OFF -DVEXAL_SANITIZE=ON
    cmake --build "$sanitize_build" -j "$(nproc)"
    ASAN_OPTIONS=intercept_tls_get_addr=0 \
        LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 NO_AT_BRIDGE=1 \
        run_suite "$sanitize_build"
else
    exec "$build/bin/vexal" "$@"
fi
