#!/bin/bash
# The manual's Slurm recipe as written, through sbatch, on a one-node cluster
# of Debian's packages (munge, slurmctld, slurmd) that this test starts in a
# temporary folder and stops by the daemons' pids, also when it fails. Its
# pieces join to the whole batch's bytes, the combined statistics are those of
# the whole batch but for the command line, and the chart is the same picture.
#
# Usage: slurm_test.sh TUSSLE-BATCH MANUAL   (docs/tussle-batch.md)
# Where it cannot run (not root, no Slurm or munge) it exits 77, which ctest
# reports as skipped; in CI (CI=true) it must run, so there that is a failure.
set -u
program=$(realpath "$1")
manual=$(realpath "$2")

skip() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $* (in CI this test must run: scripts/deps installs Slurm)"
    exit 1
  fi
  echo "SKIPPED: $*"
  exit 77
}

[ "$(id -u)" = 0 ] || skip "slurmd runs jobs as their users only when it runs as root"
for tool in mungekey munged slurmctld slurmd sbatch squeue sinfo scontrol scancel unshare; do
  command -v "$tool" > /dev/null || skip "no $tool"
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/tussle-slurm.XXXXXXXX") || exit 1
chmod 755 "$dir"  # munged wants every folder of its socket's path searchable
mkdir -p "$dir/munge" "$dir/state" "$dir/spool" "$dir/log" "$dir/work" "$dir/whole/bin"
pids=""  # the daemons, last started first
started=$(date +%s)

# How long to wait at most for the cluster or the jobs.
deadline=120

logs() {
  for f in "$dir"/log/* "$dir"/work/slurm-*.out; do
    [ -f "$f" ] || continue
    echo "--- $f"
    tail -n 30 "$f"
  done
}

fail() {
  echo "FAIL: $*"
  logs
  exit 1
}

# Ends a process of ours: SIGTERM, and SIGKILL when it is still there after 10 s.
stopprocess() {
  local pid=$1 tries=0
  kill "$pid" 2> /dev/null || return 0
  while kill -0 "$pid" 2> /dev/null && [ "$tries" -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  kill -KILL "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
}

stop() {
  if [ -n "$pids" ]; then
    scancel --quiet --full --user=root 2> /dev/null
    waitfor 20 queueempty > /dev/null 2>&1
    for pid in $pids; do stopprocess "$pid"; done
  fi
  rm -rf "$dir"
}
trap stop EXIT

# Waits, at most SECONDS, until COMMAND succeeds.
waitfor() {
  local seconds=$1 end
  shift
  end=$(($(date +%s) + seconds))
  until "$@"; do
    [ "$(date +%s)" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# A TCP port on the loopback that nothing listens on.
freeport() {
  local port
  for _ in $(seq 100); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<> "/dev/tcp/127.0.0.1/$port") 2> /dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

# slurmd 22.05 reads the cgroup hierarchies that /proc/self/cgroup names from
# /sys/fs/cgroup; a chroot may lack them.
cgroupsmounted() {
  local n controllers path
  while IFS=: read -r n controllers path; do
    if [ -z "$controllers" ]; then
      [ -e /sys/fs/cgroup/cgroup.controllers ] || [ -d /sys/fs/cgroup/unified ] || return 1
    else
      [ -d "/sys/fs/cgroup/${controllers#name=}" ] || return 1
    fi
  done < /proc/self/cgroup
}

# The same hierarchies mounted afresh, in slurmd's own mount namespace only.
mountcgroups() {
  local n controllers path name
  [ -d /sys/fs ] || mount -t sysfs sysfs /sys 2> /dev/null || mount -t tmpfs tmpfs /sys
  mkdir -p /sys/fs/cgroup
  if [ "$(cat /proc/self/cgroup)" = "0::/" ] || [ "$(wc -l < /proc/self/cgroup)" = 1 ]; then
    mount -t cgroup2 cgroup2 /sys/fs/cgroup
    return
  fi
  mount -t tmpfs cgroup /sys/fs/cgroup
  while IFS=: read -r n controllers path; do
    if [ -z "$controllers" ]; then
      mkdir -p /sys/fs/cgroup/unified
      mount -t cgroup2 cgroup2 /sys/fs/cgroup/unified
      continue
    fi
    name=${controllers#name=}
    mkdir -p "/sys/fs/cgroup/$name"
    if [ "$name" != "$controllers" ]; then
      mount -t cgroup -o "none,$controllers" cgroup "/sys/fs/cgroup/$name"
    else
      mount -t cgroup -o "$controllers" cgroup "/sys/fs/cgroup/$name"
    fi
  done < /proc/self/cgroup
}

# The code block that follows the manual's marker "<!-- slurm: NAME -->".
script() {
  awk -v marker="<!-- slurm: $1 -->" '
    $0 == marker { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }
  ' "$manual"
}

queueempty() { [ -z "$(squeue --noheader --format=%i)" ]; }
nodeidle() { sinfo --noheader --format=%T 2> /dev/null | grep -qx idle; }

# --- The cluster.
host=$(uname -n)
host=${host%%.*}
ctldport=$(freeport) && slurmdport=$(freeport) || fail "no free port on the loopback"
[ "$ctldport" != "$slurmdport" ] || slurmdport=$(freeport)
# The node offers more CPUs than the machine may have, so that the tasks'
# --cpus-per-task fit on a small machine too: the runs here are few.
cat > "$dir/slurm.conf" << EOF
ClusterName=tussle
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctldport
SlurmdPort=$slurmdport
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/munge/socket
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
MailProg=/bin/true
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SlurmdParameters=config_overrides
ReturnToService=2
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
NodeName=$host NodeAddr=127.0.0.1 CPUs=32 RealMemory=4096 State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$dir/slurm.conf

mungekey --create --keyfile="$dir/munge/munge.key" || fail "mungekey"
munged --foreground --force --socket="$dir/munge/socket" --key-file="$dir/munge/munge.key" \
  --log-file="$dir/log/munged.log" --pid-file="$dir/munge/pid" --seed-file="$dir/munge/seed" \
  > "$dir/log/munged.out" 2>&1 &
pids="$! $pids"
waitfor 20 test -S "$dir/munge/socket" || fail "munged did not start"

slurmctld -D -f "$SLURM_CONF" > "$dir/log/slurmctld.out" 2>&1 &
pids="$! $pids"
if cgroupsmounted; then
  slurmd -D -f "$SLURM_CONF" > "$dir/log/slurmd.out" 2>&1 &
else
  echo "mounting the cgroup hierarchies for slurmd in a mount namespace of its own"
  unshare --mount --propagation private bash -c "$(declare -f mountcgroups); mountcgroups && exec slurmd -D -f '$SLURM_CONF'" \
    > "$dir/log/slurmd.out" 2>&1 &
fi
pids="$! $pids"
waitfor "$deadline" nodeidle || fail "the node did not come up"
echo "cluster up in $(($(date +%s) - started)) s"

# --- The manual's recipe, small: the sizes from its variables, the program
# from PATH. Task 3 fails, cancelled before it runs; the combining job then
# names the missing piece, and the manual's resume recipe makes it again.
cd "$dir/work" || fail "no work folder"
for name in sweep.sh submit.sh resume.sh; do
  script "$name" > "$name"
  [ -s "$name" ] || fail "no $name under its marker in $manual"
done
grep -q '^tussle-batch ' sweep.sh || fail "sweep.sh does not run tussle-batch"
export PIECES=4 RUNS=6 TURNS=100
export PATH="$(dirname "$program"):$PATH"

scontrol update NodeName="$host" State=DRAIN Reason=held || fail "the node cannot be drained"
sh ./submit.sh > submit.out 2>&1 || fail "submit.sh: $(cat submit.out)"
sweepjob=$(squeue --noheader --name=sweep --format=%F | head -n 1)
combinejob=$(squeue --noheader --name=wrap --format=%i | head -n 1)
[ -n "$sweepjob" ] && [ -n "$combinejob" ] || fail "submit.sh queued no array job and combining job"
scancel "${sweepjob}_3" || fail "task 3 cannot be cancelled"
scontrol update NodeName="$host" State=RESUME || fail "the node cannot be resumed"
waitfor "$deadline" queueempty || fail "the jobs did not end"
scontrol show job "$combinejob" | grep -q 'ExitCode=2:0' || fail "the combining job did not refuse"
[ ! -e stats.csv ] && [ ! -e heatmap.png ] || fail "the refused combining job wrote files"
grep -q '^tussle-batch: piece 3 of 4 is missing' "slurm-$combinejob.out" ||
  fail "the combining job's log does not name piece 3: $(cat "slurm-$combinejob.out")"
named=$(sed -n 's/^tussle-batch: pieces\{0,1\} \([0-9,-]*\) of .*/\1/p' "slurm-$combinejob.out")
sed "s/^pieces=[^ ]*/pieces=$named/" resume.sh > resume.now
sh ./resume.now > resume.out 2>&1 || fail "resume.sh: $(cat resume.out)"
waitfor "$deadline" queueempty || fail "the jobs did not end"
for k in 1 2 3 4; do [ -f "piece-$k.csv" ] || fail "task $k made no piece"; done
[ -f stats.csv ] && [ -f heatmap.png ] || fail "the combining job wrote no stats.csv or heatmap.png"
echo "recipe done in $(($(date +%s) - started)) s"

# --- The whole batch of the same flags on this machine, through the same
# script: a stand-in for tussle-batch drops --part and --output and adds
# the outputs asked for.
cat > "$dir/whole/bin/tussle-batch" << EOF
#!/bin/bash
args=()
while [ \$# -gt 0 ]; do
  case \$1 in
    --part | --output) shift 2 ;;
    *) args+=("\$1"); shift ;;
  esac
done
exec "$program" "\${args[@]}" \$WHOLE
EOF
chmod +x "$dir/whole/bin/tussle-batch"
whole() {
  (cd "$dir/whole" && WHOLE="$1" SLURM_ARRAY_TASK_ID=1 SLURM_CPUS_PER_TASK=4 \
    PATH="$dir/whole/bin:$PATH" sh "$dir/work/sweep.sh") 2> "$dir/log/whole.err" || fail "the whole batch: $(cat "$dir/log/whole.err")"
}
whole "--output $dir/whole/runs.csv --chart $dir/whole/heatmap.png"
whole "--stats --output $dir/whole/stats.csv"

cat piece-1.csv piece-2.csv piece-3.csv piece-4.csv | cmp -s - "$dir/whole/runs.csv" ||
  fail "the pieces do not join to the whole batch's bytes"
grep -v '^# command: ' stats.csv > stats.nocommand
grep -v '^# command: ' "$dir/whole/stats.csv" > whole.nocommand
[ "$(grep -c '^# command: ' stats.csv)" = 1 ] || fail "stats.csv has no command line"
cmp -s stats.nocommand whole.nocommand ||
  fail "--stats-from of the pieces differs from --stats of the whole batch: $(diff stats.nocommand whole.nocommand | head -n 5)"
cmp -s heatmap.png "$dir/whole/heatmap.png" || fail "the chart of the pieces is not that of the whole batch"

echo "passed in $(($(date +%s) - started)) s"
