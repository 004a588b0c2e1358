#!/usr/bin/env bash
# A sweep over each world parameter (and each choice of a rule) runs on every core the process may use, and through
# scripts/slurm-sweep (stand-ins for sbatch and scontrol; the tasks' and the merge's scripts run
# here by hand, as Slurm would run them) gives the same file byte for byte.
#
#   world_sweeps_test.sh SLURM_SWEEP SORTGRID NORMGRID WALKFLOW
set -euo pipefail

slurm_sweep=$1 sortgrid=$2 normgrid=$3 walkflow=$4
tmp=$(mktemp -d /tmp/world-sweeps-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

mkdir "$tmp/bin"
cat >"$tmp/bin/sbatch" <<'STANDIN'
#!/usr/bin/env bash
printf '%s\n' "$@" >>"$SBATCH_LOG"
echo x >>"$SBATCH_LOG.count"
echo "$((1000 + $(wc -l <"$SBATCH_LOG.count")))"
STANDIN
cat >"$tmp/bin/scontrol" <<'STANDIN'
#!/usr/bin/env bash
printf 'MaxArraySize            = 1001\nMaxJobCount             = 10000\n'
STANDIN
chmod +x "$tmp/bin/sbatch" "$tmp/bin/scontrol"
export PATH=$tmp/bin:$PATH SBATCH_LOG=$tmp/sbatch.log
cores=$(nproc)

# name program sweep-arguments...
check() {
    local name=$1 program=$2
    shift 2
    local said
    said=$("$program" --sweep "$@" --seed 5 --out "$tmp/$name-local.csv" 2>&1 >/dev/null) ||
        fail "$name: the sweep failed: $said"
    # A sweep takes a thread a core, but never more threads than it has runs.
    local runs threads
    runs=$(sed -n 's/.*: \([0-9]*\) of \1 runs .*/\1/p' <<<"$said")
    threads=$((runs < cores ? runs : cores))
    grep -q "on $threads threads" <<<"$said" || fail "$name: not on $threads threads: $said"
    local out=$tmp/$name-slurm.csv
    "$slurm_sweep" --shards 2 "$program" "$@" --seed 5 --out "$out" >/dev/null 2>&1 ||
        fail "$name: the submission failed"
    # The tasks' array was the submission before the merge's, and the merge waits for it.
    local array=$((1000 + $(wc -l <"$SBATCH_LOG.count") - 1))
    grep -qx -- "--dependency=afterany:$array" "$SBATCH_LOG" ||
        fail "$name: the merge does not wait for the tasks' job $array"
    for k in 0 1; do
        SLURM_ARRAY_TASK_ID=$k SLURM_CPUS_PER_TASK=1 "$out.shards/task.sh" 2>/dev/null ||
            fail "$name: task $k failed"
    done
    "$out.shards/merge.sh" 2>/dev/null || fail "$name: the merge failed"
    cmp -s "$tmp/$name-local.csv" "$out" || fail "$name: the merged file differs from the local one"
}

check sortgrid "$sortgrid" --vary size=5,30 --vary vacancies=0.1,0.5 --vary group-share=0.5,0.3 \
    --vary neighbourhood=four,eight --vary like-share-of=cells,occupied \
    --vary until-settled=off,on --rounds 4
check normgrid "$normgrid" --vary size=3,30 --vary neighbourhood=four,eight --rounds 3
# sortgrid's rules' choices, with the field's measures.
check sortgrid-rules "$sortgrid" --size 20 --vary move-to=content-random,content-nearest,any-vacant \
    --vary judge-target=before-move,after-move --vary resident-lifetime=on,off \
    --vary visiting-order=swaps,uniform --vary radius=1,2 --vary groups=2,5 --minimum-2 0.4 \
    --maximum 0.9 --block-size 4 --measures groups,indices,clusters,settled --rounds 3
check sortgrid-groups "$sortgrid" --size 20 --groups 5 --vary group-share=0.2,0.5 \
    --vary group-share-2=-1,0.1 --minimum-3 0.3 --minimum-5 0.6 --measures groups,clusters \
    --rounds 3
check sortgrid-form "$sortgrid" --size 20 --vary form=original,classic \
    --vary move-to=content-random,content-nearest,any-vacant --measures settled --rounds 3
# normgrid's rules' choices, with the domain measures.
check normgrid-rules "$normgrid" --vary acceptance=strict,not-worse,logit \
    --vary visiting-order=swaps,uniform --vary mutation-rate=0.005,0.05 --mutation --beta 0.5 \
    --measures domains --rounds 3
check walkflow "$walkflow" --vary crowd-size=7,500 --steps 3 --replicates 2
check walkflow_field "$walkflow" --vary walls=drawn,solid --vary inflow=0,3 \
    --vary corridor-width=60,220 --vary seconds-per-step=0.35,0.5 --steps 20 --crowd-size 30

[ "$failures" -eq 0 ] || exit 1
echo "world sweeps: all cases passed"
