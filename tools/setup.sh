#!/usr/bin/env bash
# Installs what Vexal needs on Debian 12 (as root), builds it, then starts it or runs every test.
#   tools/setup.sh run [document.vxl]   build and start Vexal
#   tools/setup.sh test                 build and run the whole test suite
#   tools/setup.sh backports            only the apt step for ngspice below: make apt offer
#                                       ngspice 46 or later from bookworm-backports, install
#                                       nothing (the tests run it against apt sandboxes)
#   tools/setup.sh sanitized COMMAND... run COMMAND in the checkout's folder with the sanitizers'
#                                       options of the test run, install and build nothing (the
#                                       tests check them with a small program of their own)
set -euo pipefail
# The folder the set-up is started in: the program starts there, so that a document named relative
# to it is found.
caller=$PWD
cd "$(dirname "$0")/.."

mode=${1:-}
case "$mode" in
    run|test|backports) shift ;;
    sanitized) shift; [ $# -gt 0 ] || mode= ;;
    *) mode= ;;
esac
if [ -z "$mode" ]; then
    echo "usage: $0 run [document] | test | backports | sanitized COMMAND..." >&2
    exit 2
fi

# The simulator: ngspice 46 or later from Debian's bookworm-backports suite. Its build has the KLU
# sparse solver, which the default options line names; bookworm's own ngspice 39 lacks it and is
# many times slower on fine grids.
#
# Which sources are enabled, how their files are read and whose repository each one is, is apt's
# knowledge, so the step asks apt (apt-get indextargets after an update) instead of reading the
# files itself. Where apt knows Debian's backports for bookworm already, nothing is added (a second
# entry for the suite with another keyring would make apt refuse to work). Otherwise the entry of
# Debian's own archive for bookworm (Origin "Debian", not a vendor's repository whose suite is also
# called bookworm) is copied, all of its options kept and only its suite changed, into one new file
# in the folder apt reads source parts from; apt reads the copy first, and it is written only when
# apt finds in it the same address for the suite bookworm-backports. The machine's own files are
# never edited. The new file stays only when apt then updates without an error and offers ngspice
# 46 or later from the backports; otherwise, and when the step is interrupted, it is removed again,
# so apt works as before and a second run starts clean. Where apt is in use by another program,
# cannot make its temporary files, cannot reach the archive, or the machine is not Debian 12, the
# step leaves apt as it was and says which.
#
# The main path finds out whether it can finish before it installs anything: the step's first
# update, the release and the sources apt could not reach serve it too, apt must be able to install
# the missing packages (a dry run), and ngspice must be offered, before the first install.

# The entries apt reads binary packages from, one line each as apt knows them after an update:
# origin, codename, repository URI, suite as the entry names it, and "file:number" of the entry
# (the number counts lines of a one-line file and stanzas of a .sources file), separated by tabs.
# apt's warnings about the sources are those of the update, which the step shows.
apt_entries() {
    apt-get indextargets 'Identifier: Packages' \
        --format $'$(ORIGIN)\t$(CODENAME)\t$(REPO_URI)\t$(RELEASE)\t$(SOURCESENTRY)' 2> /dev/null |
        awk '!seen[$0]++'
}

# apt's warnings and errors in the messages TEXT, each once.
apt_warnings() {
    printf '%s\n' "$1" | grep -E '^[WE]: ' | awk '!seen[$0]++' || true
}

# The sources whose lists apt lacks after an update, one a line (address and suite as apt writes
# them): those whose Release file it could not fetch. apt-get indextargets names every source it
# reads with --no-release-info, and without it only those it holds lists of.
# shellcheck disable=SC2016 # $(...) are the fields of apt's format
sources_without_lists() {
    LC_ALL=C comm -23 \
        <(apt-get indextargets --no-release-info 'Identifier: Packages' \
            --format '$(REPO_URI) $(RELEASE)' 2> /dev/null | LC_ALL=C sort -u) \
        <(apt-get indextargets 'Identifier: Packages' --format '$(REPO_URI) $(RELEASE)' \
            2> /dev/null | LC_ALL=C sort -u)
}

# The Release files in apt's lists folder, one a line: name, inode and the time the file or its
# owner or mode last changed. An update that fetches a signed source writes its Release file anew
# or, where it is as before, gives the file its owner and mode once more, which sets that time; an
# update that could not fetch the source leaves the file of an earlier update as it was.
release_files() {
    local lists
    eval "$(apt-config shell lists Dir::State::lists/d)"
    find "$lists" -maxdepth 1 -type f -name '*Release' -printf '%f %i %C@\n' 2> /dev/null |
        LC_ALL=C sort || true
}

# The sources that the update whose messages are TEXT could not fetch from, one a line (address and
# suite as apt writes them), BEFORE being what release_files said before that update: those whose
# lists apt lacks, and those whose lists it keeps from an earlier update while a warning or error of
# this one names their address (apt names what it could not fetch by its address, in whatever
# language it speaks) and this update did not write or touch their Release file. apt names the
# address in other warnings too, as where a source's key is in the legacy keyring trusted.gpg, of a
# source it fetched. The Release file's name is that of the list less the words that the list's
# path in the suite makes of it (apt writes each / of an address as _, and a _ of its own as %5f).
# shellcheck disable=SC2016 # $(...) are the fields of apt's format
sources_unreached() {
    local fetched
    fetched=$(LC_ALL=C comm -13 <(printf '%s\n' "$2") <(release_files) | cut -d' ' -f1)
    {
        sources_without_lists
        apt-get indextargets 'Identifier: Packages' \
            --format $'$(REPO_URI)\t$(RELEASE)\t$(METAKEY)\t$(FILENAME)' 2> /dev/null |
            MESSAGES=$(apt_warnings "$1") FETCHED=$'\n'$fetched$'\n' awk -F'\t' '
                index(ENVIRON["MESSAGES"], $1 "dists/" $2 "/") {
                    name = $4
                    sub(/.*\//, "", name)
                    n = split(name, word, "_") - split($3, key, "/")
                    release = ""
                    for (i = 1; i <= n; i++) release = release word[i] "_"
                    if (!index(ENVIRON["FETCHED"], "\n" release "InRelease\n") &&
                        !index(ENVIRON["FETCHED"], "\n" release "Release\n"))
                        print $1 " " $2
                }'
    } | LC_ALL=C sort -u
}

# Prints the source entry on line or stanza NUMBER of FILE as it stands, only its suite changed to
# bookworm-backports. A .sources file is read as apt reads it: paragraphs end at an empty line,
# comment lines (a # first on the line) belong to none, and a paragraph's lines that begin with a
# blank or a tab before its first field are skipped, so that a paragraph of such lines only (blanks,
# tabs, indented comments) is no stanza; after the first field such lines continue the field above.
# The Suites field is replaced together with its continuation lines. Any other file holds one-line
# entries ("deb [options] URI suite component..."), whose suite is the word after the URI. CR LF
# line ends are read as LF.
backports_entry() {
    local file=$1 number=$2
    case "$file" in
        *.sources)
            awk -v want="$number" '
                { sub(/\r$/, "") }
                /^#/ { next }
                $0 == "" { inside = 0; next }
                !inside && /^[^[:space:]]/ { inside = 1; stanza++ }
                !inside || stanza != want { next }
                /^[^[:space:]]/ { suites = tolower($0) ~ /^suites[ \t]*:/ }
                suites {
                    if (!replaced) print "Suites: bookworm-backports"
                    replaced = 1
                    next
                }
                { print }
                END { exit !replaced }
            ' "$file"
            ;;
        *)
            awk -v want="$number" '
                NR == want {
                    sub(/\r$/, "")
                    sub(/#.*/, "")
                    $0 = $0
                    i = 2
                    if (substr($i, 1, 1) == "[") {
                        while (i < NF && $i !~ /\]$/) i++
                        i++
                    }
                    if (i + 1 > NF) exit 1
                    $(i + 1) = "bookworm-backports"
                    print
                    replaced = 1
                    exit
                }
                END { exit !replaced }
            ' "$file"
            ;;
    esac
}

# Whether apt, reading TEXT as a source file of EXTENSION (list or sources) on its own, finds in it
# entries for the suite bookworm-backports only, one of them on the repository URI. apt writes URIs
# in a form of its own (file:/srv/debian/ for file:///srv/debian, %20 decoded, a mirror list's
# address with a slash added), so only apt can say whether two entries name the same archive. The
# copy and apt's answer are written to FOLDER, which holds an empty folder parts.
names_backports_on() {
    local text=$1 extension=$2 uri=$3 folder=$4
    # Called as a condition, where a failing command does not end the script.
    printf '%s\n' "$text" > "$folder/copy.$extension" || return 1
    apt-get indextargets --no-release-info 'Identifier: Packages' \
        -o Dir::Etc::sourcelist="$folder/copy.$extension" \
        -o Dir::Etc::sourceparts="$folder/parts" \
        --format $'$(REPO_URI)\t$(RELEASE)' 2> /dev/null > "$folder/entries" || true
    URI=$uri awk -F'\t' '
        $2 != "bookworm-backports" { other = 1 }
        $1 == ENVIRON["URI"] && $2 == "bookworm-backports" { found = 1 }
        END { exit !(found && !other) }
    ' "$folder/entries"
}

# Which ngspice apt takes when bookworm-backports is preferred, as the install below does, and which
# versions Debian's backports offer: sets candidate (empty for none) and offered (one version a
# line). apt-cache policy names a package file by the same text in its list of files, where the
# origin and codename of the file's Release stand below it, as in a package's version table; the two
# are matched by that text, whatever form apt gives the address (it drops user:password@, for one).
# The field names of policy's output are translated; LC_ALL=C keeps them. apt's messages about the
# query, the same for both calls (that it knows no release bookworm-backports, for one), are shown
# once.
ngspice_policy() {
    local lines
    lines=$(awk '
        FILENAME == ARGV[1] {
            if (/^[^ ]/) files = ($0 == "Package files:")
            else if (!files) ;
            else if ($1 == "release") {
                release = "," substr($0, index($0, "release") + 8) ","
                if (index(release, ",o=Debian Backports,") && index(release, ",n=bookworm-backports,"))
                    backports[file] = 1
            } else if ($1 ~ /^-?[0-9]+$/) {
                file = $0
                sub(/^ *-?[0-9]+ /, "", file)
            }
            next
        }
        $1 == "Candidate:" && $2 != "(none)" { print "candidate\t" $2 }
        $1 == "Version" && $2 == "table:" { table = 1; next }
        table && /^ \*\*\* / { version = $2; next }
        table && /^     [^ ]/ { version = $1; next }
        table && /^        [^ ]/ {
            file = $0
            sub(/^ *-?[0-9]+ /, "", file)
            if (file in backports) print "offered\t" version
        }
    ' <(LC_ALL=C apt-cache policy -t bookworm-backports 2> /dev/null) \
      <(LC_ALL=C apt-cache policy -t bookworm-backports ngspice))
    candidate=$(printf '%s\n' "$lines" | awk -F'\t' '$1 == "candidate" { print $2 }')
    offered=$(printf '%s\n' "$lines" | awk -F'\t' '$1 == "offered" && !seen[$2]++ { print $2 }')
}

# Whether a version on the list VERSIONS (one a line) is 46 or later; VERSION given, whether that
# one is both.
ngspice_46_among() {
    local versions=$1 version=${2:-} v
    while IFS= read -r v; do
        [ -n "$v" ] && dpkg --compare-versions "$v" ge 46 &&
            { [ -z "$version" ] || [ "$v" = "$version" ]; } && return 0
    done <<< "$versions"
    return 1
}

# The release the machine runs, from its os-release file below apt's root folder (Dir: "/", unless
# apt is pointed at another tree, whose release then counts): sets os_id, os_version_id and os_name
# (PRETTY_NAME, or else ID and VERSION_ID). etc/os-release is read where it is there, else
# usr/lib/os-release. The file is read, never run: a value is the text after NAME= on the last line
# that assigns NAME, as where the shell reads the file, its enclosing quotes and backslashes taken
# off and control characters dropped. Where neither file is there, the release is os-release(5)'s
# default, ID "linux", which is not Debian 12, and os_name says that no file was found.
os_release() {
    local root file pretty
    eval "$(apt-config shell root Dir/d)"
    for file in "${root}etc/os-release" "${root}usr/lib/os-release"; do
        [ -f "$file" ] || continue
        os_id=$(os_release_value "$file" ID)
        os_version_id=$(os_release_value "$file" VERSION_ID)
        pretty=$(os_release_value "$file" PRETTY_NAME)
        os_name=${pretty:-${os_id:-linux}${os_version_id:+ $os_version_id}}
        return
    done
    os_id=linux
    os_version_id=
    os_name="Linux, its release unknown (no ${root}etc/os-release or ${root}usr/lib/os-release)"
}

on_debian_12() { [ "$os_id" = debian ] && [ "$os_version_id" = 12 ]; }

os_release_value() { # FILE NAME
    sed -n "s/^$2=//p" "$1" | tail -n 1 |
        sed -e 's/^"\(.*\)"$/\1/' -e "s/^'\(.*\)'\$/\1/" -e 's/\\\(.\)/\1/g' | tr -d '[:cntrl:]'
}

# The lock of apt's that apt's messages TEXT say in an error could not be taken, where they say so:
# apt-get stops at once where another program holds the lock of apt's lists, of its downloaded
# packages or of dpkg's database (for dpkg's it waits only as long as DPkg::Lock::Timeout says), and
# its message names the lock file in whatever language apt speaks.
apt_lock_named() {
    local text=$1 lists archives status errors file
    eval "$(apt-config shell lists Dir::State::lists/d archives Dir::Cache::archives/d \
        status Dir::State::status/f)"
    errors=$(printf '%s\n' "$text" | grep '^E: ' || true)
    for file in "${lists}lock" "${archives}lock" \
        "${status%/*}/lock-frontend" "${status%/*}/lock"; do
        case "$errors" in
            *"$file"*)
                printf '%s\n' "$file"
                return 0
                ;;
        esac
    done
    return 1
}

# The temporary folder in which apt's messages TEXT say, in a warning or an error, that a file could
# not be made or written, where they say so: apt makes its files for the signature check and for
# reading Release files there, in TMPDIR where that names a folder, else in /tmp, and its message
# names the file, in whatever language apt speaks. Only a file directly in the folder counts, not a
# path below it, such as a source's address.
apt_temp_named() {
    local folder
    for folder in ${TMPDIR:+"$TMPDIR"} /tmp; do
        [ -n "${folder%/}" ] || continue
        # shellcheck disable=SC2016 # the awk program's own $0
        if printf '%s\n' "$1" | FOLDER=${folder%/}/ awk '
            /^[WE]: / {
                line = $0
                while ((i = index(line, ENVIRON["FOLDER"])) > 0) {
                    before = i == 1 ? " " : substr(line, i - 1, 1)
                    line = substr(line, i + length(ENVIRON["FOLDER"]))
                    if (before ~ /[[:space:]\047"(]/ &&
                        line ~ /^\/*[^\/[:space:]\047"]+([[:space:]\047"),:;]|$)/) found = 1
                }
            }
            END { exit !found }'; then
            printf '%s\n' "$folder"
            return 0
        fi
    done
    return 1
}

# The temporary folder apt makes its files in, where it cannot take a file of 1 MiB: TMPDIR where
# that names a folder, else /tmp. Where a full folder still has room for new, empty files, apt makes
# its file for the signature check there, fails to write it, and its message names only the Release
# file it was checking; so the set-up tries the folder itself. 1 MiB holds the Release file of any
# of Debian's suites several times over.
temp_folder_without_room() {
    local folder=/tmp file
    [ -z "${TMPDIR:-}" ] || [ ! -d "$TMPDIR" ] || folder=$TMPDIR
    if file=$(mktemp -p "$folder" 2> /dev/null); then
        if head -c 1048576 /dev/zero 2> /dev/null > "$file"; then
            rm -f -- "$file"
            return 1
        fi
        rm -f -- "$file"
    fi
    printf '%s\n' "$folder"
}

# Says that another program holds apt's lock FILE, then WHAT-IS-LEFT, where given.
say_apt_in_use() {
    {
        echo "apt is in use by another program: the lock $1 is held (apt's message above),"
        echo "as an automatic update holds it for a while after the machine starts."
        [ -z "${2:-}" ] || echo "$2"
        echo "Run the set-up again when that program is done."
    } >&2
}

# apt-get ARGUMENT... for the installs: where another program holds one of apt's locks, the set-up
# says so and stops. apt waits for dpkg's lock as long as DPkg::Lock::Timeout says; where apt's
# configuration does not say, two minutes. apt-get's errors are shown as they come and kept.
apt_get() {
    local timeout='' lock_wait=() errors line lock status=0
    eval "$(apt-config shell timeout DPkg::Lock::Timeout)"
    [ -n "$timeout" ] || lock_wait=(-o DPkg::Lock::Timeout=120)
    { errors=$(apt-get "${lock_wait[@]}" "$@" 2>&1 1>&3 3>&- |
        while IFS= read -r line || [ -n "$line" ]; do
            printf '%s\n' "$line" >&2
            printf '%s\n' "$line"
        done); } 3>&1 || status=$?
    if [ $status -ne 0 ]; then
        if lock=$(apt_lock_named "$errors"); then
            say_apt_in_use "$lock"
        fi
        exit $status
    fi
}

# What this run has made and not yet seen taken by apt: the file it added to apt's sources, the
# file it writes that one through, and a folder of its own; removed on every way out.
backports_file=
backports_temp=
scratch=
# The release ngspice is installed from: none where apt offers ngspice 46 or later by default on a
# machine that is not Debian 12, which knows no bookworm-backports.
ngspice_release=bookworm-backports
remove_step_files() {
    rm -rf -- ${backports_file:+"$backports_file"} ${backports_temp:+"$backports_temp"} \
        ${scratch:+"$scratch"}
    backports_file=
    backports_temp=
    scratch=
}

# The step's way out where it did not end by itself, as when it is interrupted: the file it added is
# removed, and it says so.
step_interrupted() {
    if [ -n "$backports_file" ]; then
        {
            echo "The set-up was stopped before apt took the source it added: $backports_file"
            echo "is removed again, and apt's sources are as they were."
        } >&2
    fi
    remove_step_files
}

# What the set-up leaves where it stops before it has changed apt's sources; in the main path it
# has installed nothing either.
left_as_it_was() {
    if [ "$mode" = backports ]; then
        echo "apt's sources are as they were."
    else
        echo "The set-up has installed nothing; apt's sources are as they were."
    fi
}

# Stops the set-up with the lines CAUSE up to an argument --, then what it leaves as it was, then
# the lines ADVICE: stop_as_it_was CAUSE... -- ADVICE...
stop_as_it_was() {
    {
        while [ $# -gt 0 ] && [ "$1" != -- ]; do
            printf '%s\n' "$1"
            shift
        done
        left_as_it_was
        [ $# -eq 0 ] || shift
        [ $# -eq 0 ] || printf '%s\n' "$@"
    } >&2
    exit 1
}

# The start of the apt step, which changes nothing: apt updates its lists, and its warnings are
# shown, each once; the sources it could not reach are named, and the release is read (os_release).
# first_update, warnings and unreached keep the update's messages, its warnings and those sources;
# first_release_files keeps apt's Release files as they were before it.
apt_step_begin() {
    local parts lists lock folder
    export DEBIAN_FRONTEND=noninteractive
    eval "$(apt-config shell parts Dir::Etc::sourceparts/d lists Dir::State::lists/d)"
    if [ "$(id -u)" -ne 0 ] && ! { [ -w "$parts" ] && [ -w "$lists" ]; }; then
        {
            echo "The step adds a source to $parts and updates apt's lists in $lists,"
            echo "which needs root. Run it as root (sudo bash tools/setup.sh $mode)."
        } >&2
        exit 1
    fi
    trap step_interrupted EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    # apt knows each repository's origin and codename from its Release file: update first.
    first_release_files=$(release_files)
    if ! first_update=$(apt-get update -qq 2>&1); then
        printf '%s\n' "$first_update" >&2
        if lock=$(apt_lock_named "$first_update"); then
            say_apt_in_use "$lock" "$(left_as_it_was)"
            exit 1
        fi
        if folder=$(apt_temp_named "$first_update"); then
            stop_as_it_was "apt cannot make a file in the temporary folder $folder" \
                "(apt's message above): it is read-only or full, or apt may not write in it." \
                -- \
                "Let TMPDIR name a folder that can be written in and has room, then run the" \
                "set-up again."
        fi
        if folder=$(temp_folder_without_room); then
            stop_as_it_was \
                "apt-get update fails (apt's message above), and the temporary folder in which apt" \
                "makes its files cannot take a file of 1 MiB: it is full or read-only." \
                "    $folder" -- \
                "Let TMPDIR name a folder that can be written in and has room, then run the" \
                "set-up again."
        fi
        stop_as_it_was \
            "apt-get update fails before the set-up has changed anything (apt's message above)." \
            -- "Repair the sources it names, then run the set-up again."
    fi

    # An address that does not answer only warns, and apt goes on without its lists, or with those
    # of an earlier update. The warnings are shown, each once, and the sources named.
    warnings=$(apt_warnings "$first_update")
    [ -z "$warnings" ] || printf '%s\n' "$warnings" >&2
    unreached=$(sources_unreached "$first_update" "$first_release_files")
    if [ -n "$unreached" ]; then
        {
            echo "apt could not reach these sources (apt-get update's warnings above):"
            printf '%s\n' "$unreached" | sed 's/^/    /'
        } >&2
    fi
    os_release
}

# The apt step has ended without stopping: what it added stays.
apt_step_end() {
    backports_file=
    remove_step_files
    trap - EXIT HUP INT TERM
}

# Elsewhere than on Debian 12 a source for bookworm-backports would mix two releases: the set-up
# stops unless apt offers ngspice 46 or later already, which is then installed without a release
# (ngspice_release empty).
ngspice_on_this_release() {
    local candidate
    on_debian_12 && return
    candidate=$(LC_ALL=C apt-cache policy ngspice |
        awk '$1 == "Candidate:" && $2 != "(none)" { print $2 }')
    if ngspice_46_among "$candidate"; then
        echo "apt offers ngspice $candidate on $os_name; the set-up adds no source."
        ngspice_release=
        return
    fi
    stop_as_it_was "The set-up is for Debian 12 (bookworm); this machine runs $os_name." \
        "apt offers ngspice ${candidate:-none} here, not 46 or later, and a source for" \
        "bookworm-backports would mix two releases." -- \
        "Install ngspice 46 or later for this release by other means, then run the set-up" \
        "again."
}

# Whether apt can download what its install with the arguments ARGUMENT... would download. A dry
# run passes on lists that apt keeps from an earlier update, while the install would fail to fetch
# the packages from a source that this update could not reach. apt-get --print-uris names the files
# the install would fetch (not those in apt's cache); where one lies on the address of a source apt
# could not reach, the set-up removes the source it added, if any, and stops.
downloads_reachable() {
    local out_of_reach
    [ -n "$unreached" ] || return 0
    # shellcheck disable=SC2016 # the awk program's own $1
    out_of_reach=$(apt-get install --print-uris -qq --no-install-recommends "$@" 2> /dev/null |
        UNREACHED=$unreached awk '
            BEGIN {
                n = split(ENVIRON["UNREACHED"], source, "\n")
                for (i = 1; i <= n; i++) sub(/ .*/, "", source[i])
            }
            {
                uri = $1
                gsub(/^\047|\047$/, "", uri)
                for (i = 1; i <= n; i++)
                    if (source[i] != "" && index(uri, source[i]) == 1) { print uri; next }
            }' || true)
    [ -n "$out_of_reach" ] || return 0
    if [ -n "$backports_file" ]; then
        echo "The source the set-up added ($backports_file) is removed again." >&2
        remove_step_files
        apt-get update -qq > /dev/null 2>&1 || true
    fi
    stop_as_it_was \
        "apt cannot download what is missing: it knows these files from lists of an earlier" \
        "update, on sources it could not reach now (named above):" \
        "$(printf '%s\n' "$out_of_reach" | sed 's/^/    /')" -- \
        "Run the set-up again once the network lets apt-get update reach them."
}

# Whether apt can install the packages PACKAGE...: a dry run, which changes nothing and takes no
# lock, and downloads_reachable. Where it cannot, the set-up shows apt's message and stops, saying
# why where it can tell: sources apt could not reach, or a release other than Debian 12.
packages_installable() {
    local output
    if output=$(apt-get install -s -qq --no-install-recommends "$@" 2>&1 > /dev/null); then
        downloads_reachable "$@"
        return
    fi
    printf '%s\n' "$output" >&2
    if [ -n "$unreached" ]; then
        stop_as_it_was "apt cannot install what is missing (apt's message above):" "    $*" \
            "apt knows packages only from the sources it reaches, and it could not reach those" \
            "named above." -- \
            "Run the set-up again once the network lets apt-get update reach them."
    fi
    if ! on_debian_12; then
        stop_as_it_was "The set-up is for Debian 12 (bookworm); this machine runs $os_name," \
            "where apt cannot install what is missing (apt's message above):" "    $*" -- \
            "Install these for this release by other means, then run the set-up again."
    fi
    stop_as_it_was "apt cannot install what is missing (apt's message above):" "    $*" -- \
        "Let apt's sources name Debian's own archive of bookworm, or repair what apt names," \
        "then run the set-up again."
}

# On Debian 12, after apt_step_begin: makes apt offer ngspice 46 or later from Debian's
# bookworm-backports, or stops with apt as it was.
offer_ngspice_from_backports() {
    local parts preferences preference_parts output before notes entries entry unreached_now
    local file target stanza extension lock candidate offered folder
    eval "$(apt-config shell parts Dir::Etc::sourceparts/d \
        preferences Dir::Etc::preferences/f preference_parts Dir::Etc::preferencesparts/d)"
    # The messages of the last update and apt's Release files before it: the first one's, until the
    # step updates again.
    output=$first_update
    before=$first_release_files
    notes=

    entries=$(apt_entries)
    if ! printf '%s\n' "$entries" | awk -F'\t' '
            $1 == "Debian Backports" && $2 == "bookworm-backports" { found = 1 }
            END { exit !found }'; then
        entry=$(printf '%s\n' "$entries" | awk -F'\t' '
            $1 == "Debian" && $2 == "bookworm" && !chosen { print $3 "\t" $5; chosen = 1 }')
        if [ -z "$entry" ] && [ -n "$unreached" ]; then
            stop_as_it_was \
                "apt knows no Release file of Debian's own archive of bookworm yet: it may be" \
                "among the sources apt could not reach (named above)." -- \
                "Run the set-up again once apt-get update reaches the archive."
        fi
        if [ -z "$entry" ]; then
            {
                echo "apt knows no source for Debian's own archive of bookworm (a Release file of"
                echo "Origin \"Debian\" and Codename \"bookworm\"; another vendor's repository whose"
                echo "suite is called bookworm does not count). ngspice 46 comes from the suite"
                echo "bookworm-backports of Debian's archive. Add a source for it, for example a file"
                echo "${parts}debian-backports.sources holding"
                echo "    Types: deb"
                echo "    URIs: <the Debian archive or your mirror of it>"
                echo "    Suites: bookworm-backports"
                echo "    Components: main"
                echo "    Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
                echo "and run the set-up again."
            } >&2
            exit 1
        fi
        file=${entry#*$'\t'}
        file=${file%:*}
        case "$file" in
            *.sources) extension=sources ;;
            *) extension=list ;;
        esac
        if folder=$(temp_folder_without_room); then
            stop_as_it_was "The temporary folder in which apt is to read the copy of the source entry" \
                "cannot take a file of 1 MiB: it is full or read-only." "    $folder" -- \
                "Let TMPDIR name a folder that can be written in and has room, then run the" \
                "set-up again."
        fi
        if ! scratch=$(mktemp -d) || ! mkdir "$scratch/parts"; then
            stop_as_it_was \
                "The set-up cannot make a folder in the temporary folder ${TMPDIR:-/tmp}" \
                "(mktemp's message above), where apt is to read the copy of the source entry." -- \
                "Let TMPDIR name a folder that can be written in, then run the set-up again."
        fi
        # The copy must name the archive apt named; otherwise it was not read as apt reads it.
        if ! stanza=$(backports_entry "$file" "${entry##*:}") ||
            ! names_backports_on "$stanza" "$extension" "${entry%%$'\t'*}" "$scratch"; then
            {
                echo "The source entry ${entry#*$'\t'} of Debian's bookworm could not be read to"
                echo "copy it for bookworm-backports. Add a source for the suite bookworm-backports"
                echo "on the same archive (${entry%%$'\t'*}) with the same options, and run the"
                echo "set-up again."
            } >&2
            exit 1
        fi
        rm -rf -- "$scratch"
        scratch=
        target="${parts}vexal-bookworm-backports.$extension"
        # Whatever stands there, a link too, even one to nothing, is left as it is.
        if [ -e "$target" ] || [ -L "$target" ]; then
            {
                echo "$target is there already, but apt takes no bookworm-backports from it."
                if [ -L "$target" ]; then
                    echo "It is a link (to $(readlink -- "$target")); the set-up writes through none."
                fi
                echo "Repair or remove it, then run the set-up again."
            } >&2
            exit 1
        fi

        if [ ! -d "$parts" ]; then
            stop_as_it_was "apt's folder for source parts, $parts, is missing." -- \
                "Make the folder, then run the set-up again."
        fi
        # Readable by every user whatever root's umask is. The file is written under a name apt
        # skips and then linked to the target, which fails where anything has come to stand there
        # meanwhile: nothing is ever written through a link.
        if ! backports_temp=$(mktemp "${parts}.vexal-bookworm-backports.XXXXXX"); then
            stop_as_it_was "apt's folder for source parts, $parts, cannot be written in" \
                "(mktemp's message above)." -- \
                "Make the folder writable, then run the set-up again."
        fi
        echo "Adding bookworm-backports to apt's sources: $target"
        chmod 644 "$backports_temp"
        printf '%s\n' "$stanza" > "$backports_temp"
        if ! ln -- "$backports_temp" "$target"; then
            stop_as_it_was "$target could not be written." --
        fi
        backports_file=$target
        rm -f -- "$backports_temp"
        backports_temp=
        before=$(release_files)
        if ! output=$(apt-get update -qq 2>&1); then
            remove_step_files
            apt-get update -qq >/dev/null 2>&1 || true
            printf '%s\n' "$output" >&2
            if lock=$(apt_lock_named "$output"); then
                say_apt_in_use "$lock" \
                    "The source the set-up added is removed again; apt's sources are as they were."
                exit 1
            fi
            {
                echo "apt-get update fails with the source the set-up added (apt's message above):"
                printf '%s\n' "$stanza" | sed 's/^/    /'
                echo "The file is removed again."
            } >&2
            stop_as_it_was -- \
                "Add a source for Debian's suite bookworm-backports that apt can use, then run" \
                "the set-up again."
        fi
        # The warnings that the added source brings, each once.
        notes=$(apt_warnings "$output" | grep -vxF -f <(printf '%s\n' "$warnings") || true)
    fi

    ngspice_policy
    if ! ngspice_46_among "$offered" "$candidate"; then
        # Named before the added source is removed, while apt still reads it.
        unreached_now=$(sources_unreached "$output" "$before")
        {
            if [ -n "$notes" ]; then
                echo "apt-get update warned with the source the set-up added:"
                printf '%s\n' "$notes"
            fi
            if ngspice_46_among "$offered"; then
                echo "Debian's bookworm-backports offers ngspice $(printf '%s' "$offered" | paste -sd ' '),"
                echo "but a pin in apt's preferences ($preferences or $preference_parts) keeps it"
                echo "from being installed: with bookworm-backports preferred, apt takes ${candidate:-none}."
                echo "apt-cache policy -t bookworm-backports ngspice:"
                apt-cache policy -t bookworm-backports ngspice
            else
                echo "apt offers no ngspice 46 or later from Debian's bookworm-backports:"
                apt-cache madison ngspice
            fi
        } >&2
        if [ -n "$backports_file" ]; then
            echo "The source the set-up added ($backports_file) is removed again." >&2
            remove_step_files
            apt-get update -qq >/dev/null 2>&1 || true
        fi
        if ngspice_46_among "$offered"; then
            stop_as_it_was -- \
                "Let the pin allow ngspice 46 or later from bookworm-backports, then run the" \
                "set-up again."
        elif [ -n "$unreached_now" ]; then
            stop_as_it_was \
                "Sources apt could not reach, which may offer it (apt's warnings above):" \
                "$(printf '%s\n' "$unreached_now" | sed 's/^/    /')" -- \
                "Run the set-up again once the network lets apt-get update reach them."
        elif [ -n "$notes$warnings" ]; then
            stop_as_it_was -- \
                "Repair the source apt warns of, or add a source for Debian's suite" \
                "bookworm-backports that offers ngspice 46 or later, then run the set-up again."
        else
            stop_as_it_was -- \
                "Add a source for Debian's suite bookworm-backports that offers it, then run the" \
                "set-up again."
        fi
    fi
}

# The sanitizers' options for the test run's second pass, as NAME=VALUE words in sanitizer_env. The
# suppressions file is named by its full path. The sanitizers split their option strings at blanks,
# colons and commas, so the path is quoted, with a quote character it does not hold: their parser
# knows no escapes, and a path holding both quote characters cannot be named.
sanitizer_environment() {
    local suppressions=$PWD/tests/support/lsan.supp quote='"'
    case "$suppressions" in
        *\"*\'*|*\'*\"*)
            {
                echo "The sanitizers' options cannot name $suppressions:"
                echo "its path holds both a single and a double quote. Move the checkout to a folder"
                echo "whose path holds at most one of them, then run the set-up again."
            } >&2
            exit 1
            ;;
        *\"*) quote="'" ;;
    esac
    # The suppressions name the libraries' own leaks; the accessibility bridge, which GTK would
    # load at start and which leaks on every start, is not loaded. The sanitizer runtime of g++ 12
    # takes some blocks of thread-local storage for a layout of old C libraries and then, now and
    # then, crashes in its leak check at the end of a test; it needs not to watch __tls_get_addr,
    # since the C library allocates those blocks on the heap, where the leak check finds them
    # anyway.
    sanitizer_env=(ASAN_OPTIONS=intercept_tls_get_addr=0
                   "LSAN_OPTIONS=suppressions=$quote$suppressions$quote:print_suppressions=0"
                   UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
                   NO_AT_BRIDGE=1)
}

case "$mode" in
    backports)
        apt_step_begin
        ngspice_on_this_release
        [ -z "$ngspice_release" ] || offer_ngspice_from_backports
        apt_step_end
        exit 0
        ;;
    sanitized)
        sanitizer_environment
        export "${sanitizer_env[@]}"
        exec "$@"
        ;;
    test)
        # Before anything is installed or built: a checkout the sanitizers cannot be told of stops
        # here.
        sanitizer_environment
        ;;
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

# The version of PACKAGE that dpkg has installed, empty where none is: the package's status ends in
# "ok installed", whether it is to be kept (install) or held at its version (hold, as apt-mark hold
# marks it). A package removed with its configuration files kept (deinstall ok config-files) still
# has a version in dpkg's database, but is not installed.
installed_version() {
    # shellcheck disable=SC2016 # dpkg-query's fields
    dpkg-query -W -f='${Status}\t${Version}' "$1" 2> /dev/null |
        awk -F'\t' '$1 ~ / ok installed$/ { print $2 }' || true
}
missing=()
for p in "${packages[@]}"; do
    [ -n "$(installed_version "$p")" ] || missing+=("$p")
done
ngspice_version=$(installed_version ngspice)
need_ngspice=no
if [ -z "$ngspice_version" ] || ! dpkg --compare-versions "$ngspice_version" ge 46; then
    need_ngspice=yes
fi

# Installing needs root. Without it the set-up says what is missing before it touches anything;
# where nothing is missing, any user builds and tests.
if [ "$(id -u)" -ne 0 ] && { [ ${#missing[@]} -gt 0 ] || [ $need_ngspice = yes ]; }; then
    {
        echo "The set-up must install what is missing, which needs root:"
        [ ${#missing[@]} -eq 0 ] || echo "    packages: ${missing[*]}"
        [ $need_ngspice = no ] || echo "    ngspice 46 or later from Debian's bookworm-backports" \
            "${ngspice_version:+(installed: $ngspice_version)}"
        echo "Run it as root (sudo bash tools/setup.sh $mode), or have these installed first."
    } >&2
    exit 1
fi

# Before it installs anything, the set-up finds out whether it can finish: apt updates its lists
# once, and the release, the sources apt could not reach, whether apt can install the missing
# packages and whether it offers ngspice 46 or later (on Debian 12 from the backports, for which
# a source may be added), and whether it can download both from the sources it reached, are known
# before the first install. Where it cannot finish, it stops with nothing installed and apt's
# sources as they were, and says why.
if [ ${#missing[@]} -gt 0 ] || [ $need_ngspice = yes ]; then
    echo "Updating apt's lists"
    apt_step_begin
    [ $need_ngspice = no ] || ngspice_on_this_release
    [ ${#missing[@]} -eq 0 ] || packages_installable "${missing[@]}"
    [ $need_ngspice = no ] || [ -z "$ngspice_release" ] || offer_ngspice_from_backports
    [ $need_ngspice = no ] || downloads_reachable ${ngspice_release:+-t "$ngspice_release"} ngspice
    apt_step_end
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ $need_ngspice = yes ]; then
    echo "Installing ngspice 46 or later"
    apt_get install -y -qq --no-install-recommends ${ngspice_release:+-t "$ngspice_release"} ngspice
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
    run_suite() { # BUILD-FOLDER [NAME=VALUE...]: the variables set for the tests
        local folder=$1
        shift
        env "$@" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
            ctest --test-dir "$folder" --output-on-failure -j "$(nproc)"
    }
    run_suite "$build"

    # The whole suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer: a
    # memory fault, a leak or undefined behaviour in the program fails the test that meets it.
    # The plain build above is the warning gate.
    sanitize_build="${build}-sanitize"
    cmake -S . -B "$sanitize_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVEXAL_WARNINGS_AS_ERRORS=OFF -DVEXAL_SANITIZE=ON
    cmake --build "$sanitize_build" -j "$(nproc)"
    run_suite "$sanitize_build" "${sanitizer_env[@]}"
else
    # Started in the folder the set-up was started in, the program finds a document named relative
    # to that folder, and remembers it by its full path.
    program=$(cd "$build/bin" && pwd)/vexal
    cd -- "$caller"
    exec "$program" "$@"
fi
