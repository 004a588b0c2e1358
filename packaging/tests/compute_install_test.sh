#!/usr/bin/env bash
# compute_install_test.sh BUILD_DIR BUILT_NORMGRID
# A build without the desktop's part (the preset `compute`) installed into a temporary DESTDIR:
# the three programs and slurm-sweep in bin/, their man pages and the docs, and nothing of the
# desktop's (no window, module, desktop entry or icon); the installed program runs headless as the built
# one and refuses the window, a movie and a JPEG in one line each. The folder is removed however
# the test ends.
set -euo pipefail
build=$1 built_normgrid=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install"; }
installed=$(cd "$work/root" && find ./usr/bin -type f | sort | tr '\n' ' ')
[ "$installed" = "./usr/bin/normgrid ./usr/bin/slurm-sweep ./usr/bin/sortgrid ./usr/bin/walkflow " ] ||
    fail "installed in bin/: $installed"
unexpected=$(cd "$work/root" && find . -type f | grep -vE '^\./usr/(bin/[a-z-]+|share/man/man1/[a-z-]+\.1\.gz|share/doc/populace/.*)$' || true)
[ -z "$unexpected" ] || fail "installed besides the programs, their pages and the docs: $unexpected"

normgrid=$work/root/usr/bin/normgrid
run=(--headless --seed 1 --rounds 3 --dimsize 4)
(cd "$work" && "$normgrid" "${run[@]}") >"$work/installed.log" || fail "installed normgrid failed"
(cd "$work" && "$built_normgrid" "${run[@]}") >"$work/built.log"
cmp -s "$work/installed.log" "$work/built.log" || fail "installed normgrid's log differs from the built one's"

# What needs the desktop's part: one line on standard error, status 2, nothing written.
refused() {
    local says=$1
    shift
    local status=0
    (cd "$work" && "$normgrid" "$@") >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "normgrid $*: status $status"
    [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" -eq 1 ] || fail "normgrid $*: $(cat "$work/err")"
    grep -q "^normgrid: .*$says" "$work/err" || fail "normgrid $*: $(cat "$work/err")"
}
refused "this build has no window: .*; use --headless" --seed 1
refused "no movie module" "${run[@]}" --movie m.gif
refused "needs the Qt module" "${run[@]}" --picture p.jpg
[ -z "$(find "$work" -maxdepth 1 \( -name "m.gif*" -o -name "p.jpg*" \))" ] ||
    fail "a refused run left files"
echo "installed: $installed"
