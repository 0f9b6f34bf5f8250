#!/usr/bin/env bash
# Rebuilds the seed corpora of the fuzz targets from the example netlists and the test fixtures:
#   corpus/netlist/       each example netlist as it stands (beside two seeds of their own,
#                         divisor.net and rc_diode.net)
#   corpus/plot_loading/  each fixture table under a list that plots it,
#                         in the input layout of plot_loading_input.h
#   corpus/models/        each example netlist followed by one operation program that steps,
#                         evaluates the sources, plots two curves, presses every key and zooms
#                         (models_input.h)
#   corpus/netlist_reader/ each example netlist, the limits of nodes, variables and elements
#                         (the first two from the bad-input corpus), beside the seeds written for it
#   corpus/netlist_spans/ each example netlist and the netlists of the bad-input corpus, beside a
#                         seed of mistakes of its own (mistakes.net)
# The seeds of typed_number, table_list and table_line, and netlist_reader's own, are written by
# hand; a campaign (campaign.sh) adds to every corpus what it finds.
# Run it from anywhere after adding an example or a fixture; the seeds are committed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
corpus="$here/corpus"
mkdir -p "$corpus/netlist" "$corpus/netlist_reader" "$corpus/plot_loading" "$corpus/models" \
  "$corpus/netlist_spans"

for net in "$root"/examples/*.net; do
  cp "$net" "$corpus/netlist/$(basename "$net")"
  cp "$net" "$corpus/netlist_reader/$(basename "$net")"
  cp "$net" "$corpus/netlist_spans/$(basename "$net")"
done
cp "$root"/tests/corpus/*.net "$corpus/netlist_spans/"
cp "$root/tests/corpus/nodes101.net" "$root/tests/corpus/variables101.net" "$corpus/netlist_reader/"
# 2001 comment lines: the shortest netlist past the element limit.
{ echo "2001 comentários"; for i in $(seq 1 2001); do echo "*"; done; } \
  > "$corpus/netlist_reader/elements2001.net"

# flags, the list length in two bytes (little-endian), the list, the table.
plot_seed() {  # output flags list table [edits]
  local out=$1 flags=$2 list=$3 table=$4 edits=${5:-}
  local n=${#list}
  {
    printf "\\x$(printf %02x "$flags")\\x$(printf %02x $((n % 256)))\\x$(printf %02x $((n / 256)))"
    printf '%b' "$edits"
    printf '%s' "$list"
    cat "$table"
  } > "$out"
}
for table in "$root"/tests/fixtures/plot/*.tab; do
  name=$(basename "$table" .tab)
  plot_seed "$corpus/plot_loading/$name" 0 $'* Nome do arquivo  Coluna X  Coluna Y\nt.tab 1 2\n' "$table"
done
# Given scales (edits "0", "1e-4", "-1", "x") over two curves of one table, drawn on own scales.
plot_seed "$corpus/plot_loading/given_scales" 7 $'t.tab 1 2\nt.tab 1 3\n' \
  "$root/tests/fixtures/plot/rc.tab" '\x010\x041e-4\x02-1\x01x'
plot_seed "$corpus/plot_loading/ignored_lines" 0 $' t.tab 1 2\nt. tab 1 2\nsem ponto 1 2\nt.tab 0 9\n' \
  "$root/tests/fixtures/plot/rc.tab"

# The operation program of models_input.h, in its byte codes.
operations=(
  '\x03\x03\x03\x05\x03\x03'                           # three solves, accept, two more
  '\x01\x00\x00\x14\x05\x00'                           # solution[1] = 5
  '\x04\x00\x14\x01\x00\x04\x01\x11\x05\x00'           # sources of elements 1 and 2
  '\x07\x00\x64\x00\x14\x00\x00\x11\x01\x00\x14\x00\x00\x11\x02\x00'  # curve 1: 100 points
  '\x07\x01\xc8\x00\x14\x00\x00\x11\x01\x00\x14\x01\x00\x13\xff\xff'  # curve 2: 200 points
  '\x08\x14\x00\x00\x11\xc8\x00\x14\xff\xff\x14\x01\x00'              # window 0..0.2, -1..1
  '\x0e\x00\x01t\x01v'                                 # curve 1 named t x v
  '\x0b\x01\x0a\xb0\x02\xab\x01'                       # graphReady; paint 688 x 427
  '\x0ca\x0cr\x0c+\x0c-\x0c>\x0c<\x0cu\x0cd'           # every key
  '\x0d\x00\x68\x87\x01\x00\x04\x87\x01\x00'           # button down at (200, 100)
  '\x0d\x01\x30\x88\x01\x00\xcc\x87\x01\x00'           # drag to (400, 300)
  '\x0d\x02\x30\x88\x01\x00\xcc\x87\x01\x00'           # release: zoom
  '\x0b\x03\x0a\xb0\x02\xab\x01\x0d\x01\x30\x88\x01\x00\xcc\x87\x01\x00'  # own scales
)
for net in "$root"/examples/*.net; do
  {
    cat "$net"
    printf '\x00'
    printf '%b' "${operations[@]}"
  } > "$corpus/models/$(basename "$net" .net)"
done
