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
# so apt works as before and a second run starts clean. Where apt is in use by another program, the
# archive cannot be reached or the machine is not Debian 12, the step leaves apt as it was and says
# which.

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
# copy is written to the folder scratch, which holds an empty folder parts; the folder is removed.
names_backports_on() {
    local text=$1 extension=$2 uri=$3
    # Called as a condition, where a failing command does not end the script.
    printf '%s\n' "$text" > "$scratch/copy.$extension" || return 1
    apt-get indextargets --no-release-info 'Identifier: Packages' \
        -o Dir::Etc::sourcelist="$scratch/copy.$extension" \
        -o Dir::Etc::sourceparts="$scratch/parts" \
        --format $'$(REPO_URI)\t$(RELEASE)' 2> /dev/null > "$scratch/entries" || true
    local status=0
    URI=$uri awk -F'\t' '
        $2 != "bookworm-backports" { other = 1 }
        $1 == ENVIRON["URI"] && $2 == "bookworm-backports" { found = 1 }
        END { exit !(found && !other) }
    ' "$scratch/entries" || status=1
    rm -rf -- "$scratch"
    scratch=
    return $status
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
# (PRETTY_NAME, or else ID and VERSION_ID), all empty where there is no such file. The file is read,
# never run: a value is the text after NAME=, its enclosing quotes and backslashes taken off and
# control characters dropped.
os_release() {
    local root file pretty
    eval "$(apt-config shell root Dir/d)"
    os_id=
    os_version_id=
    os_name=
    for file in "${root}etc/os-release" "${root}usr/lib/os-release"; do
        [ -f "$file" ] || continue
        os_id=$(os_release_value "$file" ID)
        os_version_id=$(os_release_value "$file" VERSION_ID)
        pretty=$(os_release_value "$file" PRETTY_NAME)
        os_name=${pretty:-${os_id:-linux}${os_version_id:+ $os_version_id}}
        return
    done
}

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

offer_ngspice_from_backports() {
    local parts lists preferences preference_parts output warnings notes entries entry unreached
    local file target stanza extension lock os_id os_version_id os_name candidate offered
    export DEBIAN_FRONTEND=noninteractive
    eval "$(apt-config shell parts Dir::Etc::sourceparts/d lists Dir::State::lists/d \
        preferences Dir::Etc::preferences/f preference_parts Dir::Etc::preferencesparts/d)"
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
    if ! output=$(apt-get update -qq 2>&1); then
        printf '%s\n' "$output" >&2
        if lock=$(apt_lock_named "$output"); then
            say_apt_in_use "$lock" "apt's sources are as they were."
        else
            {
                echo "apt-get update fails before the set-up has changed anything (apt's message above)."
                echo "Repair the sources it names, then run the set-up again."
            } >&2
        fi
        exit 1
    fi

    # An address that does not answer only warns, and apt goes on without its lists. The warnings
    # are shown, each once.
    warnings=$(apt_warnings "$output")
    [ -z "$warnings" ] || printf '%s\n' "$warnings" >&2
    notes=

    # Elsewhere than on Debian 12 a source for bookworm-backports would mix two releases: the step
    # stops unless apt offers ngspice 46 or later already.
    os_release
    if [ -n "$os_name" ] && ! { [ "$os_id" = debian ] && [ "$os_version_id" = 12 ]; }; then
        candidate=$(LC_ALL=C apt-cache policy ngspice |
            awk '$1 == "Candidate:" && $2 != "(none)" { print $2 }')
        if ngspice_46_among "$candidate"; then
            echo "apt offers ngspice $candidate on $os_name; the set-up adds no source."
            ngspice_release=
            remove_step_files
            trap - EXIT HUP INT TERM
            return
        fi
        {
            echo "The set-up is for Debian 12 (bookworm); this machine runs $os_name."
            echo "apt offers ngspice ${candidate:-none} here, not 46 or later, and a source for"
            echo "bookworm-backports would mix two releases; apt's sources are as they were."
            echo "Install ngspice 46 or later for this release by other means, then run the set-up"
            echo "again."
        } >&2
        exit 1
    fi

    entries=$(apt_entries)
    if ! printf '%s\n' "$entries" | awk -F'\t' '
            $1 == "Debian Backports" && $2 == "bookworm-backports" { found = 1 }
            END { exit !found }'; then
        entry=$(printf '%s\n' "$entries" | awk -F'\t' '
            $1 == "Debian" && $2 == "bookworm" && !chosen { print $3 "\t" $5; chosen = 1 }')
        unreached=
        [ -n "$entry" ] || unreached=$(sources_without_lists)
        if [ -n "$unreached" ]; then
            {
                echo "apt could not reach these sources (apt-get update's warnings above), so it"
                echo "knows no Release file of Debian's own archive of bookworm yet:"
                printf '%s\n' "$unreached" | sed 's/^/    /'
                echo "apt's sources are as they were. Run the set-up again once apt-get update reaches"
                echo "the archive."
            } >&2
            exit 1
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
        if ! scratch=$(mktemp -d) || ! mkdir "$scratch/parts"; then
            {
                echo "The set-up cannot make a folder in the temporary folder ${TMPDIR:-/tmp}"
                echo "(mktemp's message above), where apt is to read the copy of the source entry."
                echo "apt's sources are as they were. Let TMPDIR name a folder that can be written in,"
                echo "then run the set-up again."
            } >&2
            exit 1
        fi
        # The copy must name the archive apt named; otherwise it was not read as apt reads it.
        if ! stanza=$(backports_entry "$file" "${entry##*:}") ||
            ! names_backports_on "$stanza" "$extension" "${entry%%$'\t'*}"; then
            {
                echo "The source entry ${entry#*$'\t'} of Debian's bookworm could not be read to"
                echo "copy it for bookworm-backports. Add a source for the suite bookworm-backports"
                echo "on the same archive (${entry%%$'\t'*}) with the same options, and run the"
                echo "set-up again."
            } >&2
            exit 1
        fi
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
            {
                echo "apt's folder for source parts, $parts, is missing."
                echo "apt's sources are as they were. Make the folder, then run the set-up again."
            } >&2
            exit 1
        fi
        # Readable by every user whatever root's umask is. The file is written under a name apt
        # skips and then linked to the target, which fails where anything has come to stand there
        # meanwhile: nothing is ever written through a link.
        if ! backports_temp=$(mktemp "${parts}.vexal-bookworm-backports.XXXXXX"); then
            {
                echo "apt's folder for source parts, $parts, cannot be written in"
                echo "(mktemp's message above); apt's sources are as they were. Make the folder"
                echo "writable, then run the set-up again."
            } >&2
            exit 1
        fi
        echo "Adding bookworm-backports to apt's sources: $target"
        chmod 644 "$backports_temp"
        printf '%s\n' "$stanza" > "$backports_temp"
        if ! ln -- "$backports_temp" "$target"; then
            echo "$target could not be written; apt's sources are as they were." >&2
            exit 1
        fi
        backports_file=$target
        rm -f -- "$backports_temp"
        backports_temp=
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
                echo "The file is removed again; apt's sources are as they were. Add a source"
                echo "for Debian's suite bookworm-backports that apt can use, then run the set-up"
                echo "again."
            } >&2
            exit 1
        fi
        # The warnings that the added source brings, each once.
        notes=$(apt_warnings "$output" | grep -vxF -f <(printf '%s\n' "$warnings") || true)
    fi

    ngspice_policy
    if ! ngspice_46_among "$offered" "$candidate"; then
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
        {
            if ngspice_46_among "$offered"; then
                echo "Let the pin allow ngspice 46 or later from bookworm-backports, then run the"
                echo "set-up again."
            elif [ -n "$notes$warnings" ]; then
                echo "Repair the source apt warns of, or add a source for Debian's suite"
                echo "bookworm-backports that offers ngspice 46 or later, then run the set-up again."
            else
                echo "Add a source for Debian's suite bookworm-backports that offers it, then run the"
                echo "set-up again."
            fi
        } >&2
        exit 1
    fi
    # apt has taken the file: it stays.
    backports_file=
    remove_step_files
    trap - EXIT HUP INT TERM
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
        offer_ngspice_from_backports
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
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
ngspice_version=$(dpkg-query -W -f='${Version}' ngspice 2>/dev/null || true)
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

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ $need_ngspice = yes ]; then
    echo "Installing ngspice 46 or later"
    offer_ngspice_from_backports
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
    exec "$build/bin/vexal" "$@"
fi
