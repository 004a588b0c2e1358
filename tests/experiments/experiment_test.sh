#!/usr/bin/env bash
# experiment_test.sh PROGRAM NAME: a sweep described in an experiment file (--experiment) is
# byte for byte the sweep of the same options on the command line; its record names the file
# and its SHA-256; options given beside the file win over the file's; and the experiment file
# written from the sweep's record (--experiment-of) repeats the sweep byte for byte.
set -euo pipefail
program=$1 name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Each program's study: two axes (a range and a list), fixed values of every kind, the rows kept.
case $name in
normgrid)
    study='[[vary]]
parameter = "pmutation"
values = "0.1:0.3:0.1"
[[vary]]
parameter = "dimsize"
values = [2, 4]
[fixed]
rounds = 20
punishment = true
neighbourhood = "eight"'
    line=(--vary pmutation=0.1:0.3:0.1 --vary dimsize=2,4 --rounds 20 --punishment=on
          --neighbourhood eight) ;;
sortgrid)
    study='[[vary]]
parameter = "minimum"
values = [0.25, 0.5]
[[vary]]
parameter = "until-settled"
values = [false, true]
[fixed]
size = 20
rounds = 15
vacancies = 0.1'
    line=(--vary minimum=0.25,0.5 --vary until-settled=off,on --size 20 --rounds 15
          --vacancies 0.1) ;;
walkflow)
    study='[[vary]]
parameter = "crowd_size"
values = [20, 40]
[fixed]
steps = 30
walls = "solid"
crowd-form = "cycle"'
    line=(--vary crowd_size=20,40 --steps 30 --walls solid --crowd-form cycle) ;;
esac
cat > study.toml <<TOML
# a small study of $name
program = "$name"
replicates = 2
seed = 11
rows = "every 5"
out = "from-file.csv"
$study
TOML

"$program" --sweep --experiment study.toml 2>/dev/null
"$program" --sweep "${line[@]}" --replicates 2 --seed 11 --every 5 --out from-line.csv 2>/dev/null
cmp -s from-file.csv from-line.csv || fail "$name: the experiment file's sweep differs from the command line's"

# The record names the file and its hash.
sha=$(sha256sum study.toml | cut -d' ' -f1)
grep -q "\"file\": \"study.toml\"" from-file.csv.json || fail "$name: the record names no experiment file"
grep -q "\"sha256\": \"$sha\"" from-file.csv.json || fail "$name: the record lacks the file's SHA-256"
! grep -q '"experiment"' from-line.csv.json || fail "$name: a command line's sweep names an experiment"

# Options beside the file win over the file's.
"$program" --sweep --experiment study.toml --seed 12 --final --out beside.csv 2>/dev/null
"$program" --sweep "${line[@]}" --replicates 2 --seed 12 --final --out beside-line.csv 2>/dev/null
cmp -s beside.csv beside-line.csv || fail "$name: options beside the file did not win over its own"

# The experiment file of the record runs the sweep again, byte for byte.
"$program" --experiment-of from-file.csv > again.toml
"$program" --sweep --experiment again.toml --out again.csv 2>/dev/null
cmp -s from-file.csv again.csv || fail "$name: the record's experiment file does not repeat the sweep"

# A file that is not the program's, or no TOML, is one line and status 2.
sed "s/program = \"$name\"/program = \"other\"/" study.toml > other.toml
status=0
message=$("$program" --sweep --experiment other.toml 2>&1) || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <<<"$message")" -eq 1 ] || fail "$name: other program: $status $message"
printf 'program = \n' > broken.toml
status=0
message=$("$program" --sweep --experiment broken.toml 2>&1) || status=$?
[ "$status" -eq 2 ] && [[ $message == *"broken.toml"*"line 1"* ]] || fail "$name: broken: $status $message"
echo "$name: the experiment file, the command line and the record's experiment agree"
