#!/usr/bin/env bash
# readme_test.sh SOURCE_DIR BUILD_DIR
# Keeps the README true to the programs: every link into the README or docs/ leads somewhere
# (a file that exists, a heading that exists), and every option that a command of its shell
# blocks gives a program (./run PROGRAM ..., build/release/PROGRAM/PROGRAM ..., the sweeps of
# scripts/slurm-sweep) is one that the program's --help (or --sweep --help) lists. (The measures
# block is docs.readme_measures's.)
set -euo pipefail
source_dir=$1 build=$2
cd "$source_dir"
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

# GitHub's anchor of a heading: lower case, punctuation dropped, spaces to hyphens.
anchors() {
    sed -n 's/^#\{1,6\} \(.*\)$/\1/p' "$1" |
        tr '[:upper:]' '[:lower:]' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

# Links: [text](target) with target a path, a path#anchor or #anchor.
for page in README.md docs/*.md; do
    page_dir=$(dirname "$page")
    grep -o '\]([^)]*)' "$page" | sed 's/^](//; s/)$//' | while read -r target; do
        case $target in http://* | https://*) continue ;; esac
        file=${target%%#*} anchor=
        [[ $target == *"#"* ]] && anchor=${target#*#}
        if [ -z "$file" ]; then file=$page; else file=$page_dir/$file; fi
        if [ ! -e "$file" ]; then
            echo "FAIL: $page links to $target: no file $file" >&2
            echo 1
        elif [ -n "$anchor" ] && ! anchors "$file" | grep -qxF "$anchor"; then
            echo "FAIL: $page links to $target: no such heading in $file" >&2
            echo 1
        fi
    done
done | grep -q 1 && status=1

# The README's shell blocks, continuation lines joined.
commands=$(awk '/^```sh/ { inside = 1; next } /^```/ { inside = 0 } inside' README.md |
               sed -e ':a' -e '/\\$/N; s/\\\n//; ta' | sed 's/ #.*$//')

declare -A helps
help=
read_help() { # PROGRAM [--sweep]: the program's help text into $help, each asked once
    local key="$1 ${2-}"
    if [ -z "${helps[$key]+set}" ]; then
        helps[$key]=$("$build/$1/$1" ${2-} --help 2>&1 || true)
    fi
    help=${helps[$key]}
}
checked=0
while read -r line; do
    program=$(grep -oE '(\./run |build/release/[a-z]+/)(normgrid|walkflow|sortgrid)\b' <<<"$line" |
                  head -1 | grep -oE '(normgrid|walkflow|sortgrid)$' || true)
    [ -n "$program" ] || continue
    mode=
    [[ $line == *--sweep* || $line == scripts/slurm-sweep* ]] && mode=--sweep
    options=${line#*"$program"}
    for option in $(grep -oE '(^| )--[a-z][a-z-]*' <<<"$options" | tr -d ' '); do
        [ "$option" = --help ] || [ "$option" = --sweep ] && continue
        read_help "$program" $mode
        grep -qE -- "(^| |,)$option( |,|=|\$)" <<<"$help" ||
            fail "README: '$option' of '$line' is not in $program ${mode:+$mode }--help"
        checked=$((checked + 1))
    done
done <<<"$commands"
[ "$checked" -gt 20 ] || fail "only $checked options of README commands checked: is the parsing broken?"

exit $status
