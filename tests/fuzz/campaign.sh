#!/usr/bin/env bash
# A fuzzing campaign: every fuzz target of the fuzz build (or those CAMPAIGN_TARGETS names) for
# CAMPAIGN_SECONDS (900 by default), CAMPAIGN_JOBS of them at a time (all by default), each in
# CAMPAIGN_WORKERS processes (1 by default) sharing its work corpus, each from its committed seeds
# (tests/fuzz/corpus/<target>) into a work corpus of its own; then what each found that adds to
# its seeds' coverage is merged into them (libFuzzer's -merge=1), and a table reports the inputs
# each target ran, its rate and what it found. A crash, a hang or a failed check leaves its input
# in campaign/<target>/artifacts and fails the campaign: make it a regression input
# (tests/fuzz/regressions/<target>/) beside its fix.
#   campaign.sh FUZZ_BUILD_FOLDER
#
# The options of every run are those of fuzz_options.sh.
set -u
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/fuzz_options.sh"
seconds=${CAMPAIGN_SECONDS:-900}
targets=()
for fuzzer in "$build"/fuzz_*; do
  target=${fuzzer##*/fuzz_}
  [ -n "${CAMPAIGN_TARGETS:-}" ] && [[ " $CAMPAIGN_TARGETS " != *" $target "* ]] && continue
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] && targets+=("$target")
done
[ "${#targets[@]}" -gt 0 ] || { echo "Nenhum alvo em $build"; exit 2; }
jobs=${CAMPAIGN_JOBS:-${#targets[@]}}
workers=${CAMPAIGN_WORKERS:-1}
campaign="$build/campaign"
mkdir -p "$campaign"

# One target: the run, then the merge of its finds into its seeds.
run_target() {
  local target=$1
  local fuzzer="$build/fuzz_$target" seeds="$here/corpus/$target" folder="$campaign/$target"
  rm -rf "$folder"
  mkdir -p "$folder/work" "$folder/artifacts" "$folder/scratch" "$seeds"
  local options
  options=$(fuzz_options "$target")
  # Several processes are libFuzzer's jobs: each logs to fuzz-<job>.log in the scratch folder and
  # picks up what the others add to the work corpus.
  local parallel=""
  [ "$workers" -gt 1 ] && parallel="-jobs=$workers -workers=$workers"
  # shellcheck disable=SC2086
  (cd "$folder/scratch" && "$fuzzer" -max_total_time="$seconds" $options $parallel \
    -artifact_prefix="$folder/artifacts/" -print_final_stats=1 \
    "$folder/work" "$seeds" > "$folder/run.log" 2>&1)
  echo $? > "$folder/status"
  local before
  before=$(ls "$seeds" | wc -l)
  # shellcheck disable=SC2086
  (cd "$folder/scratch" && "$fuzzer" -merge=1 $options -artifact_prefix="$folder/artifacts/" \
    "$seeds" "$folder/work" > "$folder/merge.log" 2>&1)
  echo $(($(ls "$seeds" | wc -l) - before)) > "$folder/merged"
}

echo "Campanha: ${#targets[@]} alvos, $seconds s cada, $jobs de cada vez, $workers processo(s) por alvo"
start=$(date +%s)
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait
elapsed=$(($(date +%s) - start))

# One of libFuzzer's final figures summed over a target's processes: with several, libFuzzer copies
# each one's log into run.log at its end.
final_figure() {  # log name
  sed -n "s/^stat::$2: *//p" "$1" | awk '{ s += $1 } END { if (NR) print s }'
}

failed=0
printf '%-16s %12s %8s %8s  %s\n' alvo entradas exec/s novas achados
for target in "${targets[@]}"; do
  folder="$campaign/$target"
  runs=$(final_figure "$folder/run.log" number_of_executed_units)
  # A run that ended on a find prints no final figures: its last progress line counts.
  [ -n "$runs" ] || runs=$(grep -o '^#[0-9]*' "$folder/run.log" | tail -n 1 | tr -d '#')
  rate=$(final_figure "$folder/run.log" average_exec_per_sec)
  # Slow inputs are noted there too; they are no finds.
  found=$(ls "$folder/artifacts" | grep -v -c '^slow-unit-')
  status=$(cat "$folder/status")
  verdict="nenhum"
  if [ "$found" -gt 0 ] || [ "$status" != 0 ]; then
    verdict="$found em $folder/artifacts (saída $status)"
    failed=1
  fi
  printf '%-16s %12s %8s %8s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "$(cat "$folder/merged")" \
    "$verdict"
done
echo "Duração: $elapsed s"
exit $failed
