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

# The stand-ins: sbatch notes its arguments and answers with a job id (or fails when its script
# is named in $SBATCH_FAIL); scontrol answers with the MaxArraySize in $MAX_ARRAY_SIZE, or fails
# when it is empty (no cluster to ask); squeue lists the jobs in $SQUEUE_JOBS; scancel notes its
# arguments.
mkdir "$tmp/bin"
cat >"$tmp/bin/sbatch" <<'STANDIN'
#!/usr/bin/env bash
script=${!#}
if [ -n "${SBATCH_FAIL-}" ] && [ "$(basename "$script")" = "$SBATCH_FAIL" ]; then
    echo "sbatch: error: invalid partition specified" >&2
    exit 1
fi
printf '%s\n' "$@" >>"$SBATCH_LOG"
echo x >>"$SBATCH_LOG.count"
echo "$((1000 + $(wc -l <"$SBATCH_LOG.count")))"
STANDIN
cat >"$tmp/bin/scontrol" <<'STANDIN'
#!/usr/bin/env bash
[ -n "${MAX_ARRAY_SIZE-}" ] || exit 1
printf 'MaxArraySize            = %s\nMaxJobCount             = 10000\n' "$MAX_ARRAY_SIZE"
STANDIN
cat >"$tmp/bin/squeue" <<'STANDIN'
#!/usr/bin/env bash
for job in ${SQUEUE_JOBS-}; do echo "$job"; done
STANDIN
cat >"$tmp/bin/scancel" <<'STANDIN'
#!/usr/bin/env bash
printf '%s\n' "$@" >>"$SCANCEL_LOG"
STANDIN
chmod +x "$tmp/bin/sbatch" "$tmp/bin/scontrol" "$tmp/bin/squeue" "$tmp/bin/scancel"
export PATH=$tmp/bin:$PATH SBATCH_LOG=$tmp/sbatch.log SCANCEL_LOG=$tmp/scancel.log
unset MAX_ARRAY_SIZE SBATCH_FAIL SQUEUE_JOBS

sweep=(--vary shape=square,hex,ring --vary noisy=off,on --replicates 4 --steps 5)  # 24 runs

# Refused before anything is submitted: status 2, one line naming the fault, nothing written.
refused() {
    local says=$1
    shift
    rm -f "$SBATCH_LOG"
    local status=0 before
    before=$(ls -R "$tmp/out" 2>/dev/null)
    "$slurm_sweep" "$@" 2>"$tmp/err" >/dev/null || status=$?
    [ "$status" -eq 2 ] || fail "status $status, not 2, for: $*"
    grep -qF -- "$says" "$tmp/err" || fail "no '$says' for: $* (said: $(cat "$tmp/err"))"
    [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "not one line for: $*: $(cat "$tmp/err")"
    [ ! -e "$SBATCH_LOG" ] || fail "sbatch was run for: $*"
    [ "$(ls -R "$tmp/out" 2>/dev/null)" = "$before" ] || fail "files were written for: $*"
}
mkdir "$tmp/out" "$tmp/taken.csv.shards"
refused "give one of them" "$program" "${sweep[@]}" --help --out "$tmp/out/r.csv"
refused "'' is not a seed" "$program" "${sweep[@]}" --seed= --out "$tmp/out/r.csv"
refused "is not a seed" "$program" "${sweep[@]}" --seed "" --out "$tmp/out/r.csv"
refused "is given twice" "$program" "${sweep[@]}" --steps 6 --out "$tmp/out/r.csv"
refused "an earlier submission (slurm-sweep --resume" "$program" "${sweep[@]}" --out "$tmp/taken.csv"
refused "was not submitted by slurm-sweep" --resume "$tmp/out/none.csv"
refused "is more than the sweep's 24 runs" --shards 99999999999999999999 "$program" "${sweep[@]}" \
    --seed 1 --out "$tmp/out/r.csv"
refused "is more than the sweep's 24 runs; give at most --shards 24" --shards 25 "$program" "${sweep[@]}" --seed 1 \
    --out "$tmp/out/r.csv"
MAX_ARRAY_SIZE=8 refused "is more than the cluster's MaxArraySize, 8" --shards 9 "$program" \
    "${sweep[@]}" --seed 1 --out "$tmp/out/r.csv"
# A summary or a plot would fail in every task (a shard is not the whole sweep): refused, with
# the command that makes them from the merged file.
for option in --summary --summary=s.csv --plot --plot=p.png --plot-measure --plot-measure=x; do
    refused "${option%%=*} is not taken here: a summary and a plot read the merged file; once the merge job has written it, run $(basename "$program") --summarize FILE" \
        "$program" "${sweep[@]}" "$option" "$tmp/out/x" --out "$tmp/out/r.csv"
done
# The script's own options without their values, and an --out that cannot be made.
touch "$tmp/plain"
for option in --shards --cpus --time --partition --sbatch --resume; do
    refused "$option needs" "$option"
    refused "$option needs" "$option" ""
done
for option in --shards --cpus --time --partition --resume; do
    refused "$option needs" "$option" --help
done
refused "the folder $tmp/out/missing does not exist" "$program" "${sweep[@]}" \
    --out "$tmp/out/missing/r.csv"
refused "$tmp/plain is not a folder" "$program" "${sweep[@]}" --out "$tmp/plain/r.csv"
refused "$tmp/out/missing/r.csv was not submitted by slurm-sweep: there is no" \
    --resume "$tmp/out/missing/r.csv"

# Two submissions for the same FILE at once: the other one makes the submission's folder while
# this one checks the options (a stand-in program that makes it during the dry run). This one
# stops with one line and status 2, and leaves the other's folder alone.
cat >"$tmp/bin/racing" <<STANDIN
#!/usr/bin/env bash
# The dry run, which slurm-sweep calls as PROGRAM --sweep ... --dry-run --out FILE, makes FILE.shards.
[ "\${@: -3:1}" != --dry-run ] || mkdir -- "\${!#}.shards"
exec "$program" "\$@"
STANDIN
chmod +x "$tmp/bin/racing"
rm -f "$SBATCH_LOG"
status=0
"$slurm_sweep" "$tmp/bin/racing" "${sweep[@]}" --seed 1 --out "$tmp/race.csv" >/dev/null \
    2>"$tmp/err" || status=$?
[ "$status" -eq 2 ] || fail "a lost race: status $status, not 2"
grep -qxF "slurm-sweep: another submission for $tmp/race.csv is being made at the same time; try again once it is done" \
    "$tmp/err" || fail "a lost race says: $(cat "$tmp/err")"
[ -d "$tmp/race.csv.shards" ] && [ -z "$(ls -A "$tmp/race.csv.shards")" ] ||
    fail "a lost race touched the other submission's folder"
[ ! -e "$SBATCH_LOG" ] || fail "a lost race submitted"

# A submission that sbatch refuses leaves nothing behind (a job array already submitted is
# cancelled), so the corrected command runs at once.
for failing in task.sh merge.sh; do
    rm -f "$SBATCH_LOG" "$SCANCEL_LOG"
    status=0
    SBATCH_FAIL=$failing "$slurm_sweep" --shards 2 "$program" "${sweep[@]}" --seed 7 \
        --out "$tmp/out/f.csv" >/dev/null 2>"$tmp/err" || status=$?
    [ "$status" -eq 1 ] || fail "a refused $failing: status $status, not 1"
    grep -q "sbatch refused" "$tmp/err" || fail "a refused $failing is not reported: $(cat "$tmp/err")"
    [ -z "$(ls "$tmp/out")" ] || fail "a refused $failing left $(ls "$tmp/out")"
    [ "$failing" = task.sh ] || grep -qx 1001 "$SCANCEL_LOG" || fail "the array was not cancelled"
done

# Submitted: the sbatch options are #SBATCH lines of both scripts and in the record, a % in the
# path reaches --output as %%, the merge waits for every task however it ends, and "1 shard".
# (Each answer is taken whole before grep -q reads it: grep stopping early must not cut it.)
said=$("$slurm_sweep" --shards 1 "$program" "${sweep[@]}" --seed 7 --out "$tmp/one.csv" 2>&1)
grep -q "24 runs in 1 shard:" <<<"$said" || fail "not '1 shard'"
# The record's seed: a number below 2^53, text from there on (readers taking doubles keep it).
grep -qxF '  "seed": 7,' "$tmp/one.csv.shards/slurm-sweep.json" || fail "the seed 7 is not a number"
"$slurm_sweep" --shards 1 "$program" "${sweep[@]}" --seed 18446744073709551615 \
    --out "$tmp/big.csv" >/dev/null 2>&1 || fail "the submission with a seed of 2^64 - 1 failed"
grep -qxF '  "seed": "18446744073709551615",' "$tmp/big.csv.shards/slurm-sweep.json" ||
    fail "the seed 2^64 - 1 is not written as text"
out=$tmp/out/100%-sweep.csv
rm -f "$SBATCH_LOG" "$SBATCH_LOG.count"
MAX_ARRAY_SIZE=8 "$slurm_sweep" --shards 3 --cpus 2 --time 0:10:00 --partition small \
    --sbatch --mem=1G "$program" "${sweep[@]}" --seed 7 --out "$out" >"$tmp/said" 2>&1 ||
    fail "the submission failed: $(cat "$tmp/said")"
grep -q "24 runs in 3 shards: job array 1001, then merge job 1002" "$tmp/said" ||
    fail "the submission says: $(cat "$tmp/said")"
for line in "--time=0:10:00" "--partition=small" "--mem=1G"; do
    for script in task.sh merge.sh; do
        grep -qxF -- "#SBATCH $line" "$out.shards/$script" || fail "$script has no #SBATCH $line"
    done
    grep -qF -- "\"$line\"" "$out.shards/slurm-sweep.json" || fail "the record has no $line"
done
grep -qxF -- "#SBATCH --cpus-per-task=2" "$out.shards/task.sh" || fail "task.sh has no CPUs"
grep -qxF -- "--output=$tmp/out/100%%-sweep.csv.shards/task-%a.log" "$SBATCH_LOG" ||
    fail "the array's --output is not escaped: $(grep -- --output "$SBATCH_LOG")"
grep -qxF -- "--output=$tmp/out/100%%-sweep.csv.shards/merge.log" "$SBATCH_LOG" ||
    fail "the merge's --output is not escaped"
grep -qxF -- "--dependency=afterany:1001" "$SBATCH_LOG" || fail "the merge does not wait afterany"
grep -q -- "--shard-list" "$out.shards/merge.sh" || fail "the merge does not read a shard list"
said=$("$slurm_sweep" --help)
grep -q -- "--resume FILE" <<<"$said" || fail "--help does not tell of --resume"

# Tasks 0 and 2 run as Slurm would; task 2 wrote all its runs but its record says it was cut
# short (it ran past its limit while finishing). The merge names the missing shard 1 and writes
# nothing.
run_task() {
    SLURM_ARRAY_TASK_ID=$1 SLURM_CPUS_PER_TASK=1 "$out.shards/task.sh" 2>/dev/null || fail "task $1 failed"
}
run_task 0
run_task 2
sed -i 's/"status": "complete"/"status": "interrupted"/' "$out.shards/shard-2.csv.json"
"$out.shards/merge.sh" 2>"$tmp/merge.err" && fail "the merge went through without shard 1"
grep -q "shards missing or incomplete: 1 2 (of 3); slurm-sweep --resume $out" "$tmp/merge.err" ||
    fail "the merge's log does not name the shards: $(cat "$tmp/merge.err")"
[ ! -e "$out" ] || fail "the failed merge wrote $out"

# --resume: refused while a job of the sweep is queued; then resubmits the tasks not complete,
# with a longer --time, and a merge after them.
SQUEUE_JOBS="999 1002" refused "jobs 1002 of this sweep are still in the queue" --resume "$out"
rm -f "$SBATCH_LOG"
"$slurm_sweep" --resume "$out" --time 0:30:00 >"$tmp/said" 2>&1 || fail "--resume failed: $(cat "$tmp/said")"
grep -q "resubmitting 2 shards of 3 (1, 2): job array 1003, then merge job 1004" "$tmp/said" ||
    fail "--resume says: $(cat "$tmp/said")"
grep -qxF -- "--array=1,2" "$SBATCH_LOG" || fail "--resume did not resubmit tasks 1 and 2"
grep -qxF -- "--dependency=afterany:1003" "$SBATCH_LOG" || fail "the new merge does not wait"
[ "$(grep -c -- "--time=0:30:00" "$SBATCH_LOG")" -eq 2 ] || fail "--time is not passed on"

# The resubmitted tasks continue their files; the merge gives the sweep's file.
run_task 1
run_task 2
"$out.shards/merge.sh" 2>/dev/null || fail "the merge failed"
"$program" --sweep "${sweep[@]}" --seed 7 --out "$tmp/local.csv" 2>/dev/null
cmp -s "$tmp/local.csv" "$out" || fail "the merged file differs from the sweep run here"
said=$("$slurm_sweep" --resume "$out")
grep -q "merged already" <<<"$said" || fail "--resume of a merged sweep"

[ "$failures" -eq 0 ] || exit 1
echo "slurm-sweep argument test: all cases passed"
