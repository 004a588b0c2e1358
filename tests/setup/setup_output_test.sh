#!/usr/bin/env bash
# setup_output_test.sh <source dir>: the set-up scripts keep standard output for the program.
# scripts/install-deps and ./run run against stand-ins for dpkg-query, apt-get, sudo, cmake and
# the program (first on PATH, in a temporary folder), each printing to standard output; only the
# program's line may reach it.
set -euo pipefail
source_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/setup_output_test.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    for f in "$work"/out "$work"/err; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
    exit 1
}

mkdir -p "$work/bin"
stub() {  # stub NAME BODY: a command on PATH that runs BODY
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/bin/$1"
    chmod +x "$work/bin/$1"
}
stub dpkg-query 'if [ -e "$STUB_ALL_PRESENT" ]; then echo "install ok installed"; fi'
stub apt-get 'echo "apt-get $*"; echo "apt-get warning" >&2'
stub sudo 'exec "$@"'
stub cmake 'echo "cmake $*"; [ ! -e "$STUB_CMAKE_FAILS" ]'
export PATH="$work/bin:$PATH"
export STUB_ALL_PRESENT="$work/all_present" STUB_CMAKE_FAILS="$work/cmake_fails"

# install-deps: nothing to do prints nothing; installing prints apt-get's output on stderr only.
touch "$STUB_ALL_PRESENT"
"$source_dir/scripts/install-deps" >"$work/out" 2>"$work/err" || fail "install-deps (all present)"
[ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "install-deps printed with all present"
rm "$STUB_ALL_PRESENT"
"$source_dir/scripts/install-deps" >"$work/out" 2>"$work/err" || fail "install-deps (missing)"
[ ! -s "$work/out" ] || fail "install-deps wrote to standard output"
grep -q "^apt-get install .*cmake" "$work/err" || fail "apt-get's output is not on standard error"

# ./run in a copy of the tree whose set-up steps and program are stand-ins.
mkdir -p "$work/tree/scripts" "$work/tree/build/release/normgrid" "$work/caller"
cp "$source_dir/run" "$work/tree/run"
printf '#!/usr/bin/env bash\necho "installing"\n' >"$work/tree/scripts/install-deps"
printf '#!/usr/bin/env bash\necho "program $*"\n' >"$work/tree/build/release/normgrid/normgrid"
chmod +x "$work/tree/scripts/install-deps" "$work/tree/build/release/normgrid/normgrid"
cd "$work/caller"
"$work/tree/run" normgrid --headless --seed 1 >"$work/out" 2>"$work/err" || fail "./run"
[ "$(cat "$work/out")" = "program --headless --seed 1" ] || fail "./run's standard output"
grep -q "^installing" "$work/err" || fail "install-deps' output is not on standard error"
touch "$STUB_CMAKE_FAILS"
status=0
"$work/tree/run" normgrid --headless >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "./run after a failed build exited with $status"
[ ! -s "$work/out" ] || fail "./run wrote a failed build's output to standard output"
grep -q "^cmake --preset release" "$work/err" || fail "a failed build's output is not shown"
echo "set-up output stays on standard error"
