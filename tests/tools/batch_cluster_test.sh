#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# pellisand-batch as a task of a cluster job: N --shard tasks write every
# result once, --skip-existing resumes a task, --files-from takes any name,
# --report leaves a JSON summary a scheduler can read.
set -u
batch=$(realpath "$1")
source "$(dirname "$0")/batch_test_helpers.sh"
enter_work_folder
says() { grep -aqF -- "$1" log; }
written() { sed -n 's/.*: \([0-9]*\) file(s) written.*/\1/p' log; }
same_tree() { diff -r "$1" "$2" >/dev/null; }

mkdir -p in/sub
for i in $(seq 1 14); do convert -seed "$i" -size 24x16 plasma:fractal -depth 8 "in/photo $i.png"; done
for i in 1 2 3; do convert -seed $((20 + i)) -size 20x12 plasma:fractal -depth 8 "in/sub/deep$i.png"; done
run -r -o ref in
check "the one-machine run writes 17 results" test "$(written)" = 17

# --- Four shards into one folder: the one-machine results, byte for byte,
# each written by one task, whatever order a task got the list in.
total=0
for index in 0 1 2 3; do
  if ((index % 2)); then
    run --shard "$index/4" -r -o sharded in
  else
    mapfile -t shuffled < <(find in -type f | shuf)
    run --shard "$index/4" -o sharded "${shuffled[@]}"
  fi
  check "shard $index/4 succeeds" test "$status" -eq 0
  total=$((total + $(written)))
done
check "the four shards write 17 results between them, each once" test "$total" -eq 17
check "the four shards' results equal the one-machine run's" same_tree ref sharded
check "no temporary is left by the shards" no_temporaries sharded

for bad in 4/4 5/4 0/0 -1/4 x 1/ /4 1.5/4 ''; do
  run --shard "$bad" -o bad-shard in
  check "--shard '$bad' is a bad option (exit 2)" test "$status" -eq 2
  check "--shard '$bad' writes nothing" test ! -e bad-shard
done

# A task whose share is empty succeeds: with 8 shards over 3 files most are.
empty_ok=1
for index in $(seq 0 7); do
  run --shard "$index/8" -o many in/sub
  ((status == 0)) || empty_ok=0
done
check "every task of 8 shards succeeds, empty shares too" test "$empty_ok" -eq 1
deep_results_match() { for i in 1 2 3; do cmp -s "many/deep$i.png" "ref/deep$i.png" || return 1; done; }
check "the 8 shards' results equal the one-machine run's" deep_results_match

# --- --skip-existing: a task run again writes only what is missing.
cp -a ref resumed
rm "resumed/photo 3.png" "resumed/photo 11.png" resumed/deep2.png
kept_inode=$(stat -c %i "resumed/photo 1.png")
run --skip-existing -r -o resumed in
check "--skip-existing succeeds" test "$status" -eq 0
check "--skip-existing writes only the 3 missing results" test "$(written)" = 3
check "the summary says 14 were skipped" says "14 skipped (already there)"
check "each skipped file has its line" says 'skipped in/photo 1.png: resumed/photo 1.png is already there'
check "a present result is left alone" test "$(stat -c %i "resumed/photo 1.png")" = "$kept_inode"
check "the resumed results equal the one-machine run's" same_tree ref resumed
run --skip-existing -r -o resumed in
check "a run with every result there succeeds" test "$status" -eq 0
check "and writes nothing" test "$(written)" = 0

# --- --files-from: names with spaces, and with newlines through -0.
mkdir odd
cp "in/photo 1.png" "odd/with space.png"
cp "in/photo 2.png" "odd/line
break.png"
cp "in/photo 3.png" odd/plain.png
printf 'odd/with space.png\n\nodd/plain.png\n' >list.txt
run --files-from list.txt -o from-lines
check "--files-from reads one name a line" test "$status" -eq 0 -a "$(written)" = 2
check "the names with spaces are written" cmp -s "from-lines/with space.png" "ref/photo 1.png"
find odd -type f -print0 | "$batch" --files-from - -0 -o from-nul >log 2>&1
status=$?
check "--files-from - -0 reads NUL-separated names from standard input" test "$status" -eq 0 -a "$(written)" = 3
check "the name with a newline is written" cmp -s "from-nul/line
break.png" "ref/photo 2.png"
run --files-from missing-list -o from-missing
check "a missing list is refused (exit 2)" test "$status" -eq 2
check "the missing list is named" says "cannot read the list missing-list"
run -0 -o nul-alone in
check "-0 without --files-from is refused (exit 2)" test "$status" -eq 2

# --- --report: JSON with every file's outcome, names that are not UTF-8 kept apart.
mkdir reported
cp "in/photo 4.png" reported/good.png
cp "in/photo 5.png" "reported/latin1-$(printf '\xfc').png"
head -c 100 "in/photo 6.png" >reported/cut.png
mkdir report-out
cp "ref/photo 4.png" report-out/good.png
run --skip-existing --report report-out/report.json -o report-out reported
check "a run with a failed file ends 1" test "$status" -eq 1
report_is() {  # a Python expression on the report `r`
  python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); sys.exit(0 if eval(sys.argv[2]) else 1)' \
    report-out/report.json "$1"
}
check "the report counts written, skipped and failed" report_is \
  'r["written"] == 1 and r["skipped"] == 1 and r["failed"] == 1 and r["exit_status"] == 1'
check "the failed file has its reason" report_is \
  'any(f["outcome"] == "failed" and f["input"].endswith("cut.png") and "Read error" in f["reason"] for f in r["files"])'
check "a name that is not UTF-8 comes back as its bytes" report_is \
  'any(f["outcome"] == "written" and f["input"].encode("utf-8", "surrogateescape") == b"reported/latin1-\xfc.png" for f in r["files"])'
check "the written file has its times" report_is \
  'all(f["compute_seconds"] >= 0 for f in r["files"] if f["outcome"] == "written") and r["seconds"] > 0'
check "the report leaves no temporary" no_temporaries report-out
touch a-file.png
run --report a-file.png/report.json -o report-fail "in/photo 7.png"
check "a report that cannot be written fails the run" test "$status" -eq 1
check "and says why" says "cannot write the report a-file.png/report.json"

# --- The share of the machine: the jobs and core threads follow the
# affinity mask a scheduler sets.
for cpus in 0 0-1 0-3; do
  count=$(taskset -c "$cpus" nproc)
  taskset -c "$cpus" "$batch" -o "pinned-$cpus" in/sub >log 2>&1
  plan=$(sed -n 's/.*: \([0-9]*\) job(s) at once, \([0-9]*\) core thread(s) each, on \([0-9]*\) usable CPU(s)/\1 \2 \3/p' log)
  read -r jobs threads usable <<<"$plan"
  check "under taskset -c $cpus the tool sees $count CPU(s)" test "${usable:-0}" -eq "$count"
  check "under taskset -c $cpus jobs x threads stay within them" test $((${jobs:-99} * ${threads:-99})) -le "$count"
done

exit $((failures > 0))
