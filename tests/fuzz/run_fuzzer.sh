#!/usr/bin/env bash
# Runs one fuzz target for FUZZ_SECONDS (5 by default) from its committed seed corpus; new inputs
# go to a work corpus in the build folder, and a crash or a hang leaves its input beside it (in
# WORK_CORPUS.artifacts) and fails. The target runs in a scratch folder of its own, where it
# writes the files its inputs become.
#   run_fuzzer.sh FUZZER SEED_CORPUS WORK_CORPUS
# The options of every run are those of fuzz_options.sh.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source "$here/fuzz_options.sh"
fuzzer=$(realpath "$1") seeds=$(realpath "$2")
mkdir -p "$3" "$3.artifacts" "$3.scratch"
work=$(realpath "$3")
cd "$work.scratch"
# shellcheck disable=SC2046
exec "$fuzzer" -max_total_time="${FUZZ_SECONDS:-5}" $(fuzz_options "${fuzzer##*/fuzz_}") \
  -artifact_prefix="$work.artifacts/" -print_final_stats=1 "$work" "$seeds"
