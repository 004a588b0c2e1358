#!/usr/bin/env bash
# A sweep through a real Slurm: starts munged, slurmctld and slurmd for one node on 127.0.0.1
# (all state in a private folder), submits a sweep in a few shards with scripts/slurm-sweep, has
# one task cancelled mid-way, reads slurm-sweep --status, resubmits the task with slurm-sweep
# --resume and a new time limit, and expects the merged file to be byte for byte the same sweep
# run here, with the merge job's summary and plot, and the shards removed. Stops every daemon it
# started by its process id, also when it fails.
#
#   slurm_sweep_test.sh PROGRAM SLURM_SWEEP
#
# Exits 77 (skipped) where it cannot run: not root, or the Slurm or munge packages missing.
set -euo pipefail

program=$1 slurm_sweep=$2
skip() {
    echo "slurm sweep test skipped: $*"
    exit 77
}
fail() {
    echo "slurm sweep test: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || skip "it starts Slurm's daemons, which needs root"
for command in munged slurmctld slurmd sbatch squeue sinfo scancel setpriv; do
    command -v "$command" >/dev/null ||
        skip "$command is missing (scripts/install-deps installs slurmctld slurmd slurm-client munge)"
done
id munge >/dev/null 2>&1 || skip "there is no munge user (the munge package sets it up)"

tmp=$(mktemp -d /tmp/slurm-sweep-test-XXXXXX)
chmod 755 "$tmp"
pids=() jobs=()
cleanup() {
    local status=$?
    [ ${#jobs[@]} -eq 0 ] || scancel "${jobs[@]}" 2>/dev/null || true
    # The daemons in reverse order of starting: slurmd, slurmctld, munged.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    if [ $status -ne 0 ] && [ $status -ne 77 ]; then
        for log in "$tmp"/*.log "$tmp"/results.csv.shards/*.log; do
            [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
        done
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# A free TCP port on 127.0.0.1.
free_port() {
    local port
    while true; do
        port=$((20000 + RANDOM % 20000))
        (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
    done
}

# munged, as the munge user, with its socket and key in a private folder.
mkdir -m 711 "$tmp/munge"
dd if=/dev/urandom of="$tmp/munge/munge.key" bs=1024 count=1 status=none
chmod 600 "$tmp/munge/munge.key"
chown -R munge:munge "$tmp/munge"
setpriv --reuid=munge --regid=munge --clear-groups \
    munged --foreground --socket="$tmp/munge/socket" --key-file="$tmp/munge/munge.key" \
    --pid-file="$tmp/munge/munged.pid" --seed-file="$tmp/munge/seed" \
    --log-file="$tmp/munge/munged.log" 2>"$tmp/munged.log" &
pids+=($!)
for _ in $(seq 100); do [ -S "$tmp/munge/socket" ] && break; sleep 0.1; done
[ -S "$tmp/munge/socket" ] || fail "munged did not start"

host=$(hostname -s)
node=$(slurmd -C | head -n 1)
real_memory=$(sed -n 's/.*RealMemory=\([0-9]*\).*/\1/p' <<<"$node")
node=$(sed "s/RealMemory=[0-9]*/RealMemory=$((real_memory * 9 / 10))/" <<<"$node")
mkdir "$tmp/ctld" "$tmp/slurmd"
cat >"$tmp/slurm.conf" <<EOF
ClusterName=sweeptest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$tmp/munge/socket
StateSaveLocation=$tmp/ctld
SlurmdSpoolDir=$tmp/slurmd
SlurmctldPidFile=$tmp/slurmctld.pid
SlurmdPidFile=$tmp/slurmd.pid
SlurmctldLogFile=$tmp/slurmctld.log
SlurmdLogFile=$tmp/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerParameters=batch_sched_delay=0
ReturnToService=2
MpiDefault=none
$node NodeAddr=127.0.0.1
PartitionName=sweeps Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$tmp/slurm.conf

slurmctld -D -i -f "$SLURM_CONF" >"$tmp/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -f "$SLURM_CONF" >"$tmp/slurmd.out" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
    [ "$(sinfo -h -N -o %T 2>/dev/null)" = idle ] && break
    sleep 0.2
done
[ "$(sinfo -h -N -o %T 2>/dev/null)" = idle ] || fail "the node did not become idle: $(sinfo -N 2>&1)"

# Waits until squeue lists nothing of the jobs in "$@" (or fails).
wait_for_jobs() {
    local ids
    ids=$(IFS=,; echo "$*")
    for _ in $(seq 600); do
        [ -z "$(squeue -h -j "$ids" 2>/dev/null)" ] && return
        sleep 0.2
    done
    fail "the jobs did not end: $(squeue 2>&1)"
}
# The array's and the merge job's ids that slurm-sweep names.
job_ids() {
    sed -n 's/.*job array \([0-9]*\), then merge job \([0-9]*\).*/\1 \2/p' <<<"$1"
}

# Task 1 of 4 stops at its second run until Slurm cancels it; the merge, which waits for every
# task however it ends, then names the shard missing and writes nothing. (The toy's rows
# without their text column, so that the summary takes every measure.)
export TOY_NO_LABEL=1
sweep=(--vary shape=square,hex,ring --vary noisy=off,on --replicates 5 --steps 20 --seed 11)
output=$(TOY_PAUSE_AT=1 TOY_PAUSE_TASK=1 "$slurm_sweep" --shards 4 --clean-shards "$program" \
    "${sweep[@]}" --out "$tmp/results.csv" --summary "$tmp/summary.csv" --plot "$tmp/plot.png") ||
    fail "slurm-sweep failed: $output"
echo "$output"
read -r array merge < <(job_ids "$output")
[ -n "$array" ] && [ -n "$merge" ] || fail "slurm-sweep did not name its jobs"
jobs=("$array" "$merge")
for _ in $(seq 600); do
    [ "$(squeue -h -j "$array" -o '%i %T' 2>/dev/null)" = "${array}_1 RUNNING" ] && break
    sleep 0.2
done
[ "$(squeue -h -j "$array" -o '%i %T')" = "${array}_1 RUNNING" ] ||
    fail "task 1 is not the one left running: $(squeue 2>&1)"
scancel "${array}_1"
wait_for_jobs "$array" "$merge"
[ ! -e "$tmp/results.csv" ] || fail "the merge wrote results without shard 1"
grep -q "shards missing or incomplete: 1 (of 4)" "$tmp/results.csv.shards/merge.log" ||
    fail "the merge's log does not name shard 1"
first_log=$tmp/results.csv.shards/task-1.job-$array.log
status=0
output=$("$slurm_sweep" --status "$tmp/results.csv") || status=$?
echo "$output"
[ "$status" -eq 4 ] || fail "--status of the failed sweep: status $status, not 4"
grep -qF "shard 1: failed, $(sed -n 's/^  "runs": \([0-9]*\),$/\1/p' \
    "$tmp/results.csv.shards/shard-1.csv.json") of 8 runs; its log $first_log says: slurmstepd" <<<"$output" ||
    fail "--status does not name the failed task's log"
grep -qxF "slurm-sweep: next: slurm-sweep --resume $tmp/results.csv" <<<"$output" ||
    fail "--status does not say to resume"

# --resume resubmits task 1 with a time limit of its own, which continues its file, and a new
# merge, which makes the summary and the plot and removes the shards' files.
output=$("$slurm_sweep" --resume "$tmp/results.csv" --time 10:00) ||
    fail "slurm-sweep --resume failed: $output"
echo "$output"
grep -q "resubmitting 1 shard of 4 (1)" <<<"$output" || fail "--resume did not resubmit task 1 alone"
grep -qF "shard 1 stopped; its log $first_log says: slurmstepd" <<<"$output" ||
    fail "--resume does not say what stopped task 1"
read -r array merge < <(job_ids "$output")
jobs+=("$array" "$merge")
scontrol show job "$array" | grep -q "TimeLimit=00:10:00" || fail "the task has not the new limit"
grep -qF '"--time=10:00"' "$tmp/results.csv.shards/slurm-sweep.json" ||
    fail "the record does not keep the new limit"
wait_for_jobs "$array" "$merge"
[ -f "$tmp/results.csv" ] || fail "the merge job wrote no results"
[ -s "$first_log" ] || fail "the cancelled task's log is gone"
[ -z "$(ls "$tmp"/results.csv.shards/shard-*.csv 2>/dev/null)" ] || fail "the shards are left"
output=$("$slurm_sweep" --status "$tmp/results.csv") || fail "--status of the finished sweep: $output"

"$program" --sweep "${sweep[@]}" --jobs 2 --out "$tmp/local.csv" 2>/dev/null
cmp "$tmp/local.csv" "$tmp/results.csv" || fail "the merged file differs from the local sweep"
"$program" --summarize "$tmp/local.csv" --out "$tmp/local-summary.csv"
cmp "$tmp/local-summary.csv" "$tmp/summary.csv" || fail "the merge job's summary differs"
[ "$(head -c 4 "$tmp/plot.png" | tail -c 3)" = PNG ] || fail "the merge job drew no plot"
echo "slurm sweep test: a task cancelled mid-way, seen by --status, resumed with a new limit:" \
    "the merged file of 4 shards is the local sweep's, byte for byte, with its summary and plot"
