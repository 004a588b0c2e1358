#!/usr/bin/env bash
# install_test.sh BUILD_DIR BUILT_NORMGRID
# Installs the build into a temporary DESTDIR and checks what a user and a desktop find there:
# the programs and slurm-sweep, the windows' programs and the modules they load for movies and
# Qt's pictures and plots (lib/populace/), desktop entries that desktop-file-validate passes
# without a hint, icons with transparency at every size and as SVG, man pages made from the
# programs' --help, the README and docs/; runs an installed program headless against the built
# one, with a movie and a JPEG picture, and asked for its window; then makes the Debian package in
# the same temporary folder and checks its contents, its version (the programs' --version as a
# Debian version) and its declared dependencies with dpkg-deb. The folder is removed however the
# test ends.
set -euo pipefail
build=$1 built_normgrid=$2
programs=(normgrid walkflow sortgrid)
declare -A titles=([normgrid]="Adjustment Simulation" [walkflow]="Crowd Behavior Simulation"
                   [sortgrid]="Segregation Simulation")
icon_sizes=(16 24 32 48 64 128 256)
# The main categories a desktop menu sorts its entries by: an entry names exactly one.
main_categories="AudioVideo Audio Video Development Education Game Graphics Network Office \
Science Settings System Utility"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# WIDTHxHEIGHT of a PNG file from its header, or nothing when it is not one.
png_size() {
    [ "$(od -An -tx1 -N8 "$1" | tr -d ' ')" = 89504e470d0a1a0a ] || return 0
    od -An -tu1 -j16 -N8 "$1" | awk '{ print ($3 * 256 + $4) "x" ($7 * 256 + $8) }'
}
# The PNG's colour type: 6 is RGBA, 4 grey with alpha; 2 (RGB) has no transparency.
png_colour_type() {
    od -An -tu1 -j25 -N1 "$1" | tr -d ' '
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
    hints=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $program.desktop: $hints"
    [ -z "$hints" ] || fail "desktop-file-validate $program.desktop: $hints"
    categories=$(sed -n 's/^Categories=//p' "$entry" | tr ';' ' ')
    mains=0
    for category in $categories; do
        [[ " $main_categories " == *" $category "* ]] && mains=$((mains + 1))
    done
    [ "$mains" -eq 1 ] || fail "$program.desktop names $mains main categories: $categories"
    for size in "${icon_sizes[@]}"; do
        icon=$root/share/icons/hicolor/${size}x${size}/apps/$program.png
        [ -f "$icon" ] || fail "icon $icon missing"
        [ "$(png_size "$icon")" = "${size}x$size" ] || fail "$icon is not a $size x $size PNG"
        [[ "$(png_colour_type "$icon")" == [46] ]] || fail "$icon has no alpha channel"
    done
    svg=$root/share/icons/hicolor/scalable/apps/$program.svg
    [ -f "$svg" ] || fail "icon $svg missing"
    grep -q '<svg xmlns="http://www.w3.org/2000/svg"[^>]* viewBox="' "$svg" || fail "$svg is no SVG with a view box"
    tail -n1 "$svg" | grep -qx '</svg>' || fail "$svg does not end its svg element"
done
for module in populace-movie.so populace-qt.so; do
    [ -f "$root/lib/populace/$module" ] || fail "lib/populace/$module missing"
done
for program in "${programs[@]}"; do
    [ -x "$root/lib/populace/$program-window" ] || fail "lib/populace/$program-window missing"
done

# slurm-sweep beside the programs, and its help as the source tree's.
[ -x "$root/bin/slurm-sweep" ] || fail "bin/slurm-sweep missing"
"$root/bin/slurm-sweep" --help | grep -q -- '--resume FILE' || fail "installed slurm-sweep --help says nothing of --resume"

# A man page for each, made from its own --help: its options are there, and its version is the
# programs' (--version).
version=$("$built_normgrid" --version | cut -d' ' -f2)
for page in "${programs[@]}" slurm-sweep; do
    man=$root/share/man/man1/$page.1.gz
    [ -f "$man" ] || fail "man page $page.1.gz missing"
    text=$(gzip -dc "$man") || fail "$man is not gzipped"
    grep -q "^\.TH ${page^^} \"1\" .* \"$page $version\"" <<<"$text" ||
        fail "$man has no .TH line for $page(1) naming $page $version"
    grep -q '^\.SH NAME' <<<"$text" && grep -qF "$page \\- " <<<"$text" || fail "$man has no NAME line"
done
for program in "${programs[@]}"; do
    gzip -dc "$root/share/man/man1/$program.1.gz" | grep -qF '\-\-headless' ||
        fail "$program.1.gz does not list --headless"
done
gzip -dc "$root/share/man/man1/slurm-sweep.1.gz" | grep -qF '\-\-resume' ||
    fail "slurm-sweep.1.gz does not list --resume"

# The user's guide, its links between the README and docs/ as in the source tree.
doc=$root/share/doc/populace
[ -f "$doc/README.md" ] || fail "share/doc/populace/README.md missing"
for guide in options design science performance; do
    [ -f "$doc/docs/$guide.md" ] || fail "share/doc/populace/docs/$guide.md missing"
done
while read -r link; do
    [ -e "$doc/$link" ] || fail "README.md's link $link is missing from share/doc/populace"
done < <(grep -o '](docs/[^)#]*' "$doc/README.md" | cut -c3- | sort -u)

# Nothing but those, the windows' programs and the modules.
unexpected=$(cd "$work/root" && find . -type f | grep -vE '^\./usr/(bin/(normgrid|walkflow|sortgrid|slurm-sweep)|lib/populace/((normgrid|walkflow|sortgrid)-window|populace-(movie|qt)\.so)|share/applications/[a-z]+\.desktop|share/icons/hicolor/([0-9]+x[0-9]+/apps/[a-z]+\.png|scalable/apps/[a-z]+\.svg)|share/man/man1/[a-z-]+\.1\.gz|share/doc/populace/(README\.md|docs/[a-z-]+\.(md|png|gif)|docs/examples/load_sweep\.(py|R)))$' || true)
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
# The package holds what cmake --install put in place.
while read -r path; do
    grep -q " \.$path\$" <<<"$contents" || fail ".$path missing from the package"
done < <(cd "$work/root" && find . -type f | cut -c2-)
[ "$(dpkg-deb -f "$deb" Package)" = populace ] || fail "package name is not populace"
# Its version is made from the programs' --version (debian_version.cmake: a tag's version, or
# the project's with the count of commits and the hash), and is one that dpkg takes.
package_version=$(dpkg-deb -f "$deb" Version)
dpkg --validate-version "$package_version" || fail "package version $package_version is not a Debian version"
described=${version%-dirty}
described=${described##*-g}
[[ $package_version == [0-9]*"${described#v}"* ]] ||
    fail "package version $package_version does not name --version's $version"
[[ $version != *-dirty || $package_version == *+dirty ]] ||
    fail "package version $package_version does not say the build is of a changed tree"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6charts6 libstdc++6 libc6 fonts-dejavu-core; do
    [[ ", $depends," == *", $library"[\ ,]* ]] || fail "Depends lacks $library: $depends"
done
# The movie module's FFmpeg (the package's soname versions: libavcodec59).
for library in libavcodec libavformat libswscale libavutil; do
    [[ ", $depends" == *", $library"[0-9]* ]] || fail "Depends lacks $library: $depends"
done
echo "installed and packaged: ${deb##*/}; Depends: $depends"
