#!/usr/bin/env bash
# without_benchmark_test.sh <source dir>: the project configures without Google Benchmark, with
# every program and test and without the benchmarks (as ./run needs it on a machine without it).
set -euo pipefail
source_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/without_benchmark_test.XXXXXX")
trap 'rm -rf "$work"' EXIT

if ! cmake -S "$source_dir" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"
    echo "FAIL: the project does not configure without Google Benchmark"
    exit 1
fi
targets=$(cmake --build "$work" --target help)
for program in normgrid walkflow sortgrid; do
    grep -q "^$program:" <<<"$targets" || { echo "FAIL: no target $program"; exit 1; }
done
if grep -q "_bench:" <<<"$targets"; then
    echo "FAIL: benchmark targets without Google Benchmark"
    exit 1
fi
echo "configures without Google Benchmark"
