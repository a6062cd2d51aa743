#!/usr/bin/env bash
# The set-up's main path, with stand-ins for what it calls besides apt: dpkg-query answers from a
# list of what is missing, and cmake, xvfb-run and the built program only note their calls. apt
# runs in sandboxes (APT_CONFIG), except that a stand-in notes each install instead of installing.
# Checked: the test run's two passes of the suite, the second one alone with the sanitizers' options
# and on the sanitized build; the release ngspice is installed from; that held packages are
# installed ones; that the set-up finds out whether it can finish before it installs anything
# (another release, sources apt cannot reach, packages apt knows only from lists of those, a
# temporary folder apt cannot write in, the release read from os-release), and does not take a
# source that apt fetched and warned of for one out of reach; that the test run keeps the source it
# added; how long apt waits for dpkg's lock; and that a lock held by another program stops the
# set-up with a message that says so.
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

# dpkg-query -W -f=FORMAT PACKAGE: every package is installed but those named in STANDIN_MISSING,
# which dpkg does not know; those named in STANDIN_HELD are held at their version (apt-mark hold),
# those in STANDIN_REMOVED are removed with their configuration files kept. ngspice is of the
# version STANDIN_NGSPICE, every other package of version 1. FORMAT's fields ${Status} and
# ${Version} and its \t are written as dpkg-query writes them.
cat > "$dir/bin/dpkg-query" <<'EOT'
#!/bin/sh
case " $STANDIN_MISSING " in *" $3 "*) exit 1 ;; esac
status='install ok installed'
case " ${STANDIN_HELD:-} " in *" $3 "*) status='hold ok installed' ;; esac
case " ${STANDIN_REMOVED:-} " in *" $3 "*) status='deinstall ok config-files' ;; esac
version=1
[ "$3" != ngspice ] || version=$STANDIN_NGSPICE
awk -v format="${2#-f=}" -v status="$status" -v version="$version" 'BEGIN {
    gsub(/\$\{Status\}/, status, format)
    gsub(/\$\{Version\}/, version, format)
    gsub(/\\t/, "\t", format)
    printf "%s", format
}'
EOT
# cmake and the program note their arguments, the program its working folder too, in
# $dir/vexal.cwd; xvfb-run notes its arguments and the sanitizers' variables it is given, sorted.
for tool in cmake vexal xvfb-run; do
    {
        echo '#!/bin/sh'
        echo "echo \"$tool \$*\" >> \"$log\""
        [ $tool != vexal ] || echo "pwd > \"$dir/vexal.cwd\""
        [ $tool != xvfb-run ] ||
            echo "env | grep -E '^((ASAN|LSAN|UBSAN)_OPTIONS|NO_AT_BRIDGE)=' | sort | sed 's/^/    /' >> \"$log\""
    } > "$dir/bin/$tool"
done
mv "$dir/bin/vexal" "$dir/build/bin/vexal"
# apt-get: an update is noted and runs; an install is noted with its arguments and, where
# STANDIN_INSTALL_ERROR is set, fails with that message as apt-get does; a dry run (-s), the list of
# what an install would download (--print-uris) and everything else is apt-get's.
cat > "$dir/bin/apt-get" <<EOT
#!/bin/sh
case " \$* " in
    *" -s "*|*" --print-uris "*) ;;
    *" install "*)
        echo "apt-get \$*" >> "$log"
        [ -z "\${STANDIN_INSTALL_ERROR:-}" ] || { printf '%s\n' "\$STANDIN_INSTALL_ERROR" >&2; exit 100; }
        exit 0
        ;;
    *" update "*) echo "apt-get \$*" >> "$log" ;;
esac
exec $(command -v apt-get) "\$@"
EOT
chmod +x "$dir/bin"/* "$dir/build/bin/vexal"

# main NAME MODE [ARGUMENT...]: runs the set-up's MODE with the arguments from the scratch folder,
# in the apt sandbox, with the stand-ins and without the sanitizers' variables of the environment,
# the build folder build_dir where that is set (else $dir/build), TMPDIR set to tmpdir where that
# is set and unset otherwise, through the command run_through (such as with_full_tmp) where that is
# set; sets status and output, and calls to what the stand-ins noted. Every update must come before
# the first install: the set-up knows what apt offers before it installs anything.
main() {
    local name=$1 mode=$2
    shift 2
    rm -f "$log" "$dir/vexal.cwd"
    status=0
    (cd "$dir" && ${run_through:-} env -u ASAN_OPTIONS -u LSAN_OPTIONS -u UBSAN_OPTIONS -u NO_AT_BRIDGE -u TMPDIR \
        APT_CONFIG="$apt_config" PATH="$dir/bin:$PATH" VEXAL_BUILD_DIR="${build_dir:-$dir/build}" \
        STANDIN_MISSING="${missing:-}" STANDIN_NGSPICE="${ngspice:-46+ds-1~bpo12+1}" \
        STANDIN_HELD="${held:-}" STANDIN_REMOVED="${removed:-}" \
        ${tmpdir:+TMPDIR="$tmpdir"} bash "$tree/tools/setup.sh" "$mode" "$@") > "$dir/output" 2>&1 ||
        status=$?
    output=$(cat "$dir/output")
    calls=$(cat "$log" 2> /dev/null)
    [ $status -eq "${want_status:-0}" ] ||
        fail "$name: status $status:"$'\n'"$output"$'\n'"calls:"$'\n'"$calls"
    awk '/^apt-get .*install / { installed = 1 } /^apt-get .*update/ && installed { late = 1 }
        END { exit late }' <<< "$calls" ||
        fail "$name: apt updates after an install:"$'\n'"$calls"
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

# The repositories: Debian's archive with its backports and the next releases, and Ubuntu's jammy,
# which offers no libwxgtk3.2-dev. Each holds the build packages that the cases name missing.
suite debian bookworm Debian Debian 39.3+ds-1 cmake libwxgtk3.2-dev xauth
suite debian bookworm-backports "Debian Backports" "Debian Backports" 46+ds-1~bpo12+1
suite debian trixie Debian Debian 44.2+ds-1 cmake libwxgtk3.2-dev xauth
suite debian sid Debian Debian 46+ds-2 cmake libwxgtk3.2-dev xauth
suite ubuntu jammy Ubuntu Ubuntu 36+ds-1 cmake xauth
# Debian's archive once more, signed with a key in the legacy keyring trusted.gpg (legacy_signed).
suite signed bookworm Debian Debian 39.3+ds-1 cmake libwxgtk3.2-dev xauth
suite signed bookworm-backports "Debian Backports" "Debian Backports" 46+ds-1~bpo12+1
signed=yes
legacy_signed signed bookworm bookworm-backports || signed=no
install_call() { grep '^apt-get .*install' <<< "$calls"; }
sources() { # SUITE [ARCHIVE]: the sandbox's one source
    printf 'deb [trusted=yes] file:%s/%s %s main\n' "$repo" "${2:-debian}" "$1" > "$etc_apt/sources.list"
}

# A document named relative to the folder the set-up is started in: the program starts in that
# folder with the name as it was given, also where the build folder is named relative to the
# checkout.
build_dir=../build main "A document named relative to the working folder" run plate.vxl
[ "$(tail -n 1 <<< "$calls")" = "vexal plate.vxl" ] ||
    fail "A document named relative to the working folder: the program was started by"$'\n'"$calls"
[ "$(cat "$dir/vexal.cwd" 2> /dev/null)" = "$dir" ] ||
    fail "A document named relative to the working folder: the program started in" \
        "$(cat "$dir/vexal.cwd" 2> /dev/null), not $dir"

# ngspice 39 installed: the apt step makes apt offer the backports' ngspice, which is installed
# from bookworm-backports. apt waits for dpkg's lock two minutes where its configuration sets no
# time, and as long as it sets otherwise.
sandbox
sources bookworm
ngspice=39.3+ds-1 main "ngspice from the backports" run
got=$(install_call)
[ "$got" = "apt-get -o DPkg::Lock::Timeout=120 install -y -qq --no-install-recommends -t bookworm-backports ngspice" ] ||
    fail "ngspice from the backports: installed by: ${got:-nothing}"$'\n'"$output"
[ "$(tail -n 1 <<< "$calls")" = "vexal " ] ||
    fail "ngspice from the backports: the program was not started:"$'\n'"$calls"

sandbox
sources bookworm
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
sources sid
ngspice=39.3+ds-1 main "Debian testing" run
got=$(install_call)
[ "$got" = "apt-get install -y -qq --no-install-recommends ngspice" ] ||
    fail "Debian testing: installed by: ${got:-nothing}"$'\n'"$output"

# release_case NAME INSTALLS MESSAGE: the set-up's run in the sandbox as it stands, with missing
# (STANDIN_MISSING: build packages, and ngspice where it is not installed) and tmpdir as set.
# INSTALLS: the installs it must make, in this order, one a line, each as "install ARGUMENT..."
# (apt's wait for dpkg's lock left out), after which it builds and starts the program; none: it
# must stop, having installed and built nothing. MESSAGE: patterns, one a line, that its output
# must each match, or, written !PATTERN, must not match.
release_case() {
    local name=$1 installs=$2 message=$3 pattern got
    if [ "$installs" = none ]; then
        want_status=1 main "$name" run
        [ -z "$(install_call)" ] || fail "$name: installed:"$'\n'"$(install_call)"$'\n'"$output"
        ! grep -q '^cmake' <<< "$calls" || fail "$name: the set-up went on to build"
    else
        main "$name" run
        got=$(install_call | sed 's/^apt-get \(-o DPkg::Lock::Timeout=120 \)\{0,1\}//')
        [ "$got" = "$installs" ] ||
            fail "$name: installed"$'\n'"${got:-nothing}"$'\n'"expected"$'\n'"$installs"$'\n'"$output"
        [ "$(tail -n 1 <<< "$calls")" = "vexal " ] ||
            fail "$name: the program was not started:"$'\n'"$calls"
    fi
    while IFS= read -r pattern; do
        if [ "${pattern:0:1}" = '!' ]; then
            ! grep -Eq -- "${pattern:1}" <<< "$output" ||
                fail "$name: the output says /${pattern:1}/:"$'\n'"$output"
        elif [ -n "$pattern" ] && ! grep -Eq -- "$pattern" <<< "$output"; then
            fail "$name: the output does not say /$pattern/:"$'\n'"$output"
        fi
    done <<< "$message"
}
plain='install -y -qq --no-install-recommends'

# Debian 12 with build packages missing and ngspice 39: the build packages are installed, then
# ngspice from the backports, which the set-up has made apt offer before either install.
sandbox
sources bookworm
missing="cmake xauth" ngspice=39.3+ds-1 release_case "Debian 12, build packages and ngspice missing" \
    "$plain cmake xauth
$plain -t bookworm-backports ngspice" "^Adding bookworm-backports"

# Debian 12 with ngspice 46 there and build packages missing: they are installed, and the step for
# ngspice does not run: one install, no source added.
sandbox
sources bookworm
missing="cmake xauth" release_case "Debian 12, ngspice 46 there, build packages missing" \
    "$plain cmake xauth" "!Adding
!ngspice"

# dpkg's status of an installed package ends in "ok installed", of a held one too (apt-mark hold):
# held packages are there, and nothing is updated or installed. A package removed with its
# configuration files kept has a version in dpkg's database, but is not there: ngspice 46 removed so
# is installed from the backports.
for case_name in "Build packages and ngspice held" "ngspice removed, its configuration kept"; do
    sandbox
    sources bookworm
    case $case_name in
        *held)
            installs=
            case_held="cmake clang-format ngspice" case_removed=
            message="!Updating apt's lists"
            ;;
        *kept)
            installs="$plain -t bookworm-backports ngspice"
            case_held='' case_removed=ngspice
            message="^Adding bookworm-backports"
            ;;
    esac
    held=$case_held removed=$case_removed release_case "$case_name" "$installs" "$message"
done

# The test run adds bookworm-backports and installs ngspice from there: the source it added stays
# when the run ends, and it does not say that it was stopped.
sandbox
sources bookworm
ngspice=39.3+ds-1 main "Test run adding the backports" test
grep -q '^apt-get .*install .*-t bookworm-backports ngspice$' <<< "$calls" ||
    fail "Test run adding the backports: ngspice not installed:"$'\n'"$output"$'\n'"$calls"
[ -e "$parts/vexal-bookworm-backports.list" ] ||
    fail "Test run adding the backports: the source it added is gone:"$'\n'"$output"
! grep -q 'was stopped' <<< "$output" ||
    fail "Test run adding the backports: it says it was stopped:"$'\n'"$output"

# A newer Debian whose apt offers ngspice 46: what is missing is installed, ngspice without -t, and
# no source is added.
sandbox
os_release "Debian GNU/Linux trixie/sid" '' trixie
sources sid
missing="cmake xauth ngspice" release_case "Debian testing, build packages and ngspice missing" \
    "$plain cmake xauth
$plain ngspice" "offers ngspice 46\+ds-2 on Debian GNU/Linux trixie/sid
!Adding"

# Another release whose apt offers no ngspice 46: the set-up names it and stops before it installs
# anything, whether ngspice is missing or not. Ubuntu 22.04's apt offers no libwxgtk3.2-dev either,
# and Debian 13's offers every build package.
sandbox
os_release "Ubuntu 22.04.4 LTS" 22.04 jammy ubuntu
sources jammy ubuntu
missing="libwxgtk3.2-dev xauth ngspice" release_case "Ubuntu 22.04, build packages and ngspice missing" \
    none "for Debian 12 \(bookworm\); this machine runs Ubuntu 22\.04\.4 LTS\.
apt offers ngspice 36\+ds-1 here, not 46
^The set-up has installed nothing; apt's sources are as they were\.$"
missing="libwxgtk3.2-dev xauth" release_case "Ubuntu 22.04, build packages missing, ngspice 46 there" \
    none "^E: Unable to locate package libwxgtk3\.2-dev
for Debian 12 \(bookworm\); this machine runs Ubuntu 22\.04\.4 LTS,
^    libwxgtk3\.2-dev xauth$
^The set-up has installed nothing; apt's sources are as they were\.$"
sandbox
os_release "Debian GNU/Linux 13 (trixie)" 13 trixie
sources trixie
missing="cmake xauth ngspice" release_case "Debian 13, build packages and ngspice missing" none \
    "for Debian 12 \(bookworm\); this machine runs Debian GNU/Linux 13 \(trixie\)\.
apt offers ngspice 44\.2\+ds-1 here, not 46
!Adding"

# The release is read from etc/os-release where that is there, else from usr/lib/os-release; a key
# given twice counts as the shell counts it, the last one; without either file the release is
# unknown. Another release is named and nothing installed; Debian 12 named last is the control.
for case_name in "os-release in usr/lib alone" "etc/os-release before usr/lib's" \
    "os-release naming Debian 12, then 13" "os-release naming Debian 13, then 12" "No os-release"; do
    sandbox
    sources bookworm
    installs=none
    case $case_name in
        *alone)
            os_release "Ubuntu 22.04.4 LTS" 22.04 jammy ubuntu
            rm "$box/etc/os-release"
            message="this machine runs Ubuntu 22\.04\.4 LTS\."
            ;;
        etc/*)
            rm "$box/etc/os-release"
            printf 'PRETTY_NAME="Ubuntu 22.04.4 LTS"\nVERSION_ID="22.04"\nID=ubuntu\n' > "$box/etc/os-release"
            message="this machine runs Ubuntu 22\.04\.4 LTS\."
            ;;
        *"12, then 13")
            printf 'PRETTY_NAME="Debian GNU/Linux 13 (trixie)"\nVERSION_ID="13"\n' >> "$box/usr/lib/os-release"
            message="this machine runs Debian GNU/Linux 13 \(trixie\)\."
            ;;
        *"13, then 12")
            os_release "Debian GNU/Linux 13 (trixie)" 13 trixie
            printf 'PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"\nVERSION_ID=12\n' >> "$box/usr/lib/os-release"
            installs="$plain cmake
$plain -t bookworm-backports ngspice"
            message="!this machine runs"
            ;;
        No*)
            rm "$box/etc/os-release" "$box/usr/lib/os-release"
            message="this machine runs Linux, its release unknown \(no .*/etc/os-release or .*/usr/lib/os-release\)\.
apt offers ngspice 39\.3\+ds-1 here, not 46"
            ;;
    esac
    missing="cmake ngspice" release_case "$case_name" "$installs" "$message"
done

# A fresh machine offline: apt has no lists, and its one source's address refuses connections. The
# set-up names the source and stops before it installs anything.
sandbox
printf 'Types: deb\nURIs: http://127.0.0.1:9/debian\nSuites: bookworm bookworm-backports\nComponents: main\nTrusted: yes\n' \
    > "$parts/debian.sources"
missing="cmake xauth ngspice" release_case "Offline, no lists, build packages and ngspice missing" none \
    "^W: .*127\.0\.0\.1:9
^apt could not reach these sources \(apt-get update's warnings above\):$
^    http://127\.0\.0\.1:9/debian/ bookworm$
^    http://127\.0\.0\.1:9/debian/ bookworm-backports$
^E: Unable to locate package cmake
could not reach those$
^The set-up has installed nothing; apt's sources are as they were\.$
^Run the set-up again once the network lets apt-get update reach them\.$
!Repair"

# The same address answered once: apt has its lists of bookworm from then, none of its backports.
# Only ngspice is missing; the set-up names both sources, not a source to repair, and installs
# nothing.
sandbox
printf 'Types: deb\nURIs: http://127.0.0.1:9/debian\nSuites: bookworm\nComponents: main\nTrusted: yes\n' \
    > "$parts/debian.sources"
cp "$repo/debian/dists/bookworm/Release" "$box/var/lib/apt/lists/127.0.0.1:9_debian_dists_bookworm_Release"
cp "$repo/debian/dists/bookworm/main/binary-amd64/Packages" \
    "$box/var/lib/apt/lists/127.0.0.1:9_debian_dists_bookworm_main_binary-amd64_Packages"
missing=ngspice release_case "Offline, lists from before, ngspice missing" none \
    "^    http://127\.0\.0\.1:9/debian/ bookworm$
^Sources apt could not reach, which may offer it
^    http://127\.0\.0\.1:9/debian/ bookworm-backports$
^Run the set-up again once the network lets apt-get update reach them\.$
!Repair the source"

# The same with a build package missing, which apt's lists from then name, or ngspice 39 installed
# and those lists naming the backports' ngspice too: apt's dry run passes, but the install could not
# download the package. The set-up names the package file on the address apt could not reach, in
# its own words after apt's, and installs nothing.
for suites in bookworm "bookworm bookworm-backports"; do
    sandbox
    printf 'Types: deb\nURIs: http://127.0.0.1:9/debian\nSuites: %s\nComponents: main\nTrusted: yes\n' \
        "$suites" > "$parts/debian.sources"
    for suite in $suites; do
        cp "$repo/debian/dists/$suite/Release" "$box/var/lib/apt/lists/127.0.0.1:9_debian_dists_${suite}_Release"
        cp "$repo/debian/dists/$suite/main/binary-amd64/Packages" \
            "$box/var/lib/apt/lists/127.0.0.1:9_debian_dists_${suite}_main_binary-amd64_Packages"
    done
    case $suites in
        *backports)
            case_name="Offline, lists from before, ngspice 39 and the backports' ngspice 46"
            case_missing='' case_ngspice=39.3+ds-1 file=ngspice
            ;;
        *)
            case_name="Offline, lists from before, a build package missing"
            case_missing=cmake case_ngspice='' file=cmake
            ;;
    esac
    missing=$case_missing ngspice=$case_ngspice release_case "$case_name" none \
        "^W: .*127\.0\.0\.1:9
^    http://127\.0\.0\.1:9/debian/ bookworm$
^apt cannot download what is missing
^    http://127\.0\.0\.1:9/debian/pool/$file\.deb$
^The set-up has installed nothing; apt's sources are as they were\.$
^Run the set-up again once the network lets apt-get update reach them\.$
!APT::Default-Release
!Adding
!Repair"
    awk '/^[WE]: / { apt = NR } /^apt cannot download/ { own = NR } END { exit !(own > apt) }' \
        <<< "$output" || fail "$case_name: the set-up's words are not after apt's:"$'\n'"$output"
done

# Debian's archive signed with a key in the legacy keyring trusted.gpg, as on machines upgraded from
# Debian 11: apt warns of it at each update, naming the archive's address, but fetches the archive.
# The set-up does not name it as out of reach: it installs what is missing and ngspice from the
# backports; where apt offers no package of that name, it says so, not that a source is out of
# reach. apt has its lists from an earlier update there, which this update finds as they are.
if [ $signed = yes ]; then
    for case_missing in "cmake xauth" clang-format; do
        sandbox
        cp "$repo/legacy.gpg" "$etc_apt/trusted.gpg"
        printf 'deb file:%s/signed bookworm main\n' "$repo" > "$etc_apt/sources.list"
        message="^W: .*/signed/dists/bookworm/InRelease: .*legacy trusted\.gpg keyring
!could not reach
!once the network"
        if [ "$case_missing" = clang-format ]; then
            in_box apt-get update -qq > /dev/null 2>&1
            installs=none
            message+=$'\n'"^E: Unable to locate package clang-format
^Let apt's sources name Debian's own archive of bookworm, or repair what apt names,$"
        else
            installs="$plain cmake xauth
$plain -t bookworm-backports ngspice"
        fi
        missing=$case_missing ngspice=39.3+ds-1 release_case "Key in the legacy keyring, $case_missing missing" \
            "$installs" "$message"
    done
else
    echo "note: gpg cannot sign here; the sources signed with a key in the legacy keyring are left out"
fi

# A temporary folder apt cannot write in: its update fails, and the set-up names the folder and
# stops before it installs anything. Read-only, apt's message names its file there; full up to the
# last byte, files still to be made, apt's message names only the Release file it could not check,
# and the set-up finds out itself, in TMPDIR or, where that is not set, in /tmp.
sandbox
sources bookworm
mkdir "$box/tmp"
if read_only "$box/tmp"; then
    tmpdir=$box/tmp missing="cmake xauth" release_case "TMPDIR read-only" none \
        "^E: .*/tmp/clearsigned\.message
^apt cannot make a file in the temporary folder .*/box\.[^/]*/tmp$
^The set-up has installed nothing; apt's sources are as they were\.$
!Repair the sources"
    undo_folders
else
    echo "note: no read-only folder can be made here; the read-only TMPDIR is left out"
fi
if [ $signed = yes ]; then
    for case_name in "TMPDIR full, files still to be made" "No TMPDIR, /tmp full, files still to be made"; do
        sandbox
        cp "$repo/legacy.gpg" "$etc_apt/trusted.gpg"
        printf 'deb file:%s/signed bookworm main\n' "$repo" > "$etc_apt/sources.list"
        mkdir "$box/tmp"
        case $case_name in
            TMPDIR*)
                make=(full "$box/tmp" bytes)
                case_tmpdir=$box/tmp through='' folder='.*/box\.[^/]*/tmp'
                ;;
            *)
                make=(with_full_tmp true)
                case_tmpdir='' through=with_full_tmp folder=/tmp
                ;;
        esac
        if ! "${make[@]}"; then
            echo "note: \"$case_name\" cannot be made here (a full file system); it is left out"
            continue
        fi
        tmpdir=$case_tmpdir run_through=$through missing="cmake xauth" release_case "$case_name" none \
            "^W: .*Splitting up
^E: 
cannot take a file of 1 MiB
^    $folder$
^The set-up has installed nothing; apt's sources are as they were\.$
!Repair the sources"
        undo_folders
    done
else
    echo "note: gpg cannot sign here; the full temporary folders are left out"
fi

# Another program holds dpkg's lock past the wait, as an automatic upgrade does, or the lock of
# apt's downloaded packages: the set-up shows apt's message, says that apt is in use, and stops
# before it builds.
for lock in var/lib/dpkg/lock-frontend var/cache/apt/archives/lock; do
    sandbox
    sources bookworm
    case $lock in
        */dpkg/*) error="E: Could not get lock $box/$lock. It is held by process 4242 (unattended-upgr)
E: Unable to acquire the dpkg frontend lock ($box/$lock), is another process using it?" ;;
        *) error="E: Could not get lock $box/$lock. It is held by process 4242 (apt-get)
E: Unable to lock directory $box/${lock%lock}" ;;
    esac
    STANDIN_INSTALL_ERROR=$error missing=xauth want_status=100 main "$lock held" run
    for pattern in "^E: Could not get lock .*4242" \
        "^apt is in use by another program: the lock $box/$lock is held" \
        "Run the set-up again when that program is done"; do
        grep -Eq -- "$pattern" <<< "$output" ||
            fail "$lock held: the output does not say /$pattern/:"$'\n'"$output"
    done
    ! grep -q '^cmake' <<< "$calls" || fail "$lock held: the set-up went on to build"
done

finish_checks
