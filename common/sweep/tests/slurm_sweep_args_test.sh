#!/usr/bin/env bash
# scripts/slurm-sweep against stand-ins for sbatch and scontrol (no Slurm needed): what it refuses
# before submitting anything, the bounds of --shards, % in paths, and the scripts it writes, run
# here by hand as Slurm would run them, giving the sweep's file byte for byte, its summary, its
# plot and --status at each stage.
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
# when it is empty (no cluster to ask); squeue lists the jobs in $SQUEUE_JOBS (ID, or ID_TASK,
# each PENDING or as :STATE says), as squeue -r -o '%F %i %T' does; scancel notes its arguments.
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
for job in ${SQUEUE_JOBS-}; do
    id=${job%%:*} state=PENDING
    [ "$id" = "$job" ] || state=${job#*:}
    echo "${id%%_*} $id $state"
done
STANDIN
cat >"$tmp/bin/scancel" <<'STANDIN'
#!/usr/bin/env bash
printf '%s\n' "$@" >>"$SCANCEL_LOG"
STANDIN
chmod +x "$tmp/bin/sbatch" "$tmp/bin/scontrol" "$tmp/bin/squeue" "$tmp/bin/scancel"
export PATH=$tmp/bin:$PATH SBATCH_LOG=$tmp/sbatch.log SCANCEL_LOG=$tmp/scancel.log
unset MAX_ARRAY_SIZE SBATCH_FAIL SQUEUE_JOBS
# The toy's rows without their text column, so that a summary takes every measure.
export TOY_NO_LABEL=1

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
# The merge job's summary and plot are checked by the program before anything is submitted;
# they and --out must be files; --overwrite would fail every task, which continues its shard.
touch "$tmp/out/taken.png"
refused "--summary - is no file" "$program" "${sweep[@]}" --summary - --out "$tmp/out/r.csv"
refused "--plot - is no file" "$program" "${sweep[@]}" --plot=- --out "$tmp/out/r.csv"
refused "exists" "$program" "${sweep[@]}" --plot "$tmp/out/taken.png" --out "$tmp/out/r.csv"
refused "--plot-measure nope: the measures are" "$program" "${sweep[@]}" --plot "$tmp/out/p.png" \
    --plot-measure nope --out "$tmp/out/r.csv"
refused "--overwrite is not taken here" "$program" "${sweep[@]}" --overwrite --out "$tmp/out/r.csv"
rm "$tmp/out/taken.png"
# The script's own options without their values, and an --out that cannot be made.
touch "$tmp/plain"
for option in --shards --cpus --time --partition --sbatch --resume --status; do
    refused "$option needs" "$option"
    refused "$option needs" "$option" ""
done
for option in --shards --cpus --time --partition --resume --status; do
    refused "$option needs" "$option" --help
done
refused "the folder $tmp/out/missing does not exist" "$program" "${sweep[@]}" \
    --out "$tmp/out/missing/r.csv"
refused "$tmp/plain is not a folder" "$program" "${sweep[@]}" --out "$tmp/plain/r.csv"
refused "$tmp/out/missing/r.csv was not submitted by slurm-sweep: there is no" \
    --resume "$tmp/out/missing/r.csv"
refused "was not submitted by slurm-sweep" --status "$tmp/out/none.csv"
refused "--status takes the sweep's FILE alone" --status "$tmp/taken.csv" --time 1:00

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
# path reaches --output as %%, each submission's logs have its job id in their names, the merge
# waits for every task however it ends, the results' size is said, and "1 shard".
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
    --sbatch --mem=1G --clean-shards "$program" "${sweep[@]}" --seed 7 --out "$out" \
    --summary "$tmp/out/summary.csv" --plot "$tmp/out/plot.svg" >"$tmp/said" 2>&1 ||
    fail "the submission failed: $(cat "$tmp/said")"
grep -q "24 runs in 3 shards: job array 1001, then merge job 1002" "$tmp/said" ||
    fail "the submission says: $(cat "$tmp/said")"
plan=$("$program" --sweep "${sweep[@]}" --seed 7 --dry-run --out "$tmp/plan.csv")
size=$(sed -n 's/^  size: \(about [0-9.]* [a-zA-Z]*\) .*/\1/p' <<<"$plan")
grep -qF "the results will take $size, at most 144 rows (6 a run, every row); the shards as much again, until the merge removes them" \
    "$tmp/said" || fail "the submission does not say the dry run's size ($size): $(cat "$tmp/said")"
for line in "--time=0:10:00" "--partition=small" "--mem=1G"; do
    for script in task.sh merge.sh; do
        grep -qxF -- "#SBATCH $line" "$out.shards/$script" || fail "$script has no #SBATCH $line"
    done
    grep -qF -- "\"$line\"" "$out.shards/slurm-sweep.json" || fail "the record has no $line"
done
grep -qxF -- "#SBATCH --cpus-per-task=2" "$out.shards/task.sh" || fail "task.sh has no CPUs"
grep -qxF -- "--output=$tmp/out/100%%-sweep.csv.shards/task-%a.job-%A.log" "$SBATCH_LOG" ||
    fail "the array's --output is not escaped: $(grep -- --output "$SBATCH_LOG")"
grep -qxF -- "--output=$tmp/out/100%%-sweep.csv.shards/merge.job-%j.log" "$SBATCH_LOG" ||
    fail "the merge's --output is not escaped"
[ "$(readlink "$out.shards/merge.log")" = merge.job-1002.log ] || fail "merge.log is not the merge's log"
grep -qxF -- "--dependency=afterany:1001" "$SBATCH_LOG" || fail "the merge does not wait afterany"
grep -q -- "--shard-list" "$out.shards/merge.sh" || fail "the merge does not read a shard list"
said=$("$slurm_sweep" --help)
grep -q -- "--resume FILE" <<<"$said" || fail "--help does not tell of --resume"

# --status FILE: its output in $tmp/status, its exit status in $status.
status_of() {
    status=0
    "$slurm_sweep" --status "$out" >"$tmp/status" 2>&1 || status=$?
}
status_says() {
    grep -qF -- "$1" "$tmp/status" || fail "--status does not say '$1': $(cat "$tmp/status")"
}
SQUEUE_JOBS="1001_0:RUNNING 1001_1 1001_2 1002" status_of
[ "$status" -eq 3 ] || fail "--status of queued jobs: status $status, not 3"
status_says "shard 0: running (job 1001_0), 0 of 8 runs"
status_says "merge: pending (job 1002)"
status_says "next: wait for jobs 1001,1002 (squeue -j 1001,1002), then slurm-sweep --status $out"

# Tasks 0 and 2 of array 1001 run as Slurm would, into their logs; task 2 wrote all its runs
# but its record says it was cut short (it ran past its limit while finishing). The merge job
# 1002 names the missing shard 1 and writes nothing; --status names the failed shard's log.
run_task() {
    SLURM_ARRAY_TASK_ID=$1 SLURM_CPUS_PER_TASK=1 "$out.shards/task.sh" \
        >"$out.shards/task-$1.job-$2.log" 2>&1 || fail "task $1 failed"
}
run_merge() {
    "$out.shards/merge.sh" >"$out.shards/merge.job-$1.log" 2>&1
}
run_task 0 1001
run_task 2 1001
sed -i 's/"status": "complete"/"status": "interrupted"/' "$out.shards/shard-2.csv.json"
run_merge 1002 && fail "the merge went through without shard 1"
grep -q "shards missing or incomplete: 1 2 (of 3); slurm-sweep --resume $out" "$out.shards/merge.log" ||
    fail "the merge's log does not name the shards: $(cat "$out.shards/merge.log")"
[ ! -e "$out" ] || fail "the failed merge wrote $out"
status_of
[ "$status" -eq 4 ] || fail "--status of a failed sweep: status $status, not 4"
status_says "shard 0: complete, 8 of 8 runs"
status_says "shard 1: missing, 0 of 8 runs; no task of it ran"
status_says "shard 2: failed, 8 of 8 runs; its log $out.shards/task-2.job-1001.log says: toy: 8 of 8 runs"
status_says "merge: failed; its log $out.shards/merge.job-1002.log says: slurm-sweep merge: shards missing"
status_says "next: slurm-sweep --resume $out"

# --resume: refused while a job of the sweep is queued; then resubmits the tasks not complete,
# with a longer --time and more memory, and a merge after them. Those options replace the
# earlier ones in both scripts and in the record, so that the next resubmission keeps them.
SQUEUE_JOBS="999 1002" refused "jobs 1002 of this sweep are still in the queue" --resume "$out"
refused "--clean-shards is chosen when the sweep is first submitted" --resume "$out" --clean-shards
rm -f "$SBATCH_LOG"
"$slurm_sweep" --resume "$out" --time 0:30:00 --sbatch --mem=2G --cpus 3 >"$tmp/said" 2>&1 ||
    fail "--resume failed: $(cat "$tmp/said")"
for script in task.sh merge.sh; do
    [ "$(grep '^#SBATCH' "$out.shards/$script" | grep -v -e --job-name -e --output -e --cpus)" = \
        "$(printf '#SBATCH %s\n' --partition=small --time=0:30:00 --mem=2G)" ] ||
        fail "$script does not keep the options given to --resume: $(grep '^#SBATCH' "$out.shards/$script")"
done
grep -qxF -- "#SBATCH --cpus-per-task=3" "$out.shards/task.sh" || fail "task.sh has not the new CPUs"
grep -qxF '  "cpus": 3,' "$out.shards/slurm-sweep.json" || fail "the record has not the new CPUs"
grep -qxF '  "sbatch": ["--partition=small", "--time=0:30:00", "--mem=2G"],' "$out.shards/slurm-sweep.json" ||
    fail "the record does not keep the options given to --resume: $(grep sbatch "$out.shards/slurm-sweep.json")"
grep -q "resubmitting 2 shards of 3 (1, 2): job array 1003, then merge job 1004" "$tmp/said" ||
    fail "--resume says: $(cat "$tmp/said")"
grep -qxF -- "--array=1,2" "$SBATCH_LOG" || fail "--resume did not resubmit tasks 1 and 2"
grep -qxF -- "--dependency=afterany:1003" "$SBATCH_LOG" || fail "the new merge does not wait"
[ "$(grep -c -- "--time=0:30:00" "$SBATCH_LOG")" -eq 2 ] || fail "--time is not passed on"

# The resubmitted tasks continue their files, into logs of their own; the merge gives the
# sweep's file, then its summary and plot, and removes the shards' files (not their records).
run_task 1 1003
run_task 2 1003
[ -s "$out.shards/task-2.job-1001.log" ] || fail "the first attempt's log of task 2 is gone"
[ "$(readlink "$out.shards/merge.log")" = merge.job-1004.log ] || fail "merge.log is not the latest"
run_merge 1004 || fail "the merge failed: $(cat "$out.shards/merge.log")"
[ -s "$out.shards/merge.job-1002.log" ] || fail "the first merge's log is gone"
"$program" --sweep "${sweep[@]}" --seed 7 --out "$tmp/local.csv" 2>/dev/null
cmp -s "$tmp/local.csv" "$out" || fail "the merged file differs from the sweep run here"
"$program" --summarize "$tmp/local.csv" --out "$tmp/local-summary.csv"
cmp -s "$tmp/local-summary.csv" "$tmp/out/summary.csv" || fail "the merge job's summary differs"
grep -q "<svg" "$tmp/out/plot.svg" || fail "the merge job drew no plot"
[ -z "$(ls "$out.shards" | grep -x 'shard-[0-9]*\.csv')" ] || fail "the shards' files are left"
[ "$(ls "$out.shards" | grep -c -x 'shard-[0-9]*\.csv\.json')" -eq 3 ] || fail "the shards' records are gone"
status_of
[ "$status" -eq 0 ] || fail "--status of a finished sweep: status $status, not 0: $(cat "$tmp/status")"
status_says "nothing to do: the sweep is complete in $out"
said=$("$slurm_sweep" --resume "$out")
grep -q "merged already" <<<"$said" || fail "--resume of a merged sweep"
# A lost summary: --status names the command that makes it again, which does.
rm "$tmp/out/summary.csv"
status_of
[ "$status" -eq 4 ] || fail "--status without the summary: status $status, not 4"
next=$(sed -n 's/^slurm-sweep: next: //p' "$tmp/status")
[[ $next == *" --summarize $out --out $tmp/out/summary.csv --plot $tmp/out/plot.svg --overwrite" ]] ||
    fail "--status without the summary says: $(cat "$tmp/status")"
eval "$next" || fail "the command --status names failed"
cmp -s "$tmp/local-summary.csv" "$tmp/out/summary.csv" || fail "the summary made again differs"

# A summary that fails after a good merge (the toy's text column is no measure): the merge job
# says so and fails, the results stay, and --status names the command that makes it again.
out=$tmp/label.csv
said=$(TOY_NO_LABEL=0 "$slurm_sweep" --shards 1 "$program" "${sweep[@]}" --seed 7 --out "$out" \
    --summary "$tmp/label-summary.csv" 2>&1) || fail "the submission failed: $said"
read -r array merge < <(sed -n 's/.*job array \([0-9]*\), then merge job \([0-9]*\).*/\1 \2/p' <<<"$said")
TOY_NO_LABEL=0 run_task 0 "$array"
TOY_NO_LABEL=0 run_merge "$merge" && fail "the merge job went through a failed summary"
[ -s "$out" ] || fail "a failed summary took the merged results"
grep -q "is merged, but its summary or plot failed" "$out.shards/merge.log" ||
    fail "the merge's log does not say the summary failed: $(cat "$out.shards/merge.log")"
status_of
[ "$status" -eq 4 ] || fail "--status after a failed summary: status $status, not 4"
status_says "next: $(realpath "$program") --summarize $out --out $tmp/label-summary.csv"

# An experiment file: the program reads it (the options beside it winning), the tasks take the
# sweep's arguments, the merged file is the local sweep's, and the record names the file.
cat >"$tmp/study.toml" <<'TOML'
program = "toy"
replicates = 2
seed = 5
out = "not-this.csv"
[[vary]]
parameter = "shape"
values = ["square", "ring"]
[fixed]
steps = 4
TOML
out=$tmp/from-study.csv
said=$("$slurm_sweep" --shards 2 "$program" --experiment "$tmp/study.toml" --out "$out" 2>&1) ||
    fail "the experiment's submission failed: $said"
read -r array merge < <(sed -n 's/.*job array \([0-9]*\), then merge job \([0-9]*\).*/\1 \2/p' <<<"$said")
grep -q -- "--vary shape=square.*ring" "$out.shards/task.sh" || fail "task.sh lacks the file's --vary"
grep -qF "not-this.csv" "$out.shards/task.sh" && fail "task.sh took the file's out over --out"
grep -qF "\"sha256\": \"$(sha256sum "$tmp/study.toml" | cut -d' ' -f1)\"" "$out.shards/slurm-sweep.json" ||
    fail "the submission's record does not name the experiment file"
run_task 0 "$array"
run_task 1 "$array"
run_merge "$merge" || fail "the experiment's merge failed: $(cat "$out.shards/merge.log")"
"$program" --sweep --vary shape=square,ring --steps 4 --replicates 2 --seed 5 \
    --out "$tmp/study-local.csv" 2>/dev/null
cmp -s "$out" "$tmp/study-local.csv" || fail "the experiment's merged sweep differs from the local one"
refused "--experiment needs a file" "$program" --experiment

[ "$failures" -eq 0 ] || exit 1
echo "slurm-sweep argument test: all cases passed"
