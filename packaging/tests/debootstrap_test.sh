#!/usr/bin/env bash
# debootstrap_test.sh BUILD_DIR BUILT_NORMGRID CACHE_DIR
# Makes the Debian package and installs it with apt into a clean Debian 12 root (debootstrap's
# minbase, nothing else), as a user with a fresh system would; there, without a display, runs a
# small sweep, its summary and plot, and a headless run of each program, and checks the sweep
# and summary against the built programs' byte for byte; then purges the package and checks it
# left nothing behind.
#
# Needs root (chroot) and Debian's mirror (apt in the root): without either it says why and skips
# (status 77). The minbase root is kept in CACHE_DIR as debootstrap's tarball, and the packages
# apt fetched beside it, so that a rerun downloads only what changed. The root itself lives in a
# temporary folder, removed however the test ends. POPULACE_DEBIAN_MIRROR and
# POPULACE_DEBIAN_SECURITY choose other mirrors.
set -euo pipefail
build=$1 built_normgrid=$2 cache=$3
mirror=${POPULACE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${POPULACE_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
suite=bookworm

skip() {
    echo "skipped: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || skip "installing into a root folder needs root (chroot)"
command -v debootstrap >/dev/null || fail "no debootstrap (scripts/install-deps installs it)"
wget -q -T 20 -t 1 -O /dev/null "$mirror/dists/$suite/InRelease" ||
    skip "Debian's mirror $mirror cannot be reached"

work=$(mktemp -d)
root=$work/root
# Whatever debootstrap left mounted in the root (its second stage mounts /proc and /sys) is
# unmounted before the folder goes, and rm stays on this file system all the same.
cleanup() {
    local mounts
    mounts=$(awk -v top="$work/" 'index($2, top) == 1 { print $2 }' /proc/self/mounts | sort -r)
    for mount in $mounts; do
        umount -l "$mount" || true
    done
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
# A command in the root, with a plain environment: no display, no Qt platform, no session.
in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
# Every path of the root but the volatile ones (apt's and dpkg's own state, logs, home, /tmp).
snapshot() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run \
        -o -path ./tmp -o -path ./root -o -path ./var/cache -o -path ./var/lib/apt \
        -o -path ./var/lib/dpkg -o -path ./var/log \) -prune -o -print | cut -c2- | sort)
}

# The package, made as the install test makes it.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
debs=("$work"/package/populace_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single populace_*.deb made"

# The clean root, from the cached tarball (made once; debootstrap takes it by its full path).
mkdir -p "$cache/archives"
cache=$(cd "$cache" && pwd)
tarball=$cache/$suite-minbase.tgz
if [ ! -f "$tarball" ]; then
    debootstrap --variant=minbase --make-tarball="$work/minbase.tgz" "$suite" "$work/tarball" \
        "$mirror" >"$work/debootstrap.log" 2>&1 ||
        { tail -20 "$work/debootstrap.log" >&2; fail "debootstrap could not fetch $suite"; }
    mv "$work/minbase.tgz" "$tarball"
fi
debootstrap --variant=minbase --unpack-tarball="$tarball" "$suite" "$root" "$mirror" \
    >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log" >&2; fail "debootstrap could not make the root"; }
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security $suite-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# apt installs the package and what it declares, and nothing it merely recommends.
find "$cache/archives" -name '*.deb' -exec cp -t "$root/var/cache/apt/archives" {} +
cp "${debs[0]}" "$root/tmp/populace.deb"
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get update in the root"; }
in_root apt-get install -y -qq --no-install-recommends /tmp/populace.deb >>"$work/apt.log" 2>&1 ||
    { tail -30 "$work/apt.log" >&2; fail "apt-get install of ${debs[0]##*/} in a clean $suite root"; }
find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -n -t "$cache/archives" {} +
installed=$(snapshot)
mapfile -t owned < <(in_root dpkg-query -L populace)
# The programs find their modules and windows' programs from /proc/self/exe, as on any system.
mount -t proc proc "$root/proc" || fail "cannot mount /proc in the root"

# The programs there, headless and without a display, as on the build machine.
mkdir -p "$root/tmp/sweep" "$work/host"
sweep=(--sweep --vary dimsize=2,4 --vary punishment=off,on --replicates 2 --rounds 5 --seed 1
       --jobs 2 --out sweep.csv)
summary=(--summarize sweep.csv --out summary.csv --plot plot.png)
in_root sh -c 'cd /tmp/sweep && exec "$@"' sh normgrid "${sweep[@]}" >/dev/null 2>"$work/sweep.err" ||
    { cat "$work/sweep.err" >&2; fail "the installed normgrid's sweep failed in the root"; }
in_root sh -c 'cd /tmp/sweep && exec "$@"' sh normgrid "${summary[@]}" >/dev/null 2>"$work/summary.err" ||
    { cat "$work/summary.err" >&2; fail "the installed normgrid's summary and plot failed in the root"; }
(cd "$work/host" && "$built_normgrid" "${sweep[@]}" >/dev/null 2>&1 &&
    "$built_normgrid" "${summary[@]}" >/dev/null 2>&1) || fail "the built normgrid's sweep failed"
for file in sweep.csv summary.csv; do
    cmp "$root/tmp/sweep/$file" "$work/host/$file" || fail "$file in the root differs from the built programs'"
done
[ "$(od -An -tx1 -N4 "$root/tmp/sweep/plot.png" | tr -d ' ')" = 89504e47 ] || fail "the root's sweep plot is not a PNG"
for run in "sortgrid --headless --seed 1 --rounds 3" "walkflow --headless --seed 1 --steps 3"; do
    read -r program options <<<"$run"
    # shellcheck disable=SC2086 # the options are words
    in_root sh -c 'cd /tmp/sweep && exec "$@"' sh $program $options --picture "$program.png" \
        >"$work/$program.log" 2>&1 || { cat "$work/$program.log" >&2; fail "installed $program failed in the root"; }
    grep -qx "Normal End of Job" "$work/$program.log" || fail "installed $program's log has no end line"
done
# The window, asked for without a display, says so in one line and exits 2.
status=0
in_root normgrid >"$work/window.out" 2>"$work/window.err" || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <"$work/window.err")" -eq 1 ] ||
    { cat "$work/window.err" >&2; fail "normgrid without a display: status $status, not 2 with one line"; }
in_root slurm-sweep --help | grep -q -- '--resume FILE' || fail "the installed slurm-sweep --help fails in the root"

# Purged, the package leaves nothing: none of its files, no folder of its own (emptied or not),
# nothing new anywhere.
rm -rf "$root/tmp/sweep"
in_root apt-get purge -y -qq populace >>"$work/apt.log" 2>&1 || { tail -20 "$work/apt.log" >&2; fail "apt-get purge populace"; }
# shellcheck disable=SC2016 # dpkg-query's own field, not the shell's
left=$(in_root dpkg-query -W -f='${db:Status-Status}' populace 2>/dev/null || true)
[ -z "$left" ] || [ "$left" = not-installed ] || fail "populace is $left after the purge, not gone"
for path in "${owned[@]}"; do
    if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then
        [ -n "$(ls -A "$root$path")" ] || fail "the purge left the empty folder $path"
        in_root dpkg-query -S "$path" >/dev/null 2>&1 ||
            [ -n "$(comm -23 <(find "$root$path" -mindepth 1 | cut -c$((${#root} + 1))- | sort) \
                             <(printf '%s\n' "${owned[@]}" | sort))" ] ||
            fail "the purge left $path, a folder of the package's own"
    elif [ -e "$root$path" ] || [ -L "$root$path" ]; then
        fail "the purge left $path"
    fi
done
new=$(comm -13 <(echo "$installed") <(snapshot))
[ -z "$new" ] || fail "after the purge the root has new files: $new"
echo "installed ${debs[0]##*/} into a clean $suite root with apt, ran a sweep there and purged it"
