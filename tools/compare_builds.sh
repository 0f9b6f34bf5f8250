#!/usr/bin/env bash
# Checks that a change of the code changed no result: builds tranzel-batch from an earlier
# commit (in a temporary worktree) and from this working tree, runs every example and benchmark
# netlist through both with the restart generator's seed fixed, and compares the SHA-256 sums of
# their logs and tables. Netlists that ask for the operating point, a DC sweep or a frequency
# response (.OP, .DC, .AC, PO at the end of .TRAN, a source's AC field), which an earlier build may
# not know, are listed apart and not compared.
# Prints one line per netlist and a summary; exit status 0 when all are equal, 1 when any
# differs, 2 for a usage error.
#
#   tools/compare_builds.sh COMMIT
#
# The seed is the clock's time at the start of a run, so both builds run with time() fixed by a
# small preloaded library: any commit can be compared, with or without a seed option.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: tools/compare_builds.sh COMMIT" >&2
  exit 2
fi
root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
commit=$(git -C "$root" rev-parse --verify "$1^{commit}")
work=$(mktemp -d "${TMPDIR:-/tmp}/tranzel-compare-XXXXXX")
cleanup() {
  git -C "$root" worktree remove --force "$work/earlier" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

git -C "$root" worktree add --quiet --detach "$work/earlier" "$commit"
build() {  # source folder, build folder
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_GUI=OFF -DBUILD_TESTS=OFF \
    > /dev/null
  cmake --build "$2" --target tranzel-batch > /dev/null
}
build "$work/earlier" "$work/earlier-build"
build "$root" "$work/current-build"

cat > "$work/fixed_time.c" <<'C'
#include <time.h>
time_t time(time_t* t) {
  if (t) *t = 1700000000;
  return 1700000000;
}
C
cc -shared -fPIC -O2 -o "$work/fixed_time.so" "$work/fixed_time.c"

# Runs one netlist with one build in a folder of its own; prints the sums of its log and table.
# The log's hint of a dense fill ("Dica: ...", which only the builds that measure their fill
# give) is left out of its sum and counted apart.
run() {  # build folder, netlist, scratch folder
  mkdir -p "$3"
  cp "$2" "$3/"
  local name
  name=$(basename "$2")
  (cd "$3" && LD_PRELOAD="$work/fixed_time.so" "$1/tranzel-batch" "$name" > log.txt || true)
  local table="$3/${name%%.*}.tab"
  printf '%s %s %s' "$(grep -v '^Dica: ' "$3/log.txt" | sha256sum | cut -c1-64)" \
    "$( [ -f "$table" ] && sha256sum < "$table" | cut -c1-64 || echo no-table)" \
    "$(grep -c '^Dica: ' "$3/log.txt" || true)"
}

echo "Earlier build: $(git -C "$root" log -1 --format='%h %s' "$commit")"
echo "Current build: the working tree at $(git -C "$root" log -1 --format='%h' HEAD)"
printf '%-28s %-16s %-16s %s\n' netlist "log sha256" "table sha256" verdict
total=0
differ=0
hinted=0
skipped=0
for netlist in "$root"/examples/*.net "$root"/bench/circuits/*.net; do
  name=$(basename "$netlist")
  if grep -qiE '^[[:space:]]*\.(OP|DC|AC)([[:space:]]|$)|^[[:space:]]*\.TRAN.*[[:space:]]PO[[:space:]]*$' "$netlist" ||
    grep -qiE '^[[:space:]]*[VI][^[:space:]]*([[:space:]]+[^[:space:]]+){2}[[:space:]](.*[[:space:]])?AC([[:space:]]|$)' "$netlist"; then
    printf '%-28s %-16s %-16s %s\n' "$name" - - "not compared (.OP, .DC, .AC, AC or PO)"
    skipped=$((skipped + 1))
    continue
  fi
  read -r earlierLog earlierTable earlierHints <<< "$(run "$work/earlier-build" "$netlist" "$work/runs-earlier/$name")"
  read -r currentLog currentTable currentHints <<< "$(run "$work/current-build" "$netlist" "$work/runs-current/$name")"
  total=$((total + 1))
  if [ "$earlierLog" = "$currentLog" ] && [ "$earlierTable" = "$currentTable" ]; then
    verdict=equal
  else
    verdict=DIFFERENT
    differ=$((differ + 1))
  fi
  if [ "$currentHints" != "$earlierHints" ]; then
    verdict="$verdict (hint line: $earlierHints before, $currentHints now)"
    hinted=$((hinted + 1))
  fi
  printf '%-28s %-16s %-16s %s\n' "$name" "${currentLog:0:16}" "${currentTable:0:16}" "$verdict"
done
echo "$((total - differ)) of $total netlists with equal logs and tables ($skipped not compared)"
[ "$hinted" -eq 0 ] || echo "$hinted logs with another count of the dense fill's hint line"
[ "$differ" -eq 0 ]
