#!/usr/bin/env bash
# The sanitizers' options of the set-up's test run (tools/setup.sh sanitized COMMAND), for checkouts
# in folders whose paths hold what the sanitizers' option parser splits at or quotes with. Each
# folder gets a copy of the set-up and a suppressions file of its own; a small program built with
# AddressSanitizer and UndefinedBehaviorSanitizer, run through the set-up, loses one block that the
# suppressions name and, asked to, one that they do not. The options are taken where the first
# block's leak is not reported and the second one's is.
#   setup_sanitize_test.sh PATH-OF-setup.sh
set -uo pipefail
# shellcheck source=checks.sh source-path=SCRIPTDIR
. "$(dirname "$0")/checks.sh"

cat > "$dir/leak.cpp" <<'EOT'
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Each block is filled so that the allocation is kept, and the pointer to it is dropped.
extern "C" __attribute__((noinline)) void* vexal_kept_block(std::size_t size)
{
    void* block = std::malloc(size);
    std::memset(block, 1, size);
    return block;
}

extern "C" __attribute__((noinline)) void* vexal_lost_block(std::size_t size)
{
    void* block = std::malloc(size);
    std::memset(block, 2, size);
    return block;
}

static void* volatile sink;

int main(int argc, char** argv)
{
    sink = vexal_kept_block(1111);
    if (argc > 1 && std::strcmp(argv[1], "lose") == 0)
        sink = vexal_lost_block(2222);
    sink = nullptr;
    std::fputs("ran\n", stderr);
    return 0;
}
EOT
if ! g++ -g -O0 -fsanitize=address,undefined -o "$dir/leak" "$dir/leak.cpp" 2> "$dir/build"; then
    echo "FAIL: the program does not build: $(cat "$dir/build")"
    exit 1
fi

# check FOLDER ARGUMENT ok|leak|refused: runs the program with ARGUMENT through the set-up copied
# into FOLDER. ok: it runs and ends with status 0, no leak reported; leak: it runs and the leak
# check reports the block of 2222 bytes only; refused: the set-up stops before running it and says
# why.
check() {
    local folder=$1 argument=$2 want=$3 status=0
    local root="$dir/$folder"
    local name="'$folder', $want"
    mkdir -p "$root/tools" "$root/tests/support"
    cp "$setup" "$root/tools/setup.sh"
    printf '# The block the test program keeps on purpose.\nleak:vexal_kept_block\n' \
        > "$root/tests/support/lsan.supp"
    (cd "$dir" && bash "$root/tools/setup.sh" sanitized "$dir/leak" "$argument") \
        > "$dir/output" 2>&1 || status=$?
    local output
    output=$(cat "$dir/output")
    if [ "$want" = refused ]; then
        [ $status -ne 0 ] || fail "$name: status 0"
        ! grep -q '^ran$' <<< "$output" || fail "$name: the program ran:"$'\n'"$output"
        grep -q 'both a single and a double quote' <<< "$output" ||
            fail "$name: the message does not say why:"$'\n'"$output"
        return
    fi
    grep -q '^ran$' <<< "$output" || fail "$name: the program did not run:"$'\n'"$output"
    ! grep -q '1111 byte' <<< "$output" ||
        fail "$name: the suppressed leak is reported:"$'\n'"$output"
    if [ "$want" = ok ]; then
        [ $status -eq 0 ] || fail "$name: status $status:"$'\n'"$output"
    else
        [ $status -ne 0 ] || fail "$name: status 0 with a leak"
        grep -q 'Direct leak of 2222 byte' <<< "$output" ||
            fail "$name: the leak is not reported:"$'\n'"$output"
    fi
}

# A plain folder, a space, each quote character, and the parser's other separators; then both quote
# characters, which the options cannot hold.
while IFS='|' read -r folder argument want; do
    check "$folder" "$argument" "$want"
done <<'EOT'
Projects|keep|ok
Projects|lose|leak
My Projects|keep|ok
My Projects|lose|leak
Bob's Projects|lose|leak
The "best" Projects|lose|leak
a:b,c=d Projects|lose|leak
Bob's "best" Projects|keep|refused
EOT

finish_checks
