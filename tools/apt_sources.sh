#!/usr/bin/env bash
# Reads apt source files the way apt reads them, for tools/setup.sh: whether a suite is already
# enabled, and the source of Debian's backports suite made from the machine's own bookworm source.
# It only reads the files it is given; it changes nothing.
#
#   apt_sources.sh has-suite SUITE FILE...
#       exits 0 when an enabled "deb" entry of the files names SUITE, 1 otherwise
#   apt_sources.sh backports-stanza FILE...
#       prints a deb822 stanza for the suite bookworm-backports on the archive of the first enabled
#       "deb" entry that names the suite bookworm, with that entry's Signed-By; without such an
#       entry it says on standard error what to add and exits 1
#
# Files ending in ".sources" are read as deb822 stanzas, all others as one-line entries
# ("deb [options] URI suite component..."); files that do not exist are skipped.
set -euo pipefail

# Prints one line per enabled "deb" entry of the files: the suites, a tab, the first URI, a tab,
# and the entry's Signed-By as a field of a deb822 stanza, its line breaks written as "\n" (empty
# when the entry has none).
list_entries() {
    local file
    for file in "$@"; do
        [ -r "$file" ] || continue
        case "$file" in
            *.sources) deb822_entries "$file" ;;
            *) one_line_entries "$file" ;;
        esac
    done
}

deb822_entries() {
    awk '
        function words(text, list) { return split(text, list, /[ \t\n]+/) }
        function has_word(text, word,    list, n, i) {
            n = words(text, list)
            for (i = 1; i <= n; i++)
                if (list[i] == word) return 1
            return 0
        }
        function first_word(text,    list, n, i) {
            n = words(text, list)
            for (i = 1; i <= n; i++)
                if (list[i] != "") return list[i]
            return ""
        }
        function flush(    signed, suites) {
            if (has_word(value["types"], "deb") && tolower(first_word(value["enabled"])) != "no" &&
                first_word(value["uris"]) != "" && first_word(value["suites"]) != "") {
                signed = raw["signed-by"]
                if (signed != "")
                    signed = "Signed-By:" substr(signed, index(signed, ":") + 1)
                gsub(/\n/, "\\n", signed)
                suites = value["suites"]
                gsub(/[ \t\n]+/, " ", suites)
                printf "%s\t%s\t%s\n", suites, first_word(value["uris"]), signed
            }
            delete value
            delete raw
            field = ""
        }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ {
            # A continuation line of the field before it (a key block of Signed-By, say).
            if (field != "") {
                value[field] = value[field] "\n" $0
                raw[field] = raw[field] "\n" $0
            }
            next
        }
        {
            i = index($0, ":")
            if (i == 0) { field = ""; next }
            field = tolower(substr($0, 1, i - 1))
            value[field] = substr($0, i + 1)
            raw[field] = $0
        }
        END { flush() }
    ' "$1"
}

one_line_entries() {
    awk '
        $1 != "deb" { next }
        {
            i = 2
            signed = ""
            if (substr($i, 1, 1) == "[") {
                # Options in brackets, one or more words: "[arch=amd64 signed-by=/path]".
                options = ""
                for (; i <= NF; i++) {
                    options = options " " $i
                    if ($i ~ /\]$/) { i++; break }
                }
                gsub(/[][]/, " ", options)
                n = split(options, list, /[ \t]+/)
                for (k = 1; k <= n; k++)
                    if (tolower(substr(list[k], 1, 10)) == "signed-by=")
                        signed = "Signed-By: " substr(list[k], 11)
            }
            if (i + 1 > NF) next
            printf "%s\t%s\t%s\n", $(i + 1), $i, signed
        }
    ' "$1"
}

# Whether the space-separated suites name the suite.
names_suite() {
    local suites=$1 suite=$2 s
    for s in $suites; do
        [ "$s" = "$suite" ] && return 0
    done
    return 1
}

has_suite() {
    local suite=$1 suites uri signed
    shift
    while IFS=$'\t' read -r suites uri signed; do
        names_suite "$suites" "$suite" && return 0
    done < <(list_entries "$@")
    return 1
}

backports_stanza() {
    local suites uri signed
    while IFS=$'\t' read -r suites uri signed; do
        if names_suite "$suites" bookworm; then
            printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\n' "$uri"
            [ -z "$signed" ] || printf '%b\n' "$signed"
            return 0
        fi
    done < <(list_entries "$@")
    {
        echo "No apt source for Debian bookworm was found in: $*"
        echo "ngspice comes from the suite bookworm-backports of the archive that the machine"
        echo "uses for bookworm. Add a source for bookworm (a line \"deb URI bookworm main\" in"
        echo "/etc/apt/sources.list, URI being your Debian archive or mirror), or one for"
        echo "bookworm-backports, and run the set-up again."
    } >&2
    return 1
}

case "${1:-}" in
    has-suite)
        [ $# -ge 2 ] || { echo "usage: $0 has-suite SUITE FILE..." >&2; exit 2; }
        shift
        has_suite "$@"
        ;;
    backports-stanza)
        shift
        backports_stanza "$@"
        ;;
    *)
        echo "usage: $0 has-suite SUITE FILE... | backports-stanza FILE..." >&2
        exit 2
        ;;
esac
