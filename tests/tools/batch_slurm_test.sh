#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# pellisand-batch as the tasks of a real Slurm job array. The test starts a
# single-node Slurm of its own (munged, slurmctld and slurmd with a private
# configuration, key, state and spool in its folder, in a network namespace
# of its own where one can be made, else on free loopback ports), submits
# four `--shard I/4` tasks over 40 files and checks that every result is
# there once and equals a one-machine run byte for byte; then the same with
# one task stopped mid-run by `scontrol requeue` (SIGTERM from slurmstepd)
# and run again by Slurm with --skip-existing. Everything it started is
# stopped at exit, also when it fails. Needs root (slurmd runs the jobs as
# their user) and Debian's slurmctld, slurmd, slurm-client and munge, which
# tools/install-deps.sh installs: without them the test fails.
set -u
batch=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
export PATH=$PATH:/usr/sbin:/sbin

# A network namespace of its own: the daemons' ports are seen by nothing
# else, and a Slurm already running on this machine is never reached.
if [[ -z ${PELLISAND_SLURM_TEST_NETNS:-} ]] && command -v unshare >/dev/null && command -v ip >/dev/null &&
  unshare --net true 2>/dev/null; then
  exec env PELLISAND_SLURM_TEST_NETNS=1 unshare --net bash "$here/$(basename "$0")" "$batch"
fi
if [[ -n ${PELLISAND_SLURM_TEST_NETNS:-} ]]; then
  # A second loopback address: getaddrinfo (AI_ADDRCONFIG) gives the daemons
  # no address to listen on while 127.0.0.1 is the only IPv4 address.
  { ip link set lo up && ip addr add 127.0.0.2/8 dev lo; } ||
    { echo "FAILED: the loopback of the test's network namespace cannot be brought up"; exit 1; }
  echo "batch_slurm_test: in a network namespace of its own"
fi

source "$here/batch_test_helpers.sh"
missing=()
for command in munged mungekey slurmctld slurmd sbatch sinfo squeue scontrol scancel python3 convert; do
  command -v "$command" >/dev/null || missing+=("$command")
done
if ((${#missing[@]})); then
  echo "FAILED: not installed: ${missing[*]} (tools/install-deps.sh installs them)"
  exit 1
fi
if (($(id -u) != 0)); then
  echo "FAILED: the Slurm test runs its own slurmd, which needs root"
  exit 1
fi

enter_work_folder
# munged wants every folder above its socket open to all (execute).
chmod 755 "$work"
cluster=$work/cluster
mkdir -m 755 "$cluster" "$cluster/run"
mkdir -m 700 "$cluster/state" "$cluster/spool" "$cluster/log"
# Only the test's Slurm: no setting of another one (or of a job this test
# might run in) reaches its commands.
while read -r name; do unset "$name"; done < <(compgen -e | grep -E '^(SLURM|SBATCH|SQUEUE|SINFO|SCONTROL|SCANCEL)_')
export SLURM_CONF=$cluster/slurm.conf

pids=()     # the daemons this test started, in the order they were started
jobs_submitted=()
stop_cluster() {
  if ((${#jobs_submitted[@]})); then
    scancel "${jobs_submitted[@]}" 2>/dev/null
    for _ in $(seq 1 100); do
      [[ -z $(squeue -h -o %i 2>/dev/null) ]] && break
      sleep 0.2
    done
  fi
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "${pids[i]}" 2>/dev/null || break; sleep 0.1; done
    kill -9 "${pids[i]}" 2>/dev/null
    wait "${pids[i]}" 2>/dev/null
  done
  pids=()
}
show_logs() {
  local log
  for log in "$cluster"/log/*; do
    [[ -f $log ]] || continue
    echo "--- $log (last lines)"
    tail -n 15 "$log"
  done
}
trap 'status=$?; ((status == 0)) || show_logs; stop_cluster; rm -rf "$work"; exit $status' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

wait_until() {  # at most SECONDS, for a command to succeed while the daemons run
  local deadline=$((SECONDS + $1)) pid; shift
  while ((SECONDS < deadline)); do
    "$@" && return 0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null || { echo "a daemon of the test's Slurm died"; return 1; }; done
    sleep 0.2
  done
  return 1
}
# Slurm's commands, each bounded: one that cannot reach its daemon retries.
for command in sinfo squeue scontrol scancel sbatch; do
  eval "$command() { timeout 30 $(type -P "$command") \"\$@\"; }"
done
give_up() {
  echo "FAILED: $1"
  sinfo -N -o '%N %T %E' 2>&1
  squeue -o '%i %T %r' 2>&1
  exit 1
}

# --- The cluster: munged with its own key and socket, then slurmctld and
# slurmd on two free ports.
mungekey --create --keyfile="$cluster/munge.key" || give_up "mungekey cannot make a key"
munged --foreground --key-file="$cluster/munge.key" --socket="$cluster/run/munge.socket" \
  --pid-file="$cluster/run/munged.pid" --log-file="$cluster/log/munged.log" \
  --seed-file="$cluster/state/munged.seed" >"$cluster/log/munged.out" 2>&1 &
pids+=($!)
munge_works() { munge -n -S "$cluster/run/munge.socket" 2>/dev/null | unmunge -S "$cluster/run/munge.socket" >/dev/null 2>&1; }
wait_until 20 munge_works || give_up "munged does not answer on its socket"

read -r controller_port node_port < <(python3 -c '
import socket
sockets = [socket.socket() for _ in range(2)]
for s in sockets: s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in sockets))')
host=$(hostname -s)
node_cpus=$(nproc --all)
((node_cpus > 4)) && node_cpus=4
cat >"$SLURM_CONF" <<EOF
ClusterName=pellisand-test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$controller_port
SlurmdPort=$node_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$cluster/run/munge.socket
StateSaveLocation=$cluster/state
SlurmdSpoolDir=$cluster/spool
SlurmctldPidFile=$cluster/run/slurmctld.pid
SlurmdPidFile=$cluster/run/slurmd.pid
SlurmctldLogFile=$cluster/log/slurmctld.log
SlurmdLogFile=$cluster/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/affinity
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
SwitchType=switch/none
ReturnToService=2
KillWait=10
MinJobAge=600
NodeName=pellisand-test NodeHostname=$host NodeAddr=127.0.0.1 CPUs=$node_cpus State=UNKNOWN
PartitionName=pellisand-test Nodes=pellisand-test Default=YES MaxTime=INFINITE State=UP
EOF
slurmctld -D -f "$SLURM_CONF" >"$cluster/log/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -N pellisand-test -f "$SLURM_CONF" >"$cluster/log/slurmd.out" 2>&1 &
pids+=($!)
node_idle() { [[ $(sinfo -h -n pellisand-test -o %T 2>/dev/null) == idle ]]; }
wait_until 60 node_idle || give_up "the test's Slurm node does not become idle"
echo "batch_slurm_test: Slurm $(sinfo -V | cut -d' ' -f2) up on ports $controller_port and $node_port, node with $node_cpus CPU(s)"

# --- The files and the one-machine run.
mkdir in reports logs
for i in $(seq -w 1 40); do
  name="in/photo $i.png"
  ((10#$i % 7 == 0)) && name="in/shot_$i.png"
  convert -seed "$((10#$i))" -size 400x300 plasma:fractal -depth 8 "$name"
done
run -r -o ref in
check "the one-machine run writes 40 results" test "$status" -eq 0 -a "$(find ref -type f | wc -l)" -eq 40

# Each task: the manual's job script (docs/batch.md), with its report named by the task and
# by Slurm's restart count, so that a requeued task keeps both reports.
cat >task.sh <<EOF
#!/bin/sh
exec "$batch" -r --skip-existing --shard "\$SLURM_ARRAY_TASK_ID/4" \\
  --report "$work/reports/\$1-\$SLURM_ARRAY_TASK_ID-run\${SLURM_RESTART_COUNT:-0}.json" -o "$work/\$1" "$work/in"
EOF
chmod +x task.sh

submit() {  # SCENARIO: the array's job id
  sbatch --parsable --array=0-3 --cpus-per-task=1 --requeue --open-mode=append \
    --job-name="pellisand-$1" --output="$work/logs/$1-%a.out" --chdir="$work" "$work/task.sh" "$1"
}
job_done() { [[ -z $(squeue -h -j "$1" -o %i 2>/dev/null) ]]; }
report_value() {  # FILE, a Python expression on the report `r`
  python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' "$1" "$2"
}
sum_of() {  # SCENARIO, RUN, KEY: the sum over the four tasks' reports
  local total=0 task
  for task in 0 1 2 3; do
    total=$((total + $(report_value "reports/$1-$task-run$2.json" "r['$3']")))
  done
  echo "$total"
}
same_tree() { diff -r "$1" "$2" >/dev/null; }
says_one_cpu() {  # every task of SCENARIO saw the one CPU Slurm gave it
  local task
  for task in 0 1 2 3; do grep -q 'on 1 usable CPU(s)' "logs/$1-$task.out" || return 1; done
}

# --- Four tasks, all at once where the node has the CPUs.
job=$(submit whole) || give_up "sbatch refused the array"
jobs_submitted+=("$job")
wait_until 150 job_done "$job" || give_up "the array $job did not end"
all_reports() { for task in 0 1 2 3; do [[ -f reports/$1-$task-run0.json ]] || return 1; done; }
check "each of the four tasks wrote its report" all_reports whole
all_reports whole || give_up "no report to read"
check "no task failed or was stopped" test "$(sum_of whole 0 exit_status)" -eq 0 -a \
  "$(sum_of whole 0 failed)" -eq 0 -a "$(sum_of whole 0 stopped_by_signal)" -eq 0
check "the four tasks write 40 results between them, each once" test "$(sum_of whole 0 written)" -eq 40
check "the tasks' results equal the one-machine run's, byte for byte" same_tree ref whole
check "no temporary is left" no_temporaries whole
check "each task used the one CPU Slurm gave it" says_one_cpu whole

# The task with the largest share is the one stopped below.
victim=0 share=0
for task in 0 1 2 3; do
  count=$(report_value "reports/whole-$task-run0.json" "r['written']")
  ((count > share)) && victim=$task share=$count
done
mapfile -t victim_results < <(report_value "reports/whole-$victim-run0.json" \
  "'\n'.join(f['target'].split('/')[-1] for f in r['files'] if f['outcome'] == 'written')")
echo "batch_slurm_test: task $victim has the largest share, $share of 40 files"
victim_written() {
  local name count=0
  for name in "${victim_results[@]}"; do [[ -f "stopped/$name" ]] && count=$((count + 1)); done
  echo "$count"
}

# --- The same with task $victim stopped by a requeue once its first result
# is there (results appear only whole), then run again by Slurm.
job=$(submit stopped) || give_up "sbatch refused the second array"
jobs_submitted+=("$job")
first_result_there() { (($(victim_written) > 0)); }
wait_until 120 first_result_there || give_up "task $victim wrote nothing"
scontrol requeue "${job}_$victim" || give_up "scontrol requeue ${job}_$victim failed"
# Slurm holds a requeued job back for a while: once its first run has ended,
# it may start at once.
task_pending() { [[ $(squeue -h -j "${job}_$victim" -o %T 2>/dev/null) == PENDING ]]; }
wait_until 60 task_pending || give_up "the requeued task does not come back as pending"
stopped_with=$(victim_written)
scontrol update jobid="${job}_$victim" StartTime=now || give_up "the requeued task's start cannot be moved"
wait_until 150 job_done "$job" || give_up "the array $job did not end"

first=reports/stopped-$victim-run0.json second=reports/stopped-$victim-run1.json
check "the stopped run left its report" test -f "$first"
check "the stopped run was stopped mid-run, by SIGTERM" test \
  "$(report_value "$first" "r['stopped_by_signal']")" = 15 -a "$stopped_with" -lt "$share"
check "the stopped run says so" grep -q 'stopped by signal 15' "logs/stopped-$victim.out"
check "Slurm ran the task again" test -f "$second"
check "the run again skips the $stopped_with result(s) the stopped run wrote" test \
  "$(report_value "$second" "r['skipped']")" -eq "$stopped_with" -a \
  "$(report_value "$first" "r['written']")" -eq "$stopped_with"
check "and writes the rest of its share" test \
  "$(report_value "$second" "r['written']")" -eq $((share - stopped_with)) -a \
  "$(report_value "$second" "r['exit_status']")" -eq 0
written_over_both=$(($(report_value "$first" "r['written']") + $(report_value "$second" "r['written']")))
for task in 0 1 2 3; do
  ((task == victim)) || written_over_both=$((written_over_both + $(report_value "reports/stopped-$task-run0.json" "r['written']")))
done
check "the tasks write 40 results over both runs, each once" test "$written_over_both" -eq 40
check "the results equal the one-machine run's, byte for byte" same_tree ref stopped
check "no temporary is left after the stop" no_temporaries stopped

exit $((failures > 0))
