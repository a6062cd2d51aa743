#!/usr/bin/env bash
# The set-up's apt step for ngspice (tools/setup.sh backports), run against local repositories in
# apt sandboxes named by APT_CONFIG: offline, and the machine's own apt is neither read nor
# changed. Each case gives a sandbox its sources and checks what the step did: the file it wrote
# (the chosen entry with all of its options, only the suite changed) or that nothing was written,
# its status and message, that the sources it found are unchanged, that apt still updates, and
# that a second run ends the same way.
#   setup_apt_test.sh PATH-OF-setup.sh
set -uo pipefail
setup=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
repo=$dir/repo
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# suite ARCHIVE SUITE ORIGIN LABEL [NGSPICE-VERSION]: a suite of a local repository with its own
# Release file (Suite and Codename both SUITE) and a Packages file holding one package of the
# suite's own and, given a version, ngspice.
suite() {
    local archive=$1 name=$2 origin=$3 label=$4 version=${5:-}
    local d=$repo/$archive/dists/$name
    mkdir -p "$d/main/binary-amd64"
    {
        printf 'Package: %s-marker\nVersion: 1\nArchitecture: amd64\nMaintainer: Test <test@example.org>\n' "$archive"
        printf 'Filename: pool/marker.deb\nSize: 1\nDescription: marker\n\n'
        if [ -n "$version" ]; then
            printf 'Package: ngspice\nVersion: %s\nArchitecture: amd64\nMaintainer: Test <test@example.org>\n' "$version"
            printf 'Filename: pool/ngspice.deb\nSize: 1\nDescription: simulator\n\n'
        fi
    } > "$d/main/binary-amd64/Packages"
    {
        printf 'Origin: %s\nLabel: %s\nSuite: %s\nCodename: %s\n' "$origin" "$label" "$name" "$name"
        printf 'Date: Sat, 01 Jun 2024 00:00:00 UTC\nArchitectures: amd64\nComponents: main\nSHA256:\n'
        printf ' %s %s main/binary-amd64/Packages\n' \
            "$(sha256sum < "$d/main/binary-amd64/Packages" | cut -d' ' -f1)" \
            "$(stat -c %s "$d/main/binary-amd64/Packages")"
    } > "$d/Release"
}

backports_version=46+ds-1~bpo12+1
# Debian's archive with its backports, as deb.debian.org and its mirrors are.
suite debian bookworm Debian Debian 39.3+ds-1
suite debian bookworm-updates Debian Debian
suite debian bookworm-backports "Debian Backports" "Debian Backports" "$backports_version"
suite debian-security bookworm-security Debian Debian-Security
# A mirror of the archive that carries no backports, and one whose backports hold an older ngspice.
suite bare bookworm Debian Debian 39.3+ds-1
suite old bookworm Debian Debian 39.3+ds-1
suite old bookworm-backports "Debian Backports" "Debian Backports" 45+ds-1~bpo12+1
# A mirror whose backports hold no ngspice at all.
suite none bookworm Debian Debian 39.3+ds-1
suite none bookworm-backports "Debian Backports" "Debian Backports"
# A vendor's repository whose suite is called bookworm, as Docker's is; it offers an ngspice of its
# own. Another's whose suite is called bookworm-backports.
suite docker bookworm Docker Docker 47-1
suite thirdparty bookworm-backports "Third Party" "Third Party"

# sandbox: a new, empty apt sandbox; sets box, apt_config, etc_apt and parts.
sandbox() {
    box=$(mktemp -d "$dir/box.XXXXXX")
    etc_apt=$box/etc/apt
    parts=$etc_apt/sources.list.d
    mkdir -p "$parts" "$etc_apt/apt.conf.d" "$etc_apt/preferences.d" \
        "$box/var/lib/apt/lists/partial" "$box/var/cache/apt/archives/partial" \
        "$box/var/lib/dpkg" "$box/var/log/apt"
    : > "$box/var/lib/dpkg/status"
    : > "$etc_apt/sources.list"
    apt_config=$box/apt.conf
    cat > "$apt_config" <<EOT
Dir "$box/";
Dir::State::status "$box/var/lib/dpkg/status";
APT::Sandbox::User "root";
APT::Architecture "amd64";
APT::Architectures { "amd64"; };
Acquire::Languages "none";
EOT
}

in_box() { APT_CONFIG=$apt_config "$@"; }

# What apt offers: its entries and the versions of ngspice, after an update.
apt_view() {
    in_box apt-get update -qq > /dev/null 2>&1
    in_box apt-get indextargets --format '$(SOURCESENTRY) $(REPO_URI) $(RELEASE)' | sort -u
    in_box apt-cache madison ngspice
}

# The sources apt reads, each file's name and a checksum of its bytes.
sources_state() {
    (cd "$etc_apt" && find sources.list sources.list.d -type f -exec sha256sum {} + | sort)
}

# run_case NAME ok|fail EXPECTED-TEXT MESSAGE: runs the step in the sandbox whose sources are
# written. EXPECTED-TEXT is the text of the one file the step must add, or empty where it must add
# none; MESSAGE is a pattern its output must match (empty: any).
run_case() {
    local name=$1 want=$2 expected=$3 message=$4
    local before_sources before_view after_view status got new run
    before_sources=$(sources_state)
    before_view=$(apt_view)
    # The step finds apt's lists empty, as on a machine that has never updated.
    rm -rf "$box/var/lib/apt/lists" "$box/var/cache/apt"/*.bin
    mkdir -p "$box/var/lib/apt/lists/partial"
    for run in first second; do
        status=0
        (cd "$dir" && APT_CONFIG=$apt_config PATH=${case_path:-$PATH} bash "$setup" backports) \
            > "$box/output" 2>&1 || status=$?
        if [ "$want" = ok ] && [ $status -ne 0 ]; then
            fail "$name ($run run): status $status:"$'\n'"$(cat "$box/output")"
        elif [ "$want" = fail ] && [ $status -eq 0 ]; then
            fail "$name ($run run): succeeded where it must stop:"$'\n'"$(cat "$box/output")"
        fi
        if [ -n "$message" ] && ! grep -Eq -- "$message" "$box/output"; then
            fail "$name ($run run): the output does not say /$message/:"$'\n'"$(cat "$box/output")"
        fi
        # The machine's own sources stay as they were; at most one file is added.
        new=$(comm -13 <(printf '%s\n' "$before_sources") <(sources_state))
        if [ -n "$(comm -23 <(printf '%s\n' "$before_sources") <(sources_state))" ]; then
            fail "$name ($run run): the sources that were there are changed"
        fi
        if [ -z "$expected" ]; then
            [ -z "$new" ] || fail "$name ($run run): files were added where none may be: $new"
        elif [ "$(printf '%s\n' "$new" | wc -l)" -ne 1 ] || [ -z "$new" ]; then
            fail "$name ($run run): not one file added but: ${new:-none}"
        else
            got=$(cat "$etc_apt/${new##* }")
            [ "$got" = "$expected" ] ||
                fail "$name ($run run): the added file holds"$'\n'"$got"$'\n'"expected"$'\n'"$expected"
        fi
        if [ "$want" = ok ]; then
            # ngspice is to be installed with -t bookworm-backports: that must take the backports'.
            got=$(in_box apt-cache policy -o APT::Default-Release=bookworm-backports ngspice |
                awk '$1 == "Candidate:" { print $2 }')
            [ "$got" = "$backports_version" ] ||
                fail "$name ($run run): ngspice candidate $got, expected $backports_version"
            got=$(in_box apt-cache madison ngspice)
            grep -Fq "$backports_version | file:$repo/debian bookworm-backports/" <<< "$got" ||
                fail "$name ($run run): ngspice $backports_version not from the archive's backports"
        else
            # Stopped: apt offers what it offered before.
            after_view=$(apt_view)
            [ "$after_view" = "$before_view" ] ||
                fail "$name ($run run): apt's view changed:"$'\n'"$before_view"$'\n'"now"$'\n'"$after_view"
        fi
        if [ "${broken_before:-no}" = no ] && ! in_box apt-get update -qq > "$box/update" 2>&1; then
            fail "$name ($run run): apt-get update fails afterwards: $(cat "$box/update")"
        fi
    done
}

# The vendor's repository comes first (sources.list is read before the parts), Debian's security
# suite, which is of Origin "Debian" too, before the archive; the archive's stanza has options
# that apt needs (Trusted: the local repositories are unsigned) or that must be kept (a key block).
debian_stanza="Types: deb
URIs: file:$repo/debian
Suites: bookworm bookworm-updates
Components: main
Architectures: amd64
Trusted: yes
Check-Valid-Until: no
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZexample
 -----END PGP PUBLIC KEY BLOCK-----"
backports_stanza=${debian_stanza/Suites: bookworm bookworm-updates/Suites: bookworm-backports}
vendor_and_debian() {
    sandbox
    printf 'deb [trusted=yes] file:%s/docker bookworm main\n' "$repo" > "$etc_apt/sources.list"
    printf 'Types: deb\nURIs: file:%s/debian-security\nSuites: bookworm-security\nComponents: main\nTrusted: yes\n\n%s\n' \
        "$repo" "$debian_stanza" > "$parts/debian.sources"
}
vendor_and_debian
run_case "Vendor's bookworm first, then Debian's without backports" ok "$backports_stanza" ''

# The file as an editor on another system saves it: CR LF line ends, a paragraph of comments only,
# the archive's suite on a continuation line, and before it stanzas that are disabled in each way
# apt knows, on a mirror without backports: counting or reading stanzas otherwise than apt does
# takes one of them, and apt then fails to update.
sandbox
printf 'deb [trusted=yes] file:%s/docker bookworm main\n' "$repo" > "$etc_apt/sources.list"
{
    printf '# Debian, as the mirror team left it\n\n'
    for enabled in no false off 0; do
        printf 'Types: deb\nURIs: file:%s/bare\nSuites: bookworm\nComponents: main\nTrusted: yes\nEnabled: %s\n\n' \
            "$repo" "$enabled"
    done
    printf 'Types: deb\n# the archive itself\nURIs: file:%s/debian\nSuites:\n bookworm\n bookworm-updates\nComponents: main\nTrusted: yes\n' \
        "$repo"
} | sed 's/$/\r/' > "$parts/mirror.sources"
run_case "CR LF stanzas, disabled ones first" ok "Types: deb
URIs: file:$repo/debian
Suites: bookworm-backports
Components: main
Trusted: yes" ''

# One-line entries: the copy is a one-line entry too, options in brackets kept.
sandbox
printf '# deb file:%s/bare bookworm main\r\ndeb [trusted=yes] file:%s/docker bookworm main\r\ndeb [ arch=amd64 trusted=yes ] file:%s/debian bookworm main # the archive\r\n' \
    "$repo" "$repo" "$repo" > "$etc_apt/sources.list"
run_case "One-line entries" ok "deb [ arch=amd64 trusted=yes ] file:$repo/debian bookworm-backports main" ''

# A vendor's suite called bookworm-backports is not Debian's: the archive's is added.
sandbox
printf 'deb [trusted=yes] file:%s/thirdparty bookworm-backports main\ndeb [trusted=yes] file:%s/debian bookworm main\n' \
    "$repo" "$repo" > "$etc_apt/sources.list"
run_case "Vendor's bookworm-backports" ok "deb [trusted=yes] file:$repo/debian bookworm-backports main" ''

# The backports are known already: nothing is added.
sandbox
printf 'Types: deb\nURIs: file:%s/debian\nSuites: bookworm bookworm-backports\nComponents: main\nTrusted: yes\n' \
    "$repo" > "$parts/debian.sources"
run_case "Backports known already" ok '' ''

# No source of Debian's own archive for bookworm: the vendor's suite named bookworm and Debian's
# security suite do not count. The step says what to add.
sandbox
printf 'deb [trusted=yes] file:%s/docker bookworm main\ndeb [trusted=yes] file:%s/debian-security bookworm-security main\n' \
    "$repo" "$repo" > "$etc_apt/sources.list"
run_case "No Debian archive for bookworm" fail '' 'Add a source for it'

# A mirror without backports: apt fails to update with the added file, which is removed again;
# apt's message is shown.
sandbox
printf 'deb [trusted=yes] file:%s/docker bookworm main\ndeb [trusted=yes] file:%s/bare bookworm main\n' \
    "$repo" "$repo" > "$etc_apt/sources.list"
run_case "Archive without backports" fail '' "E: .*bookworm-backports"

# Backports whose ngspice is older than 46: the added file is removed again.
sandbox
printf 'deb [trusted=yes] file:%s/old bookworm main\n' "$repo" > "$etc_apt/sources.list"
run_case "Backports with an older ngspice" fail '' 'no ngspice 46 or later'

# Backports without ngspice, while the vendor offers a newer one: ngspice must come from the
# backports, and the added file is removed again.
sandbox
printf 'deb [trusted=yes] file:%s/docker bookworm main\ndeb [trusted=yes] file:%s/none bookworm main\n' \
    "$repo" "$repo" > "$etc_apt/sources.list"
run_case "Backports without ngspice, a vendor's ngspice" fail '' 'no ngspice 46 or later'

# apt fails to update before the step changes anything (a backports entry on the vendor's host, as
# an earlier set-up wrote it): the step stops with apt's message and adds nothing.
vendor_and_debian
printf 'Types: deb\nURIs: file:%s/docker\nSuites: bookworm-backports\nComponents: main\nTrusted: yes\n' \
    "$repo" > "$parts/bookworm-backports.sources"
broken_before=yes run_case "apt fails before the step" fail '' "E: .*docker.*bookworm-backports"

# Interrupted while apt updates with the added file: the file is removed. A stand-in for apt-get
# sends the set-up SIGTERM at the update that sees a file more in the sandbox's parts folder than
# the case put there, then runs apt-get's update.
mkdir -p "$dir/interrupt"
{
    echo '#!/usr/bin/env bash'
    echo "apt_get=$(command -v apt-get)"
    cat <<'EOT'
if [ "${1:-}" = update ] && [ "$(ls "$INTERRUPT_PARTS" | wc -l)" -gt "$INTERRUPT_FILES" ]; then
    # The set-up's own shell is the outermost one running it (command substitutions fork it).
    pid=$PPID
    setup=
    while [ "$pid" -gt 1 ]; do
        tr '\0' ' ' < "/proc/$pid/cmdline" | grep -q 'setup\.sh backports' && setup=$pid
        pid=$(awk '$1 == "PPid:" { print $2 }' "/proc/$pid/status")
    done
    [ -n "$setup" ] && kill -TERM "$setup" && echo "$setup" >> "$INTERRUPT_LOG"
fi
exec "$apt_get" "$@"
EOT
} > "$dir/interrupt/apt-get"
chmod +x "$dir/interrupt/apt-get"
vendor_and_debian
export INTERRUPT_PARTS=$parts INTERRUPT_FILES INTERRUPT_LOG=$dir/interrupt/log
INTERRUPT_FILES=$(ls "$parts" | wc -l)
case_path=$dir/interrupt:$PATH run_case "Interrupted while apt updates" fail '' ''
[ "$(cat "$INTERRUPT_LOG" 2> /dev/null | wc -l)" -eq 2 ] ||
    fail "Interrupted while apt updates: not interrupted once in each run"
! grep -q 'fails' "$box/output" ||
    fail "Interrupted while apt updates: the update was not interrupted: $(cat "$box/output")"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
