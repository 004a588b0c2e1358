#!/usr/bin/env bash
# The C++ sources as the repository's .clang-format writes them: lists every file that differs
# (`clang-format -i FILE` mends it) and fails.
set -euo pipefail
source_dir=$1
cd "$source_dir"
command -v clang-format >/dev/null ||
    { echo "clang-format is not installed (scripts/install-deps installs it)" >&2; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find common normgrid sortgrid walkflow bench tests -name '*.cpp' -o -name '*.h')
fi
differing=()
for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || differing+=("$file")
done
if [ ${#differing[@]} -ne 0 ]; then
    echo "${#differing[@]} of ${#files[@]} files differ from .clang-format:" >&2
    printf '  %s\n' "${differing[@]}" >&2
    exit 1
fi
echo "${#files[@]} files as .clang-format writes them"
