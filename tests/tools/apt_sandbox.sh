# shellcheck shell=bash
# Sourced by the set-up's tests after checks.sh: apt sandboxes named by APT_CONFIG, in which apt
# reads local repositories under $repo and neither reads nor changes the machine's own apt.
# shellcheck disable=SC2154 # dir is checks.sh's scratch folder
repo=$dir/repo

# suite ARCHIVE SUITE ORIGIN LABEL [NGSPICE-VERSION [PACKAGE...]]: a suite of a local repository
# with its own Release file (Suite and Codename both SUITE) and a Packages file holding one package
# of the suite's own, given a version ngspice, and each PACKAGE of version 1.
suite() {
    local archive=$1 name=$2 origin=$3 label=$4 version=${5:-} package
    shift $(($# < 5 ? $# : 5))
    local d=$repo/$archive/dists/$name
    mkdir -p "$d/main/binary-amd64"
    {
        for package in "$archive-marker" "$@"; do
            printf 'Package: %s\nVersion: 1\nArchitecture: amd64\nMaintainer: Test <test@example.org>\n' "$package"
            printf 'Filename: pool/%s.deb\nSize: 1\nDescription: %s\n\n' "$package" "$package"
        done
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

# legacy_signed ARCHIVE SUITE...: signs the Release files of the suites (InRelease) with a key made
# for the test, whose public key is written to $repo/legacy.gpg: a keyring as apt-key wrote
# /etc/apt/trusted.gpg on machines upgraded from Debian 11, of which apt warns at each update,
# naming the source's address. The key is made in a folder of its own; gpg's agent is stopped
# again. Fails where gpg is not there or cannot make the key.
legacy_signed() {
    local archive=$1 suite status=0
    shift
    command -v gpg > /dev/null || return 1
    export GNUPGHOME=$dir/gnupg
    mkdir -m 700 "$GNUPGHOME" &&
        gpg --batch --quiet --passphrase '' --quick-gen-key 'Test <test@example.org>' ed25519 sign never \
            > /dev/null 2>&1 &&
        gpg --batch --quiet --export > "$repo/legacy.gpg" || status=1
    for suite in "$@"; do
        [ $status -ne 0 ] || gpg --batch --quiet --yes --clearsign \
            -o "$repo/$archive/dists/$suite/InRelease" "$repo/$archive/dists/$suite/Release" \
            > /dev/null 2>&1 || status=1
    done
    gpgconf --kill all > /dev/null 2>&1
    unset GNUPGHOME
    return $status
}

# os_release PRETTY-NAME VERSION-ID CODENAME [ID]: the sandbox's os-release as Debian writes it (or,
# ID given, that distribution), which etc/os-release links to; VERSION-ID empty for testing or
# unstable.
os_release() {
    local id=${4:-debian}
    mkdir -p "$box/usr/lib"
    {
        printf 'PRETTY_NAME="%s"\n' "$1"
        if [ "$id" = debian ]; then
            printf 'NAME="Debian GNU/Linux"\n'
        else
            printf 'NAME="%s"\n' "${1%% *}"
        fi
        [ -z "$2" ] || printf 'VERSION_ID="%s"\nVERSION="%s (%s)"\n' "$2" "$2" "$3"
        printf 'VERSION_CODENAME=%s\nID=%s\n' "$3" "$id"
        [ "$id" != debian ] || printf 'HOME_URL="https://www.debian.org/"\n'
    } > "$box/usr/lib/os-release"
    ln -sfn ../usr/lib/os-release "$box/etc/os-release"
}

# sandbox: a new, empty apt sandbox of a Debian 12 machine; sets box, apt_config, etc_apt and parts.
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
Acquire::http::Proxy "DIRECT";
Acquire::Retries "0";
EOT
    os_release "Debian GNU/Linux 12 (bookworm)" 12 bookworm
}

in_box() { APT_CONFIG=$apt_config "$@"; }

# read_only FOLDER: makes FOLDER one that root cannot write in either, immutable where the file
# system lets it be, else a read-only bind mount of itself. full FOLDER [bytes]: mounts on FOLDER a
# small file system filled up to its last byte and its last file, or, with bytes, up to its last
# byte only: files can still be made there, but nothing written in them. Both are undone by
# undo_folders, and when the test ends; both fail where they cannot be made (without root, or in a
# container without the capabilities).
folders_undo=()
read_only() {
    if chattr +i "$1" 2> /dev/null; then
        folders_undo+=("chattr -i $(printf '%q' "$1")")
    elif mount --bind "$1" "$1" 2> /dev/null; then
        folders_undo+=("umount $(printf '%q' "$1")")
        mount -o remount,ro,bind "$1" 2> /dev/null
    else
        return 1
    fi
}
full() {
    local inodes=8
    [ "${2:-}" != bytes ] || inodes=1024
    mount -t tmpfs -o size=64k,nr_inodes=$inodes vexal-test "$1" 2> /dev/null || return 1
    folders_undo+=("umount $(printf '%q' "$1")")
    fill "$@"
}
fill() { # FOLDER [bytes]
    local i=0
    head -c 1M /dev/zero > "$1/fill" 2> /dev/null
    [ "${2:-}" != bytes ] || return 0
    while : 2> /dev/null > "$1/file$i"; do
        i=$((i + 1))
    done
}

# with_full_tmp COMMAND...: runs COMMAND in a mount namespace of its own, whose /tmp is a small file
# system without a byte left (files can still be made there), the scratch folder in its place as
# before, and the working folder that; the machine's /tmp is not touched. with_full_tmp true fails
# where that cannot be made (without root, or in a container without the capabilities).
with_full_tmp() {
    # shellcheck disable=SC2016 # the inner shell's own variables
    (cd "$dir" && unshare -m bash -c "$(declare -f fill)"'
        mount -t tmpfs -o size=64k vexal-test /tmp 2> /dev/null || exit 125
        # The working folder is still the scratch folder that /tmp hid: bound in its place.
        mkdir -p "$0" && mount -c --bind . "$0" 2> /dev/null || exit 125
        fill /tmp bytes
        exec "$@"' "$dir" "$@")
}
undo_folders() {
    local undo
    for undo in "${folders_undo[@]}"; do
        eval "$undo" 2> /dev/null
    done
    folders_undo=()
}
trap 'undo_folders; rm -rf "$dir"' EXIT
