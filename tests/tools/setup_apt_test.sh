#!/usr/bin/env bash
# The set-up's apt step for ngspice (tools/setup.sh backports), run against local repositories in
# apt sandboxes named by APT_CONFIG: offline, and the machine's own apt is neither read nor
# changed. Each case gives a sandbox its sources and checks what the step did: the file it wrote
# (the chosen entry with all of its options, only the suite changed) or that nothing was written,
# its status and message, that the sources it found are unchanged, that apt still updates, and
# that a second run ends the same way.
#   setup_apt_test.sh PATH-OF-setup.sh
set -uo pipefail
# shellcheck source=checks.sh source-path=SCRIPTDIR
. "$(dirname "$0")/checks.sh"
# shellcheck source=apt_sandbox.sh source-path=SCRIPTDIR
. "$(dirname "$0")/apt_sandbox.sh"

backports_version=46+ds-1~bpo12+1
# Debian's archive with its backports, as deb.debian.org and its mirrors are, and the next releases.
suite debian bookworm Debian Debian 39.3+ds-1
suite debian bookworm-updates Debian Debian
suite debian bookworm-backports "Debian Backports" "Debian Backports" "$backports_version"
suite debian trixie Debian Debian 44.2+ds-1
suite debian sid Debian Debian 46+ds-2
suite debian-security bookworm-security Debian Debian-Security
# A mirror of the archive that carries no backports, and one whose backports hold an older ngspice.
suite bare bookworm Debian Debian 39.3+ds-1
suite old bookworm Debian Debian 39.3+ds-1
suite old bookworm-backports "Debian Backports" "Debian Backports" 45+ds-1~bpo12+1
# A mirror whose backports hold no ngspice at all, while the next release's backports hold ngspice 47.
suite none bookworm Debian Debian 39.3+ds-1
suite none bookworm-backports "Debian Backports" "Debian Backports"
suite none trixie-backports "Debian Backports" "Debian Backports" 47+ds-1~bpo13+1
# A vendor's repository whose suite is called bookworm, as Docker's is; it offers an ngspice of its
# own. Another's whose suite is called bookworm-backports, and one whose bookworm-backports offer an
# ngspice of their own.
suite docker bookworm Docker Docker 47-1
suite thirdparty bookworm-backports "Third Party" "Third Party"
suite vendor bookworm-backports Vendor Vendor 47-1
# The archive once more under a name holding a space.
ln -s debian "$repo/the archive"
# The archive once more, signed with a key in the legacy keyring trusted.gpg (legacy_signed).
suite signed bookworm Debian Debian 39.3+ds-1
suite signed bookworm-backports "Debian Backports" "Debian Backports" "$backports_version"
signed=yes
legacy_signed signed bookworm bookworm-backports || signed=no

# A German locale for the case that runs the step under it; built where the machine has none. Where
# it cannot be built, that case runs without it.
german=de_DE.UTF-8
german_locpath=
if [ "$(LC_ALL=$german locale charmap 2> /dev/null)" != UTF-8 ]; then
    mkdir -p "$dir/locale"
    localedef -i de_DE -f UTF-8 "$dir/locale/$german" > /dev/null 2>&1 &&
        german_locpath=$dir/locale
fi

# What apt offers: its entries and the versions of ngspice, after an update.
apt_view() {
    in_box apt-get update -qq > /dev/null 2>&1
    in_box apt-get indextargets --format '$(SOURCESENTRY) $(REPO_URI) $(RELEASE)' 2> /dev/null | sort -u
    in_box apt-cache madison ngspice
}

# The sources apt reads, each file's name and a checksum of its bytes, each link's name and what it
# names, each folder's name.
sources_state() {
    (cd "$etc_apt" && find sources.list sources.list.d -mindepth 1 \( -type l -printf '%p -> %l\n' \) \
        -o \( -type d -printf '%p/\n' \) -o \( -type f -exec sha256sum {} + \) 2> /dev/null | sort)
}

# run_case NAME ok|kept|fail EXPECTED-TEXT MESSAGE: runs the step in the sandbox whose sources are
# written; ok: it must succeed and the backports' ngspice be apt's candidate with bookworm-backports
# preferred; kept: it must succeed and apt offer what it offered before; fail: it must stop, apt
# offering what it offered before. EXPECTED-TEXT is the text of the one file the step must add, readable by all, or empty
# where it must add none; MESSAGE holds patterns, one a line, that its output must each match, or,
# written !PATTERN, must not match (empty: any); no message of apt's may be shown twice. case_path,
# case_umask, case_locale and case_tmpdir, where set, are the PATH, umask, locale and TMPDIR the
# step runs with. The step finds apt's lists empty, or, where case_lists is set, holding the files
# of that folder.
run_case() {
    local name=$1 want=$2 expected=$3 message=$4
    local before_sources before_view after_view status got new run pattern settings
    settings=(APT_CONFIG="$apt_config" PATH="${case_path:-$PATH}")
    [ -z "${case_tmpdir:-}" ] || settings+=(TMPDIR="$case_tmpdir")
    if [ -n "${case_locale:-}" ]; then
        settings+=(LANG="$case_locale" LC_ALL="$case_locale" LANGUAGE=)
        [ -z "$german_locpath" ] || settings+=(LOCPATH="$german_locpath")
    fi
    before_sources=$(sources_state)
    before_view=$(apt_view)
    # The step finds apt's lists empty, as on a machine that has never updated.
    rm -rf "$box/var/lib/apt/lists" "$box/var/cache/apt"/*.bin
    mkdir -p "$box/var/lib/apt/lists/partial"
    [ -z "${case_lists:-}" ] || cp "$case_lists"/* "$box/var/lib/apt/lists/"
    for run in first second; do
        status=0
        (cd "$dir" && { [ -z "${case_umask:-}" ] || umask "$case_umask"; } &&
            env "${settings[@]}" bash "$setup" backports) > "$box/output" 2>&1 || status=$?
        if [ "$want" != fail ] && [ $status -ne 0 ]; then
            fail "$name ($run run): status $status:"$'\n'"$(cat "$box/output")"
        elif [ "$want" = fail ] && [ $status -eq 0 ]; then
            fail "$name ($run run): succeeded where it must stop:"$'\n'"$(cat "$box/output")"
        fi
        while IFS= read -r pattern; do
            if [ "${pattern:0:1}" = '!' ]; then
                if grep -Eq -- "${pattern:1}" "$box/output"; then
                    fail "$name ($run run): the output says /${pattern:1}/:"$'\n'"$(cat "$box/output")"
                fi
            elif [ -n "$pattern" ] && ! grep -Eq -- "$pattern" "$box/output"; then
                fail "$name ($run run): the output does not say /$pattern/:"$'\n'"$(cat "$box/output")"
            fi
        done <<< "$message"
        # Each of apt's messages is shown once.
        got=$(grep -E '^[WEN]: ' "$box/output" | sort | uniq -d)
        [ -z "$got" ] || fail "$name ($run run): apt's message shown more than once: $got"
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
            got=$(stat -c %a "$etc_apt/${new##* }")
            [ "$got" = 644 ] || fail "$name ($run run): the added file's mode is $got, not 644"
        fi
        if [ "$want" = ok ]; then
            # ngspice is to be installed with -t bookworm-backports: that must take the backports'.
            got=$(in_box apt-cache policy -o APT::Default-Release=bookworm-backports ngspice |
                awk '$1 == "Candidate:" { print $2 }')
            [ "$got" = "$backports_version" ] ||
                fail "$name ($run run): ngspice candidate $got, expected $backports_version"
            # Only the archive's backports hold that version, under whatever address it is read.
            got=$(in_box apt-cache madison ngspice)
            awk -F' *[|] *' -v version="$backports_version" '
                $2 == version && $3 ~ / bookworm-backports\// { found = 1 }
                END { exit !found }' <<< "$got" ||
                fail "$name ($run run): ngspice $backports_version not from the backports"
        else
            # Stopped or nothing to add: apt offers what it offered before.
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

# Debian's archive signed with a key in the legacy keyring trusted.gpg, as on machines upgraded from
# Debian 11: apt warns of it at each update, naming the archive's address, but fetches the archive,
# at the second run finding its Release files as they were. The step does not name it as out of
# reach.
if [ $signed = yes ]; then
    sandbox
    cp "$repo/legacy.gpg" "$etc_apt/trusted.gpg"
    printf 'deb file:%s/signed bookworm main\n' "$repo" > "$etc_apt/sources.list"
    run_case "Key in the legacy keyring" ok "deb file:$repo/signed bookworm-backports main" \
        "^W: .*/signed/dists/bookworm/InRelease: .*legacy trusted\.gpg keyring
!could not reach"
else
    echo "note: gpg cannot sign here; the key in the legacy keyring is left out"
fi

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

# Backports whose ngspice is older than 46: the added file is removed again. Once more with the
# archive named twice, of which apt warns at each update and each query: its warnings are shown
# once, and not as the added source's.
sandbox
printf 'deb [trusted=yes] file:%s/old bookworm main\n' "$repo" > "$etc_apt/sources.list"
run_case "Backports with an older ngspice" fail '' 'no ngspice 46 or later'
sandbox
printf 'deb [trusted=yes] file:%s/old bookworm main\n' "$repo" "$repo" > "$etc_apt/sources.list"
run_case "Backports with an older ngspice, the archive named twice" fail '' "^W: .*configured multiple times
no ngspice 46 or later
!warned with the source the set-up added
!could not reach
^Repair the source apt warns of, or add a source"

# Debian's backports of the next release offer ngspice 47, those of bookworm none: ngspice must come
# from bookworm-backports, and the added file is removed again.
sandbox
printf 'deb [trusted=yes] file:%s/none bookworm main\ndeb [trusted=yes] file:%s/none trixie-backports main\n' \
    "$repo" "$repo" > "$etc_apt/sources.list"
run_case "trixie-backports with ngspice 47, bookworm-backports without" fail '' 'no ngspice 46 or later'

# Backports without ngspice, while the vendor offers a newer one: ngspice must come from the
# backports, and the added file is removed again.
sandbox
printf 'deb [trusted=yes] file:%s/docker bookworm main\ndeb [trusted=yes] file:%s/none bookworm main\n' \
    "$repo" "$repo" > "$etc_apt/sources.list"
run_case "Backports without ngspice, a vendor's ngspice" fail '' 'no ngspice 46 or later'

# Addresses in the forms apt rewrites: file:/// and doubled slashes (apt names it file:/.../), a
# mirror list as cloud images name it, mirror+file:///... (apt: mirror+file:/.../), listing a file:
# mirror, and a space written %20 (apt decodes it). The copy keeps the address as the entry writes
# it.
sandbox
printf 'Types: deb\nURIs: file://%s//debian/\nSuites: bookworm\nComponents: main\nTrusted: yes\n' \
    "$repo" > "$parts/debian.sources"
run_case "file:/// address with doubled slashes" ok "Types: deb
URIs: file://$repo//debian/
Suites: bookworm-backports
Components: main
Trusted: yes" ''

sandbox
mkdir -p "$etc_apt/mirrors"
printf 'file://%s/debian\n' "$repo" > "$etc_apt/mirrors/debian.list"
printf 'Types: deb\nURIs: mirror+file://%s/mirrors/debian.list\nSuites: bookworm bookworm-updates\nComponents: main\nTrusted: yes\n' \
    "$etc_apt" > "$parts/debian.sources"
run_case "Mirror list naming a file: mirror" ok "Types: deb
URIs: mirror+file://$etc_apt/mirrors/debian.list
Suites: bookworm-backports
Components: main
Trusted: yes" ''

sandbox
printf 'deb [trusted=yes] file:%s/the%%20archive bookworm main\n' "$repo" > "$etc_apt/sources.list"
run_case "Address with a space written %20" ok \
    "deb [trusted=yes] file:$repo/the%20archive bookworm-backports main" ''

# The address quoted, a space in it: apt reads it whole, the copy would not name it. The step stops
# before it writes.
sandbox
printf 'deb [trusted=yes] "file:%s/the archive" bookworm main\n' "$repo" > "$etc_apt/sources.list"
run_case "Quoted address with a space" fail '' 'could not be read to'

# Paragraphs apt skips: one of a blank line first, one of a tab and an indented comment between the
# stanzas, and an indented comment line just before the archive's stanza. The stanza before the
# archive's is on the same address, with other options: counted otherwise than apt counts, it is
# copied, and apt takes the copy.
sandbox
{
    printf ' \n\n'
    printf 'Types: deb\nURIs: file:%s/debian\nSuites: bookworm-updates\nComponents: main\nTrusted: yes\nCheck-Valid-Until: no\n\n' \
        "$repo"
    printf '\t\n  # the archive\n\n'
    printf '  # the archive itself\nTypes: deb\nURIs: file:%s/debian\nSuites: bookworm\nComponents: main\nTrusted: yes\n' \
        "$repo"
} > "$parts/debian.sources"
run_case "Paragraphs of blanks and indented comments" ok "Types: deb
URIs: file:$repo/debian
Suites: bookworm-backports
Components: main
Trusted: yes" ''

# After the archive's stanza a paragraph of an indented comment and one of blanks and a tab, which
# apt skips: the copy holds the stanza alone.
sandbox
{
    printf 'Types: deb\nURIs: file:%s/debian\nSuites: bookworm\nComponents: main\nTrusted: yes\n\n' "$repo"
    printf '  # bookworm-backports comes from the set-up\n\n \t \n\n'
} > "$parts/debian.sources"
run_case "Paragraphs of an indented comment and of blanks after the archive's stanza" ok "Types: deb
URIs: file:$repo/debian
Suites: bookworm-backports
Components: main
Trusted: yes" ''

# Root's umask 077: the file is written readable by all the same.
vendor_and_debian
case_umask=077 run_case "umask 077" ok "$backports_stanza" ''

# Something at the target path already: a link to nothing, a folder, an earlier set-up's file that
# apt does not take. The step stops, leaves it as it is and writes nothing through it.
for earlier in link folder disabled; do
    vendor_and_debian
    case $earlier in
        link) ln -s vexal-elsewhere.sources "$parts/vexal-bookworm-backports.sources" ;;
        folder) mkdir "$parts/vexal-bookworm-backports.sources" ;;
        disabled) printf '%s\nEnabled: no\n' "$backports_stanza" > "$parts/vexal-bookworm-backports.sources" ;;
    esac
    run_case "An earlier $earlier at the target" fail '' 'vexal-bookworm-backports\.sources is there already'
done

# apt's folder for source parts missing, or one that root cannot write in either (read_only). The
# step stops before it writes and says so.
sandbox
printf 'deb [trusted=yes] file:%s/docker bookworm main\ndeb [trusted=yes] file:%s/debian bookworm main\n' \
    "$repo" "$repo" > "$etc_apt/sources.list"
rmdir "$parts"
run_case "No folder for source parts" fail '' "folder for source parts, .*/sources\.list\.d/, is missing
apt's sources are as they were
!mktemp"
vendor_and_debian
if read_only "$parts"; then
    run_case "A folder for source parts that cannot be written in" fail '' "mktemp: .*sources\.list\.d
folder for source parts, .*/sources\.list\.d/, cannot be written in
apt's sources are as they were
!Adding"
    undo_folders
else
    echo "note: no read-only folder can be made here; that case is left out"
fi

# A temporary folder that cannot be used: the step stops before it writes and names the folder.
# Where TMPDIR names no folder, apt takes /tmp and the step's own folder cannot be made. Where it
# names one that is read-only or full (no room for one more file), apt's update fails, as apt cannot
# make the file it reads a Release file through, and apt's message names the file in the folder.
# Where it names one that is full up to its last byte but has room for more files, apt's update of
# these unsigned repositories passes; the step finds out itself that the folder cannot take its copy
# of the entry, and names it.
vendor_and_debian
case_tmpdir=$box/no-such-folder run_case "TMPDIR names no folder" fail '' "temporary folder .*/no-such-folder
apt's sources are as they were
!could not be read"
for state in read-only full "full, files still to be made"; do
    vendor_and_debian
    mkdir "$box/tmp"
    case $state in
        read-only) make=(read_only "$box/tmp") ;;
        full) make=(full "$box/tmp") ;;
        *) make=(full "$box/tmp" bytes) ;;
    esac
    if "${make[@]}"; then
        case $state in
            *made)
                message="^    .*/box\.[^/]*/tmp$
cannot take a file of 1 MiB
!could not be read" ;;
            *)
                message="^E: .*/tmp/clearsigned\.message
temporary folder .*/box\.[^/]*/tmp$" ;;
        esac
        case_tmpdir=$box/tmp run_case "TMPDIR $state" fail '' "$message
apt's sources are as they were
!Repair the sources
!Adding"
        undo_folders
    else
        echo "note: no $state folder can be made here; the $state TMPDIR is left out"
    fi
done

# A second address of the archive that does not answer: apt-get update only warns, for the
# backports too, and the archive's own backports hold no ngspice. The warnings are shown.
sandbox
printf 'Types: deb\nURIs: file:%s/none http://127.0.0.1:9/debian\nSuites: bookworm\nComponents: main\nTrusted: yes\n' \
    "$repo" > "$parts/debian.sources"
run_case "An address that does not answer" fail '' 'warned with the source the set-up added
W: .*127\.0\.0\.1:9.*bookworm-backports
no ngspice 46 or later'

# The machine is offline and has never updated: apt cannot reach the archive, whose address
# refuses connections, and the vendor's repository alone has lists. The step shows apt's warnings
# and says that the archive could not be reached, not that there is no source for it.
sandbox
printf 'deb [trusted=yes] file:%s/docker bookworm main\n' "$repo" > "$etc_apt/sources.list"
printf 'Types: deb\nURIs: http://127.0.0.1:9/debian\nSuites: bookworm\nComponents: main\nTrusted: yes\n' \
    > "$parts/debian.sources"
run_case "The archive's address refuses connections, no lists yet" fail '' "W: .*127\.0\.0\.1:9
apt could not reach these sources
^    http://127\.0\.0\.1:9/debian/ bookworm$
apt's sources are as they were
!Add a source
!knows no source"

# Only the backports' address refuses connections, bookworm's answers: the step adds the backports of
# bookworm's archive, which hold no ngspice, and its closing advice names the backports apt could not
# reach, not bookworm's.
sandbox
printf 'deb [trusted=yes] file:%s/none bookworm main\ndeb [trusted=yes] http://127.0.0.1:9/debian bookworm-backports main\n' \
    "$repo" > "$etc_apt/sources.list"
run_case "Only the backports' address refuses connections" fail '' "W: .*127\.0\.0\.1:9.*bookworm-backports
no ngspice 46 or later
^Sources apt could not reach, which may offer it \(apt's warnings above\):$
^    http://127\.0\.0\.1:9/debian/ bookworm-backports$
Run the set-up again once the network lets apt-get update reach them
!^    file:
!Repair the source"

# A machine that is not Debian 12: Debian 13 with trixie's sources, which offer ngspice 44. The step
# stops before it changes anything and names the release; a source for bookworm-backports would
# mix two releases. On testing, whose sources offer ngspice 46 already, there is nothing to add.
sandbox
os_release "Debian GNU/Linux 13 (trixie)" 13 trixie
printf 'deb [trusted=yes] file:%s/debian trixie main\n' "$repo" > "$etc_apt/sources.list"
run_case "Debian 13" fail '' "for Debian 12 \(bookworm\); this machine runs Debian GNU/Linux 13 \(trixie\)
ngspice 44\.2\+ds-1 here, not 46
apt's sources are as they were
!Adding
!bookworm-backports:
!Add a source"
sandbox
os_release "Debian GNU/Linux trixie/sid" '' trixie
printf 'deb [trusted=yes] file:%s/debian trixie main\ndeb [trusted=yes] file:%s/debian sid main\n' \
    "$repo" "$repo" > "$etc_apt/sources.list"
run_case "Debian testing, its own ngspice 46" kept '' "offers ngspice 46\+ds-2 on Debian GNU/Linux trixie/sid
!Adding"

# The archive's address answered once and does not now: apt has lists of bookworm from then, none
# of its backports. The step adds the file, apt only warns, and apt's answer to the step's query of
# bookworm-backports, a release it does not know, is shown once. The step names the sources apt
# could not reach, the archive's bookworm at the first update, its backports too at the second, and
# does not blame the sources.
sandbox
printf 'Types: deb\nURIs: http://127.0.0.1:9/debian\nSuites: bookworm\nComponents: main\nTrusted: yes\n' \
    > "$parts/debian.sources"
mkdir "$box/earlier"
cp "$repo/none/dists/bookworm/Release" "$box/earlier/127.0.0.1:9_debian_dists_bookworm_Release"
cp "$repo/none/dists/bookworm/main/binary-amd64/Packages" \
    "$box/earlier/127.0.0.1:9_debian_dists_bookworm_main_binary-amd64_Packages"
cp "$box/earlier"/* "$box/var/lib/apt/lists/"
case_lists=$box/earlier run_case "The archive's address refuses connections, lists from before" fail '' \
    "warned with the source the set-up added
W: .*127\.0\.0\.1:9.*bookworm-backports
E: .*bookworm-backports.* not available
no ngspice 46 or later
^apt could not reach these sources \(apt-get update's warnings above\):$
^Sources apt could not reach, which may offer it \(apt's warnings above\):$
^    http://127\.0\.0\.1:9/debian/ bookworm$
^    http://127\.0\.0\.1:9/debian/ bookworm-backports$
Run the set-up again once the network lets apt-get update reach them
!Repair the source"

# A pin keeps the backports' ngspice from being installed: forbidden, ranked below bookworm's, or
# another version pinned. The step says so and shows apt's policy for ngspice.
for pin in 'release n=bookworm-backports|-1' 'release a=bookworm-backports|100' 'version 39*|1001'; do
    sandbox
    printf 'deb [trusted=yes] file:%s/debian bookworm main\n' "$repo" > "$etc_apt/sources.list"
    printf 'Package: ngspice\nPin: %s\nPin-Priority: %s\n' "${pin%|*}" "${pin#*|}" \
        > "$etc_apt/preferences.d/ngspice"
    run_case "Pin: $pin" fail '' "offers ngspice ${backports_version//+/\\+}
a pin in apt's preferences
Candidate: 39\.3\+ds-1"
done

# A vendor's bookworm-backports offers ngspice 47, which bookworm-backports preferred would take;
# Debian's archive has no backports, or backports without ngspice.
for archive in bare none; do
    sandbox
    printf 'deb [trusted=yes] file:%s/vendor bookworm-backports main\ndeb [trusted=yes] file:%s/%s bookworm main\n' \
        "$repo" "$repo" "$archive" > "$etc_apt/sources.list"
    case $archive in
        bare) message="E: .*bare.*bookworm-backports" ;;
        none) message='no ngspice 46 or later' ;;
    esac
    run_case "A vendor's ngspice 47 in bookworm-backports, archive $archive" fail '' "$message"
done

# Under a German locale apt translates the field names of its policy.
vendor_and_debian
if [ -n "$german_locpath" ] || [ "$(LC_ALL=$german locale charmap 2> /dev/null)" = UTF-8 ]; then
    in_box apt-get update -qq > /dev/null 2>&1
    got=$(in_box env LC_ALL=$german LANGUAGE= ${german_locpath:+LOCPATH="$german_locpath"} \
        apt-cache policy ngspice)
    if [ -e /usr/share/locale/de/LC_MESSAGES/apt.mo ] && ! grep -q Installationskandidat <<< "$got"; then
        fail "German locale: apt does not speak German under it:"$'\n'"$got"
    fi
else
    echo "note: no German locale could be built; the German case runs without one"
fi
case_locale=$german run_case "German locale" ok "$backports_stanza" ''

# apt fails to update before the step changes anything (a backports entry on the vendor's host, as
# an earlier set-up wrote it): the step stops with apt's message and adds nothing.
vendor_and_debian
printf 'Types: deb\nURIs: file:%s/docker\nSuites: bookworm-backports\nComponents: main\nTrusted: yes\n' \
    "$repo" > "$parts/bookworm-backports.sources"
broken_before=yes run_case "apt fails before the step" fail '' "E: .*docker.*bookworm-backports
fails before the set-up has changed anything"

# A stand-in for apt-get, which acts at one of the set-up's updates: STANDIN_AT first, where the
# sandbox's parts folder holds the files the case put there, or second, where it holds a file more.
# There STANDIN_DO term sends the set-up SIGTERM, then runs the update; lock runs the update while
# another apt-get holds the lock of apt's lists, as an automatic update does: that one runs it from
# the hook it runs before its own update. Each time it acts, the stand-in notes it in STANDIN_LOG.
mkdir -p "$dir/standin"
{
    echo '#!/usr/bin/env bash'
    echo "apt_get=$(command -v apt-get)"
    cat <<'EOT'
files=$(ls "$STANDIN_PARTS" | wc -l)
if [ "${1:-}" != update ] ||
    { [ "$STANDIN_AT" = first ] && [ "$files" -ne "$STANDIN_FILES" ]; } ||
    { [ "$STANDIN_AT" = second ] && [ "$files" -le "$STANDIN_FILES" ]; }; then
    exec "$apt_get" "$@"
fi
echo "$STANDIN_DO" >> "$STANDIN_LOG"
case $STANDIN_DO in
    term)
        # The set-up's own shell is the outermost one running it (command substitutions fork it).
        pid=$PPID
        setup=
        while [ "$pid" -gt 1 ]; do
            tr '\0' ' ' < "/proc/$pid/cmdline" | grep -q 'setup\.sh backports' && setup=$pid
            pid=$(awk '$1 == "PPid:" { print $2 }' "/proc/$pid/status")
        done
        [ -n "$setup" ] && kill -TERM "$setup"
        exec "$apt_get" "$@"
        ;;
    lock)
        held=$STANDIN_LOG.held
        "$apt_get" update -qq -o APT::Update::Pre-Invoke::="$(printf '%q ' "$apt_get" "$@") > $(
            printf '%q' "$held") 2>&1; echo \$? >> $(printf '%q' "$held")" > /dev/null 2>&1
        sed '$d' "$held" >&2
        exit "$(tail -n 1 "$held")"
        ;;
esac
EOT
} > "$dir/standin/apt-get"
chmod +x "$dir/standin/apt-get"
export STANDIN_PARTS STANDIN_FILES STANDIN_AT STANDIN_DO STANDIN_LOG

# standin_case NAME AT DO MESSAGE: run_case of a case that must stop, adding nothing, with the
# stand-in acting at the update AT in both runs.
standin_case() {
    local name=$1
    STANDIN_PARTS=$parts
    STANDIN_FILES=$(ls "$parts" | wc -l)
    STANDIN_AT=$2
    STANDIN_DO=$3
    STANDIN_LOG=$box/standin
    case_path=$dir/standin:$PATH run_case "$name" fail '' "$4"
    [ "$(wc -l < "$STANDIN_LOG" 2> /dev/null)" = 2 ] ||
        fail "$name: the stand-in did not act once in each run"
}

# Interrupted while apt updates with the added file: the file is removed, and the step says so.
vendor_and_debian
standin_case "Interrupted while apt updates" second term "stopped before apt took the source it added: .*vexal-bookworm-backports\.sources$
^is removed again, and apt's sources are as they were
!fails"
! tail -n 1 "$box/output" | grep -q '^Adding' ||
    fail "Interrupted while apt updates: the last line says that the file is added"

# Another program holds the lock of apt's lists at the step's first update, or takes it before the
# second: the step says that apt is in use and names the lock, blames neither the sources nor the
# file it added, and leaves apt as it was; also where apt speaks German.
vendor_and_debian
standin_case "apt's lists locked at the first update" first lock "E: .*lists/lock
apt is in use by another program: the lock .*lists/lock is held
apt's sources are as they were
Run the set-up again when that program is done
!Repair the sources
!Add a source"
vendor_and_debian
case_locale=$german standin_case "apt's lists locked at the first update, German locale" first lock \
    "E: .*lists/lock
apt is in use by another program: the lock .*lists/lock is held
!Repair the sources"
vendor_and_debian
standin_case "apt's lists locked at the second update" second lock "E: .*lists/lock
apt is in use by another program: the lock .*lists/lock is held
removed again; apt's sources are as they were
Run the set-up again when that program is done
!fails with the source
!Add a source"

finish_checks
