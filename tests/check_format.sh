#!/bin/bash
# Every C++ source and header of the project must be formatted as the root .clang-format asks;
# prints what clang-format would change otherwise. In a git checkout the files are the tracked
# ones; in an unpacked copy, those in the source folders.
# Usage: check_format.sh SOURCE_DIR [CLANG_FORMAT]
set -euo pipefail
cd "$1"
format=${2:-clang-format}

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    while IFS= read -r -d '' file; do
        # A file deleted but not yet removed from the index is no source any more.
        [ -e "$file" ] && files+=("$file")
    done < <(git ls-files -z -- '*.cpp' '*.h')
else
    while IFS= read -r -d '' file; do
        files+=("$file")
    done < <(find app benchmarks model platform res tests views \
                  \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "no sources found" >&2
    exit 1
fi
"$format" --dry-run -Werror --style=file "${files[@]}"
echo "${#files[@]} sources are formatted"
