#!/usr/bin/env bash
# Runs one fuzz target for FUZZ_SECONDS (5 by default) from its committed seed corpus; new inputs
# go to a work corpus in the build folder, and a crash or a hang leaves its input beside it (in
# WORK_CORPUS.artifacts) and fails. The target runs in a scratch folder of its own, where it
# writes the files its inputs become.
#   run_fuzzer.sh FUZZER SEED_CORPUS WORK_CORPUS
#
# Inputs stay within 4 KB: room for every kind of line, for tables with lines beyond their
# 1999 characters and for circuits of close to 100 nodes. The slowest such run is legitimate (a
# circuit of 100 variables that never converges takes its 840 solves at a time point, some
# seconds under the sanitizers), so an input counts as a hang only after 30 s.
set -eu
fuzzer=$(realpath "$1") seeds=$(realpath "$2")
mkdir -p "$3" "$3.artifacts" "$3.scratch"
work=$(realpath "$3")
cd "$work.scratch"
exec "$fuzzer" -max_total_time="${FUZZ_SECONDS:-5}" -max_len=4096 -timeout=30 -rss_limit_mb=2048 \
  -artifact_prefix="$work.artifacts/" -print_final_stats=1 "$work" "$seeds"
