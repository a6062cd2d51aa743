#!/usr/bin/env bash
# The set-up's main path, with stand-ins for what it calls besides apt: dpkg-query answers from a
# list of what is missing, and cmake, xvfb-run and the built program only note their calls. apt
# runs in sandboxes (APT_CONFIG), except that a stand-in notes each install instead of installing.
# Checked: the test run's two passes of the suite, the second one alone with the sanitizers' options
# and on the sanitized build; the release ngspice is installed from; how long apt waits for dpkg's
# lock; and that a lock held by another program stops the set-up with a message that says so.
#   setup_main_test.sh PATH-OF-setup.sh
set -uo pipefail
# shellcheck source=checks.sh source-path=SCRIPTDIR
. "$(dirname "$0")/checks.sh"
# shellcheck source=apt_sandbox.sh source-path=SCRIPTDIR
. "$(dirname "$0")/apt_sandbox.sh"

# A checkout of the set-up alone; the build folder's program is a stand-in too.
tree=$dir/tree
mkdir -p "$tree/tools" "$dir/bin" "$dir/build/bin"
cp "$setup" "$tree/tools/setup.sh"
log=$dir/calls

# dpkg-query -W -f=FORMAT PACKAGE: every package is installed but those named in STANDIN_MISSING;
# ngspice is of the version STANDIN_NGSPICE.
cat > "$dir/bin/dpkg-query" <<'EOT'
#!/bin/sh
case " $STANDIN_MISSING " in *" $3 "*) exit 1 ;; esac
case "$2" in
    *Status*) printf 'install ok installed' ;;
    *Version*) [ "$3" = ngspice ] && printf '%s' "$STANDIN_NGSPICE" || printf '1' ;;
esac
EOT
# cmake and the program note their arguments; xvfb-run notes its arguments and the sanitizers'
# variables it is given, sorted.
for tool in cmake vexal xvfb-run; do
    {
        echo '#!/bin/sh'
        echo "echo \"$tool \$*\" >> \"$log\""
        [ $tool != xvfb-run ] ||
            echo "env | grep -E '^((ASAN|LSAN|UBSAN)_OPTIONS|NO_AT_BRIDGE)=' | sort | sed 's/^/    /' >> \"$log\""
    } > "$dir/bin/$tool"
done
mv "$dir/bin/vexal" "$dir/build/bin/vexal"
# apt-get: an install is noted with its arguments and, where STANDIN_INSTALL_ERROR is set, fails
# with that message as apt-get does; everything else is apt-get's.
cat > "$dir/bin/apt-get" <<EOT
#!/bin/sh
case " \$* " in
    *" install "*)
        echo "apt-get \$*" >> "$log"
        [ -z "\${STANDIN_INSTALL_ERROR:-}" ] || { printf '%s\n' "\$STANDIN_INSTALL_ERROR" >&2; exit 100; }
        exit 0
        ;;
esac
exec $(command -v apt-get) "\$@"
EOT
chmod +x "$dir/bin"/* "$dir/build/bin/vexal"

# main NAME MODE: runs the set-up's MODE in the checkout, in the apt sandbox, with the stand-ins and
# without the sanitizers' variables of the environment; sets status and output, and calls to what
# the stand-ins noted.
main() {
    local name=$1 mode=$2
    rm -f "$log"
    status=0
    (cd "$dir" && env -u ASAN_OPTIONS -u LSAN_OPTIONS -u UBSAN_OPTIONS -u NO_AT_BRIDGE \
        APT_CONFIG="$apt_config" PATH="$dir/bin:$PATH" VEXAL_BUILD_DIR="$dir/build" \
        STANDIN_MISSING="${missing:-}" STANDIN_NGSPICE="${ngspice:-46+ds-1~bpo12+1}" \
        bash "$tree/tools/setup.sh" "$mode") > "$dir/output" 2>&1 || status=$?
    output=$(cat "$dir/output")
    calls=$(cat "$log" 2> /dev/null)
    [ $status -eq "${want_status:-0}" ] ||
        fail "$name: status $status:"$'\n'"$output"$'\n'"calls:"$'\n'"$calls"
}

sandbox

# The test run, nothing missing: the suite runs on the plain build without the sanitizers'
# options, then on the build with the sanitizers with exactly the options that the sanitized mode
# gives a command.
main "Test run" test
sanitized=$(cd "$dir" && env -u ASAN_OPTIONS -u LSAN_OPTIONS -u UBSAN_OPTIONS -u NO_AT_BRIDGE \
    bash "$tree/tools/setup.sh" sanitized env |
    grep -E '^((ASAN|LSAN|UBSAN)_OPTIONS|NO_AT_BRIDGE)=' | sort | sed 's/^/    /')
[ "$(grep -c '^    ' <<< "$sanitized")" -eq 4 ] ||
    fail "The sanitized mode does not give the four variables:"$'\n'"$sanitized"
expected="xvfb-run -a -s -screen 0 1280x1024x24 -noreset ctest --test-dir $dir/build --output-on-failure -j $(nproc)
xvfb-run -a -s -screen 0 1280x1024x24 -noreset ctest --test-dir $dir/build-sanitize --output-on-failure -j $(nproc)
$sanitized"
got=$(grep -v '^cmake ' <<< "$calls")
[ "$got" = "$expected" ] ||
    fail "Test run: the suite's runs are"$'\n'"$got"$'\n'"expected"$'\n'"$expected"
grep -q "^cmake -S \. -B $dir/build-sanitize .*-DVEXAL_SANITIZE=ON" <<< "$calls" ||
    fail "Test run: the sanitized build is not configured with the sanitizers:"$'\n'"$calls"

if [ "$(id -u)" -ne 0 ]; then
    echo "note: not root; the cases that install are left out"
    finish_checks
    exit
fi

# ngspice 39 installed: the apt step makes apt offer the backports' ngspice, which is installed
# from bookworm-backports. apt waits for dpkg's lock two minutes where its configuration sets no
# time, and as long as it sets otherwise.
suite debian bookworm Debian Debian 39.3+ds-1
suite debian bookworm-backports "Debian Backports" "Debian Backports" 46+ds-1~bpo12+1
suite debian sid Debian Debian 46+ds-2
install_call() { grep '^apt-get .*install' <<< "$calls"; }
printf 'deb [trusted=yes] file:%s/debian bookworm main\n' "$repo" > "$etc_apt/sources.list"
ngspice=39.3+ds-1 main "ngspice from the backports" run
got=$(install_call)
[ "$got" = "apt-get -o DPkg::Lock::Timeout=120 install -y -qq --no-install-recommends -t bookworm-backports ngspice" ] ||
    fail "ngspice from the backports: installed by: ${got:-nothing}"$'\n'"$output"
[ "$(tail -n 1 <<< "$calls")" = "vexal " ] ||
    fail "ngspice from the backports: the program was not started:"$'\n'"$calls"

sandbox
printf 'deb [trusted=yes] file:%s/debian bookworm main\n' "$repo" > "$etc_apt/sources.list"
echo 'DPkg::Lock::Timeout "0";' >> "$apt_config"
ngspice=39.3+ds-1 main "apt's configuration sets the lock's time" run
got=$(install_call)
[ "$got" = "apt-get install -y -qq --no-install-recommends -t bookworm-backports ngspice" ] ||
    fail "apt's configuration sets the lock's time: installed by: ${got:-nothing}"$'\n'"$output"

# Debian testing, whose own ngspice is 46: it is installed from there, without -t bookworm-backports,
# which apt would refuse.
sandbox
os_release "Debian GNU/Linux trixie/sid" '' trixie
echo 'DPkg::Lock::Timeout "0";' >> "$apt_config"
printf 'deb [trusted=yes] file:%s/debian sid main\n' "$repo" > "$etc_apt/sources.list"
ngspice=39.3+ds-1 main "Debian testing" run
got=$(install_call)
[ "$got" = "apt-get install -y -qq --no-install-recommends ngspice" ] ||
    fail "Debian testing: installed by: ${got:-nothing}"$'\n'"$output"

# Another program holds dpkg's lock past the wait, as an automatic upgrade does: the set-up shows
# apt's message, says that apt is in use, and stops before it builds.
sandbox
printf 'deb [trusted=yes] file:%s/debian bookworm main\n' "$repo" > "$etc_apt/sources.list"
STANDIN_INSTALL_ERROR="E: Could not get lock $box/var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)
E: Unable to acquire the dpkg frontend lock ($box/var/lib/dpkg/lock-frontend), is another process using it?" \
    missing=xauth want_status=100 main "dpkg's lock held" run
for pattern in "^E: Could not get lock .*unattended-upgr" \
    "^apt is in use by another program: the lock $box/var/lib/dpkg/lock-frontend is held" \
    "Run the set-up again when that program is done"; do
    grep -Eq -- "$pattern" <<< "$output" ||
        fail "dpkg's lock held: the output does not say /$pattern/:"$'\n'"$output"
done
! grep -q '^cmake' <<< "$calls" || fail "dpkg's lock held: the set-up went on to build"

finish_checks
