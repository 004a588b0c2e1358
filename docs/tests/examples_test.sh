#!/usr/bin/env bash
# The docs' examples that load a sweep (docs/examples/load_sweep.py with pandas, load_sweep.R):
# on a real sweep of two parameters each says "complete" and draws its PNG; on a file that lost
# its last run each says "incomplete" and exits with status 1.
set -euo pipefail
examples=$1/docs/examples
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3  # Debian's, where python3-pandas is
"$python" -c 'import pandas, matplotlib' 2>/dev/null ||
    { echo "pandas or matplotlib missing (scripts/install-deps installs them)" >&2; exit 1; }
Rscript -e 'library(jsonlite)' >/dev/null 2>&1 ||
    { echo "R or jsonlite missing (scripts/install-deps installs them)" >&2; exit 1; }

"$program" --sweep --vary size=10,20,30 --vary punishment=off,on --replicates 3 --seed 7 \
    --rounds 20 --out sweep.csv --summary summary.csv 2>/dev/null

fail() { echo "$*" >&2; exit 1; }
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; }

"$python" "$examples/load_sweep.py" sweep.csv summary.csv entropy python.png > python.out
grep -qx complete python.out || fail "python: $(cat python.out)"
grep -q '^normgrid sweep: .* of 18 runs, varied size, punishment' python.out ||
    fail "python: $(cat python.out)"
is_png python.png || fail "python drew no PNG"

Rscript "$examples/load_sweep.R" sweep.csv summary.csv entropy r.png > r.out
grep -qx complete r.out || fail "R: $(cat r.out)"
is_png r.png || fail "R drew no PNG"

# The last run's rows lost: both notice it from the record.
last=$(tail -n 1 sweep.csv | cut -d, -f1)
grep -v "^$last," sweep.csv > cut.csv
cp sweep.csv.json cut.csv.json
status=0
"$python" "$examples/load_sweep.py" cut.csv summary.csv entropy cut.png > python.out || status=$?
[ "$status" -eq 1 ] || fail "python: status $status on a file without its last run"
grep -q '^incomplete: 17 runs in the file, 18 in the record' python.out ||
    fail "python: $(cat python.out)"
status=0
Rscript "$examples/load_sweep.R" cut.csv summary.csv entropy cut.png > r.out || status=$?
[ "$status" -eq 1 ] || fail "R: status $status on a file without its last run"
grep -q '^incomplete: 17 runs in the file, 18 in the record' r.out || fail "R: $(cat r.out)"
[ ! -e cut.png ] || fail "a plot was drawn of an incomplete file"
echo "both examples load the sweep, check it and draw the plot"
