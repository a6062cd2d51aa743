# shellcheck shell=bash
# Sourced by the set-up's tests: the path of the set-up from their first argument, a scratch folder
# (dir) removed on exit, fail to report a failed check, and finish_checks to end with the status.
# shellcheck disable=SC2034 # the tests that source this use it
setup=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

finish_checks() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
}
