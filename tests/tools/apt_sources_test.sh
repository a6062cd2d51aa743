#!/usr/bin/env bash
# The set-up's reading of apt sources, on sample files as Debian 12 machines have them: the
# machine's own archive for bookworm is found however its sources name the suite, a backports
# suite that is already there is seen, and a machine without a bookworm source is told what to add.
#   apt_sources_test.sh PATH-OF-apt_sources.sh
set -uo pipefail
lookup=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect_stanza NAME EXPECTED FILE...: the backports stanza made from the files.
expect_stanza() {
    local name=$1 expected=$2 got
    shift 2
    if ! got=$(bash "$lookup" backports-stanza "$@" 2>"$dir/stderr"); then
        fail "$name: no stanza ($(cat "$dir/stderr"))"
    elif [ "$got" != "$expected" ]; then
        fail "$name: got"$'\n'"$got"$'\n'"expected"$'\n'"$expected"
    fi
}

# expect_no_stanza NAME FILE...: no bookworm source; the message says what to add.
expect_no_stanza() {
    local name=$1 got
    shift
    if got=$(bash "$lookup" backports-stanza "$@" 2>"$dir/stderr"); then
        fail "$name: a stanza where none was expected:"$'\n'"$got"
    elif [ -n "$got" ] || ! grep -q 'Add a source for bookworm' "$dir/stderr"; then
        fail "$name: the message does not say what to add: $(cat "$dir/stderr")"
    elif grep -qi 'deb\.debian\.org' "$dir/stderr"; then
        fail "$name: the message names a fixed archive host"
    fi
}

# expect_suite NAME yes|no SUITE FILE...
expect_suite() {
    local name=$1 want=$2 suite=$3 got=no
    shift 3
    bash "$lookup" has-suite "$suite" "$@" && got=yes
    [ "$got" = "$want" ] || fail "$name: has-suite $suite gave $got, expected $want"
}

stanza() { # URI [SIGNED-BY line]
    printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main' "$1"
    [ $# -lt 2 ] || printf '\n%s' "$2"
}

keyring=/usr/share/keyrings/debian-archive-keyring.gpg

# The suite alone on its line, as many deb822 files of Debian 12 have it.
cat > "$dir/alone.sources" <<EOT
Types: deb
URIs: http://mirror.internal/debian
Suites: bookworm
Components: main
Signed-By: $keyring
EOT
expect_stanza "Suites: bookworm alone" "$(stanza http://mirror.internal/debian "Signed-By: $keyring")" \
    "$dir/alone.sources"

# The debian.sources of Debian's images: the suite first, updates and security beside it.
cat > "$dir/debian.sources" <<EOT
Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.example.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: $keyring

Types: deb
URIs: http://deb.example.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: $keyring
EOT
expect_stanza "Suite first of two" "$(stanza http://deb.example.org/debian "Signed-By: $keyring")" \
    "$dir/debian.sources"
expect_suite "debian.sources without backports" no bookworm-backports "$dir/debian.sources"

# The suite last on the line, field names in other case, a source entry and a disabled stanza
# before the one in use, two URIs of which the first counts.
cat > "$dir/mixed.sources" <<'EOT'
types: deb-src
uris: http://src.example.org/debian
suites: bookworm
components: main

Types: deb
URIs: http://old.example.org/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb deb-src
URIs: http://one.example.org/debian http://two.example.org/debian
Suites: bookworm-updates	bookworm
Components: main contrib
EOT
expect_stanza "Suite last, after deb-src and disabled stanzas" "$(stanza http://one.example.org/debian)" \
    "$dir/mixed.sources"

# A stanza of another bookworm suite before the one of bookworm itself.
cat > "$dir/security-first.sources" <<EOT
Types: deb
URIs: http://security.example.org/debian-security
Suites: bookworm-security
Components: main

Types: deb
URIs: http://archive.example.org/debian
Suites: bookworm-updates bookworm
Components: main
EOT
expect_stanza "Other bookworm suites first" "$(stanza http://archive.example.org/debian)" \
    "$dir/security-first.sources"

# A key block inside the stanza is copied line by line.
cat > "$dir/inline.sources" <<'EOT'
Types: deb
URIs: https://mirror.example.net/debian
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZ0example
 -----END PGP PUBLIC KEY BLOCK-----
EOT
expect_stanza "Key block of Signed-By" "$(stanza https://mirror.example.net/debian 'Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZ0example
 -----END PGP PUBLIC KEY BLOCK-----')" "$dir/inline.sources"

# One-line entries: comments, other suites and source entries are passed over; options in
# brackets are read for the keyring.
cat > "$dir/sources.list" <<'EOT'
# deb http://commented.example.org/debian bookworm main
deb-src http://src.example.org/debian bookworm main
deb http://security.example.org/debian-security bookworm-security main
deb [ arch=amd64 signed-by=/etc/apt/keyrings/mirror.gpg ] http://mirror.example.org/debian bookworm main non-free-firmware
EOT
expect_stanza "One-line entry with options" \
    "$(stanza http://mirror.example.org/debian 'Signed-By: /etc/apt/keyrings/mirror.gpg')" \
    "$dir/sources.list"
printf 'deb http://plain.example.org/debian bookworm main\n' > "$dir/plain.list"
expect_stanza "One-line entry without options" "$(stanza http://plain.example.org/debian)" \
    "$dir/plain.list"

# Files are read in the order given; a file that does not exist is skipped.
expect_stanza "First file with a bookworm source" "$(stanza http://plain.example.org/debian)" \
    "$dir/missing.list" "$dir/plain.list" "$dir/alone.sources"

# No bookworm source at all: the set-up must stop and say what to add.
printf 'deb http://security.example.org/debian-security bookworm-security main\n' > "$dir/security.list"
expect_no_stanza "Only a security source" "$dir/security.list" "$dir/missing.sources"
expect_no_stanza "No files at all" "$dir/missing.list"
sed -n '1,11p' "$dir/mixed.sources" > "$dir/unused.sources"
expect_no_stanza "Only disabled and source stanzas" "$dir/unused.sources"

# A machine whose sources list bookworm-backports already (cloud images do): the set-up uses
# that suite and adds none.
cat > "$dir/cloud.sources" <<EOT
Types: deb
URIs: http://cdn.example.com/debian
Suites: bookworm bookworm-updates bookworm-backports
Components: main
Signed-By: $keyring
EOT
expect_suite "Backports on the line of bookworm" yes bookworm-backports "$dir/debian.sources" "$dir/cloud.sources"
printf 'deb http://mirror.example.org/debian bookworm-backports main\n' > "$dir/backports.list"
expect_suite "Backports as a one-line entry" yes bookworm-backports "$dir/backports.list"
printf 'Types: deb\nURIs: http://x.example.org/debian\nSuites: bookworm-backports\nComponents: main\nEnabled: no\n' \
    > "$dir/off.sources"
expect_suite "Disabled backports" no bookworm-backports "$dir/off.sources"
printf 'deb http://mirror.example.org/debian bookworm-backports-sloppy main\n' > "$dir/sloppy.list"
expect_suite "Only a longer suite's name holds it" no bookworm-backports "$dir/alone.sources" "$dir/sloppy.list"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
