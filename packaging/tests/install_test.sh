#!/usr/bin/env bash
# install_test.sh BUILD_DIR BUILT_NORMGRID
# Installs the build into a temporary DESTDIR and runs an installed program headless against the
# built one, with a movie and a JPEG picture (the modules found from bin/ in lib/populace/), and
# asked for its window (the window's program found there); then makes the Debian package in the same temporary folder and checks its contents
# and its declared dependencies with dpkg-deb. The folder is removed however the test ends.
set -euo pipefail
build=$1 built_normgrid=$2
programs=(normgrid walkflow sortgrid)
declare -A titles=([normgrid]="Adjustment Simulation" [walkflow]="Crowd Behavior Simulation"
                   [sortgrid]="Segregation Simulation")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# WIDTHxHEIGHT of a PNG file from its header, or nothing when it is not one.
png_size() {
    [ "$(od -An -tx1 -N8 "$1" | tr -d ' ')" = 89504e470d0a1a0a ] || return 0
    od -An -tu1 -j16 -N8 "$1" | awk '{ print ($3 * 256 + $4) "x" ($7 * 256 + $8) }'
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# cmake --install with DESTDIR and a prefix, as a distribution's packaging does.
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install"; }
root=$work/root/usr
for program in "${programs[@]}"; do
    [ -x "$root/bin/$program" ] || fail "bin/$program missing"
    entry=$root/share/applications/$program.desktop
    [ -f "$entry" ] || fail "share/applications/$program.desktop missing"
    grep -qx "Name=${titles[$program]}" "$entry" || fail "$program.desktop: no Name=${titles[$program]}"
    grep -qx "Exec=$program" "$entry" || fail "$program.desktop: no Exec=$program"
    grep -qx "Icon=$program" "$entry" || fail "$program.desktop: no Icon=$program"
    for size in 64 128; do
        icon=$root/share/icons/hicolor/${size}x${size}/apps/$program.png
        [ -f "$icon" ] || fail "icon $icon missing"
        [ "$(png_size "$icon")" = "${size}x$size" ] || fail "$icon is not a $size x $size PNG"
    done
done
for module in populace-movie.so populace-qt.so; do
    [ -f "$root/lib/populace/$module" ] || fail "lib/populace/$module missing"
done
for program in "${programs[@]}"; do
    [ -x "$root/lib/populace/$program-window" ] || fail "lib/populace/$program-window missing"
done
# Nothing but the programs, their entries and icons, the windows' programs and the modules.
unexpected=$(cd "$work/root" && find . -type f | grep -vE '^\./usr/(bin/(normgrid|walkflow|sortgrid)|share/applications/[a-z]+\.desktop|share/icons/hicolor/[0-9x]+/apps/[a-z]+\.png|lib/populace/((normgrid|walkflow|sortgrid)-window|populace-(movie|qt)\.so))$' || true)
[ -z "$unexpected" ] || fail "unexpected files installed: $unexpected"

# The installed program runs headless, with the same log as the built one.
run=(--headless --seed 1 --rounds 3 --dimsize 4 --punishment)
(cd "$work" && "$root/bin/normgrid" "${run[@]}") >"$work/installed.log" || fail "installed normgrid failed"
(cd "$work" && "$built_normgrid" "${run[@]}") >"$work/built.log"
cmp -s "$work/installed.log" "$work/built.log" || fail "installed normgrid's log differs from the built one's"
grep -qx "Normal End of Job" "$work/installed.log" || fail "installed normgrid's log has no end line"
# The installed program finds its movie module, and its movie is the built program's.
(cd "$work" && "$root/bin/normgrid" "${run[@]}" --movie installed.gif >/dev/null) ||
    fail "installed normgrid made no movie"
(cd "$work" && "$built_normgrid" "${run[@]}" --movie built.gif >/dev/null)
cmp -s "$work/installed.gif" "$work/built.gif" || fail "installed normgrid's movie differs from the built one's"
# ... its Qt module, and its JPEG picture is the built program's.
(cd "$work" && "$root/bin/normgrid" "${run[@]}" --picture installed.jpg >/dev/null) ||
    fail "installed normgrid made no JPEG picture"
(cd "$work" && "$built_normgrid" "${run[@]}" --picture built.jpg >/dev/null)
cmp -s "$work/installed.jpg" "$work/built.jpg" || fail "installed normgrid's JPEG differs from the built one's"
# Asked for the window, the installed program starts lib/populace/normgrid-window, which says
# (with no display to reach) that it found none.
status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM \
    XDG_RUNTIME_DIR="$work" "$root/bin/normgrid" --seed 1) 2>"$work/window.err" || status=$?
[ "$status" -eq 2 ] && grep -qx "normgrid: no display found; use --headless to run without a window" "$work/window.err" ||
    fail "installed normgrid did not start its window's program ($status): $(cat "$work/window.err")"

# The Debian package, made in the temporary folder.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
debs=("$work"/package/populace_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single populace_*.deb made"
deb=${debs[0]}
contents=$(dpkg-deb -c "$deb")
for program in "${programs[@]}"; do
    for path in "./usr/bin/$program" "./usr/share/applications/$program.desktop" \
                "./usr/share/icons/hicolor/64x64/apps/$program.png"; do
        grep -q " $path\$" <<<"$contents" || fail "$path missing from the package"
    done
done
for path in ./usr/lib/populace/populace-movie.so ./usr/lib/populace/populace-qt.so \
            ./usr/lib/populace/{normgrid,walkflow,sortgrid}-window; do
    grep -q " $path\$" <<<"$contents" || fail "$path missing from the package"
done
[ "$(dpkg-deb -f "$deb" Package)" = populace ] || fail "package name is not populace"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6charts6 libstdc++6 libc6 fonts-dejavu-core; do
    [[ ", $depends," == *", $library"[\ ,]* ]] || fail "Depends lacks $library: $depends"
done
# The movie module's FFmpeg (the package's soname versions: libavcodec59).
for library in libavcodec libavformat libswscale libavutil; do
    [[ ", $depends" == *", $library"[0-9]* ]] || fail "Depends lacks $library: $depends"
done
echo "installed and packaged: ${deb##*/}; Depends: $depends"
