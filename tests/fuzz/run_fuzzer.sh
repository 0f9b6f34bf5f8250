#!/usr/bin/env bash
# Runs one fuzz target for FUZZ_SECONDS (5 by default) from its committed seed corpus; new inputs
# go to a work corpus in the build folder, and a crash or a hang leaves its input there and fails.
#   run_fuzzer.sh FUZZER SEED_CORPUS WORK_CORPUS
set -eu
fuzzer=$1 seeds=$2 work=$3
mkdir -p "$work" "$work.artifacts"
exec "$fuzzer" -max_total_time="${FUZZ_SECONDS:-5}" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work.artifacts/" -print_final_stats=1 "$work" "$seeds"
