#!/usr/bin/env bash
# scripts/slurm-sweep against stand-ins for sbatch and scontrol (no Slurm needed): what it refuses
# before submitting anything, the bounds of --shards, % in paths, and the scripts it writes, run
# here by hand as Slurm would run them, giving the sweep's file byte for byte.
#
#   slurm_sweep_args_test.sh PROGRAM SLURM_SWEEP
set -euo pipefail

program=$1 slurm_sweep=$2
tmp=$(mktemp -d /tmp/slurm-sweep-args-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# The stand-ins: sbatch notes its arguments and answers with a job id; scontrol answers with
# the MaxArraySize in $MAX_ARRAY_SIZE, or fails when it is empty (no cluster to ask).
mkdir "$tmp/bin"
cat >"$tmp/bin/sbatch" <<'STANDIN'
#!/usr/bin/env bash
printf '%s\n' "$@" >>"$SBATCH_LOG"
echo "$((1000 + $(grep -c -- '^--job-name' "$SBATCH_LOG")))"
STANDIN
cat >"$tmp/bin/scontrol" <<'STANDIN'
#!/usr/bin/env bash
[ -n "${MAX_ARRAY_SIZE-}" ] || exit 1
printf 'MaxArraySize            = %s\nMaxJobCount             = 10000\n' "$MAX_ARRAY_SIZE"
STANDIN
chmod +x "$tmp/bin/sbatch" "$tmp/bin/scontrol"
export PATH=$tmp/bin:$PATH SBATCH_LOG=$tmp/sbatch.log
unset MAX_ARRAY_SIZE

sweep=(--vary shape=square,hex,ring --vary noisy=off,on --replicates 4 --steps 5)  # 24 runs

# Refused before anything is submitted: status 2, one line naming the fault, nothing written.
refused() {
    local says=$1
    shift
    rm -f "$SBATCH_LOG"
    local status=0
    "$slurm_sweep" "$@" 2>"$tmp/err" >/dev/null || status=$?
    [ "$status" -eq 2 ] || fail "status $status, not 2, for: $*"
    grep -qF -- "$says" "$tmp/err" || fail "no '$says' for: $* (said: $(cat "$tmp/err"))"
    [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "not one line for: $*: $(cat "$tmp/err")"
    [ ! -e "$SBATCH_LOG" ] || fail "sbatch was run for: $*"
    [ -z "$(ls "$tmp/out" 2>/dev/null)" ] || fail "files were written for: $*"
}
mkdir "$tmp/out"
refused "give one of them" "$program" "${sweep[@]}" --help --out "$tmp/out/r.csv"
refused "'' is not a seed" "$program" "${sweep[@]}" --seed= --out "$tmp/out/r.csv"
refused "is not a seed" "$program" "${sweep[@]}" --seed "" --out "$tmp/out/r.csv"
refused "is given twice" "$program" "${sweep[@]}" --steps 6 --out "$tmp/out/r.csv"
refused "is more than the sweep's 24 runs" --shards 99999999999999999999 "$program" "${sweep[@]}" \
    --seed 1 --out "$tmp/out/r.csv"
refused "is more than the sweep's 24 runs" --shards 25 "$program" "${sweep[@]}" --seed 1 \
    --out "$tmp/out/r.csv"
MAX_ARRAY_SIZE=8 refused "is more than the cluster's MaxArraySize, 8" --shards 9 "$program" \
    "${sweep[@]}" --seed 1 --out "$tmp/out/r.csv"

# Submitted: a % in the path reaches sbatch's --output as %%, and the tasks' and the merge's
# scripts, run as Slurm would, give the sweep's file.
out=$tmp/out/100%-sweep.csv
rm -f "$SBATCH_LOG"
MAX_ARRAY_SIZE=8 "$slurm_sweep" --shards 3 "$program" "${sweep[@]}" --seed 7 --out "$out" \
    >"$tmp/said" 2>&1 || fail "the submission failed: $(cat "$tmp/said")"
grep -qxF -- "--output=$tmp/out/100%%-sweep.csv.shards/task-%a.log" "$SBATCH_LOG" ||
    fail "the array's --output is not escaped: $(grep -- --output "$SBATCH_LOG")"
grep -qxF -- "--output=$tmp/out/100%%-sweep.csv.shards/merge.log" "$SBATCH_LOG" ||
    fail "the merge's --output is not escaped"
grep -q -- "--shard-list" "$out.shards/merge.sh" || fail "the merge does not read a shard list"
for k in 0 1 2; do
    SLURM_ARRAY_TASK_ID=$k SLURM_CPUS_PER_TASK=1 "$out.shards/task.sh" 2>/dev/null ||
        fail "task $k failed"
done
"$out.shards/merge.sh" 2>/dev/null || fail "the merge failed"
"$program" --sweep "${sweep[@]}" --seed 7 --out "$tmp/local.csv" 2>/dev/null
cmp -s "$tmp/local.csv" "$out" || fail "the merged file differs from the sweep run here"

[ "$failures" -eq 0 ] || exit 1
echo "slurm-sweep argument test: all cases passed"
