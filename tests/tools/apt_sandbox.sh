# shellcheck shell=bash
# Sourced by the set-up's tests after checks.sh: apt sandboxes named by APT_CONFIG, in which apt
# reads local repositories under $repo and neither reads nor changes the machine's own apt.
# shellcheck disable=SC2154 # dir is checks.sh's scratch folder
repo=$dir/repo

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

# os_release PRETTY-NAME VERSION-ID CODENAME: the sandbox's os-release as Debian writes it, which
# etc/os-release links to; VERSION-ID empty for testing or unstable.
os_release() {
    mkdir -p "$box/usr/lib"
    {
        printf 'PRETTY_NAME="%s"\nNAME="Debian GNU/Linux"\n' "$1"
        [ -z "$2" ] || printf 'VERSION_ID="%s"\nVERSION="%s (%s)"\n' "$2" "$2" "$3"
        printf 'VERSION_CODENAME=%s\nID=debian\nHOME_URL="https://www.debian.org/"\n' "$3"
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
