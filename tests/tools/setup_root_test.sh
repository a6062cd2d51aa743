#!/usr/bin/env bash
# The set-up run by a user who is not root: where something must be installed, it names what is
# missing and stops before it calls apt or builds; where nothing is missing, it goes on to the
# build. Its apt step alone (backports) says that it needs root before it calls apt-get. dpkg's
# database is a sample one (DPKG_ADMINDIR), apt's configuration a sandbox's; apt-get and cmake are
# stand-ins that only note their calls. Run as root, the test runs the set-up as the user nobody.
#   setup_root_test.sh PATH-OF-setup.sh
# Exits 77 (skipped) where it is run as root and cannot become another user.
set -uo pipefail
# shellcheck source=checks.sh source-path=SCRIPTDIR
. "$(dirname "$0")/checks.sh"
# shellcheck source=apt_sandbox.sh source-path=SCRIPTDIR
. "$(dirname "$0")/apt_sandbox.sh"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    if ! "${as_user[@]}" true 2> /dev/null; then
        echo "SKIPPED: running as root, and setpriv cannot run a command as the user nobody"
        exit 77
    fi
fi

# A checkout of the set-up alone, which the other user can read; the stand-ins note their calls.
chmod 755 "$dir"
mkdir -p "$dir/tree/tools" "$dir/bin" "$dir/admin" "$dir/calls"
cp "$setup" "$dir/tree/tools/setup.sh"
chmod 777 "$dir/calls"
for tool in apt-get cmake; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls/log"\nexit 1\n' "$tool" "$dir" > "$dir/bin/$tool"
done
chmod 755 "$dir/bin/apt-get" "$dir/bin/cmake"
# apt's configuration, which the step reads before it says that it needs root, is a sandbox's.
sandbox
chmod -R a+rX "$dir/tree" "$dir/admin" "$box"

# The machine's dpkg database (the set-up has installed every package before the suite runs)
# without the packages named, plus ngspice of the version given, of the status ngspice_status
# (installed where that is not set).
status_without() { # NGSPICE-VERSION PACKAGE...
    local version=$1
    shift
    local names="ngspice $*"
    awk -v RS= -v ORS='\n\n' -v names=" ${names} " \
        '{ split($0, line, "\n"); sub(/^Package: /, "", line[1]) }
         index(names, " " line[1] " ") == 0' /var/lib/dpkg/status
    printf 'Package: ngspice\nStatus: %s\nVersion: %s\nArchitecture: amd64\n' \
        "${ngspice_status:-install ok installed}" "$version"
    printf 'Maintainer: Test <test@example.org>\nDescription: simulator\n\n'
}
# The database on standard input with the packages PACKAGE... held at their version, as apt-mark
# hold marks them.
held() {
    awk -v RS= -v ORS='\n\n' -v names=" $* " '
        { split($0, line, "\n"); name = line[1]; sub(/^Package: /, "", name) }
        index(names, " " name " ") { sub(/\nStatus: install ok installed/, "\nStatus: hold ok installed") }
        { print }'
}

# check NAME MODE WANT-BUILD MESSAGE-PATTERN NOT-PATTERN: runs the set-up's MODE on the sample
# database in $dir/admin/status. WANT-BUILD yes: it must reach the build and print no message; no:
# it must stop with a message matching MESSAGE-PATTERN and not NOT-PATTERN, having called neither
# apt-get nor cmake.
check() {
    local name=$1 mode=$2 want_build=$3 message=$4 not=$5 status=0
    rm -f "$dir/calls/log"
    (cd "$dir" && HOME=$dir DPKG_ADMINDIR=$dir/admin PATH=$dir/bin:$PATH APT_CONFIG=$apt_config \
        "${as_user[@]}" bash "$dir/tree/tools/setup.sh" "$mode") > "$dir/output" 2>&1 || status=$?
    local calls
    calls=$(cat "$dir/calls/log" 2> /dev/null)
    if [ "$want_build" = yes ]; then
        [ "${calls%% *}" = cmake ] ||
            fail "$name: the build was not reached (calls: ${calls:-none}):"$'\n'"$(cat "$dir/output")"
        ! grep -q 'needs root' "$dir/output" || fail "$name: a message where nothing is missing"
    else
        [ $status -ne 0 ] || fail "$name: status 0"
        [ -z "$calls" ] || fail "$name: called before stopping: $calls"
        grep -Eq -- "$message" "$dir/output" ||
            fail "$name: the message does not say /$message/:"$'\n'"$(cat "$dir/output")"
        [ -z "$not" ] || ! grep -Eq -- "$not" "$dir/output" ||
            fail "$name: the message says /$not/:"$'\n'"$(cat "$dir/output")"
    fi
}

: > "$dir/admin/status"
check "Nothing installed" run no 'packages: .*cmake.*xvfb' ''
grep -q 'ngspice 46 or later' "$dir/output" || fail "Nothing installed: ngspice is not named"

status_without 46+ds-1~bpo12+1 clang-format > "$dir/admin/status"
check "One package missing" run no 'packages: clang-format$' 'ngspice'

status_without 39.3+ds-1 > "$dir/admin/status"
check "Old ngspice" run no 'ngspice 46 or later .*installed: 39\.3\+ds-1' 'packages:'

status_without 46+ds-1~bpo12+1 > "$dir/admin/status"
check "Nothing missing" run yes '' ''

# Held packages are installed: nothing is missing. ngspice removed with its configuration files
# kept is not, though dpkg's database still holds its version.
status_without 46+ds-1~bpo12+1 | held cmake clang-format ngspice > "$dir/admin/status"
[ "$(grep -c '^Status: hold ok installed$' "$dir/admin/status")" -eq 3 ] ||
    fail "Packages held: the sample database does not hold them held"
check "Packages held" run yes '' ''
ngspice_status='deinstall ok config-files' status_without 46+ds-1~bpo12+1 > "$dir/admin/status"
check "ngspice removed, its configuration kept" run no 'ngspice 46 or later' 'packages:|installed: 46'

# The apt step alone changes apt's sources, whatever is installed.
check "The apt step" backports no 'needs root' ''
grep -q 'sudo bash tools/setup\.sh backports' "$dir/output" ||
    fail "The apt step: the message does not say how to run it:"$'\n'"$(cat "$dir/output")"

finish_checks
